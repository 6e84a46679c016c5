#pragma once
// Reader of the update parameter file (Ethernet_Update_Sitara.xml).
#include "netflasher/UComon.h"
#include "platform/Result.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace nf {

inline constexpr const char* Parameter_File_Name = "Ethernet_Update_Sitara.xml";
inline constexpr const char* Default_Caption = "TarvexOnline - Ethernet Update";

struct TUpdateParams {
    std::string Caption = Default_Caption;  // from Title when present
    std::string Ip_Device;
    std::string PathFirmwareSitara;
    std::string Soft_Name;
    std::string Version_Soft;
    std::string Hard_Name;
    std::vector<TOperation> Kinetis_Operations;  // empty without OperationsKinetis
    std::vector<TOperation> Sitara_Operations;
};

// The file to read: the first command-line argument when there is one, else
// the parameter file in the program folder.
std::filesystem::path Parameter_File_Path(const std::vector<std::string>& args, const std::string& program_folder);

enum class [[nodiscard]] TReadResult { Read, Missing, Invalid };

// Reads the file. Missing: no file (no run; `why` says what was found). Invalid: a file that
// does not load or lacks a required element; `why` names it.
TReadResult ReadUpdateData_File(const std::filesystem::path& path, TUpdateParams& params, std::string& why);

} // namespace nf
