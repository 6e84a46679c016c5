#include "profinet/URegisterPROFINET.h"

#include "core/ULinks.h"
#include "profinet/PROFINET_Catalog.h"
#include "profinet/UPROFINETCatalog.h"

void Register_PROFINET_Forms(QWidget*)
{
    Register_Form(Form_Id::FPROFINETCatalog, FPROFINETCatalog);
    // The catalog loader thread fills the program's one catalog.
    Links().load_catalog = [](const std::string& dir, std::stop_token stop) {
        tx::profinet::Load_Catalog(tx::profinet::Catalog_Root, dir, stop);
    };
}
