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

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* L_XML_Fix1 = nullptr;
    QLabel* L_XML_Fix2 = nullptr;
    QLineEdit* E_XML_User = nullptr;
    QPushButton* Btn_OK = nullptr;
    QPushButton* Btn_Cancel = nullptr;

protected:
    void build() override;

private:
    // When the program started, in seconds since the epoch.
    qint64 started_ = 0;
};

// Asks for the folder of the file `name` (the project folder first), asks
// before overwriting, then writes the gateway's GSDML file there. A failure is
// shown with the file's name. True when the file was written.
bool Save_GSDML_File(QWidget* parent, const std::string& name);

// The main window's PROFINET XML command: the name form, then the save.
void PROFINET_XML_Command(QWidget* parent, TFProfinetFileName& form);
