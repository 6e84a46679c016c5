// The cpp-httplib build options (OpenSSL, zlib, brotli) come from its pkg-config flags.
#include "TestServer.h"

#include <httplib.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace txtest {

namespace {

std::string lower(std::string s)
{
    // std::tolower is undefined for negative values, so each byte goes in as unsigned char.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Collects six bits per character in val; bits tells how far val must be shifted to bring the next
// whole byte down, and is negative while a byte is incomplete. "dTpw" gives 29, 19, 41, 48: after
// 'T' bits is 4 and 1875 >> 4 is 117, 'u'; 'p' then yields ':' and 'w' yields 'p', so the result
// is "u:p".
std::string base64_decode(const std::string& in)
{
    static const std::string chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    int val = 0, bits = -8;
    for (unsigned char c : in) {
        auto pos = chars.find(static_cast<char>(c));
        // The '=' padding is not in the alphabet, so it ends the loop as any foreign character
        // does; leftover bits are dropped.
        if (pos == std::string::npos)
            break;
        val = (val << 6) + static_cast<int>(pos);
        bits += 6;
        if (bits >= 0) {
            out.push_back(static_cast<char>((val >> bits) & 0xff));
            bits -= 8;
        }
    }
    return out;
}

} // namespace

std::string RecordedRequest::header(const std::string& name) const
{
    // Both sides are lowered because the multimap is keyed by the spelling sent. When a name came
    // in two spellings, the map's order decides which is first: "Accept" sorts before "accept". A
    // header sent empty also gives "", which has_header() tells apart from a missing one.
    const std::string want = lower(name);
    for (const auto& [k, v] : headers)
        if (lower(k) == want)
            return v;
    return {};
}

bool RecordedRequest::has_header(const std::string& name) const
{
    const std::string want = lower(name);
    for (const auto& [k, v] : headers)
        if (lower(k) == want)
            return true;
    return false;
}

std::string RecordedRequest::basic_login() const
{
    std::string h = header("Authorization");
    // rfind from position 0 can match at the start alone, so this is a prefix test; substr(6) then
    // skips "Basic ".
    if (h.rfind("Basic ", 0) != 0)
        return {};
    return base64_decode(h.substr(6));
}

// State shared between the test's thread and the server's threads. The mutex m guards log and
// routes; config, port and server are set before the server thread starts and are read without it.
// Handlers hold a plain pointer to this object, so the thread must be joined before it is
// destroyed.
struct TestServer::Impl {
    Config config;
    int port = 0;
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    mutable std::mutex m;
    std::vector<RecordedRequest> log;
    struct Route {
        std::vector<Reply> replies;
        // Index of the next reply; it stops at replies.size(), which marks the last reply as used.
        std::size_t next = 0;
        std::function<Reply(const RecordedRequest&)> fn;
    };
    std::map<std::string, Route> routes;

    // Logs the request and picks its answer under one lock, so the log order is also the order in
    // which scripted replies are handed out. The key uses the path without the query. With replies
    // A and B, next runs 0, 1, 2: the third request reads index min(2, 1) = 1 and gets B again, as
    // does each later one.
    Reply answer_for(const RecordedRequest& rec)
    {
        std::function<Reply(const RecordedRequest&)> fn;
        Reply reply = Reply::text(404, "Not Found");
        {
            std::lock_guard lock(m);
            log.push_back(rec);
            auto it = routes.find(rec.method + " " + rec.path);
            if (it != routes.end()) {
                if (it->second.fn) {
                    // The function is copied here and called after the lock is released, so it may
                    // itself call requests(), script() or handle(), which take the same
                    // non-recursive mutex.
                    fn = it->second.fn;
                } else if (!it->second.replies.empty()) {
                    auto& r = it->second;
                    reply = r.replies[std::min(r.next, r.replies.size() - 1)];
                    if (r.next < r.replies.size())
                        ++r.next;
                }
            }
        }
        if (fn)
            reply = fn(rec);
        return reply;
    }

    // Copies the request line and headers; the POST handler adds body and parts afterwards, before
    // the request is logged.
    RecordedRequest record(const httplib::Request& req)
    {
        RecordedRequest rec;
        rec.method = req.method;
        rec.path = req.path;
        rec.target = req.target;
        rec.version = req.version;
        for (const auto& [k, v] : req.headers)
            rec.headers.emplace(k, v);
        return rec;
    }

    // Closes the server's end of the connection from `remote_port`: the
    // library gives handlers no socket, so it is found among the open ones.
    void hang_up(int remote_port) const
    {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
            int fd = -1;
            try {
                fd = std::stoi(entry.path().filename().string());
            } catch (...) {
                continue;
            }
            sockaddr_in local{}, peer{};
            socklen_t local_len = sizeof local, peer_len = sizeof peer;
            // Descriptors that are no IPv4 socket on the server's port are passed over, and the
            // listening socket fails getpeername. In tests the client's end may be open in this
            // process too, but there the two ports are swapped, so it does not match.
            if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &local_len) != 0 ||
                local.sin_family != AF_INET || ntohs(local.sin_port) != port ||
                ::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peer_len) != 0 ||
                ntohs(peer.sin_port) != remote_port)
                continue;
            ::shutdown(fd, SHUT_RDWR);
        }
    }

    void write(const Reply& reply, httplib::Response& res, int remote_port)
    {
        // The request is already in the log at this point, so a test can see it while the answer
        // is still held back.
        if (reply.delay.count() > 0)
            std::this_thread::sleep_for(reply.delay);
        if (reply.mode == Reply::Mode::Hangup) {
            // shutdown ends the traffic but leaves the descriptor open, since the library still
            // owns it and closes it itself.
            hang_up(remote_port);
            res.status = 500;  // never reaches the client
            return;
        }
        res.status = reply.status;
        for (const auto& [k, v] : reply.headers)
            res.set_header(k, v);
        // The content providers below run after the handler has returned and the Reply is gone, so
        // they share ownership of a copy of the body.
        auto body = std::make_shared<std::string>(reply.body);
        // A file takes precedence over body and over every mode but Hangup, which has returned
        // above.
        if (!reply.file.empty()) {
            auto size = std::filesystem::file_size(reply.file);
            // The provider is stored in a std::function, which needs a copyable callable; a stream
            // cannot be copied, so it is held by shared pointer.
            auto in = std::make_shared<std::ifstream>(reply.file, std::ios::binary);
            auto buf = std::make_shared<std::vector<char>>(256 * 1024);
            res.set_content_provider(
                size, reply.content_type,
                [in, buf](size_t offset, size_t length, httplib::DataSink& sink) {
                    // Each call seeks to the offset asked for and sends at most 256 KiB, so a 600
                    // KiB file needs at least three calls. A read that yields nothing, as when the
                    // file has shrunk meanwhile, returns false and breaks off the answer.
                    in->seekg(static_cast<std::streamoff>(offset));
                    in->read(buf->data(), static_cast<std::streamsize>(std::min(length, buf->size())));
                    auto got = in->gcount();
                    if (got <= 0)
                        return false;
                    return sink.write(buf->data(), static_cast<size_t>(got));
                });
            return;
        }
        switch (reply.mode) {
        case Reply::Mode::Normal:
            res.set_content(*body, reply.content_type);
            break;
        case Reply::Mode::Chunked:
            res.set_chunked_content_provider(reply.content_type, [body](size_t offset, httplib::DataSink& sink) {
                if (offset >= body->size()) {
                    sink.done();
                    return true;
                }
                // A third of the body plus one byte per chunk: 10 bytes go out as 4, 4 and 2, and
                // the call at offset 10 ends the answer. An empty body is done at the first call.
                size_t n = std::min<size_t>(body->size() - offset, std::max<size_t>(1, body->size() / 3 + 1));
                return sink.write(body->data() + offset, n);
            });
            break;
        case Reply::Mode::CutShort: {
            size_t cut = reply.cut_at;
            res.set_content_provider(body->size(), reply.content_type,
                                     [body, cut](size_t offset, size_t length, httplib::DataSink& sink) {
                                         // With a body of 10 and cut_at 4, the header announces
                                         // 10, the first call sends 4 bytes and the call at offset
                                         // 4 fails, which drops the connection. A cut_at at or
                                         // beyond the body's size sends it whole.
                                         if (offset >= cut)
                                             return false;
                                         return sink.write(body->data() + offset, std::min(length, cut - offset));
                                     });
            break;
        }
        case Reply::Mode::Drop:
            // At least one byte is announced, because with a length of 0 there would be nothing to
            // ask the provider for and the answer would end normally.
            res.set_content_provider(std::max<size_t>(body->size(), 1), reply.content_type,
                                     [](size_t, size_t, httplib::DataSink&) { return false; });
            break;
        case Reply::Mode::Hangup:
            break;
        }
    }
};

TestServer::TestServer(Config config) : impl_(std::make_unique<Impl>())
{
    impl_->config = config;
    if (config.kind == Kind::Tls) {
        // The library loads the certificate and key from files, so write() must have been called
        // on the TestCert. It is used in this constructor alone and need not outlive it.
        if (!config.cert || config.cert->cert_file.empty())
            throw std::runtime_error("TestServer: a written certificate is needed for TLS");
        auto tls = std::make_unique<httplib::SSLServer>(config.cert->cert_file.c_str(), config.cert->key_file.c_str());
        if (!tls->is_valid())
            throw std::runtime_error("TestServer: TLS set-up failed");
        if (config.tls13_only)
            SSL_CTX_set_min_proto_version(tls->ssl_context(), TLS1_3_VERSION);
        impl_->server = std::move(tls);
    } else {
        impl_->server = std::make_unique<httplib::Server>();
    }
    auto* impl = impl_.get();
    impl->server->set_keep_alive_timeout(1);
    // One pattern takes every path, so routing, including the 404 for unscripted requests, is left
    // to answer_for().
    impl->server->Get(".*", [impl](const httplib::Request& req, httplib::Response& res) {
        RecordedRequest rec = impl->record(req);
        impl->write(impl->answer_for(rec), res, req.remote_port);
    });
    // The reader form hands the body over in pieces, so a large upload is counted in full while at
    // most body_limit bytes are kept: with the default 4 MiB, a 6 MiB body leaves 4 MiB in body
    // and 6 MiB in body_size. For multipart the limit applies to each part separately.
    impl->server->Post(".*", [impl](const httplib::Request& req, httplib::Response& res,
                                    const httplib::ContentReader& reader) {
        RecordedRequest rec = impl->record(req);
        const std::size_t limit = impl->config.body_limit;
        if (req.is_multipart_form_data()) {
            reader(
                [&](const httplib::MultipartFormData& f) {
                    rec.parts.push_back(RecordedPart{f.name, f.filename, f.content_type, {}, 0});
                    return true;
                },
                [&](const char* data, size_t n) {
                    if (rec.parts.empty())
                        return true;
                    auto& p = rec.parts.back();
                    if (p.content.size() < limit)
                        p.content.append(data, std::min(n, limit - p.content.size()));
                    p.size += n;
                    return true;
                });
        } else {
            reader([&](const char* data, size_t n) {
                if (rec.body.size() < limit)
                    rec.body.append(data, std::min(n, limit - rec.body.size()));
                rec.body_size += n;
                return true;
            });
        }
        impl->write(impl->answer_for(rec), res, req.remote_port);
    });
    // Binding comes before the thread starts, so the port is known to hang_up() and to the caller
    // before a request can arrive.
    port_ = impl->server->bind_to_any_port("127.0.0.1");
    if (port_ <= 0)
        throw std::runtime_error("TestServer: cannot bind 127.0.0.1");
    impl->port = port_;
    impl->thread = std::thread([impl] { impl->server->listen_after_bind(); });
    // A stop() before the accept loop runs would be lost.
    while (!impl->server->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TestServer::~TestServer()
{
    stop();
}

void TestServer::stop()
{
    // joinable() is false after the first call, so stop() may be repeated and the destructor may
    // follow it. The log stays readable afterwards.
    if (impl_ && impl_->thread.joinable()) {
        impl_->server->stop();
        impl_->thread.join();
    }
}

void TestServer::replace_certificate(const TestCert& cert)
{
    auto* tls = dynamic_cast<httplib::SSLServer*>(impl_->server.get());
    if (!tls)
        throw std::runtime_error("TestServer: not a TLS server");
    SSL_CTX* ctx = tls->ssl_context();
    BIO* b = BIO_new_mem_buf(cert.cert_pem.data(), static_cast<int>(cert.cert_pem.size()));
    X509* x = PEM_read_bio_X509(b, nullptr, nullptr, nullptr);
    BIO_free(b);
    b = BIO_new_mem_buf(cert.key_pem.data(), static_cast<int>(cert.key_pem.size()));
    EVP_PKEY* k = PEM_read_bio_PrivateKey(b, nullptr, nullptr, nullptr);
    BIO_free(b);
    // The certificate must go in before the key: OpenSSL checks a new key against the certificate
    // already set, and would refuse it against the old one. The context takes its own references,
    // so both objects are freed here whether or not this worked.
    bool ok = x && k && SSL_CTX_use_certificate(ctx, x) == 1 && SSL_CTX_use_PrivateKey(ctx, k) == 1;
    X509_free(x);
    EVP_PKEY_free(k);
    if (!ok)
        throw std::runtime_error("TestServer: certificate replacement failed");
}

void TestServer::script(const std::string& method, const std::string& path, std::vector<Reply> replies)
{
    std::lock_guard lock(impl_->m);
    auto& r = impl_->routes[method + " " + path];
    r.replies = std::move(replies);
    // Scripting a route again starts from its first reply and removes a function set by handle().
    // An empty list leaves the route answering 404.
    r.next = 0;
    r.fn = nullptr;
}

void TestServer::handle(const std::string& method, const std::string& path,
                        std::function<Reply(const RecordedRequest&)> fn)
{
    std::lock_guard lock(impl_->m);
    auto& r = impl_->routes[method + " " + path];
    r.replies.clear();
    r.fn = std::move(fn);
}

std::string TestServer::url(const std::string& path) const
{
    return std::string(impl_->config.kind == Kind::Tls ? "https://" : "http://") + host_port() + path;
}

std::vector<RecordedRequest> TestServer::requests() const
{
    std::lock_guard lock(impl_->m);
    // Returns a copy, so the caller can walk it while server threads go on logging.
    return impl_->log;
}

std::vector<std::string> TestServer::request_lines() const
{
    std::lock_guard lock(impl_->m);
    std::vector<std::string> out;
    for (const auto& r : impl_->log)
        out.push_back(r.method + " " + r.target);
    return out;
}

void TestServer::clear_log()
{
    std::lock_guard lock(impl_->m);
    // Routes keep their replies and their position; clearing affects the log alone.
    impl_->log.clear();
}

} // namespace txtest
