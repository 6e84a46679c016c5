// The main window's commands: the dispatcher, the step list of the
// programmable unit, the BACnet type, the EDE file name and program starts.
#include "core/UComon.h"
#include "core/UMainCommands.h"
#include "core/UStepLayout.h"
#include "ui/FileDialog.h"
#include "ui/MessageBox.h"

#include "support/ShownTexts.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <thread>

namespace msg = tx::ui::testing;
using B = Main_Button;

namespace {

// The fixture for the commands tests holds the call log and the switches that the recorded actions
// answer with. Product_Type is saved and put back on its own, beside the two Reset_Globals calls,
// because the cases assign it freely.
class MainCommands : public ::testing::Test {
protected:
    // The text table gets 3300 blank entries first, so the highest index used here, 2811, exists.
    // Only the two messages whose wording is compared get a real text.
    void SetUp() override
    {
        Reset_Globals();
        Lang_Texts.assign(3300, " ");
        Lang_Texts[18] = "Error! Project not Valid";
        Lang_Texts[2811] = "File already exists! Do you want to overwrite the file?";
        msg::clear();
        msg::set_never_block(true);
        saved_type_ = Product_Type;
        // This sets just the path. No file is written here, so a test that writes no ParGen.xml
        // runs the commands without one.
        ParGen_File = (dir_ / "ParGen.xml").string();
    }
    void TearDown() override
    {
        Product_Type = saved_type_;
        Reset_Globals();
    }

    // Every action records its name.
    void record_all(TMainCommands& m)
    {
        // The recorder keeps the bare pointer to the name, which works because the names are
        // string literals. It also captures the fixture, so a TMainCommands filled here must not
        // outlive the test.
        auto rec = [this](const char* name) { return [this, name] { calls_.push_back(name); }; };
        Main_Actions& a = m.actions;
        a.Create_New_Project = rec("new");
        a.Open_Project = rec("open");
        a.Close_Window = rec("close");
        a.Show_About = rec("about");
        // The answer is read when the action runs, not when it is set, so a test can change
        // options_ok_ after record_all. The same holds for loading_ and compose_ok_.
        a.Show_Options = [this] {
            calls_.push_back("options");
            return options_ok_;
        };
        a.Save_Setting = rec("save settings");
        a.Set_Update_Timer = [this](bool on) { calls_.push_back(on ? "timer on" : "timer off"); };
        a.Show_ParGen = rec("pargen");
        a.CheckConfBtn = rec("steps");
        a.Show_MQTT_Broker = rec("broker");
        a.Show_MQTT_Set_Topic = rec("topics");
        a.Show_MQTT_Bridges = rec("bridges");
        // This is a question rather than an action, so it leaves no entry in calls_.
        a.Catalog_Loading = [this] { return loading_; };
        a.Show_PROFINET_Network = rec("profinet network");
        a.Show_Modbus_Set_Access = rec("modbus");
        a.Show_BACnet_SetAccess = rec("bacnet");
        a.Show_HTTPREST_Client = rec("http client");
        a.Show_HTTPREST_Server = rec("http server");
        a.PROFINET_XML = rec("gsdml");
        a.Show_ChangeUserPassword = rec("user/password");
        a.Create_BACnet_EDE_File = [this](const std::string& f) { calls_.push_back("ede " + f); };
        a.Compose_Device_Files = [this] {
            calls_.push_back("compose");
            return compose_ok_;
        };
        // Both numbers go into the entry, so the log tells a start with BACnet type 0 ("boot 1 0")
        // from one without a type ("boot 1 -1").
        a.Show_Boot = [this](int form, int bacnet) {
            calls_.push_back("boot " + std::to_string(form) + " " + std::to_string(bacnet));
        };
    }

    std::vector<std::string> shown() const { return txtest::shown_texts(); }

    txtest::TempDir dir_;
    int saved_type_ = 0;
    std::vector<std::string> calls_;
    bool options_ok_ = true;
    bool loading_ = false;
    bool compose_ok_ = true;
};

} // namespace

// Project_Dir is still empty here. The commands that need no project must run silently, and the
// others must run nothing and show exactly one error.
TEST_F(MainCommands, WithoutProjectOnlyTheFirstRowsWork)
{
    struct Case {
        // An empty calls list has a second meaning in this table: it marks a button that needs a
        // project, from which the expected message is derived below.
        B button;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {B::Btn_New, {"new"}},
        {B::Btn_Open, {"open"}},
        {B::Btn_Close, {"close"}},
        {B::Btn_Info, {"about"}},
        {B::Btn_Opz, {"options", "save settings", "timer off"}},
        {B::Btn_Prm_Gen, {}},
        {B::BtnChangeUserPass, {}},
        {B::Btn_CreateBin, {}},
        {B::Btn_HTTP_REST, {}},
        {B::Btn_DALI_Access, {}},
    };
    for (const auto& c : cases) {
        // A fresh dispatcher for each case keeps one click from influencing the next.
        TMainCommands m;
        record_all(m);
        calls_.clear();
        msg::clear();
        m.Btn_Click(c.button);
        EXPECT_EQ(calls_, c.calls) << static_cast<int>(c.button);
        const bool needs_project = c.calls.empty();
        EXPECT_EQ(shown(), needs_project ? std::vector<std::string>{"Error! Project not Valid"}
                                         : std::vector<std::string>{})
            << static_cast<int>(c.button);
        if (needs_project) {
            EXPECT_EQ(msg::shown_messages().at(0).kind, tx::ui::MsgKind::Error);
        }
    }
}

// With a project open, the same button may lead to different forms or to nothing, depending on
// Product_Type. A button that does not fit the type is ignored without a message, unlike the
// refusal for a missing project.
TEST_F(MainCommands, DispatchWithProjectByProductType)
{
    // A non-empty Project_Dir is what the dispatcher takes as an open project. The folder needs no
    // content for these cases.
    Project_Dir = dir_.path().string();
    struct Case {
        int type;
        B button;
        std::vector<std::string> calls;
    };
    // The HTTP rows probe both edges of the server range: 99 gives the client, 100 and 199 the
    // server, 200 the client again. The rows with empty calls pin pairs that must do nothing, such
    // as 105 with the EDE-capable 106's access button.
    const Case cases[] = {
        {300, B::Btn_Prm_Gen, {"pargen", "steps"}},
        {300, B::Btn_Set_MQTT_Broker, {"broker"}},
        {300, B::Btn_MQTT_Set_Topic, {"topics"}},
        {300, B::Btn_MQTT_Set_Bridges, {"bridges"}},
        {300, B::Btn_PROFINET_Master_Access, {"profinet network"}},
        {300, B::Btn_PROFINET_XML, {"gsdml"}},
        {300, B::BtnChangeUserPass, {"user/password"}},
        {103, B::Btn_Modbus_Set_Access, {"modbus"}},
        {4, B::Btn_Modbus_Set_Access, {}},
        {101, B::Btn_Modbus_Set_Access, {}},
        {9, B::Btn_BACnet_SetAccess, {"bacnet"}},
        {106, B::Btn_BACnet_SetAccess, {"bacnet"}},
        {105, B::Btn_BACnet_SetAccess, {}},
        {99, B::Btn_HTTP_REST, {"http client"}},
        {100, B::Btn_HTTP_REST, {"http server"}},
        {103, B::Btn_HTTP_REST, {"http server"}},
        {199, B::Btn_HTTP_REST, {"http server"}},
        {200, B::Btn_HTTP_REST, {"http client"}},
        {222, B::Btn_HTTP_REST, {"http client"}},
        {300, B::Btn_HTTP_REST, {"http client"}},
        {300, B::Btn_SNMP_MIB, {}},
        {300, B::Btn_CreateBin, {"compose", "boot 1 -1"}},
    };
    for (const auto& c : cases) {
        Product_Type = c.type;
        TMainCommands m;
        record_all(m);
        calls_.clear();
        msg::clear();
        m.Btn_Click(c.button);
        EXPECT_EQ(calls_, c.calls) << c.type << " " << static_cast<int>(c.button);
        EXPECT_TRUE(shown().empty());
    }
}

// The first click confirms the options with both flags on, so the settings are saved and the timer
// starts. The second is cancelled and adds just "options": nothing is saved and the timer is left
// alone.
TEST_F(MainCommands, OptionsCatalogAndEmptyActions)
{
    Project_Dir = dir_.path().string();
    TMainCommands m;
    record_all(m);
    Opt_Enable_Internet = Opt_Enable_Update = true;
    m.Btn_Click(B::Btn_Opz);
    options_ok_ = false;
    m.Btn_Click(B::Btn_Opz);
    EXPECT_EQ(calls_, (std::vector<std::string>{"options", "save settings", "timer on", "options"}));

    calls_.clear();
    // While the catalog loads, the PROFINET form must not open. The user gets an information box
    // instead of an error.
    loading_ = true;
    m.Btn_Click(B::Btn_PROFINET_Master_Access);
    EXPECT_TRUE(calls_.empty());
    ASSERT_EQ(msg::shown_messages().size(), 1u);
    EXPECT_EQ(msg::shown_messages()[0].kind, tx::ui::MsgKind::Information);

    // Forms not in this build do nothing; a missing compile step is no success.
    TMainCommands bare;
    // No action is set in this object, so the dispatcher has to test an action before calling it.
    // Calling an empty std::function would throw.
    bare.Btn_Click(B::Btn_HTTP_REST);
    bare.actions.Show_Boot = [this](int, int) { calls_.push_back("boot"); };
    calls_.clear();
    // Show_Boot is set but Compose_Device_Files is not. The boot form must stay closed, since
    // nothing was compiled that could be sent.
    bare.Btn_Click(B::Btn_CreateBin);
    EXPECT_TRUE(calls_.empty());
}

// Update_Device is called directly, so these cases cover the step after the button checks: compile
// first, then hand over to the boot form, and stop in between if compiling fails.
TEST_F(MainCommands, UpdateDeviceStopsWhenCompileFailsAndPassesBacnetType)
{
    Project_Dir = dir_.path().string();
    // The file is the same for all four cases. The difference between 0 for types 8 and 9 and -1
    // for type 7 therefore comes from Product_Type alone.
    dir_.write("ParGen.xml", "<Par_Gen><Select_Product_Code>GWK9C09-IP-Y8</Select_Product_Code></Par_Gen>");
    struct Case {
        int type;
        bool compose;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {300, false, {"compose"}},
        {9, true, {"compose", "boot 1 0"}},
        {8, true, {"compose", "boot 1 0"}},
        {7, true, {"compose", "boot 1 -1"}},
    };
    for (const auto& c : cases) {
        Product_Type = c.type;
        compose_ok_ = c.compose;
        TMainCommands m;
        record_all(m);
        calls_.clear();
        m.Update_Device();
        EXPECT_EQ(calls_, c.calls) << c.type;
    }
}

// This follows the chain from ParGen.xml to the protocol name, from there to the tool buttons, and
// from their number to the layout. Steps are tools + 3 and the top is 200 + 44 * tools, so two
// tools give 5 steps and 288.
TEST_F(MainCommands, StepListOfTheProgrammableUnit)
{
    using Names = std::vector<std::string>;
    struct Case {
        const char* file;  // nullptr: no file
        bool project;
        Names tools;
        int steps, top;
    };
    // The name must match in case, and a file that breaks off inside the element counts as no
    // protocol. The MQTT file without an open project also yields no tools, so the file alone is
    // not enough.
    const Case cases[] = {
        {"<Par_Gen><Select_Protocol_Name>MQTT Broker</Select_Protocol_Name></Par_Gen>", true,
         {"Btn_Set_MQTT_Broker", "Btn_MQTT_Set_Bridges"}, 5, 288},
        {"<Par_Gen><Select_Protocol_Name>PROFINET Slave</Select_Protocol_Name></Par_Gen>", true,
         {"Btn_PROFINET_XML"}, 4, 244},
        {"<Par_Gen><Select_Protocol_Name>None</Select_Protocol_Name></Par_Gen>", true, {}, 3, 200},
        {"<Par_Gen><Select_Protocol_Name>mqtt broker</Select_Protocol_Name></Par_Gen>", true, {}, 3, 200},
        {"<Par_Gen><Other/></Par_Gen>", true, {}, 3, 200},
        {"<Par_Gen><Select_Protocol_Name>MQTT Broker", true, {}, 3, 200},
        {"<Par_Gen><Select_Protocol_Name>MQTT Broker</Select_Protocol_Name></Par_Gen>", false, {}, 3, 200},
        {nullptr, true, {}, 3, 200},
    };
    for (const auto& c : cases) {
        // The file of the previous case has to go, or the nullptr case would read it. Removing a
        // file that does not exist is no error.
        std::filesystem::remove(ParGen_File);
        if (c.file)
            dir_.write("ParGen.xml", c.file);
        Project_Dir = c.project ? dir_.path().string() : "";
        const Names tools = Tools_300(Step_Protocol());
        EXPECT_EQ(tools, c.tools) << (c.file ? c.file : "no file");
        const Step_Layout l = Lay_Out_Steps(static_cast<int>(tools.size()));
        EXPECT_EQ(l.steps, c.steps);
        EXPECT_EQ(l.create_bin_top, c.top);
    }
}

// Names are matched exactly, including case. An unknown name yields no value instead of some
// default button.
TEST_F(MainCommands, ButtonNames)
{
    EXPECT_EQ(Main_Button_Named("Btn_HTTP_REST"), Main_Button::Btn_HTTP_REST);
    EXPECT_EQ(Main_Button_Named("BtnChangeUserPass"), Main_Button::BtnChangeUserPass);
    EXPECT_EQ(Main_Button_Named("Btn_SNMP_Manager_Access"), Main_Button::Btn_SNMP_Manager_Access);
    EXPECT_EQ(Main_Button_Named("btn_http_rest"), std::nullopt);
}

// The type is 0 when the code contains IP in capitals and 1 for other codes.
TEST_F(MainCommands, BacnetTypeFromTheOrderingCode)
{
    struct Case {
        const char* file;
        int type;
    };
    // An empty element and a missing one differ: the empty one is a code without IP and gives 1,
    // while a missing element, a broken file or no file falls back to 0.
    const Case cases[] = {
        {"<Par_Gen><Select_Product_Code>GWK9C09-IP-Y8</Select_Product_Code></Par_Gen>", 0},
        {"<Par_Gen><Select_Product_Code>GWK9C09-MSTP-Y8</Select_Product_Code></Par_Gen>", 1},
        {"<Par_Gen><Select_Product_Code>GWK9C09-ip-Y8</Select_Product_Code></Par_Gen>", 1},
        {"<Par_Gen><Select_Product_Code></Select_Product_Code></Par_Gen>", 1},
        {"<Par_Gen><Other/></Par_Gen>", 0},
        {"<Par_Gen><Select_Product_Code>GWK9C09-MSTP", 0},
        {nullptr, 0},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(ParGen_File);
        if (c.file)
            dir_.write("ParGen.xml", c.file);
        EXPECT_EQ(GetBacknetType(), c.type) << (c.file ? c.file : "no file");
    }
}

TEST_F(MainCommands, EdeFileNameAndOverwriteQuestion)
{
    struct Name {
        const char* chosen;
        const char* name;
    };
    // The ending is compared without regard to case and is added, not exchanged, so objects.txt
    // becomes objects.txt.csv. A plain "csv" has no dot and gets the ending too, while ".csv"
    // already has it.
    for (const Name& n : {Name{"objects", "objects.csv"}, Name{"objects.CSV", "objects.CSV"},
                          Name{"objects.cSv", "objects.cSv"}, Name{"objects.txt", "objects.txt.csv"},
                          Name{"csv", "csv.csv"}, Name{".csv", ".csv"}})
        EXPECT_EQ(EDE_File_Name(n.chosen), n.name) << n.chosen;

    Project_Dir = dir_.path().string();
    const std::string existing = (dir_ / "old.csv").string();
    dir_.write("old.csv", "x");
    struct Case {
        std::optional<QString> chosen;
        std::vector<tx::ui::Answer> answers;
        std::vector<std::string> calls;
        // The number of questions is checked apart from the calls, because No, Cancel and a closed
        // file dialog all end without a call.
        std::size_t questions;
    };
    // The choice "old" has no file of that name, but old.csv exists. The question therefore shows
    // that the ending is added before the check for an existing file. An empty choice stands for a
    // cancelled dialog.
    const Case cases[] = {
        {std::nullopt, {}, {}, 0},
        {QString::fromStdString((dir_ / "new").string()), {}, {"ede " + (dir_ / "new.csv").string()}, 0},
        {QString::fromStdString((dir_ / "old").string()), {tx::ui::Answer::No}, {}, 1},
        {QString::fromStdString((dir_ / "old").string()), {tx::ui::Answer::Cancel}, {}, 1},
        {QString::fromStdString((dir_ / "old").string()), {tx::ui::Answer::Yes}, {"ede " + existing}, 1},
    };
    for (const auto& c : cases) {
        TMainCommands m;
        record_all(m);
        calls_.clear();
        msg::clear();
        tx::ui::testing::set_next_file(c.chosen);
        for (auto a : c.answers)
            msg::set_next_answer(a);
        m.Btn_Click(B::Btn_BACnet_EDE_File);
        EXPECT_EQ(calls_, c.calls);
        // This has to be an ASSERT, since the lines below index the first message.
        ASSERT_EQ(msg::shown_messages().size(), c.questions);
        if (c.questions) {
            EXPECT_EQ(shown()[0], "File already exists! Do you want to overwrite the file?");
            EXPECT_EQ(msg::shown_messages()[0].kind, tx::ui::MsgKind::Confirmation);
            EXPECT_EQ(msg::shown_messages()[0].buttons, tx::ui::Buttons::YesNoCancel);
        }
        EXPECT_EQ(tx::ui::testing::last_file_request().directory.toStdString(), Project_Dir);
        EXPECT_EQ(tx::ui::testing::last_file_request().filter.toStdString(), "CSV (MS-DOS) (*.csv)");
    }
}

// Start_Program reports whether the program could be started, not how it ended, and the same
// object remembers a program that outlives the wait.
TEST_F(MainCommands, StartProgramReportsFailuresAndGuardsARunningUpdate)
{
    Project_Dir = dir_.path().string();
    TMainCommands m;
    record_all(m);
    EXPECT_FALSE(m.Start_Program((dir_ / "no-such-program").string(), {}));
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_NE(shown()[0].find("could not be started"), std::string::npos);

    msg::clear();
    // The exit code 3 is not treated as a failure. The program has also ended by the time the call
    // returns, as the next line shows.
    EXPECT_TRUE(m.Start_Program("/bin/sh", {"-c", "exit 3"}));
    EXPECT_FALSE(m.Program_Still_Running());
    EXPECT_TRUE(shown().empty());

    // Still running when the wait runs out: the next update is refused
    // before anything is compiled, until the program has ended.
    EXPECT_TRUE(m.Start_Program("/bin/sleep", {"1"}, 0, std::chrono::milliseconds(50)));
    // The program sleeps for one second but the wait was 50 ms, so the call came back with success
    // while the program went on.
    EXPECT_TRUE(m.Program_Still_Running());
    calls_.clear();
    m.Btn_Click(B::Btn_CreateBin);
    // Not even "compose" may be logged, since the device files must not be rebuilt under a running
    // update.
    EXPECT_TRUE(calls_.empty());
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_NE(shown()[0].find("still running"), std::string::npos);
    // At most 300 rounds of 10 ms, about three seconds, are spent on a program that needs one. The
    // limit keeps a hanging program from blocking the test run.
    for (int i = 0; i < 300 && m.Program_Still_Running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(m.Program_Still_Running());
    // The refusal is not permanent: once the program has ended, the same object accepts the next
    // update.
    m.Btn_Click(B::Btn_CreateBin);
    EXPECT_EQ(calls_, (std::vector<std::string>{"compose", "boot 1 -1"}));
}
