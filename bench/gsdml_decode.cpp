// Decoding the shared GSDML corpus from memory against only parsing the same
// bytes with pugixml. Prints the throughput of both and their time ratio.
#include "profinet/UPROFINET_GSDML_Decode.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<std::string> load_corpus()
{
    fs::path folder = fs::path(TX_SOURCE_DIR) / ".." / "shared" / "testdata" / "gsdml";
    if (const char* env = std::getenv("TESSRIX_GSDML_CORPUS"); env && *env)
        folder = env;
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) {
        const std::string name = e.path().filename().string();
        if (e.is_regular_file() && name.rfind("GSDML", 0) == 0 && e.path().extension() == ".xml")
            files.push_back(e.path());
    }
    std::sort(files.begin(), files.end());
    std::vector<std::string> out;
    for (const auto& f : files) {
        std::ifstream in(f, std::ios::binary);
        out.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    if (out.empty())
        std::fprintf(stderr, "no GSDML*.xml files in %s\n", folder.c_str());
    return out;
}

const std::vector<std::string>& corpus()
{
    static const std::vector<std::string> c = load_corpus();
    return c;
}

std::int64_t corpus_bytes()
{
    std::int64_t n = 0;
    for (const auto& f : corpus())
        n += static_cast<std::int64_t>(f.size());
    return n;
}

void BM_BareParse(benchmark::State& state)
{
    for (auto _ : state) {
        for (const std::string& f : corpus()) {
            pugi::xml_document doc;
            pugi::xml_parse_result r = doc.load_buffer(f.data(), f.size(), pugi::parse_default, pugi::encoding_auto);
            benchmark::DoNotOptimize(r.status);
        }
    }
    state.SetBytesProcessed(state.iterations() * corpus_bytes());
}
BENCHMARK(BM_BareParse)->Unit(benchmark::kMillisecond);

void BM_FullDecode(benchmark::State& state)
{
    for (auto _ : state) {
        for (const std::string& f : corpus()) {
            tx::profinet::TGSDML g;
            bool ok = g.Decode_GSDML_Bytes(f);
            if (!ok)
                state.SkipWithError("a corpus file does not decode");
            benchmark::DoNotOptimize(ok);
        }
    }
    state.SetBytesProcessed(state.iterations() * corpus_bytes());
}
BENCHMARK(BM_FullDecode)->Unit(benchmark::kMillisecond);

// Run with --benchmark_repetitions=N on a busy machine: the ratio uses the
// fastest repetition of each. Remembers each benchmark's time per iteration
// to print the throughput of both and the ratio at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && r.iterations > 0) {
                // With repetitions the fastest run counts: the machine may be shared.
                const double t = r.real_accumulated_time / static_cast<double>(r.iterations);
                auto [it, fresh] = seconds_.emplace(r.run_name.function_name, t);
                if (!fresh && t < it->second)
                    it->second = t;
            }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const double bytes = static_cast<double>(corpus_bytes());
        const auto parse = seconds_.find("BM_BareParse"), decode = seconds_.find("BM_FullDecode");
        if (parse == seconds_.end() || decode == seconds_.end() || parse->second <= 0 || decode->second <= 0)
            return;
        std::printf("corpus: %zu files, %.0f bytes (fastest run of each)\n", corpus().size(), bytes);
        std::printf("bare parse (pugixml only): %8.1f MB/s  %8.3f ms\n", bytes / parse->second / 1e6,
                    parse->second * 1e3);
        std::printf("full decode (incl. parse): %8.1f MB/s  %8.3f ms\n", bytes / decode->second / 1e6,
                    decode->second * 1e3);
        std::printf("decode / parse time ratio: %.2f (goal: at most 1.50)\n", decode->second / parse->second);
    }

private:
    std::map<std::string, double> seconds_;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Read the files before timing: neither benchmark's first run includes the disk.
    if (corpus().empty())
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
