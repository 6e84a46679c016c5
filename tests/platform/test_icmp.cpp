/*
 * Checks the address filter and the echo call against the loopback address, so that no outside
 * host has to answer.
 */
#include "platform/Icmp.h"

#include <gtest/gtest.h>

using namespace tx::icmp;
using namespace std::chrono_literals;

TEST(IcmpAddress, OnlyDottedIpv4Literals)
{
    struct Case {
        const char* text;
        bool ok;
    } cases[] = {
        {"127.0.0.1", true},  {"192.168.2.206", true}, {"0.0.0.0", true},     {"255.255.255.255", true},
        {"256.1.1.1", false}, {"1.2.3", false},        {"1.2.3.4.5", false},  {"1..2.3", false},
        {"", false},          {"localhost", false},    {"1.2.3.4 ", false},   {"1.2.3.0004", false},
        {"-1.2.3.4", false},  {"1.2.3.4:443", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(is_ipv4_literal(c.text), c.ok) << c.text;
}

TEST(IcmpEcho, LoopbackAnswersOnEverySocketKind)
{
    for (SocketKind kind : {SocketKind::Auto, SocketKind::Datagram, SocketKind::Raw}) {
        // The text has 24 characters while 1024 bytes are asked for, so the byte count below shows
        // that the size argument sets the payload, not the length of the text.
        EchoResult r = echo("127.0.0.1", 1000ms, 1024, "abcdefghijklmnopqrstuvwa", kind);
        // Auto is not excused: if it finds no socket either, the test goes on and fails at the
        // reply check.
        if (r.status == EchoResult::Status::NoSocket && kind != SocketKind::Auto) {
            // This kind is not allowed here (ping_group_range, or no raw rights).
            continue;
        }
        EXPECT_TRUE(r.replied()) << static_cast<int>(kind) << " " << r.error;
        EXPECT_EQ(r.bytes, 1024u) << static_cast<int>(kind);
    }
}

TEST(IcmpEcho, HostNamesAreRefusedBeforeAnythingIsSent)
{
    EchoResult r = echo("localhost", 200ms);
    EXPECT_EQ(r.status, EchoResult::Status::BadAddress);
}
