#pragma once
// How the main window reaches the forms and services of the other
// subsystems without linking against them. Each subsystem registers its
// forms (Register_Form) and services; the program entry then creates every
// registered form once, in creation order (Create_Forms).
//
// Registering a form (see core/UForms.h for the whole recipe):
//     Register_Form(Form_Id::FMQTT_Broker, FMQTT_Broker);
// Its main-window button then opens it, and when the form is in
// Change_Language_Order its Set_Lang runs at a language change.
#include "core/UForms.h"
#include "ui/Form.h"

#include <QPointer>

#include <array>
#include <functional>
#include <stop_token>
#include <string>

class QWidget;

// Makes the single instance of a form, owned by `owner` (the main window),
// and sets the form's global.
using Form_Factory = std::function<tx::ui::Form*(QWidget* owner)>;

// The program's forms by Form_Id; a form that is destroyed reads as nullptr.
class Linked_Forms {
public:
    QPointer<tx::ui::Form>& operator[](Form_Id id) { return forms_[Form_Index(id)]; }
    tx::ui::Form* operator[](Form_Id id) const { return forms_[Form_Index(id)]; }
    void clear() { forms_.fill(nullptr); }

private:
    std::array<QPointer<tx::ui::Form>, Form_Count> forms_{};
};

struct Subsystem_Links {
    // Fills the PROFINET catalog from the GSDML files of a folder. Runs on the
    // catalog loader thread; `stop` asks it to end early (program exit).
    std::function<void(const std::string& dir, std::stop_token stop)> load_catalog;

    // The single instances of the forms, and what makes each before it exists.
    Linked_Forms forms;
    std::array<Form_Factory, Form_Count> factories{};

    // Services of the other subsystems, each set by the subsystem that
    // provides it; one left empty does nothing (a compile step fails).
    // The device-file compile step: true when the device files were written.
    std::function<bool()> compose_device_files;
    // Shows the update form with its Form_Type and BACnetType (-1: not set).
    std::function<void(int form_type, int bacnet_type)> show_update_form;
    // The EDE export into that file, and the GSDML file command.
    std::function<void(const std::string& file)> create_bacnet_ede_file;
    std::function<void()> profinet_xml;
    // True while an update program started by the update form still runs:
    // a new update would rewrite the bin folder under it.
    std::function<bool()> update_program_running;
    // The main window's hidden test button: starts the test update path.
    std::function<void()> test_update_button;
};

Subsystem_Links& Links();

// Enters what makes the form `id`; Create_Forms calls it.
void Register_Form(Form_Id id, Form_Factory make);
// The usual case: the form F is made with its owner as its only argument and
// kept in its global, e.g. Register_Form(Form_Id::FMQTT_Broker, FMQTT_Broker).
template <class F>
void Register_Form(Form_Id id, F*& global)
{
    F** where = &global;
    Register_Form(id, [where](QWidget* owner) -> tx::ui::Form* { return *where = new F(owner); });
}
// Creates every registered form that does not exist yet, in creation order,
// owned by `owner`, and enters it into Links().forms.
void Create_Forms(QWidget* owner);
// Creates that one form when it is registered and does not exist yet (a
// factory whose form needs another form made first calls it); the form, or
// nullptr when it is not registered.
tx::ui::Form* Create_Form(Form_Id id, QWidget* owner);

// The linked form, or nullptr.
tx::ui::Form* Linked_Form(Form_Id id);

// Shows a linked form modally; its result, or -1 when the form is not linked.
int Show_Linked_Form(Form_Id id);

// Runs Set_Lang of the main window (FPallixeFirmWare) and of the linked forms
// of Change_Language_Order, in that order; forms not linked are skipped.
void Change_Language();
