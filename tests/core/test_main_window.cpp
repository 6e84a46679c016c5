/*
 * Runs the main window and its New and Open forms in the fixture's own folder, through clicks, key
 * presses and settings files. open_window sets Product_Type and builds the window, whose folders
 * and buttons follow that type. Showing it starts the catalog loader on a thread of its own, and
 * the end of the loading comes back by a queued call, so the tests wait by running events. A modal
 * form holds up the click that opened it; its answer is therefore set with set_next_modal before
 * the click. Messages are recorded and read back through messages().
 */
#include "CoreFormFixture.h"
#include "FirstStartSettings.h"
#include "core/ULinks.h"
#include "core/UNew_Project.h"
#include "core/UOpenConf.h"
#include "core/UPallixeFirmWare.h"
#include "core/UProjects.h"
#include "core/USettingFile.h"
#include "core/UUpdateTimer.h"
#include "platform/Browser.h"
#include "ui/Spinner.h"

#include "support/PumpUntil.h"
#include "support/RecordingOpener.h"
#include "support/ShownTexts.h"

#include <QApplication>
#include <QListWidget>
#include <QTest>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Gives up after five seconds. Events run while it waits, which is needed because the window hides
// the loading animation by a queued call; a plain sleep would never see that happen.
bool wait_until(const std::function<bool()>& done)
{
    return txtest::pump_until(done, std::chrono::milliseconds(5000));
}

// The names of the children of `parent` that stand between `from` and `to`
// in its stacking order (its list of children).
std::vector<QString> names_between(const QObject& parent, const QObject* from, const QObject* to)
{
    const QObjectList& children = parent.children();
    const auto first = children.indexOf(from), last = children.indexOf(to);
    std::vector<QString> names;
    // An object missing from the children has the index -1. A wrong order gives a made-up name, so
    // that it cannot pass for the empty list that two neighbours rightly give.
    if (first < 0 || last <= first)
        return {QString("not in order")};
    for (auto k = first + 1; k < last; ++k)
        names.push_back(children[k]->objectName());
    return names;
}

class MainWindow : public CoreFormFixture {
protected:
    // Takes the window down before the base class clears up. Links() outlives the test, and the
    // callbacks put there capture locals of the test body by reference, so it is reset lest a
    // later window call into variables that are gone.
    void TearDown() override
    {
        close_window();
        Links() = Subsystem_Links{};
        CoreFormFixture::TearDown();
    }

    TFPallixeFirmWare& open_window(int product_type)
    {
        // Must come before the constructor, which goes by it when it makes the folders.
        Product_Type = product_type;
        // make_unique finishes the new window before the assignment destroys an old one, so
        // close_window has to be called first if one is open; otherwise two windows would exist at
        // once.
        window = std::make_unique<TFPallixeFirmWare>();
        FPallixeFirmWare = window.get();
        FNew_Project = new TFNew_Project(window.get());
        FOpenConf = new TFOpenConf(window.get());
        return *window;
    }

    void close_window()
    {
        // The globals are cleared first, so that nothing that runs while the window is being
        // destroyed can reach it or a form through them. References got from open_window end here
        // too.
        FNew_Project = nullptr;
        FOpenConf = nullptr;
        FPallixeFirmWare = nullptr;
        window.reset();
    }

    // Shows the window and waits until the catalog loader has finished and
    // its animation is hidden again.
    void show_and_settle()
    {
        window->show();
        // The loader may not exist yet, hence the test for null. An ASSERT in a helper leaves just
        // the helper: the failure is recorded, but the calling test goes on.
        ASSERT_TRUE(wait_until([&] { return window->Catalog_Loader() && window->Catalog_Loader()->finished(); }));
        // finished() can be true while the label is still visible, since the hiding waits in the
        // event queue.
        ASSERT_TRUE(wait_until([&] { return !window->LLoadCat->isVisible(); }));
    }

    std::vector<QString> messages() const { return txtest::shown_qtexts(); }

    std::unique_ptr<TFPallixeFirmWare> window;
};

TEST_F(MainWindow, FirstStartInAnEmptyFolderMakesTheFoldersAndWritesTheSettingsAtClose)
{
    TFPallixeFirmWare& w = open_window(300);
    for (const char* folder : {"MASTER", "PROJECTS", "LANGUAGE", "SSH_Keygen"})
        EXPECT_TRUE(fs::is_directory(dir / folder)) << folder;
    EXPECT_FALSE(fs::exists(dir / "PROFINET_Catalog"));
    EXPECT_FALSE(fs::exists(dir / "Pallix.xml"));
    EXPECT_EQ(Base_Dir, dir.path().string());
    EXPECT_EQ(SSH_Keygen_Dir, dir.path().string() + "/SSH_Keygen");
    EXPECT_EQ(PROFINET_Catalog_Dir, "");

    EXPECT_EQ(w.windowTitle(), "TarvexOnline - Configurator CFK9H98 - Programmable unit ");
    EXPECT_EQ(w.L_SW_Code->text(), "CFK9H98");
    EXPECT_EQ(w.L_SW_Desc->text(), "Programmable unit");
    EXPECT_EQ(w.L_Name_Conf->text(), "None Configuration Opened ");
    EXPECT_EQ(w.L_Name_Conf_L2->text(), "Use Step1 to open or create new configuration");
    EXPECT_EQ(Project_Dir, "");
    EXPECT_EQ(ParGen_File, "");
    EXPECT_FALSE(w.Timer_Update->enabled());

    show_and_settle();
    w.close();
    EXPECT_FALSE(w.Last_Save_Failed());
    EXPECT_EQ(dir.read("Pallix.xml"), kFirstStartSettings);
}

TEST_F(MainWindow, CatalogAndKeyFoldersOnlyForTheirProductTypes)
{
    struct Case {
        int type;
        bool catalog, keygen;
    };
    for (const Case c : {Case{300, false, true}, Case{27, true, false}, Case{9, false, false}, Case{0, false, false},
                         Case{222, false, false}}) {
        // Folders left by the type before would make the checks below pass or fail for the wrong
        // reason.
        fs::remove_all(dir / "PROFINET_Catalog");
        fs::remove_all(dir / "SSH_Keygen");
        open_window(c.type);
        EXPECT_EQ(fs::is_directory(dir / "PROFINET_Catalog"), c.catalog) << c.type;
        EXPECT_EQ(fs::is_directory(dir / "SSH_Keygen"), c.keygen) << c.type;
        EXPECT_EQ(PROFINET_Catalog_Dir.empty(), !c.catalog) << c.type;
        EXPECT_EQ(SSH_Keygen_Dir.empty(), !c.keygen) << c.type;
        close_window();
    }
}

// The three numbers follow from the count of tools in the rows below: the buttons are 44 apart, so
// create_bin_top is 200 + 44 * tools, change_pass_top is 66 more and client_height 218 more than
// create_bin_top. Type 27 has four tools: 200 + 176 = 376, then 442 and 594.
struct LayoutCase {
    int type;
    std::vector<const char*> tools;  // visible tool buttons, top to bottom
    int create_bin_top;
    int change_pass_top;
    int client_height;
};

const LayoutCase kLayouts[] = {
    {300, {}, 200, 266, 418},
    {9,
     {"Btn_Set_MQTT_Broker", "Btn_MQTT_Set_Topic", "Btn_MQTT_Set_Bridges", "Btn_BACnet_SetAccess",
      "Btn_BACnet_EDE_File"},
     420, 486, 638},
    {0, {"Btn_Set_MQTT_Broker", "Btn_MQTT_Set_Topic", "Btn_MQTT_Set_Bridges"}, 332, 398, 550},
    {23, {"Btn_Set_MQTT_Broker", "Btn_MQTT_Set_Topic", "Btn_MQTT_Set_Bridges"}, 332, 398, 550},
    {27,
     {"Btn_Set_MQTT_Broker", "Btn_MQTT_Set_Topic", "Btn_MQTT_Set_Bridges", "Btn_PROFINET_Master_Access"},
     376, 442, 594},
    {127, {"Btn_HTTP_REST"}, 244, 310, 462},
    {103, {"Btn_HTTP_REST", "Btn_Modbus_Set_Access"}, 288, 354, 506},
    {105, {"Btn_HTTP_REST", "Btn_BACnet_SetAccess"}, 288, 354, 506},
    {106, {"Btn_HTTP_REST", "Btn_BACnet_SetAccess", "Btn_BACnet_EDE_File"}, 332, 398, 550},
    {118, {"Btn_HTTP_REST", "Btn_CAN_Rec_Frame", "Btn_CAN_Send_Frame"}, 332, 398, 550},
    {108,
     {"Btn_HTTP_REST", "Btn_SDO_Server_CANopen", "Btn_SDO_Client_CANopen", "Btn_PDO_CANopen", "Btn_CANopen_EDS"},
     420, 486, 638},
    {109, {"Btn_HTTP_REST", "Btn_DALI_Access"}, 288, 354, 506},
    {110, {"Btn_HTTP_REST", "Btn_DNet_Net", "Btn_DNet_Offset"}, 332, 398, 550},
    {112, {"Btn_HTTP_REST", "Btn_DMX_Default"}, 288, 354, 506},
    {116, {"Btn_HTTP_REST", "Btn_KNX_Access"}, 288, 354, 506},
    {120, {"Btn_HTTP_REST", "Btn_PROFIBUS_GSD"}, 288, 354, 506},
    {222, {"Btn_HTTP_REST", "Btn_PROFINET_XML"}, 288, 354, 506},
    {123, {"Btn_HTTP_REST", "Btn_SNMP_Manager_Access"}, 288, 354, 506},
    {124, {"Btn_HTTP_REST", "Btn_SNMP_Trap", "Btn_SNMP_MIB"}, 332, 398, 550},
    // Types without a layout of their own show the three common steps.
    {5, {}, 200, 266, 418},
    {215, {}, 200, 266, 418},
};

class MainWindowLayout : public MainWindow, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(MainWindowLayout, StepsAndToolsRowFollowTheProductType)
{
    const LayoutCase& c = GetParam();
    TFPallixeFirmWare& w = open_window(c.type);
    show_and_settle();

    EXPECT_EQ(w.size(), QSize(694, c.client_height));
    EXPECT_EQ(w.Btn_CreateBin->geometry(), QRect(80, c.create_bin_top, 170, 36));
    EXPECT_EQ(w.BtnChangeUserPass->geometry(), QRect(80, c.change_pass_top, 170, 36));
    EXPECT_TRUE(w.BtnChangeUserPass->isVisible());
    EXPECT_EQ(w.Shape1->geometry(), QRect(10, c.create_bin_top + 51, 674, 1));
    EXPECT_EQ(w.Shape3->geometry(), QRect(10, c.change_pass_top + 51, 674, 1));
    EXPECT_TRUE(w.Shape3->isVisible());
    EXPECT_EQ(w.L_Tools->y(), c.create_bin_top + 72);
    EXPECT_TRUE(w.L_Tools->isVisible());

    // Fixed rows.
    EXPECT_EQ(w.Btn_New->pos(), QPoint(80, 112));
    EXPECT_EQ(w.Btn_Open->pos(), QPoint(258, 112));
    EXPECT_EQ(w.Btn_Prm_Gen->pos(), QPoint(80, 156));

    // Tool buttons in table order from row 2 on; every other one hidden.
    std::set<std::string> shown;
    for (std::size_t i = 0; i < c.tools.size(); ++i) {
        QPushButton* b = w.Tool_Button(c.tools[i]);
        ASSERT_NE(b, nullptr) << c.tools[i];
        EXPECT_TRUE(b->isVisible()) << c.tools[i];
        EXPECT_EQ(b->geometry(), QRect(80, 200 + 44 * static_cast<int>(i), 170, 36)) << c.tools[i];
        shown.insert(c.tools[i]);
    }
    // Tool_Button gives null for a name that is not a tool button, so a fixed button in Buttons()
    // is passed over here.
    for (const auto& [name, button] : w.Buttons()) {
        if (w.Tool_Button(name) && !shown.count(name)) {
            EXPECT_FALSE(button->isVisible()) << name;
        }
    }

    // Step labels 1 .. tools + 3, L_Tarvex beside the last one.
    const int steps = static_cast<int>(c.tools.size()) + 3;
    // Type 9 is one of the longest cases: five tools and the three common steps make 8, which uses
    // up all the labels. Its last label stands at 128 + 44 * 7 = 436, 16 below the top of
    // Btn_CreateBin at 420.
    for (int n = 1; n <= 8; ++n) {
        EXPECT_EQ(w.Step_Label(n)->isVisible(), n <= steps) << "step " << n;
        EXPECT_EQ(w.Step_Label(n)->pos(), QPoint(16, 128 + 44 * (n - 1))) << "step " << n;
        EXPECT_EQ(w.Step_Label(n)->text(), QString("Step %1").arg(n));
    }
    EXPECT_TRUE(w.L_Tarvex->isVisible());
    EXPECT_EQ(w.L_Tarvex->pos(), QPoint(565, 128 + 44 * (steps - 1)));

    if (const char* grab = std::getenv("TX_GRAB_DIR"))
        w.grab().save(QString("%1/main_window_%2.png").arg(grab).arg(c.type));
}

INSTANTIATE_TEST_SUITE_P(ProductTypes, MainWindowLayout, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return "Type" + std::to_string(info.param.type); });

TEST_F(MainWindow, FixedControlsAndTextsOfTheWindow)
{
    TFPallixeFirmWare& w = open_window(300);
    EXPECT_EQ(w.L_SW_Code->pos(), QPoint(16, 8));
    EXPECT_EQ(w.L_SW_Desc->pos(), QPoint(16, 42));
    EXPECT_EQ(w.L_Begin->pos(), QPoint(16, 84));
    EXPECT_EQ(w.Shape2->pos(), QPoint(80, 70));
    EXPECT_EQ(w.L_Name_Conf->pos(), QPoint(87, 75));
    EXPECT_EQ(w.L_Name_Conf_L2->pos(), QPoint(87, 88));
    EXPECT_EQ(w.Btn_Info->pos(), QPoint(516, 8));
    EXPECT_EQ(w.Btn_Opz->pos(), QPoint(574, 8));
    EXPECT_EQ(w.Btn_Close->pos(), QPoint(632, 8));
    EXPECT_EQ(w.ILoadCat->geometry(), QRect(525, 72, 32, 32));
    EXPECT_EQ(w.LLoadCat->pos(), QPoint(564, 81));
    EXPECT_EQ(w.Timer_Update->interval(), 60000);
    EXPECT_FALSE(w.LL_Update->isVisible());

    EXPECT_EQ(w.L_Begin->text(), "Begin");
    EXPECT_EQ(w.Btn_New->text(), "New Configuration");
    EXPECT_EQ(w.Btn_New->toolTip(), "Create a new configuration for the device");
    EXPECT_EQ(w.Btn_CreateBin->text(), "Update Device UDP");
    EXPECT_EQ(w.Btn_Close->toolTip(), "Close Configurator");
    EXPECT_EQ(w.BtnChangeUserPass->text(), "User / Password");
    EXPECT_EQ(w.Tool_Button("Btn_HTTP_REST")->text(), "Set HTTP/REST ");
    EXPECT_EQ(w.LLoadCat->text(), "Loading Catalog...");
    EXPECT_EQ(w.L_Tools->text(), "Tools");
}

// The tool buttons are made when first needed; made in any order, each
// stands where the table of tool buttons puts it among the window's controls.
TEST_F(MainWindow, ToolButtonsMadeWhenNeededStandInTableOrderLabelledAndHidden)
{
    TFPallixeFirmWare& w = open_window(300);
    // Starts with the button that comes last of the four in the table, so merely appending each
    // new button would fail the order checks.
    const std::vector<QString> made_order = {"Btn_SNMP_MIB", "Btn_Set_MQTT_Broker", "Btn_DALI_Access", "Btn_HTTP_REST"};
    const std::vector<QString> table_order = {"Btn_Set_MQTT_Broker", "Btn_HTTP_REST", "Btn_DALI_Access", "Btn_SNMP_MIB"};
    for (const QString& name : made_order)
        ASSERT_NE(w.Tool_Button(name.toStdString()), nullptr) << name.toStdString();
    EXPECT_EQ(w.Tool_Button("Btn_Nothing"), nullptr);

    // Tab order and stacking order: Btn_CreateBin, the tool buttons in table
    // order, BtnChangeUserPass.
    std::vector<QString> chain;
    // Follows Qt's ring of focus links from Btn_CreateBin; BtnChangeUserPass ends the walk, so
    // what lies between the two must be exactly the tool buttons made so far.
    for (QWidget* x = w.Btn_CreateBin->nextInFocusChain(); x && x != w.BtnChangeUserPass; x = x->nextInFocusChain())
        chain.push_back(x->objectName());
    EXPECT_EQ(chain, table_order);
    EXPECT_EQ(names_between(w, w.Btn_CreateBin, w.BtnChangeUserPass), table_order);

    // Labelled as the window's last Set_Lang left them; a text changed since
    // then reaches them with the next language change only.
    EXPECT_EQ(w.Tool_Button("Btn_DALI_Access")->text(), "DALI Access");
    EXPECT_EQ(w.Tool_Button("Btn_HTTP_REST")->text(), "Set HTTP/REST ");
    EXPECT_EQ(w.Tool_Button("Btn_SNMP_MIB")->toolTip(), QString::fromStdString(Lang(60)));
    // Btn_KNX_Access is not made until after this change and still gets the built-in text: the
    // label comes from the texts held since the last Set_Lang, not from Lang_Texts at the moment
    // of making. Change_Language then renews it, and Btn_DMX_Default, first asked for after that,
    // is labelled as well.
    Lang_Texts[51] = "Relabelled";
    EXPECT_EQ(w.Tool_Button("Btn_KNX_Access")->text().toStdString(), Default_Lang_Text(51));
    Change_Language();
    EXPECT_EQ(w.Tool_Button("Btn_KNX_Access")->text(), "Relabelled");
    EXPECT_EQ(w.Tool_Button("Btn_DMX_Default")->text(), QString::fromStdString(Lang(49)));

    // Hidden until laid out, also when the window is shown again.
    w.show();
    ASSERT_NE(w.Tool_Button("Btn_KNX_Access"), nullptr);  // made while the window is shown
    // Showing a parent in Qt also shows the children that were not hidden explicitly, so a button
    // merely never shown would turn up here.
    w.hide();
    w.show();
    EXPECT_FALSE(w.Tool_Button("Btn_KNX_Access")->isVisible());
    for (const QString& name : made_order)
        EXPECT_FALSE(w.Tool_Button(name.toStdString())->isVisible()) << name.toStdString();

    // Buttons() has every one of them.
    int tools = 0;
    for (const auto& [name, button] : w.Buttons())
        tools += w.Tool_Button(name) == button;
    EXPECT_EQ(tools, 24);
}

// The step labels beyond the steps of the product type are made when first
// needed, and stand where they would had they been made with the others.
TEST_F(MainWindow, StepLabelsMadeWhenNeededStandInOrderLabelledAndHidden)
{
    TFPallixeFirmWare& w = open_window(100);  // four steps
    EXPECT_EQ(w.Step_Label(0), nullptr);
    EXPECT_EQ(w.Step_Label(9), nullptr);
    // 8 is made before 5 to show that the place does not depend on the order of making. Labels 6
    // and 7 are not asked for yet and so are missing from the list below, while 1 to 4 come with
    // the window.
    for (int n : {8, 5})
        ASSERT_NE(w.Step_Label(n), nullptr) << n;
    EXPECT_EQ(names_between(w, w.Button1, w.L_Tarvex),
              (std::vector<QString>{"L_Step_1", "L_Step_2", "L_Step_3", "L_Step_4", "L_Step_5", "L_Step_8"}));

    EXPECT_EQ(w.Step_Label(5)->text(), "Step 5");
    EXPECT_TRUE(w.Step_Label(5)->font().bold());
    EXPECT_EQ(w.Step_Label(8)->geometry(), QRect(16, 128 + 44 * 7, 60, 14));
    Lang_Texts[6] = "Passo 6";
    EXPECT_EQ(w.Step_Label(6)->text(), "Step 6");  // the texts of the last Set_Lang
    Change_Language();
    EXPECT_EQ(w.Step_Label(6)->text(), "Passo 6");

    w.show();
    ASSERT_NE(w.Step_Label(7), nullptr);  // made while the window is shown
    w.hide();
    w.show();
    // Labels 5 to 8 exist by now and must stay hidden when the window is shown again, for type 100
    // has four steps.
    for (int n = 1; n <= 8; ++n)
        EXPECT_EQ(w.Step_Label(n)->isVisible(), n <= 4) << n;
}

TEST_F(MainWindow, FrameButtonHintsNameTheProtocol)
{
    for (auto [type, rec, send] : std::vector<std::tuple<int, const char*, const char*>>{
             {17, "Set the J1939 Receive Frames Rules", "Set the J1939 Send Frames Rules"},
             {115, "Set the J1939 Receive Frames Rules", "Set the J1939 Send Frames Rules"},
             {118, "Set the NMEA 2000 Receive Frames Rules", "Set the NMEA 2000 Send Frames Rules"},
             {107, "Set the CAN Receive Frames Rules", "Set the CAN Send Frames Rules"}}) {
        // The hint is chosen by Product_Type, so each type needs a window of its own, closed
        // before the next is opened.
        TFPallixeFirmWare& w = open_window(type);
        EXPECT_EQ(w.Tool_Button("Btn_CAN_Rec_Frame")->toolTip(), rec) << type;
        EXPECT_EQ(w.Tool_Button("Btn_CAN_Send_Frame")->toolTip(), send) << type;
        close_window();
    }
}

TEST_F(MainWindow, ReopensTheRememberedProject)
{
    fs::create_directories(dir / "PROJECTS/Demo");
    // Both the folder and the settings file have to be there before open_window, because the
    // window reopens the project while it is being built.
    dir.write("Pallix.xml", "<Conf_Settings><lastproj><projectname>Demo</projectname></lastproj></Conf_Settings>");
    TFPallixeFirmWare& w = open_window(300);
    EXPECT_EQ(Project_Name, "Demo");
    EXPECT_EQ(Project_Dir, dir.path().string() + "/PROJECTS/Demo");
    EXPECT_EQ(ParGen_File, Project_Dir + "/ParGen.xml");
    EXPECT_EQ(w.L_Name_Conf->text(), "Opened Configuration of the Converter : ");
    EXPECT_EQ(w.L_Name_Conf_L2->text(), "Demo");
}

TEST_F(MainWindow, AMissingRememberedProjectStaysClosedButRemembered)
{
    // "Deleted" has no folder, but the other two lead to folders that do exist: "../PROJECTS" is
    // the projects folder itself and "Demo/sub" lies one level down. Existence is thus not enough;
    // the name has to be that of a folder directly in PROJECTS.
    for (const char* name : {"Deleted", "../PROJECTS", "Demo/sub"}) {
        fs::create_directories(dir / "PROJECTS/Demo/sub");
        dir.write("Pallix.xml", std::string("<Conf_Settings><lastproj><projectname>") + name +
                                    "</projectname></lastproj></Conf_Settings>");
        TFPallixeFirmWare& w = open_window(300);
        EXPECT_EQ(Project_Dir, "") << name;
        EXPECT_EQ(w.L_Name_Conf->text(), "None Configuration Opened ") << name;
        tx::ui::testing::clear();
        w.Btn_Prm_Gen->click();
        EXPECT_EQ(messages(), std::vector<QString>{"Error! Project not Valid"}) << name;
        // Closing writes the settings anew, and the name must survive that even though it could
        // not be opened.
        w.close();
        EXPECT_NE(dir.read("Pallix.xml").find(std::string("<projectname>") + name + "</projectname>"),
                  std::string::npos)
            << name;
        close_window();
    }
}

TEST_F(MainWindow, UpdateTimerNeedsBothOptions)
{
    struct Case {
        const char* internet;
        const char* update;
        bool active;
    };
    for (const Case c : {Case{"1", "1", true}, Case{"1", "0", false}, Case{"0", "1", false}, Case{"0", "0", false}}) {
        dir.write("Pallix.xml", std::string("<Conf_Settings><lastinternet><enable_internet>") + c.internet +
                                    "</enable_internet><enable_update>" + c.update +
                                    "</enable_update></lastinternet></Conf_Settings>");
        TFPallixeFirmWare& w = open_window(300);
        EXPECT_EQ(w.Timer_Update->enabled(), c.active) << c.internet << c.update;
        close_window();
    }
}

TEST_F(MainWindow, StartsInTheRememberedLanguage)
{
    // The lone B6 bytes are not valid UTF-8, so the file is read as ANSI and they become pilcrows,
    // which keep the blank at the end of "Nessuna ".
    dir.write("LANGUAGE/Italiano.lng", "STR15 = Nuova Configurazione\nSTR9 = \xB6Nessuna \xB6\n");
    dir.write("Pallix.xml", "<Conf_Settings><lastlang><language>Italiano</language></lastlang></Conf_Settings>");
    TFPallixeFirmWare& w = open_window(300);
    EXPECT_EQ(w.Btn_New->text(), "Nuova Configurazione");
    EXPECT_EQ(w.L_Name_Conf->text(), "Nessuna ");
    EXPECT_EQ(w.Btn_Open->text(), "Open Configuration");
    // The form makes its controls late; without this call Btn_Cancel would not yet exist.
    FNew_Project->ensure_built();
    EXPECT_EQ(FNew_Project->Btn_Cancel->text(), "Cancel");
}

TEST_F(MainWindow, ProjectBoundButtonsNeedAnOpenProject)
{
    // Type 9 is used because both tool buttons below are in its layout. click() also works on a
    // button that is not shown, so the window stays hidden here.
    TFPallixeFirmWare& w = open_window(9);
    for (QPushButton* b : {w.Btn_Prm_Gen, w.BtnChangeUserPass, w.Btn_CreateBin, w.Tool_Button("Btn_Set_MQTT_Broker"),
                           w.Tool_Button("Btn_BACnet_EDE_File")}) {
        tx::ui::testing::clear();
        b->click();
        EXPECT_EQ(messages(), std::vector<QString>{"Error! Project not Valid"}) << b->objectName().toStdString();
    }
    // New and Open work without a project (both cancelled here).
    tx::ui::testing::clear();
    // Set before each click, because the handler is for the next showing alone and click() does
    // not return until the form is closed.
    tx::ui::testing::set_next_modal([](tx::ui::Form& f) { f.reject(); });
    w.Btn_New->click();
    tx::ui::testing::set_next_modal([](tx::ui::Form& f) { f.reject(); });
    w.Btn_Open->click();
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(Project_Dir, "");
}

TEST_F(MainWindow, NewProjectThroughTheForm)
{
    TFPallixeFirmWare& w = open_window(300);
    EXPECT_FALSE(FNew_Project->built());  // the form is built by its first showing
    fs::create_directories(dir / "PROJECTS/Taken");

    // A refused name keeps the form open and tells why; then Cancel.
    tx::ui::testing::set_next_modal([&](tx::ui::Form& f) {
        auto& form = static_cast<TFNew_Project&>(f);
        EXPECT_EQ(form.E_New_Proj->text(), "");
        // "TAKEN" is refused because of the folder Taken, so names are compared without regard to
        // case, even where the file system tells them apart. The empty name, ".." and "a/b" cannot
        // name one new folder inside PROJECTS.
        for (const char* name : {"", "TAKEN", "..", "a/b"}) {
            form.E_New_Proj->setText(name);
            form.Btn_OK->click();
            EXPECT_TRUE(form.isVisible()) << name;
        }
        form.Btn_Cancel->click();
    });
    w.Btn_New->click();
    // Two different texts: table entry 107 for names that are no folder names and 106 for one
    // already taken. The order is that of the tries above.
    EXPECT_EQ(messages(), (std::vector<QString>{"Error! Name Project is not valid",
                                                "Error! Name project is not valid because directory already exists",
                                                "Error! Name Project is not valid", "Error! Name Project is not valid"}));
    EXPECT_EQ(Project_Dir, "");

    // Enter in the edit acts as OK.
    tx::ui::testing::set_next_modal([&](tx::ui::Form& f) {
        auto& form = static_cast<TFNew_Project&>(f);
        form.E_New_Proj->setText("Plant");
        if (const char* grab = std::getenv("TX_GRAB_DIR"))
            form.grab().save(QString("%1/new_project.png").arg(grab));
        QTest::keyClick(form.E_New_Proj, Qt::Key_Return);
    });
    w.Btn_New->click();
    EXPECT_EQ(Project_Name, "Plant");
    EXPECT_TRUE(fs::is_directory(dir / "PROJECTS/Plant/bin"));
    EXPECT_EQ(w.L_Name_Conf->text(), "Opened Configuration of the Converter : ");
    EXPECT_EQ(w.L_Name_Conf_L2->text(), "Plant");
    EXPECT_EQ(ParGen_File, dir.path().string() + "/PROJECTS/Plant/ParGen.xml");

    // The edit starts empty at the next showing.
    tx::ui::testing::set_next_modal([&](tx::ui::Form& f) {
        EXPECT_EQ(static_cast<TFNew_Project&>(f).E_New_Proj->text(), "");
    });
    w.Btn_New->click();
    EXPECT_EQ(Project_Name, "Plant");
}

TEST_F(MainWindow, OpenProjectPreselectsTheCurrentOneWithoutRegardToCase)
{
    fs::create_directories(dir / "PROJECTS/alpha");
    fs::create_directories(dir / "PROJECTS/Beta");
    TFPallixeFirmWare& w = open_window(300);
    // Names the project in another spelling than that of its folder, so the form has to find
    // "Beta" by a comparison without case and then hand back the folder's own spelling.
    Open_Project_Name("BETA");

    tx::ui::testing::set_next_modal([&](tx::ui::Form& f) {
        auto& form = static_cast<TFOpenConf&>(f);
        EXPECT_EQ(form.ListBox1->count(), 2);
        ASSERT_NE(form.ListBox1->currentItem(), nullptr);
        EXPECT_EQ(form.ListBox1->currentItem()->text(), "Beta");
        EXPECT_EQ(form.Name_Conf, "Beta");
        if (const char* grab = std::getenv("TX_GRAB_DIR"))
            form.grab().save(QString("%1/open_conf.png").arg(grab));
        form.Btn_OK->click();
    });
    w.Btn_Open->click();
    EXPECT_EQ(Project_Name, "Beta");
    EXPECT_EQ(Project_Dir, dir.path().string() + "/PROJECTS/Beta");
    EXPECT_EQ(w.L_Name_Conf_L2->text(), "Beta");

    // A click on another item chooses it.
    tx::ui::testing::set_next_modal([&](tx::ui::Form& f) {
        auto& form = static_cast<TFOpenConf&>(f);
        QListWidgetItem* alpha = form.ListBox1->findItems("alpha", Qt::MatchExactly).value(0);
        ASSERT_NE(alpha, nullptr);
        form.ListBox1->setCurrentItem(alpha);
        // setCurrentItem sends no click, so the handler is called directly to act as the mouse
        // would.
        form.ListBox1Click(alpha);
        form.Btn_OK->click();
    });
    w.Btn_Open->click();
    EXPECT_EQ(Project_Name, "alpha");

    // A row reached with the arrow keys is the one OK opens.
    QString by_keys;
    tx::ui::testing::set_next_modal([&](tx::ui::Form& f) {
        auto& form = static_cast<TFOpenConf&>(f);
        ASSERT_EQ(form.ListBox1->currentItem()->text(), "alpha");
        form.ListBox1->setFocus();
        // Goes to the other of the two rows without relying on how the list is sorted.
        QTest::keyClick(form.ListBox1, form.ListBox1->currentRow() == 0 ? Qt::Key_Down : Qt::Key_Up);
        ASSERT_NE(form.ListBox1->currentItem(), nullptr);
        by_keys = form.ListBox1->currentItem()->text();
        form.Btn_OK->click();
    });
    w.Btn_Open->click();
    EXPECT_EQ(by_keys, "Beta");
    EXPECT_EQ(Project_Name, "Beta");

    // Cancel changes nothing.
    tx::ui::testing::set_next_modal([](tx::ui::Form& f) { static_cast<TFOpenConf&>(f).Btn_Cancel->click(); });
    w.Btn_Open->click();
    EXPECT_EQ(Project_Name, "Beta");
}

TEST_F(MainWindow, OpenWithNoProjectsLeavesNoneOpen)
{
    TFPallixeFirmWare& w = open_window(300);
    fs::create_directories(dir / "PROJECTS/Only");
    Open_Project_Name("Only");
    // Puts the open project into the labels, so that the checks at the end prove a change back.
    // The folder is removed after that, which leaves the form an empty list.
    w.Set_Begin_Frame();
    fs::remove_all(dir / "PROJECTS/Only");
    tx::ui::testing::set_next_modal([&](tx::ui::Form& f) {
        auto& form = static_cast<TFOpenConf&>(f);
        EXPECT_EQ(form.ListBox1->count(), 0);
        EXPECT_EQ(form.Name_Conf, "");
        // OK with an empty Name_Conf closes the project that was open and does not keep its old
        // name.
        form.Btn_OK->click();
    });
    w.Btn_Open->click();
    EXPECT_EQ(Project_Dir, "");
    EXPECT_EQ(w.L_Name_Conf->text(), "None Configuration Opened ");
    EXPECT_EQ(w.L_Name_Conf_L2->text(), "Use Step1 to open or create new configuration");
}

TEST_F(MainWindow, CatalogLoaderShowsTheAnimationLoadsAndEnds)
{
    std::atomic<bool> started{false}, release{false};
    std::atomic<int> calls{0};
    // A plain string is enough: the loader thread writes it before it sets started, and the test
    // reads it after it has seen started as true.
    std::string seen_dir;
    Links().load_catalog = [&](const std::string& d, std::stop_token stop) {
        seen_dir = d;
        ++calls;
        started = true;
        // Holds the loader inside the callback until the test has looked at the animation; a stop
        // request ends the wait too.
        while (!release && !stop.stop_requested())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    TFPallixeFirmWare& w = open_window(27);
    // Visible from creation, the animation not yet running.
    EXPECT_FALSE(w.ILoadCat->isHidden());
    // isHidden() tells whether a control was hidden itself, whereas isVisible() would be false for
    // all of them while the window is not shown.
    EXPECT_FALSE(w.LLoadCat->isHidden());
    EXPECT_FALSE(w.ILoadCat->is_animating());

    w.show();
    ASSERT_TRUE(wait_until([&] { return started.load() && w.ILoadCat->is_animating(); }));
    EXPECT_TRUE(w.ILoadCat->isVisible());
    EXPECT_TRUE(w.LLoadCat->isVisible());
    EXPECT_FALSE(w.Catalog_Loader()->finished());
    release = true;
    ASSERT_TRUE(wait_until([&] { return w.Catalog_Loader()->finished() && !w.LLoadCat->isVisible(); }));
    EXPECT_FALSE(w.ILoadCat->isVisible());
    EXPECT_FALSE(w.ILoadCat->is_animating());
    EXPECT_EQ(seen_dir, dir.path().string() + "/PROFINET_Catalog");
    EXPECT_EQ(calls.load(), 1);

    // A second showing starts no second loader.
    w.hide();
    w.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(calls.load(), 1);
}

TEST_F(MainWindow, CatalogLoaderLoadsNothingWithoutTheFolder)
{
    std::atomic<int> calls{0};
    Links().load_catalog = [&](const std::string&, std::stop_token) { ++calls; };
    // The loader runs and finishes for these types as well, and the animation is hidden
    // afterwards; it merely never calls load_catalog.
    for (int type : {300, 9}) {
        open_window(type);
        show_and_settle();
        EXPECT_FALSE(window->ILoadCat->isVisible());
        close_window();
    }
    // Type 27 whose folder could not be kept.
    open_window(27);
    // The folder is taken away after the window has made it and before the showing, so the loader
    // has to look for the folder itself and cannot go by the product type.
    fs::remove_all(dir / "PROFINET_Catalog");
    show_and_settle();
    EXPECT_EQ(calls.load(), 0);
}

TEST_F(MainWindow, ClosingWhileTheCatalogLoadsStopsAndJoinsTheLoader)
{
    std::atomic<bool> started{false};
    Links().load_catalog = [&](const std::string&, std::stop_token stop) {
        started = true;
        // Ends on a stop request and on nothing else, so the test can pass only if the window
        // hands the request on to the callback.
        while (!stop.stop_requested())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    TFPallixeFirmWare& w = open_window(27);
    w.show();
    ASSERT_TRUE(wait_until([&] { return started.load(); }));
    w.close();
    // Has to return after the loader has ended: finished() is checked straight away, without
    // waiting. The callback refers to started, a local of this test.
    w.Stop_Catalog_Loader();
    EXPECT_TRUE(w.Catalog_Loader()->finished());
    close_window();  // the queued hide call dies with the window
    QCoreApplication::processEvents();
}

TEST_F(MainWindow, AFailedSettingsWriteAtCloseIsReported)
{
    TFPallixeFirmWare& w = open_window(300);
    // Made after the window has been built, so the start sees no settings and just the write at
    // close fails.
    fs::create_directory(dir / "Pallix.xml");  // a folder stands where the file goes
    show_and_settle();
    w.close();
    EXPECT_TRUE(w.Last_Save_Failed());
    ASSERT_EQ(tx::ui::testing::shown_messages().size(), 1u);
    EXPECT_EQ(tx::ui::testing::shown_messages()[0].kind, tx::ui::MsgKind::Error);
}

TEST_F(MainWindow, TheMakersAddressOpensTheProductPage)
{
        std::vector<std::string> opened;
    // The opener writes into opened, so it is taken out again below before that local ends.
    tx::set_url_opener(std::make_unique<txtest::RecordingOpener>(opened));
    // Set before the window is built, since the label shows the value of this setting.
    tx::settings::testing::set_override(tx::settings::Setting::Maker_Web_Server, "127.0.0.1:8080");
    TFPallixeFirmWare& w = open_window(300);
    show_and_settle();
    EXPECT_EQ(w.L_Tarvex->text(), "127.0.0.1:8080");
    QTest::mouseClick(w.L_Tarvex, Qt::LeftButton);
    tx::set_url_opener(nullptr);
    tx::settings::testing::clear_overrides();
    EXPECT_EQ(opened, std::vector<std::string>{"http://127.0.0.1:8080/HOME/default.asp?frompg=CFK9H98"});
}

} // namespace
