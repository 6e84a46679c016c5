#pragma once
// Test peers on 127.0.0.1 for the version check: the maker's web server
// answering the version query with a set text, a peer that takes the
// connection and never answers, and a port where nobody listens.
#include "support/TestServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace txtest {

using namespace std::chrono_literals;

// The maker's server as the test plays it: answers the version query with a
// set text and tells what it was asked.
class VersionServer {
public:
    VersionServer() : server_(plain()) { answer({}); }
    std::string host() const { return server_.host_port(); }
    void answer(std::string text, int status = 200)
    {
        Reply r = status == 200 ? Reply::text(200, std::move(text)) : Reply::text(status, "server error");
        if (status == 200)
            r.content_type = "text/html";
        server_.script("GET", Path, {r});
    }
    int requests() const { return static_cast<int>(queries().size()); }
    // The product code asked for ("nomesw"), as sent.
    std::string last_query() const
    {
        const auto q = queries();
        return q.empty() ? std::string() : query_value(q.back().target, "nomesw");
    }
    std::string last_version() const
    {
        const auto q = queries();
        return q.empty() ? std::string() : q.back().version;
    }
    std::string last_agent() const
    {
        const auto q = queries();
        return q.empty() ? std::string() : q.back().header("User-Agent");
    }

private:
    static constexpr const char* Path = "/home/download/GetversionSW.asp";

    static TestServer::Config plain()
    {
        TestServer::Config c;
        c.kind = TestServer::Kind::Plain;
        return c;
    }
    std::vector<RecordedRequest> queries() const
    {
        std::vector<RecordedRequest> out;
        for (RecordedRequest& r : server_.requests())
            if (r.method == "GET" && r.path == Path)
                out.push_back(std::move(r));
        return out;
    }
    static std::string query_value(const std::string& target, const std::string& name)
    {
        const auto q = target.find('?');
        if (q == std::string::npos)
            return {};
        std::string_view rest = std::string_view(target).substr(q + 1);
        while (!rest.empty()) {
            const auto amp = rest.find('&');
            const std::string_view pair = rest.substr(0, amp);
            rest = amp == std::string_view::npos ? std::string_view{} : rest.substr(amp + 1);
            const auto eq = pair.find('=');
            if (pair.substr(0, eq) != name)
                continue;
            return eq == std::string_view::npos ? std::string() : std::string(pair.substr(eq + 1));
        }
        return {};
    }
    TestServer server_;
};

// A peer on 127.0.0.1 that takes the connection and never says a word.
class SilentPeer {
public:
    SilentPeer()
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 8);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        accepter_ = std::thread([this] {
            const int c = ::accept(fd_, nullptr, nullptr);
            if (c >= 0)
                held_ = c; // kept open, never answered
        });
    }
    ~SilentPeer()
    {
        ::shutdown(fd_, SHUT_RDWR);
        accepter_.join();
        if (held_ >= 0)
            ::close(held_);
        ::close(fd_);
    }
    std::string host() const { return "127.0.0.1:" + std::to_string(port_); }
    bool accepted() const { return held_ >= 0; }

private:
    int fd_ = -1;
    std::atomic<int> held_{-1};
    int port_ = 0;
    std::thread accepter_;
};

// A port on 127.0.0.1 where nobody listens.
inline int closed_port()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    const int port = ntohs(a.sin_port);
    ::close(fd);
    return port;
}

} // namespace txtest
