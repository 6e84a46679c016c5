/*
 * Creates, lists, finds and opens projects, each a folder directly inside Projects_Dir. The open
 * project lives in the globals Project_Name and Project_Dir, and Set_Files derives the project
 * file paths from Project_Dir, so it has to run after that folder changes. Create_Project and
 * Open_Project_Name do this themselves; Reopen_Last_Project sets only the folder.
 */
#include "core/UProjects.h"

#include "core/UComon.h"
#include "platform/Folders.h"
#include "platform/Strings.h"

#include <filesystem>

namespace fs = std::filesystem;

void Set_Files()
{
    struct Entry {
        std::string* global;
        const char* file;
    };
    // Adding a project file means adding a row here; the loop then sets or clears its global with
    // the rest.
    const Entry entries[] = {
        {&ParGen_File, "ParGen.xml"},
        {&MQTTBroker_File, "MQTTBroker.xml"},
        {&MQTT_Set_Topic_File, "MQTT_Set_Topic.xml"},
        {&MQTT_Bridges_File, "MQTT_Bridges.xml"},
        {&PROFINET_Master_File, "PROFINET_Master.xml"},
        {&PROFINET_Master_Network_File, "PROFINET_Master_Network.xml"},
        {&ModbusTCPM_SetAccess_File, "ModbusTCPM_SetAccess.xml"},
        {&HTTP_REST_Server_File, "HTTP_REST_Server.xml"},
        {&BACnet_Slave_File, "BACnet_Slave.xml"},
        {&HTTP_REST_Client_File, "HTTP_REST_Client.xml"},
    };
    for (const Entry& e : entries)
        *e.global = Project_Dir.empty() ? std::string() : Project_Dir + "/" + e.file;
}

std::string Upper_AZ(const std::string& s)
{
    return tx::upper_ascii(s);
}

bool Is_Single_Folder_Name(const std::string& name)
{
    return tx::folders::is_bare_file_name(name);
}

namespace {

// True when Projects_Dir holds a folder whose name equals `name` without
// regard to the case of a to z (the file system itself may be case-sensitive).
bool project_exists_any_case(const std::string& name)
{
    std::error_code ec;
    const std::string wanted = Upper_AZ(name);
    // The error_code overloads keep a missing or unreadable folder from throwing: the loop just
    // ends and the name counts as not found.
    for (fs::directory_iterator it(Projects_Dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code ec2;
        if (it->is_directory(ec2) && Upper_AZ(it->path().filename().string()) == wanted)
            return true;
    }
    return false;
}

} // namespace

// The checks run from the name outwards: 107 for an unusable name, 106 for one already taken, 105
// when the folder cannot be made. With a project "Plant1" present, "PLANT1" is refused with 106
// even where the file system would accept both. The globals change only after the folder exists,
// so a refusal leaves the open project as it was.
int Create_Project(const std::string& name, std::string* why)
{
    // A name of blanks only would show as an empty name and a blank row.
    if (name.empty() || name.find_first_not_of(" \t") == std::string::npos || !Is_Single_Folder_Name(name))
        return 107;
    if (project_exists_any_case(name))
        return 106;
    const fs::path dir = fs::path(Projects_Dir) / name;
    std::error_code ec;
    if (Projects_Dir.empty() || !fs::is_directory(Projects_Dir, ec))
        return 105;
    if (!fs::create_directory(dir, ec) || ec) {
        // ec is empty when the folder simply existed already; `why` then stays untouched and the
        // caller has just the number.
        if (why && ec)
            *why = "The projects folder " + Projects_Dir + " cannot be written: " + ec.message();
        return 105;
    }
    fs::create_directories(dir / "bin", ec);
    Project_Name = name;
    Project_Dir = Projects_Dir + "/" + name;
    Set_Files();
    return 0;
}

std::vector<std::string> Load_Existing_Configuration()
{
    std::vector<std::string> list;
    std::error_code ec;
    if (Projects_Dir.empty())
        return list;
    for (fs::directory_iterator it(Projects_Dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code ec2;
        if (!it->is_directory(ec2))
            continue;
        const std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.')  // hidden folders
            continue;
        list.push_back(name);
    }
    return list;
}

int Search_Open_Conf(const std::vector<std::string>& list, const std::string& name)
{
    const std::string wanted = Upper_AZ(name);
    for (std::size_t i = 0; i < list.size(); ++i)
        if (Upper_AZ(list[i]) == wanted)
            return static_cast<int>(i);
    return -1;
}

void Open_Project_Name(const std::string& name)
{
    Project_Name = name;
    Project_Dir = name.empty() ? std::string() : Projects_Dir + "/" + name;
    Set_Files();
}

// The remembered name comes from the settings file, so it is tested as a single folder level
// before being joined to Projects_Dir; a name such as "../x" would otherwise lead outside. The
// project file paths are not refreshed here.
void Reopen_Last_Project()
{
    std::error_code ec;
    if (!Project_Name.empty() && Is_Single_Folder_Name(Project_Name) &&
        fs::is_directory(fs::path(Projects_Dir) / Project_Name, ec))
        Project_Dir = Projects_Dir + "/" + Project_Name;
    else
        Project_Dir.clear();
}
