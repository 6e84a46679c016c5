#pragma once
// Creates the rule editors once, owned by the main window, and links them to
// its buttons (by the name of their global) and to the language change.
class QWidget;

void Register_Editors(QWidget* window);
