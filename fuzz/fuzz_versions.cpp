// The firmware list versions.json of the download server, and the version texts.
#include "FuzzSupport.h"
#include "netflasher/UVersions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view in = txfuzz::bytes(data, size);
    bool no_list = false;
    const nf::TFirmSitaraVersion v = nf::Parse_Versions(in, no_list);
    (void)nf::Is_Newer_Version(v.version, in);
    (void)nf::Version_To_Int(in);
    return 0;
}
