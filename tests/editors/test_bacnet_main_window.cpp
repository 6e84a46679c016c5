// The whole road of a BACnet gateway through the main window: its BACnet
// objects step opens the editor, OK saves the objects, and the EDE command
// exports them into the file the save dialog names.
#include "core/CoreFormFixture.h"
#include "core/UForms.h"
#include "core/ULinks.h"
#include "core/UPallixeFirmWare.h"
#include "editors/UBACnetSlaveSetAccess.h"
#include "editors/UBACnetSlaveSetAccess_Table.h"
#include "editors/URegisterEditors.h"
#include "ui/FileDialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

namespace {

// Runs the real main window with its editors and forms on top of the core fixture, so that a test
// can press buttons by name.
class BACnetRoad : public CoreFormFixture {
protected:
    // The window must exist before the editors and forms are created on it, and the global pointer
    // is set before either of them runs.
    void SetUp() override
    {
        CoreFormFixture::SetUp();
        Product_Type = 9;
        Init_Lang_Default();
        window = std::make_unique<TFPallixeFirmWare>();
        FPallixeFirmWare = window.get();
        Register_Editors(window.get());
        Create_Forms(window.get());
    }
    // The links and the global pointer are cleared while the window still lives, so neither is
    // left pointing at destroyed objects.
    void TearDown() override
    {
        Links() = Subsystem_Links{};
        FPallixeFirmWare = nullptr;
        window.reset();  // owns the editors
        CoreFormFixture::TearDown();
    }
    // Owns the window; FPallixeFirmWare is a plain pointer to the same object.
    std::unique_ptr<TFPallixeFirmWare> window;
};

} // namespace

TEST_F(BACnetRoad, ObjectsStepThenEdeExport)
{
    Project_Name = "Plant";
    Project_Dir = (dir.path() / "PROJECTS" / "Plant").string();
    fs::create_directories(Project_Dir);
    ParGen_File = Project_Dir + "/ParGen.xml";
    BACnet_Slave_File = Project_Dir + "/BACnet_Slave.xml";
    // Both device instances are given, so 22 in the export proves that the MSTP code chose the
    // second.
    dir.write("PROJECTS/Plant/ParGen.xml", "<Par_Gen><Select_Product_Code>GWK9C09-MSTP-Y8</Select_Product_Code>"
                                           "<BACnet_DEV_IDE>11</BACnet_DEV_IDE><BACnet_Ser_DEV_IDE>22</BACnet_Ser_DEV_IDE>"
                                           "</Par_Gen>");

    bool opened = false;
    // Set before the click because the editor opens and closes inside Btn_Click. A failed ASSERT
    // leaves only this handler, so opened tells the test whether it got further.
    tx::ui::testing::set_next_modal([&](tx::ui::Form& f) {
        auto* e = qobject_cast<TFBACnetSlaveSetAccess*>(&f);
        ASSERT_NE(e, nullptr);
        opened = true;
        // Texts follow the column order: type, unit, position, bit, length, swap, swap word, name.
        // Pump needs a bit from 0 to 7, or OK would meet a failing row check.
        e->read_table().set_row_texts(1, {"Analog Input", "62", "0", "", "4", "N", "N", "BoilerSupplyTemperature"});
        e->write_table().set_row_texts(1, {"Binary Out", "95", "4", "0", "1", "N", "N", "Pump"});
        e->Btn_OK->click();
    });
    window->Btn_Click("Btn_BACnet_SetAccess");
    EXPECT_TRUE(opened);
    EXPECT_NE(dir.read("PROJECTS/Plant/BACnet_Slave.xml").find("Mnemonic=\"Pump\""), std::string::npos);

    tx::ui::testing::set_next_file(QString::fromStdString(Project_Dir + "/plant"));
    window->Btn_Click("Btn_BACnet_EDE_File");
    EXPECT_TRUE(tx::ui::testing::shown_messages().empty());
    const std::string ede = dir.read("PROJECTS/Plant/plant.csv");
    // An MS/TP gateway exports its MS/TP device instance.
    EXPECT_NE(ede.find("PROJECT_NAME; TarvexOnline-GWK9C09-Plant;;;;;;\r\n"), std::string::npos) << ede;
    // The leading line end pins the first object to the start of a line. The two types differ, so
    // both instances are 0.
    EXPECT_NE(ede.find("\r\n22_BoilerSupplyTemperature_0;22;BoilerSupplyTemp;0;0;BoilerSupplyTemp;62;\r\n"
                       "22_Pump_0;22;Pump;4;0;Pump;95;\r\n"),
              std::string::npos)
        << ede;
}
