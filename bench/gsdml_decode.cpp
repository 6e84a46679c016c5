// Decoding GSDML files against only parsing the same files with pugixml, in
// two pairs: from bytes already in memory (TGSDML::Decode_GSDML_Bytes against
// xml_document::load_buffer) and from disk (TGSDML::Decode_GSDML against
// xml_document::load_file). After a warm-up round of each, the four sides
// take turns round by round, so the parse and the decode meet the same
// allocator and cache state. Also reports the memory the decoded files hold
// against their size. The allocator keeps freed memory for the whole run,
// so neither side pays for fresh pages because of what the other freed. The
// folder is the shared corpus, or the one TESSRIX_GSDML_CORPUS names.
#include "profinet/UPROFINET_GSDML_Decode.h"
#include "support/BenchRounds.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using tx::profinet::TGSDML;

std::string folder()
{
    if (const char* env = std::getenv("TESSRIX_GSDML_CORPUS"); env && *env)
        return env;
    return (fs::path(TX_SOURCE_DIR) / ".." / "shared" / "testdata" / "gsdml").lexically_normal().string();
}

// The corpus files' names, sorted.
const std::vector<std::string>& names()
{
    static const std::vector<std::string> n = [] {
        std::vector<std::string> out;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(folder(), ec)) {
            const std::string name = e.path().filename().string();
            if (e.is_regular_file() && name.rfind("GSDML", 0) == 0 && e.path().extension() == ".xml")
                out.push_back(name);
        }
        std::sort(out.begin(), out.end());
        return out;
    }();
    return n;
}

// The files' bytes, read once before any timing.
const std::vector<std::string>& corpus()
{
    static const std::vector<std::string> c = [] {
        std::vector<std::string> out;
        for (const std::string& n : names()) {
            std::ifstream in(fs::path(folder()) / n, std::ios::binary);
            std::string bytes;
            in.seekg(0, std::ios::end);
            bytes.resize(static_cast<std::size_t>(in.tellg()));
            in.seekg(0);
            in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            out.push_back(std::move(bytes));
        }
        return out;
    }();
    return c;
}

double corpus_bytes()
{
    double n = 0;
    for (const auto& f : corpus())
        n += static_cast<double>(f.size());
    return n;
}

void BM_ParseMemory(benchmark::State& state)
{
    for (auto _ : state)
        for (const std::string& f : corpus()) {
            pugi::xml_document doc;
            const pugi::xml_parse_result r =
                doc.load_buffer(f.data(), f.size(), pugi::parse_default, pugi::encoding_auto);
            if (!r)
                state.SkipWithError("a corpus file does not parse");
            benchmark::DoNotOptimize(r.status);
        }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * corpus_bytes()));
}

void BM_DecodeMemory(benchmark::State& state)
{
    for (auto _ : state)
        for (const std::string& f : corpus()) {
            TGSDML g;
            const bool ok = g.Decode_GSDML_Bytes(f);
            if (!ok)
                state.SkipWithError("a corpus file does not decode");
            benchmark::DoNotOptimize(ok);
        }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * corpus_bytes()));
}

void BM_ParseDisk(benchmark::State& state)
{
    std::vector<std::string> paths;
    for (const std::string& n : names())
        paths.push_back((fs::path(folder()) / n).string());
    for (auto _ : state)
        for (const std::string& p : paths) {
            pugi::xml_document doc;
            const pugi::xml_parse_result r = doc.load_file(p.c_str(), pugi::parse_default, pugi::encoding_auto);
            if (!r)
                state.SkipWithError("a corpus file does not parse");
            benchmark::DoNotOptimize(r.status);
        }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * corpus_bytes()));
}

void BM_DecodeDisk(benchmark::State& state)
{
    const std::string path = folder() + "/";
    for (auto _ : state)
        for (const std::string& n : names()) {
            TGSDML g;
            const bool ok = g.Decode_GSDML(path, n);
            if (!ok)
                state.SkipWithError("a corpus file does not decode");
            benchmark::DoNotOptimize(ok);
        }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * corpus_bytes()));
}

// Memory held by every corpus file decoded and kept, measured before any
// other decode (so no free list holds blocks that these decodes would reuse).
double decoded_memory = 0;
double scratch_memory = 0;

void measure_memory()
{
    const double before = txbench::heap_in_use();
    std::vector<std::unique_ptr<TGSDML>> kept;
    for (const std::string& f : corpus()) {
        kept.push_back(std::make_unique<TGSDML>());
        kept.back()->Decode_GSDML_Bytes(f);
    }
    // The reader's working memory, kept for the next file, is not held by
    // the decoded files: it is reported on its own.
    scratch_memory = static_cast<double>(tx::profinet::gsdml::scratch_bytes());
    decoded_memory = txbench::heap_in_use() - before - scratch_memory;
}

constexpr int kRounds = 10;

// Prints every round, then the fastest round of each side and the ratios.
class RatioReporter : public txbench::Fastest_Rounds {
public:
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const double bytes = corpus_bytes();
        std::printf("folder: %s, %zu files, %.0f bytes\n", folder().c_str(), corpus().size(), bytes);
        std::printf("memory held by the decoded files: %.0f bytes = %.2f x the files (goal: at most 2.00)\n",
                    decoded_memory, bytes > 0 ? decoded_memory / bytes : 0.0);
        std::printf("working memory the reader keeps for the next file: %.0f bytes\n", scratch_memory);
        const double pm = fastest("parse_memory"), dm = fastest("decode_memory");
        const double pd = fastest("parse_disk"), dd = fastest("decode_disk");
        for (auto [label, t] : {std::pair{"bare parse, memory", pm}, {"full decode, memory", dm},
                                {"bare parse, disk", pd}, {"full decode, disk", dd}})
            std::printf("%-20s %8.1f MB/s  %8.3f ms\n", label, t > 0 ? bytes / t / 1e6 : 0.0, t * 1e3);
        std::printf("(fastest of %d alternating rounds of each)\n", kRounds);
        if (pm > 0 && dm > 0)
            std::printf("decode / parse time ratio, memory: %.2f (goal: at most 1.50)\n", dm / pm);
        if (pd > 0 && dd > 0)
            std::printf("decode / parse time ratio, disk: %.2f (goal: at most 1.50)\n", dd / pd);
    }
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (corpus().empty()) {
        std::fprintf(stderr, "no GSDML*.xml files in %s\n", folder().c_str());
        return 1;
    }
    txbench::steady_allocator();
    measure_memory();
    const std::pair<const char*, void (*)(benchmark::State&)> sides[] = {
        {"parse_memory", BM_ParseMemory},
        {"decode_memory", BM_DecodeMemory},
        {"parse_disk", BM_ParseDisk},
        {"decode_disk", BM_DecodeDisk},
    };
    for (const auto& [name, fn] : sides)
        benchmark::RegisterBenchmark((std::string(name) + "/warm-up").c_str(), fn)->Unit(benchmark::kMillisecond)->MinTime(0.2);
    for (int i = 0; i < kRounds; ++i)
        for (const auto& [name, fn] : sides)
            benchmark::RegisterBenchmark((std::string(name) + "/round:" + std::to_string(i)).c_str(), fn)
                ->Unit(benchmark::kMillisecond)
                ->MinTime(0.2);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
