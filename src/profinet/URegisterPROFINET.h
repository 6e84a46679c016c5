#pragma once
// Registers the PROFINET forms (core/ULinks.h, Register_Form) and the
// catalog loader's service for the main window; the program then creates the
// forms once, owned by the main window. A new PROFINET form is one
// Register_Form line here.
class QWidget;

void Register_PROFINET_Forms(QWidget* window);
