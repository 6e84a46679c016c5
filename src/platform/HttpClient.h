#pragma once
// The HTTP(S) client of both programs, over libcurl with OpenSSL. Both live
// in the network module (NetModule.h), loaded on the first request; when it
// cannot be loaded, requests fail (Outcome::Other) with the reason.
//
// - TLS 1.2 only. A server is checked in one of two ways: its chain and host
//   name against a CA bundle (download and web servers), or, for devices that
//   carry a self-signed certificate, its public key against the key seen at the
//   first contact with that address (see Pinning.h).
// - Connect and stall (low-speed) time-outs on every request. A total time-out
//   only where a client asks for one: firmware files are about 100 MB.
// - Basic authentication is sent with the first request, and only when the
//   request carries a login; redirects are not followed, so a login never
//   travels to another host.
// - Posts are HTTP/1.1 with "Connection: keep-alive" and never wait for
//   "100 Continue". Each post opens a connection of its own, so that a body
//   is never sent twice (libcurl repeats a request whose kept connection
//   turned out dead).
// - Progress callbacks can stop a transfer; abort() stops it from any thread.
#include "platform/Pinning.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tx::http {

struct Login {
    std::string user;
    std::string password;
};

enum class Body { None, Bytes, File, MultipartFile };

// What a progress callback is told. `total` is the announced length of the
// body being sent or received, -1 when unknown (a chunked answer has none).
struct Progress {
    std::int64_t done = 0;
    std::int64_t total = -1;
    bool chunked = false;
};

struct Request {
    std::string method = "GET";  // "GET" or "POST"
    std::string url;
    std::optional<Login> login;  // device requests only
    std::string content_type;    // of a Bytes or File body
    Body body = Body::None;
    std::string bytes;             // Body::Bytes
    std::filesystem::path file;    // Body::File and Body::MultipartFile
    std::string part_name = "firmware";  // Body::MultipartFile
    std::vector<std::string> headers;    // extra "Name: value" lines
    // When set, the answer body is streamed into this file instead of memory.
    std::filesystem::path download_to;
    // An answer body longer than this stops the transfer (Outcome::TooLong);
    // 0: no cap.
    std::size_t max_body = 0;
    // Return false to stop the transfer (the request then ends as Aborted).
    std::function<bool(const Progress&)> on_upload;
    std::function<bool(const Progress&)> on_download;
};

enum class Outcome {
    Answered,    // a status line came back (any status)
    Timeout,     // connect or stall time-out
    Socket,      // no connection, connection dropped, nothing or half an answer
    Tls,         // handshake failed, certificate refused
    KeyRefused,  // a pinned device's key is not trusted: it changed and the user
                 // did not accept it, or it could not be stored
    Aborted,     // a progress callback or abort() stopped it
    LocalFile,   // a body or download file could not be read or written
    TooLong,     // the answer body passed the request's cap
    Other
};

struct [[nodiscard]] Response {
    Outcome outcome = Outcome::Other;
    long status = 0;
    std::string status_line;  // "HTTP/1.1 404 Not Found", without the line end
    std::string body;         // empty when streamed to a file
    std::int64_t content_length = -1;
    bool chunked = false;
    std::int64_t received = 0;  // body bytes received
    std::string error;          // failure text when outcome != Answered

    bool answered() const { return outcome == Outcome::Answered; }
    // Answered with a status below 400.
    bool ok() const { return answered() && status > 0 && status < 400; }
};

enum class HttpVersion { Http11, Http10 };

struct Options {
    long connect_timeout_ms = 10000;
    // A transfer slower than 1 byte/s for this long is a time-out.
    long stall_timeout_s = 60;
    // The whole request, connection included, may take at most this long;
    // 0: no limit.
    long total_timeout_ms = 0;
    HttpVersion http_version = HttpVersion::Http11;
    std::string user_agent;  // empty: no User-Agent header
    // The schemes the client may speak, as libcurl names them.
    std::string protocols = "http,https";
    // Hosts reached without a proxy ("localhost,127.0.0.1"); empty: as the
    // environment (no_proxy) says.
    std::string no_proxy;
    // How the peer is checked.
    enum class Trust { Chain, PinnedKey } trust = Trust::Chain;
    std::string ca_bundle;           // Chain: PEM file; empty = the system's store
    std::shared_ptr<PinStore> pins;  // PinnedKey: where the keys are kept
    // PinnedKey: asked when a device shows a key other than the stored one;
    // true trusts (and stores) the new key and the request is made again.
    std::function<bool(const KeyChange&)> accept_new_key;
};

class Client {
public:
    explicit Client(Options options = {});
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    Response perform(const Request& request);
    Response get(const std::string& url, std::optional<Login> login = std::nullopt);

    // Stops the running transfer (and every later one) from any thread.
    void abort();
    bool aborted() const { return abort_.load(); }
    // Allows transfers again after abort().
    void reset_abort() { abort_ = false; }

    const Options& options() const { return options_; }

private:
    Response perform_once(const Request& request, std::optional<KeyChange>& change);

    struct Easy;  // the module's libcurl handle, made on the first request and
                  // kept so that connections are reused
    Options options_;
    std::unique_ptr<Easy> easy_;
    std::atomic<bool> abort_{false};
};

// Text of an outcome for log lines: "Timeout", "Socket", ...
const char* outcome_name(Outcome o);

} // namespace tx::http
