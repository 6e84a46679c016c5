// Tessrix: makes the main window first (the other forms read the identity and
// the texts it sets up), then every other form once, in creation order
// (core/UForms.h), and runs the event loop until the main window closes.
// With TESSRIX_QUIT_ON_SHOW set, the program prints "shown <width>x<height>"
// and quits as soon as the main window has been shown the first time (the
// start-up benchmark times the programs that way); a second line says how
// many of the other forms had built their controls by then ("forms built:
// 0 of 24"; each builds them when first needed).
#include "LinkDeviceFiles.h"
#include "core/UAbout.h"
#include "core/ULinks.h"
#include "core/UNew_Project.h"
#include "core/UOpenConf.h"
#include "core/UPallixeFirmWare.h"
#include "core/USoftOptions.h"
#include "editors/URegisterEditors.h"
#include "pargen/UParGen.h"
#include "profinet/UPROFINETCatalog.h"
#include "profinet/UPROFINET_Modules_Def.h"
#include "profinet/UPROFINET_Network_Access.h"
#include "profinet/URegisterPROFINET.h"
#include "ui/Look.h"

#include <QApplication>
#include <QEvent>

#include <cstdio>

#include <memory>
#include <string>

namespace {

// Prints the line and quits at the watched window's first show.
class Quit_On_Show : public QObject {
public:
    explicit Quit_On_Show(QWidget* window) : QObject(window), window_(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched == window_ && e->type() == QEvent::Show) {
            window_->removeEventFilter(this);
            std::printf("shown %dx%d\n", window_->width(), window_->height());
            int made = 0, built = 0;
            std::string names;
            for (const Form_Info& info : Form_Table)
                if (tx::ui::Form* f = Linked_Form(info.id)) {
                    ++made;
                    if (f->built()) {
                        ++built;
                        names += std::string(" ") + info.global;
                    }
                }
            std::printf("forms built: %d of %d%s\n", built, made, names.c_str());
            std::fflush(stdout);
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        }
        return false;
    }

private:
    QWidget* window_;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setApplicationName("Tessrix");
    tx::ui::apply_application_look();

    // The main window owns the other forms (they stay separate modal windows).
    auto main_window = std::make_unique<TFPallixeFirmWare>();
    FPallixeFirmWare = main_window.get();

    // Every form of the program, registered by its subsystem; Create_Forms
    // makes them in creation order.
    Register_Form(Form_Id::FNew_Project, FNew_Project);
    Register_Form(Form_Id::FOpenConf, FOpenConf);
    Register_Form(Form_Id::FAbout, FAbout);
    Register_Form(Form_Id::FSoftOptions, [](QWidget* owner) -> tx::ui::Form* {
        FSoftOptions = new TFSoftOptions(owner);
        FSoftOptions->Timer_Update = FPallixeFirmWare->Timer_Update;
        FSoftOptions->Change_Language = [] { Change_Language(); };
        return FSoftOptions;
    });
    Register_Form(Form_Id::FParGen, FParGen);
    Register_Editors(FPallixeFirmWare);
    Link_Device_Files(FPallixeFirmWare);
    Register_PROFINET_Forms(FPallixeFirmWare);
    Create_Forms(FPallixeFirmWare);

    if (qEnvironmentVariableIsSet("TESSRIX_QUIT_ON_SHOW"))
        new Quit_On_Show(main_window.get());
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
    FPROFINET_Modules_Def = nullptr;
    FPROFINET_Network_Access = nullptr;
    FPallixeFirmWare = nullptr;
    Links().forms.clear();
    main_window.reset();
    return rc;
}
