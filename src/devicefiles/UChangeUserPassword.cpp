/*
 * Shows a dialog that changes the web login of a device. The constructor only loads the settings
 * and makes a pinger; build creates the controls later, so methods that touch them either return
 * early or call ensure_built first. OK runs in a fixed order: check the entries, send one echo,
 * then send the change through an HTTP client that can ask the user about a device key. The result
 * stays in last_; success closes the form, while a failure leaves it open with its entries.
 */
#include "devicefiles/UChangeUserPassword.h"

#include "core/UChecks.h"
#include "core/UComon.h"
#include "platform/Integers.h"
#include "ui/PaintWait.h"
#include "ui/Look.h"
#include "ui/MessageBox.h"
#include "ui/QtText.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace devicefiles;
using namespace std::chrono_literals;

namespace {

using tx::ui::qs;

// The dotted address of a typed text, each octet as a plain decimal number;
// empty when the text is no IPv4 address.
std::string parsed_address(const std::string& typed)
{
    std::string o[4];
    if (!Check_IP_Address(typed, o[0], o[1], o[2], o[3]))
        return {};
    // Octets_To_Address joins and checks the parts again; going through it gives the same number
    // format as the Ethernet update.
    return Octets_To_Address(o);
}

} // namespace

TFChangeUserPassword::TFChangeUserPassword(QWidget* parent) : tx::ui::Form(Deferred{}, parent, 69, 41)
{
    setObjectName("FChangeUserPassword");
    settings_ = Load_Device_Settings();
    pinger_ = Make_Icmp_Pinger();
}

void TFChangeUserPassword::build()
{
    // The pointer is taken by reference, so the lambda fills the member itself; the edit lambda
    // below does the same.
    auto label = [this](QLabel*& l, const char* name, int left, int top, int width) {
        l = new QLabel(this);
        l->setObjectName(name);
        tx::ui::place(l, left, top, width, 18);
    };
    label(LDiscaimer1, "LDiscaimer1", 16, 74, 465);
    label(LDiscaimer2, "LDiscaimer2", 16, 92, 465);
    QPalette red = LDiscaimer1->palette();
    red.setColor(QPalette::WindowText, QColor(0xB0, 0x00, 0x00));
    LDiscaimer1->setPalette(red);
    LDiscaimer2->setPalette(red);

    // Places a label and its field as a pair. The field starts 94 to the right of the label and is
    // 130 wide, so the left column (16) ends at 240 and the right one (256) at 480, inside the
    // client width of 497.
    auto edit = [&](QLabel*& l, QLineEdit*& e, const char* lname, const char* ename, int left, int top,
                    bool masked) {
        label(l, lname, left, top + 2, 90);
        e = new QLineEdit(this);
        e->setObjectName(ename);
        if (masked)
            e->setEchoMode(QLineEdit::Password);
        tx::ui::place(e, left + 94, top, 130, 22);
    };
    edit(L_Old_User, E_Old_User, "L_Old_User", "E_Old_User", 16, 118, false);
    edit(L_Old_Pwd, E_Old_Pwd, "L_Old_Pwd", "E_Old_Pwd", 256, 118, true);
    edit(L_New_User, E_New_User, "L_New_User", "E_New_User", 16, 148, false);
    edit(L_New_Pwd, E_New_Pwd, "L_New_Pwd", "E_New_Pwd", 256, 148, true);
    edit(L_Ip_Address, E_Ip_Address, "L_Ip_Address", "E_Ip_Address", 16, 184, false);

    Btn_Cancel = add_panel_button("Btn_Cancel", 8);
    Btn_OK = add_panel_button("Btn_OK", 126);
    // QDialog makes its push buttons auto-default, which lets Enter press one; switching this off
    // for both keeps Enter in a field from sending the change by that route.
    Btn_Cancel->setAutoDefault(false);
    Btn_OK->setAutoDefault(false);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Btn_OK, &QPushButton::clicked, this, [this] { Btn_OKClick(); });

    E_Old_User->setText(qs(settings_.User));
    E_Old_Pwd->setText(qs(settings_.Password));
    E_Ip_Address->setText(QStringLiteral("192.168.2.205"));

    L_SW_Code->setText(qs(SW_Code));
    set_client_size(497, 257);
    // Comes after all controls exist, since it writes to each label, field and button made above.
    Set_Lang();
}

TFChangeUserPassword::~TFChangeUserPassword() = default;

void TFChangeUserPassword::set_settings(const Device_Settings& s)
{
    settings_ = s;
    if (!built())
        return;  // the build fills the edits from the settings
    E_Old_User->setText(qs(s.User));
    E_Old_Pwd->setText(qs(s.Password));
}

void TFChangeUserPassword::Set_Lang()
{
    if (!built())
        return;  // the build takes the texts
    setWindowTitle(qs(Lang(3200)));
    L_SW_Desc->setText(qs(Lang(3201)));
    Btn_OK->setText(qs(Lang(3202)));
    Btn_Cancel->setText(qs(Lang(3203)));
    Btn_OK->setToolTip(qs(Lang(3204)));
    Btn_Cancel->setToolTip(qs(Lang(3205)));
    LDiscaimer1->setText(qs(Lang(3206)));
    LDiscaimer2->setText(qs(Lang(3207)));
    L_Old_User->setText(qs(Lang(3208)));
    E_Old_User->setToolTip(qs(Lang(3209)));
    L_Old_Pwd->setText(qs(Lang(3210)));
    E_Old_Pwd->setToolTip(qs(Lang(3211)));
    L_New_User->setText(qs(Lang(3212)));
    E_New_User->setToolTip(qs(Lang(3213)));
    L_New_Pwd->setText(qs(Lang(3214)));
    E_New_Pwd->setToolTip(qs(Lang(3215)));
    L_Ip_Address->setText(qs(Lang(3216)));
    E_Ip_Address->setToolTip(qs(Lang(3217)));
}

// Tests in a fixed order and keeps the text number of the first failure; 0 means none. Trimming
// serves the test only: a name of blanks is rejected, but Btn_OKClick sends the text as typed. The
// old login is not checked, so it may be empty.
bool TFChangeUserPassword::CheckData()
{
    ensure_built();
    int error = 0;
    if (tx::trim(E_New_User->text().toStdString()).empty())
        error = 3218;
    else if (tx::trim(E_New_Pwd->text().toStdString()).empty())
        error = 3219;
    else if (parsed_address(E_Ip_Address->text().toStdString()).empty())
        error = 3220;
    if (error) {
        tx::ui::show_error(this, qs(Lang(error)));
        return false;
    }
    return true;
}

// Blocks for up to 400 ms, then repaints. ping_error_ is overwritten each time, so it holds text
// only when this echo could not be sent; a timeout gives false with an empty text.
bool TFChangeUserPassword::Send_Ping(const std::string& address)
{
    const Ping_Outcome r = Send_One_Ping(*pinger_, address);
    ping_res = r.ping_res;
    ping_error_ = r.error;
    tx::ui::paint_only();
    return r.result == Ping_Result::Answered;
}

bool TFChangeUserPassword::ask_new_key(const tx::http::KeyChange& change)
{
    return tx::ui::ask_yes_no(this, qs(Key_Change_Question(change)));
}

void TFChangeUserPassword::Btn_OKClick()
{
    ensure_built();
    // The message boxes and the key question run their own event loops, so a second call could
    // arrive while the first is still at work; busy_ turns it away.
    if (busy_ || !CheckData())
        return;
    const std::string address = parsed_address(E_Ip_Address->text().toStdString());
    busy_ = true;
    Btn_OK->setEnabled(false);
    // Restores the button and busy_ on every way out, including the early return after the ping
    // and an exception. It works through the form pointer, so the form must outlive this call.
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
            tx::ui::show_error(this, qs(ping_error_));
        return;
    }

    Login_Change c;
    c.old_user = E_Old_User->text().toStdString();
    c.old_password = E_Old_Pwd->text().toStdString();
    c.new_user = E_New_User->text().toStdString();
    c.new_password = E_New_Pwd->text().toStdString();

    // The callback holds this form and can open the key question while the request is under way,
    // so the client must not outlive the form; as a local it ends with this call.
    tx::http::Client client(
        Device_Http_Options(settings_, [this](const tx::http::KeyChange& k) { return ask_new_key(k); }));
    last_ = Send_Login_Change(client, address, settings_, c);
    switch (last_.kind) {
    case Login_Outcome::Kind::Changed:
        tx::ui::message_box(this, tx::ui::MsgKind::Information, qs(Lang(3222)));
        accept();
        break;
    case Login_Outcome::Kind::Refused: {
        std::string text = Lang(3221);
        // For status 401 the general text stands alone; any other refusal adds the status line, if
        // there is one, to show what the device replied.
        if (last_.status != 401 && !last_.status_line.empty())
            text += "\n" + last_.status_line;
        tx::ui::show_error(this, qs(text));
        break;
    }
    case Login_Outcome::Kind::Failed:
        tx::ui::show_error(this, qs(last_.error));
        break;
    }
}
