/*
 * Drives the HTTP client against local test servers and compares what the client reports with what
 * the server recorded. Each server is given scripted replies for a method and path; the client
 * then performs requests, and its outcome, status and body are checked. The tests cover
 * certificate chains, request bodies, downloads, time limits and aborts, then pinned device keys,
 * and last plain HTTP. Wherever a connection must be refused, the server's log has to stay empty,
 * which shows that no request, and so no login, was sent.
 */
#include "platform/HttpClient.h"

#include "support/TempDir.h"
#include "support/TestCert.h"
#include "support/TestServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <thread>

using namespace tx::http;
using txtest::Reply;
using txtest::TestCert;
using txtest::TestServer;

namespace {

// One CA, a server certificate for 127.0.0.1 signed by it, one for another
// name, and one signed by a CA the client does not know.
struct Certs {
    txtest::TempDir dir;
    // The order of the members matters: they are initialized from top to bottom, and each server
    // certificate is signed by a CA declared above it.
    TestCert ca = txtest::make_test_ca();
    TestCert good = txtest::make_server_cert("127.0.0.1", {"127.0.0.1", "localhost"}, &ca);
    TestCert wrong_name = txtest::make_server_cert("elsewhere", {"elsewhere.example"}, &ca);
    TestCert other_ca = txtest::make_test_ca("Unknown CA");
    TestCert unknown_issuer = txtest::make_server_cert("127.0.0.1", {"127.0.0.1"}, &other_ca);
    Certs()
    {
        ca.write(dir.path(), "ca");
        good.write(dir.path(), "good");
        wrong_name.write(dir.path(), "wrong_name");
        unknown_issuer.write(dir.path(), "unknown");
    }
};

// Built on first use and then shared, so the keys are generated once for the whole run. The object
// lives until the program ends, which keeps the pointers handed to servers valid.
Certs& certs()
{
    static Certs c;
    return c;
}

// Trusts the test CA alone. Going through certs() makes sure the CA file is written before its
// path is used. The short limits keep a broken test from hanging.
Options chain_options()
{
    Options o;
    o.ca_bundle = certs().ca.cert_file.string();
    o.stall_timeout_s = 5;
    o.connect_timeout_ms = 3000;
    return o;
}

// Stores the address of the certificate, not a copy, so the certificate has to outlive the use of
// this config. A temporary must not be passed.
TestServer::Config tls(const TestCert& c)
{
    TestServer::Config cfg;
    cfg.kind = TestServer::Kind::Tls;
    cfg.cert = &c;
    return cfg;
}

} // namespace

TEST(HttpClientChain, AcceptsOnlyAVerifiedChainAndHostName)
{
    struct Case {
        const char* name;
        const TestCert* cert;
        Outcome expected;
    } cases[] = {
        {"signed by the bundle's CA, name fits", &certs().good, Outcome::Answered},
        {"name does not fit", &certs().wrong_name, Outcome::Tls},
        {"unknown issuer", &certs().unknown_issuer, Outcome::Tls},
    };
    for (const auto& c : cases) {
        TestServer server(tls(*c.cert));
        server.script("GET", "/versions.json", {Reply::json(R"({"versions":[]})")});
        Client client(chain_options());
        Response r = client.get(server.url("/versions.json"));
        EXPECT_EQ(r.outcome, c.expected) << c.name << ": " << r.error;
        if (c.expected == Outcome::Answered) {
            EXPECT_EQ(r.status, 200);
            EXPECT_EQ(r.status_line, "HTTP/1.1 200 OK");
            EXPECT_EQ(r.body, R"({"versions":[]})");
        } else {
            // The handshake has to fail before the request goes out, so the server has nothing in
            // its log.
            EXPECT_TRUE(server.requests().empty()) << c.name;
        }
    }
}

TEST(HttpClientChain, RefusesTls13OnlyServerAndClosedPort)
{
    auto cfg = tls(certs().good);
    // The certificate is the good one, so the refusal can come only from the protocol version.
    cfg.tls13_only = true;
    TestServer server(cfg);
    Client client(chain_options());
    EXPECT_EQ(client.get(server.url("/")).outcome, Outcome::Tls);

    int port = 0;
    {
        // A server that lives just for this block finds a port that was free a moment ago; once it
        // is gone, nothing listens there and connecting fails as a socket error rather than a TLS
        // one.
        TestServer gone(tls(certs().good));
        port = gone.port();
    }
    Response r = client.get("https://127.0.0.1:" + std::to_string(port) + "/");
    EXPECT_EQ(r.outcome, Outcome::Socket) << r.error;
}

TEST(HttpClientAnswers, StatusLinesOfErrorAnswers)
{
    struct Case {
        int status;
        const char* line;
    } cases[] = {
        {401, "HTTP/1.1 401 Unauthorized"},
        {403, "HTTP/1.1 403 Forbidden"},
        {404, "HTTP/1.1 404 Not Found"},
        {500, "HTTP/1.1 500 Internal Server Error"},
    };
    TestServer server(tls(certs().good));
    Client client(chain_options());
    for (const auto& c : cases) {
        server.script("GET", "/x", {Reply::text(c.status, "why")});
        Response r = client.get(server.url("/x"));
        // An error status is still an answer: answered() is true and the body is kept, while ok()
        // is false. Callers that need success have to ask ok().
        EXPECT_TRUE(r.answered());
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.status_line, c.line);
        EXPECT_EQ(r.body, "why");
    }
}

TEST(HttpClientPost, BodiesLoginAndHeaders)
{
    txtest::TempDir tmp;
    std::string big(3 * 1024 * 1024, '\0');
    // A repeating alphabet instead of one letter, so that a lost or swapped block in the 3 MiB
    // body changes the comparison.
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>('a' + i % 26);
    auto file = tmp.write("mqttBroker.json", big);
    auto firmware = tmp.write("tvx-am335x-1.2.3.bin", big.substr(0, 100000));

    TestServer server(tls(certs().good));
    server.script("POST", "/bytes", {Reply::text(200, "ok")});
    server.script("POST", "/file", {Reply::text(200, "ok")});
    server.script("POST", "/multi", {Reply::text(200, "ok")});
    Client client(chain_options());

    Request bytes;
    bytes.method = "POST";
    bytes.url = server.url("/bytes");
    // The password contains a colon and a space. Basic login joins name and password with a colon
    // and only the first one separates them, so the server must see the rest unchanged.
    bytes.login = Login{"dizad", "p:ss w"};
    bytes.body = Body::Bytes;
    bytes.bytes = R"({"a":1})";
    bytes.content_type = "application/json";
    EXPECT_TRUE(client.perform(bytes).ok());

    Request f;
    f.method = "POST";
    f.url = server.url("/file");
    f.login = Login{"dizad", "dizad"};
    f.body = Body::File;
    f.file = file;
    f.content_type = "application/xml";
    std::int64_t last_sent = 0, total = 0;
    // Returning true lets the upload go on. The last call must report done equal to total, here
    // 3145728 bytes.
    f.on_upload = [&](const Progress& p) { last_sent = p.done; total = p.total; return true; };
    EXPECT_TRUE(client.perform(f).ok());
    EXPECT_EQ(last_sent, static_cast<std::int64_t>(big.size()));
    EXPECT_EQ(total, static_cast<std::int64_t>(big.size()));

    Request m;
    m.method = "POST";
    m.url = server.url("/multi");
    // For this kind of body the request gives neither a part name nor a content type; the checks
    // below fix what the client fills in: the part "firmware", the file's own name without its
    // folder, and application/octet-stream.
    m.body = Body::MultipartFile;
    m.file = firmware;
    EXPECT_TRUE(client.perform(m).ok());

    // The log keeps the order in which the requests were made: bytes, file, multipart.
    auto log = server.requests();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].basic_login(), "dizad:p:ss w");
    EXPECT_EQ(log[0].header("Content-Type"), "application/json");
    EXPECT_EQ(log[0].body, R"({"a":1})");
    EXPECT_EQ(log[1].basic_login(), "dizad:dizad");
    EXPECT_EQ(log[1].header("Content-Type"), "application/xml");
    EXPECT_EQ(log[1].body_size, big.size());
    EXPECT_EQ(log[1].body, big);
    // The two requests before on this same client had a login. This one has none, so nothing may
    // be carried over.
    EXPECT_FALSE(log[2].has_header("Authorization"));
    ASSERT_EQ(log[2].parts.size(), 1u);
    EXPECT_EQ(log[2].parts[0].name, "firmware");
    EXPECT_EQ(log[2].parts[0].filename, "tvx-am335x-1.2.3.bin");
    EXPECT_EQ(log[2].parts[0].content_type, "application/octet-stream");
    EXPECT_EQ(log[2].parts[0].content, big.substr(0, 100000));
    for (const auto& r : log) {
        // libcurl can add "Expect: 100-continue" to larger posts by itself and then wait for the
        // server's go-ahead before sending the body. None of the three sizes may trigger that.
        EXPECT_FALSE(r.has_header("Expect")) << r.path;
        EXPECT_EQ(r.header("Connection"), "keep-alive") << r.path;
    }
}

// A device that takes a whole body and then closes the connection without an
// answer: the client must not send the body again on a connection of its own.
TEST(HttpClientPost, BodyIsNeverSentTwiceWhenAKeptConnectionDies)
{
    txtest::TempDir tmp;
    const auto file = tmp.write("network.json", std::string(200000, 'n'));
    TestServer server(tls(certs().good));
    server.script("GET", "/api/state", {Reply::json(R"({"version":"1.0.0"})")});
    Reply hangup;
    hangup.mode = Reply::Mode::Hangup;
    server.script("POST", "/upload", {hangup});

    struct Case {
        const char* what;
        Body body;
    } cases[] = {{"bytes", Body::Bytes}, {"file", Body::File}, {"multipart", Body::MultipartFile}, {"none", Body::None}};
    Client client(chain_options());
    for (const auto& c : cases) {
        // The log is emptied for each case, so the count of posts below belongs to this case
        // alone.
        server.clear_log();
        // A request before keeps a live connection for the post to reuse.
        ASSERT_TRUE(client.get(server.url("/api/state")).ok()) << c.what;
        Request post;
        post.method = "POST";
        post.url = server.url("/upload");
        post.login = Login{"dizad", "dizad"};
        post.body = c.body;
        // Bytes, file and content type are filled in for each case, even for the one without a
        // body; only the body kind decides what is sent.
        post.bytes = R"({"password":"x"})";
        post.file = file;
        post.content_type = "application/json";
        Response r = client.perform(post);
        // The connection ended without a status line, so there is no answer to report and the
        // outcome is a socket error.
        EXPECT_EQ(r.outcome, Outcome::Socket) << c.what << ": " << r.error;
        EXPECT_FALSE(r.error.empty()) << c.what;
        auto log = server.requests();
        // A count of 2 would mean that the client repeated the post on a new connection. For a
        // device that already took the body, that would carry out the upload twice.
        const auto posts = std::count_if(log.begin(), log.end(), [](const auto& q) { return q.method == "POST"; });
        EXPECT_EQ(posts, 1) << c.what;
        for (const auto& q : log) {
            if (q.method == "POST") {
                EXPECT_EQ(q.header("Connection"), "keep-alive") << c.what;
            }
        }
        // The client goes on working afterwards.
        EXPECT_TRUE(client.get(server.url("/api/state")).ok()) << c.what;
    }
}

TEST(HttpClientDownload, StreamsToFileAndReportsLength)
{
    txtest::TempDir tmp;
    std::string data(200000, 'x');
    TestServer server(tls(certs().good));
    Reply whole = Reply::text(200, data);
    Reply chunked = Reply::text(200, data);
    chunked.mode = Reply::Mode::Chunked;
    Reply cut = Reply::text(200, data);
    cut.mode = Reply::Mode::CutShort;
    // The reply announces 200000 bytes but ends after 50000, so the client can tell the missing
    // rest from a finished download.
    cut.cut_at = 50000;
    server.script("GET", "/whole", {whole});
    server.script("GET", "/chunked", {chunked});
    server.script("GET", "/cut", {cut});

    struct Case {
        const char* path;
        Outcome outcome;
        // The length the progress calls should report. A chunked reply has no length beforehand,
        // which is given as -1; the cut reply still shows its announced 200000.
        std::int64_t total_seen;
        bool chunked;
    } cases[] = {
        {"/whole", Outcome::Answered, 200000, false},
        {"/chunked", Outcome::Answered, -1, true},
        {"/cut", Outcome::Socket, 200000, false},
    };
    Client client(chain_options());
    for (const auto& c : cases) {
        Request r;
        r.url = server.url(c.path);
        r.download_to = tmp / "out.bin";
        Progress last;
        // Keeps just the latest report; length and chunked flag are compared after the transfer.
        r.on_download = [&](const Progress& p) { last = p; return true; };
        Response resp = client.perform(r);
        EXPECT_EQ(resp.outcome, c.outcome) << c.path << " " << resp.error;
        EXPECT_EQ(last.total, c.total_seen) << c.path;
        EXPECT_EQ(last.chunked, c.chunked) << c.path;
        // With a download file set, the data goes there and the body stays empty, so the received
        // count is the way to learn how much came.
        EXPECT_TRUE(resp.body.empty());
        if (c.outcome == Outcome::Answered) {
            EXPECT_EQ(tmp.read("out.bin"), data) << c.path;
            EXPECT_EQ(resp.received, 200000);
        } else {
            EXPECT_LT(resp.received, 200000);
        }
    }
}

TEST(HttpClientLimits, StallTimeoutAndAbort)
{
    TestServer server(tls(certs().good));
    Reply slow = Reply::text(200, "late");
    slow.delay = std::chrono::milliseconds(2500);
    server.script("GET", "/slow", {slow});
    server.script("GET", "/big", {Reply::text(200, std::string(4 << 20, 'b'))});

    Options o = chain_options();
    // One second without data is the limit, and the reply is held back for 2.5 s, so the request
    // must end as a timeout before "late" arrives.
    o.stall_timeout_s = 1;
    Client client(o);
    Response r = client.get(server.url("/slow"));
    EXPECT_EQ(r.outcome, Outcome::Timeout) << r.error;

    Request big;
    big.url = server.url("/big");
    // Returning false ends the transfer. With 4 MiB on the way, the callback says stop at the
    // first report of 100000 bytes or more, long before the end.
    big.on_download = [](const Progress& p) { return p.done < 100000; };
    EXPECT_EQ(client.perform(big).outcome, Outcome::Aborted);

    // An abort stays in force: it is called here while no request runs, and the next request is
    // still refused. Only reset_abort makes the client usable again, so a caller that wants to go
    // on must call it.
    client.abort();
    EXPECT_EQ(client.get(server.url("/big")).outcome, Outcome::Aborted);
    client.reset_abort();
    EXPECT_TRUE(client.get(server.url("/big")).ok());
}

TEST(HttpClientAbort, FromAnotherThreadEndsAStalledRequestAtOnce)
{
    TestServer server(tls(certs().good));
    Reply slow = Reply::text(200, "late");
    slow.delay = std::chrono::milliseconds(4000);
    server.script("GET", "/slow", {slow});
    server.script("POST", "/slow", {slow});
    for (const char* method : {"GET", "POST"}) {
        Client client(chain_options());
        // A live connection first: the abort must also reach a reused one.
        ASSERT_EQ(client.get(server.url("/none")).status, 404);
        Request r;
        r.method = method;
        // For the GET round as well as the POST, the server holds its reply back for 4 s, so the
        // abort after 300 ms meets a request that is waiting with no data moving.
        r.url = server.url("/slow");
        r.body = Body::Bytes;
        r.bytes = "configuration";
        std::thread stopper([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            client.abort();
        });
        auto start = std::chrono::steady_clock::now();
        // Runs on this thread while the other one calls abort(), so the client has to accept that
        // call during a request.
        Response resp = client.perform(r);
        const auto took = std::chrono::steady_clock::now() - start;
        stopper.join();
        EXPECT_EQ(resp.outcome, Outcome::Aborted) << method << ": " << resp.error;
        EXPECT_EQ(resp.error, "Aborted") << method;
        // Not at libcurl's next progress call, up to a second later.
        EXPECT_LT(took, std::chrono::milliseconds(900)) << method;
        // Still aborted until the reset; the 404 afterwards shows that the same client reaches the
        // server again.
        EXPECT_EQ(client.get(server.url("/none")).outcome, Outcome::Aborted) << method;
        client.reset_abort();
        EXPECT_EQ(client.get(server.url("/none")).status, 404) << method;
    }
}

TEST(HttpClientPinning, FirstKeyIsKeptAndAChangeAsksTheUser)
{
    txtest::TempDir tmp;
    // No issuer is passed, so a normal chain check could not accept either certificate. Both carry
    // the same name and differ only in their key, which is what pinning compares.
    TestCert first = txtest::make_server_cert("device", {"127.0.0.1"});   // self-signed
    TestCert second = txtest::make_server_cert("device", {"127.0.0.1"});  // new key
    first.write(tmp.path(), "first");
    second.write(tmp.path(), "second");
    auto pins = std::make_shared<PinStore>(tmp / "keys");

    std::vector<KeyChange> asked;
    bool accept = false;
    Options o;
    o.trust = Options::Trust::PinnedKey;
    o.pins = pins;
    // The callback holds references, so the copies of these options inside later clients still use
    // this accept flag and add to this list. Both have to outlive the clients.
    o.accept_new_key = [&](const KeyChange& c) { asked.push_back(c); return accept; };

    auto device = std::make_unique<TestServer>(tls(first));
    device->script("GET", "/api/state", {Reply::json(R"({"version":"1.0.0"})")});
    const std::string address = device->host_port();
    {
        Client client(o);
        EXPECT_TRUE(client.get(device->url("/api/state")).ok());
        // The second request meets a key that is already stored and must pass without a question.
        EXPECT_TRUE(client.get(device->url("/api/state")).ok());
    }
    // The key is stored under the server's host and port as host_port() gives them. First contact
    // stores it silently, so the user has not been asked.
    EXPECT_EQ(pins->key_of(address), first.key_fingerprint());
    EXPECT_TRUE(asked.empty());
    // The store is a file of its own: a new run sees the key.
    EXPECT_EQ(PinStore(tmp / "keys").key_of(address), first.key_fingerprint());

    // Same address, new key. httplib cannot change its certificate, so a new
    // server takes the port over.
    int port = device->port();
    // The old server has to release its port before the new one starts. Whether the new one then
    // gets the same port is not certain, which the check below allows for.
    device.reset();
    auto moved = std::make_unique<TestServer>(tls(second));
    auto swapped_address = moved->host_port();
    if (moved->port() != port) {
        // Another port: move the stored key along so that it is a "change".
        ASSERT_TRUE(pins->trust(swapped_address, first.key_fingerprint()));
    }
    moved->script("GET", "/api/state", {Reply::json(R"({"version":"2.0.0"})")});

    {
        accept = false;
        Client client(o);
        Response r = client.get(moved->url("/api/state"));
        EXPECT_EQ(r.outcome, Outcome::KeyRefused);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].address, swapped_address);
        EXPECT_EQ(asked[0].old_key, first.key_fingerprint());
        EXPECT_EQ(asked[0].new_key, second.key_fingerprint());
        // The key is compared before the request is sent, so a refused device has seen nothing of
        // it.
        EXPECT_TRUE(moved->requests().empty());
        // Refusing must not touch the store; otherwise the next connection would accept the new
        // key without asking.
        EXPECT_EQ(pins->key_of(swapped_address), first.key_fingerprint());
    }
    {
        accept = true;
        Client client(o);
        Response r = client.get(moved->url("/api/state"));
        EXPECT_TRUE(r.ok()) << r.error;
        EXPECT_EQ(r.body, R"({"version":"2.0.0"})");
        // The list still holds the question from the block before, so 2 means one new question.
        EXPECT_EQ(asked.size(), 2u);
        // Accepting replaces the stored key, and that is why the second request below goes through
        // without another question.
        EXPECT_EQ(pins->key_of(swapped_address), second.key_fingerprint());
        EXPECT_EQ(moved->requests().size(), 1u);
        // Trusted now: no further question.
        EXPECT_TRUE(client.get(moved->url("/api/state")).ok());
        EXPECT_EQ(asked.size(), 2u);
    }
}

// A key file that cannot be written, even by root: its folder is a regular file.
TEST(HttpClientPinning, KeyThatCannotBeStoredIsNeverTrusted)
{
    txtest::TempDir tmp;
    TestCert first = txtest::make_server_cert("device", {"127.0.0.1"});
    TestCert second = txtest::make_server_cert("device", {"127.0.0.1"});
    first.write(tmp.path(), "first");
    second.write(tmp.path(), "second");
    tmp.write("blocker", "not a folder");
    // A path below a regular file: no folder can be made there, whatever rights the process has.
    const auto unwritable = tmp / "blocker" / "keys";

    int asked = 0;
    Options o;
    o.trust = Options::Trust::PinnedKey;
    o.accept_new_key = [&](const KeyChange&) { ++asked; return true; };

    // First contact: nothing is sent, and a second request is refused too.
    {
        TestServer device(tls(first));
        device.script("GET", "/api/state", {Reply::json(R"({"version":"1.0.0"})")});
        o.pins = std::make_shared<PinStore>(unwritable);
        Client client(o);
        // The second attempt matters: a key kept in memory after the failed write would be
        // accepted now. The error has to name the key file, so that the user knows what to repair.
        for (int attempt = 0; attempt < 2; ++attempt) {
            Response r = client.get(device.url("/api/state"), Login{"dizad", "dizad"});
            EXPECT_EQ(r.outcome, Outcome::KeyRefused) << attempt;
            EXPECT_NE(r.error.find(unwritable.string()), std::string::npos) << r.error;
        }
        EXPECT_TRUE(device.requests().empty());
        EXPECT_FALSE(o.pins->key_of(device.host_port()));
        // First contact does not ask the user, not even when storing fails. The callback would say
        // yes, so the refusal does not come from there.
        EXPECT_EQ(asked, 0);
    }

    // A changed key the user accepts but that cannot be stored: refused, the
    // old key stays the trusted one.
    {
        TestServer device(tls(second));
        device.script("GET", "/api/state", {Reply::json(R"({"version":"2.0.0"})")});
        // One line of the key file is the address, a space and the key. This one names the first
        // certificate's key, while the server shows the second, so the client sees a change.
        tmp.write("folder/keys", device.host_port() + " " + first.key_fingerprint() + "\n");
        o.pins = std::make_shared<PinStore>(tmp / "folder" / "keys");
        // The store has read its file by now, so it still knows the old key. Moving the folder
        // away and putting a file in its place makes the next write fail.
        std::filesystem::rename(tmp / "folder", tmp / "moved");
        tmp.write("folder", "now a file");
        Client client(o);
        Response r = client.get(device.url("/api/state"), Login{"dizad", "dizad"});
        EXPECT_EQ(r.outcome, Outcome::KeyRefused);
        EXPECT_NE(r.error.find((tmp / "folder" / "keys").string()), std::string::npos) << r.error;
        // The counter runs over both blocks. The first adds nothing, so this is the one question
        // about the changed key, answered with yes and still refused.
        EXPECT_EQ(asked, 1);
        EXPECT_TRUE(device.requests().empty());
        EXPECT_EQ(o.pins->key_of(device.host_port()), first.key_fingerprint());
    }
}

TEST(HttpClientPinning, StoreSkipsBadLines)
{
    txtest::TempDir tmp;
    // A key is 64 hex digits. The lines below break the rule one by one: letters that are not hex,
    // no key at all, and 63 digits. A bad line is skipped by itself and the good one before it
    // still counts.
    const std::string good(64, 'a');
    tmp.write("keys", "10.0.0.1 " + good + "\n" + "10.0.0.2 nothex\n" + "lonely\n" + "10.0.0.3 " +
                          std::string(63, 'b') + "\n");
    PinStore store(tmp / "keys");
    EXPECT_EQ(store.key_of("10.0.0.1"), good);
    EXPECT_FALSE(store.key_of("10.0.0.2"));
    EXPECT_FALSE(store.key_of("lonely"));
    EXPECT_FALSE(store.key_of("10.0.0.3"));
}

// --- plain HTTP for the maker's web server -------------------------------------

namespace {

TestServer::Config plain()
{
    TestServer::Config cfg;
    cfg.kind = TestServer::Kind::Plain;
    return cfg;
}

} // namespace

TEST(HttpClientPlain, VersionAgentAndSchemesAsTheClientIsSet)
{
    TestServer server(plain());
    server.script("GET", "/q", {Reply::text(200, "VER. 1.000")});
    Options o;
    o.http_version = HttpVersion::Http10;
    o.user_agent = "Agent/1.0";
    // Limits the client to this scheme; the HTTPS request at the end of the test depends on it.
    o.protocols = "http";
    Client client(o);
    Request r;
    r.url = server.url("/q");
    r.headers = {"Accept: text/html"};
    Response resp = client.perform(r);
    ASSERT_TRUE(resp.ok()) << resp.error;
    EXPECT_EQ(resp.body, "VER. 1.000");
    ASSERT_EQ(server.requests().size(), 1u);
    // Copied out of the log, so the checks do not depend on a list that later requests extend.
    const txtest::RecordedRequest q = server.requests()[0];
    EXPECT_EQ(q.version, "HTTP/1.0");
    EXPECT_EQ(q.header("User-Agent"), "Agent/1.0");
    EXPECT_EQ(q.header("Accept"), "text/html");

    // The default: HTTP/1.1 and no agent named.
    Client plain_default{Options{}};
    EXPECT_TRUE(plain_default.get(server.url("/q")).ok());
    EXPECT_EQ(server.requests().back().version, "HTTP/1.1");
    EXPECT_FALSE(server.requests().back().has_header("User-Agent"));

    // A client for plain HTTP does not speak HTTPS.
    TestServer secure(tls(certs().good));
    Response refused = client.get(secure.url("/q"));
    EXPECT_FALSE(refused.answered());
    // The refusal must come from the client's own setting, so no request reaches the server.
    EXPECT_TRUE(secure.requests().empty());
}

// The cap is the longest body allowed, and 0 means no cap. For a body of 1000 bytes, a cap of 1000
// still fits, while 999 is too long by one byte. A stopped answer may leave part of the body, but
// no more than the cap.
TEST(HttpClientPlain, BodyCapStopsLongerAnswers)
{
    TestServer server(plain());
    const std::string body(1000, 'v');
    server.script("GET", "/q", {Reply::text(200, body)});
    Client client{Options{}};
    struct Case {
        std::size_t cap;
        Outcome outcome;
    } cases[] = {{0, Outcome::Answered}, {1000, Outcome::Answered}, {999, Outcome::TooLong}, {1, Outcome::TooLong}};
    for (const auto& c : cases) {
        Request r;
        r.url = server.url("/q");
        r.max_body = c.cap;
        Response resp = client.perform(r);
        EXPECT_EQ(resp.outcome, c.outcome) << c.cap << ": " << resp.error;
        if (c.outcome == Outcome::Answered)
            EXPECT_EQ(resp.body, body) << c.cap;
        else
            EXPECT_LE(resp.body.size(), c.cap) << c.cap;
    }
}

TEST(HttpClientPlain, TotalTimeoutEndsAnAnswerThatKeepsComing)
{
    TestServer server(plain());
    Reply slow = Reply::text(200, "late");
    slow.delay = std::chrono::milliseconds(1500);
    server.script("GET", "/slow", {slow});
    Options o;
    // Only the limit for the whole request is set here; the reply is held back for 1500 ms, five
    // times as long.
    o.total_timeout_ms = 300;
    Client client(o);
    const auto start = std::chrono::steady_clock::now();
    Response r = client.get(server.url("/slow"));
    EXPECT_EQ(r.outcome, Outcome::Timeout) << r.error;
    // Below the 1500 ms delay, so the request was ended by its limit and did not wait for the
    // reply.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1200));
}
