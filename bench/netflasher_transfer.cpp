// Throughput of the update program's HTTPS client against the curl
// command-line tool, on the same 100 MB file and the same test servers on
// 127.0.0.1, in the same run: a firmware upload (multipart, to a device with
// a pinned self-signed key) and a firmware download (chain-checked server).
#include "platform/HttpClient.h"
#include "platform/Process.h"

#include "support/TempDir.h"
#include "support/TestCert.h"
#include "support/TestServer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>

namespace {

constexpr std::size_t kSize = 100u * 1024 * 1024;
const char* const kFolder = "/download/filefold/lin/tvx-am335x/";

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
            std::ofstream out(firmware, std::ios::binary);
            std::string block(1 << 20, '\0');
            unsigned x = 1;
            for (auto& c : block) {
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

Bench& bench()
{
    static Bench b;
    return b;
}

std::map<std::string, double> g_best_mb_s;

void note(const std::string& name, double seconds)
{
    double mb_s = static_cast<double>(kSize) / (1024.0 * 1024.0) / seconds;
    g_best_mb_s[name] = std::max(g_best_mb_s[name], mb_s);
}

template <class F>
void timed(benchmark::State& state, const std::string& name, F f)
{
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        bool ok = f();
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!ok) {
            state.SkipWithError("transfer failed");
            return;
        }
        state.SetIterationTime(s);
        note(name, s);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kSize));
}

bool run_curl(const std::vector<std::string>& args)
{
    tx::Process p;
    if (!p.start(bench().curl, args))
        return false;
    if (!p.wait_for(std::chrono::minutes(5))) {
        p.kill();
        p.wait_for(std::chrono::seconds(5));
        return false;
    }
    return p.exit_code() == 0;
}

void BM_Upload_Client(benchmark::State& state)
{
    Bench& b = bench();
    tx::http::Options o;
    o.trust = tx::http::Options::Trust::PinnedKey;
    o.pins = b.pins;
    tx::http::Client client(o);
    timed(state, "upload client", [&] {
        tx::http::Request r;
        r.method = "POST";
        r.url = b.upload_url();
        r.login = tx::http::Login{"dizad", "dizad"};
        r.body = tx::http::Body::MultipartFile;
        r.file = b.firmware;
        return client.perform(r).ok();
    });
}

void BM_Upload_Curl(benchmark::State& state)
{
    Bench& b = bench();
    timed(state, "upload curl", [&] {
        return run_curl({"-s", "-k", "--tlsv1.2", "--tls-max", "1.2", "-u", "dizad:dizad", "-H", "Expect:",
                         "-F", "firmware=@" + b.firmware.string(), "-o", "/dev/null", b.upload_url()});
    });
}

void BM_Download_Client(benchmark::State& state)
{
    Bench& b = bench();
    tx::http::Options o;
    o.ca_bundle = b.ca.cert_file.string();
    tx::http::Client client(o);
    timed(state, "download client", [&] {
        tx::http::Request r;
        r.url = b.download_url();
        r.download_to = b.dir / "down_client.bin";
        auto resp = client.perform(r);
        return resp.ok() && resp.received == static_cast<std::int64_t>(kSize);
    });
}

void BM_Download_Curl(benchmark::State& state)
{
    Bench& b = bench();
    timed(state, "download curl", [&] {
        return run_curl({"-s", "--tlsv1.2", "--tls-max", "1.2", "--cacert", b.ca.cert_file.string(), "-o",
                         (b.dir / "down_curl.bin").string(), b.download_url()});
    });
}

// Interleaved so that both see the same machine load.
BENCHMARK(BM_Upload_Curl)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Upload_Client)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Download_Curl)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Download_Client)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\nBest throughput, 100 MB over HTTPS on 127.0.0.1 (MB/s):\n");
    for (const char* way : {"upload", "download"}) {
        double ours = g_best_mb_s[std::string(way) + " client"];
        double theirs = g_best_mb_s[std::string(way) + " curl"];
        std::printf("  %-8s  client %8.1f   curl %8.1f   ratio %.2f (goal >= 0.90)\n", way, ours, theirs,
                    theirs > 0 ? ours / theirs : 0.0);
    }
    return 0;
}
