// Netflasher's update parameter file.
#include "FuzzSupport.h"
#include "netflasher/UReadParams.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Both outputs are fresh for each input, so nothing read from one reaches the next.
    nf::TUpdateParams params;
    std::string why;
    (void)nf::ReadUpdateData_File(txfuzz::write_input("Ethernet_Update_Sitara.xml", data, size), params, why);
    return 0;
}
