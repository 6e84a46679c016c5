#pragma once
// The commands behind the main window's buttons. The window is a launcher:
// each button opens a form of another part of the program or runs a command.
// Since the core library must not know those parts, the program fills a
// Main_Actions with what each button does; an action left empty does nothing
// (its form is not part of this build yet), and a compile step left empty
// fails, so nothing is ever reported as done that was not.
#include "core/UForms.h"  // Change_Language_Order

#include <functional>
#include <optional>
#include <string>
#include <vector>

enum class Main_Button {
    // work at any time
    Btn_New,
    Btn_Open,
    Btn_Close,
    Btn_Info,
    Btn_Opz,
    // need an open project
    Btn_Prm_Gen,
    Btn_Set_MQTT_Broker,
    Btn_MQTT_Set_Topic,
    Btn_MQTT_Set_Bridges,
    Btn_PROFINET_Master_Access,
    Btn_Modbus_Set_Access,
    Btn_BACnet_SetAccess,
    Btn_BACnet_EDE_File,
    Btn_HTTP_REST,
    Btn_PROFINET_XML,
    BtnChangeUserPass,
    Btn_CreateBin,
    // shown by some layouts, no command
    Btn_CAN_Rec_Frame,
    Btn_CAN_Send_Frame,
    Btn_SDO_Server_CANopen,
    Btn_SDO_Client_CANopen,
    Btn_PDO_CANopen,
    Btn_CANopen_EDS,
    Btn_DALI_Access,
    Btn_DNet_Net,
    Btn_DNet_Offset,
    Btn_DMX_Default,
    Btn_KNX_Access,
    Btn_PROFIBUS_GSD,
    Btn_SNMP_Trap,
    Btn_SNMP_MIB,
    Btn_SNMP_Manager_Access,
};

// The button of that control name (Btn_New, ...), if it is one.
std::optional<Main_Button> Main_Button_Named(const std::string& name);

// What the buttons do, filled by the program. Form openers show their form modally.
struct Main_Actions {
    std::function<void()> Create_New_Project;
    std::function<void()> Open_Project;
    std::function<void()> Close_Window;
    std::function<void()> Show_About;
    std::function<bool()> Show_Options;          // true when closed with OK
    std::function<void()> Save_Setting;
    std::function<void(bool)> Set_Update_Timer;  // enabled or not
    std::function<void()> Show_ParGen;
    std::function<void()> CheckConfBtn;
    std::function<void()> Show_MQTT_Broker;
    std::function<void()> Show_MQTT_Set_Topic;
    std::function<void()> Show_MQTT_Bridges;
    std::function<bool()> Catalog_Loading;       // the catalog loader still runs
    std::function<void()> Show_PROFINET_Network;
    std::function<void()> Show_Modbus_Set_Access;
    std::function<void()> Show_BACnet_SetAccess;
    std::function<void()> Show_HTTPREST_Client;
    std::function<void()> Show_HTTPREST_Server;
    std::function<void()> PROFINET_XML;
    std::function<void()> Show_ChangeUserPassword;
    std::function<void(const std::string&)> Create_BACnet_EDE_File;  // full file name
    std::function<bool()> Compose_Device_Files;  // true when the device files were written
    std::function<void(int form_type, int bacnet_type)> Show_Boot;  // bacnet_type -1: not set
    // An update program started elsewhere (the update form) still runs.
    std::function<bool()> Update_Program_Running;
};

// Names of the tool buttons of the programmable unit's step column, by the
// protocol of the project (compared exactly).
std::vector<std::string> Tools_300(const std::string& protocol);
// The protocol that lays out the steps: Select_Protocol_Name of the open
// project's ParGen_File; empty without a project or file, or when it does not parse.
std::string Step_Protocol();

// 0 for BACnet/IP, 1 for BACnet MS/TP, from the ordering code in ParGen_File.
int GetBacknetType();
// The BACnet variant an ordering code names: 1 for BACnet MS/TP, 0 for
// BACnet/IP (a code with "-IP-") and for a missing code.
int BACnet_Type_Of_Code(const std::optional<std::string>& code);

// The EDE file name: ".csv" is appended unless the name ends in ".CSV" in any case.
std::string EDE_File_Name(const std::string& chosen);

