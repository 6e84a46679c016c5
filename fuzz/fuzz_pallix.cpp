// The settings file Pallix.xml.
#include "FuzzSupport.h"
#include "core/UComon.h"
#include "core/USettingFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Settings live in globals that outlast a call, so one input's values must not reach the next.
    Reset_Globals();
    Read_Setting(txfuzz::write_input("Pallix.xml", data, size));
    (void)Setting_Xml();
    return 0;
}
