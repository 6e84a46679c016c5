#pragma once
// Test peers on 127.0.0.1 for the version check: a web server that answers
// the version query with a set text, and a peer that takes the connection and
// never answers.
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>

namespace txtest {

using namespace std::chrono_literals;

// The maker's server as the test plays it: answers the version query with a
// set text and records what it was asked.
class VersionServer {
public:
    VersionServer()
    {
        server_.Get("/home/download/GetversionSW.asp", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(m_);
            ++requests_;
            last_query_ = req.get_param_value("nomesw");
            last_version_ = req.version;
            last_agent_ = req.get_header_value("User-Agent");
            if (status_ != 200) {
                res.status = status_;
                res.set_content("server error", "text/plain");
                return;
            }
            res.set_content(answer_, "text/html");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running())
            std::this_thread::sleep_for(1ms);
    }
    ~VersionServer()
    {
        server_.stop();
        thread_.join();
    }
    std::string host() const { return "127.0.0.1:" + std::to_string(port_); }
    void answer(std::string text, int status = 200)
    {
        std::lock_guard lock(m_);
        answer_ = std::move(text);
        status_ = status;
    }
    int requests() const
    {
        std::lock_guard lock(m_);
        return requests_;
    }
    std::string last_query() const
    {
        std::lock_guard lock(m_);
        return last_query_;
    }
    std::string last_version() const
    {
        std::lock_guard lock(m_);
        return last_version_;
    }
    std::string last_agent() const
    {
        std::lock_guard lock(m_);
        return last_agent_;
    }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex m_;
    std::string answer_;
    int status_ = 200;
    int requests_ = 0;
    std::string last_query_, last_version_, last_agent_;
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
