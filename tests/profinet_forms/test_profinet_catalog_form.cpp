// The PROFINET catalog form driven offscreen: the tree, the selection, Add
// Device; and the main window's loader filling a catalog from its folder.
#include "core/CoreFormFixture.h"
#include "core/ULanguage.h"
#include "core/ULinks.h"
#include "core/UNew_Project.h"
#include "core/UOpenConf.h"
#include "core/UPallixeFirmWare.h"
#include "profinet/GsdmlTestFiles.h"
#include "profinet/UPROFINETCatalog.h"
#include "profinet/URegisterPROFINET.h"
#include "support/PumpUntil.h"
#include "support/ShownTexts.h"
#include "ui/FileDialog.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTreeWidget>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

namespace {

using namespace tx::profinet;
namespace fs = std::filesystem;


// Builds the text of a small device description. When daps is empty it holds one plain access
// point. The three texts turn ids into labels, so an access point named by id N2 is listed as
// "Controller" and CategoryRef X as "Category X".
std::string description(const std::string& main, const std::string& product, const std::string& daps = "")
{
    pntest::Desc d;
    d.main_family = main;
    d.vendor = "Lenze";
    d.product_family = product;
    d.daps = daps.empty() ? pntest::dap("") : daps;
    d.texts = R"(<Text TextId="T_DAP" Value="Drive"/><Text TextId="N2" Value="Controller"/><Text TextId="X" Value="Category X"/>)";
    return pntest::gsdml_text(d);
}

class CatalogForm : public CoreFormFixture {
protected:
    // The base fixture comes first because the folder calls below use its dir. The two
    // descriptions are on disk before Load_Catalog runs, and the catalog is filled before the form
    // gets a pointer to it.
    void SetUp() override
    {
        CoreFormFixture::SetUp();
        Init_Lang_Default();
        Product_Type = 27;
        PROFINET_Catalog_Dir = (dir / "PROFINET_Catalog").string();
        fs::create_directories(PROFINET_Catalog_Dir);
        dir.write("PROFINET_Catalog/GSDML-drive.xml", description("Drives", "8400"));
        // Two access points in one file: the first has no category and lands directly under its
        // product family, the second goes one level deeper under Category X.
        dir.write("PROFINET_Catalog/GSDML-plc.xml",
                  description("PLCs", "PLC",
                              pntest::dap("", "", "T_DAP") + pntest::dap("", "", "N2", R"(CategoryRef="X")")));
        ASSERT_EQ(Load_Catalog(root, PROFINET_Catalog_Dir), 2u);
        form = std::make_unique<TFPROFINETCatalog>();
        form->Catalog = &root;
    }
    void TearDown() override
    {
        form.reset();
        CoreFormFixture::TearDown();
    }

    // Finds the first node with exactly this text at any depth, or null. A label such as "Lenze"
    // occurs under both families and would give only the first one, so the tests look up labels
    // that occur once.
    QTreeWidgetItem* item(const QString& text) const
    {
        const auto found = form->TW_Catalog->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
    // The tree as indented lines with each item's picture.
    std::vector<std::string> tree() const
    {
        std::vector<std::string> out;
        std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* i, int depth) {
            // Copies of a QIcon share one cache key, so this tells whether the node was given
            // picture 1 without comparing pixels.
            const bool device = i->icon(0).cacheKey() == form->IL_Catalog[1].cacheKey();
            // Two spaces per level, then the picture number: the product family 8400 at depth 2
            // becomes "    0 8400".
            out.push_back(std::string(2 * depth, ' ') + (device ? "1 " : "0 ") + i->text(0).toStdString());
            for (int k = 0; k < i->childCount(); ++k)
                walk(i->child(k), depth + 1);
        };
        for (int k = 0; k < form->TW_Catalog->topLevelItemCount(); ++k)
            walk(form->TW_Catalog->topLevelItem(k), 0);
        return out;
    }

    // Declared before the form, which points to it, so it is also destroyed after the form.
    TCat_Root root;
    std::unique_ptr<TFPROFINETCatalog> form;
};

// The tree expected for the two files of SetUp, in the format of tree(): 1 marks a device, 0 a
// grouping node.
const std::vector<std::string> kTree{
    "0 Drives", "  0 Lenze", "    0 8400", "      1 Drive (GSDML-drive.xml)",
    "0 PLCs",   "  0 Lenze", "    0 PLC",  "      1 Drive (GSDML-plc.xml)",
    "      0 Category X", "        1 Controller (GSDML-plc.xml)",
};

TEST_F(CatalogForm, TextsAndSize)
{
    form->ensure_built();
    EXPECT_EQ(form->windowTitle(), "PROFINET Devices Catalog");
    EXPECT_EQ(form->L_SW_Desc->text(), "PROFINET Devices Catalog");
    EXPECT_EQ(form->L_SW_Code->text(), QString::fromStdString(SW_Code));
    EXPECT_EQ(form->Btn_OK->text(), "OK");
    EXPECT_EQ(form->Btn_OK->toolTip(), "Insert the current PROFINET Device in the Network");
    EXPECT_EQ(form->Btn_Cancel->text(), "Cancel");
    EXPECT_EQ(form->Btn_Cancel->toolTip(), "Exit without insert PROFINET Device");
    EXPECT_EQ(form->Btn_AddDevice->text(), "Add Device");
    EXPECT_EQ(form->Btn_AddDevice->toolTip(), "Insert a PROFINET Device in Catalog");
    EXPECT_EQ(form->size(), QSize(800, 500));
    EXPECT_EQ(form->TW_Catalog->indentation(), 19);
    EXPECT_FALSE(form->TW_Catalog->rootIsDecorated());
}

TEST_F(CatalogForm, ShowingBuildsTheTreeAndClearsTheSelection)
{
    // show_modal blocks, so the steps to run while the form is open are handed over beforehand.
    tx::ui::testing::set_next_modal([&](tx::ui::Form&) {
        EXPECT_EQ(tree(), kTree);
        // Leaves a device selected when the form is cancelled, so that the second showing has
        // something to clear.
        form->TW_Catalog->setCurrentItem(item("Controller (GSDML-plc.xml)"));
        EXPECT_EQ(form->Selected_Device, "Controller");
        form->Btn_Cancel->click();
    });
    EXPECT_EQ(form->show_modal(), QDialog::Rejected);
    // The next showing starts without a selection and shows the same tree.
    tx::ui::testing::set_next_modal([&](tx::ui::Form&) {
        EXPECT_EQ(form->Selected_GSDML, nullptr);
        EXPECT_EQ(form->Selected_Device, "");
        EXPECT_EQ(tree(), kTree);
        form->Btn_OK->click();
    });
    // Accepted alone does not mean a device was chosen: a caller also has to look at
    // Selected_GSDML.
    EXPECT_EQ(form->show_modal(), QDialog::Accepted);
    EXPECT_EQ(form->Selected_GSDML, nullptr);  // OK without a device: nothing to add
}

TEST_F(CatalogForm, TheSelectionFollowsTheCurrentDeviceNode)
{
    // The address of the description held by the catalog. The comparisons below are by pointer, so
    // they show that the form hands out that very object and not a copy.
    const TGSDML* plc = root.SearchMainFamily("PLCs")->Vendor_List[0].ProductFamily_List[0].GSDML_List[0].GSDML.get();
    tx::ui::testing::set_next_modal([&](tx::ui::Form&) {
        struct Case {
            const char* item;
            const TGSDML* gsdml;
            const char* id;
            const char* name;
            const char* category;
        };
        // Device and grouping nodes alternate, so each grouping node has to wipe what the device
        // before it set. The id is the text id from the file (N2) while the name is its resolved
        // text (Controller).
        const Case cases[] = {
            {"Controller (GSDML-plc.xml)", plc, "N2", "Controller", "Category X"},
            {"Category X", nullptr, "", "", ""},
            {"Drive (GSDML-plc.xml)", plc, "T_DAP", "Drive", ""},
            {"PLCs", nullptr, "", "", ""},
        };
        for (const Case& c : cases) {
            QTreeWidgetItem* i = item(c.item);
            // A failed ASSERT leaves only this lambda, not the whole test; the checks after
            // show_modal still run.
            ASSERT_TRUE(i) << c.item;
            form->TW_Catalog->setCurrentItem(i);
            EXPECT_EQ(form->Selected_GSDML, c.gsdml) << c.item;
            EXPECT_EQ(form->Selected_Device_ID, c.id) << c.item;
            EXPECT_EQ(form->Selected_Device, c.name) << c.item;
            EXPECT_EQ(form->Selected_CategoryRef, c.category) << c.item;
        }
        form->TW_Catalog->setCurrentItem(item("Drive (GSDML-plc.xml)"));
        // In Qt clearSelection leaves the current item as it is, so this covers the case where a
        // node is still current but no longer selected.
        form->TW_Catalog->clearSelection();
        EXPECT_EQ(form->Selected_GSDML, nullptr);
        form->TW_Catalog->setCurrentItem(item("Controller (GSDML-plc.xml)"));
        form->Btn_OK->click();
    });
    EXPECT_EQ(form->show_modal(), QDialog::Accepted);
    // The selection stays readable after the form has closed, which is when a caller needs it.
    EXPECT_EQ(form->Selected_GSDML, plc);
    EXPECT_EQ(form->Selected_Device_ID, "N2");
}

TEST_F(CatalogForm, AddDeviceCopiesANewFileAndShowsIt)
{
    // Written outside the catalog folder, so the file found there later can only come from the
    // copy made by Add Device.
    const fs::path chosen = dir.write("Downloads/GSDML-new.xml", description("Sensors", "Light"));
    tx::ui::testing::set_next_modal([&](tx::ui::Form&) {
        // The file to be picked is set before the click, because the click runs the whole file
        // dialog step before it returns.
        tx::ui::testing::set_next_file(QString::fromStdString(chosen.string()));
        form->Btn_AddDevice->click();
        EXPECT_TRUE(txtest::shown_texts().empty());
        EXPECT_EQ(tx::ui::testing::last_file_request().filter, "GSDML File (GSDML*.xml)");
        // The new nodes are looked up within the same showing: the tree has to refresh without
        // closing the form.
        EXPECT_TRUE(item("Sensors"));
        EXPECT_TRUE(item("Drive (GSDML-new.xml)"));
    });
    form->show_modal();
    // The copy must match byte for byte, and the catalog in memory grows from two files to three.
    EXPECT_EQ(dir.read("PROFINET_Catalog/GSDML-new.xml"), dir.read("Downloads/GSDML-new.xml"));
    EXPECT_EQ(root.File_Count(), 3u);
}

TEST_F(CatalogForm, AddDeviceOfAFileAlreadyThereAsksAndNoKeepsEverything)
{
    const std::string before = dir.read("PROFINET_Catalog/GSDML-drive.xml");
    // Same file name but product family 9400 instead of 8400, so an overwrite would show both in
    // the file's bytes and in the tree.
    const fs::path chosen = dir.write("Downloads/GSDML-drive.xml", description("Drives", "9400"));
    tx::ui::testing::set_next_modal([&](tx::ui::Form&) {
        tx::ui::testing::set_next_file(QString::fromStdString(chosen.string()));
        tx::ui::testing::set_next_answer(tx::ui::Answer::No);
        form->Btn_AddDevice->click();
        // ASSERT rather than EXPECT, since the lines below index the first message.
        ASSERT_EQ(tx::ui::testing::shown_messages().size(), 1u);
        EXPECT_EQ(tx::ui::testing::shown_messages()[0].kind, tx::ui::MsgKind::Error);
        EXPECT_EQ(tx::ui::testing::shown_messages()[0].buttons, tx::ui::Buttons::YesNo);
        EXPECT_EQ(txtest::shown_texts()[0], "File already present in Catalog. Do you wanto to overwrite?");
        EXPECT_EQ(tree(), kTree);
    });
    form->show_modal();
    EXPECT_EQ(dir.read("PROFINET_Catalog/GSDML-drive.xml"), before);
    EXPECT_EQ(root.File_Count(), 2u);
}

TEST_F(CatalogForm, AddDeviceOfABadFileSaysWhyAndChangesNothing)
{
    // Two different reasons for refusal: a fitting name with XML that is never closed, and
    // complete content under a name outside the GSDML*.xml pattern. The first also shares its name
    // with a catalog file, so the check at the end proves that the good file was not replaced.
    const fs::path bad = dir.write("Downloads/GSDML-drive.xml", "<ISO15745Profile>");
    const fs::path other = dir.write("Downloads/Device.xml", description("A", "B"));
    tx::ui::testing::set_next_modal([&](tx::ui::Form&) {
        for (const fs::path& p : {bad, other}) {
            // Drops the message of the previous round; otherwise the second file would find two
            // messages instead of one.
            tx::ui::testing::clear();
            tx::ui::testing::set_next_file(QString::fromStdString(p.string()));
            form->Btn_AddDevice->click();
            ASSERT_EQ(tx::ui::testing::shown_messages().size(), 1u) << p;
            EXPECT_EQ(tx::ui::testing::shown_messages()[0].kind, tx::ui::MsgKind::Error);
        }
        // Because of the clear in each round, the message at index 0 belongs to the last file,
        // Device.xml, which was refused for its name.
        EXPECT_NE(txtest::shown_texts()[0].find("GSDML*.xml"), std::string::npos);
        // Cancel in the file dialog does nothing at all.
        tx::ui::testing::clear();
        // No value stands for a dialog closed without a choice.
        tx::ui::testing::set_next_file(std::nullopt);
        form->Btn_AddDevice->click();
        EXPECT_TRUE(tx::ui::testing::shown_messages().empty());
        EXPECT_EQ(tree(), kTree);
    });
    form->show_modal();
    EXPECT_EQ(dir.read("PROFINET_Catalog/GSDML-drive.xml"), description("Drives", "8400"));
    EXPECT_FALSE(fs::exists(dir / "PROFINET_Catalog/Device.xml"));
    EXPECT_EQ(root.File_Count(), 2u);
}

TEST_F(CatalogForm, APictureOfTheForm)
{
    // With the real descriptions beside the small ones.
    Load_Catalog(root, pntest::corpus_folder().string());
    tx::ui::testing::set_next_modal([&](tx::ui::Form&) {
        form->TW_Catalog->setCurrentItem(item("Controller (GSDML-plc.xml)"));
        // Renders the widget into an image without needing a screen. The size equals the form's
        // 800 by 500 only at a device pixel ratio of 1.
        const QImage picture = form->grab().toImage();
        EXPECT_EQ(picture.size(), QSize(800, 500));
        // Kept in the system's temporary folder for a look by eye; the result of saving is not
        // checked.
        picture.save(QString::fromStdString((fs::temp_directory_path() / "profinet_catalog_form_with_corpus.png").string()));
    });
    form->show_modal();
}

TEST_F(CoreFormFixture, ThePROFINETFormsAndTheLoaderAreRegistered)
{
    Init_Lang_Default();
    dir.write("PROFINET_Catalog/GSDML-a.xml", description("Drives", "8400"));
    {
        // Parent of the form created below, which is therefore deleted with it at the end of this
        // block.
        QWidget window;
        Register_PROFINET_Forms(&window);
        Create_Forms(&window);
        ASSERT_NE(FPROFINETCatalog, nullptr);
        EXPECT_EQ(FPROFINETCatalog->parent(), &window);
        EXPECT_EQ(Linked_Form(Form_Id::FPROFINETCatalog), FPROFINETCatalog);
        ASSERT_TRUE(Links().load_catalog);
        // Catalog_Root is shared by the whole process and may already hold files, so the test
        // compares against the count before loading.
        const std::size_t before = Catalog_Root.File_Count();
        // The empty braces give a stop token without a source, on which a stop can never be
        // requested.
        Links().load_catalog((dir / "PROFINET_Catalog").string(), {});
        EXPECT_EQ(Catalog_Root.File_Count(), before + 1);
        EXPECT_EQ(FPROFINETCatalog->Catalog, &Catalog_Root);
    }
    // The form died with its parent window, so the global pointer is cleared, and the links are
    // reset for the tests that follow.
    FPROFINETCatalog = nullptr;
    Links() = Subsystem_Links{};
}

// The main window's loader thread with the real loader behind it.
TEST_F(CoreFormFixture, TheMainWindowsLoaderFillsTheCatalogFromItsFolder)
{
    Product_Type = 27;
    dir.write("PROFINET_Catalog/GSDML-a.xml", description("Drives", "8400"));
    dir.write("PROFINET_Catalog/GSDML-b.xml", description("PLCs", "PLC"));
    // Cut off inside its first tag. It must be left out without stopping the load, so three files
    // on disk give a count of two.
    dir.write("PROFINET_Catalog/GSDML-broken.xml", "<ISO15745Profile");
    // Lives outside the window's block because the loader thread writes into it by reference.
    TCat_Root root;
    // Set before the window exists, so its loader finds this function. The stop token is passed
    // on, which lets the window interrupt the load.
    Links().load_catalog = [&root](const std::string& d, std::stop_token stop) { Load_Catalog(root, d, stop); };
    {
        auto window = std::make_unique<TFPallixeFirmWare>();
        FPallixeFirmWare = window.get();
        // Both forms belong to the window and are deleted with it; the global pointers only borrow
        // them.
        FNew_Project = new TFNew_Project(window.get());
        FOpenConf = new TFOpenConf(window.get());
        window->show();
        // Two waits, since a finished thread does not yet mean that the window has reacted. Hiding
        // the label needs the event loop, which pump_until keeps running.
        ASSERT_TRUE(txtest::pump_until([&] { return window->Catalog_Loader() && window->Catalog_Loader()->finished(); }));
        ASSERT_TRUE(txtest::pump_until([&] { return !window->LLoadCat->isVisible(); }));
        // The loader is stopped while the global pointers are still valid; they are cleared before
        // the window goes away.
        window->Stop_Catalog_Loader();
        FNew_Project = nullptr;
        FOpenConf = nullptr;
        FPallixeFirmWare = nullptr;
    }
    // The stored function refers to the local root, so it must not outlive this test.
    Links() = Subsystem_Links{};
    EXPECT_EQ(root.File_Count(), 2u);
    ASSERT_EQ(root.MainFamily_List.size(), 2u);
    EXPECT_EQ(root.MainFamily_List[0].MainFamily, "Drives");
}

} // namespace
