#pragma once
// What the device-side tests share: an echo client that answers by script and
// the certificate of the test HTTPS device.
#include "devicefiles/UBootRun.h"
#include "support/TestCert.h"

#include <algorithm>
#include <string>
#include <vector>

namespace txtest {

// 'D' answers, 'N' times out, 'E' cannot be sent; the last letter repeats.
class Echo_Script : public devicefiles::Pinger {
public:
    explicit Echo_Script(std::string script) : script_(std::move(script)) {}
    devicefiles::Echo_Reply echo(const std::string& ipv4, std::chrono::milliseconds) override
    {
        addresses.push_back(ipv4);
        const char c = script_[std::min(calls_++, script_.size() - 1)];
        devicefiles::Echo_Reply r;
        using K = devicefiles::Echo_Reply::Kind;
        r.kind = c == 'D' ? K::Data : c == 'E' ? K::Error : K::NoData;
        if (c == 'E')
            r.error = "no ICMP socket";
        return r;
    }
    std::vector<std::string> addresses;

private:
    std::string script_;
    std::size_t calls_ = 0;
};

inline TestCert& device_cert()
{
    static TestCert c = make_server_cert("device", {"127.0.0.1"});
    return c;
}

} // namespace txtest
