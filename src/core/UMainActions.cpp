/*
 * Answers what the main window must know before it acts: which button a control name means, which
 * protocol and BACnet variant the project uses, and what an export file is called. Nothing is kept
 * between calls. The BACnet variant is read from ParGen_File anew each time, so it follows the
 * file as last saved.
 */
#include "core/UMainActions.h"

#include "core/UChecks.h"
#include "core/UComon.h"
#include "platform/Strings.h"
#include "platform/Xml.h"

#include <filesystem>

namespace {

// The error_code overload makes a failed lookup read as false instead of throwing. A folder of
// that name does not count as a file.
bool exists(const std::string& path)
{
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

} // namespace

// The strings are control names that Main_Button_Named understands, so both must change together.
// An unlisted protocol gives no tool buttons.
std::vector<std::string> Tools_300(const std::string& protocol)
{
    if (protocol == "MQTT Broker")
        return {"Btn_Set_MQTT_Broker", "Btn_MQTT_Set_Bridges"};
    if (protocol == "PROFINET Slave")
        return {"Btn_PROFINET_XML"};
    return {};
}

std::optional<Main_Button> Main_Button_Named(const std::string& name)
{
    using B = Main_Button;
    // Kept by hand beside the enum: a Main_Button value without a row here cannot be found by its
    // name.
    static const std::pair<const char*, B> names[] = {
        {"Btn_New", B::Btn_New},
        {"Btn_Open", B::Btn_Open},
        {"Btn_Close", B::Btn_Close},
        {"Btn_Info", B::Btn_Info},
        {"Btn_Opz", B::Btn_Opz},
        {"Btn_Prm_Gen", B::Btn_Prm_Gen},
        {"Btn_Set_MQTT_Broker", B::Btn_Set_MQTT_Broker},
        {"Btn_MQTT_Set_Topic", B::Btn_MQTT_Set_Topic},
        {"Btn_MQTT_Set_Bridges", B::Btn_MQTT_Set_Bridges},
        {"Btn_PROFINET_Master_Access", B::Btn_PROFINET_Master_Access},
        {"Btn_Modbus_Set_Access", B::Btn_Modbus_Set_Access},
        {"Btn_BACnet_SetAccess", B::Btn_BACnet_SetAccess},
        {"Btn_BACnet_EDE_File", B::Btn_BACnet_EDE_File},
        {"Btn_HTTP_REST", B::Btn_HTTP_REST},
        {"Btn_PROFINET_XML", B::Btn_PROFINET_XML},
        {"BtnChangeUserPass", B::BtnChangeUserPass},
        {"Btn_CreateBin", B::Btn_CreateBin},
        {"Btn_CAN_Rec_Frame", B::Btn_CAN_Rec_Frame},
        {"Btn_CAN_Send_Frame", B::Btn_CAN_Send_Frame},
        {"Btn_SDO_Server_CANopen", B::Btn_SDO_Server_CANopen},
        {"Btn_SDO_Client_CANopen", B::Btn_SDO_Client_CANopen},
        {"Btn_PDO_CANopen", B::Btn_PDO_CANopen},
        {"Btn_CANopen_EDS", B::Btn_CANopen_EDS},
        {"Btn_DALI_Access", B::Btn_DALI_Access},
        {"Btn_DNet_Net", B::Btn_DNet_Net},
        {"Btn_DNet_Offset", B::Btn_DNet_Offset},
        {"Btn_DMX_Default", B::Btn_DMX_Default},
        {"Btn_KNX_Access", B::Btn_KNX_Access},
        {"Btn_PROFIBUS_GSD", B::Btn_PROFIBUS_GSD},
        {"Btn_SNMP_Trap", B::Btn_SNMP_Trap},
        {"Btn_SNMP_MIB", B::Btn_SNMP_MIB},
        {"Btn_SNMP_Manager_Access", B::Btn_SNMP_Manager_Access},
    };
    for (const auto& [n, b] : names)
        if (name == n)
            return b;
    return std::nullopt;
}

// Both tests are needed: a path left in ParGen_File yields no protocol while no project is open.
std::string Step_Protocol()
{
    if (Project_Dir.empty() || !exists(ParGen_File))
        return {};
    return Get_Protocol_Name();
}

// 0 is also the answer when the file is absent or does not parse, so callers cannot tell these
// cases from BACnet/IP.
int GetBacknetType()
{
    if (!exists(ParGen_File))
        return 0;
    pugi::xml_document doc;
    if (!tx::xml::load_file(doc, ParGen_File))
        return 0;
    // Nodes such as a declaration or a comment may precede the root element, so they are skipped.
    pugi::xml_node first = doc.first_child();
    while (first && first.type() != pugi::node_element)
        first = first.next_sibling();
    return BACnet_Type_Of_Code(tx::xml::child_text(first, "Select_Product_Code"));
}

// The search is case-sensitive: "A-IP-1" gives 0, "A-1" gives 1. An empty code that is present
// also gives 1, unlike a missing one.
int BACnet_Type_Of_Code(const std::optional<std::string>& code)
{
    if (!code)
        return 0;
    return code->find("-IP-") != std::string::npos ? 0 : 1;
}

// Shorter names are compared whole, since size() - 4 would wrap around and substr would throw.
// "plant.Csv" stays as it is, "plant.txt" becomes "plant.txt.csv".
std::string EDE_File_Name(const std::string& chosen)
{
    const std::string tail = tx::upper_ascii(chosen.size() >= 4 ? chosen.substr(chosen.size() - 4) : chosen);
    return tail == ".CSV" ? chosen : chosen + ".csv";
}
