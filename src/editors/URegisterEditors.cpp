#include "editors/URegisterEditors.h"

#include "core/ULinks.h"
#include "core/UMainActions.h"
#include "editors/UHTTPREST_Server.h"
#include "editors/UMQTT_Set_Topic.h"
#include "editors/UTopicTemplate.h"

#include <QPointer>

namespace {

template <class F>
void link(F*& global, const char* name, const char* form_class, QWidget* window)
{
    if (!global)
        global = new F(window);
    Links().forms[name] = global;
    QPointer<F> form = global;
    Main_Commands().Register_Set_Lang(form_class, [form] {
        if (form)
            form->Set_Lang();
    });
}

} // namespace

void Register_Editors(QWidget* window)
{
    link(FMQTT_Set_Topic, "FMQTT_Set_Topic", "TFMQTT_Set_Topic", window);
    // The template editor keeps the texts of program start; the editors
    // that use it open it themselves.
    if (!FTopicTemplate)
        FTopicTemplate = new TFTopicTemplate(window);
    link(FHTTPREST_Server, "FHTTPREST_Server", "TFHTTPREST_Server", window);
}
