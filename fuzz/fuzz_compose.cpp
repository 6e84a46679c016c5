// The device-file compile step on a project one of whose files is the input:
// every reader of the compile step (the parameter file, the rule files, the
// certificates they name) and every writer behind them. The first byte picks
// the product type, the second the file.
#include "FuzzSupport.h"
#include "core/UComon.h"
#include "devicefiles/USaveBincc.h"

#include <filesystem>

namespace fs = std::filesystem;
using namespace tx::devicefiles;

namespace {

class Quiet : public ComposeReporter {
public:
    void error_box(std::string_view) override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    static const int types[] = {0, 7, 9, 23, 103, 222, 300};
    static const char* files[] = {"ParGen.xml",          "MQTTBroker.xml",      "MQTT_Set_Topic.xml",
                                  "MQTT_Bridges.xml",    "HTTP_REST_Server.xml", "HTTP_REST_Client.xml",
                                  "ModbusTCPM_SetAccess.xml", "BACnet_Slave.xml", "Certificates/ca.pem"};
    const fs::path project = txfuzz::work_dir() / "project";
    std::error_code ec;
    fs::remove_all(project, ec);
    fs::create_directories(project / "bin", ec);
    fs::create_directories(project / "Certificates", ec);
    const char* file = files[data[1] % 9];
    if (FILE* f = std::fopen((project / file).c_str(), "wb")) {
        std::fwrite(data + 2, 1, size - 2, f);
        std::fclose(f);
    }
    Quiet quiet;
    ComposeContext ctx = ComposeContext::for_project(types[data[0] % 7], project);
    ctx.reporter = &quiet;
    (void)Compose_Device_Files(ctx);
    return 0;
}
