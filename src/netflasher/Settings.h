#pragma once
// Settings of Netflasher. They come from the program's settings table
// (platform/Settings.h: environment variable TESSRIX_<KEY>, then tessrix.conf
// in the program folder, then the built-in default): Download_Server,
// Maker_Web_Server, Internet_Test_Host, Device_User, Device_Password,
// Device_Port, Firmware_Cache, CA_Bundle, Device_Keys, Connect_Timeout_Ms,
// Stall_Timeout_S. The defaults below are only those of a bare TSettings.
#include <string>

namespace nf {

struct TSettings {
    std::string Download_Server = "https://www.tarvexonline.com";
    std::string Web_Server = "http://www.tarvexonline.com";
    std::string Internet_Test_Host = "8.8.8.8";
    std::string Device_User = "dizad";
    std::string Device_Password = "dizad";
    std::string Device_Port;  // empty: the HTTPS default
    std::string Firmware_Cache;
    std::string CA_Bundle;
    std::string Device_Keys;
    long Connect_Timeout_ms = 10000;
    long Stall_Timeout_s = 60;
};

// The values of the settings table.
TSettings Load_Settings();

// Folder of the list and the firmware files on the download server.
inline constexpr const char* Firmware_Folder = "/download/filefold/lin/tvx-am335x/";

// The firmware cache folder to use, given the parameter file's value.
std::string Firmware_Cache_Folder(const TSettings& s, const std::string& from_parameter_file);

} // namespace nf
