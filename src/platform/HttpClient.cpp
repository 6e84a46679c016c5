#include "platform/HttpClient.h"

#include "platform/Integers.h"

#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <mutex>

namespace tx::http {

namespace {

constexpr long kBufferSize = 100 * 1024;  // as the curl tool uses

void global_init()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// What one transfer collects while it runs.
struct Transfer {
    const Request* request = nullptr;
    Response* response = nullptr;
    std::atomic<bool>* abort = nullptr;
    std::FILE* sink = nullptr;  // download file
    bool sink_failed = false;
    std::FILE* source = nullptr;  // Body::File
    std::int64_t last_down = -1, last_up = -1;
};

// The key check of a pinned device, run inside the TLS handshake.
struct PinCheck {
    std::string expected;  // empty: first contact, any key is taken
    std::string seen;
    bool mismatch = false;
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
    if (!pin->expected.empty() && pin->seen != pin->expected) {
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

size_t on_header(char* data, size_t size, size_t n, void* user)
{
    auto* t = static_cast<Transfer*>(user);
    std::string line(data, size * n);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.pop_back();
    if (line.rfind("HTTP/", 0) == 0) {
        // A new answer (after an interim "100 Continue" or a retry).
        t->response->status_line = line;
        t->response->content_length = -1;
        t->response->chunked = false;
        return size * n;
    }
    auto colon = line.find(':');
    if (colon == std::string::npos)
        return size * n;
    std::string name = lower(line.substr(0, colon));
    std::string value(trim(std::string_view(line).substr(colon + 1)));
    if (name == "content-length") {
        if (auto v = parse_int(value, 0))
            t->response->content_length = *v;
    } else if (name == "transfer-encoding") {
        if (lower(value).find("chunked") != std::string::npos)
            t->response->chunked = true;
    }
    return size * n;
}

size_t on_write(char* data, size_t size, size_t n, void* user)
{
    auto* t = static_cast<Transfer*>(user);
    const size_t len = size * n;
    t->response->received += static_cast<std::int64_t>(len);
    if (t->sink) {
        if (std::fwrite(data, 1, len, t->sink) != len) {
            t->sink_failed = true;
            return 0;
        }
        return len;
    }
    t->response->body.append(data, len);
    return len;
}

size_t on_read(char* buffer, size_t size, size_t n, void* user)
{
    auto* t = static_cast<Transfer*>(user);
    size_t got = std::fread(buffer, 1, size * n, t->source);
    if (got == 0 && std::ferror(t->source))
        return CURL_READFUNC_ABORT;
    return got;
}

int on_progress(void* user, curl_off_t dltotal, curl_off_t dlnow, curl_off_t ultotal, curl_off_t ulnow)
{
    (void)dltotal;
    auto* t = static_cast<Transfer*>(user);
    if (t->abort->load())
        return 1;
    if (t->request->on_upload && ulnow != t->last_up) {
        t->last_up = ulnow;
        Progress p{ulnow, ultotal > 0 ? ultotal : -1, false};
        if (!t->request->on_upload(p))
            return 1;
    }
    if (t->request->on_download && dlnow != t->last_down) {
        t->last_down = dlnow;
        Progress p{dlnow, t->response->chunked ? -1 : t->response->content_length, t->response->chunked};
        if (!t->request->on_download(p))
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
    CURLU* u = curl_url();
    if (!u)
        return out;
    if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        char* host = nullptr;
        char* port = nullptr;
        if (curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK && host)
            out = host;
        if (curl_url_get(u, CURLUPART_PORT, &port, 0) == CURLUE_OK && port)
            out += std::string(":") + port;
        curl_free(host);
        curl_free(port);
    }
    curl_url_cleanup(u);
    return out;
}

} // namespace

const char* outcome_name(Outcome o)
{
    switch (o) {
    case Outcome::Answered: return "Answered";
    case Outcome::Timeout: return "Timeout";
    case Outcome::Socket: return "Socket";
    case Outcome::Tls: return "TLS";
    case Outcome::KeyRefused: return "Key refused";
    case Outcome::Aborted: return "Aborted";
    case Outcome::LocalFile: return "File";
    case Outcome::Other: return "Other";
    }
    return "Other";
}

Client::Client(Options options) : options_(std::move(options))
{
    global_init();
    curl_ = curl_easy_init();
}

Client::~Client()
{
    if (curl_)
        curl_easy_cleanup(static_cast<CURL*>(curl_));
}

void Client::abort()
{
    abort_ = true;
}

Response Client::get(const std::string& url, std::optional<Login> login)
{
    Request r;
    r.url = url;
    r.login = std::move(login);
    return perform(r);
}

Response Client::perform(const Request& request)
{
    std::optional<KeyChange> change;
    Response r = perform_once(request, change);
    if (!change)
        return r;
    if (options_.accept_new_key && !abort_ && options_.accept_new_key(*change)) {
        if (options_.pins)
            options_.pins->trust(change->address, change->new_key);
        std::optional<KeyChange> again;
        r = perform_once(request, again);
        if (!again)
            return r;
    }
    Response refused;
    refused.outcome = Outcome::KeyRefused;
    refused.error = "The device's certificate key has changed and was not accepted";
    return refused;
}

Response Client::perform_once(const Request& request, std::optional<KeyChange>& change)
{
    Response response;
    if (!curl_) {
        response.error = "The HTTP client could not be created";
        return response;
    }
    if (abort_) {
        response.outcome = Outcome::Aborted;
        response.error = "Aborted";
        return response;
    }
    auto* c = static_cast<CURL*>(curl_);
    curl_easy_reset(c);  // keeps live connections and caches

    Transfer t;
    t.request = &request;
    t.response = &response;
    t.abort = &abort_;
    char errbuf[CURL_ERROR_SIZE] = {0};

    curl_easy_setopt(c, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errbuf);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, options_.connect_timeout_ms);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, options_.stall_timeout_s);
    curl_easy_setopt(c, CURLOPT_TCP_KEEPALIVE, 1L);
    curl_easy_setopt(c, CURLOPT_BUFFERSIZE, kBufferSize);
    curl_easy_setopt(c, CURLOPT_UPLOAD_BUFFERSIZE, kBufferSize);
    curl_easy_setopt(c, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2) | static_cast<long>(CURL_SSLVERSION_MAX_TLSv1_2));

    PinCheck pin;
    std::string address;
    if (options_.trust == Options::Trust::PinnedKey) {
        address = address_of(request.url);
        if (options_.pins)
            pin.expected = options_.pins->key_of(address).value_or("");
        // The chain of a self-signed certificate cannot be checked; the key
        // check below takes its place, inside the handshake.
        curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 0L);
        curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 0L);
        curl_easy_setopt(c, CURLOPT_SSL_SESSIONID_CACHE, 0L);
        curl_easy_setopt(c, CURLOPT_SSL_CTX_FUNCTION, ssl_ctx_pinned);
        curl_easy_setopt(c, CURLOPT_SSL_CTX_DATA, &pin);
    } else {
        curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!options_.ca_bundle.empty())
            curl_easy_setopt(c, CURLOPT_CAINFO, options_.ca_bundle.c_str());
    }

    if (request.login) {
        curl_easy_setopt(c, CURLOPT_HTTPAUTH, CURLAUTH_BASIC);  // sent with the first request
        curl_easy_setopt(c, CURLOPT_USERNAME, request.login->user.c_str());
        curl_easy_setopt(c, CURLOPT_PASSWORD, request.login->password.c_str());
    }

    curl_slist* headers = nullptr;
    for (const auto& h : request.headers)
        headers = curl_slist_append(headers, h.c_str());
    curl_mime* mime = nullptr;
    const bool post = request.method == "POST";
    if (post) {
        headers = curl_slist_append(headers, "Expect:");
        headers = curl_slist_append(headers, "Connection: keep-alive");
    }

    std::unique_ptr<std::FILE, int (*)(std::FILE*)> source(nullptr, &std::fclose);
    if (post) {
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
            auto size = std::filesystem::file_size(request.file, ec);
            source.reset(ec ? nullptr : std::fopen(request.file.c_str(), "rb"));
            if (!source) {
                curl_slist_free_all(headers);
                response.outcome = Outcome::LocalFile;
                response.error = "Cannot open " + request.file.string();
                return response;
            }
            t.source = source.get();
            curl_easy_setopt(c, CURLOPT_POST, 1L);
            curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(size));
            curl_easy_setopt(c, CURLOPT_READFUNCTION, on_read);
            curl_easy_setopt(c, CURLOPT_READDATA, &t);
            break;
        }
        case Body::MultipartFile: {
            std::error_code ec;
            if (!std::filesystem::is_regular_file(request.file, ec)) {
                curl_slist_free_all(headers);
                response.outcome = Outcome::LocalFile;
                response.error = "Cannot open " + request.file.string();
                return response;
            }
            mime = curl_mime_init(c);
            curl_mimepart* part = curl_mime_addpart(mime);
            curl_mime_name(part, request.part_name.c_str());
            // The file is streamed; its name goes with it and its content type
            // is derived from the name.
            curl_mime_filedata(part, request.file.c_str());
            curl_easy_setopt(c, CURLOPT_MIMEPOST, mime);
            break;
        }
        }
        if (!request.content_type.empty() && request.body != Body::MultipartFile)
            headers = curl_slist_append(headers, ("Content-Type: " + request.content_type).c_str());
    } else {
        curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    }
    if (headers)
        curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);

    std::unique_ptr<std::FILE, int (*)(std::FILE*)> sink(nullptr, &std::fclose);
    if (!request.download_to.empty()) {
        sink.reset(std::fopen(request.download_to.c_str(), "wb"));
        if (!sink) {
            curl_slist_free_all(headers);
            if (mime)
                curl_mime_free(mime);
            response.outcome = Outcome::LocalFile;
            response.error = "Cannot create " + request.download_to.string();
            return response;
        }
        t.sink = sink.get();
    }

    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, on_header);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, on_write);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, on_progress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &t);

    CURLcode rc = curl_easy_perform(c);

    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    response.status = status;
    if (sink) {
        if (std::fclose(sink.release()) != 0)
            t.sink_failed = true;
    }
    curl_slist_free_all(headers);
    if (mime)
        curl_mime_free(mime);

    if (options_.trust == Options::Trust::PinnedKey) {
        // Later options must not point at this call's stack.
        curl_easy_setopt(c, CURLOPT_SSL_CTX_FUNCTION, nullptr);
        curl_easy_setopt(c, CURLOPT_SSL_CTX_DATA, nullptr);
        if (pin.mismatch) {
            change = KeyChange{address, pin.expected, pin.seen};
            response.outcome = Outcome::Tls;
            response.error = "The device's certificate key has changed";
            return response;
        }
        if (pin.expected.empty() && !pin.seen.empty() && options_.pins)
            options_.pins->trust(address, pin.seen);  // first contact
    }

    response.outcome = outcome_of(rc);
    if (t.sink_failed) {
        response.outcome = Outcome::LocalFile;
        response.error = "Cannot write " + request.download_to.string();
    } else if (rc == CURLE_ABORTED_BY_CALLBACK) {
        response.error = "Aborted";
    } else if (rc != CURLE_OK) {
        response.error = errbuf[0] ? std::string(errbuf) : std::string(curl_easy_strerror(rc));
        while (!response.error.empty() && (response.error.back() == '\n' || response.error.back() == '\r'))
            response.error.pop_back();
    }
    return response;
}

} // namespace tx::http
