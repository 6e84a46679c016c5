/*
 * Lists the serial ports by walking a device folder, keeping the names that pass serial_name and
 * then the devices that pass usable, and sorting what is left by sort_key. The name test comes
 * first, so no other device is opened.
 */
#include "core/UComPorts.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// At least one digit must follow the prefix: "ttyS0" passes, "ttyS" and "ttyS0a" do not.
bool serial_name(const std::string& name)
{
    for (const char* prefix : {"ttyS", "ttyUSB", "ttyACM"}) {
        const std::string p = prefix;
        if (name.size() > p.size() && name.compare(0, p.size(), p) == 0 &&
            std::all_of(name.begin() + static_cast<std::ptrdiff_t>(p.size()), name.end(),
                        [](char c) { return c >= '0' && c <= '9'; }))
            return true;
    }
    return false;
}

// "ttyUSB10" -> ("ttyUSB", 10), so that the numbers sort as numbers.
std::pair<std::string, unsigned long> sort_key(const std::string& path)
{
    const std::string name = fs::path(path).filename().string();
    std::size_t i = name.size();
    while (i > 0 && name[i - 1] >= '0' && name[i - 1] <= '9')
        --i;
    const std::string digits = name.substr(i);
    // Needs a name ending in a digit, as serial_name ensures, since std::stoul throws on an empty
    // text. Ten or more digits take the largest value instead of risking an overflow.
    return {name.substr(0, i), digits.size() > 9 ? ~0ul : std::stoul(digits)};
}

bool usable(const fs::path& p)
{
    // O_NONBLOCK: a modem line without carrier must not hang the list.
    const int fd = ::open(p.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return true;
    }
    return errno == EACCES || errno == EBUSY;
}

} // namespace

std::vector<std::string> List_COM_Ports(const fs::path& dev_dir)
{
    std::vector<std::string> ports;
    std::error_code ec;
    // A folder that cannot be opened gives an empty list; an error midway ends the walk and keeps
    // the ports found so far.
    for (fs::directory_iterator it(dev_dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!serial_name(name))
            continue;
        if (usable(it->path()))
            ports.push_back(it->path().string());
    }
    std::sort(ports.begin(), ports.end(), [](const std::string& a, const std::string& b) {
        return sort_key(a) < sort_key(b);
    });
    return ports;
}
