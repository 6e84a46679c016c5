/*
 * Asks for the user part of a GSDML file name and then writes that file. The form shows a fixed
 * text and the date of the program start on either side of the entry, and OK joins the three into
 * Name_File_XML once the entry is valid. PROFINET_XML_Command runs the whole path: it shows the
 * form and, if accepted, passes the name to Save_GSDML_File, which asks for a folder and creates
 * the file there.
 */
#include "profinet/UProfinetFileName.h"

#include "core/UComon.h"
#include "platform/Settings.h"
#include "profinet/UGatewayGsdml.h"
#include "ui/FileDialog.h"
#include "ui/Look.h"
#include "ui/MessageBox.h"
#include "ui/QtText.h"

#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

using tx::ui::qs;

} // namespace

TFProfinetFileName::TFProfinetFileName(QWidget* parent) : tx::ui::Form(Deferred{}, parent, 69, 41)
{
    setObjectName("FProfinetFileName");
    // The date part is the day the program started; it is not renewed later.
    // The local date of that moment is worked out when the form is built.
    started_ = QDateTime::currentSecsSinceEpoch();
}

void TFProfinetFileName::build()
{
    auto label = [this](QLabel*& l, const char* name, int left, int top, int width) {
        l = new QLabel(this);
        l->setObjectName(name);
        tx::ui::place(l, left, top, width, 18);
    };
    label(Label1, "Label1", 16, 78, 500);
    label(Label2, "Label2", 16, 104, 230);
    label(Label4, "Label4", 252, 104, 150);
    label(Label5, "Label5", 408, 104, 120);
    label(L_XML_Fix1, "L_XML_Fix1", 16, 128, 230);
    label(L_XML_Fix2, "L_XML_Fix2", 408, 128, 120);
    E_XML_User = new QLineEdit(this);
    E_XML_User->setObjectName("E_XML_User");
    tx::ui::place(E_XML_User, 252, 126, 150, 22);

    Btn_Cancel = add_panel_button("Btn_Cancel", 8);
    Btn_OK = add_panel_button("Btn_OK", 126);
    Btn_Cancel->setAutoDefault(false);
    Btn_OK->setAutoDefault(false);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Btn_OK, &QPushButton::clicked, this, [this] { Btn_OKClick(); });

    L_SW_Code->setText(qs(SW_Code));
    const QDate start = QDateTime::fromSecsSinceEpoch(started_, Qt::LocalTime).date();
    // Both fixed labels are more than display: Btn_OKClick reads their texts back as the first and
    // last part of the name, so they may hold nothing else.
    L_XML_Fix1->setText(tx::profinet::Gateway_Texts_For(Product_Type).fixed_name);
    L_XML_Fix2->setText(qs(tx::profinet::Date_File_Name_Part(start.year(), start.month(), start.day())));
    set_client_size(540, 205);
    Set_Lang();
}

// The two fixed parts are left out because they belong to the file name and do not follow the
// language.
void TFProfinetFileName::Set_Lang()
{
    if (!built())
        return;  // the build takes the texts
    setWindowTitle(qs(Lang(2800)));
    L_SW_Desc->setText(qs(Lang(2801)));
    Btn_OK->setText(qs(Lang(2802)));
    Btn_Cancel->setText(qs(Lang(2803)));
    Label1->setText(qs(Lang(2804)));
    Label2->setText(qs(Lang(2805)));
    Label4->setText(qs(Lang(2806)));
    Label5->setText(qs(Lang(2807)));
    E_XML_User->setToolTip(qs(Lang(2808)));
    Btn_OK->setToolTip(qs(Lang(2809)));
    Btn_Cancel->setToolTip(qs(Lang(2810)));
}

// Name_File_XML is set only just before accept(). After a cancel it still holds its earlier value,
// so callers must test the dialog result before using it.
void TFProfinetFileName::Btn_OKClick()
{
    ensure_built();
    const std::string user = E_XML_User->text().toStdString();
    if (!tx::profinet::Is_Valid_User_Part(user)) {
        tx::ui::show_error(this, QStringLiteral("The user part of the file name may hold only letters, digits, "
                                                "\".\", \"_\" and \"-\"."));
        E_XML_User->setFocus();
        return;
    }
    Name_File_XML = tx::profinet::Compose_Name_File_XML(L_XML_Fix1->text().toStdString(), user,
                                                        L_XML_Fix2->text().toStdString());
    accept();
}

// Returns true only when the file was created. Cancelling the dialog or declining to overwrite
// gives false without a message; a failed creation shows its error first.
bool Save_GSDML_File(QWidget* parent, const std::string& name)
{
    tx::ui::FileDialogRequest req;
    req.mode = tx::ui::FileDialogRequest::Mode::Save;
    req.directory = qs(Project_Dir);
    req.file_name = qs(name);
    req.filter = "PROFINET XML (" + qs(name) + ")";
    const auto chosen = tx::ui::file_dialog(parent, req);
    if (!chosen)
        return false;
    // Only the folder of the chosen file counts: the file gets the composed name.
    const fs::path path = fs::path(QFileInfo(*chosen).absolutePath().toStdString()) / name;
    std::error_code ec;
    // Asked here because the final path can differ from the one picked: choosing other.xml in a
    // folder still writes `name` there. With ec, a failing test does not throw but counts as not
    // existing, and the creation then reports its own status.
    if (fs::exists(path, ec) && !tx::ui::ask_yes_no(parent, qs(Lang(2811))))
        return false;
    const tx::Status st = tx::profinet::Create_GSDML_File(path, Product_Type, ParGen_File,
                                                          tx::settings::get(tx::settings::Setting::GSDML_Vendor_ID));
    if (!st) {
        tx::ui::show_error(parent, qs(st.message));
        return false;
    }
    return true;
}

// The result of saving is dropped, since errors have already been shown; the user starts the
// command again to retry.
void PROFINET_XML_Command(QWidget* parent, TFProfinetFileName& form)
{
    if (form.show_modal() == QDialog::Accepted)
        Save_GSDML_File(parent, form.Name_File_XML);
}
