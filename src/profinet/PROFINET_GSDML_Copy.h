#pragma once
// Bringing a GSDML file into a folder of the program (the catalog folder, a
// project's GSDML folder) without ever leaving a broken file there.
#include "platform/Result.h"
#include "profinet/PROFINET_Catalog.h"
#include "profinet/UPROFINET_GSDML_Decode.h"

#include <functional>
#include <memory>
#include <string>

namespace tx::profinet {

struct GSDML_Copy {
    Status status;
    // The decoded copy, named by its place in the folder; none on failure.
    std::unique_ptr<TGSDML> gsdml;
};

// Copies the file `source` into the folder `dir` (made when missing) under its
// own file name: through a temporary file in `dir`, which is decoded before
// it is renamed over a file of that name. A copy that fails or does not decode
// is removed and leaves the folder as it was.
//
// The network editor adds a device from the catalog form's selection so:
//   GSDML_Copy c = Copy_GSDML_Into(sel->GSDML_Path() + sel->GSDML_FileName(), Project_Dir + "/GSDML");
//   if (c.status.ok)
//       devices.push_back(Build_Device(std::move(c.gsdml), Selected_Device_ID, Selected_Device,
//                                      Selected_CategoryRef));
// so every device reads its own decoded copy, never the catalog's.
[[nodiscard]] GSDML_Copy Copy_GSDML_Into(const std::string& source, const std::string& dir);

// What Add Device did.
enum class Add_Outcome {
    Added,      // copied into the catalog folder and filed
    Kept,       // copied, but the catalog already held a file of that name in
                // that product family: it shows the earlier one until the next start
    Cancelled,  // the user kept the file already in the catalog folder
    Failed,     // nothing changed; `message` says why
};
struct Add_Result {
    Add_Outcome outcome = Add_Outcome::Failed;
    std::string message;
};

// Adds the GSDML file `chosen` to the catalog: it must carry a GSDML file
// name and decode; when the catalog folder already holds a file of that name,
// `confirm_overwrite` is asked first (false keeps everything). The file is
// then copied with Copy_GSDML_Into and the decoded copy filed into `root`.
[[nodiscard]] Add_Result Add_GSDML_To_Catalog(TCat_Root& root, const std::string& catalog_dir,
                                              const std::string& chosen,
                                              const std::function<bool()>& confirm_overwrite);

} // namespace tx::profinet
