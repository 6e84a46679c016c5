/*
 * Drives the parameter editor TFParGen as a user would: it sets fields, clicks buttons and sends
 * keys, then looks at the widgets, the recorded message boxes and the ParGen.xml on disk. The
 * fixture gives each test a temporary project folder, fresh globals and a small script in place of
 * ssh-keygen; open() then makes and shows an editor, and showing it loads the file. Message boxes
 * and file dialogs do not wait for a person, so their answers must be queued before the click that
 * needs them. Product_Type, ParGen_File and the texts are globals which the form reads, so a test
 * sets them before the step that uses them.
 */
#include "pargen/UParGen.h"

#include "core/UComon.h"
#include "core/ULanguage.h"
#include "pargen/ParGenFile.h"
#include "support/ShownTexts.h"
#include "support/TempDir.h"
#include "ui/FileDialog.h"
#include "ui/Form.h"
#include "ui/MessageBox.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <filesystem>
#include <memory>

namespace fs = std::filesystem;
using namespace pargen;
using tx::ui::Answer;

namespace {

// A shell script that plays ssh-keygen. It walks its arguments, takes the one after -f as the key
// path and writes a private file there and a public one beside it: "-f keys/id_rsa" gives
// keys/id_rsa and keys/id_rsa.pub. The public text ends without a newline, so tests can compare
// the key field with it exactly.
const char* Good_Keygen = R"(#!/bin/sh
while [ $# -gt 0 ]; do
  if [ "$1" = "-f" ]; then key="$2"; fi
  shift
done
printf 'PRIVATE\n' > "$key"
printf 'ssh-ed25519 AAAAC3NzaTEST sandbox' > "$key.pub"
)";

// Fixture of the editor tests. SetUp prepares the folders and globals but makes no form, so a test
// can still write a ParGen.xml or change texts before it calls open(). TearDown puts the globals
// back for the next test in the same process.
class Form_Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        // open() overwrites this global, so the value found here is kept and given back in
        // TearDown.
        saved_type_ = Product_Type;
        Reset_Globals();
        Init_Lang_Default();
        tx::ui::testing::clear();
        tx::ui::testing::set_never_block(true);
        Project_Dir = (tmp.path() / "Project").string();
        fs::create_directories(Project_Dir);
        // This is just the path. No file is written, so a test that opens the editor straight away
        // starts with a new project.
        ParGen_File = Project_Dir + "/ParGen.xml";
        SW_Code = "CFK9H98";
        SSH_Keygen_Dir = (tmp.path() / "SSH_Keygen").string();
        fs::create_directories(SSH_Keygen_Dir);
        const fs::path keygen = tmp.write("SSH_Keygen/ssh-keygen", Good_Keygen);
        // A freshly written file normally lacks the execute bit, and without it the script could
        // not be started as a program.
        fs::permissions(keygen, fs::perms::owner_all);
        // Starts empty, so the first key generated here finds no older pair and raises no
        // overwrite question.
        fs::create_directories(tmp.path() / "keys");
    }
    void TearDown() override
    {
        // The form goes first, while the globals and the dialog state it works with are still
        // those of the test.
        form.reset();
        tx::ui::testing::clear();
        Product_Type = saved_type_;
        Reset_Globals();
    }

    // Makes and shows an editor for a product type. The type has to be set before construction,
    // because the form keeps the one it was made with. A second call destroys the previous form,
    // so references from an earlier open() must not be used afterwards.
    TFParGen& open(int type)
    {
        Product_Type = type;
        form = std::make_unique<TFParGen>();
        form->show();  // runs the show handler: loads ParGen.xml
        return *form;
    }

    // Texts of the message boxes shown since the last tx::ui::testing::clear(). Tests call clear()
    // before a step when they want to count the messages of that step alone.
    std::vector<QString> messages() const { return txtest::shown_qtexts(); }

    // Reads one child of Par_Gen as text. pugixml gives an empty string for a missing element as
    // well as for an empty one, so tests that care about presence check child() itself.
    static std::string element(const pugi::xml_document& doc, const char* name)
    {
        return doc.child("Par_Gen").child(name).text().get();
    }

    // Presses the key button with the keys folder queued as the dialog's choice; the queueing must
    // come first, because the dialog runs inside click(). It queues no answers, so it suits an
    // empty key field and a folder without a pair. Otherwise the button asks questions first, as
    // KeyButtonAsksBeforeReplacing shows.
    void generate_key(TFParGen& f)
    {
        tx::ui::testing::set_next_file(QString::fromStdString((tmp.path() / "keys").string()));
        f.Control("Btn_SandBox_Generate_Keys")->setProperty("dummy", 0);
        qobject_cast<QPushButton*>(f.Control("Btn_SandBox_Generate_Keys"))->click();
    }

    txtest::TempDir tmp;
    // Declared after tmp, so it is destroyed before the temporary folder even if TearDown has not
    // emptied it.
    std::unique_ptr<TFParGen> form;
    int saved_type_ = 300;
};

// True when nothing between the widget and its window hides it, even if the window itself is not
// on screen. A panel on the tab in the background therefore counts as not shown. A null pointer
// gives false too, so a false result does not prove that the widget exists.
bool shown(QWidget* w) { return w && w->isVisibleTo(w->window()); }

} // namespace

// The factory values belong to the moment the form was made, though they are first asked for
// later. Both the network defaults and the product type are changed in between, and Values() must
// show neither change.
TEST_F(Form_Test, FactoryValuesAreThoseOfTheFormsMaking)
{
    Product_Type = 300;
    // The defaults outlive this test, so a copy is kept both to restore them and to compare with.
    const Network_Defaults saved = Current_Network_Defaults();
    form = std::make_unique<TFParGen>();
    // Changed after the form was made, before its values were first needed.
    Network_Defaults later;
    later.public_dns = {"1", "2", "3", "4"};
    Set_Network_Defaults(later);
    Product_Type = 100;
    // This first request comes after both changes. A form that read the globals only now would
    // report type 100 and the new DNS bytes.
    const ParGen_Values v = form->Values();
    Set_Network_Defaults(saved);
    EXPECT_EQ(v.profile().product_type(), 300);
    EXPECT_EQ(v.get("Eth_Conn_Primary_DNS1"), saved.public_dns[0]);
    EXPECT_EQ(v.get("Eth_Conn_Primary_DNS4"), saved.public_dns[3]);
}

// One full round through the editor: edit both tabs, save with OK, read the XML with an
// independent parser, then show the same form again and find the values back.
TEST_F(Form_Test, Type300EditsAndSavesTheParameterFile)
{
    TFParGen& f = open(300);
    EXPECT_EQ(f.windowTitle(), "Set Communication");
    EXPECT_EQ(f.L_SW_Code->text(), "CFK9H98");
    // The configurator code in 32 px letters, not cut off by its label.
    EXPECT_EQ(f.L_SW_Code->font().pixelSize(), 32);
    // The size hint is the room the text needs in its current font, so a label smaller than that
    // would clip the code.
    EXPECT_GE(f.L_SW_Code->height(), f.L_SW_Code->sizeHint().height());
    EXPECT_GE(f.L_SW_Code->width(), f.L_SW_Code->sizeHint().width());
    EXPECT_EQ(f.CT_BusSelection->tabText(0), "Programmable unit");
    EXPECT_EQ(f.CT_BusSelection->tabText(1), "Additional Protocol");
    EXPECT_EQ(f.width(), 460);
    f.resize(600, 800);  // the width snaps back, the height follows the user
    EXPECT_EQ(f.width(), 460);
    EXPECT_EQ(f.height(), 800);

    // A code with every option shows the mobile internet and VPN panels.
    f.Combo("CB_ProductCode")->setCurrentText("GWK9H98-M4Y-E-VPN-Y8");
    EXPECT_TRUE(shown(f.Panel(Group::Mobile_Internet)));
    EXPECT_TRUE(shown(f.Panel(Group::VPN)));
    EXPECT_EQ(f.Panel(Group::VPN)->caption(), "6. Virtual Private Network");
    EXPECT_EQ(f.Panel(Group::Mobile_Internet)->panelHeight(), 341);

    f.Combo("CB_Ethernet_Interfaces_Conf")->setCurrentText(Separate_Interfaces);
    EXPECT_TRUE(shown(f.Control("E_Ethernet_Eth1_IP1")));
    // The panel has to grow along with the second interface's fields; if they were shown at the
    // old height, its lower rows would be cut off.
    EXPECT_EQ(f.Panel(Group::Ethernet_Interfaces)->panelHeight(), 430);
    f.Edit("E_NTP_Server_URL")->setText("ntp.example.test");
    f.Edit("E_GSM_GPRS_APN")->setText("internet.test");
    generate_key(f);
    EXPECT_EQ(f.Memo("RE_SandBox_Public_Key")->toPlainText(), "ssh-ed25519 AAAAC3NzaTEST sandbox");

    // The protocol tab: choosing PROFINET Slave brings its two panels.
    f.CT_BusSelection->setCurrentIndex(1);
    // CPG_MQTT holds the panels of the first tab and CPG those of the second. Changing the tab
    // swaps which of the two is visible.
    EXPECT_FALSE(f.CPG_MQTT->isVisibleTo(&f));
    EXPECT_TRUE(f.CPG->isVisibleTo(&f));
    f.Combo("CB_Select_Protocol")->setCurrentText(Protocol_PROFINET_Slave);
    EXPECT_EQ(f.Panel(Group::PROFINET)->caption(), "3. PROFINET");
    EXPECT_TRUE(shown(f.Panel(Group::Ethernet_Connection)));
    EXPECT_FALSE(shown(f.Panel(Group::MQTT_Broker2)));
    QLineEdit* station = f.Edit("E_PROFINET_NameStation");
    // Key clicks add to the text already there, so the loaded name is removed first. Typing,
    // unlike setText, sends real key events through the edit's input handling, which turns
    // "Gateway-Line7" into lower case.
    station->clear();
    QTest::keyClicks(station, "Gateway-Line7");
    EXPECT_EQ(station->text(), "gateway-line7");

    f.Btn_OK->click();
    // If the save is refused, the last message tells why. The empty() test is needed because the
    // form could also fail without a message, and back() on an empty list is undefined.
    EXPECT_EQ(f.result(), QDialog::Accepted) << (messages().empty() ? "" : messages().back().toStdString());
    EXPECT_FALSE(f.isVisible());

    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(ParGen_File.c_str()));
    EXPECT_EQ(element(doc, "Select_Product_Code"), "GWK9H98-M4Y-E-VPN-Y8");
    EXPECT_EQ(element(doc, "Ethernet_Interfaces_Configuration"), "Separate Ethernet Interfaces");
    EXPECT_EQ(element(doc, "NTP_Server_URL"), "ntp.example.test");
    EXPECT_EQ(element(doc, "GSM_GPRS_APN"), "internet.test");
    EXPECT_EQ(element(doc, "SandBox_Public_SSH_Key"), "ssh-ed25519 AAAAC3NzaTEST sandbox");
    EXPECT_EQ(element(doc, "Select_Protocol_Name"), "PROFINET Slave");
    EXPECT_EQ(element(doc, "PROFINET_NAME_STA"), "gateway-line7");
    // Here the presence of the elements counts, not their text. PROFINET Slave brings the Ethernet
    // connection panel, so its element is written, while the element of the MQTT Broker choice
    // must be absent.
    EXPECT_TRUE(doc.child("Par_Gen").child("Eth_Conn_Device_Name"));
    EXPECT_FALSE(doc.child("Par_Gen").child("MQTT_Broker2_Port"));

    // Reopening reads the file back, on the tab that was active.
    f.show();
    EXPECT_EQ(f.CT_BusSelection->currentIndex(), 1);
    EXPECT_EQ(f.Edit("E_PROFINET_NameStation")->text(), "gateway-line7");
    EXPECT_EQ(f.Combo("CB_ProductCode")->currentText(), "GWK9H98-M4Y-E-VPN-Y8");
}

// The editor is made bare and built by its first showing, every panel at
// once: a fresh editor that opens a file and is closed with OK writes back
// the values of both tabs, the panels never unfolded or looked at too.
TEST_F(Form_Test, FreshEditorIsBuiltByItsFirstShowingAndWritesBackEveryPanel)
{
    {
        TFParGen& f = open(300);
        f.Combo("CB_ProductCode")->setCurrentText("GWK9H98-M4Y-E-VPN-Y8");
        f.Edit("E_NTP_Server_URL")->setText("ntp.example.test");
        f.Edit("E_GSM_GPRS_APN")->setText("internet.test");
        generate_key(f);
        f.CT_BusSelection->setCurrentIndex(1);
        f.Combo("CB_Select_Protocol")->setCurrentText(Protocol_PROFINET_Slave);
        f.Edit("E_PROFINET_NameStation")->setText("gateway-line7");
        // Goes back to the first tab before saving. The second editor below never selects the
        // protocol tab, so its values must survive without that tab being visited.
        f.CT_BusSelection->setCurrentIndex(0);
        f.Btn_OK->click();
        ASSERT_EQ(f.result(), QDialog::Accepted) << (messages().empty() ? "" : messages().back().toStdString());
        // Destroys the form that f refers to; the enclosing block ends here so that f cannot be
        // used any more.
        form.reset();
    }
    const std::string saved = tmp.read("Project/ParGen.xml");
    // Makes sure the file really holds a value of the second tab. Without it, the byte comparison
    // at the end would say nothing about that tab.
    ASSERT_NE(saved.find("gateway-line7"), std::string::npos);

    form = std::make_unique<TFParGen>();
    TFParGen& f = *form;
    EXPECT_FALSE(f.built());
    // A bare form has no child widgets at all. This must be looked at through findChildren, since
    // asking by Edit() or Control() would build the form.
    EXPECT_TRUE(f.findChildren<QWidget*>().isEmpty());
    f.Set_Lang();  // a language change before the first showing builds nothing
    EXPECT_FALSE(f.built());

    f.show();
    // Checked before the first Edit() call, which would build the form itself and so hide a show()
    // that failed to.
    ASSERT_TRUE(f.built());
    EXPECT_EQ(f.windowTitle(), "Set Communication");
    EXPECT_EQ(f.Edit("E_PROFINET_NameStation")->text(), "gateway-line7");
    f.Btn_OK->click();
    ASSERT_EQ(f.result(), QDialog::Accepted) << (messages().empty() ? "" : messages().back().toStdString());
    // Compares the whole file byte for byte, so a lost, added, reordered or reformatted element is
    // noticed, whichever panel it belongs to.
    EXPECT_EQ(tmp.read("Project/ParGen.xml"), saved);

    // Reaching a control of an editor never shown builds it first.
    TFParGen fresh;
    ASSERT_NE(fresh.Edit("E_NTP_Server_URL"), nullptr);
    EXPECT_TRUE(fresh.built());
    // A form built by access must also have its hints set, just like one built by showing.
    EXPECT_EQ(fresh.Control("CB_ProductCode")->toolTip(), f.Control("CB_ProductCode")->toolTip());
}

// The centre wanted is that of the screen, not of the parent. The parent is put into the corner so
// that the two differ clearly, and two showings prove that centring is repeated each time.
TEST_F(Form_Test, OpensAtTheScreenCentre)
{
    // The main window stands in a corner; the form still opens at the screen centre.
    QWidget main_window;
    main_window.setGeometry(0, 0, 200, 120);
    main_window.show();
    Product_Type = 300;
    TFParGen f(&main_window);
    f.resize(460, 500);
    for (int showing = 0; showing < 2; ++showing) {
        f.show();
        // Lets pending window events run, so that the frame geometry read next is the settled one.
        QApplication::processEvents();
        const QPoint centre = f.screen()->availableGeometry().center();
        // Half sizes are rounded to whole pixels, so a small offset is accepted: one pixel off in
        // both directions gives 1 + 1 = 2 and passes.
        EXPECT_LE((f.frameGeometry().center() - centre).manhattanLength(), 2)
            << f.frameGeometry().center().x() << "," << f.frameGeometry().center().y();
        f.hide();
        f.move(0, 0);  // moved away: the next showing centres it again
    }
}

TEST_F(Form_Test, FailedCheckShowsTheFirstErrorAndStaysOpen)
{
    TFParGen& f = open(300);
    // A new project has no SandBox key yet.
    f.Btn_OK->click();
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].toStdString(), Lang(903));
    EXPECT_TRUE(f.isVisible());
    // The check runs before the save, so a refused OK must not leave a file behind.
    EXPECT_FALSE(fs::exists(ParGen_File));

    generate_key(f);
    f.Edit("E_NTP_Server_URL")->setText("pool.ntp.org");
    // Drops the message of the refused OK, so that the list now speaks for the second press alone.
    tx::ui::testing::clear();
    f.Btn_OK->click();
    EXPECT_TRUE(messages().empty());
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(fs::exists(ParGen_File));
}

// When a check fails on a field the user cannot see, OK must bring that field into view: change to
// its tab, unfold its panel and give it the focus. Both directions are tried, from the second tab
// to the first and back.
TEST_F(Form_Test, FailedFieldOnTheOtherTabIsShownAndFocused)
{
    TFParGen& f = open(300);
    f.show();
    QPlainTextEdit* key = f.Memo("RE_SandBox_Public_Key");  // empty: the check fails there
    ASSERT_TRUE(f.CPG_MQTT->isAncestorOf(key));
    f.CT_BusSelection->setCurrentIndex(1);
    f.Btn_OK->click();
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].toStdString(), Lang(903));
    EXPECT_EQ(f.CT_BusSelection->currentIndex(), 0);
    EXPECT_TRUE(key->isVisible());
    // Asks the form which child has its focus, which also works when the window is not the active
    // one on the desktop.
    EXPECT_EQ(f.focusWidget(), key);

    // A field on the second tab, its panel folded.
    generate_key(f);
    f.Edit("E_NTP_Server_URL")->setText("pool.ntp.org");
    f.CT_BusSelection->setCurrentIndex(1);
    f.Combo("CB_Select_Protocol")->setCurrentText(Protocol_PROFINET_Slave);
    QLineEdit* ip = f.Edit("E_PROFINET_IP1");
    ASSERT_NE(ip, nullptr);
    ASSERT_TRUE(f.CPG->isAncestorOf(ip));
    // Above 255, the largest value of an address byte, so the check must stop at this field.
    ip->setText("300");
    f.Panel(Group::PROFINET)->setCollapsed(true);
    // The first tab is put in front again; together with the folded panel, the bad field is now
    // hidden in two ways.
    f.CT_BusSelection->setCurrentIndex(0);
    tx::ui::testing::clear();
    f.Btn_OK->click();
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(f.CT_BusSelection->currentIndex(), 1);
    EXPECT_FALSE(f.Panel(Group::PROFINET)->isCollapsed());
    EXPECT_EQ(f.focusWidget(), ip);
    EXPECT_TRUE(f.isVisible());
}

// A file may carry an ordering code that is not in the list of the current type. The editor
// reports it but keeps it, because falling back to a listed code could silently drop the mobile
// internet and VPN settings that depend on it.
TEST_F(Form_Test, UnlistedOrderingCodeIsReportedAndKeptWithItsSettings)
{
    // Another range's code, with mobile internet and VPN.
    const std::string code = "GWK9C07-M4Y-E-VPN-Y8";
    // Written before open(), since showing the form loads it. It brings a public key of its own,
    // so OK can pass the key check without one being generated.
    tmp.write("Project/ParGen.xml", "<Par_Gen><Select_Product_Code>" + code +
                                        "</Select_Product_Code><GSM_GPRS_APN>apn.test</GSM_GPRS_APN>"
                                        "<VPN_Enable>1</VPN_Enable><NTP_Server_URL>pool.ntp.org</NTP_Server_URL>"
                                        "<SandBox_Public_SSH_Key>ssh-ed25519 AAAA k</SandBox_Public_SSH_Key></Par_Gen>");
    TFParGen& f = open(300);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_NE(messages()[0].toStdString().find(code), std::string::npos) << messages()[0].toStdString();
    EXPECT_EQ(f.Combo("CB_ProductCode")->currentText().toStdString(), code);
    EXPECT_EQ(f.Edit("E_GSM_GPRS_APN")->text(), "apn.test");

    // OK without a choice keeps the code and its settings.
    tx::ui::testing::clear();
    f.Btn_OK->click();
    ASSERT_TRUE(messages().empty()) << messages()[0].toStdString();
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(ParGen_File.c_str()));
    EXPECT_EQ(element(doc, "Select_Product_Code"), code);
    EXPECT_EQ(element(doc, "GSM_GPRS_APN"), "apn.test");
    EXPECT_EQ(element(doc, "VPN_Enable"), "1");

    // Once a listed code is chosen, that one holds, and the next opening is quiet.
    f.show();
    tx::ui::testing::clear();
    f.Combo("CB_ProductCode")->setCurrentText("GWK9H98-M4Y-E-VPN-Y8");
    f.Btn_OK->click();
    // load_file replaces what the document held before, so the same object can be used for the
    // second reading.
    ASSERT_TRUE(doc.load_file(ParGen_File.c_str()));
    EXPECT_EQ(element(doc, "Select_Product_Code"), "GWK9H98-M4Y-E-VPN-Y8");
    f.show();
    EXPECT_TRUE(messages().empty());
    // findText gives -1 for an absent entry. The foreign code was in the list only as long as the
    // file named it.
    EXPECT_EQ(f.Combo("CB_ProductCode")->findText(QString::fromStdString(code)), -1);
}

// A file is saved first so that there is something to compare with. After Cancel the bytes on disk
// must be the same, and the next showing must load from the file, not bring back the dropped text.
TEST_F(Form_Test, CancelDropsTheEdits)
{
    TFParGen& f = open(300);
    generate_key(f);
    f.Btn_OK->click();
    ASSERT_TRUE(fs::exists(ParGen_File));
    const std::string before = tmp.read("Project/ParGen.xml");

    f.show();
    f.Edit("E_NTP_Server_URL")->setText("changed.example.test");
    f.Btn_Cancel->click();
    EXPECT_EQ(f.result(), QDialog::Rejected);
    EXPECT_EQ(tmp.read("Project/ParGen.xml"), before);
    f.show();
    EXPECT_NE(f.Edit("E_NTP_Server_URL")->text(), "changed.example.test");
}

TEST_F(Form_Test, BrokenFileIsNotReplacedUnasked)
{
    // The closing tag is cut short, so the parser rejects the file when the form is shown.
    tmp.write("Project/ParGen.xml", "<Par_Gen><NTP_Server_URL>a</NTP");
    TFParGen& f = open(300);
    ASSERT_EQ(messages().size(), 1u);  // the parser's error
    generate_key(f);

    tx::ui::testing::clear();
    // The answer to the question that OK now asks. With No the form stays open and the damaged
    // file keeps its bytes, so its contents can still be rescued by hand.
    tx::ui::testing::set_next_answer(Answer::No);
    f.Btn_OK->click();
    EXPECT_EQ(messages().size(), 1u);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(tmp.read("Project/ParGen.xml"), "<Par_Gen><NTP_Server_URL>a</NTP");

    // With Yes the same press replaces the file, and it must parse afterwards.
    tx::ui::testing::set_next_answer(Answer::Yes);
    f.Btn_OK->click();
    EXPECT_FALSE(f.isVisible());
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_file(ParGen_File.c_str()));
}

TEST_F(Form_Test, FailedSaveIsReportedAndKeepsTheFormOpen)
{
    TFParGen& f = open(300);
    generate_key(f);
    // Changed after the form was shown, so loading is not affected. The folder does not exist, and
    // the file cannot be created in it.
    ParGen_File = (tmp.path() / "no-such-folder" / "ParGen.xml").string();
    f.Btn_OK->click();
    EXPECT_EQ(messages().size(), 1u);
    EXPECT_TRUE(f.isVisible());
}

// In an address field the dot is a step to the next byte, not a character. The chain runs through
// the IP bytes into the subnet mask, and it stops where the next fields are not in use.
TEST_F(Form_Test, DotMovesAlongTheOctetsAndIsNeverTyped)
{
    TFParGen& f = open(300);
    f.activateWindow();
    f.Combo("CB_Ethernet_Interfaces_Conf")->setCurrentText(Single_Interface);
    QLineEdit* ip1 = f.Edit("E_Ethernet_Eth0_IP1");
    ip1->clear();
    ip1->setFocus();
    QTest::keyClicks(ip1, "10.");
    EXPECT_EQ(ip1->text(), "10");
    EXPECT_EQ(f.focusWidget(), f.Edit("E_Ethernet_Eth0_IP2"));
    // The octet reached by "." is typed over, so an address can be typed in one go.
    for (char ch : std::string("1.2.3.255"))
        QTest::keyClick(f.focusWidget(), ch);
    // Traced: "10." fills IP1 and moves to IP2; "1." then "2." then "3." fill IP2 to IP4, the last
    // dot moving to SM1, which takes "255". No dot follows, so the focus stays there and SM2 shows
    // the value it already had. Each key goes to whichever field has the focus at that moment.
    const char* typed[][2] = {{"E_Ethernet_Eth0_IP1", "10"},  {"E_Ethernet_Eth0_IP2", "1"},
                              {"E_Ethernet_Eth0_IP3", "2"},   {"E_Ethernet_Eth0_IP4", "3"},
                              {"E_Ethernet_Eth0_SM1", "255"}, {"E_Ethernet_Eth0_SM2", "255"}};
    for (const auto& [name, text] : typed)
        EXPECT_EQ(f.Edit(name)->text().toStdString(), text) << name;
    EXPECT_EQ(f.focusWidget(), f.Edit("E_Ethernet_Eth0_SM1"));

    // With DHCP the chain ends at the mask.
    if (!f.Check("CB_Ethernet_Eth0_Enable_DHCP")->isChecked())
        f.Check("CB_Ethernet_Eth0_Enable_DHCP")->click();
    QLineEdit* sm4 = f.Edit("E_Ethernet_Eth0_SM4");
    sm4->setFocus();
    QTest::keyClicks(sm4, ".");
    // The last mask byte has no usable successor under DHCP, so the focus stays, yet the dot is
    // still swallowed.
    EXPECT_EQ(f.focusWidget(), sm4);
    EXPECT_EQ(sm4->text().indexOf('.'), -1);
    // Other characters are let through.
    QTest::keyClicks(sm4, "x");
    // The field was not cleared, so only the end of its text is known.
    EXPECT_TRUE(sm4->text().endsWith('x'));
}

// In a dialog Enter normally presses the default button, which here could save and close, or start
// a key or certificate button. Both the main and the keypad key are sent to edits, combo boxes and
// the key memo, and then every trace a button could leave is looked for.
TEST_F(Form_Test, EnterInAFieldNeitherClosesTheFormNorPressesAButton)
{
    // Type 300 shows the key button, type 7 the certificate buttons.
    struct Case {
        int type;
        std::vector<const char*> fields;
    };
    const Case cases[] = {
        {300, {"E_NTP_Server_URL", "CB_ProductCode", "E_Ethernet_Eth0_IP1", "RE_SandBox_Public_Key"}},
        {7, {"E_MQTT_Broker_Port", "E_MQTT_Broker_Client_Cert", "CB_Ethernet_Interfaces_Conf"}},
    };
    for (const Case& c : cases) {
        TFParGen& f = open(c.type);
        f.Edit("E_NTP_Server_URL")->setText("typed.example.test");
        // Were the key button pressed, it would find its folder.
        tx::ui::testing::set_next_file(QString::fromStdString((tmp.path() / "keys").string()));
        for (const char* name : c.fields) {
            for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
                QWidget* w = f.Control(name);
                ASSERT_NE(w, nullptr) << name;
                // A hidden field would make the key press meaningless, so visibility is required
                // first.
                ASSERT_TRUE(shown(w)) << name;
                w->setFocus();
                QTest::keyClick(w, key);
                EXPECT_TRUE(f.isVisible()) << c.type << " " << name;
                // The streamed text is worked out only when the check fails, and then the list has
                // a first message.
                EXPECT_TRUE(messages().empty()) << name << ": " << messages().front().toStdString();
            }
        }
        // No button ran: nothing saved, no key generated, no certificate folder made.
        EXPECT_FALSE(fs::exists(ParGen_File)) << c.type;
        EXPECT_TRUE(f.Memo("RE_SandBox_Public_Key")->toPlainText().isEmpty()) << c.type;
        EXPECT_FALSE(fs::exists(fs::path(Project_Dir) / "Certificates")) << c.type;
        EXPECT_EQ(f.Edit("E_NTP_Server_URL")->text(), "typed.example.test") << c.type;
        // The queued folder is still there; take it back.
        EXPECT_TRUE(tx::ui::file_dialog(nullptr, {}).has_value()) << c.type;
        tx::ui::testing::clear();
    }
}

// The two boxes exclude each other, but unlike radio buttons both may be off: ticking one clears
// the other, and clicking a ticked one just clears it.
TEST_F(Form_Test, AtMostOneSimBoxTicked)
{
    TFParGen& f = open(300);
    // The SIM settings belong to mobile internet, so an ordering code with that option is chosen.
    f.Combo("CB_ProductCode")->setCurrentText("GWK9H98-M4Y-E-Y8");
    QCheckBox* physical = f.Check("CB_GSM_GPRS_En_Physical_SIM");
    QCheckBox* esim = f.Check("CB_GSM_GPRS_En_E_SIM");
    EXPECT_EQ(physical->text(), "Enable Physical SIM ");
    if (!physical->isChecked())
        physical->click();
    esim->click();
    EXPECT_TRUE(esim->isChecked());
    EXPECT_FALSE(physical->isChecked());
    physical->click();
    EXPECT_TRUE(physical->isChecked());
    EXPECT_FALSE(esim->isChecked());
    physical->click();
    EXPECT_FALSE(physical->isChecked());
    EXPECT_FALSE(esim->isChecked());
}

TEST_F(Form_Test, InputRulesOfTheEdits)
{
    TFParGen& f = open(300);
    // The table below keeps a bare pointer into this string, so it must live as long as the table.
    const std::string forty(40, 'u');
    struct Case {
        const char* control;
        const char* typed;
        const char* result;
    };
    // The rules seen through typed input: the first name is cut to 15 characters, the master's to
    // 31, both in lower case. For the PIN, "12ab3456789" loses its letters and becomes 123456789,
    // of which the first eight remain. Address bytes take letters while typing; "1a2" stays as it
    // is.
    const Case cases[] = {
        {"E_PROFINET_NameStation", "ABCDEFGHIJKLMNOPQRS", "abcdefghijklmno"},
        {"E_PROFINET_Master_NameStation", "Station-NAME-Of-The-Master-Unit-X", "station-name-of-the-master-unit"},
        {"E_BACnet_IP_Slave_Device_Name", "DevName", "devname"},
        {"E_GSM_GPRS_PIN", "12ab3456789", "12345678"},
        {"E_GSM_GPRS_PIN_eSIM", "9x9", "99"},
        {"E_GSM_GPRS_UserName", forty.c_str(), ""},
        {"E_Ethernet_Eth0_IP1", "1a2", "1a2"},
    };
    for (const Case& c : cases) {
        QLineEdit* e = f.Edit(c.control);
        ASSERT_NE(e, nullptr) << c.control;
        e->clear();
        QTest::keyClicks(e, c.typed);
        // The user name is judged by length: 40 typed characters leave 32. Its empty result in the
        // table is not compared.
        if (std::string(c.control) == "E_GSM_GPRS_UserName")
            EXPECT_EQ(e->text().size(), 32) << c.control;
        else
            EXPECT_EQ(e->text().toStdString(), c.result) << c.control;
    }
    for (const char* masked : {"E_GSM_GPRS_PIN", "E_GSM_GPRS_Password", "E_HTTPREST_Pass", "E_GSM_GPRS_Password_eSIM"})
        EXPECT_EQ(f.Edit(masked)->echoMode(), QLineEdit::Password) << masked;
    EXPECT_EQ(f.Edit("E_GSM_GPRS_APN")->echoMode(), QLineEdit::Normal);
    EXPECT_TRUE(f.Memo("RE_SandBox_Public_Key")->isReadOnly());
}

TEST_F(Form_Test, TextsAndHintsOfBothBrokerPanels)
{
    // Set after SetUp has loaded the default texts and before open(), so the form picks them up
    // when it is built.
    Lang_Texts[878] = "Porta";
    Lang_Texts[417] = "Erstes Byte";
    TFParGen& f = open(300);
    // The two broker panels look alike but have texts of their own: number 878 changes the port
    // label of the second one and leaves the first at "Port".
    EXPECT_EQ(qobject_cast<QLabel*>(f.Control("L_MQTT_Broker2_Port"))->text(), "Porta");
    EXPECT_EQ(qobject_cast<QLabel*>(f.Control("L_MQTT_Broker_Port"))->text(), "Port");
    EXPECT_EQ(f.Control("E_NTP_Server_URL")->toolTip(), "Insert the URL or IP Address of NTP server");
    EXPECT_EQ(f.Control("E_Ethernet_Eth0_IP4")->toolTip(), "Fourth Fourth byte of IP Address");
    EXPECT_EQ(f.Control("E_Ethernet_Eth1_DNS3")->toolTip(), "Insert Third byte of DNS Server");
    EXPECT_EQ(f.Control("E_EthConn_Sec_DNS_IP2")->toolTip(), "Insert Second byte of Secondary DNS");
    EXPECT_EQ(f.Control("E_PROFINET_Master_GAT1")->toolTip(), "Insert First byte of Default Gateway");
    EXPECT_EQ(f.Control("E_ModbusTCPSlave_SM4")->toolTip(), "Insert Fourth byte of SubNet Mask");
    EXPECT_EQ(f.Control("E_Ethernet_Eth0_IP1")->toolTip(), "Erstes Byte");  // a translation wins
    EXPECT_EQ(f.Btn_OK->toolTip(), "Confirm and Save the current configuration");
}

// The wheel is sent to a combo box inside the group, which by itself would change its choice. The
// group must scroll instead, by the number of lines set in the system.
TEST_F(Form_Test, WheelOverTheGroupScrollsItByTheSystemLines)
{
    TFParGen& f = open(300);
    f.Combo("CB_ProductCode")->setCurrentText("GWK9H98-M4Y-E-VPN-Y8");
    f.Combo("CB_Ethernet_Interfaces_Conf")->setCurrentText(Separate_Interfaces);
    QScrollBar* bar = f.CPG_MQTT->verticalScrollBar();
    // With no scroll range the bar would stay at 0 and the checks for "not scrolled" would pass
    // without meaning, so the choices above must make the group taller than its view.
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(0);
    // An application-wide setting, so it is put back to 3 at the end of the test.
    QApplication::setWheelScrollLines(3);

    QWidget* target = f.Control("CB_Ethernet_Interfaces_Conf");
    const int index_before = f.Combo("CB_Ethernet_Interfaces_Conf")->currentIndex();
    // Sends one wheel event as Qt would, with both local and global position, because the form
    // finds the group under the pointer by the global one. In Qt one notch is 120, negative
    // towards the user, which scrolls down.
    auto wheel = [&](QWidget* w, int delta, int sideways = 0) {
        const QPointF local(5, 5);
        QWheelEvent e(local, w->mapToGlobal(local), QPoint(), QPoint(sideways, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &e);
        return e.isAccepted();
    };
    // A sideways wheel (or touchpad swipe) does not scroll the group down.
    for (int sideways : {120, -120}) {
        wheel(target, 0, sideways);
        wheel(f.CPG_MQTT->viewport(), 0, sideways);
        EXPECT_EQ(bar->value(), 0) << sideways;
    }
    wheel(target, -120);
    // One notch moves three lines of one step each: with a step of 20 the bar would stand at 60.
    EXPECT_EQ(bar->value(), 3 * bar->singleStep());
    // The combo box under the pointer does not change its choice.
    EXPECT_EQ(f.Combo("CB_Ethernet_Interfaces_Conf")->currentIndex(), index_before);
    wheel(target, 120);
    EXPECT_EQ(bar->value(), 0);

    // Outside the group the form leaves the wheel alone.
    EXPECT_FALSE(f.FormMouseWheel(f.Btn_OK->mapToGlobal(QPoint(2, 2)), -120));
    EXPECT_EQ(bar->value(), 0);
    // One line per notch: one step.
    QApplication::setWheelScrollLines(1);
    EXPECT_TRUE(f.FormMouseWheel(target->mapToGlobal(QPoint(2, 2)), -120));
    EXPECT_EQ(bar->value(), bar->singleStep());
    QApplication::setWheelScrollLines(3);
}

// The protocol chosen decides which panels the second tab shows and how they are numbered. This
// must hold for a choice made by hand as well as for one loaded from the file.
TEST_F(Form_Test, ProtocolChoiceShowsOnlyItsPanels)
{
    TFParGen& f = open(300);
    f.CT_BusSelection->setCurrentIndex(1);
    EXPECT_TRUE(shown(f.Panel(Group::Select_Protocol)));
    EXPECT_EQ(f.Panel(Group::Select_Protocol)->caption(), "1. Select Protocol");
    EXPECT_FALSE(shown(f.Panel(Group::PROFINET)));
    f.Combo("CB_Select_Protocol")->setCurrentText(Protocol_MQTT_Broker);
    EXPECT_EQ(f.Panel(Group::MQTT_Broker2)->caption(), "2. MQTT Broker");
    EXPECT_FALSE(shown(f.Panel(Group::PROFINET)));
    EXPECT_FALSE(shown(f.Panel(Group::Ethernet_Connection)));
    // Cancel and reopen with the stored "PROFINET Slave".
    tmp.write("Project/ParGen.xml", "<Par_Gen><Select_Protocol_Name>PROFINET Slave</Select_Protocol_Name></Par_Gen>");
    // Cancel must leave the file just written alone; the next showing then reads the stored
    // protocol from it.
    f.Btn_Cancel->click();
    f.show();
    EXPECT_TRUE(shown(f.Panel(Group::PROFINET)));
    EXPECT_TRUE(shown(f.Panel(Group::Ethernet_Connection)));
    EXPECT_FALSE(shown(f.Panel(Group::MQTT_Broker2)));
    // The focus follows the panel order of the tab.
    EXPECT_EQ(f.Control("CB_Select_Protocol")->nextInFocusChain(), f.Control("E_EthConn_Device_Name"));
    // The Ethernet connection panel comes before PROFINET, so its last field leads straight to the
    // first PROFINET address byte.
    EXPECT_EQ(f.Control("E_EthConn_Sec_DNS_IP4")->nextInFocusChain(), f.Control("E_PROFINET_IP1"));
    // Switching tabs keeps typed values.
    f.Edit("E_PROFINET_NByte_In")->setText("77");
    f.CT_BusSelection->setCurrentIndex(0);
    f.CT_BusSelection->setCurrentIndex(1);
    EXPECT_EQ(f.Edit("E_PROFINET_NByte_In")->text(), "77");
}

// The DHCP box alone changes nothing on screen; the PROFINET address fields are enabled or
// disabled when the tab is laid out again. Going to the first tab and back is what triggers that
// layout here.
TEST_F(Form_Test, CableDhcpDisablesProfinetAddressesAtTheNextLayout)
{
    TFParGen& f = open(222);
    f.CT_BusSelection->setCurrentIndex(1);
    EXPECT_EQ(f.CT_BusSelection->tabText(1), "PROFINET");
    QCheckBox* cable = f.Check("CB_EthConn_En_DHCP_Cable");
    // Starts from a known state, whatever the loaded value was; click() also runs the handler, as
    // it would for a user.
    if (cable->isChecked())
        cable->click();
    f.CT_BusSelection->setCurrentIndex(0);
    f.CT_BusSelection->setCurrentIndex(1);
    EXPECT_TRUE(f.Control("E_PROFINET_IP1")->isEnabled());
    cable->click();
    EXPECT_TRUE(f.Control("E_PROFINET_IP1")->isEnabled());  // the click itself lays nothing out
    f.CT_BusSelection->setCurrentIndex(0);
    f.CT_BusSelection->setCurrentIndex(1);
    EXPECT_FALSE(f.Control("E_PROFINET_IP1")->isEnabled());
    EXPECT_FALSE(f.Control("E_PROFINET_GAT4")->isEnabled());
    // The gateway's own check box stays usable although its four bytes are disabled.
    EXPECT_TRUE(f.Control("CB_PROFINET_GAT")->isEnabled());
    EXPECT_FALSE(f.Control("CB_EthConn_En_DHCP_WiFi")->isEnabled());
    EXPECT_EQ(f.Panel(Group::PROFINET)->panelHeight(), 206);
}

TEST_F(Form_Test, Type0HasNoProtocolCaptionAndNoOptionPanels)
{
    TFParGen& f = open(0);
    EXPECT_EQ(f.CT_BusSelection->tabText(0), "MQTT Broker");
    EXPECT_EQ(f.CT_BusSelection->tabText(1), "");
    EXPECT_EQ(f.Combo("CB_ProductCode")->count(), 0);
    EXPECT_TRUE(shown(f.Panel(Group::MQTT_Broker)));
    EXPECT_FALSE(shown(f.Panel(Group::Mobile_Internet)));
    EXPECT_FALSE(shown(f.Panel(Group::VPN)));
    f.CT_BusSelection->setCurrentIndex(1);
    // With no protocol to choose, none of the second tab's panels may appear, even while that tab
    // is in front.
    for (Group g : {Group::Ethernet_Connection, Group::Select_Protocol, Group::PROFINET})
        EXPECT_FALSE(shown(f.Panel(g)));
    // The empty tab keeps the smallest tab width, so it can still be clicked.
    EXPECT_GE(f.CT_BusSelection->tabRect(1).width(), 25);
}

// A tab follows its caption between two limits. The 120 wide letters would need far more than 300
// pixels, so the first tab is held at 300, while the ordinary caption of the second lies between
// 25 and 300.
TEST_F(Form_Test, TabsAreAsWideAsTheirCaptionsWithinLimits)
{
    Lang_Texts[893] = std::string(120, 'W');  // a long translation
    TFParGen& f = open(300);
    EXPECT_EQ(f.CT_BusSelection->tabRect(0).width(), 300);
    const int normal = f.CT_BusSelection->tabRect(1).width();  // "Additional Protocol"
    EXPECT_GT(normal, 25);
    EXPECT_LT(normal, 300);
}

// ------------------------------------------------------------------ certificate and key buttons

TEST_F(Form_Test, CertificateButtonImportsIntoTheProject)
{
    TFParGen& f = open(7);
    const fs::path certs = fs::path(Project_Dir) / "Certificates";
    const fs::path chosen = tmp.write("outside/server.pem", "NEW");

    // The folder is made before the dialog opens, and the dialog opens in it.
    tx::ui::testing::set_next_file(QString::fromStdString(chosen.string()));
    qobject_cast<QPushButton*>(f.Control("Btn_MQTT_Broker_Client_Cert"))->click();
    // The dialog asks for its start folder, which was not there before the click, so this also
    // shows that the button got as far as preparing it.
    EXPECT_EQ(tx::ui::testing::last_file_request().directory.toStdString(), certs.string());
    EXPECT_EQ(f.Edit("E_MQTT_Broker_Client_Cert")->text(), "server.pem");
    EXPECT_EQ(tmp.read("Project/Certificates/server.pem"), "NEW");

    // Same name again from elsewhere: No keeps the folder's file and the field.
    tmp.write("outside2/server.pem", "OTHER");
    // A known old value, so that an unwanted change of the field can be seen in the three cases
    // that follow.
    f.Edit("E_MQTT_Broker_CA_Cert")->setText("old-ca.pem");
    tx::ui::testing::set_next_file(QString::fromStdString((tmp.path() / "outside2" / "server.pem").string()));
    // Answers the question whether to replace the file of the same name in the Certificates
    // folder.
    tx::ui::testing::set_next_answer(Answer::No);
    qobject_cast<QPushButton*>(f.Control("Btn_MQTT_Broker_CA_Cert"))->click();
    EXPECT_EQ(f.Edit("E_MQTT_Broker_CA_Cert")->text(), "old-ca.pem");
    EXPECT_EQ(tmp.read("Project/Certificates/server.pem"), "NEW");
    ASSERT_FALSE(messages().empty());
    EXPECT_EQ(messages().back().toStdString(), Lang(1858));

    // Cancelled dialog: nothing changes.
    tx::ui::testing::set_next_file(std::nullopt);
    // An empty choice is how a cancelled dialog is reported.
    qobject_cast<QPushButton*>(f.Control("Btn_MQTT_Broker_CA_Cert"))->click();
    EXPECT_EQ(f.Edit("E_MQTT_Broker_CA_Cert")->text(), "old-ca.pem");

    // A failed copy is reported and the field keeps its value.
    fs::create_directories(certs / "blocked.pem");
    tmp.write("outside/blocked.pem", "X");
    tx::ui::testing::clear();
    tx::ui::testing::set_next_file(QString::fromStdString((tmp.path() / "outside" / "blocked.pem").string()));
    tx::ui::testing::set_next_answer(Answer::Yes);
    qobject_cast<QPushButton*>(f.Control("Btn_MQTT_Broker_CA_Cert"))->click();
    EXPECT_EQ(f.Edit("E_MQTT_Broker_CA_Cert")->text(), "old-ca.pem");
    EXPECT_EQ(messages().size(), 2u);  // the question, then the failure
}

// Two things can be lost by generating a key: the text in the field and the pair in the chosen
// folder. Each has its own question, asked before anything is changed.
TEST_F(Form_Test, KeyButtonAsksBeforeReplacing)
{
    TFParGen& f = open(300);
    QPlainTextEdit* key = f.Memo("RE_SandBox_Public_Key");
    auto* button = qobject_cast<QPushButton*>(f.Control("Btn_SandBox_Generate_Keys"));

    // Empty field: no first question; an empty folder: no second one.
    tx::ui::testing::set_next_file(QString::fromStdString((tmp.path() / "keys").string()));
    button->click();
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(key->toPlainText(), "ssh-ed25519 AAAAC3NzaTEST sandbox");

    // Now both questions; No to the second leaves everything.
    key->setPlainText("ssh-ed25519 OLD sandbox");
    // Queued in the order the button needs them: Yes to replacing the field, then the folder, then
    // Cancel at the question about the existing pair.
    tx::ui::testing::set_next_answer(Answer::Yes);
    tx::ui::testing::set_next_file(QString::fromStdString((tmp.path() / "keys").string()));
    tx::ui::testing::set_next_answer(Answer::Cancel);
    button->click();
    ASSERT_EQ(messages().size(), 2u);
    EXPECT_EQ(messages()[0].toStdString(), Lang(901));
    EXPECT_EQ(messages()[1].toStdString(), Lang(902));
    EXPECT_EQ(key->toPlainText(), "ssh-ed25519 OLD sandbox");
    // The pair from the first press is still there; it is the reason for the second question.
    EXPECT_TRUE(fs::exists(tmp.path() / "keys" / "id_rsa"));

    // A generator that fails: reported, the field and the old pair stay.
    const fs::path keygen = tmp.write("SSH_Keygen/ssh-keygen", "#!/bin/sh\nexit 2\n");
    fs::permissions(keygen, fs::perms::owner_all);
    // Kept to prove that a generator that fails after both questions were answered Yes has not
    // cost the user the old pair.
    const std::string old_pub = tmp.read("keys/id_rsa.pub");
    tx::ui::testing::clear();
    tx::ui::testing::set_next_answer(Answer::Yes);
    tx::ui::testing::set_next_file(QString::fromStdString((tmp.path() / "keys").string()));
    tx::ui::testing::set_next_answer(Answer::Yes);
    button->click();
    // Two questions and then the failure, whose text names the exit code of the script.
    ASSERT_EQ(messages().size(), 3u);
    EXPECT_NE(messages()[2].indexOf("exit code 2"), -1) << messages()[2].toStdString();
    EXPECT_EQ(key->toPlainText(), "ssh-ed25519 OLD sandbox");
    EXPECT_EQ(tmp.read("keys/id_rsa.pub"), old_pub);
}

// ------------------------------------------------------------------ pictures

TEST_F(Form_Test, PicturesOfBothTabs)
{
    TFParGen& f = open(300);
    f.Combo("CB_ProductCode")->setCurrentText("GWK9H98-M4Y-E-VPN-Y8");
    f.resize(460, 1500);
    QApplication::processEvents();
    const fs::path out = fs::path(TX_BINARY_DIR) / "pictures";
    // Does nothing if the folder exists already, so the picture tests can run in any order.
    fs::create_directories(out);
    // Only the saving is checked; the pictures are for a person to look at and are compared with
    // nothing.
    EXPECT_TRUE(f.grab().save(QString::fromStdString((out / "pargen_tab0.png").string())));
    f.CT_BusSelection->setCurrentIndex(1);
    f.Combo("CB_Select_Protocol")->setCurrentText(Protocol_PROFINET_Slave);
    QApplication::processEvents();
    EXPECT_TRUE(f.grab().save(QString::fromStdString((out / "pargen_tab1.png").string())));
    f.resize(460, 700);
    f.CT_BusSelection->setCurrentIndex(0);
    QApplication::processEvents();
    EXPECT_TRUE(f.grab().save(QString::fromStdString((out / "pargen_tab0_700.png").string())));
}

// Takes one picture for each of three further product types, on the tab given in the table, with
// options switched on where a panel would otherwise show less.
TEST_F(Form_Test, PicturesOfOtherFamilies)
{
    struct Shot {
        int type;
        int tab;
        const char* file;
    };
    const Shot shots[] = {{103, 0, "pargen_103_tab0.png"}, {9, 1, "pargen_9_tab1.png"}, {27, 1, "pargen_27_tab1.png"}};
    const fs::path out = fs::path(TX_BINARY_DIR) / "pictures";
    fs::create_directories(out);
    for (const Shot& s : shots) {
        TFParGen& f = open(s.type);
        if (s.type == 103) {
            f.Check("CB_HTTPREST_Enable_User_Pass")->click();
            f.Check("CB_HTTPREST_En_Custom_TLS")->click();
            // Both options add rows to the panel, so the height is checked here, before the
            // picture is taken.
            EXPECT_EQ(f.Panel(Group::HTTP_REST_Server)->panelHeight(), 236);
        }
        if (s.type == 9)
            f.Combo("CB_ProductCode")->setCurrentText("GWK9C09-MSTP-Y8");
        f.resize(460, 1100);
        f.CT_BusSelection->setCurrentIndex(s.tab);
        // Lets the new size and tab be laid out before the form is drawn into the picture.
        QApplication::processEvents();
        EXPECT_TRUE(f.grab().save(QString::fromStdString((out / s.file).string())));
    }
}
