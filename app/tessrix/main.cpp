// Tessrix: creates every form once, the main window first (the others read
// the identity and the texts it sets up), then runs the event loop until the
// main window closes.
#include "LinkDeviceFiles.h"
#include "core/UAbout.h"
#include "core/ULinks.h"
#include "core/UMainCommands.h"
#include "core/UNew_Project.h"
#include "core/UOpenConf.h"
#include "core/UPallixeFirmWare.h"
#include "core/USoftOptions.h"
#include "devicefiles/UBoot.h"
#include "devicefiles/UChangeUserPassword.h"
#include "editors/URegisterEditors.h"
#include "pargen/UParGen.h"
#include "profinet/PROFINET_Catalog.h"
#include "profinet/UPROFINETCatalog.h"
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
    FAbout = new TFAbout(FPallixeFirmWare);
    FSoftOptions = new TFSoftOptions(FPallixeFirmWare);
    FSoftOptions->Timer_Update = FPallixeFirmWare->Timer_Update;
    FParGen = new TFParGen(FPallixeFirmWare);
    auto* FBoot = new TFBoot(FPallixeFirmWare);
    Links().forms["FAbout"] = FAbout;
    Links().forms["FSoftOptions"] = FSoftOptions;
    Links().forms["FParGen"] = FParGen;
    Links().forms["FBoot"] = FBoot;
    // The language change relabels these forms (and the editors registered below).
    Main_Commands().Register_Set_Lang("TFPallixeFirmWare", [] { FPallixeFirmWare->Set_Lang(); });
    Main_Commands().Register_Set_Lang("TFNew_Project", [] { FNew_Project->Set_Lang(); });
    Main_Commands().Register_Set_Lang("TFOpenConf", [] { FOpenConf->Set_Lang(); });
    Main_Commands().Register_Set_Lang("TFSoftOptions", [] { FSoftOptions->Set_Lang(); });
    FSoftOptions->Change_Language = [] { Main_Commands().Change_Language(); };
    Register_Editors(FPallixeFirmWare);
    Link_Device_Files(FPallixeFirmWare, FBoot);
    auto* FChangeUserPassword = new TFChangeUserPassword(FPallixeFirmWare);
    Links().forms["FChangeUserPassword"] = FChangeUserPassword;
    Main_Commands().Register_Set_Lang("TFChangeUserPassword", [FChangeUserPassword] { FChangeUserPassword->Set_Lang(); });
    // The forms still to come are created here, in this order, and entered
    // into Links().forms under the name of their global:
    // FMQTT_Broker, FMQTT_Set_Topic,
    // FTopicTemplate, FMQTT_Bridges, FPROFINETCatalog, FPROFINET_Modules_Def,
    // FPROFINET_Network_Access, FModbus_TCP_Master_Set_Access,
    // FHTTPREST_Server, FBACnet_Eng_Unit, FBACnetSlaveSetAccess,
    // FProfinetFileName, FHTTPREST_Client, FHTTPREST_Client_Add_Modify,
    // FHTTPREST_Client_Header_Params (FChangeUserPassword, the last one, is above).
    FPROFINETCatalog = new TFPROFINETCatalog(FPallixeFirmWare);
    Links().forms["FPROFINETCatalog"] = FPROFINETCatalog;
    // The catalog loader thread fills the program's one catalog.
    Links().load_catalog = [](const std::string& dir, std::stop_token stop) {
        tx::profinet::Load_Catalog(tx::profinet::Catalog_Root, dir, stop);
    };

    main_window->show();
    const int rc = app.exec();

    // No thread outlives the program.
    main_window->Stop_Catalog_Loader();
    FNew_Project = nullptr;
    FOpenConf = nullptr;
    FParGen = nullptr;
    FAbout = nullptr;
    FSoftOptions = nullptr;
    FPROFINETCatalog = nullptr;
    FPallixeFirmWare = nullptr;
    Links().forms.clear();
    main_window.reset();
    return rc;
}
