#pragma once
// The main window's road to the device files: the compile step and the
// update form, entered into Links() for the Update Device button.
class QWidget;
class TFBoot;

void Link_Device_Files(QWidget* window, TFBoot* boot);
