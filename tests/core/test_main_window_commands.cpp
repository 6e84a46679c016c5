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
    void Set_Lang() override {}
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
    // A form linked under `name` that records that it was shown.
    Stand_In* link(const char* name)
    {
        auto* f = new Stand_In(window.get());
        Links().forms[name] = f;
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
    link("FParGen");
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
        const char* opened;
    };
    for (Case c : {Case{103, "FHTTPREST_Server"}, Case{222, "FHTTPREST_Client"}}) {
        TFPallixeFirmWare& w = open_window(c.type);
        Project_Dir = dir.path().string();
        Stand_In* server = link("FHTTPREST_Server");
        Stand_In* client = link("FHTTPREST_Client");
        tx::ui::Form* shown = nullptr;
        tx::ui::testing::set_next_modal([&](tx::ui::Form& f) { shown = &f; });
        w.Btn_Click("Btn_HTTP_REST");
        EXPECT_EQ(shown, std::string(c.opened) == "FHTTPREST_Server" ? static_cast<tx::ui::Form*>(server)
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
