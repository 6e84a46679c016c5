// Start-up time of Tessrix against a bare Qt window program of the same
// window size (bench_startup_window), both built in this tree: from the exec
// to the first show of the main window, which each program reports on its
// standard output when TESSRIX_QUIT_ON_SHOW is set. Every start of Tessrix
// gets a fresh, empty program folder (TESSRIX_BASE_DIR), as on a first start;
// both run offscreen. After a warm-up round of each, the two alternate round
// by round; the ratio uses the fastest round of each.
#include "support/BenchRounds.h"
#include "support/TempDir.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

fs::path bin_dir()
{
    std::error_code ec;
    return fs::read_symlink("/proc/self/exe", ec).parent_path();
}

// The sizes of the first window each program reported.
std::map<std::string, std::string> shown_size;

// Starts `program` with its folder `base`; gives the seconds from the spawn
// to the "shown" line, or a negative value when the program did not report.
double start_once(const fs::path& program, const fs::path& base, std::string& line)
{
    std::vector<std::string> env_text;
    for (char** e = environ; *e; ++e) {
        const std::string v = *e;
        if (v.rfind("QT_QPA_PLATFORM=", 0) != 0 && v.rfind("TESSRIX_BASE_DIR=", 0) != 0 &&
            v.rfind("TESSRIX_QUIT_ON_SHOW=", 0) != 0)
            env_text.push_back(v);
    }
    env_text.push_back("QT_QPA_PLATFORM=offscreen");
    env_text.push_back("TESSRIX_BASE_DIR=" + base.string());
    env_text.push_back("TESSRIX_QUIT_ON_SHOW=1");
    std::vector<char*> env;
    for (std::string& v : env_text)
        env.push_back(v.data());
    env.push_back(nullptr);
    std::string path = program.string();
    char* argv[] = {path.data(), nullptr};

    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, base.c_str());

    const auto begin = std::chrono::steady_clock::now();
    pid_t pid = -1;
    const int rc = ::posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, env.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (rc != 0) {
        ::close(out[0]);
        return -1;
    }
    line.clear();
    double seconds = -1;
    char buf[256];
    for (;;) {
        const ssize_t n = ::read(out[0], buf, sizeof buf);
        if (n <= 0)
            break;
        line.append(buf, static_cast<std::size_t>(n));
        if (line.find('\n') != std::string::npos) {
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
            break;
        }
    }
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (line.rfind("shown ", 0) != 0)
        return -1;
    line = line.substr(6, line.find('\n') - 6);
    return seconds;
}

void BM_Start(benchmark::State& state, const char* program)
{
    const fs::path exe = bin_dir() / program;
    for (auto _ : state) {
        txtest::TempDir base;  // a fresh program folder for every start
        std::string size;
        const double s = start_once(exe, base.path(), size);
        if (s < 0) {
            state.SkipWithError((exe.string() + " did not report its window shown").c_str());
            break;
        }
        shown_size[program] = size;
        state.SetIterationTime(s);
    }
}

constexpr int kRounds = 8;
constexpr int kStartsPerRound = 10;

class RatioReporter : public txbench::Fastest_Rounds {
public:
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const double app = fastest("tessrix"), bare = fastest("bare_window");
        if (app <= 0 || bare <= 0)
            return;
        std::printf("window shown: tessrix %s, bare window %s\n", shown_size["tessrix"].c_str(),
                    shown_size["bench_startup_window"].c_str());
        std::printf("exec to first show: tessrix %.1f ms, bare Qt window %.1f ms "
                    "(fastest of %d alternating rounds of %d starts)\n",
                    app * 1e3, bare * 1e3, kRounds, kStartsPerRound);
        std::printf("tessrix / bare window start-up ratio: %.2f (goal: at most 1.30)\n", app / bare);
    }
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    for (const char* p : {"tessrix", "bench_startup_window"})
        if (!fs::exists(bin_dir() / p)) {
            std::fprintf(stderr, "%s is not built in %s\n", p, bin_dir().c_str());
            return 1;
        }
    auto add = [](const std::string& name, const char* program) {
        benchmark::RegisterBenchmark(name.c_str(), BM_Start, program)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(kStartsPerRound);
    };
    add("tessrix/warm-up", "tessrix");
    add("bare_window/warm-up", "bench_startup_window");
    for (int i = 0; i < kRounds; ++i) {
        add("tessrix/round:" + std::to_string(i), "tessrix");
        add("bare_window/round:" + std::to_string(i), "bench_startup_window");
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
