#include "editors/URegisterEditors.h"

#include "core/UMainCommands.h"
#include "editors/UHTTPREST_Server.h"

#include <QPointer>

void Register_Editors(TMainCommands& commands, QWidget* window)
{
    if (!FHTTPREST_Server)
        FHTTPREST_Server = new TFHTTPREST_Server(window);
    QPointer<TFHTTPREST_Server> server = FHTTPREST_Server;
    commands.actions.Show_HTTPREST_Server = [server] {
        if (server)
            server->exec();
    };
    commands.Register_Set_Lang("TFHTTPREST_Server", [server] {
        if (server)
            server->Set_Lang();
    });
}
