/*
 * Runs the key functions against small shell scripts that take the place of ssh-keygen and checks
 * the folder they leave behind. The fixture puts an old key pair into the target folder before
 * each test, and a test then installs one script and calls Generate_SandBox_Keys with a time
 * limit. Success must swap both files and return the new public key; a failed run must leave the
 * old pair byte for byte and no temporary folder. The last two tests cover the search for a
 * generator and the check for existing keys.
 */
#include "pargen/UParGenFiles.h"

#include "support/EnvGuard.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;
using namespace pargen;
using namespace std::chrono_literals;

namespace {

// Stand-in generators. Each records its arguments one a line beside itself.
const char* Good = R"(#!/bin/sh
dir=$(dirname "$0")
: > "$dir/args"
for a in "$@"; do printf '%s\n' "$a" >> "$dir/args"; done
while [ $# -gt 0 ]; do
  if [ "$1" = "-f" ]; then key="$2"; fi
  shift
done
printf 'PRIVATE-NEW\n' > "$key"
printf 'ssh-ed25519 AAAANEW sandbox\n' > "$key.pub"
)";

// Leaves only a public half behind and exits with 3, so a caller that copied whatever files it
// found would damage the old pair.
const char* Fails = R"(#!/bin/sh
while [ $# -gt 0 ]; do
  if [ "$1" = "-f" ]; then key="$2"; fi
  shift
done
printf 'ssh-ed25519 HALF sandbox\n' > "$key.pub"
exit 3
)";

// Ends with status 0, since its last printf succeeds; only the absent .pub file shows that the run
// was no good.
const char* Only_Private = R"(#!/bin/sh
while [ $# -gt 0 ]; do
  if [ "$1" = "-f" ]; then key="$2"; fi
  shift
done
printf 'PRIVATE\n' > "$key"
)";

// With exec the shell becomes the sleep, so ending the started process ends the sleep too and no
// child runs on.
const char* Hangs = "#!/bin/sh\nexec sleep 30\n";

struct Keys : ::testing::Test {
    txtest::TempDir tmp;
    fs::path keygen_dir;
    fs::path target;

    void SetUp() override
    {
        keygen_dir = tmp.path() / "SSH_Keygen";
        target = tmp.path() / "keys";
        fs::create_directories(keygen_dir);
        fs::create_directories(target);
        tmp.write("keys/id_rsa", "PRIVATE-OLD");
        tmp.write("keys/id_rsa.pub", "ssh-ed25519 AAAAOLD sandbox\n");
    }
    fs::path generator(const char* script, const char* name = "ssh-keygen")
    {
        const fs::path p = tmp.write(std::string("SSH_Keygen/") + name, script);
        fs::permissions(p, fs::perms::owner_all);
        return p;
    }
    // The count of 2 also covers hidden entries, because directory_iterator lists them: a
    // forgotten .sandbox-keys- folder would make it 3.
    void expect_old_pair_and_no_leftovers()
    {
        EXPECT_EQ(tmp.read("keys/id_rsa"), "PRIVATE-OLD");
        EXPECT_EQ(tmp.read("keys/id_rsa.pub"), "ssh-ed25519 AAAAOLD sandbox\n");
        EXPECT_EQ(std::distance(fs::directory_iterator(target), fs::directory_iterator()), 2);
    }
};

} // namespace

TEST_F(Keys, SuccessfulGeneratorReplacesThePairAndGivesThePublicKey)
{
    const fs::path keygen = generator(Good);
    const Keygen_Result r = Generate_SandBox_Keys(keygen, target, 10s);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.public_key, "ssh-ed25519 AAAANEW sandbox\n");
    EXPECT_EQ(tmp.read("keys/id_rsa"), "PRIVATE-NEW\n");
    EXPECT_EQ(tmp.read("keys/id_rsa.pub"), "ssh-ed25519 AAAANEW sandbox\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(target), fs::directory_iterator()), 2);

    // One argument each, the empty passphrase included; the key path lies in
    // a temporary folder inside the chosen one.
    const std::string args = tmp.read("SSH_Keygen/args");
    // The temporary folder's name ends in a part the test cannot know, so only the text up to that
    // point is compared, and the rest is searched for below.
    const std::string expected_start = "-t\ned25519\n-C\nsandbox\n-f\n" + target.string() + "/.sandbox-keys-";
    EXPECT_EQ(args.substr(0, expected_start.size()), expected_start) << args;
    // The script prints each argument with a newline, so the empty passphrase after -N shows up as
    // an empty line. Had it been dropped, -b would follow -N directly.
    EXPECT_NE(args.find("/id_rsa\n-N\n\n-b\n256\n"), std::string::npos) << args;
}

TEST_F(Keys, FailingGeneratorKeepsTheOldPair)
{
    const Keygen_Result r = Generate_SandBox_Keys(generator(Fails), target, 10s);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.find("exit code 3"), std::string::npos) << r.message;
    EXPECT_TRUE(r.public_key.empty());
    expect_old_pair_and_no_leftovers();
}

TEST_F(Keys, GeneratorThatWritesOneFileKeepsTheOldPair)
{
    const Keygen_Result r = Generate_SandBox_Keys(generator(Only_Private), target, 10s);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.message.empty());
    expect_old_pair_and_no_leftovers();
}

TEST_F(Keys, HangingGeneratorIsStoppedAtTheTimeLimit)
{
    const auto start = std::chrono::steady_clock::now();
    const Keygen_Result r = Generate_SandBox_Keys(generator(Hangs), target, 300ms);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.find("did not finish"), std::string::npos) << r.message;
    // Far above the 300 ms limit to allow for a slow machine, yet far below the 30 s the script
    // would sleep.
    EXPECT_LT(took, 5s);
    expect_old_pair_and_no_leftovers();
}

TEST_F(Keys, MissingGeneratorOrFolderIsReported)
{
    Keygen_Result r = Generate_SandBox_Keys({}, target, 1s);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.message.empty());
    // The generator works here, so the failure can only come from the folder, which must not be
    // created on the way.
    r = Generate_SandBox_Keys(generator(Good), tmp.path() / "nowhere", 1s);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.message.empty());
    EXPECT_FALSE(fs::exists(tmp.path() / "nowhere"));
}

TEST_F(Keys, GeneratorIsTheOwnOneFirstThenTheSystems)
{
    fs::create_directories(tmp.path() / "bin");
    const fs::path system_one = tmp.write("bin/ssh-keygen", Good);
    fs::permissions(system_one, fs::perms::owner_all);
    tmp.write("bin2/ssh-keygen", Good);  // not executable: skipped
    // The order matters: the relative entry and the file without execute permission come before
    // the usable one, so the search has to pass over both to reach bin.
    txtest::EnvGuard path("PATH", "relative:" + (tmp.path() / "bin2").string() + ":" + (tmp.path() / "bin").string());

    EXPECT_EQ(Find_SSH_Keygen(keygen_dir), system_one);  // nothing of our own yet
    const fs::path own = generator(Good);
    EXPECT_EQ(Find_SSH_Keygen(keygen_dir), own);
    EXPECT_EQ(Find_SSH_Keygen({}), system_one);

    // Now the only candidate on PATH is the one that cannot be run, and the own folder does not
    // exist either; the result is an empty path.
    txtest::EnvGuard bin2_only("PATH", (tmp.path() / "bin2").string());
    EXPECT_EQ(Find_SSH_Keygen(tmp.path() / "empty"), fs::path());
}

TEST_F(Keys, PresenceOfEitherFile)
{
    EXPECT_TRUE(Keys_Present(target));
    fs::remove(target / "id_rsa");
    EXPECT_TRUE(Keys_Present(target));  // only the public key left
    fs::remove(target / "id_rsa.pub");
    EXPECT_FALSE(Keys_Present(target));
    tmp.write("keys/id_rsa", "P");
    EXPECT_TRUE(Keys_Present(target));
}
