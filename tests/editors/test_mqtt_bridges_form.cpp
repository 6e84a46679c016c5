// The MQTT bridges editor as a user meets it: real widgets offscreen, typed
// into, a certificate picked, OK pressed, the file read back.
#include "editors/UMQTT_Bridges.h"

#include "core/UComon.h"
#include "ui/FileDialog.h"
#include "ui/MessageBox.h"

#include "EditorFixture.h"
#include "support/ShownTexts.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace br = mqtt_bridges;
namespace msg = tx::ui::testing;

namespace {

// Puts a test inside a temporary project: the globals that name the project folder, its bridges
// file and the product type are set before the test body constructs the form. The static helpers
// drive the grids by focus and key events, so those edits travel the same way as a user's.
class MqttBridgesForm : public EditorFixture {
protected:
    // The base set-up runs first and the old Product_Type is saved before it is overwritten;
    // TearDown undoes this in the reverse order. Product_Type is a global, so a value left behind
    // would reach later tests in the same process.
    void SetUp() override
    {
        EditorFixture::SetUp();
        saved_type_ = Product_Type;
        Product_Type = 7;
        project_ = dir_ / "Plant";
        std::filesystem::create_directories(project_);
        Project_Dir = project_.string();
        MQTT_Bridges_File = (project_ / "MQTT_Bridges.xml").string();
        Opt_Jump_Field_Tables = true;
    }
    void TearDown() override
    {
        Product_Type = saved_type_;
        EditorFixture::TearDown();
    }

    // Opens the cell's line editor, types through key events and commits with Return, so the
    // grid's own edit handling runs. The fatal assertion leaves this helper alone: the calling
    // test goes on, and a later check may then fail as a consequence.
    static void type_into(tx::ui::GridView* grid, int row, int col, const char* text)
    {
        grid->setFocus();
        grid->setCurrentIndex(grid->cellIndex(row, col));
        grid->edit(grid->currentIndex());
        // edit() is expected to move the focus into the cell's editor. The cast yields null when
        // the focused widget is something else, for instance when the cell did not open for
        // editing.
        auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(line, nullptr) << row << "," << col;
        QTest::keyClicks(line, text);
        QTest::keyClick(line, Qt::Key_Return);
    }
    static void pick(tx::ui::GridView* grid, int row, int col, const char* item)
    {
        grid->setFocus();
        grid->setCurrentIndex(grid->cellIndex(row, col));
        grid->edit(grid->currentIndex());
        auto* combo = qobject_cast<QComboBox*>(QApplication::focusWidget());
        ASSERT_NE(combo, nullptr) << row << "," << col;
        // findText gives -1 for a text the list does not hold, and setCurrentIndex(-1) clears the
        // choice, so a misspelled item is not reported here but by a later check of the cell or
        // the file.
        combo->setCurrentIndex(combo->findText(item));
        QTest::keyClick(combo, Qt::Key_Return);
    }
    static void click_check(tx::ui::GridView* grid, int row, int col)
    {
        grid->setFocus();
        const QModelIndex index = grid->cellIndex(row, col);
        grid->setCurrentIndex(index);
        QTest::keyClick(grid, Qt::Key_Space);
    }
    // Moves the current cell through the widget rather than through the session's table, so that
    // the form reacts as it does to a user. Rows count from 1 here, while shown_bridge() counts
    // from 0.
    static void select_bridge(TFMQTT_Bridges& form, int row)
    {
        form.ACG_Bridges->setFocus();
        form.ACG_Bridges->setCurrentIndex(form.ACG_Bridges->cellIndex(row, br::BCol_Mnemonic));
    }

    txtest::TempDir dir_;
    std::filesystem::path project_;
    int saved_type_ = 0;
};

} // namespace

TEST_F(MqttBridgesForm, TypeABridgeAndItsTopicsPickACertificatePressOk)
{
    SW_Code = "CFK9C07";
    dir_.write("ca.pem", "-----BEGIN CERTIFICATE-----\n");
    TFMQTT_Bridges form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.windowTitle().toStdString(), "Set MQTT Bridges");
    EXPECT_TRUE(std::filesystem::is_directory(project_ / "Certificates")) << "made when the form is shown";
    EXPECT_EQ(form.ACG_Bridges->model()->headerData(11, Qt::Horizontal).toString().toStdString(), "Insecure");
    EXPECT_EQ(form.ACG_BridgeTopics->model()->headerData(6, Qt::Horizontal).toString().toStdString(), "Mnemonic");
    ASSERT_EQ(form.session().bridges_grid().data_rows(), 1) << "no file: one empty bridge";

    type_into(form.ACG_Bridges, 1, br::BCol_Address, "broker.example.org");
    type_into(form.ACG_Bridges, 1, br::BCol_Port, "8883");
    pick(form.ACG_Bridges, 1, br::BCol_Version, "MQTTV50");
    type_into(form.ACG_Bridges, 1, br::BCol_KeepAlive, "60");
    type_into(form.ACG_Bridges, 1, br::BCol_RemoteIDClient, "gw-1");

    // The certificate cells wait for the TLS box.
    tx::ui::testing::set_next_file(QString::fromStdString((dir_ / "ca.pem").string()));
    // A file is already queued, so an empty cell after this double-click shows that the missing
    // TLS tick blocked it. The queue is not filled again before the second double-click, which
    // still delivers ca.pem.
    form.ACG_BridgesDblClickCell(1, br::BCol_CACert);
    EXPECT_EQ(form.session().bridges_grid().cell(1, br::BCol_CACert), "");
    click_check(form.ACG_Bridges, 1, br::BCol_TLS);
    ASSERT_EQ(form.session().bridges_grid().cell(1, br::BCol_TLS), "Y");
    EXPECT_FALSE(form.session().bridges_grid().cell_read_only(1, br::BCol_CACert));
    form.ACG_BridgesDblClickCell(1, br::BCol_CACert);
    EXPECT_EQ(form.session().bridges_grid().cell(1, br::BCol_CACert), "ca.pem");
    EXPECT_EQ(dir_.read("Plant/Certificates/ca.pem"), "-----BEGIN CERTIFICATE-----\n");
    EXPECT_EQ(tx::ui::testing::last_file_request().filter.toStdString(), "File PEM (*.pem);;Any File (*)");

    // A topic with an empty row above it; the row without local topic is not stored.
    type_into(form.ACG_BridgeTopics, 2, br::TCol_LocalTopic, "plant/#");
    type_into(form.ACG_BridgeTopics, 2, br::TCol_RemoteTopic, "site1/");
    pick(form.ACG_BridgeTopics, 2, br::TCol_Direction, "OUT");
    pick(form.ACG_BridgeTopics, 2, br::TCol_QoS, "QoS1");
    // Row 3 gets a remote topic alone. OK must still be accepted and the row dropped, so of rows 1
    // to 3 just row 2 reaches the file.
    type_into(form.ACG_BridgeTopics, 3, br::TCol_RemoteTopic, "only remote");
    form.Btn_OK->click();

    EXPECT_EQ(form.result(), QDialog::Accepted) << (txtest::shown_texts().empty() ? "" : txtest::shown_texts()[0]);
    // Compared as a whole, so attribute order and the values of untouched cells count too:
    // CleanSession was not edited and is written as FALSE, while the Y of the TLS cell becomes
    // TRUE in EnTLS.
    EXPECT_EQ(dir_.read("Plant/MQTT_Bridges.xml"),
              "<MQTT_Bridges_Topics><MQTT_Bridges>"
              "<MQTT_Bridge Address=\"broker.example.org\" Port=\"8883\" Version=\"MQTTV50\" CleanSession=\"FALSE\" "
              "KeepAlive=\"60\" Retain=\"FALSE\" Unsecure=\"FALSE\" RemoteIDClient=\"gw-1\" User=\"\" Password=\"\" "
              "EnTLS=\"TRUE\" CACert=\"ca.pem\" ClientCert=\"\" PrivateKey=\"\" Mnemonic=\"\"><MQTT_Topics>"
              "<MQTT_Topic Enable=\"TRUE\" LocalTopic=\"plant/#\" RemoteTopic=\"site1/\" Direction=\"OUT\" "
              "QoS=\"QoS1\" Mnemonic=\"\"/></MQTT_Topics></MQTT_Bridge></MQTT_Bridges></MQTT_Bridges_Topics>"
              "<!--SW_VERSION = 1.001-->");

    // Runs just when the environment variable is set, and asserts nothing. OK has closed the
    // dialog, so it is shown again, and pending events are processed to let layout and painting
    // happen before the grab.
    if (const char* png = std::getenv("TX_GRAB_DIR")) {
        form.show();
        QApplication::processEvents();
        form.grab().save(QString::fromUtf8(png) + "/mqtt_bridges.png");
    }
}

TEST_F(MqttBridgesForm, TwoBridgesKeepTheirOwnTopicsThroughTheForm)
{
    const char* bridge_attrs = " Port=\"1883\" Version=\"MQTTV311\" CleanSession=\"FALSE\" KeepAlive=\"60\" "
                               "Retain=\"FALSE\" Unsecure=\"FALSE\" RemoteIDClient=\"c\" User=\"\" Password=\"\" "
                               "EnTLS=\"FALSE\" CACert=\"\" ClientCert=\"\" PrivateKey=\"\" Mnemonic=\"\"";
    auto topic = [](const char* local) {
        return std::string("<MQTT_Topic Enable=\"TRUE\" LocalTopic=\"") + local +
               "\" RemoteTopic=\"r\" Direction=\"IN\" QoS=\"QoS0\" Mnemonic=\"\"/>";
    };
    dir_.write("Plant/MQTT_Bridges.xml",
               std::string("<MQTT_Bridges_Topics><MQTT_Bridges><MQTT_Bridge Address=\"one\"") + bridge_attrs +
                   "><MQTT_Topics>" + topic("one/a") + "</MQTT_Topics></MQTT_Bridge><MQTT_Bridge Address=\"two\"" +
                   bridge_attrs + "><MQTT_Topics>" + topic("two/a") +
                   "</MQTT_Topics></MQTT_Bridge></MQTT_Bridges></MQTT_Bridges_Topics>");
    TFMQTT_Bridges form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    auto& topics = form.session().topics_grid();
    EXPECT_EQ(topics.cell(1, br::TCol_LocalTopic), "one/a");

    select_bridge(form, 2);
    EXPECT_EQ(topics.cell(1, br::TCol_LocalTopic), "two/a");
    type_into(form.ACG_BridgeTopics, 2, br::TCol_LocalTopic, "two/b");
    type_into(form.ACG_BridgeTopics, 2, br::TCol_RemoteTopic, "r2");
    pick(form.ACG_BridgeTopics, 2, br::TCol_Direction, "BOTH");
    pick(form.ACG_BridgeTopics, 2, br::TCol_QoS, "QoS2");
    // Leaving bridge 2 has to store its new row 2 before the grid is redrawn. Bridge 1 has one
    // topic, so an empty row 2 afterwards shows that two/b did not spill over into it.
    select_bridge(form, 1);
    EXPECT_EQ(topics.cell(1, br::TCol_LocalTopic), "one/a");
    EXPECT_EQ(topics.cell(2, br::TCol_LocalTopic), "");

    // Delete Row without a stored topic in the row.
    topics.set_current(2, br::TCol_LocalTopic);
    form.Btn_DelRow->click();
    EXPECT_EQ(txtest::shown_texts(), (std::vector<std::string>{"Select a Valid Topic"}));

    // A bad port of bridge 2 selects bridge 2; then OK writes both with their own topics.
    msg::clear();
    // Set in the session's table while bridge 1 is still selected, so the check behind OK must
    // find it: 70000 is above 65535. The message counts bridges from 1 and shown_bridge() from 0,
    // hence "Bridge 2" in the text and 1 as the index.
    form.session().bridges_grid().set_cell(2, br::BCol_Port, "70000");
    form.Btn_OK->click();
    EXPECT_EQ(txtest::shown_texts(),
              (std::vector<std::string>{
                  "Error Bridge 2!! Port must be between 0 and 65535, default port are 1883 and 8883 (TLS)"}));
    EXPECT_EQ(form.session().shown_bridge(), 1);
    form.session().bridges_grid().set_cell(2, br::BCol_Port, "1883");
    form.Btn_OK->click();
    ASSERT_EQ(form.result(), QDialog::Accepted);
    br::Bridge_List back;
    (void)br::Load_Configuration(MQTT_Bridges_File, back);
    ASSERT_EQ(back.size(), 2u);
    ASSERT_EQ(back[0].Topics_List.size(), 1u);
    ASSERT_EQ(back[1].Topics_List.size(), 2u);
    EXPECT_EQ(back[1].Topics_List[1].LocalTopic, "two/b");
    EXPECT_EQ(back[1].Topics_List[1].RemoteTopic, "r2");
}

TEST_F(MqttBridgesForm, AFailedCertificateCopyIsReportedAndTheCellKeepsItsValue)
{
    dir_.write("key.pem", "KEY");
    TFMQTT_Bridges form;
    form.show();
    auto& g = form.session().bridges_grid();
    // set_cell writes the table directly, so Update_Certificate_Cells is called by hand to bring
    // the certificate cells of row 1 in line with the ticked TLS box.
    g.set_cell(1, br::BCol_TLS, "Y");
    form.session().Update_Certificate_Cells(1);
    g.set_cell(1, br::BCol_PrivateKey, "old.pem");
    // A folder of that name stands where the copy would go.
    std::filesystem::create_directories(project_ / "Certificates" / "key.pem");
    tx::ui::testing::set_next_file(QString::fromStdString((dir_ / "key.pem").string()));
    // The name already exists in the target, so the overwrite question comes first; Yes lets the
    // copy start, and it then fails on the folder. That gives two messages in this order, and the
    // cell keeps old.pem.
    msg::set_next_answer(tx::ui::Answer::Yes);
    form.ACG_BridgesDblClickCell(1, br::BCol_PrivateKey);
    const auto texts = txtest::shown_texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "This file is already present in Certificates folder. Do you want to overwrite?");
    EXPECT_NE(texts[1].find("could not be copied"), std::string::npos) << texts[1];
    EXPECT_EQ(g.cell(1, br::BCol_PrivateKey), "old.pem");

    // Any answer but Yes to the question leaves the cell as it was.
    msg::clear();
    // remove() can take the folder away because it is empty. A regular file with other contents
    // replaces it, so this time a copy could succeed and the answer alone stops it.
    std::filesystem::remove(project_ / "Certificates" / "key.pem");
    dir_.write("Plant/Certificates/key.pem", "OTHER");
    tx::ui::testing::set_next_file(QString::fromStdString((dir_ / "key.pem").string()));
    msg::set_next_answer(tx::ui::Answer::Cancel);
    form.ACG_BridgesDblClickCell(1, br::BCol_PrivateKey);
    EXPECT_EQ(g.cell(1, br::BCol_PrivateKey), "old.pem");
    EXPECT_EQ(dir_.read("Plant/Certificates/key.pem"), "OTHER");
}

// Delete Row acts on the topic row the user sees; each showing starts both
// grids at their first row with the focus in the bridges grid.
TEST_F(MqttBridgesForm, DeleteRowOnATopicScrolledOutOfViewDoesNothingAndTellsTheUser)
{
    br::Bridge_List bridges(1);
    bridges[0].Address = "one";
    for (int i = 1; i <= 40; ++i) {
        br::TBridgeTopic t;
        t.LocalTopic = "t" + std::to_string(i);
        bridges[0].Topics_List.push_back(t);
    }
    ASSERT_TRUE(br::Save_Configuration(MQTT_Bridges_File, bridges, Product_Type).ok);

    TFMQTT_Bridges form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_TRUE(msg::shown_messages().empty());
    auto& topics = form.session().topics_grid();
    ASSERT_EQ(topics.current_row(), 1);

    press_with_current_row_out_of_view(form.ACG_BridgeTopics, form.Btn_DelRow);
    EXPECT_EQ(form.session().bridges()[0].Topics_List.size(), 40u) << "nothing deleted off screen";
    msg::clear();
    msg::set_next_answer(tx::ui::Answer::Yes);
    form.Btn_DelRow->click();
    EXPECT_EQ(form.session().bridges()[0].Topics_List.size(), 39u);
    EXPECT_EQ(topics.cell(1, br::TCol_LocalTopic), "t2");

    // Reopened after Cancel: first rows current, the focus in the bridges grid.
    topics.set_current(30, br::TCol_Mnemonic);
    // Row, column and focus are moved away from their starting values first, otherwise the checks
    // after the second show() would pass without a reset.
    form.ACG_BridgeTopics->setFocus();
    form.Btn_Cancel->click();
    msg::clear();
    form.show();
    QApplication::processEvents();
    EXPECT_EQ(topics.current_row(), 1);
    EXPECT_EQ(topics.current_col(), br::TCol_LocalTopic);
    EXPECT_EQ(form.session().bridges_grid().current_col(), br::BCol_Address);
    EXPECT_EQ(QApplication::focusWidget(), form.ACG_Bridges);
    // The deletion before Cancel belongs to the earlier showing: the form shown again counts as
    // unedited, so Escape closes it without a question.
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible()) << "no edits: Escape asks nothing";
    EXPECT_TRUE(msg::shown_messages().empty());
}
