/*
 * Resolves each setting to a string from a fixed table, the environment, a settings file and test
 * overrides. The table is indexed directly by the enum value, which a compile-time check makes
 * possible. The file is parsed on the first lookup that gets as far as it, then kept until
 * reload() drops it. One mutex guards both the parsed file and the overrides.
 */
#include "platform/Settings.h"

#include "platform/AtomicSave.h"
#include "platform/Folders.h"
#include "platform/Integers.h"

#include <array>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>

namespace tx::settings {

namespace {

// The table of settings. One row a key: name, built-in default, meaning.
constexpr std::array<Key, Setting_Count> kKeys = {{
    {Setting::Maker_Web_Server, "Maker_Web_Server", "www.tarvexonline.com",
     "host of the maker's web site (plain HTTP): product page, download page and version query"},
    // Netflasher
    {Setting::Download_Server, "Download_Server", "https://www.tarvexonline.com",
     "base address of the firmware download server (HTTPS; chain and host name are checked)"},
    {Setting::Public_DNS, "Public_DNS", "8.8.8.8", "public DNS server that new projects and device files fall back on"},
    {Setting::Second_Public_DNS, "Second_Public_DNS", "8.8.4.4", "second public DNS server that new projects and device files fall back on"},
    {Setting::NTP_Server, "NTP_Server", "pool.ntp.org", "public NTP host that new projects and device files fall back on"},
    {Setting::Internet_Test_Host, "Internet_Test_Host", "8.8.8.8", "IPv4 address pinged to test the internet connection"},
    {Setting::Device_User, "Device_User", "dizad", "default login of the device: user"},
    {Setting::Device_Password, "Device_Password", "dizad", "default login of the device: password"},
    {Setting::Test_Device_Address, "Test_Device_Address", "192.168.2.206", "device address of the test update path"},
    {Setting::GSDML_Vendor_ID, "GSDML_Vendor_ID", "0x0000", "PROFINET vendor number written into the gateway's GSDML file (0x and four hex digits)"},
    {Setting::Device_Port, "Device_Port", "", "HTTPS port of the device (empty: 443)"},
    {Setting::Firmware_Cache, "Firmware_Cache", "", "firmware cache folder (empty: <XDG cache>/Tarvex/SitaraFW)"},
    {Setting::CA_Bundle, "CA_Bundle", "", "PEM file of the CAs the download server is checked against (empty: the system's)"},
    {Setting::Device_Keys, "Device_Keys", "", "file of the device keys trusted so far (empty: <XDG config>/tessrix/device-keys)"},
    {Setting::Connect_Timeout_Ms, "Connect_Timeout_Ms", "10000", "connect time-out of every request of Netflasher, in ms"},
    {Setting::Stall_Timeout_S, "Stall_Timeout_S", "60", "a transfer of Netflasher that moves nothing this long fails, in s"},
}};

// A value of Setting without its row, or rows out of order, stop the build.
constexpr bool rows_follow_the_enum()
{
    for (std::size_t i = 0; i < kKeys.size(); ++i)
        if (static_cast<std::size_t>(kKeys[i].id) != i || kKeys[i].name == nullptr)
            return false;
    return true;
}
static_assert(rows_follow_the_enum(), "the settings table needs one row per Setting, in the order of Setting");

// Not recursive: get() holds it while the settings file is read, so nothing called from there may
// call get(), reload() or the override functions.
std::mutex g_mutex;
// Empty means not read yet. A missing file is stored as an empty map, so it is not looked for
// again before reload().
std::optional<std::map<std::string, std::string>> g_file;  // values of tessrix.conf
std::map<std::string, std::string> g_overrides;

std::map<std::string, std::string> read_settings_file()
{
    std::map<std::string, std::string> values;
    const auto bytes = read_file(folders::base_dir() / "tessrix.conf");
    if (!bytes)
        return values;
    std::string_view rest(*bytes);
    while (!rest.empty()) {
        const std::size_t nl = rest.find('\n');
        std::string_view line = rest.substr(0, nl);
        // Without a newline the last line has already been taken whole, and the empty rest ends
        // the loop.
        rest = nl == std::string_view::npos ? std::string_view{} : rest.substr(nl + 1);
        const std::string t(tx::trim(line));
        // A '#' starts a remark only as the first non-blank character; later in a line it belongs
        // to the value.
        if (t.empty() || t[0] == '#')
            continue;
        // The first '=' splits the line, so "A = b=c" gives A the value "b=c". Lines without one
        // are skipped.
        const std::size_t eq = t.find('=');
        if (eq == std::string::npos)
            continue;
        // A repeated name keeps its last value. Names are case-sensitive, and "Device_Port ="
        // stores an empty text that still wins over the built-in default.
        values[std::string(tx::trim(std::string_view(t).substr(0, eq)))] = tx::trim(std::string_view(t).substr(eq + 1));
    }
    return values;
}


} // namespace

const std::array<Key, Setting_Count>& keys() { return kKeys; }

const char* name(Setting key) { return kKeys[static_cast<std::size_t>(key)].name; }

std::string env_name(std::string_view name)
{
    std::string env = "TESSRIX_";
    // Only a-z change, whatever the locale; digits and underscores pass through, as in
    // GSDML_Vendor_ID to TESSRIX_GSDML_VENDOR_ID.
    for (char c : name)
        env += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    return env;
}

// Returns a copy, so the result stays valid after a later reload() or change of override.
std::string get(Setting setting)
{
    const Key* key = &kKeys[static_cast<std::size_t>(setting)];
    const std::string_view name = key->name;
    std::lock_guard lock(g_mutex);
    if (auto it = g_overrides.find(std::string(name)); it != g_overrides.end())
        return it->second;
    // The environment is asked on every call, so a change shows without reload(). A variable set
    // to an empty text counts as set and hides the file and the default.
    if (const char* env = std::getenv(env_name(name).c_str()))
        return env;
    if (!g_file)
        g_file = read_settings_file();
    if (auto it = g_file->find(std::string(name)); it != g_file->end())
        return it->second;
    return key->default_value;
}

void reload()
{
    std::lock_guard lock(g_mutex);
    // Only the parsed file is dropped; overrides stay in force until clear_overrides().
    g_file.reset();
}

namespace testing {
void set_override(Setting key, std::string value)
{
    std::lock_guard lock(g_mutex);
    g_overrides[name(key)] = std::move(value);
}
void clear_overrides()
{
    std::lock_guard lock(g_mutex);
    g_overrides.clear();
}
} // namespace testing

} // namespace tx::settings
