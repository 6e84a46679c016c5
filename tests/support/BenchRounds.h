#pragma once
// For the benchmarks under bench/: a console reporter that keeps, for every
// side of a comparison, its fastest round. Rounds are named
// "<side>/warm-up" (not counted) and "<side>/round:<n>"; the machine may be
// shared, so the fastest round of each side is the fairest figure.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <map>
#include <string>
#include <vector>

namespace txbench {

class Fastest_Rounds : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration || r.iterations <= 0 || r.error_occurred)
                continue;
            const std::string name = r.run_name.function_name;
            if (name.find("warm-up") != std::string::npos)
                continue;
            const double t = r.real_accumulated_time / static_cast<double>(r.iterations);
            auto [it, fresh] = best_.emplace(name.substr(0, name.find('/')), t);
            if (!fresh && t < it->second)
                it->second = t;
        }
    }

    // The fastest round of `side` in seconds per iteration; 0 when it never ran.
    double fastest(const std::string& side) const
    {
        const auto it = best_.find(side);
        return it == best_.end() ? 0.0 : it->second;
    }

private:
    std::map<std::string, double> best_;
};

// Fixes the allocator's behaviour for the whole run: freed memory stays
// with the process and large blocks come from the heap. Left to itself,
// glibc moves its thresholds by what was freed before, and which side of a
// comparison then pays for fresh pages from the system depends on the
// order the sides ran in, not on what they do.
inline void steady_allocator()
{
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
}

// The heap in use by this process, in bytes.
inline double heap_in_use()
{
    const struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks) + static_cast<double>(m.hblkhd);
}

} // namespace txbench
