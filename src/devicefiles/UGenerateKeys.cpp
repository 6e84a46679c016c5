/*
 * Runs the whole exchange of a device key from one button. A click checks the typed address, pings
 * the device, makes the key pair, posts the public key with the default login and reports the
 * outcome in a message box. Each stage starts only when the one before succeeded, so an
 * unreachable device costs no key generation. The outcome and the accepted key stay in members
 * until the next click clears them.
 */
#include "devicefiles/UGenerateKeys.h"

#include "core/UChecks.h"
#include "core/UComon.h"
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

namespace {

using tx::ui::qs;

} // namespace

// The widgets are not made here: the base is constructed as deferred and build() creates them
// later. Settings and pinger are set now, so both can be replaced before the first click.
TFGenerateKeys::TFGenerateKeys(QWidget* parent) : tx::ui::Form(Deferred{}, parent, 69, 41)
{
    setObjectName("FGenerateKeys");
    settings_ = Load_Device_Settings();
    User = settings_.User;
    Password = settings_.Password;
    pinger_ = Make_Icmp_Pinger();
}

void TFGenerateKeys::build()
{
    L_Ip_Address = new QLabel(this);
    L_Ip_Address->setObjectName("L_Ip_Address");
    tx::ui::place(L_Ip_Address, 16, 78, 130, 18);
    E_Ip_Address = new QLineEdit(QStringLiteral("192.168.2.205"), this);
    E_Ip_Address->setObjectName("E_Ip_Address");
    tx::ui::place(E_Ip_Address, 156, 76, 150, 22);

    Btn_Cancel = add_panel_button("Btn_Cancel", 8, 100);
    Btn_OK = add_panel_button("Btn_OK", 116, 100);
    Btn_Cancel->setAutoDefault(false);
    Btn_OK->setAutoDefault(false);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Btn_OK, &QPushButton::clicked, this, [this] { Btn_OKClick(); });

    L_SW_Code->setText(qs(SW_Code));
    set_client_size(326, 145);
    Set_Lang();
}

TFGenerateKeys::~TFGenerateKeys() = default;

void TFGenerateKeys::set_settings(const Device_Settings& s)
{
    settings_ = s;
    User = s.User;
    Password = s.Password;
}

void TFGenerateKeys::Set_Lang()
{
    // Before the build the label and button pointers are still null.
    if (!built())
        return;  // the build takes the texts
    setWindowTitle(QStringLiteral("Generate Keys"));
    L_SW_Desc->setText(QStringLiteral("Generate Keys"));
    L_Ip_Address->setText(QStringLiteral("Ip Address of Device"));
    Btn_OK->setText(QStringLiteral("OK"));
    Btn_Cancel->setText(QStringLiteral("Cancel"));
}

bool TFGenerateKeys::Send_Ping(const std::string& address)
{
    const Ping_Outcome r = Send_One_Ping(*pinger_, address);
    ping_res = r.ping_res;
    tx::ui::paint_only();
    return r.result == Ping_Result::Answered;
}

void TFGenerateKeys::Btn_OKClick()
{
    // Disabling the button stops clicks only. The flag also stops a direct call of this public
    // method while a key is being made or sent.
    if (busy_)
        return;
    // The code below reads E_Ip_Address and Btn_OK, which exist only after the build.
    ensure_built();
    // A click that ends at the address check or the ping leaves last_ at its defaults, which are
    // Failed with status 0.
    last_ = {};
    last_key_.clear();
    // An address that is not four decimal octets, or a device that does not
    // answer: nothing is generated and nothing is sent.
    std::string o[4];
    if (!Check_IP_Address(E_Ip_Address->text().toStdString(), o[0], o[1], o[2], o[3]))
        return;
    const std::string address = Octets_To_Address(o);
    if (address.empty() || !Send_Ping(address))
        return;

    busy_ = true;
    Btn_OK->setEnabled(false);
    // The destructor enables the button and clears the flag on every way out below, early returns
    // and exceptions included.
    struct Done {
        TFGenerateKeys* f;
        ~Done()
        {
            f->Btn_OK->setEnabled(true);
            f->busy_ = false;
        }
    } done{this};

    const Public_Key key = Generate_Public_Key();
    if (!key.ok()) {
        tx::ui::show_error(this, qs(key.error));
        return;
    }
    tx::http::Client client(Device_Http_Options(settings_, [this](const tx::http::KeyChange& k) {
        return tx::ui::ask_yes_no(this, qs(Key_Change_Question(k)));
    }));
    last_ = Send_Device_Key(client, address, settings_, tx::http::Login{User, Password}, key.pem);
    switch (last_.kind) {
    case Login_Outcome::Kind::Changed:
        // Stored only when the device took the key; after a refusal or a failure it stays empty.
        last_key_ = key.pem;
        tx::ui::message_box(this, tx::ui::MsgKind::Information, qs(key.pem));
        break;
    case Login_Outcome::Kind::Refused:
        tx::ui::show_error(this, qs("The device refused the key: " +
                                   (last_.status_line.empty() ? std::to_string(last_.status) : last_.status_line)));
        break;
    case Login_Outcome::Kind::Failed:
        tx::ui::show_error(this, qs("The key could not be sent to the device: " + last_.error));
        break;
    }
}
