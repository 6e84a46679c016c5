#pragma once
// The main window's road to the device files: registers the update form and
// the login form (created later by Create_Forms) and enters the compile step
// and the update form's commands into Links() for the Update Device button.
class QWidget;

void Link_Device_Files(QWidget* window);
