#pragma once
// The program's forms, one value each. The table Form_Table (UForms.cpp)
// gives each form its global and class name, in creation order; the program
// entry creates the registered forms in that order (Create_Forms,
// core/ULinks.h) and the main window's language change relabels the forms of
// Change_Language_Order.
//
// Adding a form:
//   1. its value here, at its place in the creation order;
//   2. its row in Form_Table (UForms.cpp), same place;
//   3. one registration in its subsystem's register function, e.g.
//        Register_Form(Form_Id::FMQTT_Broker, FMQTT_Broker);
//      (core/ULinks.h; the global is `TFMQTT_Broker* FMQTT_Broker`, made as
//      `new TFMQTT_Broker(owner)`). Editors register in Register_Editors
//      (src/editors/URegisterEditors.cpp), the device-file forms in
//      Link_Device_Files (app/tessrix/LinkDeviceFiles.cpp), the main window's
//      own forms in app/tessrix/main.cpp. A subsystem without such a function
//      yet adds Register_<Subsystem>_Forms(QWidget* window) to its forms
//      library and calls it in app/tessrix/main.cpp before Create_Forms.
// The step buttons of the main window already open the form of their value
// (TFPallixeFirmWare::Fill_Main_Actions); registering the form makes its
// button work. Every form listed here already has its value and row.
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

enum class Form_Id {
    FPallixeFirmWare,
    FNew_Project,
    FOpenConf,
    FAbout,
    FSoftOptions,
    FParGen,
    FBoot,
    FMQTT_Broker,
    FMQTT_Set_Topic,
    FTopicTemplate,
    FMQTT_Bridges,
    FPROFINETCatalog,
    FPROFINET_Modules_Def,
    FPROFINET_Network_Access,
    FPROFINET_Master_Access,
    FModbus_TCP_Master_Set_Access,
    FHTTPREST_Server,
    FBACnet_Eng_Unit,
    FBACnetSlaveSetAccess,
    FProfinetFileName,
    FHTTPREST_Client,
    FHTTPREST_Client_Add_Modify,
    FHTTPREST_Client_Header_Params,
    FChangeUserPassword,
    FGenerateKeys,
    FDownloadProgress,
};

struct Form_Info {
    Form_Id id;
    const char* global;      // name of the form's single instance ("FMQTT_Broker")
    const char* form_class;  // its class ("TFMQTT_Broker")
};

inline constexpr std::size_t Form_Count = static_cast<std::size_t>(Form_Id::FDownloadProgress) + 1;

// Every form, in creation order (the order of Form_Id).
extern const std::array<Form_Info, Form_Count> Form_Table;

inline constexpr std::size_t Form_Index(Form_Id id) { return static_cast<std::size_t>(id); }
const Form_Info& Info_Of(Form_Id id);
// The form whose global is `global`, if one is.
std::optional<Form_Id> Form_Named(std::string_view global);

// The language change relabels, in this order, the main window and these
// forms; the others keep the texts of their creation (the update form
// relabels itself each time it is shown).
inline constexpr std::array<Form_Id, 16> Change_Language_Order = {
    Form_Id::FPallixeFirmWare,
    Form_Id::FNew_Project,
    Form_Id::FOpenConf,
    Form_Id::FSoftOptions,
    Form_Id::FMQTT_Broker,
    Form_Id::FMQTT_Set_Topic,
    Form_Id::FMQTT_Bridges,
    Form_Id::FModbus_TCP_Master_Set_Access,
    Form_Id::FHTTPREST_Server,
    Form_Id::FBACnetSlaveSetAccess,
    Form_Id::FBACnet_Eng_Unit,
    Form_Id::FHTTPREST_Client,
    Form_Id::FHTTPREST_Client_Add_Modify,
    Form_Id::FHTTPREST_Client_Header_Params,
    Form_Id::FProfinetFileName,
    Form_Id::FChangeUserPassword,
};
