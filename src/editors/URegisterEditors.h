#pragma once
// Hooks the rule editors into the main window's commands: the forms are
// created once, owned by the main window, and shown modally by its buttons.
class QWidget;
class TMainCommands;

// `window` owns the forms (it must outlive the commands' use of them).
void Register_Editors(TMainCommands& commands, QWidget* window);
