#pragma once
// The form that asks for the name of a new project and makes its folder.
#include "ui/Form.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

class TFNew_Project : public tx::ui::Form {
    Q_OBJECT
public:
    explicit TFNew_Project(QWidget* parent = nullptr);
    void Set_Lang() override;

    // Made when the form is first needed.
    QLabel* Label1 = nullptr;
    QLineEdit* E_New_Proj = nullptr;
    QPushButton* Btn_OK = nullptr;
    QPushButton* Btn_Cancel = nullptr;

public slots:
    // Checks the name, makes the project and closes with OK; on a refusal an
    // error box tells why and the form stays open.
    void Btn_OKClick();

protected:
    void build() override;
    void showEvent(QShowEvent* e) override;
};

extern TFNew_Project* FNew_Project;
