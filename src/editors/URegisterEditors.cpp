#include "editors/URegisterEditors.h"

#include "core/ULinks.h"
#include "core/UMainCommands.h"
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

namespace {

template <class F>
void link(F*& global, const char* name, const char* form_class, QWidget* window)
{
    if (!global)
        global = new F(window);
    Links().forms[name] = global;
    QPointer<F> form = global;
    Main_Commands().Register_Set_Lang(form_class, [form] {
        if (form)
            form->Set_Lang();
    });
}

} // namespace

void Register_Editors(QWidget* window)
{
    link(FMQTT_Broker, "FMQTT_Broker", "TFMQTT_Broker", window);
    link(FMQTT_Set_Topic, "FMQTT_Set_Topic", "TFMQTT_Set_Topic", window);
    link(FMQTT_Bridges, "FMQTT_Bridges", "TFMQTT_Bridges", window);
    // The template editor keeps the texts of program start; the editors
    // that use it open it themselves.
    if (!FTopicTemplate)
        FTopicTemplate = new TFTopicTemplate(window);
    link(FHTTPREST_Server, "FHTTPREST_Server", "TFHTTPREST_Server", window);
    link(FModbus_TCP_Master_Set_Access, "FModbus_TCP_Master_Set_Access", "TFModbus_TCP_Master_Set_Access", window);
    link(FBACnetSlaveSetAccess, "FBACnetSlaveSetAccess", "TFBACnetSlaveSetAccess", window);
    // The unit picker is opened by the BACnet objects editor.
    link(FBACnet_Eng_Unit, "FBACnet_Eng_Unit", "TFBACnet_Eng_Unit", window);
    link(FHTTPREST_Client_Add_Modify, "FHTTPREST_Client_Add_Modify", "TFHTTPREST_Client_Add_Modify", window);
    link(FHTTPREST_Client_Header_Params, "FHTTPREST_Client_Header_Params", "TFHTTPREST_Client_Header_Params", window);
    if (!FHTTPREST_Client)
        FHTTPREST_Client = new TFHTTPREST_Client(FHTTPREST_Client_Add_Modify, FHTTPREST_Client_Header_Params, window);
    Links().forms["FHTTPREST_Client"] = FHTTPREST_Client;
    QPointer<TFHTTPREST_Client> client = FHTTPREST_Client;
    Main_Commands().Register_Set_Lang("TFHTTPREST_Client", [client] {
        if (client)
            client->Set_Lang();
    });

    // The EDE export has no window of its own; a failure is shown over the
    // main window.
    QPointer<QWidget> owner = window;
    Links().create_bacnet_ede_file = [owner](const std::string& file) {
        if (tx::Status st = bacnet_ede::Create_BACnet_EDE_File(file); !st)
            tx::ui::show_error(owner, QString::fromStdString(st.message));
    };
}
