#include "core/ULinks.h"

#include "ui/Form.h"

Subsystem_Links& Links()
{
    static Subsystem_Links links;
    return links;
}

QDialog* Linked_Form(const std::string& name)
{
    auto it = Links().forms.find(name);
    return it == Links().forms.end() ? nullptr : it->second;
}

int Show_Linked_Form(const std::string& name)
{
    QDialog* d = Linked_Form(name);
    if (!d)
        return -1;
    if (auto* f = qobject_cast<tx::ui::Form*>(d))
        return f->show_modal();
    return d->exec();
}
