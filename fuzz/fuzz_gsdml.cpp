// The GSDML decoder on a device description in memory.
#include "FuzzSupport.h"
#include "profinet/UPROFINET_GSDML_Decode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    tx::profinet::TGSDML g;
    if (g.Decode_GSDML_Bytes(txfuzz::bytes(data, size)))
        (void)g.GetString_ExternalTextList("IDT_NAME_DAP1");
    return 0;
}
