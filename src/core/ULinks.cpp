#include "core/ULinks.h"

#include "core/UPallixeFirmWare.h"

Subsystem_Links& Links()
{
    static Subsystem_Links links;
    return links;
}

void Register_Form(Form_Id id, Form_Factory make) { Links().factories[Form_Index(id)] = std::move(make); }

tx::ui::Form* Create_Form(Form_Id id, QWidget* owner)
{
    Subsystem_Links& links = Links();
    if (!links.forms[id]) {
        // A copy: a factory may register further forms while it runs.
        const Form_Factory make = links.factories[Form_Index(id)];
        if (make)
            links.forms[id] = make(owner);
    }
    return links.forms[id];
}

void Create_Forms(QWidget* owner)
{
    for (const Form_Info& info : Form_Table)
        Create_Form(info.id, owner);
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
        } else if (tx::ui::Form* f = Linked_Form(id); f && f->built()) {
            // A form not built yet takes the language when it is built.
            f->Set_Lang();
        }
    }
}
