#pragma once
// Registers the rule editors' forms (core/ULinks.h, Register_Form) and the
// editors' services for the main window; the program then creates the forms
// once, owned by the main window (`window` also owns the messages of the
// services). A new editor form is one Register_Form line here.
class QWidget;

void Register_Editors(QWidget* window);
