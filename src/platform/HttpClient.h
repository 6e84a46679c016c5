#pragma once
// The HTTP(S) client of both programs, over libcurl with OpenSSL.
//
// - TLS 1.2 only. A server is checked in one of two ways: its chain and host
//   name against a CA bundle (download and web servers), or, for devices that
//   carry a self-signed certificate, its public key against the key seen at the
//   first contact with that address (see Pinning.h).
// - Connect and stall (low-speed) time-outs on every request, no total
//   time-out: firmware files are about 100 MB.
// - Basic authentication is sent with the first request, and only when the
//   request carries a login; redirects are not followed, so a login never
//   travels to another host.
// - Posts are HTTP/1.1 with "Connection: keep-alive" and never wait for
//   "100 Continue".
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
    // Return false to stop the transfer (the request then ends as Aborted).
    std::function<bool(const Progress&)> on_upload;
    std::function<bool(const Progress&)> on_download;
};

enum class Outcome {
    Answered,    // a status line came back (any status)
    Timeout,     // connect or stall time-out
    Socket,      // no connection, connection dropped, nothing or half an answer
    Tls,         // handshake failed, certificate refused
    KeyRefused,  // a pinned device showed a new key and the user did not accept it
    Aborted,     // a progress callback or abort() stopped it
    LocalFile,   // a body or download file could not be read or written
    Other
};

struct Response {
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

struct Options {
    long connect_timeout_ms = 10000;
    // A transfer slower than 1 byte/s for this long is a time-out.
    long stall_timeout_s = 60;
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

    Options options_;
    void* curl_ = nullptr;  // CURL*, kept so that connections are reused
    std::atomic<bool> abort_{false};
};

// Text of an outcome for log lines: "Timeout", "Socket", ...
const char* outcome_name(Outcome o);

} // namespace tx::http
