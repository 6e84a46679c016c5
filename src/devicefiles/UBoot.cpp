/*
 * Shows a modal form that collects a target, either four address octets or a COM port, together
 * with the update options, and passes them to Run_Ethernet_Update() or Run_Serial_Update(). The
 * controls are created late, in build(); showEvent() then refreshes texts, layout and starting
 * values through FormShow(). Form_Type selects the mode throughout: 0 is serial, anything else
 * Ethernet. The update button leads to run_update(), which lends the pinger, clock, runner and
 * pump to the update, keeps the outcome in last_ and reports failures in a message box.
 */
#include "devicefiles/UBoot.h"

#include "core/UChecks.h"
#include "core/UComPorts.h"
#include "core/UComon.h"
#include "ui/PaintWait.h"
#include "ui/Look.h"
#include "ui/MessageBox.h"
#include "ui/QtText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

using namespace devicefiles;

namespace {

using tx::ui::qs;

constexpr int kClientWidth = 449;
// The title and button heights also go to the base form in the constructor, so the panels that
// relayout() stacks start and end where the base form expects them.
constexpr int kTitleHeight = 69;
constexpr int kButtonHeight = 41;
constexpr int kAddressHeight = 65;
constexpr int kOptionsHeight = 65;
constexpr int kSerialHeight = 65;

// Repaints and handles timers, but throws away every click or key made while
// the update runs (the form must not start a second update from the first).
void paint_only() { tx::ui::paint_only(); }

} // namespace

// Deferred puts off creating the controls, so the control pointers stay null until build() has
// run. The pinger and runner made here are defaults that the setters can replace.
TFBoot::TFBoot(QWidget* parent) : tx::ui::Form(Deferred{}, parent, kTitleHeight, kButtonHeight)
{
    setObjectName("FBoot");
    pinger_ = Make_Icmp_Pinger();
    runner_ = Make_Process_Runner();
}

// Creates the controls of both modes; relayout() decides which panels are seen. Each control has a
// Qt parent that deletes it, so the raw member pointers own nothing. Set_Lang() and relayout()
// come last because they write to the controls made above them.
void TFBoot::build()
{
    P_IP_Address = new QFrame(this);
    P_IP_Address->setObjectName("P_IP_Address");
    tx::ui::apply_look(P_IP_Address);
    L_IP_Address = new QLabel(P_IP_Address);
    L_IP_Address->setObjectName("L_IP_Address");
    tx::ui::place(L_IP_Address, 16, 8, 400, 18);
    // The addresses of the members let one loop fill all four. Fields start 72 pixels apart: E_IP3
    // begins at 16 + 2 * 72 = 160, is 56 wide and so ends at 216, and its dot follows at 220.
    QLineEdit** edits[] = {&E_IP1, &E_IP2, &E_IP3, &E_IP4};
    const char* names[] = {"E_IP1", "E_IP2", "E_IP3", "E_IP4"};
    for (int i = 0; i < 4; ++i) {
        auto* e = new QLineEdit(QStringLiteral("0"), P_IP_Address);
        e->setObjectName(names[i]);
        e->setAlignment(Qt::AlignCenter);
        tx::ui::place(e, 16 + i * 72, 32, 56, 22);
        // Sends the field's key presses through eventFilter() first, which turns a typed dot into
        // a move to the next field.
        e->installEventFilter(this);
        *edits[i] = e;
        if (i < 3) {
            auto* dot = new QLabel(QStringLiteral("."), P_IP_Address);
            tx::ui::place(dot, 16 + i * 72 + 60, 34, 8, 18);
        }
    }

    P_Options = new QFrame(this);
    P_Options->setObjectName("P_Options");
    tx::ui::apply_look(P_Options);
    L_Update_Option = new QLabel(P_Options);
    L_Update_Option->setObjectName("L_Update_Option");
    tx::ui::place(L_Update_Option, 16, 8, 400, 18);
    CB_Update_Options = new QComboBox(P_Options);
    CB_Update_Options->setObjectName("CB_Update_Options");
    tx::ui::place(CB_Update_Options, 16, 32, 260, 22);
    CB_Update_Option_Read_Back = new QCheckBox(P_Options);
    CB_Update_Option_Read_Back->setObjectName("CB_Update_Option_Read_Back");
    CB_Update_Option_Read_Back->setChecked(true);
    tx::ui::place(CB_Update_Option_Read_Back, 292, 32, 140, 22);

    P_Serial = new QFrame(this);
    P_Serial->setObjectName("P_Serial");
    tx::ui::apply_look(P_Serial);
    L_COM_Port = new QLabel(QStringLiteral("Select the COM Port"), P_Serial);
    L_COM_Port->setObjectName("L_COM_Port");
    tx::ui::place(L_COM_Port, 16, 8, 400, 18);
    CB_COM_Port = new QComboBox(P_Serial);
    CB_COM_Port->setObjectName("CB_COM_Port");
    tx::ui::place(CB_COM_Port, 16, 32, 260, 22);
    Btn_COM_List = new QPushButton(P_Serial);
    Btn_COM_List->setObjectName("Btn_COM_List");
    Btn_COM_List->setAutoDefault(false);
    Btn_COM_List->setText(QStringLiteral("..."));
    tx::ui::place(Btn_COM_List, 292, 31, 40, 24);
    connect(Btn_COM_List, &QPushButton::clicked, this, [this] { update_ComPort(); });

    P_Eth_Search = new QFrame(this);
    P_Eth_Search->setObjectName("P_Eth_Search");
    tx::ui::apply_look(P_Eth_Search);
    L_List_Device = new QLabel(P_Eth_Search);
    L_List_Device->setObjectName("L_List_Device");
    tx::ui::place(L_List_Device, 16, 8, 300, 18);
    Btn_Search = new QPushButton(P_Eth_Search);
    Btn_Search->setObjectName("Btn_Search");
    Btn_Search->setAutoDefault(false);
    tx::ui::place(Btn_Search, 330, 4, 100, 26);
    ACG_List_Devices = new QTableWidget(0, 2, P_Eth_Search);
    ACG_List_Devices->setObjectName("ACG_List_Devices");
    ACG_List_Devices->verticalHeader()->hide();
    tx::ui::place(ACG_List_Devices, 16, 34, 414, 110);
    CB_Find_All_TVX = new QCheckBox(P_Eth_Search);
    CB_Find_All_TVX->setObjectName("CB_Find_All_TVX");
    tx::ui::place(CB_Find_All_TVX, 16, 150, 300, 22);
    P_Eth_Search->hide();

    Btn_Update = add_panel_button("Btn_Update", 8, 180);
    Btn_Cancel = add_panel_button("Btn_Cancel", 196);
    // Push buttons in a QDialog are auto-default, so without this Enter in an octet field could
    // press one of them.
    Btn_Update->setAutoDefault(false);
    Btn_Cancel->setAutoDefault(false);

    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Btn_Update, &QPushButton::clicked, this, [this] { Btn_UpdateClick(); });

    Set_Lang();
    relayout();
}

TFBoot::~TFBoot() = default;

void TFBoot::set_pinger(std::unique_ptr<Pinger> p) { pinger_ = std::move(p); }
// custom_clock_ marks that a clock was handed in. Until then run_update() makes a fresh steady
// clock for each run.
void TFBoot::set_ping_clock(Ping_Clock c)
{
    clock_ = std::move(c);
    custom_clock_ = true;
}
void TFBoot::set_runner(std::unique_ptr<Program_Runner> r) { runner_ = std::move(r); }

// Both values are set before the form is shown, because FormShow() lays the form out by Form_Type
// and run_update() later sends BACnetType along.
int TFBoot::Show_For_Update(int bacnet_type)
{
    BACnetType = bacnet_type;
    Form_Type = 1;
    return show_modal();
}

void TFBoot::Set_Lang()
{
    if (!built())
        return;  // the build takes the texts
    if (Form_Type == 0) {
        setWindowTitle(qs(Lang(1200)));
        L_SW_Desc->setText(qs(Lang(1201)));
    } else {
        setWindowTitle(qs(Lang(1202)));
        L_SW_Desc->setText(qs(Lang(1203)));
    }
    L_IP_Address->setText(qs(Lang(1206)));
    // Other product types leave the serial texts as they are, which after build() means the fixed
    // label and no tool tips from here.
    if (Product_Type == 1 || Product_Type == 2) {
        const bool usb = Product_Type == 2;
        L_COM_Port->setText(qs(Lang(usb ? 1208 : 1207)));
        CB_COM_Port->setToolTip(qs(Lang(usb ? 1226 : 1225)));
        Btn_COM_List->setToolTip(qs(Lang(usb ? 1228 : 1227)));
    }
    L_List_Device->setText(qs(Lang(1209)));
    Btn_Search->setText(qs(Lang(1210)));
    ACG_List_Devices->setHorizontalHeaderLabels({qs(Lang(1211)), qs(Lang(1212))});
    CB_Find_All_TVX->setText(qs(Lang(1213)));
    Btn_Search->setToolTip(qs(Lang(1229)));
    ACG_List_Devices->setToolTip(qs(Lang(1230)));
    CB_Find_All_TVX->setToolTip(qs(Lang(1231)));
    L_Update_Option->setText(qs(Lang(1214)));
    // Refilling drops the choice back to the first entry, which is why FormShow() applies
    // Update_Option only after calling this method. The order of the entries matters, since the
    // plain index goes out as update_option.
    CB_Update_Options->clear();
    CB_Update_Options->addItems({qs(Lang(1215)), qs(Lang(1216)), qs(Lang(1217))});
    CB_Update_Options->setCurrentIndex(0);
    CB_Update_Option_Read_Back->setText(qs(Lang(1218)));
    Btn_Cancel->setText(qs(Lang(1219)));
    Btn_Update->setText(qs(Lang(1220)));
    E_IP1->setToolTip(qs(Lang(1221)));
    E_IP2->setToolTip(qs(Lang(1222)));
    E_IP3->setToolTip(qs(Lang(1223)));
    E_IP4->setToolTip(qs(Lang(1224)));
    CB_Update_Options->setToolTip(qs(Lang(1232)));
    CB_Update_Option_Read_Back->setToolTip(qs(Lang(1233)));
    Btn_Cancel->setToolTip(qs(Lang(1234)));
    Btn_Update->setToolTip(qs(Lang(1235)));
}

// Stacks the panels of the current mode and fits the form to them, with top as the running lower
// edge. Ethernet ends at 69 + 65 = 134, giving a client height of 175 with the buttons; serial
// ends at 69 + 65 + 65 = 199, giving 240.
void TFBoot::relayout()
{
    // Ethernet: title, address, buttons. Serial: title, port, options, buttons.
    const bool ethernet = Form_Type != 0;
    P_IP_Address->setVisible(ethernet);
    P_Serial->setVisible(!ethernet);
    P_Options->setVisible(!ethernet);
    P_Eth_Search->setVisible(false);
    int top = kTitleHeight;
    if (ethernet) {
        tx::ui::place(P_IP_Address, 0, top, kClientWidth, kAddressHeight);
        top += kAddressHeight;
        setTabOrder(E_IP4, Btn_Cancel);
    } else {
        tx::ui::place(P_Serial, 0, top, kClientWidth, kSerialHeight);
        top += kSerialHeight;
        tx::ui::place(P_Options, 0, top, kClientWidth, kOptionsHeight);
        top += kOptionsHeight;
        // setTabOrder() links one pair at a time, so the calls have to follow the chain from the
        // first control to the last.
        setTabOrder(CB_COM_Port, Btn_COM_List);
        setTabOrder(Btn_COM_List, CB_Update_Options);
        setTabOrder(CB_Update_Options, CB_Update_Option_Read_Back);
        setTabOrder(CB_Update_Option_Read_Back, Btn_Cancel);
    }
    set_client_size(kClientWidth, top + kButtonHeight);
}

void TFBoot::update_ComPort()
{
    ensure_built();
    // Emptied first so that a repeated call does not list ports twice. With no port found the list
    // stays empty, and the serial request then carries an empty port name.
    CB_COM_Port->clear();
    for (const std::string& port : List_COM_Ports(com_dir_))
        CB_COM_Port->addItem(qs(port));
    if (CB_COM_Port->count() > 0)
        CB_COM_Port->setCurrentIndex(0);
}

// FormShow() runs before the base class handles the event, so texts, size and values are already
// in place by then.
void TFBoot::showEvent(QShowEvent* e)
{
    FormShow();
    QDialog::showEvent(e);
}

void TFBoot::FormShow()
{
    Set_Lang();
    L_SW_Code->setText(qs(SW_Code));
    relayout();
    if (Form_Type != 0) {
        std::string o[4];
        // Only an address that passes the check replaces the field texts. Otherwise they keep what
        // they hold, which is "0" in each field after build().
        if (!Last_IP_Address.empty() && Check_IP_Address(Last_IP_Address, o[0], o[1], o[2], o[3])) {
            E_IP1->setText(qs(o[0]));
            E_IP2->setText(qs(o[1]));
            E_IP3->setText(qs(o[2]));
            E_IP4->setText(qs(o[3]));
        }
    }
    // An option outside the list leaves the first entry that Set_Lang() selected; with its three
    // entries, 0 to 2 are accepted.
    if (Update_Option >= 0 && Update_Option < CB_Update_Options->count())
        CB_Update_Options->setCurrentIndex(Update_Option);
    CB_Update_Option_Read_Back->setChecked(Update_Read_Back);
    if (Form_Type != 0) {
        E_IP1->setFocus();
    } else {
        // The ports are listed again on each show, so a device plugged in since the last time
        // appears.
        update_ComPort();
        CB_COM_Port->setFocus();
    }
}

// Makes the dot key move between the octet fields: in E_IP2 it moves the focus to E_IP3, while in
// E_IP4 there is no next field and the key is just swallowed. Returning true keeps the key from
// the field; all other events go on to the base class.
bool TFBoot::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->text() == QStringLiteral(".")) {
            QLineEdit* next = watched == E_IP1   ? E_IP2
                              : watched == E_IP2 ? E_IP3
                              : watched == E_IP3 ? E_IP4
                                                 : nullptr;
            if (next && next->isEnabled() && next->isVisible())
                next->setFocus();
            if (watched == E_IP1 || watched == E_IP2 || watched == E_IP3 || watched == E_IP4)
                return true;  // the dot is never typed into an octet field
        }
    }
    return QDialog::eventFilter(watched, e);
}

void TFBoot::Btn_UpdateClick() { run_update(Form_Type == 0); }

// The update runs to its end inside this call while the pump keeps the form painted and timers
// running. busy_ turns away a second call arriving meanwhile; the disabled button alone would not,
// since Btn_UpdateClick() can be called directly. Both are released only after the outcome has
// been shown.
void TFBoot::run_update(bool serial)
{
    if (busy_)
        return;
    ensure_built();
    busy_ = true;
    Btn_Update->setEnabled(false);

    // The services hold plain pointers and the form stays the owner. runner_ has to outlive this
    // call, because Update_Program_Running() asks it later about a program that is still running.
    Update_Services services;
    services.pinger = pinger_.get();
    services.clock = custom_clock_ ? clock_ : Ping_Clock::steady(paint_only);
    services.runner = runner_.get();
    services.wait_limit = wait_limit_;
    services.pump = paint_only;

    if (serial) {
        Serial_Request req;
        req.port = CB_COM_Port->currentText().toStdString();
        req.update_option = CB_Update_Options->currentIndex();
        req.read_back = CB_Update_Option_Read_Back->isChecked();
        last_ = Run_Serial_Update(req, services);
    } else {
        Update_Request req;
        req.ip[0] = E_IP1->text().toStdString();
        req.ip[1] = E_IP2->text().toStdString();
        req.ip[2] = E_IP3->text().toStdString();
        req.ip[3] = E_IP4->text().toStdString();
        req.update_option = CB_Update_Options->currentIndex();
        req.read_back = CB_Update_Option_Read_Back->isChecked();
        req.bacnet_type = BACnetType;
        last_ = Run_Ethernet_Update(req, services);
        // A rejected address leaves ping_res at the result of the earlier attempt.
        if (last_.step != Update_Step::Bad_Address)
            ping_res = last_.ping_res;
    }
    // Not_Found is shown as a warning and the other failures as errors. Started shows nothing, and
    // the form stays open in every case.
    switch (last_.step) {
    case Update_Step::Not_Found:
        tx::ui::message_box(this, tx::ui::MsgKind::Warning, qs(last_.message));
        break;
    case Update_Step::Bad_Address:
    case Update_Step::Ping_Error:
    case Update_Step::Write_Failed:
    case Update_Step::Start_Failed:
        tx::ui::show_error(this, qs(last_.message));
        break;
    case Update_Step::Started:
        break;
    }
    Btn_Update->setEnabled(true);
    busy_ = false;
}
