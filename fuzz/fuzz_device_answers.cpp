// The device's answers that the update programs read: /api/state and the
// microcontroller progress.
#include "FuzzSupport.h"
#include "netflasher/UVersions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view in = txfuzz::bytes(data, size);
    if (const auto state = nf::Parse_Device_State(in))
        (void)nf::Is_Newer_Version(state->version, "1.0.0");
    (void)nf::Parse_Progress_Info(in);
    return 0;
}
