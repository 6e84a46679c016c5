#include "editors/URegisterEditors.h"

#include "core/ULinks.h"
#include "core/UMainCommands.h"
#include "editors/UHTTPREST_Server.h"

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
}
