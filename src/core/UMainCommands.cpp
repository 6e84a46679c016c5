// The commands behind the main window's buttons. Every button of the window
// emits Button_Clicked(name) and then runs Btn_Click(name): this file is the
// one place where a button gets its command. New, Open and Close work at any
// time; every other button first needs an open project. The forms of other
// subsystems are reached through Links() (core/ULinks.h).
#include "core/UPallixeFirmWare.h"

#include "core/ULinks.h"
#include "core/UQt.h"
#include "core/UStepLayout.h"
#include "ui/MessageBox.h"

#include <set>

void TFPallixeFirmWare::Btn_Click(const std::string& name)
{
    if (name == "Btn_New") {
        Create_New_Project();
        return;
    }
    if (name == "Btn_Open") {
        Open_Project();
        return;
    }
    if (name == "Btn_Close") {
        close();
        return;
    }
    if (name == "Btn_Info" || name == "Btn_Opz")
        return;  // the About and options forms are linked in by their subsystem

    // Every other button needs an open project.
    if (Project_Dir.empty()) {
        tx::ui::show_error(this, QLang(18));
        return;
    }
    if (name == "Btn_Prm_Gen") {
        // Whatever the editor's result, the step list follows the parameter file.
        Show_Linked_Form("FParGen");
        CheckConfBtn();
        return;
    }
}

void TFPallixeFirmWare::CheckConfBtn()
{
    if (Product_Type != 300)
        return;
    HideBtn();
    Lay_Out_Tools({});
}
