#include "net/Keys.h"
#include "net/Transport.h"

#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <mutex>
#include <set>

namespace tx::netmodule {

using namespace tx::http;
using net::Exchange;

namespace {

constexpr long kBufferSize = 100 * 1024;  // as the curl tool uses

void global_init()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// libcurl's resources, each freed by its owner whatever way a request ends.
struct MimeFree {
    void operator()(curl_mime* m) const { curl_mime_free(m); }
};
struct FileClose {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
struct UrlFree {
    void operator()(CURLU* u) const { curl_url_cleanup(u); }
};
struct CurlTextFree {
    void operator()(char* p) const { curl_free(p); }
};
using File = std::unique_ptr<std::FILE, FileClose>;

// Header lines of one request.
class HeaderList {
public:
    HeaderList() = default;
    ~HeaderList() { curl_slist_free_all(list_); }
    HeaderList(const HeaderList&) = delete;
    HeaderList& operator=(const HeaderList&) = delete;

    void add(const std::string& line)
    {
        // On failure libcurl leaves the list as it was.
        if (curl_slist* next = curl_slist_append(list_, line.c_str()))
            list_ = next;
    }
    curl_slist* get() const { return list_; }

private:
    curl_slist* list_ = nullptr;
};

// The sockets of a client's connections. abort() shuts them down, so that a
// transfer waiting for the peer ends at once rather than at libcurl's next
// progress call (up to a second later). A socket is closed under the same
// lock, so a shut-down never reaches a descriptor that was reused.
class Sockets {
public:
    void shut_down_all()
    {
        std::lock_guard lock(m_);
        for (curl_socket_t s : open_)
            ::shutdown(s, SHUT_RDWR);
    }

    static curl_socket_t open(void* self, curlsocktype, curl_sockaddr* address)
    {
        auto* sockets = static_cast<Sockets*>(self);
        const curl_socket_t s = ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
        if (s != CURL_SOCKET_BAD) {
            std::lock_guard lock(sockets->m_);
            sockets->open_.insert(s);
        }
        return s;
    }

    static int close(void* self, curl_socket_t s)
    {
        auto* sockets = static_cast<Sockets*>(self);
        std::lock_guard lock(sockets->m_);
        sockets->open_.erase(s);
        return ::close(s);
    }

private:
    std::mutex m_;
    std::set<curl_socket_t> open_;
};

// The key check of a pinned device, run inside the TLS handshake.
struct PinCheck {
    const Exchange* exchange = nullptr;  // where a first key is kept
    std::string address;
    std::string expected;  // empty: first contact, any key is taken
    std::string seen;
    bool mismatch = false;
    // A first key that could not be stored is not trusted: why it failed.
    std::string store_failure;
};

int verify_pinned(X509_STORE_CTX* store, void* arg)
{
    auto* pin = static_cast<PinCheck*>(arg);
    X509* leaf = X509_STORE_CTX_get0_cert(store);
    pin->seen = key_fingerprint_of_x509(leaf);
    if (pin->seen.empty()) {
        X509_STORE_CTX_set_error(store, X509_V_ERR_UNSPECIFIED);
        return 0;
    }
    if (pin->expected.empty()) {
        // First contact: the key is trusted only once it is stored, so that
        // the next run checks it too. Nothing is sent before that.
        if (Status kept = pin->exchange->keep_first_key(pin->exchange->context, pin->address, pin->seen); !kept) {
            pin->store_failure = kept.message;
            X509_STORE_CTX_set_error(store, X509_V_ERR_APPLICATION_VERIFICATION);
            return 0;
        }
        return 1;
    }
    if (pin->seen != pin->expected) {
        pin->mismatch = true;
        X509_STORE_CTX_set_error(store, X509_V_ERR_APPLICATION_VERIFICATION);
        return 0;
    }
    return 1;
}

CURLcode ssl_ctx_pinned(CURL*, void* ssl_ctx, void* arg)
{
    auto* ctx = static_cast<SSL_CTX*>(ssl_ctx);
    SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER, nullptr);
    SSL_CTX_set_cert_verify_callback(ctx, verify_pinned, arg);
    return CURLE_OK;
}

// One request while it runs: what it sends and what it collects.
struct Transfer {
    Transfer(const Request& r, Response& out, const std::atomic<bool>& stop, const Exchange& ex)
        : request(r), response(out), abort(stop), exchange(ex)
    {
    }
    const Request& request;
    Response& response;
    const std::atomic<bool>& abort;
    const Exchange& exchange;
    HeaderList headers;
    std::unique_ptr<curl_mime, MimeFree> mime;
    File source;  // Body::File
    File sink;    // download file
    bool sink_failed = false;
    bool too_long = false;
    PinCheck pin;
    char errbuf[CURL_ERROR_SIZE] = {0};
    std::int64_t last_down = -1, last_up = -1;
};

size_t on_header(char* data, size_t size, size_t n, void* user)
{
    auto* t = static_cast<Transfer*>(user);
    t->exchange.header_line(t->exchange.context, std::string_view(data, size * n), t->response);
    return size * n;
}

size_t on_write(char* data, size_t size, size_t n, void* user)
{
    auto* t = static_cast<Transfer*>(user);
    const size_t len = size * n;
    Response& r = t->response;
    if (t->request.max_body > 0 && static_cast<std::uint64_t>(r.received) + len > t->request.max_body) {
        t->too_long = true;
        return 0;  // stops the transfer
    }
    r.received += static_cast<std::int64_t>(len);
    if (t->sink) {
        if (std::fwrite(data, 1, len, t->sink.get()) != len) {
            t->sink_failed = true;
            return 0;
        }
        return len;
    }
    r.body.append(data, len);
    return len;
}

size_t on_read(char* buffer, size_t size, size_t n, void* user)
{
    auto* t = static_cast<Transfer*>(user);
    size_t got = std::fread(buffer, 1, size * n, t->source.get());
    if (got == 0 && std::ferror(t->source.get()))
        return CURL_READFUNC_ABORT;
    return got;
}

int on_progress(void* user, curl_off_t dltotal, curl_off_t dlnow, curl_off_t ultotal, curl_off_t ulnow)
{
    (void)dltotal;
    auto* t = static_cast<Transfer*>(user);
    if (t->abort.load())
        return 1;
    const Request& rq = t->request;
    if (rq.on_upload && ulnow != t->last_up) {
        t->last_up = ulnow;
        Progress p{ulnow, ultotal > 0 ? ultotal : -1, false};
        if (!rq.on_upload(p))
            return 1;
    }
    if (rq.on_download && dlnow != t->last_down) {
        t->last_down = dlnow;
        const Response& r = t->response;
        Progress p{dlnow, r.chunked ? -1 : r.content_length, r.chunked};
        if (!rq.on_download(p))
            return 1;
    }
    return 0;
}

Outcome outcome_of(CURLcode rc)
{
    switch (rc) {
    case CURLE_OK:
        return Outcome::Answered;
    case CURLE_OPERATION_TIMEDOUT:
        return Outcome::Timeout;
    case CURLE_ABORTED_BY_CALLBACK:
        return Outcome::Aborted;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_SHUTDOWN_FAILED:
        return Outcome::Tls;
    case CURLE_READ_ERROR:
    case CURLE_WRITE_ERROR:
        return Outcome::LocalFile;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
    case CURLE_WEIRD_SERVER_REPLY:
        return Outcome::Socket;
    default:
        return Outcome::Other;
    }
}

// "host" or "host:port" of a URL; the address under which a key is kept.
std::string address_of(const std::string& url)
{
    std::string out;
    std::unique_ptr<CURLU, UrlFree> u(curl_url());
    if (!u || curl_url_set(u.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK)
        return out;
    auto part = [&](CURLUPart which) {
        char* text = nullptr;
        const bool got = curl_url_get(u.get(), which, &text, 0) == CURLUE_OK && text;
        std::unique_ptr<char, CurlTextFree> owned(text);
        return got ? std::string(owned.get()) : std::string();
    };
    out = part(CURLUPART_HOST);
    if (const std::string port = part(CURLUPART_PORT); !port.empty())
        out += ":" + port;
    return out;
}

// --- the steps of one request ------------------------------------------------

// Connection, protocol, time-outs and TLS version.
void set_transport(CURL* c, const Options& o, Transfer& t, Sockets& sockets)
{
    curl_easy_setopt(c, CURLOPT_URL, t.request.url.c_str());
    curl_easy_setopt(c, CURLOPT_OPENSOCKETFUNCTION, &Sockets::open);
    curl_easy_setopt(c, CURLOPT_OPENSOCKETDATA, &sockets);
    curl_easy_setopt(c, CURLOPT_CLOSESOCKETFUNCTION, &Sockets::close);
    curl_easy_setopt(c, CURLOPT_CLOSESOCKETDATA, &sockets);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, t.errbuf);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, o.protocols.c_str());
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_HTTP_VERSION,
                     o.http_version == HttpVersion::Http10 ? CURL_HTTP_VERSION_1_0 : CURL_HTTP_VERSION_1_1);
    if (!o.user_agent.empty())
        curl_easy_setopt(c, CURLOPT_USERAGENT, o.user_agent.c_str());
    if (!o.no_proxy.empty())
        curl_easy_setopt(c, CURLOPT_NOPROXY, o.no_proxy.c_str());
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, o.connect_timeout_ms);
    if (o.total_timeout_ms > 0)
        curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, o.total_timeout_ms);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, o.stall_timeout_s);
    curl_easy_setopt(c, CURLOPT_TCP_KEEPALIVE, 1L);
    curl_easy_setopt(c, CURLOPT_BUFFERSIZE, kBufferSize);
    curl_easy_setopt(c, CURLOPT_UPLOAD_BUFFERSIZE, kBufferSize);
    curl_easy_setopt(c, CURLOPT_SSLVERSION,
                     static_cast<long>(CURL_SSLVERSION_TLSv1_2) | static_cast<long>(CURL_SSLVERSION_MAX_TLSv1_2));
}

// How the peer is checked: its chain and name, or a device's pinned key.
void set_trust(CURL* c, const Options& o, Transfer& t)
{
    if (o.trust == Options::Trust::PinnedKey) {
        t.pin.address = address_of(t.request.url);
        t.pin.exchange = &t.exchange;
        t.pin.expected = t.exchange.stored_key(t.exchange.context, t.pin.address);
        // The chain of a self-signed certificate cannot be checked; the key
        // check takes its place, inside the handshake.
        curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 0L);
        curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 0L);
        curl_easy_setopt(c, CURLOPT_SSL_SESSIONID_CACHE, 0L);
        curl_easy_setopt(c, CURLOPT_SSL_CTX_FUNCTION, ssl_ctx_pinned);
        curl_easy_setopt(c, CURLOPT_SSL_CTX_DATA, &t.pin);
        return;
    }
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!o.ca_bundle.empty())
        curl_easy_setopt(c, CURLOPT_CAINFO, o.ca_bundle.c_str());
}

void set_login(CURL* c, const Request& request)
{
    if (!request.login)
        return;
    curl_easy_setopt(c, CURLOPT_HTTPAUTH, CURLAUTH_BASIC);  // sent with the first request
    curl_easy_setopt(c, CURLOPT_USERNAME, request.login->user.c_str());
    curl_easy_setopt(c, CURLOPT_PASSWORD, request.login->password.c_str());
}

Status cannot_open(const std::filesystem::path& file)
{
    return Status::failure("Cannot open " + file.string());
}

// The method, the body and the header lines. A body file that cannot be
// opened fails the request before anything is sent.
Status set_body(CURL* c, Transfer& t)
{
    const Request& request = t.request;
    for (const auto& h : request.headers)
        t.headers.add(h);
    if (request.method != "POST") {
        curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    } else {
        t.headers.add("Expect:");
        t.headers.add("Connection: keep-alive");
        // libcurl sends a request again when a kept connection turns out to
        // be dead and nothing came back. A device that took the whole body
        // and then dropped the connection would get it twice (a firmware
        // flashed twice), so a post always opens a connection of its own,
        // which is never retried. Later requests may still reuse it.
        curl_easy_setopt(c, CURLOPT_FRESH_CONNECT, 1L);
        switch (request.body) {
        case Body::None:
            curl_easy_setopt(c, CURLOPT_POST, 1L);
            curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(0));
            curl_easy_setopt(c, CURLOPT_POSTFIELDS, "");
            break;
        case Body::Bytes:
            curl_easy_setopt(c, CURLOPT_POST, 1L);
            curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.bytes.size()));
            curl_easy_setopt(c, CURLOPT_POSTFIELDS, request.bytes.data());
            break;
        case Body::File: {
            std::error_code ec;
            const auto size = std::filesystem::file_size(request.file, ec);
            if (!ec)
                t.source.reset(std::fopen(request.file.c_str(), "rb"));
            if (!t.source)
                return cannot_open(request.file);
            curl_easy_setopt(c, CURLOPT_POST, 1L);
            curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(size));
            curl_easy_setopt(c, CURLOPT_READFUNCTION, on_read);
            curl_easy_setopt(c, CURLOPT_READDATA, &t);
            break;
        }
        case Body::MultipartFile: {
            std::error_code ec;
            if (!std::filesystem::is_regular_file(request.file, ec))
                return cannot_open(request.file);
            t.mime.reset(curl_mime_init(c));
            curl_mimepart* part = curl_mime_addpart(t.mime.get());
            curl_mime_name(part, request.part_name.c_str());
            // The file is streamed; its name goes with it and its content type
            // is derived from the name.
            curl_mime_filedata(part, request.file.c_str());
            curl_easy_setopt(c, CURLOPT_MIMEPOST, t.mime.get());
            break;
        }
        }
        if (!request.content_type.empty() && request.body != Body::MultipartFile)
            t.headers.add("Content-Type: " + request.content_type);
    }
    if (t.headers.get())
        curl_easy_setopt(c, CURLOPT_HTTPHEADER, t.headers.get());
    return Status::success();
}

// The file an answer body streams into.
Status open_sink(Transfer& t)
{
    if (t.request.download_to.empty())
        return Status::success();
    t.sink.reset(std::fopen(t.request.download_to.c_str(), "wb"));
    if (!t.sink)
        return Status::failure("Cannot create " + t.request.download_to.string());
    return Status::success();
}

void set_callbacks(CURL* c, Transfer& t)
{
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, on_header);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, on_write);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, on_progress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &t);
}

Response failed(Outcome outcome, std::string error)
{
    Response r;
    r.outcome = outcome;
    r.error = std::move(error);
    return r;
}

// What the transfer came to, once libcurl is done with it.
void finish(CURL* c, CURLcode rc, Transfer& t, std::optional<KeyChange>& change)
{
    Response& response = t.response;
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    response.status = status;
    if (t.sink && std::fclose(t.sink.release()) != 0)
        t.sink_failed = true;

    if (t.pin.mismatch) {
        change = KeyChange{t.pin.address, t.pin.expected, t.pin.seen};
        response.outcome = Outcome::Tls;
        response.error = "The device's certificate key has changed";
        return;
    }
    if (!t.pin.store_failure.empty()) {
        response.outcome = Outcome::KeyRefused;
        response.error = "The device's certificate key cannot be stored, so the device is not trusted (" +
                         t.pin.store_failure + ")";
        return;
    }

    response.outcome = outcome_of(rc);
    if (rc != CURLE_OK && t.abort.load()) {
        // Stopped by abort(), whatever way the shut-down socket failed.
        response.outcome = Outcome::Aborted;
        response.error = "Aborted";
    } else if (t.sink_failed) {
        response.outcome = Outcome::LocalFile;
        response.error = "Cannot write " + t.request.download_to.string();
    } else if (t.too_long) {
        response.outcome = Outcome::TooLong;
        response.error = "The answer is longer than " + std::to_string(t.request.max_body) + " bytes";
    } else if (rc == CURLE_ABORTED_BY_CALLBACK) {
        response.error = "Aborted";
    } else if (rc != CURLE_OK) {
        response.error = t.errbuf[0] ? std::string(t.errbuf) : std::string(curl_easy_strerror(rc));
        while (!response.error.empty() && (response.error.back() == '\n' || response.error.back() == '\r'))
            response.error.pop_back();
    }
}

// Clears every option of one request when it ends, so that the kept handle
// never points into a finished call; live connections stay.
class OptionsReset {
public:
    explicit OptionsReset(CURL* c) : c_(c) {}
    ~OptionsReset() { curl_easy_reset(c_); }
    OptionsReset(const OptionsReset&) = delete;
    OptionsReset& operator=(const OptionsReset&) = delete;

private:
    CURL* c_;
};

} // namespace

} // namespace tx::netmodule

// The module's side of the opaque handle.
struct tx::net::Transport {
    tx::netmodule::Sockets sockets;  // outlives the handle, which closes its sockets through it
    CURL* handle = nullptr;
};

namespace tx::netmodule {

net::Transport* new_transport()
{
    global_init();
    auto transport = std::make_unique<net::Transport>();
    transport->handle = curl_easy_init();
    return transport->handle ? transport.release() : nullptr;
}

void free_transport(net::Transport* transport)
{
    if (!transport)
        return;
    curl_easy_cleanup(transport->handle);
    delete transport;
}

Response perform(net::Transport* transport, const Request& request, const Options& options,
                 const std::atomic<bool>& abort, const net::Exchange& exchange, std::optional<KeyChange>& change)
{
    CURL* c = transport->handle;
    const OptionsReset reset(c);  // declared first: runs after the transfer's resources are freed

    Response response;
    Transfer t(request, response, abort, exchange);
    set_transport(c, options, t, transport->sockets);
    set_trust(c, options, t);
    set_login(c, request);
    if (Status body = set_body(c, t); !body)
        return failed(Outcome::LocalFile, body.message);
    if (Status sink = open_sink(t); !sink)
        return failed(Outcome::LocalFile, sink.message);
    set_callbacks(c, t);

    const CURLcode rc = curl_easy_perform(c);
    finish(c, rc, t, change);
    return response;
}

void shut_down_sockets(net::Transport* transport)
{
    transport->sockets.shut_down_all();
}

} // namespace tx::netmodule
