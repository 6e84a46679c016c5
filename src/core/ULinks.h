#pragma once
// How the main window reaches the forms and services of the other
// subsystems without linking against them: the program entry fills this
// table (app/tessrix/main.cpp) after it created their single instances.
#include <QDialog>

#include <functional>
#include <map>
#include <stop_token>
#include <string>

struct Subsystem_Links {
    // Fills the PROFINET catalog from the GSDML files of a folder. Runs on the
    // catalog loader thread; `stop` asks it to end early (program exit).
    std::function<void(const std::string& dir, std::stop_token stop)> load_catalog;

    // Single instances of the other subsystems' forms, by the name of their
    // global ("FAbout", "FSoftOptions", "FParGen", "FBoot", ...).
    std::map<std::string, QDialog*> forms;

    // Further services (the device-file compile step and the like) are added
    // here by the subsystems that provide them.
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
};

Subsystem_Links& Links();

// The linked form of that name, or nullptr.
QDialog* Linked_Form(const std::string& name);

// Shows a linked form modally; its result, or -1 when no such form is linked.
int Show_Linked_Form(const std::string& name);
