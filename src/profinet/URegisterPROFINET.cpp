#include "profinet/URegisterPROFINET.h"

#include "core/ULinks.h"
#include "profinet/PROFINET_Catalog.h"
#include "profinet/UPROFINETCatalog.h"
#include "profinet/UPROFINET_Modules_Def.h"
#include "profinet/UPROFINET_Network_Access.h"

void Register_PROFINET_Forms(QWidget*)
{
    Register_Form(Form_Id::FPROFINETCatalog, FPROFINETCatalog);
    Register_Form(Form_Id::FPROFINET_Modules_Def, FPROFINET_Modules_Def);
    Register_Form(Form_Id::FPROFINET_Network_Access, FPROFINET_Network_Access);
    // The catalog loader thread fills the program's one catalog.
    Links().load_catalog = [](const std::string& dir, std::stop_token stop) {
        tx::profinet::Load_Catalog(tx::profinet::Catalog_Root, dir, stop);
    };
}
