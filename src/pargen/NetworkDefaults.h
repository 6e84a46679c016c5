#pragma once
// Built-in network addresses that new projects and missing elements fall back
// on: the public DNS server, a second public DNS server and the public NTP
// host. They are the settings Public_DNS, Second_Public_DNS (dotted IPv4) and
// NTP_Server, read at first use.
#include <array>
#include <string>

namespace pargen {

struct Network_Defaults {
    std::array<std::string, 4> public_dns{"8", "8", "8", "8"};
    std::array<std::string, 4> second_public_dns{"8", "8", "4", "4"};
    std::string ntp_host = "pool.ntp.org";
};

// The values in use (built-in, then the environment overrides).
const Network_Defaults& Current_Network_Defaults();
void Set_Network_Defaults(const Network_Defaults& d);

} // namespace pargen
