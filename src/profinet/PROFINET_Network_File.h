#pragma once
// The project file of the PROFINET master network
// (PROFINET_Master_Network.xml): the devices with their choices. The devices'
// descriptions are not in it: each device names its GSDML copy in the
// project's GSDML folder, and reading rebuilds the device from that copy and
// lays the saved choices over it, level by level, only where the saved
// structure still matches the rebuilt one.
#include "platform/Result.h"
#include "profinet/PROFINET_Device.h"

#include <string>
#include <vector>

namespace tx::profinet {

// The file's text for `devices`, with the comment "SW_VERSION = " +
// `conf_version` after the root element.
std::string Network_File_Text(const std::vector<TPROFINET_Device>& devices, const std::string& conf_version);

// Writes the network to `file` (atomically: a failed save leaves the old file whole).
[[nodiscard]] Status Save_PROFINET_Netword_Project(const std::string& file,
                                                   const std::vector<TPROFINET_Device>& devices,
                                                   const std::string& conf_version);

struct Network_Load {
    // The devices read, in file order.
    std::vector<TPROFINET_Device> devices;
    // One line per device that was left out because its GSDML copy is
    // missing, not a bare file name or does not decode.
    std::vector<std::string> dropped;
    // Failure: the file could not be read, has no network, or reading
    // stopped at a broken device or subslot; `devices` then holds the
    // devices before it. Saving over such a file loses what was not read,
    // so the editor asks first.
    Status status;

    bool partial() const { return !status.ok; }
};

// Reads `file`; each device is rebuilt from the GSDML file of its name in
// `gsdml_dir`. A file that does not exist gives an empty network.
Network_Load Load_PROFINET_Network_Project(const std::string& file, const std::string& gsdml_dir);

} // namespace tx::profinet
