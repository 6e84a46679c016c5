#pragma once
// The engineering-unit picker of the BACnet objects editor: shows the unit a
// cell holds with its name, lets the user pick another by category and name,
// and hands the number back on OK.
#include "ui/Form.h"

#include <string>

class QComboBox;
class QLineEdit;

class TFBACnet_Eng_Unit : public tx::ui::Form {
    Q_OBJECT
public:
    explicit TFBACnet_Eng_Unit(QWidget* parent = nullptr);
    ~TFBACnet_Eng_Unit() override;

    void Set_Lang() override;
    void FormShow();
    // Fills the unit list with the chosen category's units, the first selected.
    void CB_Select_TypeSelect();
    // The picked unit into the edit and the label.
    void Btn_Select_Eng_UnitClick();

    // The caller's side: the edit gets `text`, the label its unit name; on OK
    // `text` becomes the edit's text unchanged. True on OK.
    bool Pick(std::string& text);

    QLabel* Label1 = nullptr;
    QLineEdit* E_Selected_EU = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QComboBox* CB_Select_Type = nullptr;
    QLabel* Label4 = nullptr;
    QComboBox* CB_Select_Unit = nullptr;
    QPushButton* Btn_Select_Eng_Unit = nullptr;
    QPushButton* Btn_OK = nullptr;
    QPushButton* Btn_Cancel = nullptr;

protected:
    void build() override;
    void showEvent(QShowEvent* event) override;
};

// The unit name for a cell text: "-> " and the name of the text read as a
// number (-1, "unknown", when it is none).
std::string Unit_Label(const std::string& text);

extern TFBACnet_Eng_Unit* FBACnet_Eng_Unit;
