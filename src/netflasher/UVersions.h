#pragma once
// Version texts of the firmware lists and of the configurator.
#include "netflasher/UComon.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nf {

struct TVersionParts {
    std::int64_t major = -1, minor = -1, patch = -1;
};

// "major.minor.patch", the patch part possibly followed by "-" and a suffix;
// blanks around the parts are ignored. False unless all three are numbers.
bool Split_Version(std::string_view text, TVersionParts& parts);

// True when `a` is strictly newer than `b`; false unless both split. The parts
// are compared as numbers, one after the other.
bool Is_Newer_Version(std::string_view a, std::string_view b);

// A firmware file name from a list: letters, digits, ".", "_" and "-" only,
// and not "." or "..".
bool Is_Firmware_File_Name(std::string_view name);

// The newest entry of a versions list ({"versions": [{"file_name", "version"}]}).
// Entries whose file name is not a bare name or whose version does not split
// are skipped. Empty when there is none or the text is not such an object.
TFirmSitaraVersion Parse_Versions(std::string_view json_text);
// The same; `no_list` tells a JSON object without a "versions" array.
TFirmSitaraVersion Parse_Versions(std::string_view json_text, bool& no_list);

// The device's /api/state answer: its "version" (and "model") strings;
// nullopt when the answer is no object with a string "version".
struct TDeviceState {
    std::string version;
    std::string model;  // empty when the answer has none
};
std::optional<TDeviceState> Parse_Device_State(std::string_view body);

// The "info" string of a microcontroller progress answer; nullopt when the
// answer is no object with a string "info".
std::optional<std::string> Parse_Progress_Info(std::string_view body);

// Configurator version: "VER. 1.234" or "1.234" give 1234; -1 when unreadable.
int Version_To_Int(std::string_view text);

} // namespace nf
