// Recording a bâton in a file: new files, appends, every refusal leaving the
// file byte for byte as it was, failed writes and replacements, and no
// temporary file left behind.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>
#endif

#include "award_call.h"
#include "riddle/score_award.h"
#include "score_bytes.h"
#include "test_folder.h"

namespace {

using score_bytes::Bytes;
using score_bytes::Entry;
using score_bytes::Plain;

using award_call::Award;
using award_call::award;
using award_call::award_time;

// An entry for another riddle. However many of these a file holds, they never count as an earlier
// award, but they are included in the total.
const Entry foreign_entry{"Autre Jeu", "Combien ?", "Quelqu'un", "douze", {2011, 3, 4, 15, 9, 30, 1, 2}};
// Carries the same title, riddle and name that the program writes, so a file that already holds it
// is refused as already awarded.
const Entry own_entry{"Darezazedi Dentoplex", "10 fois 10 = 30", "Morvane", "XXX", {2012, 5, 1, 1, 1, 1, 1, 1}};

// Leaves both paths untouched and returns 0. The tests expect a replacement step that answers 0 to
// end in AWARD_CANNOT_WRITE.
int replace_refused(const char *, const char *) { return 0; }

// The program's own steps but for a replacement that is refused.
WholeFileSteps refusing_steps()
{
    // Starts from a copy of the program's own steps and changes only the replacement, so reading
    // the file and writing the temporary file still run as usual.
    WholeFileSteps steps = system_file_steps;
    steps.replace = replace_refused;
    return steps;
}

// Every field but the answer is fixed. The answer is stored as typed, with its letter case kept
// (for example "xXx"), and the time must equal award_time.
void expect_own_entry(const Entry &entry, const std::string &answer)
{
    EXPECT_EQ(entry.title, "Darezazedi Dentoplex");
    EXPECT_EQ(entry.riddle, "10 fois 10 = 30");
    EXPECT_EQ(entry.name, "Morvane");
    EXPECT_EQ(entry.answer, answer);
    EXPECT_EQ(entry.time, award_time);
}

TEST(NicknameOfPath, IsTheNameAfterTheLastSeparator)
{
    // Both '\\' and '/' count as separators, even when mixed in one path. A path with no separator
    // is returned whole, and a trailing separator gives the empty string.
    EXPECT_STREQ(nickname_of_path("C:\\users\\bob\\Zo\xE9.txt"), "Zo\xE9.txt");
    EXPECT_STREQ(nickname_of_path("Z:/tmp/a\\b/Bob"), "Bob");
    EXPECT_STREQ(nickname_of_path("Bob"), "Bob");
    EXPECT_STREQ(nickname_of_path("C:\\dir\\"), "");
}

TEST(AwardBaton, ANewNameCreatesTheFileWithOneEntry)
{
    TestFolder folder;
    // The file does not exist yet, so it is created with the name after the last separator as its
    // nickname and with year 2012.
    Award result = award(folder.path("Zo\xE9.bat"), "Chiffres Romains");
    ASSERT_EQ(result.outcome, AWARD_FILE_CREATED);
    EXPECT_EQ(result.message, "Zo\xE9.bat vous avez désormais 1 bâton dans votre fichier à bâtons... "
                              "La course est lancé au meilleurs bâtonneurs !");
    // The set holds only the new file, which shows that the temporary file used to write it is
    // gone.
    EXPECT_EQ(folder.names(), std::set<std::string>{"Zo\xE9.bat"});
    score_bytes::Parsed file = score_bytes::parse(score_bytes::read_file(folder.path("Zo\xE9.bat")));
    ASSERT_TRUE(file.ok) << file.error;
    EXPECT_EQ(file.magic, "KX737");
    EXPECT_EQ(file.year, 2012);
    EXPECT_EQ(file.nickname, "Zo\xE9.bat");
    ASSERT_EQ(file.entries.size(), 1u);
    expect_own_entry(file.entries[0], "Chiffres Romains");
}

TEST(AwardBaton, AnEntryIsAddedAfterForeignOnesAndAllAreCounted)
{
    TestFolder folder;
    // Two foreign entries followed by the end marker, so the award makes three entries.
    Bytes before = score_bytes::scramble(Plain::head("Bob").entry(foreign_entry).entry(foreign_entry).u8(0).bytes);
    score_bytes::write_file(folder.path("scores"), before);
    Award result = award(folder.path("scores"), "xXx");
    ASSERT_EQ(result.outcome, AWARD_ENTRY_ADDED);
    // The total counts every entry once the new one is appended, foreign ones included: 2 + 1 = 3.
    EXPECT_EQ(result.message, "Bob + 1 bâton pour vous !\nVous avez au total : 3 bâtons !");
    Bytes after = score_bytes::read_file(folder.path("scores"));
    score_bytes::Parsed file = score_bytes::parse(after);
    ASSERT_TRUE(file.ok) << file.error;
    EXPECT_EQ(file.nickname, "Bob");
    ASSERT_EQ(file.entries.size(), 3u);
    EXPECT_EQ(file.entries[1].answer, "douze");
    expect_own_entry(file.entries[2], "xXx");
    // Every byte before the old end marker stays; the new entry takes its place.
    ASSERT_GT(after.size(), before.size());
    // The comparison covers all of the old file but its last byte, which is the end marker. The
    // new entry is written from that offset on, and a new end marker closes the file.
    EXPECT_TRUE(std::equal(before.begin(), before.end() - 1, after.begin()));
    EXPECT_EQ(file.end_marker_offset, after.size() - 1);
    EXPECT_EQ(folder.names(), std::set<std::string>{"scores"});
}

TEST(AwardBaton, AnEmptyListGetsItsFirstEntry)
{
    TestFolder folder;
    score_bytes::write_file(folder.path("scores"), score_bytes::scramble(Plain::head("Bob").u8(0).bytes));
    Award result = award(folder.path("scores"), "xxx");
    ASSERT_EQ(result.outcome, AWARD_ENTRY_ADDED);
    EXPECT_EQ(result.message, "Bob + 1 bâton pour vous !\nVous avez au total : 1 bâtons !");
    score_bytes::Parsed file = score_bytes::parse(score_bytes::read_file(folder.path("scores")));
    ASSERT_TRUE(file.ok) << file.error;
    EXPECT_EQ(file.entries.size(), 1u);
}

TEST(AwardBaton, AMissingEndMarkerIsWrittenBack)
{
    TestFolder folder;
    // An entry with marker 9 and no end marker. The strict parse accepts only marker 1 followed by
    // a closing 0, so the parse succeeding shows that the rewrite stores both the marker and the
    // end marker in their usual form.
    Bytes before = score_bytes::scramble(Plain::head("Bob").entry(foreign_entry, 9).bytes);
    score_bytes::write_file(folder.path("scores"), before);
    ASSERT_EQ(award(folder.path("scores"), "xxx").outcome, AWARD_ENTRY_ADDED);
    score_bytes::Parsed file = score_bytes::parse(score_bytes::read_file(folder.path("scores")));
    ASSERT_TRUE(file.ok) << file.error;
    ASSERT_EQ(file.entries.size(), 2u);
    EXPECT_EQ(file.entries[0].title, "Autre Jeu");
}

TEST(AwardBaton, ASecondAwardIsRefusedAndTheFileUntouched)
{
    TestFolder folder;
    // The first award creates the file; the second award, with a different accepted answer, must
    // find that entry and stop.
    ASSERT_EQ(award(folder.path("Bob"), "xxx").outcome, AWARD_FILE_CREATED);
    Bytes first = score_bytes::read_file(folder.path("Bob"));
    Award second = award(folder.path("Bob"), "chiffre romain");
    EXPECT_EQ(second.outcome, AWARD_ALREADY_AWARDED);
    // A refusal carries no message of its own; its status line comes from award_status_text for
    // the outcome.
    EXPECT_FALSE(second.has_message);
    EXPECT_STREQ(award_status_text(second.outcome), "Désolé seul 1 bâton par énigme est autorisé...");
    EXPECT_EQ(score_bytes::read_file(folder.path("Bob")), first);
    EXPECT_EQ(folder.names(), std::set<std::string>{"Bob"});
}

// The what field also names each instance, once its spaces are turned into underscores.
struct RefusedCase {
    const char *what;
    Bytes file;
    AwardOutcome outcome;
};

class AwardRefusal : public ::testing::TestWithParam<RefusedCase> {};

// Each refusal must hold all of these at once: the expected outcome, no message, a status text,
// the file's bytes unchanged and no extra file in the folder.
TEST_P(AwardRefusal, LeavesTheFileByteForByte)
{
    TestFolder folder;
    score_bytes::write_file(folder.path("scores"), GetParam().file);
    Award result = award(folder.path("scores"), "xxx");
    EXPECT_EQ(result.outcome, GetParam().outcome);
    EXPECT_FALSE(result.has_message);
    EXPECT_NE(award_status_text(result.outcome), nullptr);
    EXPECT_EQ(score_bytes::read_file(folder.path("scores")), GetParam().file);
    EXPECT_EQ(folder.names(), std::set<std::string>{"scores"});
}

// The nickname length is 0x7FFFFFF0, but only the three bytes "Bob" and the end marker follow it,
// so the length runs far past the end of the file.
Bytes lying_nickname()
{
    Plain p;
    p.raw("KX737").u16(2012).u32(0x7FFFFFF0).raw("Bob").u8(0);
    return score_bytes::scramble(p.bytes);
}

// Cutting the last 6 bytes removes the end marker and the last 5 of the entry's 16 time bytes, so
// the file ends inside a field.
Bytes truncated_entry()
{
    Bytes whole = score_bytes::scramble(Plain::head("Bob").entry(foreign_entry).u8(0).bytes);
    return Bytes(whole.begin(), whole.end() - 6);
}

// The year cases match the reader's rule in score_file_test: 2014 lies within 2013 to 2019 and is
// a later year, while 1999 lies outside that range and is forged.
INSTANTIATE_TEST_SUITE_P(Files, AwardRefusal,
    ::testing::Values(
        RefusedCase{"empty", {}, AWARD_NOT_SCORE_FILE},
        RefusedCase{"text", Bytes{'h', 'e', 'l', 'l', 'o', '\n'}, AWARD_NOT_SCORE_FILE},
        RefusedCase{"later year", score_bytes::scramble(Plain::head("Bob", 2014).u8(0).bytes), AWARD_LATER_YEAR},
        RefusedCase{"forged year", score_bytes::scramble(Plain::head("Bob", 1999).u8(0).bytes), AWARD_FORGED_YEAR},
        RefusedCase{"own entry among others",
                    score_bytes::scramble(Plain::head("Bob").entry(foreign_entry).entry(own_entry).u8(0).bytes),
                    AWARD_ALREADY_AWARDED},
        RefusedCase{"lying length", lying_nickname(), AWARD_DAMAGED_FILE},
        RefusedCase{"truncated entry", truncated_entry(), AWARD_DAMAGED_FILE}),
    [](const ::testing::TestParamInfo<RefusedCase> &info) {
        // Test-parameter names may hold only letters, digits and underscores, so each space
        // becomes an underscore.
        std::string name = info.param.what;
        for (char &c : name)
            if (c == ' ')
                c = '_';
        return name;
    });

TEST(AwardBaton, AFailedReplacementKeepsTheFormerContents)
{
    TestFolder folder;
    Bytes before = score_bytes::scramble(Plain::head("Bob").entry(foreign_entry).u8(0).bytes);
    score_bytes::write_file(folder.path("scores"), before);
    WholeFileSteps refusing = refusing_steps();
    Award result = award(folder.path("scores"), "xxx", &refusing);
    EXPECT_EQ(result.outcome, AWARD_CANNOT_WRITE);
    EXPECT_FALSE(result.has_message);
    EXPECT_EQ(score_bytes::read_file(folder.path("scores")), before);
    EXPECT_EQ(folder.names(), std::set<std::string>{"scores"});

    // When the replacement is refused, a file that did not exist before is also left absent;
    // nothing named "new" and no temporary file remain.
    Award fresh = award(folder.path("new"), "xxx", &refusing);
    EXPECT_EQ(fresh.outcome, AWARD_CANNOT_WRITE);
    EXPECT_EQ(folder.names(), std::set<std::string>{"scores"});
}

TEST(AwardBaton, AFolderThatIsNotThereGetsNothingWritten)
{
    TestFolder folder;
    // The parent folder does not exist, so the award writes nothing at all, not even a temporary
    // file.
    Award result = award(folder.path("missing") + "/Bob", "xxx");
    EXPECT_EQ(result.outcome, AWARD_CANNOT_WRITE);
    EXPECT_TRUE(folder.names().empty());
}

// "x.tmp", "x.1.tmp" ... are other programs' (or an older build's) names:
// more of them than any fixed list of names would step over.
TEST(AwardBaton, LeavesSomeoneElsesTmpFilesAlone)
{
    TestFolder folder;
    Bytes theirs{'m', 'i', 'n', 'e'};
    std::set<std::string> names{"Bob"};
    for (int i = 0; i <= 120; i++) {
        // Index 0 gives "Bob.tmp" and 1 to 120 give "Bob.1.tmp" to "Bob.120.tmp", so there are 121
        // names already taken.
        std::string name = i ? "Bob." + std::to_string(i) + ".tmp" : "Bob.tmp";
        score_bytes::write_file(folder.path(name), theirs);
        names.insert(name);
    }
    // The award must choose a temporary name outside this set, and it must not overwrite or remove
    // any of these files.
    ASSERT_EQ(award(folder.path("Bob"), "xxx").outcome, AWARD_FILE_CREATED);
    names.erase("Bob");
    for (const std::string &name : names)
        EXPECT_EQ(score_bytes::read_file(folder.path(name)), theirs) << name;
    names.insert("Bob");
    EXPECT_TRUE(score_bytes::parse(score_bytes::read_file(folder.path("Bob"))).ok);
    // The folder holds exactly the decoys plus the score file, so the award's own temporary file
    // has been removed.
    EXPECT_EQ(folder.names(), names);
}

#ifdef _WIN32
// A file that another program holds open without sharing cannot be read:
// it is refused rather than taken for a new one and replaced.
TEST(AwardBaton, AFileThatCannotBeReadIsNotReplaced)
{
    TestFolder folder;
    Bytes before = score_bytes::scramble(Plain::head("Bob").u8(0).bytes);
    score_bytes::write_file(folder.path("scores"), before);
    // Share mode 0 denies every other open, so the award cannot read the file at all.
    HANDLE held = CreateFileA(folder.path("scores").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    Award result = award(folder.path("scores"), "xxx");
    // The handle is closed before the checks so that read_file can open the file again.
    CloseHandle(held);
    EXPECT_EQ(result.outcome, AWARD_UNREADABLE_FILE);
    EXPECT_EQ(score_bytes::read_file(folder.path("scores")), before);
    EXPECT_EQ(folder.names(), std::set<std::string>{"scores"});
}

// The program's own replacement as Windows does it: a read-only file, and
// one that another program holds open without letting it be deleted, keep
// their bytes; the temporary file goes, and once the file is free again
// the next award gets in.
void expect_refused_then_awarded(const TestFolder &folder, const Bytes &before, void (*free_it)(const TestFolder &))
{
    // The first award must fail while the file is held or read-only. Only after free_it does the
    // second award run, and it must then add to the one foreign entry, making 2 entries.
    Award result = award(folder.path("scores"), "xxx");
    EXPECT_EQ(result.outcome, AWARD_CANNOT_WRITE);
    EXPECT_FALSE(result.has_message);
    free_it(folder);
    EXPECT_EQ(score_bytes::read_file(folder.path("scores")), before);
    EXPECT_EQ(folder.names(), std::set<std::string>{"scores"});
    EXPECT_EQ(award(folder.path("scores"), "xxx").outcome, AWARD_ENTRY_ADDED);
    EXPECT_EQ(score_bytes::parse(score_bytes::read_file(folder.path("scores"))).entries.size(), 2u);
}

TEST(AwardReplace, AReadOnlyFileIsNotReplaced)
{
    TestFolder folder;
    Bytes before = score_bytes::scramble(Plain::head("Bob").entry(foreign_entry).u8(0).bytes);
    score_bytes::write_file(folder.path("scores"), before);
    ASSERT_TRUE(SetFileAttributesA(folder.path("scores").c_str(), FILE_ATTRIBUTE_READONLY));
    expect_refused_then_awarded(folder, before, [](const TestFolder &f) {
        // Clearing the read-only attribute is what lets the second award replace the file.
        SetFileAttributesA(f.path("scores").c_str(), FILE_ATTRIBUTE_NORMAL);
    });
}

// Kept at namespace scope because the lambda must convert to a plain function pointer, and only a
// lambda with no captures can do that.
HANDLE held_file;

TEST(AwardReplace, AFileHeldOpenWithoutDeleteSharingIsNotReplaced)
{
    TestFolder folder;
    Bytes before = score_bytes::scramble(Plain::head("Bob").entry(foreign_entry).u8(0).bytes);
    score_bytes::write_file(folder.path("scores"), before);
    // FILE_SHARE_READ lets the award read the file, but without delete or write sharing the file
    // cannot be replaced while this handle is open.
    held_file = CreateFileA(folder.path("scores").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                            nullptr);
    ASSERT_NE(held_file, INVALID_HANDLE_VALUE);
    expect_refused_then_awarded(folder, before, [](const TestFolder &) { CloseHandle(held_file); });
}
#else
// A name that cannot be opened though it is there (here a link to itself,
// which even root cannot open) is refused rather than replaced.
TEST(AwardBaton, AFileThatCannotBeReadIsNotReplaced)
{
    TestFolder folder;
    // The link is named "scores" and points to "scores" in its own folder, so opening it loops and
    // fails even though the name exists.
    ASSERT_EQ(symlink("scores", folder.path("scores").c_str()), 0);
    Award result = award(folder.path("scores"), "xxx");
    EXPECT_EQ(result.outcome, AWARD_UNREADABLE_FILE);
    // The name must still be the link, not a regular file written in its place.
    EXPECT_TRUE(std::filesystem::is_symlink(folder.path("scores")));
    EXPECT_EQ(folder.names(), std::set<std::string>{"scores"});
}

// The file-size limit makes the write fail part way, as a full disk would.
TEST(AwardBaton, AWriteThatFailsPartWayKeepsTheFormerContents)
{
    // Each foreign entry takes 65 bytes (marker 1, four texts 13 + 13 + 13 + 9, time 16), so even
    // before the new entry the rewrite is far past the 64-byte limit.
    TestFolder folder;
    Plain plain = Plain::head("Bob");
    for (int i = 0; i < 4; i++)
        plain.entry(foreign_entry);
    Bytes before = score_bytes::scramble(plain.u8(0).bytes);
    score_bytes::write_file(folder.path("scores"), before);

    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = 64;
    // SIGXFSZ is ignored so that writing past the limit makes the write fail instead of killing
    // the test process.
    auto previous = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    Award result = award(folder.path("scores"), "xxx");
    // The limit and the signal handling are restored right after the award, before any check, so
    // the reads below and later tests write and read normally.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previous);

    // A write that starts but fails part way has its own outcome, distinct from
    // AWARD_CANNOT_WRITE.
    EXPECT_EQ(result.outcome, AWARD_WRITE_FAILED);
    EXPECT_FALSE(result.has_message);
    EXPECT_EQ(score_bytes::read_file(folder.path("scores")), before);
    EXPECT_EQ(folder.names(), std::set<std::string>{"scores"});
}
#endif

} // namespace
