#include "editors/URegisterEditors.h"

#include "core/ULinks.h"
#include "editors/UBACnetSlaveSetAccess.h"
#include "editors/UBACnet_EDE_File.h"
#include "editors/UBACnet_Eng_Unit.h"
#include "editors/UHTTPREST_Client.h"
#include "editors/UHTTPREST_Client_Add_Modify.h"
#include "editors/UHTTPREST_Client_Header_Params.h"
#include "editors/UHTTPREST_Server.h"
#include "editors/UMQTT_Bridges.h"
#include "editors/UMQTT_Broker.h"
#include "editors/UMQTT_Set_Topic.h"
#include "editors/UModbus_TCP_Master_Set_Access.h"
#include "editors/UTopicTemplate.h"
#include "ui/MessageBox.h"

#include <QPointer>

void Register_Editors(QWidget* window)
{
    // One line per editor form; the program creates them in creation order.
    Register_Form(Form_Id::FMQTT_Broker, FMQTT_Broker);
    Register_Form(Form_Id::FMQTT_Set_Topic, FMQTT_Set_Topic);
    Register_Form(Form_Id::FMQTT_Bridges, FMQTT_Bridges);
    // The template editor keeps the texts of program start; the editors
    // that use it open it themselves.
    Register_Form(Form_Id::FTopicTemplate, FTopicTemplate);
    Register_Form(Form_Id::FModbus_TCP_Master_Set_Access, FModbus_TCP_Master_Set_Access);
    Register_Form(Form_Id::FHTTPREST_Server, FHTTPREST_Server);
    // The unit picker is opened by the BACnet objects editor.
    Register_Form(Form_Id::FBACnet_Eng_Unit, FBACnet_Eng_Unit);
    Register_Form(Form_Id::FBACnetSlaveSetAccess, FBACnetSlaveSetAccess);
    // The client editor holds its two dialogs, so they are made with it.
    Register_Form(Form_Id::FHTTPREST_Client, [](QWidget* owner) -> tx::ui::Form* {
        Create_Form(Form_Id::FHTTPREST_Client_Add_Modify, owner);
        Create_Form(Form_Id::FHTTPREST_Client_Header_Params, owner);
        return FHTTPREST_Client =
                   new TFHTTPREST_Client(FHTTPREST_Client_Add_Modify, FHTTPREST_Client_Header_Params, owner);
    });
    Register_Form(Form_Id::FHTTPREST_Client_Add_Modify, FHTTPREST_Client_Add_Modify);
    Register_Form(Form_Id::FHTTPREST_Client_Header_Params, FHTTPREST_Client_Header_Params);

    // The EDE export has no window of its own; a failure is shown over the
    // main window.
    QPointer<QWidget> owner = window;
    Links().create_bacnet_ede_file = [owner](const std::string& file) {
        if (tx::Status st = bacnet_ede::Create_BACnet_EDE_File(file); !st)
            tx::ui::show_error(owner, QString::fromStdString(st.message));
    };
}
