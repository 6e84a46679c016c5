#pragma once
// The dialog through which a connection of the HTTP/REST client editor is
// added (FormAddType true) or changed. The caller fills it with Set_From,
// shows it and on OK takes the fields back with Take_Into; the dialog's OK
// runs the connection check and stays open on a failure.
#include "editors/UHTTPREST_Client_Rules.h"
#include "ui/Form.h"

#include <optional>

class QCheckBox;
class QLineEdit;

class TFHTTPREST_Client_Add_Modify : public tx::ui::Form {
    Q_OBJECT
public:
    explicit TFHTTPREST_Client_Add_Modify(QWidget* parent = nullptr);
    ~TFHTTPREST_Client_Add_Modify() override;

    void Set_Lang() override;
    // Adding: captions 2900/2902 and every control reset; changing: 2901/2903
    // and the controls as Set_From left them. Then ShowHideFields.
    void FormShow();
    // The TLS rows shown exactly with TLS on; the mnemonic row follows them.
    void ShowHideFields();
    bool Check_Data();
    void Btn_OKClick();
    // The "..." button of the field: copies a file into the project's
    // Certificates folder and puts its bare name into the field.
    void Btn_TLS_CertClick(QLineEdit* field);

    // The connection fields (its rules are not touched).
    void Set_From(const httprest_client::TClient& client);
    void Take_Into(httprest_client::TClient& client) const;

    // Escape and the close box ask when a field differs from what was shown.
    bool has_unsaved_changes() const override;

    bool FormAddType = true;

    QCheckBox* CB_Enable = nullptr;
    QLabel* L_Client_URL = nullptr;
    QLineEdit* E_Client_URL = nullptr;
    QCheckBox* CB_Enable_TLS = nullptr;
    QLabel* L_TLS_Server_Cert = nullptr;
    QLineEdit* RE_TLS_Server_Cert = nullptr;
    QPushButton* Btn_TLS_Server_Cert = nullptr;
    QLabel* L_TLS_Client_Cert = nullptr;
    QLineEdit* RE_TLS_Client_Cert = nullptr;
    QPushButton* Btn_TLS_Client_Cert = nullptr;
    QLabel* L_TLS_Client_Key = nullptr;
    QLineEdit* RE_TLS_Client_Key = nullptr;
    QPushButton* Btn_TLS_Client_Key = nullptr;
    QLabel* L_TLS_Client_Key_Pass = nullptr;
    QLineEdit* E_TLS_Client_Key_Pass = nullptr;
    QLabel* L_Mnemonic = nullptr;
    QLineEdit* E_Mnemonic = nullptr;
    QPushButton* Btn_OK = nullptr;
    QPushButton* Btn_Cancel = nullptr;

protected:
    void build() override;
    void showEvent(QShowEvent* event) override;

private:
    // The fields as shown, to tell a change (none before the first showing;
    // a client holds its whole rule list, so it is made only then).
    std::optional<httprest_client::TClient> shown_;
};

extern TFHTTPREST_Client_Add_Modify* FHTTPREST_Client_Add_Modify;
