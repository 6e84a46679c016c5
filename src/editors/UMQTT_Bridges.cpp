/*
 * Connects two stacked grids and a set of buttons to a Bridges_Session, which holds the bridges
 * and their topics. The widgets are built on demand, and FormShow reloads the file into the
 * session. Edits sit in the grids until Take_Back moves them into the session's objects, which
 * happens when a grid loses focus, when the bridge row changes and before the row commands and the
 * final check. Code that reads those objects therefore has to take the grids back first. OK closes
 * the form only after both the check and the save succeed.
 */
#include "editors/UMQTT_Bridges.h"

#include "core/UComon.h"
#include "editors/UMQTT_Rule_Form.h"
#include "pargen/UParGenFiles.h"
#include "ui/FileDialog.h"
#include "ui/Look.h"
#include "ui/MessageBox.h"

#include <QPushButton>
#include <QShowEvent>
#include <QSplitter>

#include <filesystem>

TFMQTT_Bridges* FMQTT_Bridges = nullptr;

namespace br = mqtt_bridges;
using mqtt_rule_form::qs;

TFMQTT_Bridges::TFMQTT_Bridges(QWidget* parent) : tx::ui::Form(Deferred{}, parent)
{
    setObjectName(QStringLiteral("FMQTT_Bridges"));
}

void TFMQTT_Bridges::build()
{
    L_SW_Code->setText(qs(SW_Code));

    Splitter = new QSplitter(Qt::Vertical, this);
    Splitter->setObjectName(QStringLiteral("Splitter"));
    Splitter->setChildrenCollapsible(false);
    ACG_Bridges = new tx::ui::GridView(session_.bridges_grid(), Splitter);
    ACG_Bridges->setObjectName(QStringLiteral("ACG_Bridges"));
    ACG_BridgeTopics = new tx::ui::GridView(session_.topics_grid(), Splitter);
    ACG_BridgeTopics->setObjectName(QStringLiteral("ACG_BridgeTopics"));
    Splitter->setSizes({130, 300});

    add_rule_buttons(*this);
    mqtt_rule_form::tab_chain({ACG_Bridges, ACG_BridgeTopics, Btn_OK, Btn_Cancel, Btn_DelRow, Btn_InsRow,
                               Btn_CopyRow, Btn_PasteRow});

    tx::ui::connect_committing(Btn_OK, this, [this] { Btn_OKClick(); });
    tx::ui::connect_committing(Btn_DelRow, this, [this] { Btn_DelRowClick(); });
    tx::ui::connect_committing(Btn_InsRow, this, [this] { Btn_InsRowClick(); });
    tx::ui::connect_committing(Btn_CopyRow, this, [this] { Btn_CopyRowClick(); });
    tx::ui::connect_committing(Btn_PasteRow, this, [this] { Btn_PasteRowClick(); });
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    connect(ACG_Bridges, &tx::ui::GridView::current_row_changed, this, [this](int, int) { Bridge_Row_Changed(); });
    connect(ACG_Bridges, &tx::ui::GridView::focus_left, this, [this] { session_.Take_Back(); });
    connect(ACG_BridgeTopics, &tx::ui::GridView::focus_left, this, [this] { session_.Take_Back(); });
    // Ticking or clearing TLS changes whether the certificate cells of the same row can be edited,
    // so they are refreshed at once; edits in other columns have no such effect.
    ACG_Bridges->set_cell_edited_handler([this](int row, int col) {
        if (col == br::BCol_TLS)
            session_.Update_Certificate_Cells(row);
    });
    ACG_Bridges->set_double_click_handler([this](int row, int col) { ACG_BridgesDblClickCell(row, col); });

    set_client_size(1150, 560, true);
    // Set_Lang labels the buttons and sets the grid texts, so it runs after the widgets have been
    // put in place.
    Set_Lang();
}

TFMQTT_Bridges::~TFMQTT_Bridges()
{
    // Another instance may have taken over the global pointer, so it is cleared only when it still
    // points here.
    if (FMQTT_Bridges == this)
        FMQTT_Bridges = nullptr;
}

void TFMQTT_Bridges::on_resized()
{
    // Splitter is null until build has run, and a resize may come earlier. With a 40 pixel title
    // and the button panel at y 500, the splitter starts at 42, is 456 high and ends at 498, 2
    // pixels above the panel.
    if (Splitter)
        tx::ui::place(Splitter, 4, P_Title->height() + 2, width() - 8, P_Button->y() - P_Title->height() - 4);
}

void TFMQTT_Bridges::Set_Lang()
{
    setWindowTitle(qs(Lang(1800)));
    L_SW_Desc->setText(qs(Lang(1801)));
    // The hint texts of this block are not shown.
    mqtt_rule_form::label_buttons({{Btn_OK, 1802, -1},
                                   {Btn_Cancel, 1803, -1},
                                   {Btn_DelRow, 1804, -1},
                                   {Btn_InsRow, 1805, -1},
                                   {Btn_CopyRow, 1806, -1},
                                   {Btn_PasteRow, 1807, -1}});
    session_.bridges_grid().set_texts([](int n) { return Lang(n); });
    session_.topics_grid().set_texts([](int n) { return Lang(n); });
}

void TFMQTT_Bridges::showEvent(QShowEvent* event)
{
    tx::ui::Form::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Reloading on those would throw away the user's edits.
    if (!event->spontaneous())
        FormShow();
}

void TFMQTT_Bridges::FormShow()
{
    ensure_built();
    L_SW_Code->setText(qs(SW_Code));
    // Refilling the grids can move the current bridge row. The flag makes Bridge_Row_Changed
    // return at once, so half-drawn grids are not taken back over the bridges just loaded.
    showing_ = true;
    const br::Load_Report report = session_.Show(MQTT_Bridges_File);
    showing_ = false;
    incomplete_file_ = report.incomplete;
    Do_Copy = false;
    ACG_BridgeTopics->begin_showing(br::TCol_LocalTopic);
    ACG_Bridges->begin_showing(br::BCol_Address);
    if (!Project_Dir.empty()) {
        // An error is left unreported here, since the form is usable without the folder;
        // ACG_BridgesDblClickCell tries again and reports the failure when the folder is needed.
        std::error_code ec;
        std::filesystem::create_directories(pargen::Certificates_Dir(Project_Dir), ec);
    }
    if (!report.warning.empty())
        tx::ui::message_box(this, tx::ui::MsgKind::Warning, qs(report.warning));
}

bool TFMQTT_Bridges::has_unsaved_changes() const
{
    return session_.Changed();
}

void TFMQTT_Bridges::Bridge_Row_Changed()
{
    if (showing_)
        return;
    // The topic grid still holds the previous bridge's topics at this point. They are stored
    // before the grid is redrawn for the new row; in the other order the edits would be lost.
    session_.Take_Back();
    session_.Show_Selected_Bridge();
}

void TFMQTT_Bridges::ACG_BridgesDblClickCell(int row, int col)
{
    if (!session_.Certificate_Pick_Allowed(row, col))
        return;
    const std::filesystem::path dir = pargen::Certificates_Dir(Project_Dir);
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        tx::ui::show_error(this, qs("Cannot create the folder " + dir.string() + ": " + ec.message()));
        return;
    }
    tx::ui::FileDialogRequest req;
    req.mode = tx::ui::FileDialogRequest::Mode::Open;
    req.directory = qs(dir.string());
    req.filter = QStringLiteral("File PEM (*.pem);;Any File (*)");
    const auto chosen = tx::ui::file_dialog(this, req);
    if (!chosen)
        return;
    const pargen::Import_Result r = pargen::Import_Certificate(
        dir, chosen->toStdString(), [this] { return mqtt_rule_form::ask_yes(this, 1858); });
    if (r.outcome == pargen::Import_Outcome::Failed) {
        tx::ui::show_error(this, qs("The file could not be copied into the Certificates folder: " + r.message));
        return;
    }
    // The cell changes only after a real import; with any other outcome it keeps its old name.
    if (r.outcome == pargen::Import_Outcome::Imported)
        session_.bridges_grid().set_cell(row, col, r.name);
}

void TFMQTT_Bridges::Btn_InsRowClick()
{
    ensure_built();
    session_.Take_Back();
    if (session_.shown_bridge() >= 0)
        mqtt_rule_form::insert_row(this, ACG_BridgeTopics, session_.topics_grid());
}

void TFMQTT_Bridges::Btn_CopyRowClick()
{
    ensure_built();
    session_.Take_Back();
    mqtt_rule_form::copy_row(this, ACG_BridgeTopics, session_.topics_grid(), Do_Copy);
}

void TFMQTT_Bridges::Btn_PasteRowClick()
{
    ensure_built();
    session_.Take_Back();
    mqtt_rule_form::paste_row(this, ACG_BridgeTopics, session_.topics_grid(), Do_Copy);
}

void TFMQTT_Bridges::Btn_DelRowClick()
{
    ensure_built();
    session_.Take_Back();
    const int row = ACG_BridgeTopics->row_for_command(this);
    if (row < 1)
        return;
    // A grid row is not a list index, because rows without a local topic are not stored. The
    // lookup relies on the Take_Back above having brought the list up to date with the grid.
    const auto index = session_.Topic_For_Delete(row);
    if (!index) {
        tx::ui::show_error(this, qs(Lang(1873)));
        return;
    }
    if (!mqtt_rule_form::ask_yes(this, 1872))
        return;
    session_.Delete_Topic(*index);
}

void TFMQTT_Bridges::Btn_OKClick()
{
    // Check takes the grids back itself, so Save writes the very objects that were checked. On a
    // refusal the form stays open with the failing row selected.
    if (auto r = session_.Check()) {
        tx::ui::show_error(this, qs(r->message));
        return;
    }
    if (!mqtt_rule_form::save_or_report(this, incomplete_file_, MQTT_Bridges_File,
                                        [this] { return session_.Save(MQTT_Bridges_File, Product_Type); }))
        return;
    // Reached only after a successful save; a failed one keeps the flag, so the next OK passes it
    // to save_or_report again.
    incomplete_file_ = false;
    accept();
}
