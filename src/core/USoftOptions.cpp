/*
 * Runs the options dialog: choosing a language, the internet and update options, and table
 * behaviour. FormShow loads the controls from the globals at each show, and Btn_OKClick copies
 * them back, so edits stay in the controls until OK. The language is the exception: LangClick
 * loads the picked texts at once, while Language_In_Use holds the choice and Current_Language
 * follows on OK. A manual update check runs from Btn_Check_UpdateClick and shows its outcome in a
 * label.
 */
#include "core/USoftOptions.h"

#include "core/UComon.h"
#include "core/ULanguage.h"
#include "core/UUpdateTimer.h"
#include "platform/Browser.h"
#include "ui/Look.h"
#include "ui/MessageBox.h"
#include "ui/QtText.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

using tx::ui::qs;

QString text(int n) { return qs(Lang(n)); }

// The loader opens <name>.lng, so only that exact ending is offered: a file
// ending in ".LNG" could be picked but never loaded on a case-sensitive
// file system.
bool ends_with_lng(const std::string& name)
{
    return name.size() >= 4 && name.compare(name.size() - 4, 4, ".lng") == 0;
}

// Cuts the last four characters whatever they are, so it is meant for names that passed
// ends_with_lng: "English.lng" gives "English".
std::string without_extension(const std::string& file_name)
{
    return file_name.size() >= 4 ? file_name.substr(0, file_name.size() - 4) : std::string{};
}

// On failure the label is left as it was, which lets the caller try another file with a second
// call.
bool load_picture(QLabel* picture, const fs::path& file)
{
    std::error_code ec;
    if (!fs::is_regular_file(file, ec))
        return false;
    QPixmap pm;
    if (!pm.load(QString::fromStdString(file.string())))
        return false;
    picture->setPixmap(pm);
    return true;
}

} // namespace

TFSoftOptions* FSoftOptions = nullptr;

// Looks at the entry itself and not at a link's target, so symbolic links are refused along with
// folders. The owner's write permission is required as well, so a read-only language file does not
// appear in the list.
bool Is_Language_File(const std::string& path)
{
    const fs::path p(path);
    if (!ends_with_lng(p.filename().string()))
        return false;
    std::error_code ec;
    const fs::file_status st = fs::symlink_status(p, ec);
    if (ec || st.type() != fs::file_type::regular)
        return false;
    return (st.permissions() & fs::perms::owner_write) != fs::perms::none;
}

std::string Could_Not_Check_Text()
{
    // A language file without this text gives an empty string or a single blank; the English
    // sentence then stands in, so the label does not come up blank.
    const std::string& t = Lang(322);
    if (t.empty() || t == " ")
        return "Update check not possible: no answer from the server";
    return t;
}

// The loader is kept as a callable and not called directly, so it can be exchanged;
// load_language_named tests it before use.
TFSoftOptions::TFSoftOptions(QWidget* parent)
    : tx::ui::Form(Deferred{}, parent), Language_Loader([] { Load_Language(); })
{
    setObjectName("FSoftOptions");
}

void TFSoftOptions::build()
{
    set_client_size(509, 373);
    Btn_Cancel = add_panel_button("Btn_Cancel", 8);
    Btn_OK = add_panel_button("Btn_OK", 126);

    // Pages.
    PC_Options = new QTabWidget(this);
    PC_Options->setObjectName("PC_Options");
    PC_Options->setGeometry(8, 72, 493, 256);

    TS_Language = new QWidget;
    TS_Language->setObjectName("TS_Language");
    L_Sel_Lang = new QLabel(TS_Language);
    L_Sel_Lang->setObjectName("L_Sel_Lang");
    L_Sel_Lang->setGeometry(12, 8, 460, 18);
    for (int i = 0; i < 6; ++i) {
        // The slots run down the first column, then down the second: i = 4 gives column 1, row 1,
        // so x = 256 and y = 88. LangClick counts slots in this same order.
        const int col = i / 3, row = i % 3;
        const int x = 16 + col * 240, y = 32 + row * 56;
        I_L[i] = new QLabel(TS_Language);
        I_L[i]->setObjectName(QStringLiteral("I_L%1").arg(i + 1));
        I_L[i]->setGeometry(x, y, 48, 48);
        I_L[i]->setScaledContents(true);
        I_L[i]->setCursor(Qt::PointingHandCursor);
        // A QLabel has no clicked signal, so flags and names report their mouse events to
        // eventFilter.
        I_L[i]->installEventFilter(this);
        L_L[i] = new QLabel(TS_Language);
        L_L[i]->setObjectName(QStringLiteral("L_L%1").arg(i + 1));
        L_L[i]->setGeometry(x + 56, y + 15, 170, 18);
        L_L[i]->setCursor(Qt::PointingHandCursor);
        L_L[i]->installEventFilter(this);
    }
    L_Page_Lang = new QLabel(TS_Language);
    L_Page_Lang->setObjectName("L_Page_Lang");
    L_Page_Lang->setAlignment(Qt::AlignCenter);
    L_Page_Lang->setGeometry(140, 202, 205, 18);
    Btn_Prev = new QPushButton(TS_Language);
    Btn_Prev->setObjectName("Btn_Prev");
    Btn_Prev->setGeometry(8, 196, 100, 28);
    Btn_Next = new QPushButton(TS_Language);
    Btn_Next->setObjectName("Btn_Next");
    Btn_Next->setGeometry(379, 196, 100, 28);

    TS_Con_Options = new QWidget;
    TS_Con_Options->setObjectName("TS_Con_Options");
    CB_En_Con = new QCheckBox(TS_Con_Options);
    CB_En_Con->setObjectName("CB_En_Con");
    CB_En_Con->setGeometry(16, 16, 460, 20);
    CB_Update = new QCheckBox(TS_Con_Options);
    CB_Update->setObjectName("CB_Update");
    CB_Update->setGeometry(40, 44, 436, 20);
    Btn_Check_Update = new QPushButton(TS_Con_Options);
    Btn_Check_Update->setObjectName("Btn_Check_Update");
    Btn_Check_Update->setGeometry(16, 84, 170, 34);
    LL_Check_Update = new QLabel(TS_Con_Options);
    LL_Check_Update->setObjectName("LL_Check_Update");
    LL_Check_Update->setGeometry(16, 128, 460, 36);
    LL_Check_Update->setWordWrap(true);
    // With this off, a click on the link emits linkActivated and reaches LL_Check_UpdateLinkClick;
    // if it were on, Qt would open the address itself.
    LL_Check_Update->setOpenExternalLinks(false);
    LL_Check_Update->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);

    TS_Soft_Settings = new QWidget;
    TS_Soft_Settings->setObjectName("TS_Soft_Settings");
    CB_Soft_Set_Jump_Table = new QCheckBox(TS_Soft_Settings);
    CB_Soft_Set_Jump_Table->setObjectName("CB_Soft_Set_Jump_Table");
    CB_Soft_Set_Jump_Table->setGeometry(16, 16, 460, 20);
    CB_DoubleClick_Auto_Size = new QCheckBox(TS_Soft_Settings);
    CB_DoubleClick_Auto_Size->setObjectName("CB_DoubleClick_Auto_Size");
    CB_DoubleClick_Auto_Size->setGeometry(16, 44, 460, 20);

    // The pages have the form's colour, not the lighter one the style gives
    // a tab pane.
    for (QWidget* page : {TS_Language, TS_Con_Options, TS_Soft_Settings})
        tx::ui::apply_look(page);
    PC_Options->addTab(TS_Language, QString());
    PC_Options->addTab(TS_Con_Options, QString());
    PC_Options->addTab(TS_Soft_Settings, QString());

    // Both buttons share one handler, which tells them apart by the pointer passed in.
    connect(Btn_Prev, &QPushButton::clicked, this, [this] { Btn_NextClick(Btn_Prev); });
    connect(Btn_Next, &QPushButton::clicked, this, [this] { Btn_NextClick(Btn_Next); });
    // toggled also fires when code changes a box, so the setChecked calls in FormShow run this
    // handler too.
    for (QCheckBox* cb : {CB_En_Con, CB_Update, CB_Soft_Set_Jump_Table, CB_DoubleClick_Auto_Size})
        connect(cb, &QCheckBox::toggled, this, [this] { CB_En_ConClick(); });
    connect(Btn_Check_Update, &QPushButton::clicked, this, [this] { Btn_Check_UpdateClick(); });
    connect(LL_Check_Update, &QLabel::linkActivated, this, [this](const QString& l) { LL_Check_UpdateLinkClick(l); });
    connect(Btn_OK, &QPushButton::clicked, this, [this] { Btn_OKClick(); });
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Creation: the code in the title, the Connection Options page, the texts.
    L_SW_Code->setText(qs(SW_Code));
    PC_Options->setCurrentWidget(TS_Con_Options);
    Set_Lang();
}

void TFSoftOptions::showEvent(QShowEvent* event)
{
    // Runs before the base class handles the event, so the controls hold the current options when
    // the dialog appears.
    FormShow();
    QDialog::showEvent(event);
}

bool TFSoftOptions::eventFilter(QObject* watched, QEvent* event)
{
    // The choice is made on releasing the left button; other buttons and events go on to the base
    // class. Array index i becomes slot i + 1, since LangClick counts from 1.
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        for (int i = 0; i < 6; ++i) {
            if (watched == I_L[i] || watched == L_L[i]) {
                LangClick(i + 1);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFSoftOptions::FormShow()
{
    ensure_built();
    // Must come before Create_Lang_List, which shows this name through Update_Lang_Page.
    Language_In_Use = Current_Language;
    Create_Lang_List();
    Update_CheckBox();
    // The label may still hold the result of a check made during an earlier show.
    LL_Check_Update->hide();
    PC_Options->setCurrentWidget(TS_Language);
    CB_En_Con->setChecked(Opt_Enable_Internet);
    CB_Update->setChecked(Opt_Enable_Update);
    CB_Soft_Set_Jump_Table->setChecked(Opt_Jump_Field_Tables);
    CB_DoubleClick_Auto_Size->setChecked(Opt_Double_Click_Auto_Size);
    // setChecked signals only a real change, so the enabled states are worked out directly from
    // the final marks instead of being left to the signals.
    Update_CheckBox();
}

// Relabels the whole dialog from the loaded texts and may be called again after a language change.
// The selected language and the page numbers get plain start texts here, so Update_Lang_Page has
// to follow to show the real ones, as LangClick does.
void TFSoftOptions::Set_Lang()
{
    if (!built())
        return;  // build() labels the form
    setWindowTitle(text(300));
    L_SW_Desc->setText(text(301));
    PC_Options->setTabText(PC_Options->indexOf(TS_Language), text(302));
    PC_Options->setTabText(PC_Options->indexOf(TS_Con_Options), text(303));
    PC_Options->setTabText(PC_Options->indexOf(TS_Soft_Settings), text(319));
    L_Sel_Lang->setText(text(304));
    L_Page_Lang->setText(text(305) + "1" + text(306) + "1");
    Btn_Prev->setText(text(307));
    Btn_Next->setText(text(308));
    Btn_Check_Update->setText(text(311));
    Btn_OK->setText(text(312));
    Btn_Cancel->setText(text(313));
    CB_En_Con->setText(text(309));
    CB_Update->setText(text(310));
    CB_Soft_Set_Jump_Table->setText(text(320));
    CB_DoubleClick_Auto_Size->setText(text(321));
}

void TFSoftOptions::Create_Lang_List()
{
    ensure_built();
    SL_Languages.clear();
    std::error_code ec;
    // A missing or unreadable folder ends the loop without an exception and leaves the list empty
    // or short.
    for (fs::directory_iterator it(fs::path(Language_Dir), ec), end; !ec && it != end; it.increment(ec)) {
        if (Is_Language_File(it->path().string()))
            SL_Languages.push_back(it->path().filename().string());
    }
    // The directory order is not defined, so the names are sorted without regard to case. Names
    // that differ only in case fall back to a plain comparison, which keeps their order the same
    // from one run to the next.
    std::sort(SL_Languages.begin(), SL_Languages.end(), [](const std::string& a, const std::string& b) {
        const int c = qs(a).compare(qs(b), Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    Show_Page = 1;
    Update_Lang_Page(1);
}

void TFSoftOptions::Update_Lang_Page(int page)
{
    ensure_built();
    const int count = static_cast<int>(SL_Languages.size());
    const int pages = Page_Count();
    L_Sel_Lang->setText(text(304) + qs(Language_In_Use));
    L_Page_Lang->setText(text(305) + QString::number(page) + text(306) + QString::number(pages));
    Btn_Prev->setVisible(page != 1);
    Btn_Next->setVisible(page != pages);
    // With 14 files, page 2 has 14 - 6 = 8 left and is cut to 6, and page 3 shows 14 - 12 = 2. The
    // lower limit keeps an empty list or a page past the end at 0, so the index below stays within
    // the list.
    const int shown = std::clamp(count - (page - 1) * 6, 0, 6);
    for (int i = 0; i < 6; ++i) {
        if (i >= shown) {
            I_L[i]->hide();
            L_L[i]->hide();
            continue;
        }
        const std::string name = without_extension(SL_Languages[static_cast<std::size_t>((page - 1) * 6 + i)]);
        L_L[i]->setText(qs(name));
        L_L[i]->show();
        const fs::path dir(Language_Dir);
        // A flag that is missing or unreadable gives way to the default flag;
        // without either only the name is shown.
        I_L[i]->clear();
        const bool has_picture = load_picture(I_L[i], dir / (name + ".bmp")) ||
                                 load_picture(I_L[i], dir / "DefaultFlag.bmp");
        I_L[i]->setVisible(has_picture);
    }
}

void TFSoftOptions::Btn_NextClick(QObject* sender)
{
    ensure_built();
    if (sender == Btn_Next) {
        // The limits are tested here as well as by hiding the buttons, so Show_Page stays in range
        // even if a click comes through code.
        if (Show_Page + 1 <= Page_Count())
            ++Show_Page;
    } else if (sender == Btn_Prev) {
        if (Show_Page - 1 >= 1)
            --Show_Page;
    }
    Update_Lang_Page(Show_Page);
}

// Handles a click on a language slot, 1 to 6, of the page on show. Page 2, slot 3 gives index 6 +
// 3 - 1 = 8, the ninth file. Slots outside the range or past the end of the list are ignored, and
// nothing changes until the user confirms.
void TFSoftOptions::LangClick(int slot)
{
    ensure_built();
    if (slot < 1 || slot > 6)
        return;
    const std::size_t index = static_cast<std::size_t>((Show_Page - 1) * 6 + slot - 1);
    if (index >= SL_Languages.size())
        return;
    // Copied, so that the name stays valid whatever the callbacks below do to SL_Languages.
    const std::string file_name = SL_Languages[index];
    const std::string name = without_extension(file_name);
    const QString question = text(316) + qs(Language_In_Use) + text(317) + qs(name) + text(318);
    if (!tx::ui::ask_yes_no(this, question))
        return;
    Language_In_Use = name;
    load_language_named(file_name);
    // When Change_Language is set it runs in place of Set_Lang, so relabelling this dialog is then
    // its job too.
    if (Change_Language)
        Change_Language();
    else
        Set_Lang();
    Update_Lang_Page(Show_Page);
}

void TFSoftOptions::load_language_named(const std::string& file_name)
{
    // The picked texts are loaded now; Current_Language keeps naming the
    // former language until OK.
    const std::string former = Current_Language;
    // The loader takes no argument and goes by Current_Language, so the global is switched just
    // for the call and put back right after it.
    Current_Language = without_extension(file_name);
    if (Language_Loader)
        Language_Loader();
    Current_Language = former;
}

// The update box depends on the internet box, and the check button on both. A disabled box keeps
// its mark, so the button tests isEnabled() as well: with internet off and update still ticked,
// the button is off. The box has to be set first, because the second line reads its new state.
void TFSoftOptions::Update_CheckBox()
{
    ensure_built();
    CB_Update->setEnabled(CB_En_Con->isChecked());
    Btn_Check_Update->setEnabled(CB_Update->isEnabled() && CB_Update->isChecked());
}

void TFSoftOptions::CB_En_ConClick() { Update_CheckBox(); }

// Copies the dialog's state into the globals and closes; the settings file is not written here.
// The update mark is stored even while its box is disabled, so Opt_Enable_Update can be true with
// Opt_Enable_Internet false, and code that uses it has to look at both.
void TFSoftOptions::Btn_OKClick()
{
    ensure_built();
    Current_Language = Language_In_Use;
    Opt_Enable_Internet = CB_En_Con->isChecked();
    Opt_Enable_Update = CB_Update->isChecked();
    // The timer is told at once, so the new options apply without a restart; the pointer is tested
    // because the timer may not exist.
    if (Timer_Update)
        Timer_Update->Switch(Opt_Enable_Internet, Opt_Enable_Update);
    Opt_Jump_Field_Tables = CB_Soft_Set_Jump_Table->isChecked();
    Opt_Double_Click_Auto_Size = CB_DoubleClick_Auto_Size->isChecked();
    accept();
}

// Returns true only for a newer version. The other outcomes all give false, so the caller reads
// Last_Outcome to tell a failed check from having the current version.
bool TFSoftOptions::Check_Version()
{
    // Qt keeps override cursors on a stack, so this call needs its matching restore below; a
    // return added in between would leave the wait cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Last_Outcome = tx::version::Check_Version_Outcome();
    QApplication::restoreOverrideCursor();
    return Last_Outcome == tx::version::Outcome::Newer;
}

void TFSoftOptions::Btn_Check_UpdateClick()
{
    ensure_built();
    if (Check_Version()) {
        const std::string address = tx::version::download_page_url(tx::version::maker_web_server(), Product_Type);
        // The label is reused for links and plain messages, so both branches set the format before
        // the text. Rich text makes the markup a clickable link; plain text shows a message from
        // the language file letter by letter.
        LL_Check_Update->setTextFormat(Qt::RichText);
        LL_Check_Update->setText(qs(tx::version::link_markup(address, Lang(314))));
    } else {
        LL_Check_Update->setTextFormat(Qt::PlainText);
        LL_Check_Update->setText(Last_Outcome == tx::version::Outcome::CouldNotCheck ? qs(Could_Not_Check_Text())
                                                                                    : text(315));
    }
    LL_Check_Update->show();
}

// Receives the address that Btn_Check_UpdateClick put into the link markup; an empty one is
// ignored.
void TFSoftOptions::LL_Check_UpdateLinkClick(const QString& link)
{
    if (!link.isEmpty())
        tx::url_opener().open(link.toStdString());
}
