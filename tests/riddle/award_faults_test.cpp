// The award's write path under faults. Every file operation fails in turn
// (creating the temporary file, each write, the flush, the commit, the
// close, the replacement, the removal of the temporary file) and, natively,
// the process is killed between every two of them. After each, the score
// file holds exactly its former bytes or exactly its new ones, and the next
// award on it does what it should. Temporary files left behind never block
// a later award.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#ifndef _WIN32
#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "award_call.h"
#include "riddle/score_award.h"
#include "score_bytes.h"
#include "test_folder.h"

namespace {

using award_call::Award;
using award_call::award;
using score_bytes::Bytes;
using score_bytes::Entry;
using score_bytes::Plain;

// Totals printed at the end of the run: failures by operation, kills.
std::map<std::string, int> faults_injected;
int processes_killed = 0;

// What the scripted steps do: the operations in order, the one that fails,
// and the checkpoint (before and after each operation) at which the
// process ends.
struct Script {
    int fail_at = -1;
    std::set<std::string> failing;  // operations that fail whenever they come
    int kill_at = -1;
    std::string kill_after;         // or the first operation of this kind
    bool writes_wait = false;       // natively: writes held until the flush
    bool fixed_number = false;      // every run starts at the same name
    std::vector<std::string> done;
    int checkpoints = 0;
    int fd = -1;
};
Script script;  // the steps are plain procedures: they find it here

void checkpoint()
{
#ifndef _WIN32
    if (script.checkpoints == script.kill_at)
        kill(getpid(), SIGKILL);
#endif
    script.checkpoints++;
}

// Records an operation about to be done; true when it is to fail.
bool begin(const char *what)
{
    checkpoint();
    bool fails = int(script.done.size()) == script.fail_at || script.failing.count(what) != 0;
    script.done.push_back(what);
    return fails;
}

// After an operation, keeping the errno it set.
template <typename T> T finish(T result)
{
#ifndef _WIN32
    if (!script.kill_after.empty() && script.done.back() == script.kill_after)
        kill(getpid(), SIGKILL);
#endif
    int saved = errno;
    checkpoint();
    errno = saved;
    return result;
}

#ifndef _WIN32
// Natively the file is a stream of the test's own over the real descriptor,
// so that each write the writer makes reaches this procedure.
ssize_t scripted_write(void *, const char *bytes, size_t size)
{
    if (begin("write")) {
        // A full disk: part of the bytes reach the file, then the write fails.
        ssize_t ignored = ::write(script.fd, bytes, size / 2);
        (void)ignored;
        errno = ENOSPC;
        return finish<ssize_t>(-1);
    }
    return finish(::write(script.fd, bytes, size));
}

int scripted_descriptor_close(void *)
{
    return ::close(script.fd);
}
#endif

FILE *scripted_create(const char *name)
{
    if (begin("create")) {
        errno = EACCES;
        return finish<FILE *>(nullptr);
    }
#ifdef _WIN32
    return finish(system_file_steps.create_new(name));
#else
    script.fd = open(name, O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (script.fd < 0)
        return finish<FILE *>(nullptr);
    cookie_io_functions_t io{nullptr, scripted_write, nullptr, scripted_descriptor_close};
    FILE *file = fopencookie(nullptr, "wb", io);
    setvbuf(file, nullptr, script.writes_wait ? _IOFBF : _IONBF, 1 << 16);
    return finish(file);
#endif
}

int scripted_commit(FILE *file)
{
    if (begin("commit"))
        return finish(-1);
#ifdef _WIN32
    return finish(system_file_steps.commit(file));
#else
    return finish(fflush(file) == 0 && fsync(script.fd) == 0 ? 0 : -1);
#endif
}

int scripted_close(FILE *file)
{
    bool fails = begin("close");
    int result = fclose(file);
    return finish(fails ? EOF : result);
}

int scripted_replace(const char *temp_path, const char *path)
{
    if (begin("replace"))
        return finish(0);
    return finish(system_file_steps.replace(temp_path, path));
}

int scripted_remove(const char *name)
{
    if (begin("remove"))
        return finish(-1);
    return finish(system_file_steps.remove(name));
}

uint32_t scripted_number()
{
    return script.fixed_number ? UINT32_C(0x5EED) : system_file_steps.fresh_number();
}

const WholeFileSteps scripted_steps = {scripted_create, scripted_commit, scripted_close,
                                       scripted_replace, scripted_remove, scripted_number};

void reset_script()
{
    script = Script{};
}

const Entry foreign_entry{"Autre Jeu", "Combien ?", "Quelqu'un", "douze", {2011, 3, 4, 15, 9, 30, 1, 2}};

// Where an award starts: no file yet, or a file with two foreign entries.
struct Start {
    const char *what;
    bool exists;
    bool writes_wait;
};

void PrintTo(const Start &start, std::ostream *out)
{
    *out << start.what;
}

Bytes two_entries()
{
    return score_bytes::scramble(Plain::head("Bob").entry(foreign_entry).entry(foreign_entry).u8(0).bytes);
}

AwardOutcome success_of(const Start &start)
{
    return start.exists ? AWARD_ENTRY_ADDED : AWARD_FILE_CREATED;
}

// The file's bytes, or none when it is not there.
struct FileState {
    bool exists;
    Bytes bytes;
    bool operator==(const FileState &other) const { return exists == other.exists && bytes == other.bytes; }
};

FileState state_of(const std::string &path)
{
    FILE *file = std::fopen(path.c_str(), "rb");
    if (!file)
        return {false, {}};
    std::fclose(file);
    return {true, score_bytes::read_file(path)};
}

void prepare(const TestFolder &folder, const Start &start)
{
    if (start.exists)
        score_bytes::write_file(folder.path("scores"), two_entries());
}

// A faultless scripted award: the operations it makes and the new bytes.
struct Probe {
    std::vector<std::string> operations;
    int checkpoints;
    FileState before, after;
};

Probe probe(const Start &start)
{
    TestFolder folder;
    prepare(folder, start);
    Probe result;
    result.before = state_of(folder.path("scores"));
    reset_script();
    script.writes_wait = start.writes_wait;
    EXPECT_EQ(award(folder.path("scores"), "xxx", &scripted_steps).outcome, success_of(start));
    result.operations = script.done;
    result.checkpoints = script.checkpoints;
    result.after = state_of(folder.path("scores"));
    EXPECT_EQ(folder.names(), std::set<std::string>{"scores"});
    return result;
}

int count_of(const std::vector<std::string> &operations, const std::string &what)
{
    int n = 0;
    for (const std::string &operation : operations)
        n += operation == what;
    return n;
}

// The next award on the file, with the program's own steps, after the file
// was found holding `state`: a file with the new entry refuses another one,
// any other gets it and ends with exactly the new bytes.
void expect_next_award_works(const TestFolder &folder, const Start &start, const Probe &expected,
                             const std::string &context)
{
    bool holds_new = state_of(folder.path("scores")) == expected.after;
    Award next = award(folder.path("scores"), "xxx");
    EXPECT_EQ(next.outcome, holds_new ? AWARD_ALREADY_AWARDED : success_of(start)) << context;
    EXPECT_EQ(state_of(folder.path("scores")), expected.after) << context;
}

class AwardFaults : public ::testing::TestWithParam<Start> {};

TEST_P(AwardFaults, TheOperationsAreTheWholeWritePath)
{
    Probe expected = probe(GetParam());
    ASSERT_FALSE(expected.before == expected.after);
    const std::vector<std::string> &ops = expected.operations;
    ASSERT_GE(ops.size(), 4u);
    EXPECT_EQ(ops.front(), "create");
    EXPECT_EQ(std::vector<std::string>(ops.end() - 3, ops.end()),
              (std::vector<std::string>{"commit", "close", "replace"}));
#ifndef _WIN32
    // Unbuffered, each piece the writer puts reaches the file by itself;
    // held, all of it goes in the one write its flush makes.
    if (GetParam().writes_wait)
        EXPECT_EQ(count_of(ops, "write"), 1);
    else
        EXPECT_GE(count_of(ops, "write"), GetParam().exists ? 30 : 12);
#endif
}

// Each operation fails in turn, alone and then with the removal of the
// temporary file failing as well.
TEST_P(AwardFaults, EachFailingOperationLeavesTheFormerBytes)
{
    const Start &start = GetParam();
    Probe expected = probe(start);
    for (int removal_fails = 0; removal_fails <= 1; removal_fails++) {
        for (size_t k = 0; k < expected.operations.size(); k++) {
            std::string context = "failing " + expected.operations[k] + " #" + std::to_string(k) +
                                  (removal_fails ? " and the removal" : "");
            TestFolder folder;
            prepare(folder, start);
            reset_script();
            script.writes_wait = start.writes_wait;
            script.fail_at = int(k);
            if (removal_fails)
                script.failing.insert("remove");
            Award result = award(folder.path("scores"), "xxx", &scripted_steps);
            const std::string &failed = expected.operations[k];
            faults_injected[start.writes_wait && failed == "write" ? "flush" : failed]++;
            faults_injected["remove"] += removal_fails && failed != "create";

            AwardOutcome wanted = failed == "create" || failed == "replace" ? AWARD_CANNOT_WRITE : AWARD_WRITE_FAILED;
            EXPECT_EQ(result.outcome, wanted) << context;
            EXPECT_FALSE(result.has_message) << context;
            EXPECT_EQ(state_of(folder.path("scores")), expected.before) << context;
            // The temporary file goes, unless its removal failed or it was never made.
            std::set<std::string> names = folder.names();
            names.erase("scores");
            size_t left = removal_fails && failed != "create" ? 1 : 0;
            EXPECT_EQ(names.size(), left) << context;
            EXPECT_EQ(count_of(script.done, "remove"), failed == "create" ? 0 : 1) << context;
            expect_next_award_works(folder, start, expected, context);
        }
    }
}

#ifndef _WIN32
std::string describe(const FileState &state)
{
    return state.exists ? std::to_string(state.bytes.size()) + " bytes" : "no file";
}

// Ends a forked award at each checkpoint in turn; gives, for each one,
// whether the file then held the new bytes.
std::vector<bool> kill_at_every_checkpoint(const Start &start, const Probe &expected, int fail_at)
{
    std::vector<bool> new_after_kill;
    for (int c = 0; c < expected.checkpoints; c++) {
        std::string context = "killed at checkpoint " + std::to_string(c);
        TestFolder folder;
        prepare(folder, start);
        pid_t child = fork();
        if (child == 0) {
            reset_script();
            script.writes_wait = start.writes_wait;
            script.fail_at = fail_at;
            script.kill_at = c;
            award(folder.path("scores"), "xxx", &scripted_steps);
            _exit(0);  // not reached: the script kills the process first
        }
        int status = 0;
        EXPECT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << context;
        processes_killed++;

        FileState after_kill = state_of(folder.path("scores"));
        bool holds_new = after_kill == expected.after;
        EXPECT_TRUE(holds_new || after_kill == expected.before) << context << ": " << describe(after_kill);
        new_after_kill.push_back(holds_new);
        std::set<std::string> names = folder.names();
        names.erase("scores");
        EXPECT_LE(names.size(), 1u) << context;  // at most the temporary file
        expect_next_award_works(folder, start, expected, context);
    }
    return new_after_kill;
}

TEST_P(AwardFaults, AKillAtAnyPointLeavesTheFormerOrTheNewBytes)
{
    Probe expected = probe(GetParam());
    ASSERT_EQ(expected.checkpoints, 2 * int(expected.operations.size()));
    std::vector<bool> holds_new = kill_at_every_checkpoint(GetParam(), expected, -1);
    // Former bytes up to the replacement, new ones from it on, never back.
    size_t first_new = 0;
    while (first_new < holds_new.size() && !holds_new[first_new])
        first_new++;
    EXPECT_EQ(first_new, holds_new.size() - 1) << "only a kill after the replacement finds the new bytes";
    for (size_t c = first_new; c < holds_new.size(); c++)
        EXPECT_TRUE(holds_new[c]) << c;
}

TEST_P(AwardFaults, AKillAfterAFailedReplacementLeavesTheFormerBytes)
{
    Probe expected = probe(GetParam());
    int replace_at = int(expected.operations.size()) - 1;
    // The failing path goes on to remove the temporary file: two checkpoints more.
    expected.checkpoints += 2;
    for (bool holds_new : kill_at_every_checkpoint(GetParam(), expected, replace_at))
        EXPECT_FALSE(holds_new);
}
#endif

INSTANTIATE_TEST_SUITE_P(Starts, AwardFaults,
    ::testing::Values(Start{"new_file", false, false}, Start{"two_entries", true, false}
#ifndef _WIN32
                      , Start{"new_file_held_writes", false, true}, Start{"two_entries_held_writes", true, true}
#endif
                      ),
    [](const ::testing::TestParamInfo<Start> &info) { return std::string(info.param.what); });

// Every write refused by the system (the file open for reading only): in
// both builds, with the C runtime's own buffered stream.
FILE *create_read_only_stream(const char *name)
{
    FILE *made = system_file_steps.create_new(name);
    if (!made)
        return nullptr;
    std::fclose(made);
    faults_injected["write"]++;
    return std::fopen(name, "rb");
}

TEST(AwardFaults, WritesTheSystemRefusesLeaveTheFormerBytes)
{
    TestFolder folder;
    score_bytes::write_file(folder.path("scores"), two_entries());
    WholeFileSteps steps = system_file_steps;
    steps.create_new = create_read_only_stream;
    EXPECT_EQ(award(folder.path("scores"), "xxx", &steps).outcome, AWARD_WRITE_FAILED);
    EXPECT_EQ(score_bytes::read_file(folder.path("scores")), two_entries());
    EXPECT_EQ(folder.names(), std::set<std::string>{"scores"});
    EXPECT_EQ(award(folder.path("scores"), "xxx").outcome, AWARD_ENTRY_ADDED);
}

// More temporary files left behind than the old search would step over,
// each on a name the next run also tries first.
const int leftover_count = 150;

std::set<std::string> leftovers_in(const TestFolder &folder)
{
    std::set<std::string> names = folder.names();
    names.erase("scores");
    return names;
}

void expect_award_over_leftovers(const TestFolder &folder, const std::set<std::string> &leftovers)
{
    ASSERT_EQ(leftovers.size(), size_t(leftover_count));
    std::vector<Bytes> their_bytes;
    for (const std::string &name : leftovers)
        their_bytes.push_back(score_bytes::read_file(folder.path(name)));

    reset_script();
    script.fixed_number = true;
    EXPECT_EQ(award(folder.path("scores"), "xxx", &scripted_steps).outcome, AWARD_ENTRY_ADDED);
    score_bytes::Parsed file = score_bytes::parse(score_bytes::read_file(folder.path("scores")));
    ASSERT_TRUE(file.ok) << file.error;
    EXPECT_EQ(file.entries.size(), 3u);
    // Stepped over, not reused or removed.
    EXPECT_EQ(leftovers_in(folder), leftovers);
    size_t i = 0;
    for (const std::string &name : leftovers)
        EXPECT_EQ(score_bytes::read_file(folder.path(name)), their_bytes[i++]) << name;
}

TEST(AwardLeftovers, TemporaryFilesLeftByFailedRunsDoNotBlockTheName)
{
    TestFolder folder;
    score_bytes::write_file(folder.path("scores"), two_entries());
    for (int run = 0; run < leftover_count; run++) {
        reset_script();
        script.fixed_number = true;
        script.failing = {"replace", "remove"};
        ASSERT_EQ(award(folder.path("scores"), "xxx", &scripted_steps).outcome, AWARD_CANNOT_WRITE);
        faults_injected["replace"]++;
        faults_injected["remove"]++;
    }
    EXPECT_EQ(score_bytes::read_file(folder.path("scores")), two_entries());
    expect_award_over_leftovers(folder, leftovers_in(folder));
}

TEST(AwardLeftovers, TwoRunsStartAtDifferentNames)
{
    TestFolder folder;
    score_bytes::write_file(folder.path("scores"), two_entries());
    for (int run = 0; run < 2; run++) {
        reset_script();
        script.failing = {"replace", "remove"};
        ASSERT_EQ(award(folder.path("scores"), "xxx", &scripted_steps).outcome, AWARD_CANNOT_WRITE);
        EXPECT_EQ(count_of(script.done, "create"), 1) << "the first name tried was free";
    }
    EXPECT_EQ(leftovers_in(folder).size(), 2u);
}

#ifndef _WIN32
TEST(AwardLeftovers, TemporaryFilesLeftByKilledRunsDoNotBlockTheName)
{
    TestFolder folder;
    score_bytes::write_file(folder.path("scores"), two_entries());
    for (int run = 0; run < leftover_count; run++) {
        pid_t child = fork();
        if (child == 0) {
            reset_script();
            script.fixed_number = true;
            script.kill_after = "write";
            award(folder.path("scores"), "xxx", &scripted_steps);
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        processes_killed++;
    }
    EXPECT_EQ(score_bytes::read_file(folder.path("scores")), two_entries());
    expect_award_over_leftovers(folder, leftovers_in(folder));
}
#endif

class Figures : public ::testing::Environment {
public:
    void TearDown() override
    {
        int total = 0;
        std::string each;
        for (const auto &[operation, count] : faults_injected) {
            total += count;
            each += (each.empty() ? "" : ", ") + operation + " " + std::to_string(count);
        }
        std::printf("award faults: %d faults injected (%s), %d processes killed\n", total, each.c_str(),
                    processes_killed);
    }
};
const ::testing::Environment *const figures = ::testing::AddGlobalTestEnvironment(new Figures);

} // namespace
