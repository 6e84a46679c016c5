// The main window's buttons through the real window: linked forms, the step
// column after the parameter editor, the HTTP/REST button by product type.
#include "CoreFormFixture.h"
#include "core/ULinks.h"
#include "core/UMainActions.h"
#include "core/UPallixeFirmWare.h"
#include "core/UStepLayout.h"

#include <memory>

namespace {

class Stand_In : public tx::ui::Form {
public:
    using tx::ui::Form::Form;
    void Set_Lang() override
    {
        if (on_set_lang)
            on_set_lang();
    }
    std::function<void()> on_set_lang;
};

class MainWindowCommands : public CoreFormFixture {
protected:
    void TearDown() override
    {
        FPallixeFirmWare = nullptr;
        window.reset();
        Links() = Subsystem_Links{};
        CoreFormFixture::TearDown();
    }
    TFPallixeFirmWare& open_window(int type)
    {
        Product_Type = type;
        window = std::make_unique<TFPallixeFirmWare>();
        FPallixeFirmWare = window.get();
        return *window;
    }
    // A form linked as `id`.
    Stand_In* link(Form_Id id)
    {
        auto* f = new Stand_In(window.get());
        Links().forms[id] = f;
        return f;
    }
    std::unique_ptr<TFPallixeFirmWare> window;
};

} // namespace

TEST_F(MainWindowCommands, StepColumnFollowsTheProtocolAfterTheParameterEditor)
{
    TFPallixeFirmWare& w = open_window(300);
    Project_Dir = dir.path().string();
    ParGen_File = (dir / "ParGen.xml").string();
    link(Form_Id::FParGen);
    struct Case {
        const char* protocol;
        std::vector<std::string> shown;
        int create_bin_top;
    };
    const Case cases[] = {
        {"MQTT Broker", {"Btn_Set_MQTT_Broker", "Btn_MQTT_Set_Bridges"}, 288},
        {"PROFINET Slave", {"Btn_PROFINET_XML"}, 244},
        {"None", {}, 200},
    };
    for (const auto& c : cases) {
        // The parameter editor writes the protocol and is cancelled: the
        // steps are laid out again whatever its result.
        const std::string protocol = c.protocol;
        tx::ui::testing::set_next_modal([this, protocol](tx::ui::Form& f) {
            dir.write("ParGen.xml", "<Par_Gen><Select_Protocol_Name>" + protocol + "</Select_Protocol_Name></Par_Gen>");
            f.reject();
        });
        w.Btn_Prm_Gen->click();
        for (const char* tool : {"Btn_Set_MQTT_Broker", "Btn_MQTT_Set_Bridges", "Btn_PROFINET_XML"}) {
            const bool want = std::find(c.shown.begin(), c.shown.end(), tool) != c.shown.end();
            ASSERT_NE(w.Tool_Button(tool), nullptr) << tool;
            EXPECT_EQ(!w.Tool_Button(tool)->isHidden(), want) << c.protocol << " " << tool;
        }
        EXPECT_EQ(w.Btn_CreateBin->y(), c.create_bin_top) << c.protocol;
    }
}

TEST_F(MainWindowCommands, HttpRestButtonOpensServerOrClientEditor)
{
    struct Case {
        int type;
        Form_Id opened;
    };
    for (Case c : {Case{103, Form_Id::FHTTPREST_Server}, Case{222, Form_Id::FHTTPREST_Client}}) {
        TFPallixeFirmWare& w = open_window(c.type);
        Project_Dir = dir.path().string();
        Stand_In* server = link(Form_Id::FHTTPREST_Server);
        Stand_In* client = link(Form_Id::FHTTPREST_Client);
        tx::ui::Form* shown = nullptr;
        tx::ui::testing::set_next_modal([&](tx::ui::Form& f) { shown = &f; });
        w.Btn_Click("Btn_HTTP_REST");
        EXPECT_EQ(shown, c.opened == Form_Id::FHTTPREST_Server ? static_cast<tx::ui::Form*>(server)
                                                               : static_cast<tx::ui::Form*>(client))
            << c.type;
        FPallixeFirmWare = nullptr;
        window.reset();
        Links() = Subsystem_Links{};
    }
}

TEST_F(MainWindowCommands, UpdateDeviceWithoutACompileStepOpensNothing)
{
    TFPallixeFirmWare& w = open_window(300);
    Project_Dir = dir.path().string();
    bool boot = false;
    Links().show_update_form = [&](int, int) { boot = true; };
    w.Btn_CreateBin->click();
    EXPECT_FALSE(boot);
    Links().compose_device_files = [] { return true; };
    int form_type = 0, bacnet = 0;
    Links().show_update_form = [&](int f, int b) {
        boot = true;
        form_type = f;
        bacnet = b;
    };
    w.Btn_CreateBin->click();
    EXPECT_TRUE(boot);
    EXPECT_EQ(form_type, 1);
    EXPECT_EQ(bacnet, -1);

    // While an update program of the update form still runs, no new update.
    boot = false;
    tx::ui::testing::clear();
    Links().update_program_running = [] { return true; };
    w.Btn_CreateBin->click();
    EXPECT_FALSE(boot);
    ASSERT_EQ(tx::ui::testing::shown_messages().size(), 1u);
    EXPECT_TRUE(tx::ui::testing::shown_messages()[0].text.contains("still running"));
}

// Each step button that opens a form opens the one of its id, once that form
// is linked; before, the button does nothing.
TEST_F(MainWindowCommands, StepButtonsOpenTheFormOfTheirId)
{
    struct Case {
        int type;
        const char* button;
        Form_Id form;
    };
    const Case cases[] = {
        {9, "Btn_Set_MQTT_Broker", Form_Id::FMQTT_Broker},
        {9, "Btn_MQTT_Set_Topic", Form_Id::FMQTT_Set_Topic},
        {9, "Btn_MQTT_Set_Bridges", Form_Id::FMQTT_Bridges},
        {9, "Btn_BACnet_SetAccess", Form_Id::FBACnetSlaveSetAccess},
        {27, "Btn_PROFINET_Master_Access", Form_Id::FPROFINET_Network_Access},
        {103, "Btn_Modbus_Set_Access", Form_Id::FModbus_TCP_Master_Set_Access},
        {300, "Btn_Prm_Gen", Form_Id::FParGen},
        {300, "BtnChangeUserPass", Form_Id::FChangeUserPassword},
        {300, "Btn_Info", Form_Id::FAbout},
    };
    for (const Case& c : cases) {
        TFPallixeFirmWare& w = open_window(c.type);
        w.Hide_Loading_Catalog();
        Project_Dir = dir.path().string();
        w.Btn_Click(c.button);  // not linked yet: nothing to show
        EXPECT_EQ(tx::ui::testing::pending_modals(), 0u);
        Stand_In* form = link(c.form);
        tx::ui::Form* shown = nullptr;
        tx::ui::testing::set_next_modal([&](tx::ui::Form& f) { shown = &f; });
        w.Btn_Click(c.button);
        EXPECT_EQ(shown, form) << c.button;
        tx::ui::testing::clear_modals();
        FPallixeFirmWare = nullptr;
        window.reset();
        Links() = Subsystem_Links{};
    }
}

// The language change relabels the main window first, then the linked forms
// of the language order in that order; other forms keep their texts.
TEST_F(MainWindowCommands, ChangeLanguageRelabelsTheWindowThenTheFormsInOrder)
{
    TFPallixeFirmWare& w = open_window(300);
    std::vector<std::string> order;
    for (Form_Id id : {Form_Id::FChangeUserPassword, Form_Id::FParGen, Form_Id::FHTTPREST_Server, Form_Id::FNew_Project}) {
        Stand_In* f = link(id);
        f->on_set_lang = [&order, &w, id] {
            order.push_back(std::string(Info_Of(id).global) + " " + w.Btn_Opz->toolTip().toStdString());
        };
    }
    Lang_Texts[13] = "Relabelled";
    Change_Language();
    EXPECT_EQ(order, (std::vector<std::string>{"FNew_Project Relabelled", "FHTTPREST_Server Relabelled",
                                               "FChangeUserPassword Relabelled"}));
    EXPECT_EQ(Change_Language_Order.front(), Form_Id::FPallixeFirmWare);
    EXPECT_EQ(Change_Language_Order.size(), 16u);
}

// A form that builds its controls on first need and has not been built is
// left alone (its controls do not exist); building it later labels it.
TEST_F(MainWindowCommands, ChangeLanguageSkipsAFormNotBuiltYet)
{
    open_window(300);
    auto* lazy = new Stand_In(tx::ui::Form::Deferred{}, window.get());
    Links().forms[Form_Id::FHTTPREST_Server] = lazy;
    int relabels = 0;
    lazy->on_set_lang = [&] { ++relabels; };
    Change_Language();
    EXPECT_EQ(relabels, 0);
    EXPECT_FALSE(lazy->built());
    lazy->ensure_built();
    Change_Language();
    EXPECT_EQ(relabels, 1);
}

// The forms are made once each, in the order of the table, owned by the
// window; a form that exists already is not made again.
TEST_F(MainWindowCommands, CreateFormsMakesTheRegisteredFormsInCreationOrder)
{
    TFPallixeFirmWare& w = open_window(300);
    std::vector<Form_Id> made;
    for (Form_Id id : {Form_Id::FChangeUserPassword, Form_Id::FBoot, Form_Id::FMQTT_Broker, Form_Id::FNew_Project})
        Register_Form(id, [&made, id](QWidget* owner) -> tx::ui::Form* {
            made.push_back(id);
            return new Stand_In(owner);
        });
    Create_Forms(&w);
    EXPECT_EQ(made, (std::vector<Form_Id>{Form_Id::FNew_Project, Form_Id::FBoot, Form_Id::FMQTT_Broker,
                                          Form_Id::FChangeUserPassword}));
    ASSERT_NE(Linked_Form(Form_Id::FBoot), nullptr);
    EXPECT_EQ(Linked_Form(Form_Id::FBoot)->parent(), &w);
    Create_Forms(&w);
    EXPECT_EQ(made.size(), 4u);
}

// The test update path: a hidden button of the window, no visible command.
TEST_F(MainWindowCommands, HiddenTestButtonStartsTheTestPath)
{
    TFPallixeFirmWare& w = open_window(300);
    w.show();
    ASSERT_NE(w.Button1, nullptr);
    EXPECT_FALSE(w.Button1->isVisible());
    for (const auto& [name, button] : w.Buttons())
        EXPECT_NE(button, w.Button1) << name;
    w.Button1->click();  // nothing linked: nothing happens
    int started = 0;
    Links().test_update_button = [&] { ++started; };
    w.Button1->click();
    EXPECT_EQ(started, 1);
}
