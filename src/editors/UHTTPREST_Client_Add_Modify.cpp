/*
 * Edits the fields of one connection and exchanges them with the caller as a TClient, never
 * touching its rule list. The controls are made late, by build on first need, so each method that
 * can be called on an unshown form asks for them first. FormShow runs at a real showing, sets the
 * mode's captions, resets the fields when adding and then stores a snapshot, against which
 * has_unsaved_changes compares. FormAddType and Set_From must therefore come before the showing.
 * OK gathers the fields into a temporary client, and only a passed check accepts the dialog.
 */
#include "editors/UHTTPREST_Client_Add_Modify.h"

#include "core/UComon.h"
#include "pargen/UCertificatePick.h"
#include "ui/Look.h"
#include "ui/MessageBox.h"
#include "ui/QtText.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

namespace hc = httprest_client;

TFHTTPREST_Client_Add_Modify* FHTTPREST_Client_Add_Modify = nullptr;

namespace {

using tx::ui::qs;
QString qlang(int n) { return qs(Lang(n)); }

constexpr int Row_Step = 32;
constexpr int Label_Left = 12;
constexpr int Edit_Left = 150;
constexpr int Edit_Width = 238;
// A file row splits the width of a plain field: 206 for the name, 4 for the gap and 238 - 206 - 4
// = 28 for the button. Both kinds of row thus end at 150 + 238 = 388.
constexpr int File_Width = 206;

} // namespace

TFHTTPREST_Client_Add_Modify::TFHTTPREST_Client_Add_Modify(QWidget* parent) : tx::ui::Form(Deferred{}, parent)
{
    setObjectName(QStringLiteral("FHTTPREST_Client_Add_Modify"));
}

void TFHTTPREST_Client_Add_Modify::build()
{
    L_SW_Code->setText(qs(SW_Code));

    auto label = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    auto edit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    auto dots = [this](const char* name) {
        auto* b = new QPushButton(QStringLiteral("..."), this);
        b->setObjectName(QString::fromLatin1(name));
        // Push buttons in a QDialog are auto-default, so without this Enter in a text field could
        // press one of them and open the file choice.
        b->setAutoDefault(false);
        return b;
    };

    const int top = P_Title->height() + 10;
    CB_Enable = new QCheckBox(this);
    CB_Enable->setObjectName(QStringLiteral("CB_Enable"));
    tx::ui::place(CB_Enable, Label_Left, top, 300, 20);
    L_Client_URL = label("L_Client_URL");
    tx::ui::place(L_Client_URL, Label_Left, top + Row_Step + 3, Edit_Left - Label_Left - 4, 18);
    E_Client_URL = edit("E_Client_URL");
    tx::ui::place(E_Client_URL, Edit_Left, top + Row_Step, Edit_Width, 22);
    CB_Enable_TLS = new QCheckBox(this);
    CB_Enable_TLS->setObjectName(QStringLiteral("CB_Enable_TLS"));
    tx::ui::place(CB_Enable_TLS, Label_Left, top + 2 * Row_Step, 360, 20);

    // Holds the addresses of the member pointers, so that the loop below can both create the
    // widgets and store them in the members.
    struct FileRow {
        QLabel** label;
        QLineEdit** field;
        QPushButton** button;
        const char* names[3];
    };
    const FileRow rows[] = {
        {&L_TLS_Server_Cert, &RE_TLS_Server_Cert, &Btn_TLS_Server_Cert,
         {"L_TLS_Server_Cert", "RE_TLS_Server_Cert", "Btn_TLS_Server_Cert"}},
        {&L_TLS_Client_Cert, &RE_TLS_Client_Cert, &Btn_TLS_Client_Cert,
         {"L_TLS_Client_Cert", "RE_TLS_Client_Cert", "Btn_TLS_Client_Cert"}},
        {&L_TLS_Client_Key, &RE_TLS_Client_Key, &Btn_TLS_Client_Key,
         {"L_TLS_Client_Key", "RE_TLS_Client_Key", "Btn_TLS_Client_Key"}},
    };
    int y = top + 3 * Row_Step;
    for (const FileRow& r : rows) {
        *r.label = label(r.names[0]);
        tx::ui::place(*r.label, Label_Left, y + 3, Edit_Left - Label_Left - 4, 18);
        *r.field = edit(r.names[1]);
        tx::ui::place(*r.field, Edit_Left, y, File_Width, 22);
        *r.button = dots(r.names[2]);
        tx::ui::place(*r.button, Edit_Left + File_Width + 4, y, Edit_Width - File_Width - 4, 22);
        // The lambda takes the pointer by value: the rows array is gone by the time the button is
        // clicked.
        QLineEdit* field = *r.field;
        connect(*r.button, &QPushButton::clicked, this, [this, field] { Btn_TLS_CertClick(field); });
        y += Row_Step;
    }
    L_TLS_Client_Key_Pass = label("L_TLS_Client_Key_Pass");
    tx::ui::place(L_TLS_Client_Key_Pass, Label_Left, y + 3, Edit_Left - Label_Left - 4, 18);
    E_TLS_Client_Key_Pass = edit("E_TLS_Client_Key_Pass");
    E_TLS_Client_Key_Pass->setEchoMode(QLineEdit::Password);
    tx::ui::place(E_TLS_Client_Key_Pass, Edit_Left, y, Edit_Width, 22);
    // The mnemonic row is not placed here because its position depends on TLS; ShowHideFields
    // places it.
    L_Mnemonic = label("L_Mnemonic");
    E_Mnemonic = edit("E_Mnemonic");

    Btn_Cancel = add_panel_button("Btn_Cancel", 10);
    Btn_OK = add_panel_button("Btn_OK", 130);
    for (QPushButton* b : {Btn_OK, Btn_Cancel})
        b->setAutoDefault(false);
    connect(Btn_OK, &QPushButton::clicked, this, [this] { Btn_OKClick(); });
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(CB_Enable_TLS, &QCheckBox::toggled, this, [this] { ShowHideFields(); });

    // Both calls use nearly every control made above, so they must stay at the end.
    Set_Lang();
    ShowHideFields();
}

TFHTTPREST_Client_Add_Modify::~TFHTTPREST_Client_Add_Modify()
{
    // The global is cleared only when it points to this form, so destroying another instance
    // leaves it alone.
    if (FHTTPREST_Client_Add_Modify == this)
        FHTTPREST_Client_Add_Modify = nullptr;
}

void TFHTTPREST_Client_Add_Modify::Set_Lang()
{
    setWindowTitle(qlang(FormAddType ? 2900 : 2901));
    L_SW_Desc->setText(qlang(FormAddType ? 2902 : 2903));
    Btn_OK->setText(qlang(2904));
    Btn_Cancel->setText(qlang(2905));
    Btn_OK->setToolTip(qlang(2906));
    Btn_Cancel->setToolTip(qlang(2907));
    CB_Enable->setText(qlang(2908));
    CB_Enable->setToolTip(qlang(2909));
    L_Client_URL->setText(qlang(2910));
    E_Client_URL->setToolTip(qlang(2911));
    CB_Enable_TLS->setText(qlang(2912));
    CB_Enable_TLS->setToolTip(qlang(2913));
    // The text numbers are spelled out because they do not run on evenly: the last button has
    // 2932, as 2922 is the label of the key password.
    const std::tuple<QLabel*, QLineEdit*, QPushButton*, int, int, int> rows[] = {
        {L_TLS_Server_Cert, RE_TLS_Server_Cert, Btn_TLS_Server_Cert, 2914, 2915, 2916},
        {L_TLS_Client_Cert, RE_TLS_Client_Cert, Btn_TLS_Client_Cert, 2917, 2918, 2919},
        {L_TLS_Client_Key, RE_TLS_Client_Key, Btn_TLS_Client_Key, 2920, 2921, 2932},
    };
    for (const auto& [l, f, b, lt, ft, bt] : rows) {
        l->setText(qlang(lt));
        f->setToolTip(qlang(ft));
        b->setToolTip(qlang(bt));
    }
    L_TLS_Client_Key_Pass->setText(qlang(2922));
    E_TLS_Client_Key_Pass->setToolTip(qlang(2923));
    L_Mnemonic->setText(qlang(2924));
    E_Mnemonic->setToolTip(qlang(2925));
}

void TFHTTPREST_Client_Add_Modify::showEvent(QShowEvent* event)
{
    tx::ui::Form::showEvent(event);
    // The window system also sends show events, for instance when a minimised window is restored.
    // Running FormShow for those would wipe a half-filled new connection and renew the snapshot.
    if (!event->spontaneous())
        FormShow();
}

void TFHTTPREST_Client_Add_Modify::FormShow()
{
    ensure_built();
    L_SW_Code->setText(qs(SW_Code));
    // The mode can change between showings without a call of Set_Lang, so the two captions that
    // depend on it are set again here.
    setWindowTitle(qlang(FormAddType ? 2900 : 2901));
    L_SW_Desc->setText(qlang(FormAddType ? 2902 : 2903));
    if (FormAddType) {
        hc::TClient fresh;
        fresh.Enable = true;
        Set_From(fresh);
    }
    // Called directly because toggled is emitted only when the TLS box changes; a reset that
    // leaves it as it was would not lay out the form.
    ShowHideFields();
    // Taken after the reset, so the starting values of a new connection do not count as a change.
    shown_.emplace();
    Take_Into(*shown_);
    E_Client_URL->setFocus();
}

bool TFHTTPREST_Client_Add_Modify::has_unsaved_changes() const
{
    if (!built())
        return false;
    hc::TClient now;
    Take_Into(now);
    // Both sides start from a default client and Take_Into leaves the rules alone, so only the
    // dialog's fields can make them differ. Before the first showing the comparison is with an
    // empty client.
    return shown_ ? !(now == *shown_) : !(now == hc::TClient{});
}

void TFHTTPREST_Client_Add_Modify::ShowHideFields()
{
    ensure_built();
    const bool tls = CB_Enable_TLS->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{
             L_TLS_Server_Cert, RE_TLS_Server_Cert, Btn_TLS_Server_Cert, L_TLS_Client_Cert, RE_TLS_Client_Cert,
             Btn_TLS_Client_Cert, L_TLS_Client_Key, RE_TLS_Client_Key, Btn_TLS_Client_Key, L_TLS_Client_Key_Pass,
             E_TLS_Client_Key_Pass})
        w->setVisible(tls);
    // The label tops are 3 pixels below their edits.
    const int label_top = (tls ? L_TLS_Client_Key_Pass->y() : CB_Enable_TLS->y()) + Row_Step;
    // With TLS off the label goes one row (32) below the TLS box, and with TLS on one row below
    // the password label, so no gap remains where the hidden rows were.
    tx::ui::place(L_Mnemonic, Label_Left, label_top, Edit_Left - Label_Left - 4, 18);
    tx::ui::place(E_Mnemonic, Edit_Left, label_top - 3, Edit_Width, 22);
    // The height hangs on the mnemonic field, so the window shrinks and grows with the TLS rows.
    set_client_size(400, E_Mnemonic->y() + 75);
}

void TFHTTPREST_Client_Add_Modify::Set_From(const hc::TClient& c)
{
    ensure_built();
    CB_Enable->setChecked(c.Enable);
    E_Client_URL->setText(qs(c.URL));
    // A change of this box emits toggled, which runs ShowHideFields at once.
    CB_Enable_TLS->setChecked(c.EnableTLS);
    RE_TLS_Server_Cert->setText(qs(c.ServerCert));
    RE_TLS_Client_Cert->setText(qs(c.ClientCert));
    RE_TLS_Client_Key->setText(qs(c.ClientKey));
    E_TLS_Client_Key_Pass->setText(qs(c.ClientKeyPass));
    E_Mnemonic->setText(qs(c.Mnemonic));
}

void TFHTTPREST_Client_Add_Modify::Take_Into(hc::TClient& c) const
{
    // The fields are made on first need, also for a caller that reads them
    // from a form never shown.
    const_cast<TFHTTPREST_Client_Add_Modify*>(this)->ensure_built();
    // The TLS fields are taken even when TLS is off and their rows are hidden, so switching TLS
    // off does not lose the file names.
    c.Enable = CB_Enable->isChecked();
    c.URL = E_Client_URL->text().toStdString();
    c.EnableTLS = CB_Enable_TLS->isChecked();
    c.ServerCert = RE_TLS_Server_Cert->text().toStdString();
    c.ClientCert = RE_TLS_Client_Cert->text().toStdString();
    c.ClientKey = RE_TLS_Client_Key->text().toStdString();
    c.ClientKeyPass = E_TLS_Client_Key_Pass->text().toStdString();
    c.Mnemonic = E_Mnemonic->text().toStdString();
}

bool TFHTTPREST_Client_Add_Modify::Check_Data()
{
    // The check works on a temporary client, so a failure changes nothing the caller holds.
    hc::TClient c;
    Take_Into(c);
    if (auto e = hc::Check_Client_Dialog(c)) {
        tx::ui::show_error(this, qs(e->message));
        return false;
    }
    return true;
}

void TFHTTPREST_Client_Add_Modify::Btn_OKClick()
{
    if (Check_Data())
        accept();
}

void TFHTTPREST_Client_Add_Modify::Btn_TLS_CertClick(QLineEdit* field)
{
    // Without a picked name the field keeps its old text.
    if (const auto name = pargen::Pick_Certificate(this, Project_Dir, qlang(2931))) {
        field->clear();
        field->setText(qs(*name));
    }
}
