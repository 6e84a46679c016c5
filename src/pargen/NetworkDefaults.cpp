/*
 * Keeps one process-wide set of fallback DNS octets and NTP host, built on first access with the
 * settings laid over the compiled-in values. Setting new values shows through references already
 * handed out.
 */
#include "pargen/NetworkDefaults.h"

#include "core/UChecks.h"
#include "platform/Settings.h"


namespace pargen {

namespace {

void override_dns(tx::settings::Setting key, std::array<std::string, 4>& octets)
{
    const std::string v = tx::settings::get(key);
    // Parsed into a scratch array, so a refused address leaves the built-in octets whole.
    std::array<std::string, 4> o;
    if (Check_IP_Address(v, o[0], o[1], o[2], o[3]))
        octets = o;
}

Network_Defaults& current()
{
    static Network_Defaults d = [] {
        Network_Defaults n;
        override_dns(tx::settings::Setting::Public_DNS, n.public_dns);
        override_dns(tx::settings::Setting::Second_Public_DNS, n.second_public_dns);
        if (std::string ntp = tx::settings::get(tx::settings::Setting::NTP_Server); !ntp.empty())
            n.ntp_host = std::move(ntp);
        return n;
    }();
    return d;
}

} // namespace

const Network_Defaults& Current_Network_Defaults() { return current(); }
void Set_Network_Defaults(const Network_Defaults& d) { current() = d; }

} // namespace pargen
