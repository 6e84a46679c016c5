#pragma once
// Settings of the implementation: the hosts, defaults and folders that are
// not part of a user's project (such as the maker's web server).
//
// Every key has a built-in default in the table of Settings.cpp. A value is
// looked up, first match wins, in:
//   1. the environment variable TESSRIX_<KEY IN CAPITALS>
//      (Maker_Web_Server -> TESSRIX_MAKER_WEB_SERVER);
//   2. the settings file "tessrix.conf" in the program folder
//      (tx::folders::base_dir()), lines "Key = value", '#' starts a remark;
//   3. the built-in default.
// To add a key: one value of Setting, one row in the table of Settings.cpp
// (same place) and a row in the README's list of settings (a test checks it).
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace tx::settings {

enum class Setting {
    Maker_Web_Server,
    Download_Server,
    Public_DNS,
    Second_Public_DNS,
    NTP_Server,
    Internet_Test_Host,
    Device_User,
    Device_Password,
    Test_Device_Address,
    GSDML_Vendor_ID,
    Device_Port,
    Firmware_Cache,
    CA_Bundle,
    Device_Keys,
    Connect_Timeout_Ms,
    Stall_Timeout_S,
};

inline constexpr std::size_t Setting_Count = static_cast<std::size_t>(Setting::Stall_Timeout_S) + 1;

struct Key {
    Setting id;
    const char* name;
    const char* default_value;
    const char* description;
};

// Every key, in the order of Setting.
const std::array<Key, Setting_Count>& keys();

// The key's name ("Maker_Web_Server").
const char* name(Setting key);

// The value of the key.
std::string get(Setting key);

// Name of the environment variable that overrides `name`.
std::string env_name(std::string_view name);

// Forgets the settings file read so far; the next get() reads it again.
void reload();

namespace testing {
// A value that wins over everything else until cleared.
void set_override(Setting key, std::string value);
void clear_overrides();
} // namespace testing

} // namespace tx::settings
