#pragma once
// Settings of Netflasher, with their built-in defaults. Each can be
// overridden by an environment variable (read only here):
//
//   TESSRIX_DOWNLOAD_SERVER     base address of the firmware download server
//   TESSRIX_WEB_SERVER          base address of the maker's web server (plain HTTP)
//   TESSRIX_INTERNET_TEST_HOST  IPv4 address pinged by the internet check
//   TESSRIX_DEVICE_USER         default device login: user
//   TESSRIX_DEVICE_PASSWORD     default device login: password
//   TESSRIX_DEVICE_PORT         HTTPS port of the device (443)
//   TESSRIX_FIRMWARE_CACHE      firmware cache folder (else the parameter
//                               file's folder when it is an absolute path,
//                               else <XDG cache>/Tarvex/SitaraFW)
//   TESSRIX_CA_BUNDLE           PEM file of the CAs that the download server
//                               is checked against (else the system's store)
//   TESSRIX_DEVICE_KEYS         file of the device keys trusted so far
//                               (else <XDG config>/tessrix/device-keys)
//   TESSRIX_CONNECT_TIMEOUT_MS  connect time-out of every request (10000)
//   TESSRIX_STALL_TIMEOUT_S     a transfer that moves nothing this long fails (60)
#include <string>

namespace nf {

struct TSettings {
    std::string Download_Server = "https://www.tarvex.com";
    std::string Web_Server = "http://www.tarvex.com";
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

// The defaults with the environment's overrides.
TSettings Load_Settings();

// Folder of the list and the firmware files on the download server.
inline constexpr const char* Firmware_Folder = "/download/filefold/lin/tvx-am335x/";

// The firmware cache folder to use, given the parameter file's value.
std::string Firmware_Cache_Folder(const TSettings& s, const std::string& from_parameter_file);

} // namespace nf
