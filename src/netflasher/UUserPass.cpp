/*
 * Builds a login form in code and returns the typed user name and password through Run. The
 * widgets are created and wired once, in the constructor, and each Run empties the two edits
 * before showing the dialog again. OK passes through Btn_OKClick, which accepts only when both
 * edits hold more than blanks, while Cancel rejects at once. Run copies the texts out only after
 * an accept.
 */
#include "netflasher/UUserPass.h"

#include "ui/MessageBox.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace nf {

TFUserPass::TFUserPass(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("User and Password"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setObjectName(QStringLiteral("FUserPass"));

    P_Title = new QFrame(this);
    P_Title->setObjectName(QStringLiteral("P_Title"));
    // The sheet sits on the frame, so its QLabel rule turns only the labels inside the frame
    // white. The labels of the form below keep their own colours.
    P_Title->setStyleSheet(QStringLiteral("#P_Title { background-color: #1f3a5f; } QLabel { color: white; }"));
    L_SW_Code = new QLabel(P_Title);
    L_SW_Code->setStyleSheet(QStringLiteral("font-weight: bold;"));
    L_SW_Desc = new QLabel(QStringLiteral("User and Password"), P_Title);
    auto* title = new QVBoxLayout(P_Title);
    title->addWidget(L_SW_Code);
    title->addWidget(L_SW_Desc);

    Label1 = new QLabel(QStringLiteral("Error!! The Username and Password are not valid"), this);
    Label1->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
    L_SubTitle = new QLabel(QStringLiteral("Insert the Username and Password to continue the Update"), this);
    L_User = new QLabel(QStringLiteral("Username"), this);
    E_User = new QLineEdit(this);
    L_Pass = new QLabel(QStringLiteral("Password"), this);
    E_Pass = new QLineEdit(this);
    E_Pass->setEchoMode(QLineEdit::Password);
    Btn_OK = new QPushButton(QStringLiteral("OK"), this);
    Btn_Cancel = new QPushButton(QStringLiteral("Cancel"), this);
    Btn_OK->setAutoDefault(false);
    // Enter in either edit presses the default button, so it goes through the same check as a
    // click on OK.
    Btn_OK->setDefault(true);

    auto* grid = new QGridLayout;
    grid->addWidget(L_User, 0, 0);
    grid->addWidget(E_User, 0, 1);
    grid->addWidget(L_Pass, 1, 0);
    grid->addWidget(E_Pass, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Btn_OK);
    buttons->addWidget(Btn_Cancel);
    auto* main = new QVBoxLayout(this);
    // No side margins here, so the title band reaches the window edges; the body layout brings its
    // own.
    main->setContentsMargins(0, 0, 0, 8);
    main->addWidget(P_Title);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(12, 8, 12, 0);
    body->addWidget(Label1);
    body->addWidget(L_SubTitle);
    body->addLayout(grid);
    body->addLayout(buttons);
    main->addLayout(body);

    connect(Btn_OK, &QPushButton::clicked, this, [this] { Btn_OKClick(); });
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFUserPass::Btn_OKClick()
{
    // Trimming serves the test only: "  " is refused, but " bob " passes and keeps its blanks.
    if (E_User->text().trimmed().isEmpty() || E_Pass->text().trimmed().isEmpty()) {
        tx::ui::show_error(this, QStringLiteral("Error!! User and Password cannot be empty"));
        return;  // the dialog stays open
    }
    accept();
}

bool TFUserPass::Run(std::string& user, std::string& password)
{
    E_User->clear();
    E_Pass->clear();
    E_User->setFocus();
    // On any other result the caller's strings stay as they were.
    if (exec() != QDialog::Accepted)
        return false;
    user = E_User->text().toStdString();
    password = E_Pass->text().toStdString();
    return true;
}

} // namespace nf
