#include "devicefiles/UBoot.h"

#include "core/UChecks.h"
#include "core/UComon.h"
#include "ui/MessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace devicefiles;

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

constexpr int kClientWidth = 449;
constexpr int kTitleHeight = 64;
constexpr int kAddressHeight = 72;
constexpr int kOptionsHeight = 72;
constexpr int kButtonHeight = 52;

QFrame* panel(QWidget* parent, const char* name, int height)
{
    auto* p = new QFrame(parent);
    p->setObjectName(name);
    p->setFixedHeight(height);
    return p;
}

// Repaints and handles timers, but lets no click or key through while the
// update runs (the form must not start a second update from inside the first).
void paint_only() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

} // namespace

TFBoot::TFBoot(QWidget* parent) : QDialog(parent)
{
    setObjectName("FBoot");
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    P_Title = panel(this, "P_Title", kTitleHeight);
    P_Title->setAutoFillBackground(true);
    {
        QPalette pal = P_Title->palette();
        pal.setColor(QPalette::Window, QColor(0x1F, 0x3A, 0x5F));
        pal.setColor(QPalette::WindowText, Qt::white);
        P_Title->setPalette(pal);
    }
    auto* tl = new QVBoxLayout(P_Title);
    tl->setContentsMargins(12, 6, 12, 6);
    L_SW_Code = new QLabel(P_Title);
    L_SW_Code->setObjectName("L_SW_Code");
    QFont big = L_SW_Code->font();
    big.setPointSize(big.pointSize() + 5);
    big.setBold(true);
    L_SW_Code->setFont(big);
    L_SW_Desc = new QLabel(P_Title);
    L_SW_Desc->setObjectName("L_SW_Desc");
    tl->addWidget(L_SW_Code);
    tl->addWidget(L_SW_Desc);
    outer->addWidget(P_Title);

    P_IP_Address = panel(this, "P_IP_Address", kAddressHeight);
    auto* al = new QVBoxLayout(P_IP_Address);
    al->setContentsMargins(12, 6, 12, 6);
    L_IP_Address = new QLabel(P_IP_Address);
    L_IP_Address->setObjectName("L_IP_Address");
    al->addWidget(L_IP_Address);
    auto* row = new QHBoxLayout;
    QLineEdit** edits[] = {&E_IP1, &E_IP2, &E_IP3, &E_IP4};
    const char* names[] = {"E_IP1", "E_IP2", "E_IP3", "E_IP4"};
    for (int i = 0; i < 4; ++i) {
        auto* e = new QLineEdit(QStringLiteral("0"), P_IP_Address);
        e->setObjectName(names[i]);
        e->setFixedWidth(60);
        e->setAlignment(Qt::AlignCenter);
        e->installEventFilter(this);
        *edits[i] = e;
        row->addWidget(e);
        if (i < 3)
            row->addWidget(new QLabel(QStringLiteral("."), P_IP_Address));
    }
    row->addStretch();
    al->addLayout(row);
    outer->addWidget(P_IP_Address);

    P_Options = panel(this, "P_Options", kOptionsHeight);
    auto* ol = new QVBoxLayout(P_Options);
    ol->setContentsMargins(12, 6, 12, 6);
    L_Update_Option = new QLabel(P_Options);
    L_Update_Option->setObjectName("L_Update_Option");
    ol->addWidget(L_Update_Option);
    auto* orow = new QHBoxLayout;
    CB_Update_Options = new QComboBox(P_Options);
    CB_Update_Options->setObjectName("CB_Update_Options");
    CB_Update_Option_Read_Back = new QCheckBox(P_Options);
    CB_Update_Option_Read_Back->setObjectName("CB_Update_Option_Read_Back");
    CB_Update_Option_Read_Back->setChecked(true);
    orow->addWidget(CB_Update_Options, 1);
    orow->addWidget(CB_Update_Option_Read_Back);
    ol->addLayout(orow);
    outer->addWidget(P_Options);

    outer->addStretch();

    P_Button = panel(this, "P_Button", kButtonHeight);
    auto* bl = new QHBoxLayout(P_Button);
    bl->setContentsMargins(12, 8, 12, 8);
    Btn_Cancel = new QPushButton(P_Button);
    Btn_Cancel->setObjectName("Btn_Cancel");
    Btn_Cancel->setAutoDefault(false);
    Btn_Update = new QPushButton(P_Button);
    Btn_Update->setObjectName("Btn_Update");
    Btn_Update->setAutoDefault(false);
    bl->addWidget(Btn_Cancel);
    bl->addStretch();
    bl->addWidget(Btn_Update);
    outer->addWidget(P_Button);

    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Btn_Update, &QPushButton::clicked, this, [this] { Btn_UpdateClick(); });

    pinger_ = Make_Icmp_Pinger();
    runner_ = Make_Process_Runner();
    Set_Lang();
    relayout();
}

TFBoot::~TFBoot() = default;

void TFBoot::set_pinger(std::unique_ptr<Pinger> p) { pinger_ = std::move(p); }
void TFBoot::set_ping_clock(Ping_Clock c)
{
    clock_ = std::move(c);
    custom_clock_ = true;
}
void TFBoot::set_runner(std::unique_ptr<Program_Runner> r) { runner_ = std::move(r); }

void TFBoot::Set_Lang()
{
    if (Form_Type == 0) {
        setWindowTitle(q(Lang(1200)));
        L_SW_Desc->setText(q(Lang(1201)));
    } else {
        setWindowTitle(q(Lang(1202)));
        L_SW_Desc->setText(q(Lang(1203)));
    }
    L_IP_Address->setText(q(Lang(1206)));
    L_Update_Option->setText(q(Lang(1214)));
    CB_Update_Options->clear();
    CB_Update_Options->addItems({q(Lang(1215)), q(Lang(1216)), q(Lang(1217))});
    CB_Update_Options->setCurrentIndex(0);
    CB_Update_Option_Read_Back->setText(q(Lang(1218)));
    Btn_Cancel->setText(q(Lang(1219)));
    Btn_Update->setText(q(Lang(1220)));
    E_IP1->setToolTip(q(Lang(1221)));
    E_IP2->setToolTip(q(Lang(1222)));
    E_IP3->setToolTip(q(Lang(1223)));
    E_IP4->setToolTip(q(Lang(1224)));
    CB_Update_Options->setToolTip(q(Lang(1232)));
    CB_Update_Option_Read_Back->setToolTip(q(Lang(1233)));
    Btn_Cancel->setToolTip(q(Lang(1234)));
    Btn_Update->setToolTip(q(Lang(1235)));
}

void TFBoot::relayout()
{
    // Ethernet: title, address, buttons. Serial: title, options, buttons (the
    // port list of the serial program is not offered here).
    const bool ethernet = Form_Type != 0;
    P_IP_Address->setVisible(ethernet);
    P_Options->setVisible(!ethernet);
    const int height = kTitleHeight + (ethernet ? kAddressHeight : kOptionsHeight) + kButtonHeight;
    setFixedSize(kClientWidth, height);
}

void TFBoot::showEvent(QShowEvent* e)
{
    FormShow();
    QDialog::showEvent(e);
}

void TFBoot::FormShow()
{
    Set_Lang();
    L_SW_Code->setText(q(SW_Code));
    relayout();
    if (Form_Type != 0) {
        std::string o[4];
        if (!Last_IP_Address.empty() && Check_IP_Address(Last_IP_Address, o[0], o[1], o[2], o[3])) {
            E_IP1->setText(q(o[0]));
            E_IP2->setText(q(o[1]));
            E_IP3->setText(q(o[2]));
            E_IP4->setText(q(o[3]));
        }
    }
    if (Update_Option >= 0 && Update_Option < CB_Update_Options->count())
        CB_Update_Options->setCurrentIndex(Update_Option);
    CB_Update_Option_Read_Back->setChecked(Update_Read_Back);
    if (Form_Type != 0)
        E_IP1->setFocus();
    else
        CB_Update_Options->setFocus();
}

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

void TFBoot::Btn_UpdateClick()
{
    if (busy_)
        return;
    if (Form_Type == 0) {
        // Serial mode keeps the choices; the serial update program is not part
        // of this build.
        Update_Option = CB_Update_Options->currentIndex();
        Update_Read_Back = CB_Update_Option_Read_Back->isChecked();
        return;
    }
    busy_ = true;
    Btn_Update->setEnabled(false);

    Update_Request req;
    req.ip[0] = E_IP1->text().toStdString();
    req.ip[1] = E_IP2->text().toStdString();
    req.ip[2] = E_IP3->text().toStdString();
    req.ip[3] = E_IP4->text().toStdString();
    req.update_option = CB_Update_Options->currentIndex();
    req.read_back = CB_Update_Option_Read_Back->isChecked();
    req.bacnet_type = BACnetType;

    Update_Services services;
    services.pinger = pinger_.get();
    services.clock = custom_clock_ ? clock_ : Ping_Clock::steady(paint_only);
    services.runner = runner_.get();
    services.wait_limit = wait_limit_;
    services.pump = paint_only;

    last_ = Run_Ethernet_Update(req, services);
    if (last_.step != Update_Step::Bad_Address)
        ping_res = last_.ping_res;
    switch (last_.step) {
    case Update_Step::Not_Found:
        tx::ui::message_box(this, tx::ui::MsgKind::Warning, q(last_.message));
        break;
    case Update_Step::Bad_Address:
    case Update_Step::Ping_Error:
    case Update_Step::Write_Failed:
    case Update_Step::Start_Failed:
        tx::ui::show_error(this, q(last_.message));
        break;
    case Update_Step::Started:
        break;
    }
    Btn_Update->setEnabled(true);
    busy_ = false;
}
