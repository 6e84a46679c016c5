// The commands behind the main window's buttons. Every button of the window
// emits Button_Clicked(name) and then runs Btn_Click(name): this file is the
// one place where a button gets its command. What each button does is in
// UMainActions; here the window hands it its forms (reached through Links(),
// core/ULinks.h, by the name of their global), its settings and its own
// commands.
#include "core/UPallixeFirmWare.h"

#include "core/ULinks.h"
#include "core/UMainActions.h"
#include "core/UQt.h"
#include "core/USettingFile.h"
#include "core/UStepLayout.h"
#include "ui/MessageBox.h"
#include "ui/Spinner.h"
#include "core/UUpdateTimer.h"

#include <QDialog>

namespace {

std::function<void()> form(const char* name)
{
    return [name] { Show_Linked_Form(name); };
}

} // namespace

void TFPallixeFirmWare::Btn_Click(const std::string& name)
{
    const auto button = Main_Button_Named(name);
    if (!button)
        return;
    TMainCommands& commands = Main_Commands();
    commands.set_window(this);
    Main_Actions& a = commands.actions;
    a.Create_New_Project = [this] { Create_New_Project(); };
    a.Open_Project = [this] { Open_Project(); };
    a.Close_Window = [this] { close(); };
    a.Show_About = form("FAbout");
    a.Show_Options = [] { return Show_Linked_Form("FSoftOptions") == QDialog::Accepted; };
    a.Save_Setting = [this] {
        if (tx::Status st = Save_Setting(Setting_File_Path()); !st)
            tx::ui::show_error(this, QStr(st.message));
    };
    a.Set_Update_Timer = [this](bool) { Timer_Update->Switch(Opt_Enable_Internet, Opt_Enable_Update); };
    a.Show_ParGen = form("FParGen");
    a.CheckConfBtn = [this] { CheckConfBtn(); };
    a.Show_MQTT_Broker = form("FMQTT_Broker");
    a.Show_MQTT_Set_Topic = form("FMQTT_Set_Topic");
    a.Show_MQTT_Bridges = form("FMQTT_Bridges");
    a.Catalog_Loading = [this] { return ILoadCat->isVisible(); };
    a.Show_PROFINET_Network = form("FPROFINET_Network_Access");
    a.Show_Modbus_Set_Access = form("FModbus_TCP_Master_Set_Access");
    a.Show_BACnet_SetAccess = form("FBACnetSlaveSetAccess");
    a.Show_HTTPREST_Client = form("FHTTPREST_Client");
    a.Show_HTTPREST_Server = form("FHTTPREST_Server");
    a.Show_ChangeUserPassword = form("FChangeUserPassword");
    a.PROFINET_XML = Links().profinet_xml;
    a.Create_BACnet_EDE_File = Links().create_bacnet_ede_file;
    a.Compose_Device_Files = Links().compose_device_files;
    a.Show_Boot = Links().show_update_form;
    a.Update_Program_Running = Links().update_program_running;
    commands.Btn_Click(*button);
}

void TFPallixeFirmWare::CheckConfBtn()
{
    if (Product_Type != 300)
        return;
    HideBtn();
    Lay_Out_Tools(Tools_300(Step_Protocol()));
}
