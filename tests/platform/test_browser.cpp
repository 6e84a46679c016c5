/*
 * Checks how a web address is handed to the system's browser, without starting one. One test swaps
 * in a recording opener and resets it; the others use the default opener with PATH pointing at a
 * script named xdg-open, which writes its arguments to a file that recorded() waits for.
 */
#include "platform/Browser.h"

#include "support/EnvGuard.h"
#include "support/RecordingOpener.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(UrlOpener, ATestOpenerReplacesTheDefaultUntilReset)
{
    std::vector<std::string> seen;
    tx::set_url_opener(std::make_unique<txtest::RecordingOpener>(seen));
    EXPECT_TRUE(tx::url_opener().open("https://example.invalid/product"));
    EXPECT_EQ(seen, std::vector<std::string>{"https://example.invalid/product"});

    tx::set_url_opener(nullptr);
    // A null result from the cast shows that the opener in use is no longer the recorder.
    EXPECT_EQ(dynamic_cast<txtest::RecordingOpener*>(&tx::url_opener()), nullptr);
    EXPECT_EQ(seen.size(), 1u);
}

// The default opener, with a stand-in xdg-open that records its arguments.
class DefaultOpener : public ::testing::Test {
protected:
    void SetUp() override
    {
        tx::set_url_opener(nullptr);
        const auto script = bin_ / "xdg-open";
        // The stream is a temporary, so the script is closed before it can be run. The list is
        // written under another name and moved into place, so recorded() cannot read half of it.
        // The sleep of 2 s outlasts the 1 s limit in the test, which exposes an opener that waits.
        std::ofstream(script) << "#!/bin/sh\n"
                                 "exec </dev/null >/dev/null 2>&1\n"
                                 "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.args.tmp\"\n"
                                 "mv \"$0.args.tmp\" \"$0.args\"\n"
                                 "sleep 2\n";
        fs::permissions(script, fs::perms::owner_all);
    }

    // The arguments the stand-in was given, once it wrote them.
    std::string recorded()
    {
        // Tries for about 5 s, then gives an empty string, which fails the caller's comparison.
        for (int i = 0; i < 500; ++i) {
            std::string args = bin_.read("xdg-open.args");
            if (!args.empty())
                return args;
            std::this_thread::sleep_for(10ms);
        }
        return {};
    }

    txtest::TempDir bin_;
    // Declared after bin_ because its initializer uses that path. The system folders stay on PATH
    // for the script's mv and sleep.
    txtest::EnvGuard path_{"PATH", bin_.path().string() + ":/usr/bin:/bin"};
};

TEST_F(DefaultOpener, PassesTheAddressAsOneArgumentAndReturnsAtOnce)
{
    // A shell would split this at the space and act on &, $(id) and ;. Coming back as one
    // unchanged line shows that none took part.
    const std::string url = "http://127.0.0.1/a b?x=1&y=$(id);z";
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_TRUE(tx::url_opener().open(url));
    EXPECT_LT(std::chrono::steady_clock::now() - t0, 1s) << "waited for the browser";
    EXPECT_EQ(recorded(), url + "\n");
}

TEST_F(DefaultOpener, RefusesAddressesThatLookLikeOptions)
{
    EXPECT_FALSE(tx::url_opener().open("--help"));
    EXPECT_FALSE(tx::url_opener().open(""));
    // Gives a wrongly started script time to leave its file before the check.
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(fs::exists(bin_ / "xdg-open.args"));
}

TEST(DefaultOpenerMissing, FailsWhenThereIsNoXdgOpen)
{
    txtest::TempDir empty;
    txtest::EnvGuard path("PATH", empty.path().string());
    tx::set_url_opener(nullptr);
    EXPECT_FALSE(tx::url_opener().open("http://127.0.0.1/"));
}

} // namespace
