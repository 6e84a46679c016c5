// A certificate or key file of a project's Certificates folder, read for the
// device files by name, and the same bytes taken as a text typed in place of
// a name.
#include "FuzzSupport.h"
#include "devicefiles/USaveBincc.h"

#include <filesystem>

using namespace tx::devicefiles;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::filesystem::path project = txfuzz::work_dir() / "cert-project";
    std::error_code ec;
    std::filesystem::create_directories(project / "Certificates", ec);
    if (FILE* f = std::fopen((project / "Certificates" / "device.pem").c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    const ComposeContext ctx = ComposeContext::for_project(300, project);
    (void)Load_Certificate(ctx, "device.pem");
    (void)Load_Certificate(ctx, txfuzz::bytes(data, size), CertificateRef::NameOrText);
    return 0;
}
