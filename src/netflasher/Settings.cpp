#include "netflasher/Settings.h"

#include "platform/Folders.h"
#include "platform/Integers.h"

#include <cstdlib>

namespace nf {

namespace {

void from_env(const char* name, std::string& value)
{
    if (const char* v = std::getenv(name); v && *v)
        value = v;
}

void from_env(const char* name, long& value, long min, long max)
{
    if (const char* v = std::getenv(name); v && *v)
        if (auto n = tx::parse_int(v, min, max))
            value = static_cast<long>(*n);
}

std::string with_slash(std::string folder)
{
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

} // namespace

TSettings Load_Settings()
{
    TSettings s;
    from_env("TESSRIX_DOWNLOAD_SERVER", s.Download_Server);
    from_env("TESSRIX_WEB_SERVER", s.Web_Server);
    from_env("TESSRIX_INTERNET_TEST_HOST", s.Internet_Test_Host);
    from_env("TESSRIX_DEVICE_USER", s.Device_User);
    from_env("TESSRIX_DEVICE_PASSWORD", s.Device_Password);
    from_env("TESSRIX_DEVICE_PORT", s.Device_Port);
    from_env("TESSRIX_FIRMWARE_CACHE", s.Firmware_Cache);
    from_env("TESSRIX_CA_BUNDLE", s.CA_Bundle);
    from_env("TESSRIX_DEVICE_KEYS", s.Device_Keys);
    from_env("TESSRIX_CONNECT_TIMEOUT_MS", s.Connect_Timeout_ms, 100, 600000);
    from_env("TESSRIX_STALL_TIMEOUT_S", s.Stall_Timeout_s, 1, 3600);
    while (!s.Download_Server.empty() && s.Download_Server.back() == '/')
        s.Download_Server.pop_back();
    while (!s.Web_Server.empty() && s.Web_Server.back() == '/')
        s.Web_Server.pop_back();
    return s;
}

std::string Firmware_Cache_Folder(const TSettings& s, const std::string& from_parameter_file)
{
    if (!s.Firmware_Cache.empty())
        return with_slash(s.Firmware_Cache);
    // Tessrix on this system writes a POSIX path; a Windows path (C:\...) from
    // an older parameter file means nothing here.
    if (!from_parameter_file.empty() && from_parameter_file.front() == '/')
        return with_slash(from_parameter_file);
    return with_slash((tx::folders::user_cache_dir() / "Tarvex" / "SitaraFW").string());
}

} // namespace nf
