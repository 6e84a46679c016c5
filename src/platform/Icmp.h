#pragma once
// ICMP echo ("ping") to an IPv4 literal. An unprivileged ICMP datagram socket
// is used where the system allows it (net.ipv4.ping_group_range), else a raw
// socket (which needs the right to open one).
#include <chrono>
#include <string>
#include <string_view>

namespace tx::icmp {

enum class SocketKind { Auto, Datagram, Raw };

struct [[nodiscard]] EchoResult {
    enum class Status { Replied, TimedOut, BadAddress, NoSocket, SendFailed } status = Status::TimedOut;
    std::size_t bytes = 0;  // echo data bytes in the reply
    std::chrono::milliseconds elapsed{0};
    std::string error;
    bool replied() const { return status == Status::Replied; }
};

// True for a dotted IPv4 literal ("192.168.2.10"); host names are refused.
bool is_ipv4_literal(std::string_view text);

// Sends one echo request of `packet_size` data bytes (the pattern `data`
// repeated) and waits up to `timeout` for its reply.
EchoResult echo(const std::string& ipv4, std::chrono::milliseconds timeout,
                std::size_t packet_size = 1024,
                std::string_view data = "abcdefghijklmnopqrstuvwa",
                SocketKind kind = SocketKind::Auto);

} // namespace tx::icmp
