/*
 * Drives the software options form through its real controls, first alone with a temporary folder
 * as its language folder, then from the main window's button. Showing the form lists the language
 * files and copies the option globals into the check boxes. Picking a language asks a question,
 * then loads the texts and relabels, and OK is what writes the choices back to the globals. The
 * form, the globals, the environment and the message box queue are shared state, so both fixtures
 * put them back after a test. Answers and modal handlers have to be queued before the click that
 * needs them, because the box or form opens inside that click.
 */
#include "CoreFormFixture.h"
#include "core/UComon.h"
#include "core/ULinks.h"
#include "core/UMainCommands.h"
#include "core/UPallixeFirmWare.h"
#include "core/ULanguage.h"
#include "core/USettingFile.h"
#include "core/USoftOptions.h"
#include "core/UUpdateTimer.h"
#include "core/UVersionCheck.h"
#include "platform/Browser.h"
#include "support/RecordingOpener.h"
#include "support/TempDir.h"
#include "test_version_server.h"
#include "ui/MessageBox.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Fixture for the form without a main window. Language_Dir points at dir_, which starts empty, so
// a test has to write its language files before it shows the form, since showing is what lists
// them.
class OptionsForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Taken before anything is reset, so that TearDown puts back the value the test found.
        saved_type_ = Product_Type;
        Reset_Globals();
        Init_Lang_Default();
        SW_Code = "CFK9H98";
        Language_Dir = dir_.path().string();
        tx::ui::testing::clear();
        tx::ui::testing::set_never_block(true);
        form_ = std::make_unique<TFSoftOptions>();
        // Replaces the real loader and notes Current_Language at the moment of the call. This is
        // how a test can see that the picked name is in Current_Language during loading although
        // the former name is back afterwards.
        form_->Language_Loader = [this] { loaded_.push_back(Current_Language); };
    }
    void TearDown() override
    {
        form_.reset();
        tx::ui::testing::clear();
        // The recording opener writes into a vector that is local to its test and gone by now, so
        // it must not stay installed.
        tx::set_url_opener(nullptr);
        tx::version::set_http_limits({});
        // The environment belongs to the whole process; left set, the address of a finished test
        // server would reach the tests that follow.
        unsetenv("TESSRIX_MAKER_WEB_SERVER");
        Product_Type = saved_type_;
        Reset_Globals();
    }
    // Writes LangA.lng, LangB.lng and so on, so 8 gives LangA to LangH. The letter is 'A' + i,
    // which keeps n at 26 or less if the names are to stay letters.
    void add_languages(int n)
    {
        for (int i = 0; i < n; ++i)
            dir_.write("Lang" + std::string(1, static_cast<char>('A' + i)) + ".lng", "STR1 = x\n");
    }
    // One flat colour makes any single pixel enough to tell which picture a slot shows. A failed
    // ASSERT here leaves this helper but not the calling test, which runs on.
    static void write_bmp(const fs::path& file, QColor colour)
    {
        QImage img(8, 8, QImage::Format_RGB32);
        img.fill(colour);
        ASSERT_TRUE(img.save(QString::fromStdString(file.string()), "BMP"));
    }
    // Captions of the slots in use, in slot order. It asks isHidden() and not isVisible(), because
    // several tests call FormShow() without showing the window, and a child of an unshown window
    // is never visible.
    std::vector<std::string> shown_names() const
    {
        std::vector<std::string> names;
        for (int i = 0; i < 6; ++i)
            if (!form_->L_L[i]->isHidden())
                names.push_back(form_->L_L[i]->text().toStdString());
        return names;
    }
    int shown_slots() const { return static_cast<int>(shown_names().size()); }

    // Declared before form_, so that even without the reset in TearDown the folder would outlive
    // the form.
    txtest::TempDir dir_;
    std::unique_ptr<TFSoftOptions> form_;
    std::vector<std::string> loaded_;
    int saved_type_ = 0;
};

// --- language pages ---------------------------------------------------------

TEST_F(OptionsForm, ThirteenLanguagesGiveThreePages)
{
    // Six slots a page split 13 files into 6 + 6 + 1. Page 3 therefore starts at index 12, which
    // is LangM.
    add_languages(13);
    form_->show();
    struct Page {
        const char* counter;
        int shown;
        bool prev, next;
        const char* first;
    } pages[] = {
        {"Page 1 / 3", 6, false, true, "LangA"},
        {"Page 2 / 3", 6, true, true, "LangG"},
        {"Page 3 / 3", 1, true, false, "LangM"},
    };
    for (int p = 0; p < 3; ++p) {
        SCOPED_TRACE(p + 1);
        EXPECT_EQ(form_->L_Page_Lang->text().toStdString(), pages[p].counter);
        EXPECT_EQ(shown_slots(), pages[p].shown);
        EXPECT_EQ(!form_->Btn_Prev->isHidden(), pages[p].prev);
        EXPECT_EQ(!form_->Btn_Next->isHidden(), pages[p].next);
        EXPECT_EQ(form_->L_L[0]->text().toStdString(), pages[p].first);
        // Page 3 is the last, so the loop ends there with Show_Page at 3 for the checks below.
        if (p < 2)
            form_->Btn_Next->click();
    }
    // Next on the last page stays; Previous goes back one page at a time.
    form_->Btn_NextClick(form_->Btn_Next);
    // Show_Page counts from 1. The handler was called directly because Next is hidden on this page
    // and a user could not press it.
    EXPECT_EQ(form_->Show_Page, 3);
    form_->Btn_Prev->click();
    EXPECT_EQ(form_->L_Page_Lang->text().toStdString(), "Page 2 / 3");
    form_->Btn_Prev->click();
    // The two clicks before went from page 3 to 2 and from 2 to 1. The direction comes from the
    // button passed in: with Btn_Prev on page 1 the page stays 1, where a step forward would give
    // 2.
    form_->Btn_NextClick(form_->Btn_Prev);
    EXPECT_EQ(form_->Show_Page, 1);
    EXPECT_EQ(shown_names(), (std::vector<std::string>{"LangA", "LangB", "LangC", "LangD", "LangE", "LangF"}));
}

TEST_F(OptionsForm, PageCountFollowsTheNumberOfLanguages)
{
    // The page count is the number of files divided by six, rounded up: 6 files give 1, 7 give 2
    // and 12 still give 2. No files give a count of 0 while the page number stays 1.
    struct Row {
        int files;
        const char* counter;
        int shown;
        bool next;
    } rows[] = {
        {0, "Page 1 / 0", 0, true}, // Next shown but does nothing
        {1, "Page 1 / 1", 1, false},
        {6, "Page 1 / 1", 6, false},
        {7, "Page 1 / 2", 6, true},
        {12, "Page 1 / 2", 6, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.files);
        // A new folder for each row, so that files of the former row are not counted.
        txtest::TempDir dir;
        Language_Dir = dir.path().string();
        for (int i = 0; i < r.files; ++i)
            dir.write("L" + std::to_string(10 + i) + ".lng", "");
        // Lists the folder again and returns to page 1. The row with 7 files leaves the form on
        // page 2 through the click below, and the row with 12 still expects "Page 1 / 2".
        form_->FormShow();
        EXPECT_EQ(form_->L_Page_Lang->text().toStdString(), r.counter);
        EXPECT_EQ(shown_slots(), r.shown);
        EXPECT_TRUE(form_->Btn_Prev->isHidden());
        EXPECT_EQ(!form_->Btn_Next->isHidden(), r.next);
        form_->Btn_Next->click();
        if (r.files == 0) {
            EXPECT_EQ(form_->Show_Page, 1);
        }
    }
}

// Of the eleven entries made here four are offered. The extension has to be ".lng" in small
// letters, and the file must be a writable regular file.
TEST_F(OptionsForm, OnlyWritableLanguageFilesAreListedInCaseBlindOrder)
{
    dir_.write("gamma.lng", "");
    dir_.write("Beta.lng", "");
    dir_.write("alpha.lng", "");
    dir_.write("Italiano.LNG", "");   // the loader would never find it
    dir_.write("Polski.Lng", "");
    dir_.write(".Hidden.lng", "");    // hidden files are offered
    dir_.write("notes.txt", "");
    dir_.write("English.lng.bak", "");
    dir_.write("ReadOnly.lng", "");
    // Write permission is taken from owner, group and others, so that no class of user is left
    // with it.
    fs::permissions(dir_ / "ReadOnly.lng", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    fs::create_directory(dir_ / "Folder.lng");
    // The target is a writable language file that is listed itself, so what keeps this entry out
    // is that it is a link.
    fs::create_symlink(dir_ / "Beta.lng", dir_ / "Link.lng");

    form_->FormShow();
    // SL_Languages keeps the extension and the labels drop it. Sorting by plain character codes
    // would put Beta before alpha; here the case is ignored, and the dot of .Hidden comes before
    // the letters.
    EXPECT_EQ(form_->SL_Languages,
              (std::vector<std::string>{".Hidden.lng", "alpha.lng", "Beta.lng", "gamma.lng"}));
    EXPECT_EQ(shown_names(), (std::vector<std::string>{".Hidden", "alpha", "Beta", "gamma"}));
}

// A folder that does not exist is treated like an empty one: no entries and a page count of 0,
// with no error to handle.
TEST_F(OptionsForm, MissingLanguageFolderGivesAnEmptyList)
{
    Language_Dir = (dir_ / "none").string();
    form_->FormShow();
    EXPECT_TRUE(form_->SL_Languages.empty());
    EXPECT_EQ(form_->L_Page_Lang->text().toStdString(), "Page 1 / 0");
}

// Covers the three cases of a flag: a good picture of its own, none at all, and a file that cannot
// be decoded. The last two share the default flag, and without a default the picture is hidden.
TEST_F(OptionsForm, FlagPicturesFallBackToTheDefaultFlag)
{
    dir_.write("Deutsch.lng", "");
    dir_.write("Espanol.lng", "");
    dir_.write("Italiano.lng", "");
    write_bmp(dir_ / "Deutsch.bmp", Qt::red);
    dir_.write("Italiano.bmp", "not a picture");
    write_bmp(dir_ / "DefaultFlag.bmp", Qt::blue);

    // Reads the corner pixel of the picture in a slot, counted from 0; write_bmp fills the whole
    // picture with one colour, so that pixel identifies the file.
    auto colour_of = [this](int slot) {
        const QPixmap pm = form_->I_L[slot]->pixmap();
        return pm.toImage().pixelColor(0, 0);
    };
    form_->FormShow();
    ASSERT_EQ(shown_names(), (std::vector<std::string>{"Deutsch", "Espanol", "Italiano"}));
    for (int slot = 0; slot < 3; ++slot)
        EXPECT_FALSE(form_->I_L[slot]->isHidden()) << slot;
    EXPECT_EQ(colour_of(0), QColor(Qt::red));
    EXPECT_EQ(colour_of(1), QColor(Qt::blue));  // no flag of its own
    EXPECT_EQ(colour_of(2), QColor(Qt::blue));  // a flag that is no picture

    fs::remove(dir_ / "DefaultFlag.bmp");
    // The pictures are looked up anew on this call, so the removed default is noticed. Deutsch
    // keeps its own flag, while the other two slots lose the picture.
    form_->FormShow();
    EXPECT_FALSE(form_->I_L[0]->isHidden());
    EXPECT_TRUE(form_->I_L[1]->isHidden());
    EXPECT_TRUE(form_->I_L[2]->isHidden());
    EXPECT_FALSE(form_->L_L[1]->isHidden()); // the name stays
}

// --- picking a language -------------------------------------------------------

TEST_F(OptionsForm, PickingALanguageAsksFirst)
{
    dir_.write("Deutsch.lng", "");
    dir_.write("Italiano.lng", "");
    int relabelled = 0;
    // Counts the relabelling and does it for this form, since a hook that is set has to reach
    // Set_Lang() itself. Tests that leave the hook unset still see their captions change.
    form_->Change_Language = [&] {
        ++relabelled;
        form_->Set_Lang();
    };
    form_->show();

    tx::ui::testing::set_next_answer(tx::ui::Answer::No);
    // Index 1 of L_L is the second file, Italiano. LangClick counts the same slots from 1, so
    // LangClick(2) further down means the same entry.
    QTest::mouseClick(form_->L_L[1], Qt::LeftButton);
    ASSERT_EQ(tx::ui::testing::shown_messages().size(), 1u);
    EXPECT_EQ(tx::ui::testing::shown_messages()[0].text.toStdString(),
              "Do you want to change the Language from English to Italiano?");
    EXPECT_EQ(tx::ui::testing::shown_messages()[0].buttons, tx::ui::Buttons::YesNo);
    EXPECT_EQ(form_->Language_In_Use, "English");
    EXPECT_TRUE(loaded_.empty());
    EXPECT_EQ(relabelled, 0);

    // Yes on the picture: the texts of the new language are loaded while
    // Current_Language still names the former one afterwards.
    tx::ui::testing::set_next_answer(tx::ui::Answer::Yes);
    QTest::mouseClick(form_->I_L[1], Qt::LeftButton);
    EXPECT_EQ(loaded_, std::vector<std::string>{"Italiano"});
    EXPECT_EQ(Current_Language, "English");
    EXPECT_EQ(form_->Language_In_Use, "Italiano");
    EXPECT_EQ(relabelled, 1);
    EXPECT_EQ(form_->L_Sel_Lang->text().toStdString(), "Selected Language : Italiano");

    // The same language again is asked and reloaded.
    tx::ui::testing::set_next_answer(tx::ui::Answer::Yes);
    form_->LangClick(2);
    // The "from" name is taken from Language_In_Use, which is already Italiano, and not from
    // Current_Language, which is still English.
    EXPECT_EQ(tx::ui::testing::shown_messages().back().text.toStdString(),
              "Do you want to change the Language from Italiano to Italiano?");
    EXPECT_EQ(loaded_.size(), 2u);
}

// Page 2 of 8 files holds LangG and LangH. Slot index 1 there is entry 6 + 1 = 7 of the list,
// LangH; without the page offset it would be LangB. Picking leaves the page as it is.
TEST_F(OptionsForm, ASlotOnALaterPagePicksItsOwnEntry)
{
    add_languages(8);
    form_->show();
    form_->Btn_Next->click();
    tx::ui::testing::set_next_answer(tx::ui::Answer::Yes);
    QTest::mouseClick(form_->L_L[1], Qt::LeftButton);
    EXPECT_EQ(form_->Language_In_Use, "LangH");
    EXPECT_EQ(form_->L_Page_Lang->text().toStdString(), "Page 2 / 2");
}

TEST_F(OptionsForm, OkCommitsTheLanguageAndCancelKeepsTheFormerOne)
{
    dir_.write("Italiano.lng", "");
    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        // Each pass has to start from English, or the expected value of one pass could be left
        // over from the other.
        Current_Language = "English";
        form_->show();
        tx::ui::testing::set_next_answer(tx::ui::Answer::Yes);
        form_->LangClick(1);
        if (ok)
            form_->Btn_OK->click();
        else
            form_->Btn_Cancel->click();
        EXPECT_EQ(form_->result(), ok ? QDialog::Accepted : QDialog::Rejected);
        EXPECT_EQ(Current_Language, ok ? "Italiano" : "English");
        EXPECT_TRUE(form_->isHidden());
    }
}

TEST_F(OptionsForm, PickedLanguageRelabelsAtOnceAndOnlyOkKeepsIt)
{
    // A language file with a byte-order mark; the pilcrows keep the blanks.
    dir_.write("Italiano.lng", "\xEF\xBB\xBFSTR300 = Opzioni Software\r\n"
                               "STR305 = \xC2\xB6Pagina \xC2\xB6\r\n"
                               "STR313 = Annulla\r\n"
                               "STR304 = \xC2\xB6Lingua selezionata : \xC2\xB6\r\n");
    // The settings file lands in this folder, which is why Pallix.xml can be read back from dir_
    // below.
    Base_Dir = dir_.path().string();
    // The real loader replaces the recorder of SetUp, because this test checks texts that come out
    // of the file.
    form_->Language_Loader = [] { Load_Language(); };
    form_->show();
    tx::ui::testing::set_next_answer(tx::ui::Answer::Yes);
    form_->LangClick(1);
    EXPECT_EQ(form_->windowTitle().toStdString(), "Opzioni Software");
    EXPECT_EQ(form_->Btn_Cancel->text().toStdString(), "Annulla");
    // The caption is the text "Pagina " followed by "1 / 1". The blank at its end survives because
    // of the pilcrow behind it, which itself is not shown.
    EXPECT_EQ(form_->L_Page_Lang->text().toStdString(), "Pagina 1 / 1");
    EXPECT_EQ(form_->L_Sel_Lang->text().toStdString(), "Lingua selezionata : Italiano");
    EXPECT_EQ(Current_Language, "English");

    // Cancel: the texts stay, the settings keep the former language.
    form_->Btn_Cancel->click();
    // Cancel does not load the former texts again. What it protects is Current_Language, the value
    // that Save_Setting writes.
    EXPECT_EQ(Lang(313), "Annulla");
    ASSERT_TRUE(Save_Setting(Setting_File_Path()).ok);
    EXPECT_NE(dir_.read("Pallix.xml").find("<language>English</language>"), std::string::npos);

    // OK: the language is the one stored.
    form_->show();
    tx::ui::testing::set_next_answer(tx::ui::Answer::Yes);
    form_->LangClick(1);
    form_->Btn_OK->click();
    EXPECT_EQ(Current_Language, "Italiano");
    ASSERT_TRUE(Save_Setting(Setting_File_Path()).ok);
    EXPECT_NE(dir_.read("Pallix.xml").find("<language>Italiano</language>"), std::string::npos);
}

TEST_F(OptionsForm, LanguageRemovedAfterListingGivesEnglishTexts)
{
    dir_.write("Italiano.lng", "STR313 = Annulla\n");
    form_->Language_Loader = [] { Load_Language(); };
    form_->show();
    // Must come after show(), which has listed the file by now; removed earlier, the entry would
    // not be there to pick.
    fs::remove(dir_ / "Italiano.lng");
    tx::ui::testing::set_next_answer(tx::ui::Answer::Yes);
    form_->LangClick(1);
    EXPECT_EQ(form_->Btn_Cancel->text().toStdString(), "Cancel");
    // The pick still counts although the file is gone: the captions fall back to English, but the
    // form names Italiano as its choice.
    EXPECT_EQ(form_->Language_In_Use, "Italiano");
    EXPECT_EQ(form_->L_Sel_Lang->text().toStdString(), "Selected Language : Italiano");
    EXPECT_EQ(Current_Language, "English");
}

// --- connection and table options -----------------------------------------------

TEST_F(OptionsForm, ShowingTheFormTakesTheOptions)
{
    struct Row {
        bool internet, update, jump, dbl;
        bool update_enabled, check_enabled;
    } rows[] = {
        {false, false, false, false, false, false},
        {true, false, true, false, true, false},
        {false, true, false, true, false, false},
        {true, true, true, true, true, true},
    };
    form_->ensure_built();  // the page and the link are set before the first showing
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << r.internet << r.update << r.jump << r.dbl);
        Opt_Enable_Internet = r.internet;
        Opt_Enable_Update = r.update;
        Opt_Jump_Field_Tables = r.jump;
        Opt_Double_Click_Auto_Size = r.dbl;
        // Puts the form on another page and shows the link on purpose, so that the checks below
        // fail unless showing the form resets both.
        form_->PC_Options->setCurrentWidget(form_->TS_Soft_Settings);
        form_->LL_Check_Update->show();
        form_->show();
        EXPECT_EQ(form_->PC_Options->currentWidget(), form_->TS_Language);
        EXPECT_TRUE(form_->LL_Check_Update->isHidden());
        EXPECT_EQ(form_->CB_En_Con->isChecked(), r.internet);
        EXPECT_EQ(form_->CB_Update->isChecked(), r.update);
        EXPECT_EQ(form_->CB_Soft_Set_Jump_Table->isChecked(), r.jump);
        EXPECT_EQ(form_->CB_DoubleClick_Auto_Size->isChecked(), r.dbl);
        EXPECT_EQ(form_->CB_Update->isEnabled(), r.update_enabled);
        EXPECT_EQ(form_->Btn_Check_Update->isEnabled(), r.check_enabled);
        // Closes the form, since show() on a window that is still open would not take the options
        // of the next row.
        form_->Btn_Cancel->click();
    }
}

TEST_F(OptionsForm, InternetOptionDisablesTheUpdateOption)
{
    TUpdateTimer timer;
    // A check that does nothing, so a timer that fires during the test starts no real one.
    timer.set_check([] { return false; });
    form_->Timer_Update = &timer;
    Opt_Enable_Internet = true;
    Opt_Enable_Update = true;
    form_->show();

    form_->CB_En_Con->click(); // untick
    EXPECT_FALSE(form_->CB_Update->isEnabled());
    // Disabling the box keeps the user's choice, so ticking the internet option again brings the
    // update option back as it was.
    EXPECT_TRUE(form_->CB_Update->isChecked()); // the tick stays
    EXPECT_FALSE(form_->Btn_Check_Update->isEnabled());
    form_->Btn_OK->click();
    EXPECT_FALSE(Opt_Enable_Internet);
    EXPECT_TRUE(Opt_Enable_Update);
    // The timer needs both options: Opt_Enable_Update is stored as true here, yet the timer is off
    // because the internet option is not set.
    EXPECT_FALSE(timer.enabled());

    form_->show();
    form_->CB_En_Con->click(); // tick again
    EXPECT_TRUE(form_->CB_Update->isEnabled());
    EXPECT_TRUE(form_->Btn_Check_Update->isEnabled());
    form_->CB_Update->click(); // untick
    EXPECT_FALSE(form_->Btn_Check_Update->isEnabled());
    // Ticks the box again, so that OK below is pressed with both options on and has to start the
    // timer.
    form_->CB_Update->click();
    form_->Btn_OK->click();
    EXPECT_TRUE(timer.enabled());
    EXPECT_EQ(timer.interval(), 60000);
}

TEST_F(OptionsForm, OkStoresTheTableOptionsAndCancelNothing)
{
    for (bool ok : {false, true}) {
        // Both passes start from false, so one click means true in the form, and the stored value
        // equals ok: false after Cancel, true after OK.
        Opt_Jump_Field_Tables = Opt_Double_Click_Auto_Size = false;
        form_->show();
        form_->CB_Soft_Set_Jump_Table->click();
        form_->CB_DoubleClick_Auto_Size->click();
        (ok ? form_->Btn_OK : form_->Btn_Cancel)->click();
        EXPECT_EQ(Opt_Jump_Field_Tables, ok);
        EXPECT_EQ(Opt_Double_Click_Auto_Size, ok);
    }
}

TEST_F(OptionsForm, PagesHaveTheFormColour)
{
    form_->show();
    for (int i = 0; i < form_->PC_Options->count(); ++i) {
        form_->PC_Options->setCurrentIndex(i);
        QWidget* page = form_->PC_Options->widget(i);
        // The grab covers the whole form and contains just the page in front, so the page has to
        // be selected first and its corner point mapped to form coordinates.
        const QImage shot = form_->grab().toImage();
        // A corner of the page that holds no control.
        const QPoint at = page->mapTo(form_.get(), QPoint(page->width() - 4, page->height() - 4));
        EXPECT_EQ(shot.pixelColor(at), QColor(248, 247, 237)) << i;
    }
}

TEST_F(OptionsForm, CaptionsComeFromTheTexts)
{
    form_->ensure_built();
    form_->Set_Lang();
    EXPECT_EQ(form_->windowTitle().toStdString(), "Software Options");
    EXPECT_EQ(form_->L_SW_Code->text().toStdString(), "CFK9H98");
    EXPECT_EQ(form_->PC_Options->tabText(0).toStdString(), "Language");
    EXPECT_EQ(form_->PC_Options->tabText(1).toStdString(), "Connection Options");
    EXPECT_EQ(form_->PC_Options->tabText(2).toStdString(), "Software Settings");
    // The form is built but was never shown, so the folder has not been listed and the counter has
    // its starting value. Listing this empty folder would give "Page 1 / 0".
    EXPECT_EQ(form_->L_Page_Lang->text().toStdString(), "Page 1 / 1");
    EXPECT_EQ(form_->Btn_Check_Update->text().toStdString(), "Check Available Update");
    EXPECT_EQ(form_->CB_Update->text().toStdString(), "Check Software Update at Start of Program");

    // Changing a text alone does not alter a caption; Set_Lang() has to run. The blank at the end
    // is part of the text, as the form adds none before the number.
    Lang_Texts[305] = "Pagina ";
    Lang_Texts[313] = "Annulla";
    form_->Set_Lang();
    EXPECT_EQ(form_->L_Page_Lang->text().toStdString(), "Pagina 1 / 1");
    EXPECT_EQ(form_->Btn_Cancel->text().toStdString(), "Annulla");
}

// --- the manual version check ----------------------------------------------------------

TEST_F(OptionsForm, ManualCheckShowsWhatTheServerSaid)
{
    txtest::VersionServer server;
    setenv("TESSRIX_MAKER_WEB_SERVER", server.host().c_str(), 1);
    // With no getter installed the check makes a real HTTP request, which reaches the local server
    // named in the environment variable above.
    tx::version::set_http_getter(nullptr);
    tx::version::set_http_limits({1000ms, 1500ms});
    Product_Type = 300;
    Opt_Enable_Internet = Opt_Enable_Update = true;
    form_->show();

    const std::string failed = Could_Not_Check_Text();
    // The running version counts as at least 1.000 and below 1.001, so 1.000 and 0.000 are no
    // update. The third row offers a newer version with status 500, which shows that the status is
    // checked before the text is believed; the last has a good status but no version.
    struct Row {
        const char* answer;
        int status;
        std::string shown;
    } rows[] = {
        {"VER. 1.000", 200, "No Update Available"},
        {"VER. 0.000", 200, "No Update Available"},
        {"VER. 1.001", 500, failed},
        {"<html>portal</html>", 200, failed},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.answer);
        server.answer(r.answer, r.status);
        // Hidden before each click, so that a result left from the former row cannot pass for a
        // new one.
        form_->LL_Check_Update->hide();
        form_->Btn_Check_Update->click();
        EXPECT_FALSE(form_->LL_Check_Update->isHidden());
        EXPECT_EQ(form_->LL_Check_Update->text().toStdString(), r.shown);
        // These results are shown as plain text, so markup in them would not be rendered; the link
        // below appears when there is a newer version.
        EXPECT_EQ(form_->LL_Check_Update->textFormat(), Qt::PlainText);
    }
    EXPECT_NE(failed, "No Update Available");

    server.answer("VER. 1.001");
    form_->Btn_Check_Update->click();
    EXPECT_EQ(form_->LL_Check_Update->text().toStdString(),
              "<a href=\"http://" + server.host() +
                  "/Home/download/download.asp#GWK9H98\">New Version Available. Click Here for more Details</a>");
    // The request carries SW_Code, while the code at the end of the link begins with other
    // letters, so the two cannot be swapped.
    EXPECT_EQ(server.last_query(), "CFK9H98");

    std::vector<std::string> opened;
    // Has to be installed before the signal is emitted, or a real browser could be started. The
    // signal is sent directly, which spares finding the link's place in the label.
    tx::set_url_opener(std::make_unique<txtest::RecordingOpener>(opened));
    emit form_->LL_Check_Update->linkActivated("http://" + QString::fromStdString(server.host()) +
                                               "/Home/download/download.asp#GWK9H98");
    EXPECT_EQ(opened, std::vector<std::string>{"http://" + server.host() + "/Home/download/download.asp#GWK9H98"});
}

TEST_F(OptionsForm, ManualCheckWithoutAnAnsweringServerSaysSo)
{
    tx::version::set_http_getter(nullptr);
    // Short limits matter for the silent peer: nothing comes back from it, so the check ends when
    // they run out.
    tx::version::set_http_limits({1000ms, 1500ms});
    Opt_Enable_Internet = Opt_Enable_Update = true;
    form_->show();
    for (const std::string& host : {"127.0.0.1:" + std::to_string(txtest::closed_port())}) {
        setenv("TESSRIX_MAKER_WEB_SERVER", host.c_str(), 1);
        form_->Btn_Check_Update->click();
        EXPECT_EQ(form_->LL_Check_Update->text().toStdString(), Could_Not_Check_Text());
    }
    txtest::SilentPeer silent;
    setenv("TESSRIX_MAKER_WEB_SERVER", silent.host().c_str(), 1);
    form_->Btn_Check_Update->click();
    // A refused connection and a peer that says nothing end in the same outcome and text.
    EXPECT_EQ(form_->Last_Outcome, tx::version::Outcome::CouldNotCheck);
    EXPECT_EQ(form_->LL_Check_Update->text().toStdString(), Could_Not_Check_Text());

    // A language file may give the text of its own.
    Lang_Texts[322] = "Controllo non possibile";
    // The text is looked up at the time of the call, so an entry set after the form was shown
    // still replaces the built-in one.
    EXPECT_EQ(Could_Not_Check_Text(), "Controllo non possibile");
}

// The options form behind the main window's Options button.
class OptionsFromMainWindow : public CoreFormFixture {
protected:
    // The window and the form were locals of the test body and are destroyed by now, so the links
    // and globals that point at them are cleared before the base class does its own work.
    void TearDown() override
    {
        Links() = Subsystem_Links{};
        FSoftOptions = nullptr;
        FPallixeFirmWare = nullptr;
        CoreFormFixture::TearDown();
    }
};

TEST_F(OptionsFromMainWindow, OkWritesTheSettingsAndSwitchesTheTimerCancelNothing)
{
    Product_Type = 300;
    TFPallixeFirmWare w;
    FPallixeFirmWare = &w;
    // Declared after w, its parent, and so destroyed first, which takes it off the window's list
    // of children. The other way round, w would delete an object on the stack.
    TFSoftOptions options(&w);
    options.Timer_Update = w.Timer_Update;
    FSoftOptions = &options;
    // The Options button finds the form through this link; without it the click would open
    // nothing.
    Links().forms[Form_Id::FSoftOptions] = &options;
    const fs::path settings = dir / "Pallix.xml";

    tx::ui::testing::set_next_modal([](tx::ui::Form& f) {
        auto& o = static_cast<TFSoftOptions&>(f);
        // The internet box goes first: CB_Update is disabled until it is ticked, and a click on a
        // disabled box does nothing.
        o.CB_En_Con->click();
        o.CB_Update->click();
        o.Btn_Cancel->click();
    });
    w.Btn_Click("Btn_Opz");
    EXPECT_FALSE(fs::exists(settings));
    EXPECT_FALSE(w.Timer_Update->enabled());

    tx::ui::testing::set_next_modal([](tx::ui::Form& f) {
        auto& o = static_cast<TFSoftOptions&>(f);
        // Starts from unticked boxes again, because the cancelled round stored nothing and showing
        // the form takes the stored options anew.
        o.CB_En_Con->click();
        o.CB_Update->click();
        o.Btn_OK->click();
    });
    w.Btn_Click("Btn_Opz");
    const std::string xml = dir.read("Pallix.xml");
    EXPECT_NE(xml.find("<enable_internet>1</enable_internet>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<enable_update>1</enable_update>"), std::string::npos) << xml;
    EXPECT_TRUE(w.Timer_Update->enabled());
    EXPECT_EQ(w.Timer_Update->interval(), 60000);
}

TEST_F(OptionsFromMainWindow, PickedLanguageRelabelsTheMainWindowAtOnce)
{
    Product_Type = 300;
    TFPallixeFirmWare w;
    // No Language_Loader is set in this test, so the form's default one reads this file from the
    // LANGUAGE folder.
    dir.write("LANGUAGE/Italiano.lng", "STR13 = Opzioni\nSTR300 = Opzioni Software\n");
    TFSoftOptions options(&w);
    FPallixeFirmWare = &w;
    Links().forms[Form_Id::FSoftOptions] = &options;
    // Inside the lambda the name means the free function, which relabels the main window and then
    // the linked forms; the options form gets its texts through the link made above.
    options.Change_Language = [] { Change_Language(); };

    options.show();
    ASSERT_EQ(options.SL_Languages, std::vector<std::string>{"Italiano.lng"});
    tx::ui::testing::set_next_answer(tx::ui::Answer::Yes);
    options.LangClick(1);
    EXPECT_EQ(w.Btn_Opz->toolTip().toStdString(), "Opzioni");
    EXPECT_EQ(options.windowTitle().toStdString(), "Opzioni Software");
    // Both windows already show the new texts, but the stored language waits for OK.
    EXPECT_EQ(Current_Language, "English");
    options.Btn_Cancel->click();
}

} // namespace
