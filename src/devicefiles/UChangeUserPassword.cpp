#include "devicefiles/UChangeUserPassword.h"

#include "core/UChecks.h"
#include "core/UComon.h"
#include "platform/Integers.h"
#include "ui/MessageBox.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace devicefiles;
using namespace std::chrono_literals;

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// The dotted address of a typed text, each octet as a plain decimal number;
// empty when the text is no IPv4 address.
std::string parsed_address(const std::string& typed)
{
    std::string o[4];
    if (!Check_IP_Address(typed, o[0], o[1], o[2], o[3]))
        return {};
    return Octets_To_Address(o);
}

} // namespace

TFChangeUserPassword::TFChangeUserPassword(QWidget* parent) : QDialog(parent)
{
    setObjectName("FChangeUserPassword");
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    settings_ = Load_Device_Settings();
    pinger_ = Make_Icmp_Pinger();

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    P_Title = new QFrame(this);
    P_Title->setObjectName("P_Title");
    P_Title->setFixedHeight(56);
    P_Title->setAutoFillBackground(true);
    QPalette pal = P_Title->palette();
    pal.setColor(QPalette::Window, QColor(0x1F, 0x3A, 0x5F));
    pal.setColor(QPalette::WindowText, Qt::white);
    P_Title->setPalette(pal);
    auto* tl = new QVBoxLayout(P_Title);
    tl->setContentsMargins(12, 4, 12, 4);
    L_SW_Code = new QLabel(P_Title);
    L_SW_Code->setObjectName("L_SW_Code");
    QFont big = L_SW_Code->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    L_SW_Code->setFont(big);
    L_SW_Desc = new QLabel(P_Title);
    L_SW_Desc->setObjectName("L_SW_Desc");
    tl->addWidget(L_SW_Code);
    tl->addWidget(L_SW_Desc);
    outer->addWidget(P_Title);

    auto* body = new QWidget(this);
    auto* bl = new QVBoxLayout(body);
    bl->setContentsMargins(12, 6, 12, 6);
    LDiscaimer1 = new QLabel(body);
    LDiscaimer1->setObjectName("LDiscaimer1");
    LDiscaimer2 = new QLabel(body);
    LDiscaimer2->setObjectName("LDiscaimer2");
    QPalette red = LDiscaimer1->palette();
    red.setColor(QPalette::WindowText, QColor(0xB0, 0x00, 0x00));
    LDiscaimer1->setPalette(red);
    LDiscaimer2->setPalette(red);
    bl->addWidget(LDiscaimer1);
    bl->addWidget(LDiscaimer2);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    auto edit = [&](QLabel*& label, QLineEdit*& e, const char* lname, const char* ename, int row, int col,
                    bool masked) {
        label = new QLabel(body);
        label->setObjectName(lname);
        e = new QLineEdit(body);
        e->setObjectName(ename);
        if (masked)
            e->setEchoMode(QLineEdit::Password);
        grid->addWidget(label, row, col * 2);
        grid->addWidget(e, row, col * 2 + 1);
    };
    edit(L_Old_User, E_Old_User, "L_Old_User", "E_Old_User", 0, 0, false);
    edit(L_Old_Pwd, E_Old_Pwd, "L_Old_Pwd", "E_Old_Pwd", 0, 1, true);
    edit(L_New_User, E_New_User, "L_New_User", "E_New_User", 1, 0, false);
    edit(L_New_Pwd, E_New_Pwd, "L_New_Pwd", "E_New_Pwd", 1, 1, true);
    edit(L_Ip_Address, E_Ip_Address, "L_Ip_Address", "E_Ip_Address", 2, 0, false);
    bl->addLayout(grid);
    outer->addWidget(body, 1);

    P_Button = new QFrame(this);
    P_Button->setObjectName("P_Button");
    P_Button->setFixedHeight(44);
    auto* pl = new QHBoxLayout(P_Button);
    pl->setContentsMargins(12, 4, 12, 8);
    Btn_Cancel = new QPushButton(P_Button);
    Btn_Cancel->setObjectName("Btn_Cancel");
    Btn_Cancel->setAutoDefault(false);
    Btn_OK = new QPushButton(P_Button);
    Btn_OK->setObjectName("Btn_OK");
    Btn_OK->setAutoDefault(false);
    pl->addStretch();
    pl->addWidget(Btn_OK);
    pl->addWidget(Btn_Cancel);
    outer->addWidget(P_Button);

    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Btn_OK, &QPushButton::clicked, this, [this] { Btn_OKClick(); });

    E_Old_User->setText(q(settings_.User));
    E_Old_Pwd->setText(q(settings_.Password));
    E_Ip_Address->setText(QStringLiteral("192.168.2.205"));

    L_SW_Code->setText(q(SW_Code));
    setFixedSize(497, 257);
    Set_Lang();
}

TFChangeUserPassword::~TFChangeUserPassword() = default;

void TFChangeUserPassword::set_settings(const Device_Settings& s)
{
    settings_ = s;
    E_Old_User->setText(q(s.User));
    E_Old_Pwd->setText(q(s.Password));
}

void TFChangeUserPassword::Set_Lang()
{
    setWindowTitle(q(Lang(3200)));
    L_SW_Desc->setText(q(Lang(3201)));
    Btn_OK->setText(q(Lang(3202)));
    Btn_Cancel->setText(q(Lang(3203)));
    Btn_OK->setToolTip(q(Lang(3204)));
    Btn_Cancel->setToolTip(q(Lang(3205)));
    LDiscaimer1->setText(q(Lang(3206)));
    LDiscaimer2->setText(q(Lang(3207)));
    L_Old_User->setText(q(Lang(3208)));
    E_Old_User->setToolTip(q(Lang(3209)));
    L_Old_Pwd->setText(q(Lang(3210)));
    E_Old_Pwd->setToolTip(q(Lang(3211)));
    L_New_User->setText(q(Lang(3212)));
    E_New_User->setToolTip(q(Lang(3213)));
    L_New_Pwd->setText(q(Lang(3214)));
    E_New_Pwd->setToolTip(q(Lang(3215)));
    L_Ip_Address->setText(q(Lang(3216)));
    E_Ip_Address->setToolTip(q(Lang(3217)));
}

bool TFChangeUserPassword::CheckData()
{
    int error = 0;
    if (tx::trim(E_New_User->text().toStdString()).empty())
        error = 3218;
    else if (tx::trim(E_New_Pwd->text().toStdString()).empty())
        error = 3219;
    else if (parsed_address(E_Ip_Address->text().toStdString()).empty())
        error = 3220;
    if (error) {
        tx::ui::show_error(this, q(Lang(error)));
        return false;
    }
    return true;
}

bool TFChangeUserPassword::Send_Ping(const std::string& address)
{
    ping_res = 0;
    ping_error_.clear();
    const Echo_Reply r = pinger_->echo(address, 400ms);
    if (r.kind == Echo_Reply::Kind::Error) {
        ping_error_ = r.error.empty() ? "The echo request could not be sent" : r.error;
        return false;
    }
    ping_res = r.kind == Echo_Reply::Kind::Data ? 1 : 2;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return ping_res == 1;
}

bool TFChangeUserPassword::ask_new_key(const tx::http::KeyChange& change)
{
    const std::string text = "The certificate key of the device " + change.address +
                             " is not the one seen before.\n\nTrust the new key?";
    return tx::ui::ask_yes_no(this, q(text));
}

void TFChangeUserPassword::Btn_OKClick()
{
    if (busy_ || !CheckData())
        return;
    const std::string address = parsed_address(E_Ip_Address->text().toStdString());
    busy_ = true;
    Btn_OK->setEnabled(false);
    struct Done {
        TFChangeUserPassword* f;
        ~Done()
        {
            f->Btn_OK->setEnabled(true);
            f->busy_ = false;
        }
    } done{this};

    if (!Send_Ping(address)) {
        // No answer: nothing is sent and nothing is shown. An echo that could
        // not even be sent says why.
        if (!ping_error_.empty())
            tx::ui::show_error(this, q(ping_error_));
        return;
    }

    Login_Change c;
    c.old_user = E_Old_User->text().toStdString();
    c.old_password = E_Old_Pwd->text().toStdString();
    c.new_user = E_New_User->text().toStdString();
    c.new_password = E_New_Pwd->text().toStdString();

    tx::http::Client client(
        Device_Http_Options(settings_, [this](const tx::http::KeyChange& k) { return ask_new_key(k); }));
    last_ = Send_Login_Change(client, address, settings_, c);
    switch (last_.kind) {
    case Login_Outcome::Kind::Changed:
        tx::ui::message_box(this, tx::ui::MsgKind::Information, q(Lang(3222)));
        accept();
        break;
    case Login_Outcome::Kind::Refused: {
        std::string text = Lang(3221);
        if (last_.status != 401 && !last_.status_line.empty())
            text += "\n" + last_.status_line;
        tx::ui::show_error(this, q(text));
        break;
    }
    case Login_Outcome::Kind::Failed:
        tx::ui::show_error(this, q(last_.error));
        break;
    }
}
