/*
 * Edits the HTTP REST client connections and the rules of the one selected. FormShow loads the
 * file into Clients_List, which is the working copy; the upper table lists the connections, the
 * lower one the rules of the connection shown_client_ points to. Edits in the rule table reach
 * Clients_List only through Save_Rules, so it has to run before ShowRulesTable redraws the table
 * or moves shown_client_. Only OK writes the file, after Check_Data passes; loaded_ keeps the
 * state last loaded or saved for has_unsaved_changes. While showing_ is set, selection changes
 * made by the code are ignored.
 */
#include "editors/UHTTPREST_Client.h"

#include "core/UComon.h"
#include "core/UGridRows.h"
#include "editors/UHTTPREST_Client_Add_Modify.h"
#include "editors/UHTTPREST_Client_Header_Params.h"
#include "editors/UHTTPREST_Client_Tables.h"
#include "editors/UTopicTemplate.h"
#include "ui/Look.h"
#include "ui/MessageBox.h"
#include "ui/QtText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QSplitter>
#include <QVBoxLayout>

namespace hc = httprest_client;

TFHTTPREST_Client* FHTTPREST_Client = nullptr;

namespace {

using tx::ui::qs;
QString qlang(int n) { return qs(Lang(n)); }

QString with_file(int text, const std::string& file)
{
    return qs(hc::Fill_Text(text, {}, file));
}

} // namespace

// The tables exist from here on while the widgets wait for build, so ShowRulesTable has to cope
// with a grid that is not there yet. The two dialogs are used without a null test and are not
// deleted by the destructor, so they must be valid whenever a command runs.
TFHTTPREST_Client::TFHTTPREST_Client(TFHTTPREST_Client_Add_Modify* add_modify,
                                     TFHTTPREST_Client_Header_Params* header_params, QWidget* parent)
    : tx::ui::Form(Deferred{}, parent), add_modify_(add_modify), header_params_(header_params),
      client_table_(hc::Client_Table_Description()), rules_table_(hc::Rules_Table_Description(Product_Type))
{
    setObjectName(QStringLiteral("FHTTPREST_Client"));
    hc::Erase_Table_Clients(client_table_);
    ShowRulesTable();
}

void TFHTTPREST_Client::build()
{
    L_SW_Code->setText(qs(SW_Code));

    Splitter = new QSplitter(Qt::Vertical, this);
    Splitter->setObjectName(QStringLiteral("Splitter"));
    Splitter->setChildrenCollapsible(false);

    PClients = new QFrame(Splitter);
    PClients->setObjectName(QStringLiteral("PClients"));
    auto* cl = new QVBoxLayout(PClients);
    cl->setContentsMargins(0, 4, 0, 4);
    LClientsTitle = new QLabel(PClients);
    LClientsTitle->setObjectName(QStringLiteral("LClientsTitle"));
    tx::ui::style_desc_label(LClientsTitle);
    ACG_Client = new tx::ui::GridView(client_table_, PClients);
    ACG_Client->setObjectName(QStringLiteral("ACG_Client"));
    ACG_Client->setSelectionBehavior(QAbstractItemView::SelectRows);
    auto* buttons = new QHBoxLayout;
    Btn_Add_Client = new QPushButton(PClients);
    Btn_Modify_Client = new QPushButton(PClients);
    Btn_Delete_Client = new QPushButton(PClients);
    const std::pair<QPushButton*, const char*> client_buttons[] = {
        {Btn_Add_Client, "Btn_Add_Client"}, {Btn_Modify_Client, "Btn_Modify_Client"},
        {Btn_Delete_Client, "Btn_Delete_Client"}};
    for (const auto& [b, name] : client_buttons) {
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        b->setFixedSize(110, 28);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    cl->addWidget(LClientsTitle);
    cl->addWidget(ACG_Client, 1);
    cl->addLayout(buttons);

    PRules = new QFrame(Splitter);
    PRules->setObjectName(QStringLiteral("PRules"));
    auto* rl = new QVBoxLayout(PRules);
    rl->setContentsMargins(0, 4, 0, 0);
    LRulesTitle = new QLabel(PRules);
    LRulesTitle->setObjectName(QStringLiteral("LRulesTitle"));
    tx::ui::style_desc_label(LRulesTitle);
    ACG_Rules = new tx::ui::GridView(rules_table_, PRules);
    ACG_Rules->setObjectName(QStringLiteral("ACG_Rules"));
    rl->addWidget(LRulesTitle);
    rl->addWidget(ACG_Rules, 1);
    Splitter->addWidget(PClients);
    Splitter->addWidget(PRules);
    Splitter->setStretchFactor(0, 2);
    Splitter->setStretchFactor(1, 3);

    add_rule_buttons(*this);

    // Every command first takes the rule table back into its connection.
    auto command = [this](QPushButton* b, void (TFHTTPREST_Client::*f)()) {
        // f is captured by value because the connection outlives build. Commands find Clients_List
        // up to date and may redraw the rule table without losing edits.
        tx::ui::connect_committing(b, this, [this, f] {
            Save_Rules();
            (this->*f)();
        });
    };
    command(Btn_OK, &TFHTTPREST_Client::Btn_OKClick);
    command(Btn_DelRow, &TFHTTPREST_Client::Btn_DelRowClick);
    command(Btn_InsRow, &TFHTTPREST_Client::Btn_InsRowClick);
    command(Btn_CopyRow, &TFHTTPREST_Client::Btn_CopyRowClick);
    command(Btn_PasteRow, &TFHTTPREST_Client::Btn_PasteRowClick);
    command(Btn_Add_Client, &TFHTTPREST_Client::Add_Client);
    command(Btn_Modify_Client, &TFHTTPREST_Client::Modify_Client);
    command(Btn_Delete_Client, &TFHTTPREST_Client::Delete_Client);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    ACG_Client->set_key_press_handler([this](char& key) { Grid_Enter_Jump(client_table_, key); });
    ACG_Client->set_double_click_handler([this](int row, int col) { Grid_DblClick_AutoSize(client_table_, row, col); });
    ACG_Client->set_cell_edited_handler([this](int row, int col) { client_cell_edited(row, col); });
    ACG_Rules->set_key_press_handler([this](char& key) { Grid_Enter_Jump(rules_table_, key); });
    ACG_Rules->set_double_click_handler([this](int row, int col) { ACG_RulesDblClickCell(row, col); });
    // Leaving the rule table stores it into its connection.
    connect(ACG_Rules, &tx::ui::GridView::focus_left, this, [this] { Save_Rules(); });

    // Moving the selection of the connections by mouse or keyboard stores the
    // rules shown and shows those of the new connection.
    connect(ACG_Client, &tx::ui::GridView::current_row_changed, this, [this](int, int) { client_row_changed(); });

    set_client_size(1150, 640, true);
    Set_Lang();
    // The constructor's ShowRulesTable ran before the grid existed, so its enabled state is set
    // here.
    ACG_Rules->setEnabled(shown_client_ >= 0);
}

TFHTTPREST_Client::~TFHTTPREST_Client()
{
    if (FHTTPREST_Client == this)
        FHTTPREST_Client = nullptr;
}

void TFHTTPREST_Client::on_resized()
{
    place_content(Splitter);
}

void TFHTTPREST_Client::Set_Lang()
{
    setWindowTitle(qlang(3100));
    L_SW_Desc->setText(qlang(3101));
    const std::pair<QPushButton*, int> buttons[] = {{Btn_OK, 3102},     {Btn_Cancel, 3103},  {Btn_DelRow, 3104},
                                                    {Btn_InsRow, 3105}, {Btn_CopyRow, 3106}, {Btn_PasteRow, 3107}};
    for (const auto& [b, n] : buttons) {
        b->setText(qlang(n));
        // Hints stand six texts after the captions: Btn_OK has caption 3102 and hint 3108.
        b->setToolTip(qlang(n + 6));
    }
    const std::pair<QPushButton*, int> client_buttons[] = {
        {Btn_Add_Client, 3114}, {Btn_Modify_Client, 3115}, {Btn_Delete_Client, 3116}};
    for (const auto& [b, n] : client_buttons) {
        b->setText(qlang(n));
        b->setToolTip(qlang(n + 3));
    }
    LClientsTitle->setText(qlang(3120));
    LRulesTitle->setText(qlang(3121));
    const auto lang = [](int n) { return Lang(n); };
    client_table_.set_texts(lang);
    rules_table_.set_texts(lang);
}

void TFHTTPREST_Client::showEvent(QShowEvent* event)
{
    tx::ui::Form::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TFHTTPREST_Client::FormShow()
{
    ensure_built();
    L_SW_Code->setText(qs(SW_Code));
    rules_table_.set_hidden(hc::RC_OnCommand, Product_Type == 222);
    // Blocks client_row_changed during the reload: erasing the tables may move the selection while
    // shown_client_ still holds the index of the last showing.
    showing_ = true;
    hc::Erase_Table_Clients(client_table_);
    hc::Erase_Table_Rules(rules_table_);
    Clients_List.clear();
    shown_client_ = -1;
    CopyRule.reset();
    const hc::Load_Report report = hc::Load_HTTP_REST_Client_Configuration(HTTP_REST_Client_File, Clients_List);
    // Remembered for OK, which asks before it overwrites a file that was not read without loss.
    load_lost_data_ = report.loses_data();
    loaded_ = Clients_List;
    ShowClientsTable();
    ACG_Rules->begin_showing(hc::RC_Path);
    ACG_Client->begin_showing(hc::CC_URL);
    showing_ = false;
    // Runs after the connection table has its rows and selection, because it derives shown_client_
    // from the current row.
    ShowRulesTable();
    if (!report.clean())
        tx::ui::message_box(this, tx::ui::MsgKind::Warning,
                            with_file(3175, HTTP_REST_Client_File) + QLatin1Char('\n') + qs(report.describe()));
}

// Compares the working copy with loaded_. Rules that are still only in the table are merged into a
// temporary copy, so asking changes nothing and the method can stay const.
bool TFHTTPREST_Client::has_unsaved_changes() const
{
    if (shown_client_ < 0 || shown_client_ >= static_cast<int>(Clients_List.size()))
        return Clients_List != loaded_;
    std::vector<hc::TClient> now = Clients_List;
    hc::Save_Rules(rules_table_, now[static_cast<std::size_t>(shown_client_)]);
    return now != loaded_;
}

// Row 0 is the header, so row 3 means index 2. The upper bound also covers an empty list, where
// row 1 is no connection and the answer is -1.
int TFHTTPREST_Client::selected_client() const
{
    const int row = client_table_.current_row();
    if (row < 1 || row > static_cast<int>(Clients_List.size()))
        return -1;
    return row - 1;
}

int TFHTTPREST_Client::selected_slot() const
{
    const int row = rules_table_.current_row();
    if (shown_client_ < 0 || row < 1 || row > hc::Max_HTTP_Rules)
        return -1;
    return row - 1;
}

// Gives the rule slot for a button command, or -1 when there is nothing to do. selected_slot has
// already required a shown connection, which is why the row commands index Clients_List with
// shown_client_ without a test of their own.
int TFHTTPREST_Client::command_slot()
{
    ensure_built();
    if (selected_slot() < 0)
        return -1;
    const int row = ACG_Rules->row_for_command(this);
    return row >= 1 && row <= hc::Max_HTTP_Rules ? row - 1 : -1;
}

int TFHTTPREST_Client::command_client()
{
    ensure_built();
    if (selected_client() < 0)
        return -1;
    // The connection row the user sees; an off-screen one is scrolled back first.
    const int row = ACG_Client->row_for_command(this);
    return row >= 1 && row <= static_cast<int>(Clients_List.size()) ? row - 1 : -1;
}

void TFHTTPREST_Client::select_client(int index)
{
    client_table_.set_current(index + 1, client_table_.current_col());
}

void TFHTTPREST_Client::ShowClientsTable()
{
    // The former value is restored instead of false, because FormShow calls this with showing_
    // already set and needs it to stay set.
    const bool was = showing_;
    showing_ = true;
    hc::Show_Clients(client_table_, Clients_List);
    showing_ = was;
}

// Points shown_client_ at the selected connection and redraws its rules from Clients_List. Edits
// not yet stored are overwritten, so Save_Rules comes first wherever the table may hold some.
void TFHTTPREST_Client::ShowRulesTable()
{
    shown_client_ = selected_client();
    const hc::TClient* client =
        shown_client_ >= 0 ? &Clients_List[static_cast<std::size_t>(shown_client_)] : nullptr;
    hc::Show_Rules(rules_table_, client);
    // Without a connection the rules would be stored nowhere.
    if (ACG_Rules)
        ACG_Rules->setEnabled(client != nullptr);
}

void TFHTTPREST_Client::Save_Rules()
{
    // An open cell editor is committed first, so that its text is in rules_table_ when the rules
    // are read from it.
    tx::ui::commit_grid_edits(this);
    if (shown_client_ < 0 || shown_client_ >= static_cast<int>(Clients_List.size()))
        return;
    hc::Save_Rules(rules_table_, Clients_List[static_cast<std::size_t>(shown_client_)]);
}

void TFHTTPREST_Client::client_row_changed()
{
    if (showing_ || selected_client() == shown_client_)
        return;
    // Save before show: ShowRulesTable moves shown_client_, after which the old rules would be
    // written to the new connection.
    Save_Rules();
    ShowRulesTable();
}

void TFHTTPREST_Client::client_cell_edited(int row, int col)
{
    // Only the enable mark is taken from the table; an edit in another column does not reach
    // Clients_List here.
    if (col != hc::CC_Enable)
        return;
    if (row >= 1 && row <= static_cast<int>(Clients_List.size()))
        Clients_List[static_cast<std::size_t>(row - 1)].Enable = client_table_.cell(row, col) == "Y";
}

bool TFHTTPREST_Client::Check_Data()
{
    if (auto e = hc::Check_Data(Clients_List)) {
        // Error positions count from 1: client 2 is index 1, while rule 2 is already table row 2.
        // A rule number above Max_HTTP_Rules moves no rule cursor.
        select_client(e->client - 1);
        if (e->rule <= hc::Max_HTTP_Rules)
            rules_table_.set_current(e->rule, hc::RC_Path);
        tx::ui::show_error(this, qs(e->message));
        return false;
    }
    return true;
}

void TFHTTPREST_Client::Btn_OKClick()
{
    if (!Check_Data())
        return;
    // The load dropped something, so saving would make the loss final; without a yes the form
    // stays open and the file untouched.
    if (load_lost_data_ &&
        !tx::ui::ask_yes_no(this, with_file(3176, HTTP_REST_Client_File)))
        return;
    if (tx::Status st = hc::Save_HTTP_REST_Client_Configuration(Clients_List, Product_Type, HTTP_REST_Client_File);
        !st) {
        // A failed save keeps the form open with its edits and leaves loaded_ as it was, so they
        // still count as unsaved.
        tx::ui::show_error(this, with_file(3177, HTTP_REST_Client_File) + QLatin1Char('\n') + qs(st.message));
        return;
    }
    load_lost_data_ = false;
    loaded_ = Clients_List;
    accept();
}

// accept and reject both end here, so the copied rule is dropped whichever way the form is closed.
void TFHTTPREST_Client::done(int result)
{
    CopyRule.reset();
    tx::ui::Form::done(result);
}

// ---------------------------------------------------------------- connections

void TFHTTPREST_Client::Add_Client()
{
    if (Clients_List.size() >= static_cast<std::size_t>(hc::Max_HTTP_Clients)) {
        tx::ui::show_error(this, qs(hc::Fill_Text(3167, {hc::Max_HTTP_Clients})));
        return;
    }
    add_modify_->FormAddType = true;
    if (add_modify_->show_modal() != QDialog::Accepted)
        return;
    hc::TClient c;
    add_modify_->Take_Into(c);
    Clients_List.push_back(std::move(c));
    ShowClientsTable();
    select_client(static_cast<int>(Clients_List.size()) - 1);
    ShowRulesTable();
}

void TFHTTPREST_Client::Modify_Client()
{
    const int i = command_client();
    if (i < 0)
        return;
    add_modify_->FormAddType = false;
    add_modify_->Set_From(Clients_List[static_cast<std::size_t>(i)]);
    if (add_modify_->show_modal() != QDialog::Accepted)
        return;
    add_modify_->Take_Into(Clients_List[static_cast<std::size_t>(i)]);
    ShowClientsTable();
    select_client(i);
    ShowRulesTable();
}

void TFHTTPREST_Client::Delete_Client()
{
    const int i = command_client();
    if (i < 0)
        return;
    if (tx::ui::message_box(this, tx::ui::MsgKind::Confirmation, qlang(3166), tx::ui::Buttons::YesNoCancel) !=
        tx::ui::Answer::Yes)
        return;
    Clients_List.erase(Clients_List.begin() + i);
    // The rules on screen belong to the connection just erased. With -1 Save_Rules has no target;
    // otherwise deleting index 1 of three would let them overwrite the former third connection,
    // now at index 1.
    shown_client_ = -1;
    ShowClientsTable();
    // The selection goes to the first connection without client_row_changed acting on it;
    // ShowRulesTable below does the switch. With the list empty, row 1 names no connection and the
    // rule grid is disabled.
    showing_ = true;
    client_table_.set_current(1, client_table_.current_col());
    showing_ = false;
    ShowRulesTable();
}

// ---------------------------------------------------------------- rules

void TFHTTPREST_Client::Btn_CopyRowClick()
{
    const int slot = command_slot();
    if (slot < 0)
        return;
    // A copy by value, so it can be pasted into another connection or after its source has changed
    // or gone.
    CopyRule = Clients_List[static_cast<std::size_t>(shown_client_)].Rules_List[static_cast<std::size_t>(slot)];
}

void TFHTTPREST_Client::Btn_PasteRowClick()
{
    const int slot = command_slot();
    if (slot < 0 || !CopyRule)
        return;
    Clients_List[static_cast<std::size_t>(shown_client_)].Rules_List[static_cast<std::size_t>(slot)] = *CopyRule;
    ShowRulesTable();
}

void TFHTTPREST_Client::Btn_InsRowClick()
{
    const int slot = command_slot();
    if (slot < 0)
        return;
    // Works on the list, which the command wrapper brought up to date just before; the redraw then
    // shows the result.
    hc::Insert_Rule(Clients_List[static_cast<std::size_t>(shown_client_)], slot);
    ShowRulesTable();
}

void TFHTTPREST_Client::Btn_DelRowClick()
{
    const int slot = command_slot();
    if (slot < 0)
        return;
    hc::Delete_Rule(Clients_List[static_cast<std::size_t>(shown_client_)], slot);
    ShowRulesTable();
}

void TFHTTPREST_Client::ACG_RulesDblClickCell(int row, int col)
{
    // A double click on the header sizes columns; below it three columns open an editor, and row 5
    // means slot 4.
    if (row == 0) {
        Grid_DblClick_AutoSize(rules_table_, row, col);
        return;
    }
    if (shown_client_ < 0 || row < 1 || row > hc::Max_HTTP_Rules)
        return;
    switch (col) {
    case hc::RC_Headers: edit_entries(row - 1, true); break;
    case hc::RC_Parameters: edit_entries(row - 1, false); break;
    case hc::RC_Template: edit_template(row - 1); break;
    default: break;
    }
}

void TFHTTPREST_Client::edit_entries(int slot, bool headers)
{
    // A double click does not pass through the command wrapper, so the table is stored here; the
    // redraw at the end would otherwise discard edits.
    Save_Rules();
    // The references point into Clients_List, so no connection may be added or removed while the
    // dialog is open.
    hc::TRule& rule = Clients_List[static_cast<std::size_t>(shown_client_)].Rules_List[static_cast<std::size_t>(slot)];
    std::vector<hc::THeaderParam>& list = headers ? rule.Headers_List : rule.Parameters_List;
    header_params_->HeaderForm = headers;
    header_params_->Erase_Table();
    header_params_->Show_Entries(list);
    if (header_params_->show_modal() != QDialog::Accepted)
        return;
    list = header_params_->Take_Entries(list);
    ShowRulesTable();
}

void TFHTTPREST_Client::edit_template(int slot)
{
    Save_Rules();
    hc::TRule& rule = Clients_List[static_cast<std::size_t>(shown_client_)].Rules_List[static_cast<std::size_t>(slot)];
    // The rule editor has no working mode or direction of its own: the legend
    // is that of the start values.
    std::string text = rule.Template;
    // The editor works on a copy of the template, so leaving it without OK keeps the rule
    // unchanged.
    if (!Show_Form_Template(text, 0, topic_keywords::Publish))
        return;
    rule.Template = std::move(text);
    ShowRulesTable();
}
