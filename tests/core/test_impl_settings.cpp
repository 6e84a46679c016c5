/*
 * Checks where a setting takes its value from: an override set by a test comes first, then the
 * environment, then tessrix.conf in the base folder, then the built-in default.
 */
#include "support/EnvGuard.h"
#include "support/TempDir.h"
#include "platform/Settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <fstream>
#include <iterator>

namespace {

// Points the base folder at an empty temporary one, so a configuration file on the machine has no
// influence.
class ImplSettings : public ::testing::Test {
protected:
    void SetUp() override
    {
        base_dir_.emplace("TESSRIX_BASE_DIR", dir.path().string());
        maker_.emplace("TESSRIX_MAKER_WEB_SERVER", std::nullopt);
        tx::settings::reload();
    }
    void TearDown() override
    {
        // The environment is restored before the final reload, so later tests do not keep values
        // read from the temporary folder.
        maker_.reset();
        base_dir_.reset();
        tx::settings::testing::clear_overrides();
        tx::settings::reload();
    }
    txtest::TempDir dir;
    std::optional<txtest::EnvGuard> base_dir_, maker_;
};

TEST_F(ImplSettings, EnvironmentWinsOverFileWinsOverDefault)
{
    const std::string builtin = tx::settings::get(tx::settings::Setting::Maker_Web_Server);
    EXPECT_FALSE(builtin.empty());

    // Only the third line counts. Blanks and the carriage return around its value are dropped, and
    // the remark, the unknown key and the line without an equals sign do no harm.
    dir.write("tessrix.conf", "# hosts\n\n  Maker_Web_Server =  127.0.0.1:9000  \r\nUnknown = x\nno equals\n");
    tx::settings::reload();
    EXPECT_EQ(tx::settings::get(tx::settings::Setting::Maker_Web_Server), "127.0.0.1:9000");

    // No reload follows: the environment is consulted at each get, while a changed file needs a
    // reload.
    setenv("TESSRIX_MAKER_WEB_SERVER", "127.0.0.1:9001", 1);
    EXPECT_EQ(tx::settings::get(tx::settings::Setting::Maker_Web_Server), "127.0.0.1:9001");

    tx::settings::testing::set_override(tx::settings::Setting::Maker_Web_Server, "127.0.0.1:9002");
    EXPECT_EQ(tx::settings::get(tx::settings::Setting::Maker_Web_Server), "127.0.0.1:9002");
}

TEST_F(ImplSettings, UnknownFileKeysAreIgnoredAndEveryKeyHasADefault)
{
    dir.write("tessrix.conf", "Unknown = x\n");
    tx::settings::reload();
    for (const tx::settings::Key& k : tx::settings::keys()) {
        EXPECT_NE(std::string(k.description), "") << k.name;
        EXPECT_EQ(tx::settings::get(k.id), k.default_value) << k.name;
        EXPECT_STREQ(tx::settings::name(k.id), k.name);
    }
    EXPECT_EQ(tx::settings::env_name("Maker_Web_Server"), "TESSRIX_MAKER_WEB_SERVER");
}

// Every key is listed in the README's table of settings.
TEST_F(ImplSettings, EveryKeyIsDocumented)
{
    std::ifstream in(std::string(TX_SOURCE_DIR) + "/README.md");
    ASSERT_TRUE(in) << "README.md";
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::string readme((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const tx::settings::Key& k : tx::settings::keys())
        EXPECT_NE(readme.find("`" + std::string(k.name) + "`"), std::string::npos) << k.name;
}

} // namespace
