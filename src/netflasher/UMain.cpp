/*
 * Shows the update window and drives the update thread behind it. On its first show the form
 * creates the thread, hands it the values of the parameter file and starts it if that file was
 * usable. The thread reports back through TFormUi, whose methods wrap log lines, progress and
 * questions into calls that touch the form in the main thread. The operation lists and the login
 * travel through the shared state, which is filled before the thread starts.
 */
#include "netflasher/UMain.h"

#include "netflasher/UReadParams.h"
#include "netflasher/UUserPass.h"
#include "platform/Folders.h"
#include "ui/MessageBox.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

namespace nf {

// --- calls into the main thread ---------------------------------------------

int TFormUi::Diplay_Update(const std::string& text, int row)
{
    return calls_.Call<int>([this, text, row] { return form_.Log_Line(text, row); }, 0);
}

void TFormUi::Diplay_Progress(int position)
{
    calls_.Call([this, position] { form_.Set_Progress(position); });
}

void TFormUi::Show_MessageDLG(const std::string& text)
{
    calls_.Call([this, text] { tx::ui::show_error(&form_, QString::fromStdString(text)); });
}

TAnswer TFormUi::Ask_User_Confirmation(const std::string& text)
{
    return calls_.Call<TAnswer>(
        [this, text] {
            switch (tx::ui::message_box(&form_, tx::ui::MsgKind::Confirmation, QString::fromStdString(text),
                                        tx::ui::Buttons::YesNoCancel)) {
            case tx::ui::Answer::Yes: return TAnswer::Yes;
            case tx::ui::Answer::No: return TAnswer::No;
            // Whatever is neither Yes nor No counts as Cancel.
            default: return TAnswer::Cancel;
            }
        },
        TAnswer::Cancel);
}

bool TFormUi::Ask_Yes_No(const std::string& text)
{
    return calls_.Call<bool>(
        [this, text] {
            return tx::ui::ask_yes_no(&form_, QString::fromStdString(text));
        },
        false);
}

void TFormUi::Diplay_Button()
{
    calls_.Call([this] { form_.Show_Finished_Button(); });
}

// The login comes back by value, and the caller's strings are written only after a confirmed
// dialog. Without a dialog, or with the fallback Login{}, ok stays false and both strings keep
// their old contents.
bool TFormUi::Ask_User_Pass(std::string& user, std::string& password)
{
    struct Login {
        bool ok = false;
        std::string user, password;
    };
    Login got = calls_.Call<Login>(
        [this] {
            Login l;
            if (TFUserPass* dlg = form_.User_Pass())
                l.ok = dlg->Run(l.user, l.password);
            return l;
        },
        Login{});
    if (!got.ok)
        return false;
    user = got.user;
    password = got.password;
    return true;
}

// --- the form ---------------------------------------------------------------

TFMain::TFMain(TShared& shared, TSettings settings, std::vector<std::string> args, TFUserPass* user_pass,
               TTimings timings, QWidget* parent)
    : QWidget(parent), shared_(shared), settings_(std::move(settings)), args_(std::move(args)),
      user_pass_(user_pass), timings_(timings), ui_(*this, calls_)
{
    setObjectName(QStringLiteral("FMain"));
    setWindowTitle(QString::fromUtf8(Default_Caption));
    resize(640, 420);

    P_Title = new QFrame(this);
    P_Title->setObjectName(QStringLiteral("P_Title"));
    P_Title->setStyleSheet(QStringLiteral("#P_Title { background-color: #1f3a5f; } QLabel { color: white; }"));
    L_SW_Code = new QLabel(P_Title);
    L_SW_Code->setStyleSheet(QStringLiteral("font-size: 16pt; font-weight: bold;"));
    L_SW_Desc = new QLabel(P_Title);
    LVer = new QLabel(QStringLiteral("Ver. 1.002"), P_Title);
    auto* title = new QHBoxLayout(P_Title);
    auto* names = new QVBoxLayout;
    names->addWidget(L_SW_Code);
    names->addWidget(L_SW_Desc);
    title->addLayout(names, 1);
    title->addWidget(LVer, 0, Qt::AlignBottom);

    PMain = new QFrame(this);
    RE_UpdateOutput = new QPlainTextEdit(PMain);
    RE_UpdateOutput->setReadOnly(true);
    RE_UpdateOutput->setObjectName(QStringLiteral("RE_UpdateOutput"));
    RE_UpdateOutput->setStyleSheet(
        QStringLiteral("#RE_UpdateOutput { color: lime; background-color: palette(window-text); }"));
    auto* mainLayout = new QVBoxLayout(PMain);
    mainLayout->setContentsMargins(8, 8, 8, 0);
    mainLayout->addWidget(RE_UpdateOutput);

    PProgress = new QFrame(this);
    PB_Update = new QProgressBar(PProgress);
    PB_Update->setRange(0, 100);
    PB_Update->setValue(0);
    auto* progress = new QVBoxLayout(PProgress);
    progress->setContentsMargins(8, 4, 8, 4);
    progress->addWidget(PB_Update);

    P_Button = new QFrame(this);
    Btn_OK = new QPushButton(QStringLiteral("OK"), P_Button);
    Btn_Cancel = new QPushButton(QStringLiteral("Cancel"), P_Button);
    auto* buttons = new QHBoxLayout(P_Button);
    buttons->setContentsMargins(8, 0, 8, 8);
    buttons->addStretch();
    // Both sit in one place; only one is visible at a time.
    buttons->addWidget(Btn_OK);
    buttons->addWidget(Btn_Cancel);
    connect(Btn_OK, &QPushButton::clicked, this, [this] { Btn_OKClick(); });
    connect(Btn_Cancel, &QPushButton::clicked, this, [this] { Btn_CancelClick(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(P_Title);
    layout->addWidget(PMain, 1);
    layout->addWidget(PProgress);
    layout->addWidget(P_Button);

    FormCreate();
}

// Covers a form that is destroyed without a close event; after a normal close the call does
// nothing.
TFMain::~TFMain()
{
    FormClose();
}

// Puts the shared state back to its start while no update thread exists yet, so nothing here needs
// a lock.
void TFMain::FormCreate()
{
    shared_.Sitara_Operations.clear();
    shared_.Kinetis_Operations.clear();
    shared_.Micro_Update_Done.reset();
    shared_.Device_User = settings_.Device_User;
    shared_.Device_Password = settings_.Device_Password;
    std::string folder = tx::folders::base_dir().string();
    // Program_Folder must end with a slash: "/opt/app" becomes "/opt/app/", and an empty folder
    // becomes "/".
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    shared_.Program_Folder = folder;
    UTTPS_Update.reset();
}

void TFMain::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Qt sends a show event again whenever a hidden window reappears; the flag keeps that from
    // starting a second update.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TFMain::FormShow()
{
    Btn_OK->hide();
    Btn_Cancel->show();
    // The widget and log_ are emptied together, because Log_Line relies on row n of the log being
    // text block n of the widget.
    RE_UpdateOutput->clear();
    log_.Clear();
    PB_Update->setValue(0);
    // The thread object has to exist before ReadUpdateData, which writes into its fields. It
    // starts only when that succeeds; otherwise the window stays open with the reason in its log.
    UTTPS_Update = std::make_unique<TUpdateThread>(shared_, ui_, settings_, timings_);
    if (ReadUpdateData())
        UTTPS_Update->Start();
}

// Both failures return before anything is applied, so an unusable file leaves the title, the
// thread's fields and the operation lists untouched.
bool TFMain::ReadUpdateData()
{
    TUpdateParams params;
    std::string why;
    auto path = Parameter_File_Path(args_, shared_.Program_Folder);
    switch (ReadUpdateData_File(path, params, why)) {
    case TReadResult::Missing:
        Log_Line("Parameter file " + path.string() + " could not be read: " + why, -1);
        return false;
    case TReadResult::Invalid:
        Log_Line("Parameter file " + path.string() + " not usable: " + why, -1);
        return false;
    case TReadResult::Read:
        break;
    }
    setWindowTitle(QString::fromStdString(params.Caption));
    UTTPS_Update->Ip_Device = params.Ip_Device;
    // The folder from the settings wins over the one in the parameter file. With no setting,
    // "/srv/fw" becomes "/srv/fw/", while "C:\fw" is passed over for the user's cache folder.
    UTTPS_Update->PathFirmwareSitara = Firmware_Cache_Folder(settings_, params.PathFirmwareSitara);
    UTTPS_Update->Soft_Name = params.Soft_Name;
    UTTPS_Update->Version_Soft = params.Version_Soft;
    UTTPS_Update->Hard_Name = params.Hard_Name;
    L_SW_Code->setText(QString::fromStdString(params.Soft_Name));
    if (user_pass_)
        user_pass_->L_SW_Code->setText(QString::fromStdString(params.Soft_Name));
    L_SW_Desc->setText(QString::fromStdString("Update device " + params.Hard_Name));
    // Filled before FormShow starts the thread, since the lists carry no lock of their own.
    shared_.Kinetis_Operations = std::move(params.Kinetis_Operations);
    shared_.Sitara_Operations = std::move(params.Sitara_Operations);
    return true;
}

void TFMain::closeEvent(QCloseEvent* e)
{
    FormClose();
    QWidget::closeEvent(e);
}

// Runs from both the close event and the destructor, and closed_ lets only the first call through.
// The order matters: joining before calls_ is closed could hang, with this thread waiting for a
// worker that itself waits for this thread to serve its call.
void TFMain::FormClose()
{
    if (closed_)
        return;
    closed_ = true;
    if (UTTPS_Update) {
        UTTPS_Update->Stop();  // transfers aborted, waits woken, no further step
        calls_.Close();        // no worker waits on this thread any more
        UTTPS_Update->Join();
    }
}

// Row -1 appends a line, and an existing row is replaced in place. With three lines logged, row 1
// rewrites the second one, while row 3 leaves the window as it is. The result is whatever log_
// returns for the same text and row.
int TFMain::Log_Line(const std::string& given, int row)
{
    // One row is one line of the window: line breaks (an error page quoted
    // in a line) would shift every later row.
    std::string text = given;
    for (char& c : text)
        if (c == '\r' || c == '\n')
            c = ' ';
    // Counted before Apply, which may change the number of lines; the window still shows the old
    // number at this point.
    int before = static_cast<int>(log_.Lines().size());
    int result = log_.Apply(text, row);
    const QString qtext = QString::fromStdString(text);
    if (row == -1) {
        RE_UpdateOutput->appendPlainText(qtext);
    } else if (row >= 0 && row < before) {
        QTextBlock block = RE_UpdateOutput->document()->findBlockByNumber(row);
        QTextCursor c(block);
        // The selection runs from the start to the end of the block without its separator, so the
        // new text replaces this line and does not join it to the next.
        c.movePosition(QTextCursor::StartOfBlock);
        c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        c.insertText(qtext);
    }
    return result;
}

void TFMain::Set_Progress(int position)
{
    // QProgressBar ignores a value outside its range, here 0 to 100, so an unclamped one could
    // leave the bar standing at its old position.
    PB_Update->setValue(Clamp_Progress(position));
}

void TFMain::Show_Finished_Button()
{
    // Hidden first, so that the two buttons do not stand side by side even for a moment.
    Btn_Cancel->hide();
    Btn_OK->show();
}

} // namespace nf
