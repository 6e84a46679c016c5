#include "platform/Process.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <utility>
#include <unistd.h>

extern char** environ;

namespace tx {

namespace fs = std::filesystem;

namespace {

// The spawn attributes and file actions, released on every path.
struct SpawnSetup {
    posix_spawnattr_t attr;
    posix_spawn_file_actions_t actions;
    int attr_rc = -1;
    int actions_rc = -1;

    SpawnSetup()
    {
        attr_rc = ::posix_spawnattr_init(&attr);
        actions_rc = ::posix_spawn_file_actions_init(&actions);
    }
    ~SpawnSetup()
    {
        if (attr_rc == 0)
            ::posix_spawnattr_destroy(&attr);
        if (actions_rc == 0)
            ::posix_spawn_file_actions_destroy(&actions);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
};

} // namespace

Process::~Process()
{
    // A program that already ended is reaped so it does not stay a zombie; one
    // that still runs is left to run.
    if (pid_ > 0 && !ended_)
        reap(false);
}

Process::Process(Process&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)), ended_(std::exchange(other.ended_, false)),
      exit_code_(std::exchange(other.exit_code_, std::nullopt))
{
}

Process& Process::operator=(Process&& other) noexcept
{
    if (this != &other) {
        if (pid_ > 0 && !ended_)
            reap(false);
        pid_ = std::exchange(other.pid_, -1);
        ended_ = std::exchange(other.ended_, false);
        exit_code_ = std::exchange(other.exit_code_, std::nullopt);
    }
    return *this;
}

Status Process::start(const fs::path& program, const std::vector<std::string>& args,
                      const fs::path& work_dir)
{
    if (pid_ > 0 && running())
        return Status::failure("Cannot start " + program.string() + ": another program is still running");
    pid_ = -1;
    ended_ = false;
    exit_code_.reset();

    if (program.empty())
        return Status::failure("Cannot start a program without a name");

    // A bare name is looked up in PATH; a path is made absolute first so that
    // the change of folder does not change which program runs.
    const bool search_path = program.native().find('/') == std::string::npos;
    std::error_code ec;
    const fs::path exe = search_path ? program : fs::absolute(program, ec);
    if (ec)
        return Status::failure("Cannot start " + program.string() + ": " + ec.message());

    SpawnSetup setup;
    if (setup.attr_rc != 0 || setup.actions_rc != 0)
        return Status::failure("Cannot start " + program.string() + ": out of resources");

    // The program gets default signal handling, an empty signal mask and no
    // descriptors of ours but the standard three.
    sigset_t all, none;
    sigfillset(&all);
    sigemptyset(&none);
    ::posix_spawnattr_setsigdefault(&setup.attr, &all);
    ::posix_spawnattr_setsigmask(&setup.attr, &none);
    ::posix_spawnattr_setflags(&setup.attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    ::posix_spawn_file_actions_addclosefrom_np(&setup.actions, 3);
    if (!work_dir.empty())
        ::posix_spawn_file_actions_addchdir_np(&setup.actions, work_dir.c_str());

    std::vector<std::string> argv_store;
    argv_store.reserve(args.size() + 1);
    argv_store.push_back(program.string());
    argv_store.insert(argv_store.end(), args.begin(), args.end());
    std::vector<char*> argv;
    argv.reserve(argv_store.size() + 1);
    for (auto& a : argv_store)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    // glibc reports a failed change of folder or exec as the result of the call.
    pid_t pid = -1;
    const int rc = search_path
                       ? ::posix_spawnp(&pid, exe.c_str(), &setup.actions, &setup.attr, argv.data(), environ)
                       : ::posix_spawn(&pid, exe.c_str(), &setup.actions, &setup.attr, argv.data(), environ);
    if (rc != 0) {
        std::string reason = std::strerror(rc);
        if (!work_dir.empty() && rc == ENOENT && !fs::is_directory(work_dir, ec))
            reason = "the folder " + work_dir.string() + " does not exist";
        return Status::failure("Cannot start " + program.string() + ": " + reason);
    }
    pid_ = pid;
    return Status::success();
}

void Process::reap(bool block)
{
    if (pid_ <= 0 || ended_)
        return;
    int status = 0;
    pid_t r;
    do {
        r = ::waitpid(pid_, &status, block ? 0 : WNOHANG);
    } while (r < 0 && errno == EINTR);
    if (r == pid_) {
        ended_ = true;
        if (WIFEXITED(status))
            exit_code_ = WEXITSTATUS(status);
    } else if (r < 0) {
        ended_ = true;  // not our child any more (reaped elsewhere): nothing to wait for
    }
}

bool Process::wait_for(std::chrono::milliseconds limit)
{
    using clock = std::chrono::steady_clock;
    if (pid_ <= 0)
        return true;
    const auto deadline = clock::now() + limit;
    auto pause = std::chrono::milliseconds(1);
    for (;;) {
        reap(false);
        if (ended_)
            return true;
        const auto now = clock::now();
        if (now >= deadline)
            return false;
        std::this_thread::sleep_for(
            std::min<clock::duration>(pause, std::chrono::duration_cast<clock::duration>(deadline - now)));
        pause = std::min(pause * 2, std::chrono::milliseconds(20));
    }
}

bool Process::wait_pumping(std::chrono::milliseconds limit, const std::function<void()>& pump)
{
    using clock = std::chrono::steady_clock;
    const auto deadline = clock::now() + limit;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now());
        // One pump after the end as well, so that what arrived during the
        // last slice is handled by the pump and not after it.
        if (wait_for(std::min(left, std::chrono::milliseconds(10)))) {
            if (pump)
                pump();
            return true;
        }
        if (clock::now() >= deadline) {
            if (pump)
                pump();
            return false;
        }
        if (pump)
            pump();
    }
}

bool Process::running()
{
    if (pid_ <= 0)
        return false;
    reap(false);
    return !ended_;
}

std::optional<int> Process::exit_code() const
{
    return exit_code_;
}

void Process::kill()
{
    if (!running())
        return;
    ::kill(pid_, SIGKILL);
    reap(true);
}

} // namespace tx
