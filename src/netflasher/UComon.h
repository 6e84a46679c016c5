#pragma once
// Netflasher's program-wide state: the operations read from the update
// parameter file, the event of the microcontroller update, and the device
// login. The main form fills it before the update thread starts; afterwards
// the threads only read it (the login changes only through the login dialog,
// while the update thread waits for it).
#include "platform/Event.h"

#include <string>
#include <vector>

namespace nf {

// One upload: the device end point, the local file, the end point that
// reports progress (may be empty) and a short name for the log.
class TOperation {
public:
    TOperation() = default;
    TOperation(std::string endPoint, std::string fileName, std::string endPointStatus, std::string description)
        : fEndPoint(std::move(endPoint)), fFileName(std::move(fileName)),
          fEndPointStatus(std::move(endPointStatus)), fDescription(std::move(description))
    {
    }
    const std::string& EndPoint() const { return fEndPoint; }
    const std::string& FileName() const { return fFileName; }
    const std::string& EndPointStatus() const { return fEndPointStatus; }
    const std::string& Description() const { return fDescription; }

    bool operator==(const TOperation&) const = default;

private:
    std::string fEndPoint;
    std::string fFileName;
    std::string fEndPointStatus;
    std::string fDescription;
};

// One entry of a firmware version list.
struct TFirmSitaraVersion {
    std::string file_name;
    std::string version;
    bool operator==(const TFirmSitaraVersion&) const = default;
};

struct TShared {
    std::vector<TOperation> Sitara_Operations;   // configuration uploads, file order
    std::vector<TOperation> Kinetis_Operations;  // microcontroller uploads
    tx::ManualResetEvent Micro_Update_Done;      // set when the status poller ends
    std::string Program_Folder;                  // ends with '/'
    std::string Device_User;
    std::string Device_Password;
};

// Replaces each "%s" or "%d" of `text`, left to right, by the next argument;
// the texts are never used as printf formats. "%%" becomes "%".
std::string Fill(const std::string& text, std::initializer_list<std::string> args);

} // namespace nf
