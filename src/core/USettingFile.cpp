/*
 * Moves the remembered project, device address, language and four options between globals and an
 * XML file. Read_Setting fills the globals with start values and then replaces them from the file;
 * build_document writes the same groups and elements back. The element names are repeated in both
 * directions and have to stay the same, or a saved value is not found at the next start. Base_Dir
 * must be set before Setting_File_Path is used.
 */
#include "core/USettingFile.h"

#include "core/UComon.h"
#include "platform/Xml.h"

namespace {

const char* const kDefaultIp = "192.168.2.205";

// The value element `elem` inside the group `group` of the settings element.
std::optional<std::string> value_of(pugi::xml_node settings, const char* group, const char* elem)
{
    pugi::xml_node g = settings.child(group);
    if (!g)
        return std::nullopt;
    return tx::xml::child_text(g, elem);
}

// Just the text "1" switches an option on; a missing element, "0" or "true" all read as off.
bool flag_of(pugi::xml_node settings, const char* elem)
{
    const auto v = value_of(settings, "lastinternet", elem);
    return v && *v == "1";
}

} // namespace

std::filesystem::path Setting_File_Path() { return std::filesystem::path(Base_Dir) / "Pallix.xml"; }

void Read_Setting(const std::filesystem::path& file)
{
    // The start values are set before the file is touched, so both early returns below leave a
    // complete set of globals. Project_Dir is cleared too and is not read from the file;
    // Reopen_Last_Project works it out from Project_Name.
    Project_Name.clear();
    Project_Dir.clear();
    Last_IP_Address = kDefaultIp;
    Current_Language = "English";
    Opt_Enable_Internet = Opt_Enable_Update = Opt_Jump_Field_Tables = Opt_Double_Click_Auto_Size = false;

    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return;
    pugi::xml_document doc;
    if (!tx::xml::load_file(doc, file))
        return;
    const pugi::xml_node settings = tx::xml::root(doc);

    Project_Name = value_of(settings, "lastproj", "projectname").value_or("");
    Last_IP_Address = value_of(settings, "lastipadd", "ipaddress").value_or(kDefaultIp);
    Current_Language = value_of(settings, "lastlang", "language").value_or("English");
    Opt_Enable_Internet = flag_of(settings, "enable_internet");
    Opt_Enable_Update = flag_of(settings, "enable_update");
    Opt_Jump_Field_Tables = flag_of(settings, "enable_jump_field_tables");
    Opt_Double_Click_Auto_Size = flag_of(settings, "Double_Click_Auto_Size");
}

namespace {

pugi::xml_document build_document()
{
    pugi::xml_document doc;
    pugi::xml_node s = doc.append_child("Conf_Settings");
    auto add = [](pugi::xml_node group, const char* name, const std::string& text) {
        group.append_child(name).text().set(text.c_str());
    };
    add(s.append_child("lastproj"), "projectname", Project_Name);
    add(s.append_child("lastipadd"), "ipaddress", Last_IP_Address);
    add(s.append_child("lastlang"), "language", Current_Language);
    // All four options share the group "lastinternet", also those that have nothing to do with the
    // connection, because flag_of looks for them there.
    pugi::xml_node opts = s.append_child("lastinternet");
    add(opts, "enable_internet", Opt_Enable_Internet ? "1" : "0");
    add(opts, "enable_update", Opt_Enable_Update ? "1" : "0");
    add(opts, "enable_jump_field_tables", Opt_Jump_Field_Tables ? "1" : "0");
    add(opts, "Double_Click_Auto_Size", Opt_Double_Click_Auto_Size ? "1" : "0");
    return doc;
}

} // namespace

std::string Setting_Xml() { return tx::xml::to_string(build_document()); }

tx::Status Save_Setting(const std::filesystem::path& file)
{
    // Takes the text from Setting_Xml, so what that function returns is exactly what is handed to
    // the file.
    return tx::atomic_save(file, Setting_Xml());
}
