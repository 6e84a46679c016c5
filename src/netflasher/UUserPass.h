#pragma once
// The login dialog that the update thread opens (through the main thread)
// when the device refuses the login.
#include <QDialog>

#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class QFrame;

namespace nf {

class TFUserPass : public QDialog {
public:
    explicit TFUserPass(QWidget* parent = nullptr);

    QFrame* P_Title;
    QLabel* L_SW_Code;
    QLabel* L_SW_Desc;
    QLabel* Label1;
    QLabel* L_SubTitle;
    QLabel* L_User;
    QLineEdit* E_User;
    QLabel* L_Pass;
    QLineEdit* E_Pass;
    QPushButton* Btn_OK;
    QPushButton* Btn_Cancel;

    // Empties the edits and shows the dialog modally. True and the login as
    // typed (not trimmed) when the user confirmed it.
    bool Run(std::string& user, std::string& password);

    void Btn_OKClick();
};

} // namespace nf
