/*
 * Runs small system programs through tx::Process and checks starting, waiting, killing, destroying
 * and moving. Start failures must come back from start itself, and a program that has ended must
 * be told apart from one still running. The lifetime tests look at the child from outside, through
 * its process id and /proc, because the object is gone by the time the result matters. Time limits
 * are wide so that a slow machine does not fail them.
 */
#include "platform/Process.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <thread>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct RunCase {
    const char* name;
    const char* program;
    std::vector<std::string> args;
    int exit_code;
};

// GoogleTest finds this by argument type and prints the case name; otherwise it would dump the
// bytes of the struct.
void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

class ProcessRun : public ::testing::TestWithParam<RunCase> {};

TEST_P(ProcessRun, EndsWithItsExitCode)
{
    tx::Process p;
    ASSERT_TRUE(p.start(GetParam().program, GetParam().args)) << GetParam().program;
    ASSERT_TRUE(p.wait_for(10s));
    EXPECT_FALSE(p.running());
    EXPECT_EQ(p.exit_code(), GetParam().exit_code);
}

// In the shell cases the word after the script becomes $0, so "a b;c" is $1 and the count $# is 3,
// with the empty argument included. $$ is the shell's own process id, so the last case lists the
// descriptors of the started program.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProcessRun,
    ::testing::Values(
        RunCase{"True", "/bin/true", {}, 0}, RunCase{"False", "/bin/false", {}, 1},
        RunCase{"ExitThree", "/bin/sh", {"-c", "exit 3"}, 3},
        RunCase{"FoundInPath", "true", {}, 0},
        // arguments arrive as they are: no shell splits or expands them
        RunCase{"ArgumentsVerbatim", "/bin/sh",
                {"-c", "test \"$#\" = 3 && test \"$1\" = 'a b;c' && test \"$2\" = '$HOME' && test -z \"$3\"",
                 "sh", "a b;c", "$HOME", ""},
                0},
        // the standard descriptors stay, any other of ours is closed
        RunCase{"NoInheritedDescriptors", "/bin/sh", {"-c", "test -e /proc/$$/fd/0 && test -e /proc/$$/fd/2 && ! test -e /proc/$$/fd/9"}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A descriptor of the test program without close-on-exec, for the case above.
class InheritableFd : public ::testing::Environment {
public:
    void SetUp() override
    {
        // Descriptor 9 is the one the shell case looks for. dup2 makes a copy without
        // close-on-exec, so it would survive into a child unless Process closes it. If open
        // already returned 9 there is nothing to copy, and closing fd would lose it.
        int fd = ::open("/dev/null", O_RDONLY);
        if (fd >= 0 && fd != 9) {
            ::dup2(fd, 9);
            ::close(fd);
        }
    }
    void TearDown() override { ::close(9); }
};
// The variable only serves to make the registration run before main. GoogleTest owns the object
// and calls SetUp once before the tests, so descriptor 9 is open during every test of this
// program.
const auto* const inheritable_fd = ::testing::AddGlobalTestEnvironment(new InheritableFd);

TEST(ProcessWorkDir, RunsInTheGivenFolder)
{
    txtest::TempDir dir;
    // pwd -P prints the path with symbolic links resolved, so the expected path must be resolved
    // too.
    const auto where = fs::canonical(dir.path());
    tx::Process p;
    ASSERT_TRUE(p.start("/bin/sh", {"-c", "test \"$(pwd -P)\" = \"$1\"", "sh", where.string()}, where));
    ASSERT_TRUE(p.wait_for(10s));
    EXPECT_EQ(p.exit_code(), 0);
}

void write_script(const fs::path& path, int code)
{
    // The temporary stream is closed at the end of this statement, so the script is complete and
    // no longer open for writing when it is run.
    std::ofstream(path) << "#!/bin/sh\nexit " << code << "\n";
    fs::permissions(path, fs::perms::owner_all);
}

// A relative program path names the program seen from our folder, not one
// that happens to have the same name in the work folder.
TEST(ProcessWorkDir, RelativeProgramIsTakenFromTheCurrentFolder)
{
    txtest::TempDir here, there;
    write_script(here / "tool.sh", 7);
    write_script(there / "tool.sh", 9);
    // The current folder belongs to the whole process. It is put back right after start and before
    // the first ASSERT, which could leave the test early and strand later tests in a scratch
    // folder.
    const auto old_cwd = fs::current_path();
    fs::current_path(here.path());
    tx::Process p;
    const tx::Status st = p.start("./tool.sh", {}, there.path());
    fs::current_path(old_cwd);
    ASSERT_TRUE(st) << st.message;
    ASSERT_TRUE(p.wait_for(10s));
    // 7 comes from the script in here; 9 would mean that the path was resolved after changing to
    // the work folder.
    EXPECT_EQ(p.exit_code(), 7);
}

struct StartFailureCase {
    const char* name;
    std::string program;  // relative names are taken inside a scratch folder
    bool in_scratch;
    bool bad_work_dir;
};

void PrintTo(const StartFailureCase& c, std::ostream* os) { *os << c.name; }

class ProcessStartFailure : public ::testing::TestWithParam<StartFailureCase> {};

TEST_P(ProcessStartFailure, IsReportedByStart)
{
    txtest::TempDir dir;
    dir.write("plain.txt", "not a program");
    // Readable but without the execute bit.
    fs::permissions(dir / "plain.txt", fs::perms::owner_read | fs::perms::owner_write);
    // This one may be executed, but after the ELF mark comes no valid header, so the failure
    // arises from the format and not from the permissions. The literal is split because E is a hex
    // digit and would join the \x7f escape.
    dir.write("noformat", "\x7f" "ELF garbage");
    fs::permissions(dir / "noformat", fs::perms::owner_all);
    fs::create_directory(dir / "folder");

    const fs::path program = GetParam().in_scratch ? dir / GetParam().program : fs::path(GetParam().program);
    // An empty path asks for no particular work folder.
    const fs::path work = GetParam().bad_work_dir ? dir / "no-such-folder" : fs::path();
    tx::Process p;
    const tx::Status st = p.start(program, {}, work);
    EXPECT_FALSE(st);
    // The message names the program even when the work folder is at fault: that case expects
    // /bin/true in it.
    EXPECT_NE(st.message.find(program.string()), std::string::npos) << st.message;
    EXPECT_FALSE(p.running());
    EXPECT_EQ(p.exit_code(), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProcessStartFailure,
    ::testing::Values(StartFailureCase{"MissingPath", "missing-program", true, false},
                      StartFailureCase{"MissingInPath", "tessrix-no-such-program-xyz", false, false},
                      StartFailureCase{"NotExecutable", "plain.txt", true, false},
                      StartFailureCase{"NoExecutableFormat", "noformat", true, false},
                      StartFailureCase{"Folder", "folder", true, false},
                      StartFailureCase{"Empty", "", false, false},
                      StartFailureCase{"MissingWorkFolder", "/bin/true", false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProcessWait, TimesOutWhileTheProgramRunsThenKillEndsIt)
{
    tx::Process p;
    ASSERT_TRUE(p.start("/bin/sleep", {"30"}));
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_FALSE(p.wait_for(200ms));
    const auto waited = std::chrono::steady_clock::now() - t0;
    // The lower bound shows that the wait used its whole limit; the upper one only rules out
    // waiting for the 30 second program.
    EXPECT_GE(waited, 200ms);
    EXPECT_LT(waited, 5s);
    EXPECT_TRUE(p.running());
    EXPECT_EQ(p.exit_code(), std::nullopt);

    // The refused start must leave the first program untouched, as the next check confirms.
    EXPECT_FALSE(p.start("/bin/true", {})) << "a second program while the first runs";
    EXPECT_TRUE(p.running());

    p.kill();
    // Nothing waits between kill and this check, so kill has to return with the program already
    // ended. The zero wait below then succeeds at once.
    EXPECT_FALSE(p.running());
    EXPECT_TRUE(p.wait_for(0ms));
    // The exit code is empty both while a program runs and after a signal ended it, so only
    // running() tells the two apart.
    EXPECT_EQ(p.exit_code(), std::nullopt) << "ended by a signal";

    // the same object can start again once the first program ended
    ASSERT_TRUE(p.start("/bin/sh", {"-c", "exit 4"}));
    ASSERT_TRUE(p.wait_for(10s));
    EXPECT_EQ(p.exit_code(), 4);
}

TEST(ProcessWait, ReturnsSoonAfterTheProgramEnds)
{
    tx::Process p;
    ASSERT_TRUE(p.start("/bin/sleep", {"0.2"}));
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_TRUE(p.wait_for(20s));
    // Far below the 20 second limit, so the wait ended because the program did.
    EXPECT_LT(std::chrono::steady_clock::now() - t0, 5s);
    EXPECT_EQ(p.exit_code(), 0);
}

TEST(ProcessWait, PumpingWaitKeepsCallingThePumpUntilTheEnd)
{
    tx::Process p;
    ASSERT_TRUE(p.start("/bin/sleep", {"0.3"}));
    int pumped = 0;
    EXPECT_TRUE(p.wait_pumping(20s, [&] { ++pumped; }));
    // Some 30 calls would be nominal; asking for 5 leaves room for a busy machine.
    EXPECT_GE(pumped, 5);  // about every 10 ms for 300 ms
    EXPECT_EQ(p.exit_code(), 0);
}

TEST(ProcessWait, PumpingWaitGivesUpAtItsLimitAndLeavesTheProgramRunning)
{
    tx::Process p;
    ASSERT_TRUE(p.start("/bin/sleep", {"30"}));
    int pumped = 0;
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_FALSE(p.wait_pumping(200ms, [&] { ++pumped; }));
    const auto waited = std::chrono::steady_clock::now() - t0;
    EXPECT_GE(waited, 200ms);
    EXPECT_LT(waited, 5s);
    EXPECT_GT(pumped, 0);
    // Reaching the limit does not end the program. The test kills it itself, since destroying the
    // object would leave it running for the rest of its 30 seconds.
    EXPECT_TRUE(p.running());
    p.kill();
    EXPECT_TRUE(p.wait_for(5s));
}

// Gives the state letter of a process, such as S for sleeping or Z for ended but not yet
// collected. A zero character means that there is no such process, and a question mark that the
// line could not be read.
char proc_state(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(in, line))
        return '\0';
    // The command name stands in parentheses and may itself contain spaces or parentheses, so the
    // last one is taken. In "123 (sleep) S 1" it is at index 10 and the state at 12.
    auto close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() ? line[close + 2] : '?';
}

// The program writes its own process id ($$ of the shell that becomes it).
pid_t start_and_learn_pid(tx::Process& p, const txtest::TempDir& dir, const std::string& then)
{
    const auto pid_file = dir / "pid";
    // The text in then is appended to the shell script. With "; exec ..." the shell is replaced by
    // that program under the same process id, so the number written stays right. EXPECT is used
    // because ASSERT cannot return from a function with a result.
    EXPECT_TRUE(p.start("/bin/sh", {"-c", "echo $$ > \"$1\"" + then, "sh", pid_file.string()}));
    // Polls for about 10 seconds, then gives -1, which the callers check for.
    for (int i = 0; i < 1000; ++i) {
        std::string text = dir.read("pid");
        // The newline is written last, so without it the number may be incomplete.
        if (!text.empty() && text.back() == '\n')
            return static_cast<pid_t>(std::stol(text));
        std::this_thread::sleep_for(10ms);
    }
    return -1;
}

TEST(ProcessLifetime, DestroyingReapsAnEndedProgram)
{
    txtest::TempDir dir;
    pid_t pid;
    {
        tx::Process p;
        pid = start_and_learn_pid(p, dir, "");
        ASSERT_GT(pid, 0);
        // Waits until the child has ended but is uncollected. The state is read from /proc and not
        // asked of p, which might collect the child and leave the destructor nothing to do.
        for (int i = 0; i < 1000 && proc_state(pid) != 'Z'; ++i)
            std::this_thread::sleep_for(10ms);
        ASSERT_EQ(proc_state(pid), 'Z');
    }
    EXPECT_EQ(proc_state(pid), '\0') << "zombie left behind";
}

TEST(ProcessLifetime, DestroyingLeavesARunningProgramAlone)
{
    txtest::TempDir dir;
    pid_t pid;
    {
        tx::Process p;
        pid = start_and_learn_pid(p, dir, "; exec /bin/sleep 30");
        ASSERT_GT(pid, 0);
    }
    // Gives a signal sent by the destructor time to take effect, so that a wrongly killed program
    // would be noticed. Afterwards the test has to end and collect the child itself, as no object
    // does so any more.
    std::this_thread::sleep_for(50ms);
    const char state = proc_state(pid);
    EXPECT_TRUE(state != '\0' && state != 'Z') << "state " << state;
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

TEST(ProcessLifetime, MovedProcessKeepsTheProgram)
{
    tx::Process a;
    ASSERT_TRUE(a.start("/bin/sh", {"-c", "exit 5"}));
    // The program may end before or after this move; either way its exit code has to be available
    // from b.
    tx::Process b(std::move(a));
    EXPECT_FALSE(a.running());
    ASSERT_TRUE(b.wait_for(10s));
    EXPECT_EQ(b.exit_code(), 5);
    tx::Process c;
    // Here the program has already ended, so the assignment has to carry the recorded exit code
    // along.
    c = std::move(b);
    EXPECT_EQ(c.exit_code(), 5);
}

} // namespace
