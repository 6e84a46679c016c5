#pragma once
// Starting a program with an argument list (never through a shell) and
// waiting for it with a time limit.
#include "platform/Result.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tx {

class Process {
public:
    Process() = default;
    ~Process();  // does not kill a program that still runs; it is left alone
    Process(Process&&) noexcept;
    Process& operator=(Process&&) noexcept;
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    // Starts `program` with `args` (argv[1..]) in `work_dir` (empty: current).
    // A program that cannot be started gives a failure with the reason.
    Status start(const std::filesystem::path& program, const std::vector<std::string>& args,
                 const std::filesystem::path& work_dir = {});

    // Waits at most `limit`; true when the program has ended (or none was started).
    bool wait_for(std::chrono::milliseconds limit);
    // Waits at most `limit` like wait_for, but calls `pump` about every 10 ms
    // meanwhile and once at the end (a window keeps painting while it waits).
    // True when the program has ended.
    bool wait_pumping(std::chrono::milliseconds limit, const std::function<void()>& pump);
    bool running();
    // The exit code once the program ended normally; nullopt while it runs or
    // when a signal ended it.
    std::optional<int> exit_code() const;
    void kill();

private:
    void reap(bool block);
    int pid_ = -1;
    bool ended_ = false;
    std::optional<int> exit_code_;
};

} // namespace tx
