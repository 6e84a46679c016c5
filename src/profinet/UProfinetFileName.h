#pragma once
// The name of the gateway's GSDML file: a fixed part by product type, the
// user's part and the date the program started; then where to save it.
#include "ui/Form.h"

#include <string>

class QLabel;
class QLineEdit;

class TFProfinetFileName : public tx::ui::Form {
    Q_OBJECT
public:
    explicit TFProfinetFileName(QWidget* parent = nullptr);
    void Set_Lang() override;
    // Composes Name_File_XML and closes with OK; a user part with characters
    // other than letters, digits, ".", "_" and "-" is refused and the form
    // stays open.
    void Btn_OKClick();

    // The composed file name, set by OK.
    std::string Name_File_XML;

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* L_XML_Fix1;
    QLabel* L_XML_Fix2;
    QLineEdit* E_XML_User;
    QPushButton* Btn_OK;
    QPushButton* Btn_Cancel;
};

// Asks for the folder of the file `name` (the project folder first), asks
// before overwriting, then writes the gateway's GSDML file there. A failure is
// shown with the file's name. True when the file was written.
bool Save_GSDML_File(QWidget* parent, const std::string& name);

// The main window's PROFINET XML command: the name form, then the save.
void PROFINET_XML_Command(QWidget* parent, TFProfinetFileName& form);
