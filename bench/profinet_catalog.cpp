// Filling the PROFINET catalog from a folder of GSDML files, as the catalog
// loader does at start, beside only decoding the same files from disk and
// keeping them. The two alternate round by round after a warm-up round.
// Also reports the memory the loaded catalog holds against the size of the
// files. The folder is the shared corpus, or the one TESSRIX_GSDML_CORPUS
// names.
#include "profinet/PROFINET_Catalog.h"
#include "support/BenchRounds.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace tx::profinet;

std::string folder()
{
    if (const char* env = std::getenv("TESSRIX_GSDML_CORPUS"); env && *env)
        return env;
    return (fs::path(TX_SOURCE_DIR) / ".." / "shared" / "testdata" / "gsdml").lexically_normal().string();
}

const std::vector<std::string>& files()
{
    static const std::vector<std::string> f = List_GSDML_Files(folder());
    return f;
}

double corpus_bytes()
{
    double n = 0;
    for (const std::string& f : files()) {
        std::error_code ec;
        n += static_cast<double>(fs::file_size(fs::path(folder()) / f, ec));
    }
    return n;
}

void BM_CatalogLoad(benchmark::State& state)
{
    for (auto _ : state) {
        auto root = std::make_unique<TCat_Root>();
        const std::size_t n = Load_Catalog(*root, folder());
        if (n != files().size())
            state.SkipWithError("a file of the folder was not filed");
        benchmark::DoNotOptimize(n);
        state.PauseTiming();
        root.reset();
        state.ResumeTiming();
    }
}

void BM_BareDecode(benchmark::State& state)
{
    const std::string path = folder() + "/";
    for (auto _ : state) {
        // The decoded files are kept and dropped outside the timing, as the
        // catalog side keeps its files.
        std::vector<std::unique_ptr<TGSDML>> kept;
        kept.reserve(files().size());
        for (const std::string& f : files()) {
            auto g = std::make_unique<TGSDML>();
            const bool ok = g->Decode_GSDML(path, f);
            if (!ok)
                state.SkipWithError("a file does not decode");
            kept.push_back(std::move(g));
        }
        benchmark::DoNotOptimize(kept.data());
        state.PauseTiming();
        kept.clear();
        state.ResumeTiming();
    }
}

// Memory held by one loaded catalog, measured before anything else has
// decoded a file (so no free list holds blocks that the load would reuse).
double catalog_memory = 0;

void measure_memory()
{
    const double before = txbench::heap_in_use();
    auto root = std::make_unique<TCat_Root>();
    Load_Catalog(*root, folder());
    // The reader's working memory, kept for the next file, is not the catalog's.
    catalog_memory =
        txbench::heap_in_use() - before - static_cast<double>(tx::profinet::gsdml::scratch_bytes());
}

constexpr int kRounds = 8;

// Prints every round, then the fastest round of each side and their ratio.
class RatioReporter : public txbench::Fastest_Rounds {
public:
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const double bytes = corpus_bytes();
        std::printf("folder: %s, %zu files, %.0f bytes\n", folder().c_str(), files().size(), bytes);
        std::printf("memory held by the loaded catalog: %.0f bytes = %.2f x the files (goal: at most 2.00)\n",
                    catalog_memory, bytes > 0 ? catalog_memory / bytes : 0.0);
        const double load = fastest("catalog_load"), bare = fastest("bare_decode");
        if (load <= 0 || bare <= 0)
            return;
        std::printf("catalog load: %8.3f ms, bare decode: %8.3f ms (fastest of %d alternating rounds)\n",
                    load * 1e3, bare * 1e3, kRounds);
        std::printf("catalog load / bare decode time ratio: %.2f (goal: at most 1.20)\n", load / bare);
    }
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (files().empty()) {
        std::fprintf(stderr, "no GSDML*.xml files in %s\n", folder().c_str());
        return 1;
    }
    txbench::steady_allocator();
    measure_memory();
    // A warm-up round of each, then the two sides alternate.
    benchmark::RegisterBenchmark("catalog_load/warm-up", BM_CatalogLoad)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("bare_decode/warm-up", BM_BareDecode)->Unit(benchmark::kMillisecond);
    for (int i = 0; i < kRounds; ++i) {
        benchmark::RegisterBenchmark(("catalog_load/round:" + std::to_string(i)).c_str(), BM_CatalogLoad)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("bare_decode/round:" + std::to_string(i)).c_str(), BM_BareDecode)
            ->Unit(benchmark::kMillisecond);
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
