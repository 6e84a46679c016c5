/*
 * Checks where the program looks for its folders and how paths and file names are judged.
 * Environment variables are set for one scope at a time through EnvGuard, and the folder functions
 * are then asked again, so an answer must follow the current environment. The remaining tests use
 * a temporary folder for creating directories and resolving links, and a table of names for the
 * bare file name rule.
 */
#include "platform/Folders.h"

#include "support/TempDir.h"
#include "support/EnvGuard.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace {

namespace fs = std::filesystem;
namespace folders = tx::folders;

using txtest::EnvGuard;

TEST(BaseDir, IsTheProgramFolderUnlessOverridden)
{
    {
        EnvGuard env("TESSRIX_BASE_DIR", std::nullopt);
        EXPECT_EQ(fs::canonical(folders::base_dir()), fs::canonical(fs::path(TX_BINARY_DIR) / "bin"));
    }
    {
        // An override that is set but empty counts as not set.
        EnvGuard env("TESSRIX_BASE_DIR", "");
        EXPECT_EQ(fs::canonical(folders::base_dir()), fs::canonical(fs::path(TX_BINARY_DIR) / "bin"));
    }
    txtest::TempDir dir;
    EnvGuard env("TESSRIX_BASE_DIR", dir.path().string());
    EXPECT_EQ(folders::base_dir(), dir.path());
    // The programs themselves stay where they are.
    EXPECT_EQ(fs::canonical(folders::program_dir()), fs::canonical(fs::path(TX_BINARY_DIR) / "bin"));
}

struct XdgCase {
    const char* name;
    std::optional<std::string> xdg;  // value of both XDG variables
    const char* cache;               // expected, with HOME=/home/tester
    const char* config;
};

// Both variables get the same value in each case, so the default shows which function answered:
// .cache or .config under HOME. A relative value is ignored, as the XDG rules ask.
class UserDirs : public ::testing::TestWithParam<XdgCase> {};

TEST_P(UserDirs, FollowTheXdgRules)
{
    EnvGuard home("HOME", "/home/tester");
    EnvGuard cache("XDG_CACHE_HOME", GetParam().xdg);
    EnvGuard config("XDG_CONFIG_HOME", GetParam().xdg);
    EXPECT_EQ(folders::user_cache_dir(), fs::path(GetParam().cache));
    EXPECT_EQ(folders::user_config_dir(), fs::path(GetParam().config));
}

// The case names become part of the test names, where GoogleTest allows only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, UserDirs,
    ::testing::Values(XdgCase{"Unset", std::nullopt, "/home/tester/.cache", "/home/tester/.config"},
                      XdgCase{"Empty", "", "/home/tester/.cache", "/home/tester/.config"},
                      XdgCase{"RelativeIsIgnored", "rel/dir", "/home/tester/.cache", "/home/tester/.config"},
                      XdgCase{"Absolute", "/var/xdg", "/var/xdg", "/var/xdg"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CreateDir, CreatesOneLevelOnly)
{
    txtest::TempDir dir;
    dir.write("file", "x");

    EXPECT_TRUE(folders::create_dir(dir / "MASTER"));
    EXPECT_TRUE(fs::is_directory(dir / "MASTER"));
    EXPECT_TRUE(folders::create_dir(dir / "MASTER")) << "an existing folder is fine";

    EXPECT_FALSE(folders::create_dir(dir / "a" / "b")) << "the parent is missing";
    // A refused call must not leave the missing parent behind.
    EXPECT_FALSE(fs::exists(dir / "a"));

    EXPECT_FALSE(folders::create_dir(dir / "file")) << "a file is not a folder";
    EXPECT_FALSE(folders::create_dir(""));
}

TEST(CanonicalOrAbsolute, SameFileGivesSamePath)
{
    txtest::TempDir dir;
    // The temporary folder may itself be reached through a link, so the expected paths start from
    // its resolved form.
    const auto real = fs::canonical(dir.path());
    fs::create_directory(dir / "real");
    dir.write("real/f.xml", "x");
    fs::create_directory_symlink(dir / "real", dir / "link");

    EXPECT_EQ(folders::canonical_or_absolute(dir / "link" / "f.xml"), real / "real" / "f.xml");
    EXPECT_EQ(folders::canonical_or_absolute(dir / "real" / "." / "f.xml"), real / "real" / "f.xml");
    // not there yet: the existing part is resolved, the rest kept
    EXPECT_EQ(folders::canonical_or_absolute(dir / "link" / "new.xml"), real / "real" / "new.xml");
    // The folder "no" does not exist, so nothing on disk can resolve it; the ".." cancels it by
    // name, and link/no/../new.xml becomes real/new.xml.
    EXPECT_EQ(folders::canonical_or_absolute(dir / "link" / "no" / ".." / "new.xml"),
              real / "real" / "new.xml");
    // relative paths are taken from the current folder
    EXPECT_EQ(folders::canonical_or_absolute("surely-missing.xml"),
              fs::canonical(fs::current_path()) / "surely-missing.xml");
}

// The name is a std::string and not a char pointer because one case holds a NUL byte.
struct NameCase {
    std::string name;
    bool bare;
};

class BareFileName : public ::testing::TestWithParam<NameCase> {};

TEST_P(BareFileName, AcceptsOnlyASingleName)
{
    EXPECT_EQ(folders::is_bare_file_name(GetParam().name), GetParam().bare) << GetParam().name;
}

// Names that merely contain or start with dots pass; only "." and ".." themselves are refused.
// Backslashes are refused too, although Linux allows them in names. The last case has 4 bytes, x,
// NUL, / and y: a check that stopped at the NUL would see just "x" and accept it.
INSTANTIATE_TEST_SUITE_P(
    Cases, BareFileName,
    ::testing::Values(NameCase{"cert.pem", true}, NameCase{"GSDML-V2.3-x.xml", true},
                      NameCase{"..hidden", true}, NameCase{"a..b", true}, NameCase{" ", true},
                      NameCase{"", false}, NameCase{".", false}, NameCase{"..", false},
                      NameCase{"/etc/passwd", false}, NameCase{"../x.pem", false},
                      NameCase{"dir/x.pem", false}, NameCase{"x/", false},
                      NameCase{"..\\x.pem", false}, NameCase{"C:\\x.pem", false},
                      NameCase{std::string("x\0/y", 4), false}));

} // namespace
