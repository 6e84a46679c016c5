#include "editors/URegisterEditors.h"

#include "core/ULinks.h"
#include "core/UMainActions.h"
#include "editors/UBACnet_EDE_File.h"
#include "editors/UHTTPREST_Server.h"
#include "ui/MessageBox.h"

#include <QPointer>

void Register_Editors(QWidget* window)
{
    if (!FHTTPREST_Server)
        FHTTPREST_Server = new TFHTTPREST_Server(window);
    Links().forms["FHTTPREST_Server"] = FHTTPREST_Server;
    QPointer<TFHTTPREST_Server> server = FHTTPREST_Server;
    Main_Commands().Register_Set_Lang("TFHTTPREST_Server", [server] {
        if (server)
            server->Set_Lang();
    });

    // The EDE export has no window of its own; a failure is shown over the
    // main window.
    QPointer<QWidget> owner = window;
    Links().create_bacnet_ede_file = [owner](const std::string& file) {
        if (tx::Status st = bacnet_ede::Create_BACnet_EDE_File(file); !st)
            tx::ui::show_error(owner, QString::fromStdString(st.message));
    };
}
