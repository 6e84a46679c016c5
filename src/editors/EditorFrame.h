#pragma once
// The frame every rule editor shares: title panel on top (configurator code in
// large grey letters, the form's description in bold), the body, and the
// button panel at the bottom, on the common background and font.
#include <QDialog>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace editors {

struct EditorFrame {
    QLabel* code = nullptr;         // L_SW_Code
    QLabel* description = nullptr;  // L_SW_Desc
    QVBoxLayout* body = nullptr;    // the tables go here
    QHBoxLayout* buttons = nullptr; // the button panel
};

EditorFrame build_editor_frame(QDialog* form);

} // namespace editors
