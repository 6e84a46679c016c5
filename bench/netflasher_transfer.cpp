// Throughput of the update program's HTTPS client against the curl
// command-line tool, on the same 100 MB file and the same test servers on
// 127.0.0.1, in the same run: a firmware upload (multipart, to a device with
// a pinned self-signed key) and a firmware download (chain-checked server).
// The two sides alternate; the figures are medians, the ratio the client's
// throughput over curl's.
#include "platform/HttpClient.h"
#include "platform/Process.h"

#include "support/TempDir.h"
#include "support/TestCert.h"
#include "support/TestServer.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <vector>

namespace {

// 100 MiB, or 104857600 bytes: a whole number of the 1 MiB blocks written below, so the file has
// exactly this size and the download can be checked against it.
constexpr std::size_t kSize = 100u * 1024 * 1024;
const char* const kFolder = "/download/filefold/lin/tvx-am335x/";

// Member order matters. The folder comes first so that it is destroyed last, ca precedes
// server_cert, whose initializer takes its address, and the certificates outlive the servers whose
// configurations point to them.
struct Bench {
    txtest::TempDir dir;
    txtest::TestCert ca = txtest::make_test_ca();
    txtest::TestCert server_cert = txtest::make_server_cert("127.0.0.1", {"127.0.0.1"}, &ca);
    txtest::TestCert device_cert = txtest::make_server_cert("gateway", {"gateway"});
    std::filesystem::path firmware;
    std::unique_ptr<txtest::TestServer> device, download;
    std::shared_ptr<tx::http::PinStore> pins;
    std::string curl = "/usr/bin/curl";

    Bench()
    {
        ca.write(dir.path(), "ca");
        server_cert.write(dir.path(), "server");
        device_cert.write(dir.path(), "device");
        firmware = dir / "tvx-am335x-9.9.9.bin";
        {
            // The enclosing block closes the stream, so the whole file is written out before a
            // server or a client opens it.
            std::ofstream out(firmware, std::ios::binary);
            std::string block(1 << 20, '\0');
            unsigned x = 1;
            for (auto& c : block) {
                // A fixed seed gives the same bytes in every run, and unsigned overflow simply
                // wraps. The first step gives x = 0x41C67EA6, and its bits 16 to 23 give the byte
                // 0xC6. The filled block is then written 100 times.
                x = x * 1103515245u + 12345u;
                c = static_cast<char>(x >> 16);
            }
            for (std::size_t i = 0; i < kSize / block.size(); ++i)
                out.write(block.data(), static_cast<std::streamsize>(block.size()));
        }
        txtest::TestServer::Config dev;
        dev.cert = &device_cert;
        dev.body_limit = 0;  // count the bytes, keep none
        device = std::make_unique<txtest::TestServer>(dev);
        device->script("POST", "/api/firmware/updateFile", {txtest::Reply::text(200, "ok")});
        txtest::TestServer::Config dl;
        dl.cert = &server_cert;
        download = std::make_unique<txtest::TestServer>(dl);
        txtest::Reply file;
        file.file = firmware;
        file.content_type = "application/octet-stream";
        download->script("GET", std::string(kFolder) + "tvx-am335x-9.9.9.bin", {file});
        pins = std::make_shared<tx::http::PinStore>(dir / "keys");
    }

    std::string upload_url() const { return device->url("/api/firmware/updateFile"); }
    std::string download_url() const { return download->url(std::string(kFolder) + "tvx-am335x-9.9.9.bin"); }
};

// Built at the first call, which BM_Upload and BM_Download make before their timed loops, so
// making the file and starting the servers costs no measured time.
Bench& bench()
{
    static Bench b;
    return b;
}

// One side's transfers: wall time and the CPU time it cost (the client's
// thread, or the curl process).
struct Side {
    std::vector<double> seconds;
    std::vector<double> cpu_seconds;
};
// compare() holds references to two entries at once; inserting into a std::map does not move the
// entries already there.
std::map<std::string, Side> g_sides;  // "upload client", "download curl", ...

// Takes a copy because it sorts. An odd count gives the middle value, an even one the mean of the
// middle two: 1, 2, 3, 4 gives 2.5. An empty list gives 0.
double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Counts in MiB, so a transfer of 0.5 s gives 200. Zero seconds, the median of an empty list,
// gives 0 and not a division by zero.
double mb_s(double seconds)
{
    return seconds > 0 ? static_cast<double>(kSize) / (1024.0 * 1024.0) / seconds : 0;
}

// Counts the calling thread only, so work done on other threads of this process is left out of the
// client's figure.
double thread_cpu()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

// The kernel adds a child's time here only once it has ended and been waited for, so curl must be
// reaped before the second reading. The total covers all earlier children too; only the difference
// between two readings means anything.
double children_cpu()
{
    rusage ru{};
    getrusage(RUSAGE_CHILDREN, &ru);
    auto s = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    return s(ru.ru_utime) + s(ru.ru_stime);
}

bool run_curl(const std::vector<std::string>& args)
{
    tx::Process p;
    if (!p.start(bench().curl, args))
        return false;
    // A curl that hangs is killed after five minutes and counts as a failed transfer; the second
    // wait gives it a bounded time to end.
    if (!p.wait_for(std::chrono::minutes(5))) {
        p.kill();
        (void)p.wait_for(std::chrono::seconds(5));
        return false;
    }
    return p.exit_code() == 0;
}

// One transfer of one side, timed; false when it failed.
template <class F>
bool timed_once(Side* into, bool child, F f)
{
    const double cpu0 = child ? children_cpu() : thread_cpu();
    const auto start = std::chrono::steady_clock::now();
    const bool ok = f();
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double cpu = (child ? children_cpu() : thread_cpu()) - cpu0;
    // A null `into` marks a warm-up transfer, which is run but not recorded. Failed transfers are
    // not recorded either, so the medians come from complete ones.
    if (ok && into) {
        into->seconds.push_back(s);
        into->cpu_seconds.push_back(cpu);
    }
    return ok;
}

// The client and curl alternate, the first of each pair swapping every
// round, after one warm-up transfer of each. `prepare` runs before each
// transfer, outside its time. The iteration time is the client's.
template <class Prepare, class Client, class Curl>
void compare(benchmark::State& state, const std::string& way, Prepare prepare, Client client, Curl curl)
{
    Side& ours = g_sides[way + " client"];
    Side& theirs = g_sides[way + " curl"];
    auto run_client = [&](Side* into) { prepare(); return timed_once(into, false, client); };
    auto run_curl_side = [&](Side* into) { prepare(); return timed_once(into, true, curl); };
    // Both warm-ups must succeed before the timed loop is entered.
    if (!run_client(nullptr) || !run_curl_side(nullptr)) {
        state.SkipWithError("transfer failed");
        return;
    }
    // Curl leads the first round, then the lead swaps; over seven rounds curl goes first four
    // times and the client three, so neither side always meets the state the other left.
    bool client_first = false;
    for (auto _ : state) {
        bool ok = true;
        // The && skips the second transfer when the first fails, and the benchmark then stops with
        // an error.
        if (client_first)
            ok = run_client(&ours) && run_curl_side(&theirs);
        else
            ok = run_curl_side(&theirs) && run_client(&ours);
        if (!ok) {
            state.SkipWithError("transfer failed");
            return;
        }
        // back() is this round's client time, since a successful run_client has just added it.
        // Curl's time reaches only the counters and the summary.
        state.SetIterationTime(ours.seconds.back());
        client_first = !client_first;
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kSize));
    state.counters["client_MB/s"] = mb_s(median(ours.seconds));
    state.counters["curl_MB/s"] = mb_s(median(theirs.seconds));
    // CPU seconds become nanoseconds per byte: 0.1 s for the 104857600 bytes is about 0.95 ns/B.
    state.counters["client_cpu_ns/B"] = median(ours.cpu_seconds) * 1e9 / static_cast<double>(kSize);
    state.counters["curl_cpu_ns/B"] = median(theirs.cpu_seconds) * 1e9 / static_cast<double>(kSize);
}

void BM_Upload(benchmark::State& state)
{
    Bench& b = bench();
    tx::http::Options o;
    o.trust = tx::http::Options::Trust::PinnedKey;
    o.pins = b.pins;
    // One Client serves the warm-up and every timed upload, whereas each curl transfer starts a
    // new process, whose start-up falls within its time.
    tx::http::Client client(o);
    compare(
        state, "upload", [] {},
        [&] {
            tx::http::Request r;
            r.method = "POST";
            r.url = b.upload_url();
            r.login = tx::http::Login{"dizad", "dizad"};
            r.body = tx::http::Body::MultipartFile;
            r.file = b.firmware;
            return client.perform(r).ok();
        },
        [&] {
            // The empty Expect header keeps curl from waiting for a "100 Continue" reply before it
            // sends the body. -k lets it accept the self-signed certificate, and the TLS options
            // hold it to version 1.2.
            return run_curl({"-s", "-k", "--tlsv1.2", "--tls-max", "1.2", "-u", "dizad:dizad", "-H", "Expect:",
                             "-F", "firmware=@" + b.firmware.string(), "-o", "/dev/null", b.upload_url()});
        });
}

void BM_Download(benchmark::State& state)
{
    Bench& b = bench();
    tx::http::Options o;
    // The test CA that signed the server's certificate is given to both sides, so both check the
    // chain.
    o.ca_bundle = b.ca.cert_file.string();
    tx::http::Client client(o);
    const auto ours = b.dir / "down_client.bin";
    const auto theirs = b.dir / "down_curl.bin";
    compare(
        state, "download",
        [&] {
            // Each side writes a new file, as the update program does.
            std::error_code ec;
            // Runs before either side's transfer and removes both files, so at most one downloaded
            // copy is on disk. The error code is ignored because a file may not exist yet.
            std::filesystem::remove(ours, ec);
            std::filesystem::remove(theirs, ec);
        },
        [&] {
            // With a progress handler, as the update program downloads.
            tx::http::Request r;
            r.url = b.download_url();
            r.download_to = ours;
            std::int64_t last = 0;
            r.on_download = [&](const tx::http::Progress& p) {
                last = p.done;
                return true;
            };
            auto resp = client.perform(r);
            // Success also needs the full byte count, and the last progress report must agree with
            // it.
            return resp.ok() && resp.received == static_cast<std::int64_t>(kSize) && last == resp.received;
        },
        [&] {
            return run_curl({"-s", "--tlsv1.2", "--tls-max", "1.2", "--cacert", b.ca.cert_file.string(), "-o",
                             theirs.string(), b.download_url()});
        });
}

// The fixed count keeps the library from rerunning the function to choose one, which would add
// further samples to g_sides. Manual time makes it use the client's times from SetIterationTime.
BENCHMARK(BM_Upload)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Download)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\nMedian of alternating transfers, 100 MB over HTTPS on 127.0.0.1:\n");
    for (const char* way : {"upload", "download"}) {
        // operator[] makes an empty entry for a benchmark that was filtered out, and the check
        // below then skips its line.
        const Side& ours = g_sides[std::string(way) + " client"];
        const Side& theirs = g_sides[std::string(way) + " curl"];
        if (ours.seconds.empty() || theirs.seconds.empty())
            continue;
        // The ratio compares throughputs, so higher is better for the client: 180 MB/s against
        // curl's 200 gives 0.90, just at the goal.
        const double a = mb_s(median(ours.seconds)), b = mb_s(median(theirs.seconds));
        std::printf("  %-8s  client %7.1f MB/s %5.2f ns/B CPU   curl %7.1f MB/s %5.2f ns/B CPU   ratio %.2f (goal >= 0.90)\n",
                    way, a, median(ours.cpu_seconds) * 1e9 / static_cast<double>(kSize), b,
                    median(theirs.cpu_seconds) * 1e9 / static_cast<double>(kSize), b > 0 ? a / b : 0.0);
    }
    return 0;
}
