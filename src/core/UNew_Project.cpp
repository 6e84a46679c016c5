/*
 * Runs a dialog that takes a project name and hands it to Create_Project. The controls are made in
 * build(), not in the constructor, so a method that touches them must allow for a form not yet
 * built. Btn_OKClick accepts the dialog only when Create_Project returns 0.
 */
#include "core/UNew_Project.h"

#include "core/UProjects.h"
#include "core/UQt.h"
#include "ui/Look.h"
#include "ui/MessageBox.h"

TFNew_Project* FNew_Project = nullptr;

TFNew_Project::TFNew_Project(QWidget* parent) : tx::ui::Form(Deferred{}, parent)
{
    setObjectName("FNew_Project");
}

void TFNew_Project::build()
{
    L_SW_Code->setText(qs(SW_Code));
    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    tx::ui::place(Label1, 16, 80, 299, 14);
    E_New_Proj = new QLineEdit(this);
    E_New_Proj->setObjectName("E_New_Proj");
    tx::ui::place(E_New_Proj, 16, 96, 299, 21);
    Btn_Cancel = add_panel_button("Btn_Cancel", 8);
    Btn_OK = add_panel_button("Btn_OK", 126);
    for (QPushButton* b : {Btn_OK, Btn_Cancel}) {
        // Return in the edit already runs Btn_OKClick; a default button would answer the same key
        // and try to create the project a second time.
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    connect(Btn_OK, &QPushButton::clicked, this, &TFNew_Project::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(E_New_Proj, &QLineEdit::returnPressed, this, &TFNew_Project::Btn_OKClick);
    set_client_size(331, 162);
    Set_Lang();
}

void TFNew_Project::Set_Lang()
{
    if (!built())
        return;  // build() labels the form
    setWindowTitle(QLang(100));
    L_SW_Desc->setText(QLang(101));
    Label1->setText(QLang(102));
    Btn_OK->setText(QLang(103));
    Btn_Cancel->setText(QLang(104));
    E_New_Proj->setToolTip(QLang(108));
    Btn_OK->setToolTip(QLang(109));
    Btn_Cancel->setToolTip(QLang(110));
}

void TFNew_Project::showEvent(QShowEvent* e)
{
    tx::ui::Form::showEvent(e);
    E_New_Proj->clear();
    E_New_Proj->setFocus();
}

void TFNew_Project::Btn_OKClick()
{
    // The edit is still null if this slot is called before the form was built.
    ensure_built();
    std::string why;
    const int refusal = Create_Project(E_New_Proj->text().toStdString(), &why);
    if (refusal != 0) {
        // A text from Create_Project wins over the language entry numbered by its code.
        tx::ui::show_error(this, why.empty() ? QLang(refusal) : QString::fromStdString(why));
        return;
    }
    accept();
}
