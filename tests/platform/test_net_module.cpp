/*
 * Covers loading the network module as a shared library and what callers see when that fails. The
 * first test uses the module found beside the test program, the second hands load_module a series
 * of unusable files, and the third runs this same program again from a folder that has no module.
 * The failures are checked by their text, which has to give the full file name and the reason.
 */
#include "platform/HttpClient.h"
#include "platform/NetModule.h"
#include "platform/Pinning.h"
#include "platform/Process.h"

#include "support/EnvGuard.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

fs::path own_file()
{
    // The link leads to the running executable whatever the current folder or the name it was
    // started by.
    return fs::read_symlink("/proc/self/exe");
}

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

TEST(NetModule, LoadsTheModuleBesideTheProgram)
{
    const tx::net::Loaded& loaded = tx::net::module();
    // Stops the test here on failure, since the next line reads through the pointer.
    ASSERT_NE(loaded.api, nullptr) << loaded.error;
    EXPECT_EQ(loaded.api->interface_version, tx::net::kInterfaceVersion);
    EXPECT_EQ(&tx::net::module(), &loaded);  // loaded once
    // The module is what does the work behind the platform calls.
    const tx::net::GeneratedKey key = tx::net::generate_rsa_public_key(1024);
    EXPECT_TRUE(key.error.empty()) << key.error;
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(key.pem.rfind("-----BEGIN PUBLIC KEY-----\n", 0), 0u) << key.pem;
}

TEST(NetModule, AFileThatIsNoModuleIsRefusedWithItsNameAndTheReason)
{
    txtest::TempDir dir;
    struct Case {
        const char* what;
        fs::path file;
        std::string reason;  // part of the loader's text
    };
    // The files are written while this table is filled, so dir has to be declared before it. The
    // text file has 200 bytes, more than the 64 of a 64-bit ELF header, so it is refused for its
    // content; the empty file is refused for its length.
    const Case cases[] = {
        {"missing", dir / "libtx_net.so", "No such file or directory"},
        {"not a library", dir.write("text.so", std::string(200, 'x')), "invalid ELF header"},
        {"an empty file", dir.write("empty.so", ""), "too short"},
        {"a folder", dir.path(), "cannot read file data"},
        {"a relative path", "libtx_net.so", "not absolute"},
        {"another build's module", fs::path(TX_BINARY_DIR) / "fake_modules/libtx_fake_net_other_build.so",
         "it was built for another version of the programs"},
        {"no entry point", fs::path(TX_BINARY_DIR) / "fake_modules/libtx_fake_net_no_entry_point.so",
         "undefined symbol: tx_net_module_api"},
    };
    for (const Case& c : cases) {
        const tx::net::Loaded loaded = tx::net::load_module(c.file);
        EXPECT_EQ(loaded.api, nullptr) << c.what;
        EXPECT_TRUE(contains(loaded.error, "The network module " + c.file.string() + " cannot be loaded: "))
            << c.what << ": " << loaded.error;
        EXPECT_TRUE(contains(loaded.error, c.reason)) << c.what << ": " << loaded.error;
    }
}

// Run twice: here it starts a copy of this program in a folder without the
// module; in that copy (the variable set) it checks what every network call
// gives there.
TEST(NetModule, WithoutTheModuleEveryCallFailsNamingIt)
{
    constexpr const char* child = "TX_TEST_NET_MODULE_ABSENT";
    // The variable decides which role this process plays. Without it the copy would take the lower
    // half as well and start another copy.
    if (std::getenv(child)) {
        const std::string file = (own_file().parent_path() / tx::net::module_file_name()).string();
        const std::string why = "The network module " + file + " cannot be loaded: ";
        tx::http::Client client;
        for (int round = 0; round < 2; ++round) {  // the second request fails alike
            const tx::http::Response r = client.get("http://127.0.0.1:9/");
            EXPECT_EQ(r.outcome, tx::http::Outcome::Other);
            EXPECT_TRUE(contains(r.error, why)) << r.error;
            EXPECT_TRUE(contains(r.error, "No such file or directory")) << r.error;
        }
        client.abort();  // no transport: nothing to shut down
        EXPECT_EQ(tx::http::key_fingerprint_of_pem("-----BEGIN CERTIFICATE-----\n"), "");
        const tx::net::GeneratedKey key = tx::net::generate_rsa_public_key(2048);
        EXPECT_TRUE(key.pem.empty());
        EXPECT_TRUE(contains(key.error, why)) << key.error;
        return;
    }

    txtest::TempDir dir;
    // The copy needs its own path in the empty folder, because the module is looked for beside the
    // program. A symbolic link would not do: /proc/self/exe would resolve to the original folder.
    // A hard link is cheap but cannot cross file systems, hence the fallback to copying.
    const fs::path copy = dir / own_file().filename().string();
    std::error_code ec;
    fs::create_hard_link(own_file(), copy, ec);
    if (ec)
        fs::copy_file(own_file(), copy);
    ASSERT_FALSE(fs::exists(dir / tx::net::module_file_name()));

    // Has to be set before the start so that the child inherits it.
    const txtest::EnvGuard absent(child, "1");
    tx::Process p;
    ASSERT_TRUE(p.start(copy, {"--gtest_filter=NetModule.WithoutTheModuleEveryCallFailsNamingIt"}, dir.path()).ok);
    ASSERT_TRUE(p.wait_for(std::chrono::seconds(60)));
    // Failed expectations in the child give a non-zero exit code, so 0 means that its checks held.
    EXPECT_EQ(p.exit_code(), std::optional<int>(0)) << "the copy without the module failed (its output is above)";
}

} // namespace
