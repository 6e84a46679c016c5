/*
 * Runs atomic_save, read_file and read_regular_file against real files, mostly inside a temporary
 * folder. The save tests look at the target's bytes and often at the names left in its folder too,
 * so a stray temporary copy fails them as surely as damaged contents. Failures are provoked
 * through the operating system: a folder in the target's place, a file size limit, a child process
 * killed in mid-save. Umask, size limit and signal handling belong to the whole process, so tests
 * that change them put the old values back.
 */
#include "platform/AtomicSave.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Sorted because directory_iterator gives entries in no fixed order. Names starting with a dot are
// included, which is what makes leftover temporary copies show up.
std::vector<std::string> names_in(const fs::path& dir)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The mask drops the file type bits: a regular file's 0100644 becomes 0644. If stat fails, the
// zeroed struct gives 0 after the failure is recorded.
mode_t mode_of(const fs::path& p)
{
    struct stat st{};
    EXPECT_EQ(::stat(p.c_str(), &st), 0);
    return st.st_mode & 07777;
}

// umask() returns the previous mask, so one call both sets the new one and saves the old. The
// destructor restores it even when an ASSERT leaves the test early.
class UmaskGuard {
public:
    explicit UmaskGuard(mode_t m) : old_(::umask(m)) {}
    ~UmaskGuard() { ::umask(old_); }

private:
    mode_t old_;
};

TEST(AtomicSave, WritesExactBytesAndReplacesTheOldFile)
{
    txtest::TempDir dir;
    const auto target = dir / "ParGen.xml";
    // The s suffix keeps all 16 bytes; built from a plain literal, the string would end at the
    // zero byte.
    const std::string first = "first\0with nul\r\n"s;
    ASSERT_TRUE(tx::atomic_save(target, first));
    EXPECT_EQ(dir.read("ParGen.xml"), first);

    ASSERT_TRUE(tx::atomic_save(target, "second"));
    EXPECT_EQ(dir.read("ParGen.xml"), "second");

    // Empty contents are a valid save: the target must exist with zero bytes.
    ASSERT_TRUE(tx::atomic_save(target, ""));
    EXPECT_TRUE(fs::exists(target));
    EXPECT_EQ(fs::file_size(target), 0u);
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"ParGen.xml"});
}

TEST(AtomicSave, ACheckOfTheWrittenFileDecidesWhetherItReplacesTheTarget)
{
    txtest::TempDir dir;
    const auto target = dir / "GSDML-a.xml";
    ASSERT_TRUE(tx::atomic_save(target, "old"));
    std::string seen;
    // The check is given the temporary file's path. Reading it back by file name alone works only
    // if that file lies in the target's own folder.
    const tx::Status refused = tx::atomic_save(target, "new", tx::FileAccess::Normal, [&](const fs::path& temp) {
        seen = dir.read(temp.filename().string());
        return tx::Status::failure("refused");
    });
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.message, "refused");
    EXPECT_EQ(seen, "new");  // the check reads the bytes written
    EXPECT_EQ(dir.read("GSDML-a.xml"), "old");
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"GSDML-a.xml"});
    ASSERT_TRUE(tx::atomic_save(target, "new", tx::FileAccess::Normal, [](const fs::path&) { return tx::Status::success(); }));
    EXPECT_EQ(dir.read("GSDML-a.xml"), "new");
}

// For Normal the expected mode is 0666 without the umask bits, so 027 gives 0640. For OwnerOnly it
// is 0600 whatever the umask.
struct ModeCase {
    mode_t umask;
    tx::FileAccess access;
    mode_t expected;
};

class AtomicSaveMode : public ::testing::TestWithParam<ModeCase> {};

TEST_P(AtomicSaveMode, OwnerOnlyIsAlways0600AndNormalFollowsTheUmask)
{
    txtest::TempDir dir;
    UmaskGuard guard(GetParam().umask);
    const auto target = dir / "file.xml";
    // A file that existed with other permissions gets the new ones too.
    dir.write("file.xml", "old");
    // This sets 0777, which equals none of the expected modes, so a save that kept the old mode
    // could not pass.
    fs::permissions(target, fs::perms::all);
    ASSERT_TRUE(tx::atomic_save(target, "new", GetParam().access));
    EXPECT_EQ(mode_of(target), GetParam().expected);
}

// The 0277 case takes away even the owner's write bit: creating a file with 0600 alone would leave
// 0400.
INSTANTIATE_TEST_SUITE_P(Cases, AtomicSaveMode,
                         ::testing::Values(ModeCase{022, tx::FileAccess::Normal, 0644},
                                           ModeCase{027, tx::FileAccess::Normal, 0640},
                                           ModeCase{0, tx::FileAccess::Normal, 0666},
                                           ModeCase{022, tx::FileAccess::OwnerOnly, 0600},
                                           ModeCase{0, tx::FileAccess::OwnerOnly, 0600},
                                           ModeCase{0277, tx::FileAccess::OwnerOnly, 0600}));

TEST(AtomicSaveFailure, TargetIsAFolder)
{
    txtest::TempDir dir;
    dir.write("target/inside.txt", "kept");
    auto st = tx::atomic_save(dir / "target", "new");
    EXPECT_FALSE(st);
    EXPECT_NE(st.message.find((dir / "target").string()), std::string::npos) << st.message;
    EXPECT_EQ(dir.read("target/inside.txt"), "kept");
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"target"});
}

TEST(AtomicSaveFailure, ParentFolderMissing)
{
    txtest::TempDir dir;
    // The save must fail without creating the missing folder, hence the empty listing below.
    auto st = tx::atomic_save(dir / "missing" / "file.xml", "new");
    EXPECT_FALSE(st);
    EXPECT_FALSE(st.message.empty());
    EXPECT_TRUE(names_in(dir.path()).empty());
}

// A write that runs out of room (the file size limit stands in for a full
// disk) leaves the old file whole and no temporary file behind.
TEST(AtomicSaveFailure, WriteFailsHalfWay)
{
    txtest::TempDir dir;
    const auto target = dir.write("project.xml", "old contents");

    struct rlimit old_limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old_limit), 0);
    // By default SIGXFSZ ends the process. Ignored, it lets the write past the limit fail with an
    // error that atomic_save can report.
    auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old_limit;
    // Only the soft limit is lowered; an unprivileged process could not raise the hard one again.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // 4096 of the 100000 bytes fit, so the failure comes after writing has begun. The limit is
    // lifted before the checks because it applies to every file the process writes.
    auto st = tx::atomic_save(target, std::string(100000, 'x'));
    ::setrlimit(RLIMIT_FSIZE, &old_limit);
    std::signal(SIGXFSZ, old_handler);

    EXPECT_FALSE(st);
    EXPECT_EQ(dir.read("project.xml"), "old contents");
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"project.xml"});
}

// A large file with a zero byte inside, an empty one and a folder; gives
// the large file's bytes.
std::string write_sample_files(txtest::TempDir& dir)
{
    std::string big(200000, 'a');
    big[123456] = '\0';
    dir.write("big.bin", big);
    dir.write("empty", "");
    fs::create_directory(dir / "folder");
    return big;
}

TEST(ReadFile, GivesTheBytesOrNothing)
{
    txtest::TempDir dir;
    const std::string big = write_sample_files(dir);

    EXPECT_EQ(tx::read_file(dir / "big.bin"), big);
    // An empty file gives an empty string, which is distinct from the nullopt of a failed read.
    EXPECT_EQ(tx::read_file(dir / "empty"), std::string());
    EXPECT_EQ(tx::read_file(dir / "missing"), std::nullopt);
    EXPECT_EQ(tx::read_file(dir / "folder"), std::nullopt);
}

TEST(ReadRegularFile, GivesTheBytesAndAZeroOrSaysWhyNot)
{
    txtest::TempDir dir;
    const std::string big = write_sample_files(dir);
    // Nobody writes to the pipe: opening it for reading must not wait.
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);

    struct Case {
        const char* name;
        tx::File_Bytes::Outcome outcome;
        std::string bytes;
    } cases[] = {
        {"big.bin", tx::File_Bytes::read, big},
        {"empty", tx::File_Bytes::read, ""},
        {"missing", tx::File_Bytes::not_a_file, ""},
        {"folder", tx::File_Bytes::not_a_file, ""},
        {"pipe", tx::File_Bytes::not_a_file, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const tx::File_Bytes got = tx::read_regular_file(dir / c.name);
        EXPECT_EQ(got.outcome, c.outcome);
        if (got.outcome != tx::File_Bytes::read)
            continue;
        // Even the empty file needs a buffer, since data[size] must hold the closing zero. That
        // byte is not counted in size.
        ASSERT_TRUE(got.data);
        EXPECT_EQ(std::string(got.data.get(), got.size), c.bytes);
        EXPECT_EQ(got.data[got.size], '\0');
    }
}

TEST(ReadRegularFile, ReadsPastTheSizeTheFileGave)
{
    // Files of /proc tell a size of zero and still hold text.
    const tx::File_Bytes got = tx::read_regular_file("/proc/self/status");
    ASSERT_EQ(got.outcome, tx::File_Bytes::read);
    const std::string text(got.data.get(), got.size);
    // Searching backwards from position 0 can match only there, so this tests how the text starts.
    EXPECT_EQ(text.rfind("Name:", 0), 0u) << text;
    EXPECT_NE(text.find("VmRSS"), std::string::npos);
    EXPECT_EQ(got.data[got.size], '\0');
}

TEST(ReadFile, ReadsFilesThatGiveNoSizeToTheirEnd)
{
    // A pipe has no size beforehand: its bytes are read until it ends.
    txtest::TempDir dir;
    const fs::path fifo = dir / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // More than a Linux pipe holds by default (65536 bytes), so the reader has to keep reading
    // while the writer refills it. The final 'z' shows that the tail arrived.
    std::string bytes(150000, 'x');
    bytes.back() = 'z';
    // Opening a pipe blocks until its other end is opened too, so writer and reader need separate
    // threads. The fclose is what gives the reader its end of file.
    std::thread writer([&] {
        std::FILE* f = std::fopen(fifo.c_str(), "wb");
        if (f) {
            std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
    });
    const std::optional<std::string> got = tx::read_file(fifo);
    writer.join();
    EXPECT_EQ(got, bytes);
}

} // namespace

namespace {

// A save killed between writing its temporary copy and the rename, in a
// child process.
void killed_save(const fs::path& target, const std::string& bytes)
{
    // SIGKILL cannot be caught, so no cleanup runs in the child. If the check were never called,
    // the child would reach _exit and the WIFSIGNALED assertion would fail.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        (void)tx::atomic_save(target, bytes, tx::FileAccess::Normal, [](const fs::path&) {
            ::raise(SIGKILL);
            return tx::Status::success();
        });
        ::_exit(0);
    }
    int status = 0;
    // Waiting also reaps the child, so its pid no longer belongs to a process when a later save
    // decides which copies are still in use.
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status));
}

TEST(AtomicSaveKilled, TargetStaysWholeAndTheNextSaveClearsWhatWasLeft)
{
    txtest::TempDir dir;
    const auto target = dir.write("ParGen.xml", "old contents");
    dir.write("other.xml", "x");
    killed_save(target, std::string(1 << 20, 'n'));
    killed_save(dir / "other.xml", "y");
    EXPECT_EQ(dir.read("ParGen.xml"), "old contents");
    EXPECT_EQ(names_in(dir.path()).size(), 4u);  // two targets, two copies left by the killed saves

    // A temporary copy of a save that is still running is left alone, and so
    // are files that only look similar.
    dir.write(".ParGen.xml.1.abc.0.tmp", "pid 1 runs");
    dir.write(".ParGen.xml.notes.tmp", "mine");
    ASSERT_TRUE(tx::atomic_save(target, "new contents"));
    EXPECT_EQ(dir.read("ParGen.xml"), "new contents");
    const auto names = names_in(dir.path());
    // The two are the files planted above; the killed save's copy has the same prefix and must be
    // gone.
    EXPECT_EQ(std::count_if(names.begin(), names.end(),
                            [](const std::string& n) { return n.rfind(".ParGen.xml.", 0) == 0; }),
              2);
    EXPECT_TRUE(fs::exists(dir / ".ParGen.xml.1.abc.0.tmp"));
    EXPECT_TRUE(fs::exists(dir / ".ParGen.xml.notes.tmp"));
    // The other target's copy is its own save's business.
    EXPECT_EQ(std::count_if(names.begin(), names.end(),
                            [](const std::string& n) { return n.rfind(".other.xml.", 0) == 0; }),
              1);
}

TEST(AtomicSaveNames, LongTargetNamesSave)
{
    txtest::TempDir dir;
    // Lengths include ".xml" and go up to 255, the usual Linux limit for one name. A temporary
    // name like .ParGen.xml.1.abc.0.tmp adds 13 characters to its target's, which would make 268
    // here, so long names cannot be carried over whole.
    for (std::size_t len : {200u, 230u, 235u, 250u, 255u}) {
        SCOPED_TRACE(len);
        const std::string name = std::string(len - 4, 'n') + ".xml";
        ASSERT_TRUE(tx::atomic_save(dir / name, "data"));
        EXPECT_EQ(dir.read(name), "data");
        ASSERT_TRUE(tx::atomic_save(dir / name, "again"));
        EXPECT_EQ(dir.read(name), "again");
    }
    // One file for each length: the second saves replaced the first and left no copies.
    EXPECT_EQ(names_in(dir.path()).size(), 5u);
}

} // namespace
