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
// To add a key, add one row to the table in Settings.cpp and a line to the
// README's list of settings.
#include <string>
#include <string_view>
#include <vector>

namespace tx::settings {

struct Key {
    const char* name;
    const char* default_value;
    const char* description;
};

// Every known key, in table order.
const std::vector<Key>& keys();

// The value of a known key; empty for a key the table does not know.
std::string get(std::string_view name);

// Name of the environment variable that overrides `name`.
std::string env_name(std::string_view name);

// Forgets the settings file read so far; the next get() reads it again.
void reload();

namespace testing {
// A value that wins over everything else until cleared.
void set_override(std::string_view name, std::string value);
void clear_overrides();
} // namespace testing

} // namespace tx::settings
