// The PROFINET network file of a project, with its GSDML copies folder.
#include "FuzzSupport.h"
#include "profinet/PROFINET_Network_File.h"

#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto file = txfuzz::write_input("PROFINET_Master_Network.xml", data, size);
    const std::filesystem::path gsdml = txfuzz::work_dir() / "GSDML";
    std::error_code ec;
    std::filesystem::create_directories(gsdml, ec);
    (void)tx::profinet::Load_PROFINET_Network_Project(file.string(), gsdml.string());
    return 0;
}
