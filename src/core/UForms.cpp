/*
 * Ties each form's enum value to the names of its global and its class. The rows are fixed and
 * checked at compile time, so a lookup by value can index the table directly, while a lookup by
 * name scans it.
 */
#include "core/UForms.h"

// Derives both strings from one identifier, so they cannot drift apart: FBoot gives "FBoot" and,
// by joining adjacent literals, "TFBoot".
#define TX_FORM(name) Form_Info{Form_Id::name, #name, "T" #name}

namespace {

constexpr std::array<Form_Info, Form_Count> kForms = {{
    TX_FORM(FPallixeFirmWare),
    TX_FORM(FNew_Project),
    TX_FORM(FOpenConf),
    TX_FORM(FAbout),
    TX_FORM(FSoftOptions),
    TX_FORM(FParGen),
    TX_FORM(FBoot),
    TX_FORM(FMQTT_Broker),
    TX_FORM(FMQTT_Set_Topic),
    TX_FORM(FTopicTemplate),
    TX_FORM(FMQTT_Bridges),
    TX_FORM(FPROFINETCatalog),
    TX_FORM(FPROFINET_Modules_Def),
    TX_FORM(FPROFINET_Network_Access),
    TX_FORM(FPROFINET_Master_Access),
    TX_FORM(FModbus_TCP_Master_Set_Access),
    TX_FORM(FHTTPREST_Server),
    TX_FORM(FBACnet_Eng_Unit),
    TX_FORM(FBACnetSlaveSetAccess),
    TX_FORM(FProfinetFileName),
    TX_FORM(FHTTPREST_Client),
    TX_FORM(FHTTPREST_Client_Add_Modify),
    TX_FORM(FHTTPREST_Client_Header_Params),
    TX_FORM(FChangeUserPassword),
    TX_FORM(FGenerateKeys),
    TX_FORM(FDownloadProgress),
}};

#undef TX_FORM

// A value of Form_Id without its row, or rows out of order, stop the build.
constexpr bool rows_follow_the_enum()
{
    // A forgotten row leaves a zero-filled element at the end, whose null global fails this test;
    // a surplus row already fails to compile.
    for (std::size_t i = 0; i < kForms.size(); ++i)
        if (Form_Index(kForms[i].id) != i || kForms[i].global == nullptr)
            return false;
    return true;
}
static_assert(rows_follow_the_enum(), "Form_Table needs one row per Form_Id, in the order of Form_Id");

} // namespace

const std::array<Form_Info, Form_Count> Form_Table = kForms;

const Form_Info& Info_Of(Form_Id id) { return Form_Table[Form_Index(id)]; }

// Compares contents exactly, case included: "FBoot" is found, "TFBoot" and "fboot" are not.
std::optional<Form_Id> Form_Named(std::string_view global)
{
    for (const Form_Info& f : Form_Table)
        if (global == f.global)
            return f.id;
    return std::nullopt;
}
