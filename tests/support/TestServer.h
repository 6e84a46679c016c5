#pragma once
// A scripted HTTP or HTTPS peer on 127.0.0.1 with an ephemeral port, for
// tests of the programs' network code (device REST interface, download
// server, web server). Answers are scripted per method and path; every
// request is logged with its headers, body and multipart parts.
#include "TestCert.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace txtest {

struct Reply {
    enum class Mode {
        Normal,    // Content-Length and the whole body
        Chunked,   // chunked transfer encoding, the body in a few chunks
        CutShort,  // announces the whole body, sends `cut_at` bytes, drops the connection
        Drop,      // status line and headers, then the connection is dropped
        Hangup,    // the request and its body are read, then the connection is
                   // closed without a word of answer
    };
    int status = 200;
    std::string body;
    std::string content_type = "text/plain";
    std::vector<std::pair<std::string, std::string>> headers;
    Mode mode = Mode::Normal;
    std::size_t cut_at = 0;
    std::chrono::milliseconds delay{0};  // before the answer is written
    std::filesystem::path file;          // when set, the body is streamed from it

    static Reply text(int status, std::string body) { Reply r; r.status = status; r.body = std::move(body); return r; }
    static Reply json(std::string body, int status = 200)
    {
        Reply r;
        r.status = status;
        r.body = std::move(body);
        r.content_type = "application/json";
        return r;
    }
};

struct RecordedPart {
    std::string name, filename, content_type;
    std::string content;  // up to the server's body limit
    std::uint64_t size = 0;
};

struct RecordedRequest {
    std::string method;
    std::string path;    // without the query
    std::string target;  // path and query as sent
    std::string version; // "HTTP/1.0" or "HTTP/1.1", as sent
    std::multimap<std::string, std::string> headers;  // names as sent
    std::string body;    // up to the server's body limit (not for multipart)
    std::uint64_t body_size = 0;
    std::vector<RecordedPart> parts;

    std::string header(const std::string& name) const;  // first value, any case; "" when missing
    bool has_header(const std::string& name) const;
    // "user:password" from a Basic Authorization header, "" when there is none.
    std::string basic_login() const;
};

class TestServer {
public:
    enum class Kind { Plain, Tls };
    struct Config {
        Kind kind = Kind::Tls;
        const TestCert* cert = nullptr;  // Tls: written certificate and key files
        bool tls13_only = false;         // refuses TLS 1.2 clients
        std::size_t body_limit = 4 << 20;  // bytes of a body kept in the log
    };

    explicit TestServer(Config config);
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    // Answers to "METHOD path" in turn; the last one repeats. Unscripted
    // requests get 404.
    void script(const std::string& method, const std::string& path, std::vector<Reply> replies);
    // A computed answer (called on a server thread).
    void handle(const std::string& method, const std::string& path,
                std::function<Reply(const RecordedRequest&)> fn);

    int port() const { return port_; }
    std::string host_port() const { return "127.0.0.1:" + std::to_string(port_); }
    std::string url(const std::string& path = "") const;

    std::vector<RecordedRequest> requests() const;
    // "METHOD target" of every request, in order.
    std::vector<std::string> request_lines() const;
    void clear_log();

    // Tls: later handshakes show this certificate (a device whose key changed).
    void replace_certificate(const TestCert& cert);

    void stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int port_ = 0;
};

} // namespace txtest
