/*
 * Checks the periodic search for a newer version: a timer that runs only while the internet and
 * update options are both on, and a download link that follows the latest result. The check itself
 * is a replaceable function. The fixture supplies one that counts its calls and returns a preset
 * answer, and the tests call Timer_UpdateTimer() in place of a tick, so nothing has to wait. Later
 * tests use the real check with a local server, and the main window with its own running timer.
 */
#include "CoreFormFixture.h"
#include "core/UComon.h"
#include "core/UPallixeFirmWare.h"
#include "core/ULanguage.h"
#include "core/UUpdateTimer.h"
#include "core/UVersionCheck.h"
#include "platform/Browser.h"
#include "test_version_server.h"

#include "support/RecordingOpener.h"

#include <QCoreApplication>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

namespace v = tx::version;

class UpdateTimer : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Tests change this global and others in the same process read it, so TearDown() puts it
        // back.
        saved_type_ = Product_Type;
        Reset_Globals();
        // The link caption is made from the language texts, so they have to be loaded before a
        // check runs.
        Init_Lang_Default();
        setenv("TESSRIX_MAKER_WEB_SERVER", "maker.test", 1);
        // The function reads answer_ when it runs, so a test can change the result between two
        // ticks.
        timer_.set_check([this] {
            ++asked_;
            return answer_;
        });
    }
    void TearDown() override
    {
        Product_Type = saved_type_;
        unsetenv("TESSRIX_MAKER_WEB_SERVER");
        // The recording opener writes into a vector that belongs to a single test, so it must not
        // stay installed afterwards.
        tx::set_url_opener(nullptr);
        Reset_Globals();
    }
    TUpdateTimer timer_;
    bool answer_ = false;
    int asked_ = 0;
    int saved_type_ = 0;
};

TEST_F(UpdateTimer, StartsOffWithTheFirstInterval)
{
    EXPECT_FALSE(timer_.enabled());
    // In milliseconds: the first check comes one minute after the timer is switched on.
    EXPECT_EQ(timer_.interval(), 60000);
    EXPECT_FALSE(timer_.link_visible());
}

TEST_F(UpdateTimer, RunsOnlyWhenBothOptionsAreOn)
{
    struct Row {
        bool internet, update, enabled;
    } rows[] = {{false, false, false}, {true, false, false}, {false, true, false}, {true, true, true}};
    for (const Row& r : rows) {
        timer_.Switch(r.internet, r.update);
        EXPECT_EQ(timer_.enabled(), r.enabled) << r.internet << r.update;
        // Back to off, so each row starts from a stopped timer and not from the state of the row
        // before.
        timer_.Switch(false, false);
    }
    // Switch() only starts or stops the timer. Even with both options on, the first check waits
    // for the interval.
    EXPECT_EQ(asked_, 0);
}

TEST_F(UpdateTimer, EachCheckRearmsWithTwoHoursWhateverTheResult)
{
    Product_Type = 300;
    timer_.Switch(true, true);
    // This order shows the link staying after a repeated true, going with false and coming back.
    for (bool newer : {true, true, false, true, false}) {
        answer_ = newer;
        timer_.Timer_UpdateTimer();
        EXPECT_TRUE(timer_.enabled());
        EXPECT_EQ(timer_.interval(), 7200000);
        EXPECT_EQ(timer_.link_visible(), newer);
    }
    EXPECT_EQ(asked_, 5);
}

TEST_F(UpdateTimer, NewerVersionShowsTheDownloadLinkOfTheProductType)
{
    for (auto [type, anchor] : {std::pair{300, "#GWK9H98"}, std::pair{23, "#GWK9C23"}, std::pair{131, "#GWK9G69"}}) {
        // The type changes while the same timer lives on, so each check has to build the caption
        // anew from the current Product_Type.
        Product_Type = type;
        answer_ = true;
        timer_.Timer_UpdateTimer();
        EXPECT_EQ(timer_.link_caption().toStdString(),
                  std::string("<a href=\"http://maker.test/Home/download/download.asp") + anchor +
                      "\">New Version Available. Click Here for more Details</a>");
    }
}

TEST_F(UpdateTimer, SwitchingKeepsTheIntervalItHas)
{
    timer_.Switch(true, true);
    // Stopping does not reset the interval. It is 60000 until the first check and 7200000 after
    // it, so turning an option off and on does not bring the short first wait back.
    timer_.Switch(true, false);
    EXPECT_FALSE(timer_.enabled());
    timer_.Switch(true, true);
    EXPECT_EQ(timer_.interval(), 60000); // no check yet

    timer_.Timer_UpdateTimer();
    timer_.Switch(false, true);
    EXPECT_FALSE(timer_.enabled());
    timer_.Switch(true, true);
    EXPECT_TRUE(timer_.enabled());
    EXPECT_EQ(timer_.interval(), 7200000);
}

TEST_F(UpdateTimer, LabelFollowsTheLinkAndItsClickOpensTheAddress)
{
    std::vector<std::string> opened;
    tx::set_url_opener(std::make_unique<txtest::RecordingOpener>(opened, false)); // failing: not reported
    QLabel label;
    // Hidden by hand first, so a label found showing later was shown by the timer.
    label.hide();
    timer_.attach_link(&label);
    Product_Type = 300;

    answer_ = true;
    timer_.Timer_UpdateTimer();
    EXPECT_FALSE(label.isHidden());
    EXPECT_EQ(label.text(), timer_.link_caption());

    // The text stays in the language of the check that made it.
    Lang_Texts[19] = "Nuova versione";
    answer_ = false;
    timer_.Timer_UpdateTimer();
    EXPECT_TRUE(label.isHidden());
    EXPECT_NE(label.text().indexOf("New Version Available"), -1);

    // Emitting the signal stands in for a click. The opener has to receive exactly the address
    // that the signal carries.
    emit label.linkActivated("http://maker.test/Home/download/download.asp#GWK9H98");
    EXPECT_EQ(opened, std::vector<std::string>{"http://maker.test/Home/download/download.asp#GWK9H98"});
}

// The real check against a web server on 127.0.0.1.
TEST_F(UpdateTimer, RealCheckAgainstTestServer)
{
    txtest::VersionServer server;
    // Replaces the name set in SetUp(). The variable is read again for each check, which lets the
    // test point it at a closed port later.
    setenv("TESSRIX_MAKER_WEB_SERVER", server.host().c_str(), 1);
    v::set_http_getter(nullptr);
    v::set_http_limits({std::chrono::milliseconds(1000), std::chrono::milliseconds(1500)});
    // A separate timer is needed because timer_ already has the counting function in place of the
    // real check.
    TUpdateTimer timer; // the default check
    Product_Type = 300;
    timer.Switch(true, true);

    server.answer("VER. 1.001");
    timer.Timer_UpdateTimer();
    EXPECT_TRUE(timer.link_visible());
    EXPECT_NE(timer.link_caption().indexOf("/Home/download/download.asp#GWK9H98\""), -1);
    // The query carries the CFK code of the product type, whereas the link above uses its GWK code
    // as the anchor.
    EXPECT_EQ(server.last_query(), "CFK9H98");

    // A server that cannot be reached hides the link; the next check is two hours later.
    setenv("TESSRIX_MAKER_WEB_SERVER", ("127.0.0.1:" + std::to_string(txtest::closed_port())).c_str(), 1);
    timer.Timer_UpdateTimer();
    EXPECT_FALSE(timer.link_visible());
    EXPECT_TRUE(timer.enabled());
    EXPECT_EQ(timer.interval(), 7200000);
    // The limits apply to the whole process and TearDown() does not restore them, so it happens
    // here.
    v::set_http_limits({});
}

// The main window holds the check on its Timer_Update and shows LL_Update.
class MainWindowUpdateCheck : public CoreFormFixture {};

TEST_F(MainWindowUpdateCheck, TimerOfTheWindowRunsTheCheckAndShowsTheLink)
{
    // Has to be on disk before the window is built, because its timer is expected to be running
    // right after construction.
    dir.write("Pallix.xml", "<Conf_Settings><lastinternet><enable_internet>1</enable_internet>"
                            "<enable_update>1</enable_update></lastinternet></Conf_Settings>");
    setenv("TESSRIX_MAKER_WEB_SERVER", "maker.test", 1);
    Product_Type = 300;
    TFPallixeFirmWare w;
    TUpdateTimer& t = *w.Timer_Update;
    EXPECT_TRUE(t.enabled());
    EXPECT_EQ(t.interval(), 60000);
    // isHidden() tells the label's own state. isVisible() would also depend on the window being
    // shown, which this test does not do.
    EXPECT_TRUE(w.LL_Update->isHidden());

    int asked = 0;
    t.set_check([&] {
        ++asked;
        return true;
    });
    // Let the window's own timer fire once, without the minute.
    t.timer()->start(0);
    // Ends with the first check, or after 50 rounds, so a timer that never fires gives a failed
    // test and not an endless loop.
    for (int i = 0; i < 50 && asked == 0; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(w.LL_Update->isHidden());
    EXPECT_EQ(w.LL_Update->text().toStdString(),
              "<a href=\"http://maker.test/Home/download/download.asp#GWK9H98\">"
              "New Version Available. Click Here for more Details</a>");
    EXPECT_EQ(t.interval(), 7200000);
    EXPECT_TRUE(t.enabled());
    unsetenv("TESSRIX_MAKER_WEB_SERVER");
}

} // namespace
