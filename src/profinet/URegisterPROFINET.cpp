#include "profinet/URegisterPROFINET.h"

#include "core/ULinks.h"
#include "profinet/PROFINET_Catalog.h"
#include "profinet/UPROFINETCatalog.h"
#include "profinet/UPROFINET_Master_Access.h"
#include "profinet/UPROFINET_Modules_Def.h"
#include "profinet/UPROFINET_Network_Access.h"
#include "profinet/UProfinetFileName.h"

#include <QPointer>

void Register_PROFINET_Forms(QWidget* window)
{
    Register_Form(Form_Id::FPROFINETCatalog, FPROFINETCatalog);
    Register_Form(Form_Id::FPROFINET_Modules_Def, FPROFINET_Modules_Def);
    // The main window's PROFINET Access command opens it.
    Register_Form(Form_Id::FPROFINET_Network_Access, FPROFINET_Network_Access);
    // Made at start like every form; no command of the program opens it.
    Register_Form(Form_Id::FPROFINET_Master_Access,
                  [](QWidget* owner) -> tx::ui::Form* { return new TFPROFINET_Master_Access(owner); });
    Register_Form(Form_Id::FProfinetFileName,
                  [](QWidget* owner) -> tx::ui::Form* { return new TFProfinetFileName(owner); });
    // The main window's PROFINET XML command: the file name, then the file.
    QPointer<QWidget> parent = window;
    Links().profinet_xml = [parent] {
        if (auto* form = qobject_cast<TFProfinetFileName*>(Linked_Form(Form_Id::FProfinetFileName)))
            PROFINET_XML_Command(parent, *form);
    };
    // The catalog loader thread fills the program's one catalog.
    Links().load_catalog = [](const std::string& dir, std::stop_token stop) {
        tx::profinet::Load_Catalog(tx::profinet::Catalog_Root, dir, stop);
    };
}
