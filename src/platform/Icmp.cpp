/*
 * Sends one ICMP echo request and waits on the same socket for the reply that belongs to it. The
 * address is checked first, then a datagram or raw socket is opened, the packet is built and sent,
 * and a poll and receive loop drops foreign packets until a match or the deadline. The socket kind
 * that was opened decides how received bytes are read, because a raw socket delivers the IP header
 * as well. The sequence counter is the only state that calls share.
 */
#include "platform/Icmp.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <vector>

namespace tx::icmp {

namespace {

// Sums big-endian 16-bit words and returns the complement. The header 08 00 00 00 12 34 00 01 sums
// to 0x1A35, so the result is 0xE5CA.
std::uint16_t checksum(const unsigned char* p, std::size_t n)
{
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i + 1 < n; i += 2)
        sum += static_cast<std::uint32_t>(p[i] << 8 | p[i + 1]);
    // An odd last byte counts as the high half of a word whose low half is zero.
    if (n & 1)
        sum += static_cast<std::uint32_t>(p[n - 1] << 8);
    // Carries above 16 bits are added back in; one round can carry again, hence the loop.
    while (sum >> 16)
        sum = (sum & 0xffff) + (sum >> 16);
    return static_cast<std::uint16_t>(~sum);
}

struct Fd {
    int fd = -1;
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// Atomic, so that calls running at once take different numbers; it wraps from 65535 to 0.
std::atomic<std::uint16_t> g_sequence{1};

} // namespace

bool is_ipv4_literal(std::string_view text)
{
    int parts = 0;
    std::size_t i = 0;
    while (true) {
        std::size_t start = i;
        int value = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9' && i - start < 3) {
            value = value * 10 + (text[i] - '0');
            ++i;
        }
        // No digit was read, as in "1..2" or after a trailing dot, or the part exceeds 255.
        if (i == start || value > 255)
            return false;
        ++parts;
        if (i == text.size())
            return parts == 4;
        // A fourth digit in a part fails here too, since the scan above stops after three.
        if (text[i] != '.' || parts == 4)
            return false;
        ++i;
    }
}

EchoResult echo(const std::string& ipv4, std::chrono::milliseconds timeout, std::size_t packet_size,
                std::string_view data, SocketKind kind)
{
    using clock = std::chrono::steady_clock;
    EchoResult result;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    if (!is_ipv4_literal(ipv4) || ::inet_pton(AF_INET, ipv4.c_str(), &to.sin_addr) != 1) {
        result.status = EchoResult::Status::BadAddress;
        result.error = "Not an IPv4 address: " + ipv4;
        return result;
    }

    Fd s;
    bool raw = false;
    if (kind != SocketKind::Raw)
        s.fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
    // Reached with Raw, where nothing was tried yet, and with Auto when the datagram socket was
    // refused.
    if (s.fd < 0 && kind != SocketKind::Datagram) {
        s.fd = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
        raw = true;
    }
    if (s.fd < 0) {
        result.status = EchoResult::Status::NoSocket;
        result.error = std::strerror(errno);
        return result;
    }

    const std::uint16_t id = static_cast<std::uint16_t>(::getpid() & 0xffff);
    const std::uint16_t seq = g_sequence.fetch_add(1);
    std::vector<unsigned char> packet(8 + packet_size);
    packet[0] = ICMP_ECHO;
    packet[1] = 0;
    packet[4] = static_cast<unsigned char>(id >> 8);
    packet[5] = static_cast<unsigned char>(id & 0xff);
    packet[6] = static_cast<unsigned char>(seq >> 8);
    packet[7] = static_cast<unsigned char>(seq & 0xff);
    // Empty data leaves the payload zero and avoids a modulo by zero; "abc" over 5 bytes gives
    // "abcab".
    for (std::size_t i = 0; i < packet_size && !data.empty(); ++i)
        packet[8 + i] = static_cast<unsigned char>(data[i % data.size()]);
    // The vector starts zeroed, so the checksum field counts as zero here, and it must be filled
    // last.
    std::uint16_t sum = checksum(packet.data(), packet.size());
    packet[2] = static_cast<unsigned char>(sum >> 8);
    packet[3] = static_cast<unsigned char>(sum & 0xff);

    const auto start = clock::now();
    if (::sendto(s.fd, packet.data(), packet.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to) < 0) {
        result.status = EchoResult::Status::SendFailed;
        result.error = std::strerror(errno);
        return result;
    }

    std::vector<unsigned char> buffer(packet.size() + 128);
    // A fixed end time keeps unrelated packets and interrupted polls from extending the wait.
    const auto deadline = start + timeout;
    while (true) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now());
        // Also keeps a negative timeout from poll, which would wait without limit.
        if (left.count() <= 0)
            break;
        pollfd p{s.fd, POLLIN, 0};
        int pr = ::poll(&p, 1, static_cast<int>(left.count()));
        if (pr < 0 && errno == EINTR)
            continue;
        if (pr <= 0)
            break;
        sockaddr_in from{};
        socklen_t fromlen = sizeof from;
        ssize_t n = ::recvfrom(s.fd, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &fromlen);
        if (n <= 0)
            continue;
        const unsigned char* icmp = buffer.data();
        std::size_t len = static_cast<std::size_t>(n);
        if (raw) {
            // The low nibble of the first byte is the IP header length in 32-bit words: 0x45 gives
            // 5 * 4 = 20 bytes.
            std::size_t ihl = static_cast<std::size_t>(buffer[0] & 0x0f) * 4;
            if (len < ihl + 8)
                continue;
            icmp += ihl;
            len -= ihl;
        }
        if (len < 8 || from.sin_addr.s_addr != to.sin_addr.s_addr)
            continue;
        if (icmp[0] != ICMP_ECHOREPLY)
            continue;  // our own request seen on a raw socket, or other traffic
        std::uint16_t rseq = static_cast<std::uint16_t>(icmp[6] << 8 | icmp[7]);
        std::uint16_t rid = static_cast<std::uint16_t>(icmp[4] << 8 | icmp[5]);
        // A late reply to an earlier request carries another sequence number and is dropped.
        if (rseq != seq || (raw && rid != id))
            continue;  // the datagram socket's kernel sets and checks the id
        result.status = EchoResult::Status::Replied;
        result.bytes = len - 8;
        result.elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(clock::now() - start);
        return result;
    }
    result.status = EchoResult::Status::TimedOut;
    result.elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(clock::now() - start);
    return result;
}

} // namespace tx::icmp
