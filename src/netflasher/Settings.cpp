#include "netflasher/Settings.h"

#include "platform/Folders.h"
#include "platform/Integers.h"
#include "platform/Settings.h"

namespace nf {

namespace {

long number(tx::settings::Setting key, long fallback, long min, long max)
{
    return static_cast<long>(tx::parse_int(tx::settings::get(key), min, max).value_or(fallback));
}

std::string with_slash(std::string folder)
{
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

std::string without_slash(std::string address)
{
    while (!address.empty() && address.back() == '/')
        address.pop_back();
    return address;
}

} // namespace

TSettings Load_Settings()
{
    namespace st = tx::settings;
    TSettings s;
    s.Download_Server = without_slash(st::get(st::Setting::Download_Server));
    // Shared with Tessrix's version check: a host name, or a whole address.
    std::string web = st::get(st::Setting::Maker_Web_Server);
    s.Web_Server = without_slash(web.find("://") == std::string::npos ? "http://" + web : web);
    s.Internet_Test_Host = st::get(st::Setting::Internet_Test_Host);
    s.Device_User = st::get(st::Setting::Device_User);
    s.Device_Password = st::get(st::Setting::Device_Password);
    s.Device_Port = st::get(st::Setting::Device_Port);
    if (!s.Device_Port.empty() && !tx::parse_int(s.Device_Port, 1, 65535))
        s.Device_Port.clear();  // only a port number may join the device address
    s.Firmware_Cache = st::get(st::Setting::Firmware_Cache);
    s.CA_Bundle = st::get(st::Setting::CA_Bundle);
    s.Device_Keys = st::get(st::Setting::Device_Keys);
    s.Connect_Timeout_ms = number(tx::settings::Setting::Connect_Timeout_Ms, 10000, 100, 600000);
    s.Stall_Timeout_s = number(tx::settings::Setting::Stall_Timeout_S, 60, 1, 3600);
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
