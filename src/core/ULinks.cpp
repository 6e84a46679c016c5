#include "core/ULinks.h"

#include "core/UPallixeFirmWare.h"

Subsystem_Links& Links()
{
    static Subsystem_Links links;
    return links;
}

void Register_Form(Form_Id id, Form_Factory make) { Links().factories[Form_Index(id)] = std::move(make); }

void Create_Forms(QWidget* owner)
{
    Subsystem_Links& links = Links();
    for (const Form_Info& info : Form_Table) {
        const Form_Factory& make = links.factories[Form_Index(info.id)];
        if (make && !links.forms[info.id])
            links.forms[info.id] = make(owner);
    }
}

tx::ui::Form* Linked_Form(Form_Id id) { return Links().forms[id]; }

int Show_Linked_Form(Form_Id id)
{
    tx::ui::Form* f = Linked_Form(id);
    return f ? f->show_modal() : -1;
}

void Change_Language()
{
    for (Form_Id id : Change_Language_Order) {
        if (id == Form_Id::FPallixeFirmWare) {
            if (FPallixeFirmWare)
                FPallixeFirmWare->Set_Lang();
        } else if (tx::ui::Form* f = Linked_Form(id)) {
            f->Set_Lang();
        }
    }
}
