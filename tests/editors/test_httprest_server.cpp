// The HTTP/REST server endpoints: row checks, the file, and the form driven
// offscreen.
#include "core/UComon.h"
#include "core/ULinks.h"
#include "core/UMainCommands.h"
#include "editors/URegisterEditors.h"
#include "editors/UHTTPREST_Server.h"
#include "editors/UHTTPREST_Server_Table.h"
#include "ui/MessageBox.h"

#include "EditorFixture.h"
#include "support/ShownTexts.h"
#include "support/TempDir.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace hs = httprest_server;
namespace msg = tx::ui::testing;
using tx::ui::GridTable;

namespace {

// One grid row as its five data cells, in column order from column 1. Column 0 is not part of it,
// because the table keeps the row number there. Plain strings let a test enter blanks and values
// that a user could not pick from a list.
struct Rule {
    std::string enable, endpoint, method, templ, mnemonic;
};

// Rows count from 1 here, as in the messages of Check, so callers that walk a vector pass index +
// 1. The five texts must stay in column order, since set_row_texts gets them by position only.
void put(GridTable& t, int row, const Rule& r)
{
    t.set_row_texts(row, {r.enable, r.endpoint, r.method, r.templ, r.mnemonic});
}

// Gives each test a temporary folder of its own and points the global file path into it, so that
// Load, Save and the form work on a file the test controls. Tests change Product_Type freely
// because TearDown puts it back.
class HttpRestServer : public EditorFixture {
protected:
    void SetUp() override
    {
        // The base runs first, so the product type saved next is the one it leaves behind.
        // TearDown undoes the two steps in reverse order.
        EditorFixture::SetUp();
        saved_type_ = Product_Type;
        // Only the path is set and no file is created: a test that writes none starts with a
        // missing file. dir_ is a member, so its folder exists before SetUp and lasts until after
        // TearDown.
        HTTP_REST_Server_File = (dir_ / "HTTP_REST_Server.xml").string();
    }
    void TearDown() override
    {
        Product_Type = saved_type_;
        EditorFixture::TearDown();
    }

    // Texts of the messages shown so far. They pile up until msg::clear(), so a test clears them
    // before a step whose messages it wants to count.
    std::vector<std::string> shown() const { return txtest::shown_texts(); }

    txtest::TempDir dir_;
    int saved_type_ = 0;
};

} // namespace

// Fixes how Check walks the table: down from row 1, stopping at the first blank endpoint or the
// first failure. Within an enabled row the order is leading backslash, then invalid character,
// then missing method. Rows whose trimmed Enable is not exactly Y are passed over, but the walk
// goes on below them.
TEST_F(HttpRestServer, RowChecksInOrderFirstFailureOnly)
{
    struct Case {
        const char* what;
        std::vector<Rule> rows;
        int row;  // 0: passes
        std::string message;
    };
    // Several cases only make sense by their order. "/a?" without a method reports the character,
    // which shows that test comes before the method. "  \api" gets the backslash message, so
    // blanks are trimmed before the first character is looked at. The accented letter arrives as
    // two UTF-8 bytes, neither of them in the permitted set.
    const Case cases[] = {
        {"empty table", {}, 0, ""},
        {"slash at the start", {{"Y", "/api/v1/temp", "GET", "", ""}}, 0, ""},
        {"every mark of the set", {{"Y", "a!$%&'()*+,-./:;=@_~Z9", "POST", "", ""}}, 0, ""},
        {"backslash at the start", {{"Y", "\\api", "GET", "", ""}}, 1,
         "Error row 1!! Endpoints cannot be start with backslash \"\\\""},
        {"backslash at the start after blanks", {{"Y", "  \\api", "", "", ""}}, 1,
         "Error row 1!! Endpoints cannot be start with backslash \"\\\""},
        {"backslash inside", {{"Y", "/a\\b", "GET", "", ""}}, 1, "Error row 1!! Endpoints has invalid character"},
        {"query part", {{"Y", "/a", "GET", "", ""}, {"Y", "/b?x=1", "GET", "", ""}}, 2,
         "Error row 2!! Endpoints has invalid character"},
        {"fragment", {{"Y", "/a#top", "GET", "", ""}}, 1, "Error row 1!! Endpoints has invalid character"},
        {"inner blank", {{"Y", "/a b", "GET", "", ""}}, 1, "Error row 1!! Endpoints has invalid character"},
        {"inner tab", {{"Y", "/a\tb", "GET", "", ""}}, 1, "Error row 1!! Endpoints has invalid character"},
        {"accented letter", {{"Y", "/caf\xC3\xA9", "GET", "", ""}}, 1,
         "Error row 1!! Endpoints has invalid character"},
        {"brackets and braces", {{"Y", "/a[0]", "GET", "", ""}}, 1, "Error row 1!! Endpoints has invalid character"},
        {"leading and trailing blanks are not checked", {{"Y", "  /a  ", "GET", "", ""}}, 0, ""},
        {"no method", {{"Y", "/a", "GET", "", ""}, {"N", "/b", "", "", ""}, {"Y", "/c", "  ", "", ""}}, 3,
         "Error row 3!! Method must be selected"},
        {"character before method", {{"Y", "/a?", "", "", ""}}, 1, "Error row 1!! Endpoints has invalid character"},
        {"disabled row is not checked", {{"N", "/a b?", "", "", ""}}, 0, ""},
        {"Enable must be exactly Y", {{"y", "/a b?", "", "", ""}}, 0, ""},
        {"Enable is trimmed", {{" Y ", "/a b", "GET", "", ""}}, 1, "Error row 1!! Endpoints has invalid character"},
        {"a never touched Enable is not Y", {{"", "/a b", "GET", "", ""}}, 0, ""},
        {"rows after an empty endpoint are not checked",
         {{"Y", "/a", "GET", "", ""}, {"Y", "/b", "GET", "", ""}, {"Y", "  ", "", "", ""}, {"Y", "\\bad", "", "", ""}},
         0, ""},
        {"first failure only", {{"Y", "/a", "", "", ""}, {"Y", "\\b", "", "", ""}}, 1,
         "Error row 1!! Method must be selected"},
    };
    for (const auto& c : cases) {
        // A new table for each case, so that rows of a longer case cannot leak into a shorter one.
        GridTable t(hs::Table_Description());
        for (std::size_t i = 0; i < c.rows.size(); ++i)
            put(t, static_cast<int>(i) + 1, c.rows[i]);
        auto err = hs::Check(t);
        if (c.row == 0) {
            EXPECT_FALSE(err.has_value()) << c.what << ": " << (err ? err->message : "");
        } else {
            // ASSERT and not EXPECT, because the next two lines dereference err. A failure here
            // ends the whole test, so the cases after it do not run.
            ASSERT_TRUE(err.has_value()) << c.what;
            EXPECT_EQ(err->row, c.row) << c.what;
            EXPECT_EQ(err->message, c.message) << c.what;
        }
    }
}

// Fills the table to its limit of 512 rows with only the last one wrong, so a walk that stops one
// row early would find nothing.
TEST_F(HttpRestServer, RowNumberOfLastRowInMessage)
{
    GridTable t(hs::Table_Description());
    for (int r = 1; r < 512; ++r)
        put(t, r, {"Y", "/r" + std::to_string(r), "GET", "", ""});
    put(t, 512, {"Y", "/last", "", "", ""});
    auto err = hs::Check(t);
    ASSERT_TRUE(err);
    EXPECT_EQ(err->message, "Error row 512!! Method must be selected");
}

// The text is built without any checking: row 2 has an endpoint that Check would refuse if
// enabled, and it is still written. Row 3 is left empty, so the output ends there and row 4 is
// missing from it.
TEST_F(HttpRestServer, FileTextByProductType)
{
    GridTable t(hs::Table_Description());
    put(t, 1, {"Y", "  /api/temp ", "GET", "{\"t\":$VALUE$}", " Room <1> "});
    put(t, 2, {"N", " /a b?", "", "", ""});
    put(t, 4, {"Y", "/after/gap", "POST", "", ""});

    // The expected text shows what is changed on the way out: the endpoint loses its outer blanks
    // while the mnemonic keeps them, and quotes and "<" are escaped while ">" stays as it is.
    Product_Type = 300;
    EXPECT_EQ(hs::File_Text(t),
              "<HTTP_REST_Server>\n"
              "  <row Enable=\"Y\" Endpoint=\"/api/temp\" Method=\"GET\" Template=\"{&quot;t&quot;:$VALUE$}\" "
              "Mnemonic=\" Room &lt;1> \" />\n"
              "  <row Enable=\"N\" Endpoint=\"/a b?\" Method=\"\" Template=\"\" Mnemonic=\"\" />\n"
              "</HTTP_REST_Server>\n"
              "<!--SW_VERSION = 1.000-->\n");

    // Of the three product types tried here only 103 gives version 1.001; 300 and 100 give 1.000.
    // A table without rows is written as a single self-closing root element.
    Product_Type = 103;
    GridTable empty(hs::Table_Description());
    EXPECT_EQ(hs::File_Text(empty), "<HTTP_REST_Server />\n<!--SW_VERSION = 1.001-->\n");
    Product_Type = 100;
    EXPECT_EQ(hs::File_Text(empty), "<HTTP_REST_Server />\n<!--SW_VERSION = 1.000-->\n");
}

TEST_F(HttpRestServer, SaveAndLoadRoundTrip)
{
    GridTable t(hs::Table_Description());
    // The line break in the template is the hard part: a reader that follows the XML standard
    // turns a raw break inside an attribute into a space, so it has to be written in a form that
    // survives reading.
    put(t, 1, {"Y", "/x", "POST", "a \"b\" & <c>\n2nd line", "Mn\xC3\xA9mo"});
    put(t, 2, {"N", "/y", "", "", ""});
    put(t, 3, {"", "/z", "GET", "", ""});  // an Enable never set stays empty
    ASSERT_TRUE(hs::Save(t, HTTP_REST_Server_File));

    GridTable back(hs::Table_Description());
    // Row 7 lies below the three saved rows, so loading them would not overwrite it. Only clearing
    // the whole table first removes this text.
    back.set_cell(7, 2, "stale");
    EXPECT_EQ(hs::Load(back, HTTP_REST_Server_File), "");
    for (int r = 1; r <= 3; ++r)
        EXPECT_EQ(back.row_texts(r), t.row_texts(r)) << r;
    // The first row after the loaded ones has Enable set to Y, while row 3 came back with an empty
    // Enable. An empty value in the file is kept; the default is for rows the file does not fill.
    EXPECT_EQ(back.row_texts(4), (std::vector<std::string>{"Y", "", "", "", ""}));
    EXPECT_EQ(back.cell(7, 2), "") << "loading starts from cleared rows";
    EXPECT_EQ(back.cell(7, 0), "7");
}

// Load fills the table as far as it can and returns a warning text, empty when there is nothing to
// report. A missing Enable is accepted silently and read as Y, whereas a row with only an Endpoint
// is loaded but warned about.
TEST_F(HttpRestServer, LoadingFilesThisEditorDoesNotWrite)
{
    struct Case {
        const char* what;
        std::string bytes;
        // Only the rows listed are compared. A trailing default row in a case therefore checks
        // that nothing was loaded after the last real one.
        std::vector<std::vector<std::string>> rows;  // rows 1.. expected
        bool warns;
    };
    const std::vector<std::string> dflt{"Y", "", "", "", ""};
    const Case cases[] = {
        {"a row without Enable loads enabled; any element name; comments skipped",
         "<?xml version=\"1.0\"?><!-- c --><HTTP_REST_Server><!--x--><item Endpoint=\"/a\" Method=\"GET\" "
         "Template=\"\" Mnemonic=\"\"/><row Enable=\"N\" Endpoint=\"/b\" Method=\"\" Template=\"t\" "
         "Mnemonic=\"m\"/></HTTP_REST_Server>",
         {{"Y", "/a", "GET", "", ""}, {"N", "/b", "", "t", "m"}, dflt},
         false},
        {"root found among the top-level nodes, not only first",
         "<!-- c --><HTTP_REST_Server><row Enable=\"Y\" Endpoint=\"/a\" Method=\"GET\" Template=\"\" "
         "Mnemonic=\"\"/></HTTP_REST_Server>",
         {{"Y", "/a", "GET", "", ""}},
         false},
        {"no root element: default rows", "<Other><row Endpoint=\"/a\"/></Other>", {dflt, dflt}, true},
        {"not well-formed: default rows", "<HTTP_REST_Server><row Endpoint=\"/a\"", {dflt}, true},
        {"missing attributes read as empty", "<HTTP_REST_Server><row Endpoint=\"/a\"/></HTTP_REST_Server>",
         {{"Y", "/a", "", "", ""}}, true},
    };
    for (const auto& c : cases) {
        // Each case overwrites the same file, the one HTTP_REST_Server_File points to.
        dir_.write("HTTP_REST_Server.xml", c.bytes);
        GridTable t(hs::Table_Description());
        const std::string warning = hs::Load(t, HTTP_REST_Server_File);
        EXPECT_EQ(!warning.empty(), c.warns) << c.what << ": " << warning;
        for (std::size_t i = 0; i < c.rows.size(); ++i)
            EXPECT_EQ(t.row_texts(static_cast<int>(i) + 1), c.rows[i]) << c.what << " row " << i + 1;
    }

    std::string many = "<HTTP_REST_Server>";
    // Three rows more than the table holds: 515 - 512 = 3, the number the warning must give. Rows
    // 1 to 512 are still loaded.
    for (int i = 1; i <= 515; ++i)
        many += "<row Enable=\"Y\" Endpoint=\"/r" + std::to_string(i) +
                "\" Method=\"GET\" Template=\"\" Mnemonic=\"\"/>";
    many += "</HTTP_REST_Server>";
    dir_.write("HTTP_REST_Server.xml", many);
    GridTable t(hs::Table_Description());
    const std::string warning = hs::Load(t, HTTP_REST_Server_File);
    EXPECT_NE(warning.find("3 row(s)"), std::string::npos) << warning;
    EXPECT_EQ(t.cell(512, 2), "/r512");
    // 512 data rows plus row 0. The table has a fixed size and did not grow for the extra rows.
    EXPECT_EQ(t.row_count(), 513);

    // A missing file is a normal start and gives no warning, unlike a file that is there but
    // cannot be parsed.
    std::filesystem::remove(HTTP_REST_Server_File);
    GridTable none(hs::Table_Description());
    EXPECT_EQ(hs::Load(none, HTTP_REST_Server_File), "") << "no file: default rows, no message";
}

TEST_F(HttpRestServer, FailedSaveReportsAndKeepsTheFormOpen)
{
    // The parent folder does not exist, so the file cannot be created. Loading from this path
    // gives no message either, which is why the single message counted below must come from the
    // save.
    HTTP_REST_Server_File = (dir_ / "missing-folder" / "HTTP_REST_Server.xml").string();
    TFHTTPREST_Server form;
    form.show();
    // Filled after show(), because showing the form loads the file and clears whatever the table
    // held.
    put(form.table(), 1, {"Y", "/a", "GET", "", ""});
    form.Btn_OK->click();
    EXPECT_FALSE(form.result() == QDialog::Accepted);
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_NE(shown()[0].find("could not be saved"), std::string::npos);
}

// The form as a user meets it: type into the grid, press OK, read the file.
TEST_F(HttpRestServer, FormTypeIntoGridPressOkReadFile)
{
    // With this option on, Enter in a cell moves to the next column, which the column checks below
    // rely on.
    Opt_Jump_Field_Tables = true;
    SW_Code = "CFK9G36";
    dir_.write("HTTP_REST_Server.xml",
               "<HTTP_REST_Server><row Enable=\"Y\" Endpoint=\"/old\" Method=\"GET\" Template=\"\" "
               "Mnemonic=\"kept\"/></HTTP_REST_Server><!--SW_VERSION = 1.000-->");
    Product_Type = 300;

    TFHTTPREST_Server form;
    form.show();
    // The steps below find the cell editor through the application's focus widget, so the window
    // has to be up before any key is sent.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    tx::ui::GridView* grid = form.ACG_HTTP_REST;
    // A reference to the form's own table, so later reads see each edit without fetching it again.
    GridTable& t = form.table();
    EXPECT_EQ(form.windowTitle().toStdString(), "Set HTTP/REST Access");
    EXPECT_EQ(grid->model()->headerData(2, Qt::Horizontal).toString().toStdString(), "Endpoint");
    EXPECT_EQ(grid->model()->headerData(3, Qt::Horizontal, Qt::ToolTipRole).toString().toStdString(),
              "Select the Method for the HTTP/REST request");
    EXPECT_FALSE(grid->model()->headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());
    EXPECT_EQ(t.cell(1, 2), "/old") << "loaded when shown";

    // Row 2: type the endpoint, Enter jumps to Method.
    grid->setCurrentIndex(grid->cellIndex(2, 2));
    // Opening the editor moves the focus into it, and that is how the next line gets hold of the
    // line edit.
    grid->edit(grid->currentIndex());
    auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(line, nullptr);
    QTest::keyClicks(line, "  /api/new");
    QTest::keyClick(line, Qt::Key_Return);
    // The cell keeps the blanks as typed. They are trimmed only when the file is written, where
    // the same endpoint reads "/api/new".
    EXPECT_EQ(t.cell(2, 2), "  /api/new");
    EXPECT_EQ(t.current_row(), 2);
    EXPECT_EQ(t.current_col(), 3);

    // Method: pick POST from the list.
    grid->edit(grid->currentIndex());
    auto* combo = qobject_cast<QComboBox*>(QApplication::focusWidget());
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 2);
    combo->setCurrentIndex(combo->findText("POST"));
    QTest::keyClick(combo, Qt::Key_Return);
    EXPECT_EQ(t.cell(2, 3), "POST");
    EXPECT_EQ(t.current_col(), 4);

    // Template: typed, and OK pressed while the editor is still open.
    grid->edit(grid->currentIndex());
    line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(line, nullptr);
    QTest::keyClicks(line, "{\"v\":$VALUE$}");
    // Makes sure the editor is really open, or the click on OK would not show that OK takes over
    // text still being typed.
    ASSERT_TRUE(grid->editing());
    form.Btn_OK->click();

    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_TRUE(shown().empty());
    // Row 2 is written with Enable "Y" although nobody typed it: loading had already set that
    // default in the unused rows. The old row keeps its mnemonic.
    EXPECT_EQ(dir_.read("HTTP_REST_Server.xml"),
              "<HTTP_REST_Server>\n"
              "  <row Enable=\"Y\" Endpoint=\"/old\" Method=\"GET\" Template=\"\" Mnemonic=\"kept\" />\n"
              "  <row Enable=\"Y\" Endpoint=\"/api/new\" Method=\"POST\" Template=\"{&quot;v&quot;:$VALUE$}\" "
              "Mnemonic=\"\" />\n"
              "</HTTP_REST_Server>\n"
              "<!--SW_VERSION = 1.000-->\n");

    // If TX_GRAB_DIR names a folder, a picture of the form is saved there for a person to look at.
    // The result of the test does not depend on it.
    const char* png = std::getenv("TX_GRAB_DIR");
    if (png)
        form.grab().save(QString::fromUtf8(png) + "/httprest_server.png");
}

TEST_F(HttpRestServer, FormRowButtonsAndCheckFailure)
{
    dir_.write("HTTP_REST_Server.xml",
               "<HTTP_REST_Server><row Enable=\"Y\" Endpoint=\"/a\" Method=\"GET\" Template=\"\" Mnemonic=\"\"/>"
               "<row Enable=\"Y\" Endpoint=\"/b\" Method=\"POST\" Template=\"\" Mnemonic=\"\"/></HTTP_REST_Server>");
    // Copied_Row is shared between editors, and this one even has the right number of cells. The
    // paste must still be refused, because nothing was copied on this form since it was shown.
    Copied_Row = {"Y", "/other", "GET", "", ""};  // copied on another editor

    TFHTTPREST_Server form;
    form.show();
    GridTable& t = form.table();
    t.set_current(3, 2);
    form.Btn_PasteRow->click();
    EXPECT_EQ(shown(), (std::vector<std::string>{"Error!!! Copy a valid row before Paste it"}));
    EXPECT_EQ(t.cell(3, 2), "");

    msg::clear();
    t.set_current(1, 2);
    form.Btn_CopyRow->click();
    t.set_current(3, 2);
    form.Btn_PasteRow->click();
    EXPECT_EQ(t.cell(3, 2), "/a");

    t.set_current(2, 3);
    // The new row goes in at the current row and pushes the rest down: "/b" moves from 2 to 3, and
    // the pasted "/a" from 3 to 4. Deleting row 2 afterwards brings "/b" back up.
    form.Btn_InsRow->click();
    EXPECT_EQ(t.row_texts(2), (std::vector<std::string>{"Y", "", "", "", ""}));
    EXPECT_EQ(t.cell(3, 2), "/b");

    // The answer has to be set before the click, since the question is asked and answered inside
    // it. It serves one question only; a question with no answer set counts as No.
    msg::set_next_answer(tx::ui::Answer::Yes);
    form.Btn_DelRow->click();
    EXPECT_EQ(shown().back(), "Are you sure to delete the Row number 2?");
    EXPECT_EQ(msg::shown_messages().back().kind, tx::ui::MsgKind::Confirmation);
    EXPECT_EQ(msg::shown_messages().back().buttons, tx::ui::Buttons::YesNo);
    EXPECT_EQ(t.cell(2, 2), "/b");

    // An enabled row without method: the message, the form stays open, nothing written.
    msg::clear();
    const std::string before = dir_.read("HTTP_REST_Server.xml");
    // Row 2 is "/b" again after the delete, so this clears its POST. The check must stop OK before
    // anything is written, which the comparison with the file's earlier text confirms.
    t.set_cell(2, 3, "");
    form.Btn_OK->click();
    EXPECT_EQ(shown(), (std::vector<std::string>{"Error row 2!! Method must be selected"}));
    EXPECT_EQ(msg::shown_messages().back().kind, tx::ui::MsgKind::Error);
    EXPECT_EQ(msg::shown_messages().back().buttons, tx::ui::Buttons::Ok);
    EXPECT_NE(form.result(), QDialog::Accepted);
    EXPECT_EQ(dir_.read("HTTP_REST_Server.xml"), before);

    // A new showing drops the edits and the copy flag.
    form.hide();
    // Showing the form reads the file again, so the cleared method is back to POST. The reference
    // t stays valid because the form keeps the same table.
    form.show();
    EXPECT_EQ(t.cell(2, 3), "POST");
    EXPECT_FALSE(form.Do_Copy);
}

// Follows the main window's button through the command object and the form link to the dialog, and
// checks that the product type decides whether it opens.
TEST_F(HttpRestServer, MainWindowButtonOpensTheFormForServerTypes)
{
    Project_Dir = dir_.path().string();
    QWidget window;
    Register_Editors(&window);
    Create_Forms(&window);
    ASSERT_NE(FHTTPREST_Server, nullptr);
    EXPECT_EQ(FHTTPREST_Server->parent(), &window);
    EXPECT_EQ(Linked_Form(Form_Id::FHTTPREST_Server), FHTTPREST_Server);

    TMainCommands commands(&window);
    commands.actions.Show_HTTPREST_Server = [] { Show_Linked_Form(Form_Id::FHTTPREST_Server); };
    struct Case {
        int type;
        bool opens;
    };
    for (Case c : {Case{103, true}, Case{100, true}, Case{222, false}, Case{300, false}}) {
        Product_Type = c.type;
        bool opened = false;
        // An open dialog holds up Btn_Click until it is closed, so the closing must be queued
        // beforehand. The timer fires inside the dialog's event loop, notes which dialog is up and
        // presses Cancel.
        QTimer::singleShot(0, [&] {
            if (auto* modal = QApplication::activeModalWidget()) {
                opened = modal == FHTTPREST_Server;
                FHTTPREST_Server->Btn_Cancel->click();
            }
        });
        commands.Btn_Click(Main_Button::Btn_HTTP_REST);
        // When no dialog opened, the timer is still waiting. It has to run here, while the local
        // variable opened that it refers to still exists; it then finds no modal window and leaves
        // the value false.
        QApplication::processEvents();
        EXPECT_EQ(opened, c.opens) << c.type;
    }

    // The form already exists at this point, so its title changes only if Change_Language goes
    // through the existing forms and sets their texts again.
    Lang_Texts[2500] = "Relabelled";
    Main_Commands().Change_Language();
    EXPECT_EQ(FHTTPREST_Server->windowTitle().toStdString(), "Relabelled");
    // Links() is shared beyond this test, so it is set back to its default value. Otherwise links
    // made for the local window would carry over into later tests.
    Links() = Subsystem_Links{};
}

namespace {

// A file of valid rows with endpoints /r1, /r2 and so on. As each endpoint names its original row,
// a test can tell which row moved or was lost.
std::string rows_file(int rows)
{
    std::string text = "<HTTP_REST_Server>";
    for (int i = 1; i <= rows; ++i)
        text += "<row Enable=\"Y\" Endpoint=\"/r" + std::to_string(i) +
                "\" Method=\"GET\" Template=\"\" Mnemonic=\"\"/>";
    return text + "</HTTP_REST_Server>";
}

// The focus widget is looked up again for every key, because the first key may open a cell editor
// that takes the focus. With "/r3zz" the "/" goes to the grid and the rest must go to the editor.
// Meant for ASCII text, as it sends one char at a time.
void type_keys(const std::string& text)
{
    for (char ch : text)
        QTest::keyClick(QApplication::focusWidget(), ch);
}

} // namespace

// The form opens with row 1 current: a click on that Endpoint and typing at
// once must put every key into that cell.
TEST_F(HttpRestServer, TypingRightAfterClickingTheCurrentEndpoint)
{
    dir_.write("HTTP_REST_Server.xml", rows_file(5));
    TFHTTPREST_Server form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    tx::ui::GridView* grid = form.ACG_HTTP_REST;
    const QModelIndex cell = grid->cellIndex(1, hs::Col_Endpoint);
    EXPECT_EQ(grid->currentIndex(), cell);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
    // The text starts like the endpoint of row 3 on purpose. If the keys reached Qt's keyboard
    // search in the view, the current cell would jump to that row instead of being edited.
    type_keys("/r3zz");
    // Qt can start an edit from a click on the current cell once the double-click interval is
    // over. Waiting longer than that lets such a late edit happen before OK, where it could
    // disturb the typed text.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    form.Btn_OK->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    const std::string file = dir_.read("HTTP_REST_Server.xml");
    EXPECT_NE(file.find("Endpoint=\"/r3zz\""), std::string::npos) << file;
    // Rows 2 and 3 must be unchanged, which shows that no key ended up in another row.
    EXPECT_NE(file.find("Endpoint=\"/r2\""), std::string::npos) << file;
    EXPECT_NE(file.find("Endpoint=\"/r3\""), std::string::npos) << file;
}

// Scrolled away from the current row without a click, a row command must not
// act on the row out of view; and OK asks before it saves fewer rows.
TEST_F(HttpRestServer, OkAfterAScrollAndARowCommandLosesNoRows)
{
    dir_.write("HTTP_REST_Server.xml", rows_file(512));
    const std::string before = dir_.read("HTTP_REST_Server.xml");
    TFHTTPREST_Server form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    tx::ui::GridView* grid = form.ACG_HTTP_REST;
    GridTable& t = form.table();
    // Scrolling moves the view but not the current cell, so row 1 stays current while it lies
    // above the visible part.
    grid->scrollTo(grid->cellIndex(110, 2), QAbstractItemView::PositionAtBottom);
    // The view counts rows from 0, so its row 0 is table row 1. A negative position means it
    // starts above the upper edge.
    EXPECT_LT(grid->rowViewportPosition(0), 0) << "row 1 is out of view";

    form.Btn_InsRow->click();
    EXPECT_EQ(t.cell(1, 2), "/r1") << "nothing inserted out of view";
    EXPECT_EQ(t.cell(512, 2), "/r512");
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_NE(shown()[0].find("selected row 1 was out of view"), std::string::npos) << shown()[0];
    EXPECT_GE(grid->rowViewportPosition(0), 0) << "the row is shown now";

    // Pressed again, the command acts on the row now in view; OK then would
    // save nothing of the 512 rows: the user is asked, and No keeps the file.
    msg::clear();
    // The blank row goes in at row 1 and all others move down by one: "/r1" is now in row 2,
    // "/r511" in row 512, and "/r512" has dropped out. That leaves 511 rows with data, all below a
    // row without endpoint, so none of them would be saved.
    form.Btn_InsRow->click();
    EXPECT_EQ(t.cell(1, 2), "");
    form.Btn_OK->click();
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0], "Row 1 has no Endpoint, so the table ends there: 0 row(s) will be saved.\n"
                          "511 row(s) from row 1 on hold data and will not be saved.\n"
                          "The file held 512 row(s); 0 will be saved.\n\nSave anyway?");
    EXPECT_EQ(msg::shown_messages()[0].buttons, tx::ui::Buttons::YesNo);
    EXPECT_NE(form.result(), QDialog::Accepted);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(dir_.read("HTTP_REST_Server.xml"), before);

    // Deleting the inserted row again leaves 511 rows: the insert into the
    // full table pushed the last one out, and OK still says so.
    msg::clear();
    msg::set_next_answer(tx::ui::Answer::Yes);
    form.Btn_DelRow->click();
    // A second answer, because the delete has used up the first and OK asks a question of its own.
    msg::set_next_answer(tx::ui::Answer::Yes);
    form.Btn_OK->click();
    ASSERT_EQ(shown().size(), 2u);
    EXPECT_NE(shown()[1].find("The file held 512 row(s); 511 will be saved."), std::string::npos) << shown()[1];
    EXPECT_EQ(form.result(), QDialog::Accepted);
    const std::string after = dir_.read("HTTP_REST_Server.xml");
    EXPECT_NE(after.find("Endpoint=\"/r511\""), std::string::npos);
    EXPECT_EQ(after.find("Endpoint=\"/r512\""), std::string::npos);
}

TEST_F(HttpRestServer, OkAsksBeforeSavingFewerRowsThanAHandEditedFileHeld)
{
    // XML names are case sensitive, so the "endpoint" of the second row is an unknown attribute
    // and its Endpoint counts as missing. Both facts appear in the one message on loading.
    dir_.write("HTTP_REST_Server.xml",
               "<HTTP_REST_Server>"
               "<row Enable=\"Y\" Endpoint=\"/a\" Method=\"GET\" Template=\"\" Mnemonic=\"\"/>"
               "<row Enable=\"Y\" endpoint=\"/b\" Method=\"GET\" Template=\"\" Mnemonic=\"\"/>"
               "<row Enable=\"Y\" Endpoint=\"/c\" Method=\"GET\" Template=\"\" Mnemonic=\"\"/>"
               "<row Enable=\"Y\" Endpoint=\"/d\" Method=\"GET\" Template=\"\" Mnemonic=\"\"/>"
               "</HTTP_REST_Server>");
    const std::string before = dir_.read("HTTP_REST_Server.xml");
    TFHTTPREST_Server form;
    form.show();
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_NE(shown()[0].find("row 2: Endpoint"), std::string::npos) << shown()[0];
    EXPECT_NE(shown()[0].find("does not keep (they will not be saved): endpoint"), std::string::npos) << shown()[0];

    msg::clear();
    // No answer is set, so this counts as No. The blank endpoint in row 2 ends the table after
    // "/a". Row 2 still holds a method, so it counts as data together with rows 3 and 4, which
    // makes the three rows in the question.
    form.Btn_OK->click();
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_NE(shown()[0].find("Row 2 has no Endpoint"), std::string::npos) << shown()[0];
    EXPECT_NE(shown()[0].find("3 row(s) from row 2 on hold data"), std::string::npos) << shown()[0];
    EXPECT_NE(shown()[0].find("The file held 4 row(s); 1 will be saved."), std::string::npos) << shown()[0];
    EXPECT_EQ(dir_.read("HTTP_REST_Server.xml"), before);
    EXPECT_EQ(form.table().current_row(), 2) << "the user is shown where the table ends";
    EXPECT_EQ(form.table().current_col(), hs::Col_Endpoint);

    // Yes saves what the user asked for.
    msg::clear();
    msg::set_next_answer(tx::ui::Answer::Yes);
    // After Yes only the rows above the gap are written, so "/c" and "/d" are gone from the file
    // as well.
    form.Btn_OK->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(dir_.read("HTTP_REST_Server.xml"),
              "<HTTP_REST_Server>\n"
              "  <row Enable=\"Y\" Endpoint=\"/a\" Method=\"GET\" Template=\"\" Mnemonic=\"\" />\n"
              "</HTTP_REST_Server>\n"
              "<!--SW_VERSION = 1.000-->\n");
}

// Goes through the ways to leave the form. Escape and the close box ask when there are changes,
// Cancel does not, and an open cell editor takes Escape for itself first.
TEST_F(HttpRestServer, EscapeWithChangesAsksAndEscapeInACellRevertsOnlyThatCell)
{
    dir_.write("HTTP_REST_Server.xml", rows_file(2));
    const std::string before = dir_.read("HTTP_REST_Server.xml");
    TFHTTPREST_Server form;

    // No changes: Escape closes without a question.
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(shown().empty());

    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    tx::ui::GridView* grid = form.ACG_HTTP_REST;
    GridTable& t = form.table();
    // Escape in an open cell editor reverts that cell and keeps the form open.
    grid->setCurrentIndex(grid->cellIndex(1, hs::Col_Mnemonic));
    type_keys("typed");
    // Without an open editor the next Escape would go to the form and test something else.
    ASSERT_TRUE(grid->editing());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(grid->editing());
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(t.cell(1, hs::Col_Mnemonic), "");
    EXPECT_TRUE(shown().empty());

    // A change, then Escape: asked; No keeps the form and the change.
    grid->setCurrentIndex(grid->cellIndex(2, hs::Col_Mnemonic));
    type_keys("kept");
    // Return stores the text and closes the editor, so that the Escape after it reaches the form
    // and not the cell.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(t.cell(2, hs::Col_Mnemonic), "kept");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(msg::shown_messages()[0].buttons, tx::ui::Buttons::YesNo);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(t.cell(2, hs::Col_Mnemonic), "kept");

    // The close box asks too; Yes discards.
    msg::clear();
    msg::set_next_answer(tx::ui::Answer::Yes);
    form.close();
    // Exactly one question: closing the window must not ask a second time on its way through the
    // dialog's own rejection.
    EXPECT_EQ(shown().size(), 1u);
    EXPECT_FALSE(form.isVisible());
    EXPECT_NE(form.result(), QDialog::Accepted);
    EXPECT_EQ(dir_.read("HTTP_REST_Server.xml"), before);

    // Cancel is the user's own choice to discard: no question.
    form.show();
    // Set after show(), which would otherwise load over it. The messages are cleared next, so the
    // question from the close box is not counted against Cancel.
    t.set_cell(1, hs::Col_Mnemonic, "x");
    msg::clear();
    form.Btn_Cancel->click();
    EXPECT_TRUE(shown().empty());
    EXPECT_FALSE(form.isVisible());
}

// Keyboard only: each showing puts the focus into the grid; Ctrl+Tab reaches
// OK and Cancel.
TEST_F(HttpRestServer, KeyboardOnlyFocusOnShowAndTabOutToTheButtons)
{
    dir_.write("HTTP_REST_Server.xml", rows_file(2));
    TFHTTPREST_Server form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    tx::ui::GridView* grid = form.ACG_HTTP_REST;
    EXPECT_EQ(QApplication::focusWidget(), grid);
    type_keys("/first");
    // The editor of the first cell is still open here. Ctrl+Tab has to store "/first" as well as
    // leave the grid, which the file check after OK proves.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), form.Btn_OK);
    QTest::keyClick(form.Btn_OK, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form.Btn_Cancel);
    // Qt reports Shift+Tab as its own key, Key_Backtab, so that key is sent along with the
    // modifier.
    QTest::keyClick(form.Btn_Cancel, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), form.Btn_OK);
    QTest::keyClick(form.Btn_OK, Qt::Key_Space);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_FALSE(form.isVisible());
    EXPECT_NE(dir_.read("HTTP_REST_Server.xml").find("Endpoint=\"/first\""), std::string::npos);

    // Shown again: typing goes into the grid's first cell, Space presses nothing.
    const std::string saved = dir_.read("HTTP_REST_Server.xml");
    // OK had the focus when the form closed. If showing did not move it back to the grid, the
    // Space below would press OK again and save.
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(QApplication::focusWidget(), grid);
    EXPECT_EQ(form.table().current_row(), 1);
    EXPECT_EQ(form.table().current_col(), hs::Col_Endpoint);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QApplication::processEvents();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(dir_.read("HTTP_REST_Server.xml"), saved);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);  // the Space typed into the cell
    EXPECT_EQ(form.table().cell(1, hs::Col_Endpoint), "/first");
}
