// The GSDML decoder on a device description in memory: bytes with nothing
// after them (copied before they are read) and the same bytes in a string
// (read where they lie) must decode alike.
#include "FuzzSupport.h"
#include "profinet/UPROFINET_GSDML_Decode.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    tx::profinet::TGSDML g;
    const bool ok = g.Decode_GSDML_Bytes(txfuzz::bytes(data, size));
    if (ok)
        (void)g.GetString_ExternalTextList("IDT_NAME_DAP1");
    tx::profinet::TGSDML in_string;
    if (in_string.Decode_GSDML_Bytes(std::string(txfuzz::bytes(data, size))) != ok ||
        in_string.Error_Message() != g.Error_Message())
        std::abort();
    return 0;
}
