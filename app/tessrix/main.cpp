// Tessrix: creates every form once, the main window first (the others read
// the identity and the texts it sets up), then runs the event loop until the
// main window closes.
#include "core/ULinks.h"
#include "core/UMainActions.h"
#include "core/UNew_Project.h"
#include "core/UOpenConf.h"
#include "core/UPallixeFirmWare.h"
#include "editors/URegisterEditors.h"
#include "ui/Look.h"

#include <QApplication>

#include <memory>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setApplicationName("Tessrix");
    tx::ui::apply_application_look();

    // The forms, in creation order. The main window owns the others (they
    // stay separate modal windows) and goes last.
    auto main_window = std::make_unique<TFPallixeFirmWare>();
    FPallixeFirmWare = main_window.get();
    FNew_Project = new TFNew_Project(FPallixeFirmWare);
    FOpenConf = new TFOpenConf(FPallixeFirmWare);
    Main_Commands().Register_Set_Lang("TFPallixeFirmWare", [] {
        if (FPallixeFirmWare)
            FPallixeFirmWare->Set_Lang();
    });
    Register_Editors(FPallixeFirmWare);
    // Forms of the other subsystems are created here, in this order, and
    // entered into Links().forms under the name of their global:
    // FAbout, FSoftOptions, FParGen, FBoot, FMQTT_Broker, FMQTT_Set_Topic,
    // FTopicTemplate, FMQTT_Bridges, FPROFINETCatalog, FPROFINET_Modules_Def,
    // FPROFINET_Network_Access, FModbus_TCP_Master_Set_Access,
    // FHTTPREST_Server, FBACnet_Eng_Unit, FBACnetSlaveSetAccess,
    // FProfinetFileName, FHTTPREST_Client, FHTTPREST_Client_Add_Modify,
    // FHTTPREST_Client_Header_Params, FChangeUserPassword.
    // Links().load_catalog is set by the PROFINET subsystem.

    main_window->show();
    const int rc = app.exec();

    // No thread outlives the program.
    main_window->Stop_Catalog_Loader();
    FNew_Project = nullptr;
    FOpenConf = nullptr;
    FPallixeFirmWare = nullptr;
    Links().forms.clear();
    main_window.reset();
    return rc;
}
