// The HTTP/REST client editor and its two dialogs, driven offscreen.
#include "core/UComon.h"
#include "core/ULanguage.h"
#include "core/ULinks.h"
#include "core/UMainActions.h"
#include "core/UMainCommands.h"
#include "editors/UHTTPREST_Client.h"
#include "editors/UHTTPREST_Client_Add_Modify.h"
#include "editors/UHTTPREST_Client_Header_Params.h"
#include "editors/UHTTPREST_Client_Tables.h"
#include "editors/UTopicTemplate.h"
#include "editors/URegisterEditors.h"
#include "ui/FileDialog.h"
#include "ui/MessageBox.h"

#include "EditorFixture.h"
#include "support/ShownTexts.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace hc = httprest_client;
namespace msg = tx::ui::testing;

namespace {

// Drives the client editor, its connection dialog and its header and parameter dialog as a user
// would, with real clicks and keys. The form keeps the connections in Clients_List and shows the
// rules of the selected one in a second table, so edits have to move from table to list before the
// selection changes, a dialog opens or the form saves. Tests write a project file, show the form,
// act on it, and then compare tables, list, messages and the file read back. A modal dialog blocks
// the click that opens it, so its handler, and the answer to a question, must be queued
// beforehand.
class HttpRestClientForm : public EditorFixture {
protected:
    void SetUp() override
    {
        // Runs first so that the values below are set on top of whatever the base prepares.
        EditorFixture::SetUp();
        saved_type_ = Product_Type;
        // For this type the OnCommand column is hidden and the main window button opens this
        // editor; a later test compares it with 103.
        Product_Type = 222;
        SW_Code = "CFK9H22";
        // Picked certificate files are copied into the Certificates folder below this one.
        Project_Dir = dir_.path().string();
        HTTP_REST_Client_File = (dir_ / "HTTP_REST_Client.xml").string();
        // Made last, since the file name must be set before the form is used and the form takes
        // the addresses of both dialogs.
        form_ = std::make_unique<TFHTTPREST_Client>(&add_, &params_);
    }
    void TearDown() override
    {
        // The form goes while the dialogs it points to still exist and before the globals are put
        // back.
        form_.reset();
        msg::clear();
        tx::ui::testing::clear_modals();
        Product_Type = saved_type_;
        EditorFixture::TearDown();
    }

    std::vector<std::string> shown() const { return txtest::shown_texts(); }

    // Two connections: the first with two rules, the second with one.
    void write_project()
    {
        // The rules below are written by index without growing the list, as a new TClient already
        // has its rule slots.
        std::vector<hc::TClient> clients(2);
        clients[0].Enable = true;
        clients[0].URL = "http://one.example.com";
        clients[0].Rules_List[0].ReadOpt = "Read";
        clients[0].Rules_List[0].Method = "GET";
        clients[0].Rules_List[0].Path = "/a";
        clients[0].Rules_List[0].TimeOut = "5";
        clients[0].Rules_List[0].Template = "$VALUE$";
        clients[0].Rules_List[0].OnCommand = true;
        clients[0].Rules_List[0].Headers_List = {{true, "Accept", "text/plain", ""}, {false, "Connection", "close", ""}};
        // Copied first and then changed, so rule 2 differs from rule 1 only in its path and its
        // missing headers. The rule of the second connection is copied from it afterwards and so
        // has no headers either.
        clients[0].Rules_List[1] = clients[0].Rules_List[0];
        clients[0].Rules_List[1].Path = "/b";
        clients[0].Rules_List[1].Headers_List.clear();
        clients[1].Enable = true;
        clients[1].URL = "http://two.example.com";
        clients[1].Rules_List[0] = clients[0].Rules_List[1];
        clients[1].Rules_List[0].Path = "/two";
        ASSERT_TRUE(hc::Save_HTTP_REST_Client_Configuration(clients, 222, HTTP_REST_Client_File).ok);
    }

    // Reads the file from scratch, independent of what the form holds. The load result is not
    // looked at, so a failed load shows only in the clients that come out.
    std::vector<hc::TClient> file_clients() const
    {
        std::vector<hc::TClient> clients;
        (void)hc::Load_HTTP_REST_Client_Configuration(HTTP_REST_Client_File, clients);
        return clients;
    }

    // A picture with the built-in texts, for looking at (TX_GRAB_DIR set).
    void grab(tx::ui::Form& w, const char* name) const
    {
        const char* dir = std::getenv("TX_GRAB_DIR");
        if (!dir)
            return;
        // Switches to the built-in texts for the picture only. The test texts are installed again
        // afterwards, because later checks compare labels and messages with them.
        Init_Lang_Default();
        w.Set_Lang();
        w.grab().save(QString::fromUtf8(dir) + "/" + name);
        txtest::install_editor_texts();
        w.Set_Lang();
    }

    txtest::TempDir dir_;
    int saved_type_ = 0;
    // Declared before form_: members end in reverse order, so the dialogs outlive the form that
    // points to them.
    TFHTTPREST_Client_Add_Modify add_;
    TFHTTPREST_Client_Header_Params params_;
    std::unique_ptr<TFHTTPREST_Client> form_;
};

} // namespace

TEST_F(HttpRestClientForm, ConnectionsAndTheirRulesStayTogether)
{
    write_project();
    TFHTTPREST_Client& form = *form_;
    form.show();
    // The window has to be on screen before a cell editor can take the focus, which the typing
    // below relies on.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    tx::ui::GridTable& clients = form.client_table();
    tx::ui::GridTable& rules = form.rules_table();

    EXPECT_EQ(form.windowTitle().toStdString(), "HTTP / REST Client");
    EXPECT_EQ(clients.data_rows(), 2);
    EXPECT_EQ(clients.cell(2, hc::CC_URL), "http://two.example.com");
    EXPECT_TRUE(rules.column(hc::RC_OnCommand).hidden) << "OnCMD is hidden for 222";
    EXPECT_TRUE(form.ACG_Rules->isEnabled());
    EXPECT_EQ(rules.cell(1, hc::RC_Path), "/a");
    // The cell shows a summary of the list, with En=1 or En=0 for each entry's flag; the entries
    // themselves stay in Headers_List.
    EXPECT_EQ(rules.cell(1, hc::RC_Headers), "{[En=1, Key=Accept, Value=text/plain],[En=0, Key=Connection, Value=close]}");
    EXPECT_EQ(rules.cell(2, hc::RC_Headers), "");

    // Type a path into rule 3 of the first connection, then move to the
    // second connection as the keyboard would: the edit is stored first.
    rules.set_row_texts(3, {"Y", "Write", "POST", "", "", "", "9", "N", "N", "N", "", "$VALUE$", ""});
    tx::ui::GridView* grid = form.ACG_Rules;
    grid->setCurrentIndex(grid->cellIndex(3, hc::RC_Path));
    // Opens the cell editor, which takes the focus; that is how the next line finds it.
    grid->edit(grid->currentIndex());
    auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(line, nullptr);
    QTest::keyClicks(line, "/typed");
    form.Btn_CopyRow->click();  // commits the open edit, stores the table, copies rule 3
    // Moving the current row stores the rules of the first connection and loads those of the
    // second into the same table.
    clients.set_current(2, hc::CC_URL);
    // Table rows count from 1 and the list from 0, so row 2 is client 1; likewise rule row 3 is
    // Rules_List[2] below.
    EXPECT_EQ(form.shown_client(), 1);
    EXPECT_EQ(rules.cell(1, hc::RC_Path), "/two");
    EXPECT_EQ(form.Clients_List[0].Rules_List[2].Path, "/typed");

    // Paste the copy into rule 2 of the second connection; insert and delete.
    rules.set_current(2, hc::RC_Path);
    // The copied rule outlives the change of connection. Row 2 is empty here, so the paste
    // replaces nothing and asks no question.
    form.Btn_PasteRow->click();
    EXPECT_EQ(rules.cell(2, hc::RC_Path), "/typed");
    rules.set_current(1, hc::RC_Path);
    // The new row comes in enabled and pushes "/two" from row 1 to row 2 and the pasted rule to
    // row 3; the delete below undoes both shifts.
    form.Btn_InsRow->click();
    EXPECT_EQ(rules.cell(1, hc::RC_Path), "");
    EXPECT_EQ(rules.cell(1, hc::RC_Enable), "Y");
    EXPECT_EQ(rules.cell(2, hc::RC_Path), "/two");
    form.Btn_DelRow->click();
    EXPECT_EQ(rules.cell(1, hc::RC_Path), "/two");
    EXPECT_TRUE(shown().empty()) << "the rule commands ask nothing";

    // The Enable box of a connection changes it at once.
    form.ACG_Client->setCurrentIndex(form.ACG_Client->cellIndex(1, hc::CC_Enable));
    // Space toggles the check box of the current cell, and the list has the new value without a
    // press of OK.
    QTest::keyClick(form.ACG_Client, Qt::Key_Space);
    EXPECT_FALSE(form.Clients_List[0].Enable);

    grab(form, "httprest_client.png");
    form.Btn_OK->click();
    // If the save was refused, the first message is printed as the reason.
    ASSERT_EQ(form.result(), QDialog::Accepted) << (shown().empty() ? "" : shown()[0]);
    const auto saved = file_clients();
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_FALSE(saved[0].Enable);
    EXPECT_EQ(saved[0].Rules_List[2].Path, "/typed");
    EXPECT_EQ(saved[1].Rules_List[0].Path, "/two");
    EXPECT_EQ(saved[1].Rules_List[1].Path, "/typed");
    // A column that the user cannot see must still be carried from file to table and back, or
    // saving would silently clear it.
    EXPECT_TRUE(saved[0].Rules_List[0].OnCommand) << "OnCommand is kept though its column is hidden";
    EXPECT_FALSE(form.CopyRule) << "the kept rule ends with the form";
}

TEST_F(HttpRestClientForm, AddModifyAndDeleteConnectionsThroughTheDialog)
{
    TFHTTPREST_Client& form = *form_;
    form.show();
    // No connection: one placeholder row, the rule table takes no edits.
    EXPECT_EQ(form.client_table().data_rows(), 1);
    EXPECT_EQ(form.client_table().row_texts(1),
              (std::vector<std::string>{"N", "", "N", "", "", "", "", ""}));
    // Without a connection there is nothing a rule could belong to, so the table stays disabled
    // until one is added.
    EXPECT_FALSE(form.ACG_Rules->isEnabled());
    form.ACG_Client->setCurrentIndex(form.ACG_Client->cellIndex(1, hc::CC_Enable));
    QTest::keyClick(form.ACG_Client, Qt::Key_Space);
    EXPECT_EQ(form.client_table().cell(1, hc::CC_Enable), "N") << "the placeholder row is read-only";
    grab(form, "httprest_client_empty.png");
    // With only the placeholder row, neither button may open a dialog or ask a question.
    form.Btn_Modify_Client->click();
    form.Btn_Delete_Client->click();
    EXPECT_EQ(tx::ui::testing::pending_modals(), 0u);
    EXPECT_TRUE(shown().empty());

    // Add: a wrong URL keeps the dialog open; a good one adds the connection.
    tx::ui::testing::set_next_modal([&](tx::ui::Form& f) {
        auto& d = static_cast<TFHTTPREST_Client_Add_Modify&>(f);
        EXPECT_EQ(d.windowTitle().toStdString(), "HTTP / REST Client Add Client");
        EXPECT_TRUE(d.CB_Enable->isChecked());
        EXPECT_FALSE(d.RE_TLS_Server_Cert->isVisible());
        // Measured with TLS off, to compare with the height once the certificate rows are shown.
        const int off = d.height();
        d.E_Client_URL->setText("http://gateway/");
        d.Btn_OK->click();
        // The result of a dialog stays 0 until it is accepted, so 0 after a press of OK means that
        // the check refused the input.
        EXPECT_EQ(d.result(), 0) << "still open";
        d.E_Client_URL->setText("https://api.example.com");
        d.CB_Enable_TLS->setChecked(true);
        EXPECT_TRUE(d.RE_TLS_Server_Cert->isVisible());
        // The mnemonic row moves from below the TLS box to below the password
        // label (3 pixels below its edit).
        EXPECT_EQ(d.height(), off + 4 * 32 + 3);
        // The URL is correct now, so the check gets as far as the missing certificate; that gives
        // the second of the two messages expected below.
        d.Btn_OK->click();
        EXPECT_EQ(d.result(), 0) << "TLS on without a server certificate";
        // The "..." button copies the file into the project's Certificates folder.
        const auto source = dir_.write("outside/ca.pem", "CA");
        // The file dialog opens inside the click, so its answer has to be waiting.
        tx::ui::testing::set_next_file(QString::fromStdString(source.string()));
        d.Btn_TLS_Server_Cert->click();
        // The field holds the bare file name, not the path the file was picked from.
        EXPECT_EQ(d.RE_TLS_Server_Cert->text().toStdString(), "ca.pem");
        EXPECT_EQ(dir_.read("Certificates/ca.pem"), "CA");
        d.E_Mnemonic->setText("api");
        grab(d, "httprest_client_add.png");
        d.Btn_OK->click();
    });
    // Returns only after the handler above has closed the dialog, so the list can be checked
    // straight away.
    form.Btn_Add_Client->click();
    EXPECT_EQ(shown(), (std::vector<std::string>{"Error! URL  is not correct",
                                                 "Error! Server Certificate cannot be empty"}));
    ASSERT_EQ(form.Clients_List.size(), 1u);
    EXPECT_EQ(form.Clients_List[0].URL, "https://api.example.com");
    EXPECT_EQ(form.Clients_List[0].ServerCert, "ca.pem");
    // The new connection becomes the selected one, which in turn enables the rule table.
    EXPECT_EQ(form.selected_client(), 0);
    EXPECT_TRUE(form.ACG_Rules->isEnabled());
    EXPECT_EQ(form.client_table().cell(1, hc::CC_TLS), "Y");

    // Modify: the dialog starts from the connection; Cancel changes nothing.
    msg::clear();
    tx::ui::testing::set_next_modal([](tx::ui::Form& f) {
        auto& d = static_cast<TFHTTPREST_Client_Add_Modify&>(f);
        EXPECT_EQ(d.windowTitle().toStdString(), "HTTP / REST Client Modify Client");
        EXPECT_EQ(d.E_Client_URL->text().toStdString(), "https://api.example.com");
        d.E_Client_URL->setText("http://changed.example.com");
        // The dialog works on its own fields, so the changed URL goes no further than this.
        d.Btn_Cancel->click();
    });
    form.Btn_Modify_Client->click();
    EXPECT_EQ(form.Clients_List[0].URL, "https://api.example.com");
    tx::ui::testing::set_next_modal([](tx::ui::Form& f) {
        auto& d = static_cast<TFHTTPREST_Client_Add_Modify&>(f);
        d.CB_Enable_TLS->setChecked(false);
        d.E_Client_URL->setText("http://changed.example.com");
        d.Btn_OK->click();
    });
    form.Btn_Modify_Client->click();
    EXPECT_EQ(form.Clients_List[0].URL, "http://changed.example.com");
    EXPECT_EQ(form.Clients_List[0].ServerCert, "ca.pem") << "names stay while TLS is off";

    // Delete: No keeps the connection, Yes removes it.
    msg::set_next_answer(tx::ui::Answer::No);
    form.Btn_Delete_Client->click();
    EXPECT_EQ(form.Clients_List.size(), 1u);
    EXPECT_EQ(shown().back(), "Do you really want to delete the Selected Client?");
    // The question offers Cancel as well, besides the two answers tried here.
    EXPECT_EQ(msg::shown_messages().back().buttons, tx::ui::Buttons::YesNoCancel);
    msg::set_next_answer(tx::ui::Answer::Yes);
    form.Btn_Delete_Client->click();
    EXPECT_TRUE(form.Clients_List.empty());
    EXPECT_FALSE(form.ACG_Rules->isEnabled());

    // Add at the limit.
    msg::clear();
    // Fills the list directly to its limit of 100. Add must refuse with its message and open no
    // dialog.
    form.Clients_List.resize(hc::Max_HTTP_Clients);
    form.Btn_Add_Client->click();
    EXPECT_EQ(shown(), (std::vector<std::string>{"Error! Maximum Number of Clinets Reached (100)"}));
    EXPECT_EQ(tx::ui::testing::pending_modals(), 0u);
}

TEST_F(HttpRestClientForm, HeadersAndParametersThroughTheirDialog)
{
    write_project();
    TFHTTPREST_Client& form = *form_;
    form.show();
    // Written to the table only. Opening the dialog has to store it first, or redrawing the rules
    // afterwards would bring back "/b".
    form.rules_table().set_cell(2, hc::RC_Path, "/edited");  // kept across the dialog

    tx::ui::testing::set_next_modal([&](tx::ui::Form& f) {
        auto& d = static_cast<TFHTTPREST_Client_Header_Params&>(f);
        EXPECT_EQ(d.windowTitle().toStdString(), "HTTP / REST Client Rule Headers");
        tx::ui::GridTable& t = d.table();
        EXPECT_EQ(t.column(hc::EC_Key).kind, tx::ui::CellKind::EditableList);
        EXPECT_EQ(t.row_texts(1), (std::vector<std::string>{"Y", "", "", ""})) << "rule 2 has no headers";
        // Row 1 is complete, row 2 lacks its value, row 3 stays empty and row 4 lies behind that
        // gap, so each press of OK below meets a different obstacle.
        t.set_row_texts(1, {"Y", "Accept", "text/plain", ""});
        t.set_row_texts(2, {"Y", "Accept", "", ""});
        t.set_row_texts(4, {"Y", "After", "the gap", ""});
        d.Btn_OK->click();
        EXPECT_EQ(d.result(), 0);
        // A line break in a header value would start a header line of its own in the request, so
        // control characters are refused.
        t.set_cell(2, hc::EC_Value, "a\r\nInjected: 1");
        d.Btn_OK->click();
        EXPECT_EQ(d.result(), 0);
        t.set_cell(2, hc::EC_Value, "application/json");
        grab(d, "httprest_client_headers.png");
        // Row 4 lies below the first empty key: OK asks; No keeps the dialog open.
        msg::set_next_answer(tx::ui::Answer::No);
        d.Btn_OK->click();
        EXPECT_EQ(d.result(), 0);
        // The current row moves to the gap, which shows the user what cuts off row 4.
        EXPECT_EQ(t.current_row(), 3) << "the row where the entries end";
        msg::set_next_answer(tx::ui::Answer::Yes);
        d.Btn_OK->click();
    });
    form.ACG_RulesDblClickCell(2, hc::RC_Headers);
    // Two errors and the same question asked twice, once for No and once for Yes.
    ASSERT_EQ(shown().size(), 4u);
    EXPECT_EQ(shown()[0], "Error in Row 2! The Value cannot be Empty");
    EXPECT_EQ(shown()[1], "Error in Row 2! Key and Value cannot hold control characters (line breaks, tabs, ...)");
    EXPECT_EQ(msg::shown_messages()[2].buttons, tx::ui::Buttons::YesNo);
    EXPECT_EQ(shown()[2], shown()[3]);
    const hc::TRule& rule = form.Clients_List[0].Rules_List[1];
    ASSERT_EQ(rule.Headers_List.size(), 2u) << "rows after the first empty key are not taken";
    EXPECT_EQ(rule.Headers_List[1].Value, "application/json");
    EXPECT_EQ(rule.Path, "/edited");
    EXPECT_EQ(form.rules_table().cell(2, hc::RC_Headers),
              "{[En=1, Key=Accept, Value=text/plain],[En=1, Key=Accept, Value=application/json]}");

    // Parameters: plain keys; removing the last one empties the cell.
    form.Clients_List[0].Rules_List[0].Parameters_List = {{true, "id", "7", ""}};
    // The list was changed directly, so the table is drawn again from it before the dialog opens.
    form.ShowRulesTable();
    tx::ui::testing::set_next_modal([](tx::ui::Form& f) {
        auto& d = static_cast<TFHTTPREST_Client_Header_Params&>(f);
        EXPECT_EQ(d.windowTitle().toStdString(), "HTTP / REST Client Rule Parameters");
        EXPECT_EQ(d.table().column(hc::EC_Key).kind, tx::ui::CellKind::Text);
        EXPECT_EQ(d.table().cell(1, hc::EC_Key), "id");
        // An empty key ends the entries, and here it is in the first row, so none are left.
        d.table().set_cell(1, hc::EC_Key, "");
        // One entry shown, none taken back: OK asks first.
        msg::clear();
        msg::set_next_answer(tx::ui::Answer::Yes);
        d.Btn_OK->click();
        EXPECT_EQ(msg::shown_messages().size(), 1u);
    });
    form.ACG_RulesDblClickCell(1, hc::RC_Parameters);
    EXPECT_TRUE(form.Clients_List[0].Rules_List[0].Parameters_List.empty());
    EXPECT_EQ(form.rules_table().cell(1, hc::RC_Parameters), "");

    // The template cell opens the template editor; the path typed before stays.
    TFTopicTemplate templ;
    FTopicTemplate = &templ;
    form.rules_table().set_cell(1, hc::RC_Path, "/typed first");
    tx::ui::testing::set_next_modal([](tx::ui::Form& f) {
        auto& t = static_cast<TFTopicTemplate&>(f);
        EXPECT_EQ(t.Text(), "$VALUE$");
        EXPECT_EQ(t.TopicTemplate, 1);
        t.Set_Text("{\n\"v\": $VALUE$\n}");
        t.Btn_OK->click();
    });
    form.ACG_RulesDblClickCell(1, hc::RC_Template);
    // The editor works with "\n" alone, and the stored template has "\r\n" at each line end.
    EXPECT_EQ(form.Clients_List[0].Rules_List[0].Template, "{\r\n\"v\": $VALUE$\r\n}");
    EXPECT_EQ(form.Clients_List[0].Rules_List[0].Path, "/typed first");
    EXPECT_EQ(form.rules_table().cell(1, hc::RC_Template), "{\r\n\"v\": $VALUE$\r\n}");
    // This handler returns without a press of OK, so its text must not reach the rule.
    tx::ui::testing::set_next_modal([](tx::ui::Form& f) { static_cast<TFTopicTemplate&>(f).Set_Text("dropped"); });
    form.ACG_RulesDblClickCell(1, hc::RC_Template);
    EXPECT_EQ(form.Clients_List[0].Rules_List[0].Template, "{\r\n\"v\": $VALUE$\r\n}") << "Cancel";

    // Cancel leaves the headers as they were.
    tx::ui::testing::set_next_modal([](tx::ui::Form& f) {
        static_cast<TFHTTPREST_Client_Header_Params&>(f).table().set_cell(1, hc::EC_Key, "");
    });
    form.ACG_RulesDblClickCell(1, hc::RC_Headers);
    EXPECT_EQ(form.Clients_List[0].Rules_List[0].Headers_List.size(), 2u);
}

TEST_F(HttpRestClientForm, FailedCheckBrokenFileAndFailedSave)
{
    write_project();
    TFHTTPREST_Client& form = *form_;
    form.show();
    // Shows the rules of the second connection, so the wrong timeout below belongs to client row
    // 2.
    form.client_table().set_current(2, hc::CC_URL);
    form.rules_table().set_cell(1, hc::RC_TimeOut, "0");
    // Kept to show that a failed check leaves the file exactly as it was.
    const std::string before = dir_.read("HTTP_REST_Client.xml");
    form.Btn_OK->click();
    EXPECT_EQ(shown(), (std::vector<std::string>{
                           "Error in Clietn Row 2 and in Rule Row 1! Timeout must between 1 and 100000 seconds"}));
    EXPECT_NE(form.result(), QDialog::Accepted);
    EXPECT_EQ(dir_.read("HTTP_REST_Client.xml"), before);

    EXPECT_TRUE(form.has_unsaved_changes());

    // A new showing drops the edits.
    form.hide();
    // Each showing reads the file again, so the timeout is back to the saved "5".
    form.show();
    EXPECT_EQ(form.Clients_List[1].Rules_List[0].TimeOut, "5");
    EXPECT_FALSE(form.has_unsaved_changes());
    form.rules_table().set_cell(3, hc::RC_Mnemonic, "typed, not stored yet");
    // The cell was changed in the table and not yet in Clients_List, so a comparison of the list
    // alone would miss it.
    EXPECT_TRUE(form.has_unsaved_changes());
    // Escape asks before it drops the change; No keeps the form open.
    msg::clear();
    // No answer is queued for this question, and an unanswered one must not drop the change.
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(msg::shown_messages().size(), 1u);

    // A broken file: reported when shown, and OK asks before replacing it.
    msg::clear();
    // The text breaks off inside a tag, so it can be opened but not read to its end.
    dir_.write("HTTP_REST_Client.xml", "<HTTP_REST_Client><Clients_List><Client Enable=\"Y\"");
    form.hide();
    form.show();
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(msg::shown_messages()[0].kind, tx::ui::MsgKind::Warning);
    EXPECT_NE(shown()[0].find("was read with these findings"), std::string::npos) << shown()[0];
    msg::set_next_answer(tx::ui::Answer::No);
    form.Btn_OK->click();
    EXPECT_NE(form.result(), QDialog::Accepted);
    EXPECT_NE(shown().back().find("was not read completely"), std::string::npos);
    // Compared byte for byte: after No, the damaged file is still there for the user to rescue.
    EXPECT_EQ(dir_.read("HTTP_REST_Client.xml"), "<HTTP_REST_Client><Clients_List><Client Enable=\"Y\"");

    // A failed save is reported and the form stays open.
    msg::clear();
    // The folder does not exist, so writing must fail.
    HTTP_REST_Client_File = (dir_ / "no-folder" / "HTTP_REST_Client.xml").string();
    msg::set_next_answer(tx::ui::Answer::Yes);
    form.Btn_OK->click();
    EXPECT_NE(form.result(), QDialog::Accepted);
    // First the question about the file that was not read completely, then the report of the
    // failed save.
    ASSERT_EQ(shown().size(), 2u);
    EXPECT_NE(shown()[1].find("could not be saved"), std::string::npos);

    // Yes replaces the broken file.
    msg::clear();
    HTTP_REST_Client_File = (dir_ / "HTTP_REST_Client.xml").string();
    msg::set_next_answer(tx::ui::Answer::Yes);
    form.Btn_OK->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // No connection was read from the broken file, so what replaces it is a complete file with an
    // empty list.
    EXPECT_TRUE(file_clients().empty());
    EXPECT_NE(dir_.read("HTTP_REST_Client.xml").find("<Clients_List />"), std::string::npos);
}

TEST_F(HttpRestClientForm, MainWindowButtonOpensTheEditorOutsideTheServerTypes)
{
    // This test works with the forms that Create_Forms makes, not with the one from the fixture.
    form_.reset();
    QWidget window;
    Register_Editors(&window);
    Create_Forms(&window);
    ASSERT_NE(FHTTPREST_Client, nullptr);
    // The id and the global pointer must lead to the same object, or a button would open a
    // different form from the one the program works on.
    EXPECT_EQ(Linked_Form(Form_Id::FHTTPREST_Client), FHTTPREST_Client);
    EXPECT_EQ(Linked_Form(Form_Id::FHTTPREST_Client_Add_Modify), FHTTPREST_Client_Add_Modify);
    EXPECT_EQ(Linked_Form(Form_Id::FHTTPREST_Client_Header_Params), FHTTPREST_Client_Header_Params);

    TMainCommands commands(&window);
    // The commands reach the editors only through these functions, so the test ties them to the
    // linked forms itself.
    commands.actions.Show_HTTPREST_Client = [] { Show_Linked_Form(Form_Id::FHTTPREST_Client); };
    commands.actions.Show_HTTPREST_Server = [] { Show_Linked_Form(Form_Id::FHTTPREST_Server); };
    for (int type : {222, 103}) {
        Product_Type = type;
        bool opened = false;
        // Btn_Click stays in the event loop of a modal dialog until it closes. The timer is
        // therefore set beforehand: it fires inside that loop, notes which dialog is open and
        // closes it.
        QTimer::singleShot(0, [&] {
            if (auto* modal = QApplication::activeModalWidget()) {
                opened = modal == FHTTPREST_Client;
                static_cast<QDialog*>(modal)->reject();
            }
        });
        commands.Btn_Click(Main_Button::Btn_HTTP_REST);
        // If no dialog opened, the timer has not fired yet. It runs here, while the variable it
        // refers to still exists.
        QApplication::processEvents();
        EXPECT_EQ(opened, type == 222) << type;
    }

    // 3100 is the text of the window title, so the change shows without opening the form.
    Lang_Texts[3100] = "Relabelled";
    Main_Commands().Change_Language();
    EXPECT_EQ(FHTTPREST_Client->windowTitle().toStdString(), "Relabelled");
    // The links are global and would otherwise still lead to forms made for this test.
    Links() = Subsystem_Links{};
}

// Modify and Delete act on the connection row the user sees, and so do the
// rule row commands.
TEST_F(HttpRestClientForm, CommandsOnRowsScrolledOutOfViewDoNothingAndTellTheUser)
{
    // Enough connections to scroll. Each has its own URL and path, so a deletion of the wrong row
    // can be told from the names.
    std::vector<hc::TClient> clients(30);
    for (std::size_t i = 0; i < clients.size(); ++i) {
        clients[i].URL = "http://c" + std::to_string(i + 1) + ".example.com";
        clients[i].Rules_List[0].Path = "/r" + std::to_string(i + 1);
        clients[i].Rules_List[0].ReadOpt = "Read";
        clients[i].Rules_List[0].Method = "GET";
        clients[i].Rules_List[0].TimeOut = "5";
    }
    ASSERT_TRUE(hc::Save_HTTP_REST_Client_Configuration(clients, 222, HTTP_REST_Client_File).ok);
    TFHTTPREST_Client& form = *form_;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_EQ(form.Clients_List.size(), 30u);
    ASSERT_EQ(form.selected_client(), 0);

    // Would close the dialog if one opened. It must still be waiting after the press, which proves
    // that none did.
    tx::ui::testing::set_next_modal([](tx::ui::Form& f) { f.reject(); });
    press_with_current_row_out_of_view(form.ACG_Client, form.Btn_Modify_Client);
    EXPECT_EQ(tx::ui::testing::pending_modals(), 1u) << "no dialog for an off-screen connection";
    // Removed again so that no later dialog uses it up.
    tx::ui::testing::clear_modals();
    press_with_current_row_out_of_view(form.ACG_Client, form.Btn_Delete_Client);
    EXPECT_EQ(form.Clients_List.size(), 30u) << "nothing deleted off screen";

    // In view again: Delete asks and removes the first connection.
    msg::set_next_answer(tx::ui::Answer::Yes);
    form.Btn_Delete_Client->click();
    EXPECT_EQ(form.Clients_List.size(), 29u);
    EXPECT_EQ(form.Clients_List[0].URL, "http://c2.example.com");
    // The second connection has moved up to first place, and the rule table must have followed it.
    ASSERT_EQ(form.rules_table().cell(1, hc::RC_Path), "/r2");

    // A rule row out of view: Delete Row leaves the rules alone.
    press_with_current_row_out_of_view(form.ACG_Rules, form.Btn_DelRow);
    EXPECT_EQ(form.rules_table().cell(1, hc::RC_Path), "/r2");
}

// A template pasted with its line breaks is taken; the other text cells
// refuse line breaks like any control character.
TEST_F(HttpRestClientForm, PastedTemplatesKeepTheirLineBreaks)
{
    write_project();
    TFHTTPREST_Client& form = *form_;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    struct Case {
        int col;
        bool taken;
    };
    // The same text is pasted into both cells; only the column decides whether it is taken.
    for (const Case c : {Case{hc::RC_Template, true}, Case{hc::RC_Path, false}}) {
        msg::clear();
        const std::string before = form.rules_table().cell(1, c.col);
        QApplication::clipboard()->setText(QStringLiteral("{\r\n\t\"v\": $VALUE$\r\n}"));
        form.ACG_Rules->setFocus();
        form.ACG_Rules->setCurrentIndex(form.ACG_Rules->cellIndex(1, c.col));
        QTest::keyClick(form.ACG_Rules, Qt::Key_F2);
        ASSERT_TRUE(form.ACG_Rules->editing()) << c.col;
        auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        // A cell may open a combo box as its editor; the text is then typed into the line edit
        // inside it.
        if (auto* combo = qobject_cast<QComboBox*>(QApplication::focusWidget()))
            line = combo->lineEdit();
        ASSERT_NE(line, nullptr) << c.col;
        // With everything selected the paste replaces the old text, so the cell can be compared
        // with the clipboard text alone.
        line->selectAll();
        QTest::keyClick(line, Qt::Key_V, Qt::ControlModifier);
        QApplication::processEvents();
        // Stores the edit as leaving the cell would; this is where a refused text gets its message
        // and the cell keeps its old value.
        form.ACG_Rules->commit_pending_edit();
        EXPECT_EQ(form.rules_table().cell(1, c.col), c.taken ? "{\r\n\t\"v\": $VALUE$\r\n}" : before) << c.col;
        EXPECT_EQ(msg::shown_messages().size(), c.taken ? 0u : 1u) << c.col;
    }
}

// Escape in the connection dialog asks only when a field was changed.
TEST_F(HttpRestClientForm, EscapeInTheConnectionDialogAsksOnlyAfterAnEdit)
{
    write_project();
    TFHTTPREST_Client& form = *form_;
    form.show();
    tx::ui::testing::set_next_modal([](tx::ui::Form& f) {
        // Cleared inside the handler, so that only messages raised while the dialog is open are
        // counted.
        msg::clear();
        QTest::keyClick(&f, Qt::Key_Escape);
        EXPECT_FALSE(f.isVisible()) << "nothing typed: closed at once";
        EXPECT_TRUE(msg::shown_messages().empty());
    });
    form.Btn_Modify_Client->click();
    tx::ui::testing::set_next_modal([](tx::ui::Form& f) {
        auto& d = static_cast<TFHTTPREST_Client_Add_Modify&>(f);
        msg::clear();
        d.E_Mnemonic->setText("typed");
        // One answer for each press of Escape: No must leave the dialog open with its text, and
        // the Yes queued later closes it.
        msg::set_next_answer(tx::ui::Answer::No);
        QTest::keyClick(&d, Qt::Key_Escape);
        EXPECT_TRUE(d.isVisible()) << "No keeps the typed field";
        EXPECT_EQ(msg::shown_messages().size(), 1u);
        msg::set_next_answer(tx::ui::Answer::Yes);
        QTest::keyClick(&d, Qt::Key_Escape);
        EXPECT_FALSE(d.isVisible());
    });
    form.Btn_Modify_Client->click();
    // Both handlers were used, so both clicks did open the dialog and the checks inside them ran.
    EXPECT_EQ(tx::ui::testing::pending_modals(), 0u);
    EXPECT_EQ(form.Clients_List[0].Mnemonic, "") << "Escape took nothing";
}
