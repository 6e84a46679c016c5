#include "editors/URegisterEditors.h"

#include "core/ULinks.h"
#include "core/UMainActions.h"
#include "editors/UHTTPREST_Client.h"
#include "editors/UHTTPREST_Client_Add_Modify.h"
#include "editors/UHTTPREST_Client_Header_Params.h"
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

    if (!FHTTPREST_Client_Add_Modify)
        FHTTPREST_Client_Add_Modify = new TFHTTPREST_Client_Add_Modify(window);
    if (!FHTTPREST_Client_Header_Params)
        FHTTPREST_Client_Header_Params = new TFHTTPREST_Client_Header_Params(window);
    if (!FHTTPREST_Client)
        FHTTPREST_Client = new TFHTTPREST_Client(FHTTPREST_Client_Add_Modify, FHTTPREST_Client_Header_Params, window);
    const std::pair<const char*, tx::ui::Form*> client_forms[] = {
        {"HTTPREST_Client", FHTTPREST_Client},
        {"HTTPREST_Client_Add_Modify", FHTTPREST_Client_Add_Modify},
        {"HTTPREST_Client_Header_Params", FHTTPREST_Client_Header_Params}};
    for (const auto& [name, form] : client_forms) {
        Links().forms[std::string("F") + name] = form;
        QPointer<tx::ui::Form> f = form;
        Main_Commands().Register_Set_Lang(std::string("TF") + name, [f] {
            if (f)
                f->Set_Lang();
        });
    }
}
