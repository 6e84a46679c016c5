#include "pargen/NetworkDefaults.h"

#include "core/UChecks.h"

#include <cstdlib>

namespace pargen {

namespace {

void override_dns(const char* var, std::array<std::string, 4>& octets)
{
    const char* v = std::getenv(var);
    if (!v)
        return;
    std::array<std::string, 4> o;
    if (Check_IP_Address(v, o[0], o[1], o[2], o[3]))
        octets = o;
}

Network_Defaults& current()
{
    static Network_Defaults d = [] {
        Network_Defaults n;
        override_dns("TESSRIX_PUBLIC_DNS", n.public_dns);
        override_dns("TESSRIX_SECOND_PUBLIC_DNS", n.second_public_dns);
        if (const char* ntp = std::getenv("TESSRIX_NTP_SERVER"); ntp && *ntp)
            n.ntp_host = ntp;
        return n;
    }();
    return d;
}

} // namespace

const Network_Defaults& Current_Network_Defaults() { return current(); }
void Set_Network_Defaults(const Network_Defaults& d) { current() = d; }

} // namespace pargen
