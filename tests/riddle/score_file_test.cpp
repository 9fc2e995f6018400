// The score-file reader and writer against files built byte by byte from the
// layout, never through the writer.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "riddle/score_file.h"
#include "score_bytes.h"
#include "test_folder.h"

namespace {

using score_bytes::Bytes;
using score_bytes::Entry;
using score_bytes::Plain;

// The foreign entry that both the read tests and the round-trip tests use.
const Entry foreign_entry{"Autre Jeu", "Combien ?", "Quelqu'un", "douze", {2011, 3, 4, 15, 9, 30, 1, 2}};
// Empty riddle and name test zero-length texts, the answer holds bytes above 0x7F, and the
// millisecond value 999 needs both bytes of its 16-bit field.
const Entry second_foreign{"Encore un", "", "", "r\xE9ponse \xE0 b\xE2tons", {2012, 12, 0, 2, 23, 59, 59, 999}};

// Through a real file, opened as the program opens it.
int read_bytes(const Bytes &bytes, ScoreFile *score)
{
    // The bytes go to a fresh folder and are opened with "rb", and the result is returned only
    // after fclose.
    TestFolder folder;
    score_bytes::write_file(folder.path("score"), bytes);
    FILE *file = fopen(folder.path("score").c_str(), "rb");
    EXPECT_NE(file, nullptr);
    int result = read_score_file(file, score);
    fclose(file);
    return result;
}

Bytes written_bytes(const ScoreFile &score)
{
    // Both write_score_file and fclose must return 0, since buffered data can still fail to reach
    // the file at close.
    TestFolder folder;
    FILE *file = fopen(folder.path("score").c_str(), "wb");
    EXPECT_NE(file, nullptr);
    EXPECT_EQ(write_score_file(file, &score), 0);
    EXPECT_EQ(fclose(file), 0);
    return score_bytes::read_file(folder.path("score"));
}

// The length comes from the length field rather than from a terminator, so empty texts and texts
// with bytes above 0x7F compare exactly.
std::string text_of(const ScoreString &s) { return std::string(s.bytes, s.length); }

void expect_entry(const ScoreEntry &got, const Entry &want)
{
    EXPECT_EQ(text_of(got.title), want.title);
    EXPECT_EQ(text_of(got.riddle), want.riddle);
    EXPECT_EQ(text_of(got.name), want.name);
    EXPECT_EQ(text_of(got.answer), want.answer);
    // award_time is 16 raw bytes in little-endian pairs, so the year 2011 (0x07DB) is stored as
    // 0xDB then 0x07.
    for (int i = 0; i < 8; i++)
        EXPECT_EQ(got.award_time[2 * i] | got.award_time[2 * i + 1] << 8, want.time[size_t(i)]);
}

// Each test gets a zero-initialised record. TearDown releases it even when an ASSERT ends the test
// early.
class ScoreFileRead : public ::testing::Test {
protected:
    ScoreFile score{};
    void TearDown() override { release_score_file(&score); }
};

TEST_F(ScoreFileRead, ReadsForeignEntriesInFileOrder)
{
    Bytes file = score_bytes::scramble(
        Plain::head("Zo\xE9").entry(foreign_entry).entry(second_foreign).u8(0).bytes);
    ASSERT_EQ(read_bytes(file, &score), SCORE_READ_OK);
    // The magic is compared as five plain characters, since the first five bytes of the file are
    // never scrambled.
    EXPECT_EQ(std::string(score.magic, 5), "KX737");
    EXPECT_EQ(score.year, 2012);
    EXPECT_EQ(text_of(score.nickname), "Zo\xE9");
    ASSERT_EQ(score.entry_count, 2u);
    expect_entry(score.entries[0], foreign_entry);
    expect_entry(score.entries[1], second_foreign);
}

TEST_F(ScoreFileRead, ReadsAnEmptyEntryList)
{
    ASSERT_EQ(read_bytes(score_bytes::scramble(Plain::head("Bob").u8(0).bytes), &score), SCORE_READ_OK);
    EXPECT_EQ(text_of(score.nickname), "Bob");
    EXPECT_EQ(score.entry_count, 0u);
}

// This reader, unlike the strict parse, takes a missing end marker as the end of the list.
TEST_F(ScoreFileRead, AListWithoutEndMarkerIsComplete)
{
    ASSERT_EQ(read_bytes(score_bytes::scramble(Plain::head("Bob").entry(foreign_entry).bytes), &score),
              SCORE_READ_OK);
    ASSERT_EQ(score.entry_count, 1u);
    expect_entry(score.entries[0], foreign_entry);
}

TEST_F(ScoreFileRead, AnyNonZeroMarkerStartsAnEntry)
{
    Bytes file = score_bytes::scramble(
        Plain::head("Bob").entry(foreign_entry, 7).entry(second_foreign, 255).u8(0).bytes);
    ASSERT_EQ(read_bytes(file, &score), SCORE_READ_OK);
    ASSERT_EQ(score.entry_count, 2u);
    expect_entry(score.entries[1], second_foreign);
    // Written back, both markers are 1 again.
    score_bytes::Parsed back = score_bytes::parse(written_bytes(score));
    ASSERT_TRUE(back.ok) << back.error;
    EXPECT_EQ(back.entries.size(), 2u);
}

TEST_F(ScoreFileRead, IgnoresWhatFollowsTheEndMarker)
{
    // After the 0 marker nothing is read: neither the complete entry nor the "junk" that follows
    // it.
    Bytes file = score_bytes::scramble(Plain::head("Bob").u8(0).entry(foreign_entry).raw("junk").bytes);
    ASSERT_EQ(read_bytes(file, &score), SCORE_READ_OK);
    EXPECT_EQ(score.entry_count, 0u);
}

struct YearCase {
    uint16_t year;
    int result;
};

class ScoreFileYear : public ::testing::TestWithParam<YearCase> {};

// Only 2012 is read. Years 2013 to 2019 are a later year, and anything else, including 0 and
// 65535, is forged.
TEST_P(ScoreFileYear, OnlyTwentyTwelveIsRead)
{
    ScoreFile score{};
    Bytes file = score_bytes::scramble(Plain::head("Bob", GetParam().year).u8(0).bytes);
    EXPECT_EQ(read_bytes(file, &score), GetParam().result);
    release_score_file(&score);
}

INSTANTIATE_TEST_SUITE_P(Years, ScoreFileYear,
    ::testing::Values(YearCase{2012, SCORE_READ_OK}, YearCase{2013, SCORE_READ_LATER_YEAR},
                      YearCase{2016, SCORE_READ_LATER_YEAR}, YearCase{2019, SCORE_READ_LATER_YEAR},
                      YearCase{2011, SCORE_READ_FORGED_YEAR}, YearCase{2020, SCORE_READ_FORGED_YEAR},
                      YearCase{0, SCORE_READ_FORGED_YEAR}, YearCase{0xDC07, SCORE_READ_FORGED_YEAR},
                      YearCase{65535, SCORE_READ_FORGED_YEAR}));

TEST(ScoreFileMagic, AnythingButKX737IsNotAScoreFile)
{
    Bytes good_rest = score_bytes::scramble(Plain::head("Bob").u8(0).bytes);
    // Files shorter than five bytes, a wrong fifth character, lower case and other formats all
    // fail the magic check.
    std::vector<Bytes> files = {
        {},
        {'K', 'X', '7', '3'},
        {'K', 'X', '7', '3', '6'},
        Bytes{'k', 'x', '7', '3', '7'},
        Bytes{'%', 'P', 'D', 'F', '-', '1', '.', '4'},
    };
    Bytes lower = good_rest;
    lower[0] = 'k';
    files.push_back(lower);
    // Scrambling the magic as well makes the file unreadable, so the magic must be stored plain.
    Bytes scrambled_magic = good_rest;
    for (size_t i = 0; i < 5; i++)
        scrambled_magic[i] = uint8_t(scrambled_magic[i] - score_bytes::key_byte(i));
    files.push_back(scrambled_magic);
    for (const Bytes &file : files) {
        ScoreFile score{};
        EXPECT_EQ(read_bytes(file, &score), SCORE_READ_NOT_SCORE_FILE) << std::string(file.begin(), file.end());
        release_score_file(&score);
    }
}

// Every prefix of a file is read as complete where it ends between entries
// and refused everywhere else.
TEST(ScoreFileTruncated, EndingInsideAFieldIsRefused)
{
    Plain plain = Plain::head("Zo\xE9");
    // Scrambling keeps the length, so these plain offsets are also the entry boundaries within the
    // scrambled file.
    size_t nickname_end = plain.bytes.size();
    plain.entry(foreign_entry);
    size_t first_end = plain.bytes.size();
    plain.entry(second_foreign);
    size_t second_end = plain.bytes.size();
    plain.u8(0);
    Bytes file = score_bytes::scramble(plain.bytes);
    // Sizes 5 and 6 keep the magic but cut the year, so like any cut inside a field they are
    // DAMAGED. Only the four boundary sizes read OK.
    for (size_t size = 5; size <= file.size(); size++) {
        ScoreFile score{};
        int result = read_bytes(Bytes(file.begin(), file.begin() + long(size)), &score);
        if (size == nickname_end || size == first_end || size == second_end || size == file.size()) {
            EXPECT_EQ(result, SCORE_READ_OK) << "size " << size;
            // A file cut at nickname_end has the head only and reads as 0 entries; a cut at
            // first_end reads as 1 entry; a cut at second_end, or the whole file, reads as 2.
            EXPECT_EQ(score.entry_count, size == nickname_end ? 0u : size == first_end ? 1u : 2u);
        } else {
            EXPECT_EQ(result, SCORE_READ_DAMAGED) << "size " << size;
        }
        release_score_file(&score);
    }
}

TEST(ScoreFileLengths, ALengthBeyondTheFileIsRefused)
{
    // Large values around the 32-bit sign boundary and a modest 1000 all exceed the bytes that
    // remain, whether they sit in the nickname or in an entry's answer.
    const uint32_t lies[] = {0xFFFFFFFFu, 0x80000000u, 0x7FFFFFFFu, 1000};
    for (uint32_t lie : lies) {
        SCOPED_TRACE(lie);
        Plain in_nickname;
        in_nickname.raw("KX737").u16(2012).u32(lie).raw("Bob").u8(0);
        Plain in_answer = Plain::head("Bob");
        // The false length sits in the fourth text, the answer, after three one-byte texts, so the
        // reader has already accepted part of the entry.
        in_answer.u8(1).text("T").text("R").text("N").u32(lie).raw("xxx");
        for (int i = 0; i < 8; i++)
            in_answer.u16(0);
        in_answer.u8(0);
        for (const Plain &plain : {in_nickname, in_answer}) {
            ScoreFile score{};
            EXPECT_EQ(read_bytes(score_bytes::scramble(plain.bytes), &score), SCORE_READ_DAMAGED);
            release_score_file(&score);
        }
    }
    // The length of exactly what is left is fine.
    Plain exact;
    // The nickname length 3 with exactly three bytes left, and no end marker, reads as complete.
    exact.raw("KX737").u16(2012).u32(3).raw("Bob");
    ScoreFile score{};
    EXPECT_EQ(read_bytes(score_bytes::scramble(exact.bytes), &score), SCORE_READ_OK);
    EXPECT_EQ(text_of(score.nickname), "Bob");
    release_score_file(&score);
}

TEST(ScoreFileWrite, LaysOutTheRecordByteForByte)
{
    // Year and milliseconds exceed 255, so both bytes of each time field are checked.
    score_bytes::Time time{2026, 12, 6, 12, 22, 14, 31, 250};
    uint8_t time_bytes[16];
    for (int i = 0; i < 8; i++) {
        time_bytes[2 * i] = uint8_t(time[size_t(i)]);
        time_bytes[2 * i + 1] = uint8_t(time[size_t(i)] >> 8);
    }
    ScoreFile score{};
    // Entries are written in the order they were appended, so the foreign entry comes first in the
    // expected bytes.
    ASSERT_EQ(start_score_file(&score, "Bob l'\xE9ponge.txt"), 0);
    ASSERT_EQ(append_score_entry(&score, "Autre Jeu", "Combien ?", "Quelqu'un", "douze", time_bytes), 0);
    ASSERT_EQ(append_score_entry(&score, "Darezazedi Dentoplex", "10 fois 10 = 30", "Morvane", "XxX", time_bytes), 0);
    Entry own{"Darezazedi Dentoplex", "10 fois 10 = 30", "Morvane", "XxX", time};
    Entry other{"Autre Jeu", "Combien ?", "Quelqu'un", "douze", time};
    // The expected file is built from the plain layout without the writer, so any difference in
    // the writer shows up as a byte mismatch.
    Bytes expected = score_bytes::scramble(Plain::head("Bob l'\xE9ponge.txt").entry(other).entry(own).u8(0).bytes);
    EXPECT_EQ(written_bytes(score), expected);
    release_score_file(&score);
}

TEST(ScoreFileWrite, WritesWhatItReadsUnchanged)
{
    Bytes file = score_bytes::scramble(
        Plain::head("Zo\xE9").entry(foreign_entry).entry(second_foreign).u8(0).bytes);
    ScoreFile score{};
    ASSERT_EQ(read_bytes(file, &score), SCORE_READ_OK);
    // A file read and written again must come out byte-for-byte identical, end marker included.
    EXPECT_EQ(written_bytes(score), file);
    release_score_file(&score);
}

TEST(ScoreFileWrite, EmptyRecordWritesMagicYearNicknameAndEndMarker)
{
    ScoreFile score{};
    // An empty nickname is still written as a 4-byte zero length.
    ASSERT_EQ(start_score_file(&score, ""), 0);
    EXPECT_EQ(written_bytes(score), score_bytes::scramble(Plain::head("").u8(0).bytes));
    release_score_file(&score);
}

#ifndef _WIN32
TEST(ScoreFileWrite, ReportsAFailedWrite)
{
    // Writes to /dev/full fail with no space left. Because stdio buffers writes, write_score_file
    // itself is expected to report the failure as -1.
    FILE *full = fopen("/dev/full", "wb");
    ASSERT_NE(full, nullptr);
    ScoreFile score{};
    start_score_file(&score, "Bob");
    EXPECT_EQ(write_score_file(full, &score), -1);
    fclose(full);
    release_score_file(&score);
}
#endif

} // namespace
