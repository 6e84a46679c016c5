/*
 * Checks the helpers behind a firmware update: reading and comparing versions, picking an entry
 * from a JSON version list, filling message texts, keeping log rows, loading settings and rounding
 * upload progress. Most tests walk a table of inputs and expected results and print the input or
 * row name on a mismatch. The settings test sets overrides that later loads would see, so it
 * clears them after use.
 */
#include "netflasher/UComon.h"
#include "netflasher/UVersions.h"
#include "netflasher/UpdateUi.h"

#include <gtest/gtest.h>

using namespace nf;

TEST(SplitVersion, Cases)
{
    // The numbers are checked on failing rows too, where -1 marks a part that was not read. The
    // minor part needs a dot after it, so "1.0" gives 1, -1, -1, while "-1.2.3" loses just its
    // major part. A suffix after the patch is dropped: "2.0.15-rc1" has patch 15.
    struct Case {
        const char* text;
        bool ok;
        std::int64_t major, minor, patch;
    } cases[] = {
        {"1.2.3", true, 1, 2, 3},
        {" 1 . 2 . 3 ", true, 1, 2, 3},
        {"2.0.15-rc1", true, 2, 0, 15},
        {"2.0.15 - beta-2", true, 2, 0, 15},
        {"10.20.300", true, 10, 20, 300},
        {"1.2.3.4", false, 1, 2, -1},
        {"1.0", false, 1, -1, -1},
        {"1", false, -1, -1, -1},
        {"", false, -1, -1, -1},
        {"a.b.c", false, -1, -1, -1},
        {"1.2.x", false, 1, 2, -1},
        {"-1.2.3", false, -1, 2, 3},
        {"1.2.-rc", false, 1, 2, -1},
    };
    for (const auto& c : cases) {
        TVersionParts p;
        EXPECT_EQ(Split_Version(c.text, p), c.ok) << c.text;
        EXPECT_EQ(p.major, c.major) << c.text;
        EXPECT_EQ(p.minor, c.minor) << c.text;
        EXPECT_EQ(p.patch, c.patch) << c.text;
    }
}

TEST(IsNewerVersion, Cases)
{
    // The comparison is strict and ignores a suffix, so 1.2.3-rc1 is not newer than 1.2.3. If
    // either text does not split, the answer is false, whichever side it is on, as the two rows
    // with "1.0" show.
    struct Case {
        const char* a;
        const char* b;
        bool newer;
    } cases[] = {
        {"1.10.0", "1.9.9", true},
        {"1.0.0", "1.0.0", false},
        {"1.0.1", "1.0.0", true},
        {"1.0.0", "1.0.1", false},
        {"2.0.0", "1.99.99", true},
        {"1.0", "0.0.1", false},
        {"0.0.1", "1.0", false},
        {"1.2.3-rc1", "1.2.2", true},
        {"1.2.3-rc1", "1.2.3", false},
        // Parts of any size compare as numbers (no carry into the next part).
        {"1.65536.0", "2.0.0", false},
        {"1.0.65536", "1.1.0", false},
        {"1.0.70000", "1.0.65535", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Is_Newer_Version(c.a, c.b), c.newer) << c.a << " vs " << c.b;
}

TEST(ParseVersions, NewestValidEntry)
{
    // An expected {} is the default entry, returned when nothing qualifies. A bad entry is skipped
    // without spoiling the rest of the list. The highest version wins by number, so 1.10.0 beats
    // 1.2.0, and on a tie the first entry stays.
    struct Case {
        const char* name;
        const char* json;
        TFirmSitaraVersion expected;
    } cases[] = {
        {"second newer", R"({"versions":[{"file_name":"a.bin","version":"1.0.0"},{"file_name":"b.bin","version":"1.1.0"}]})",
         {"b.bin", "1.1.0"}},
        {"any order", R"({"versions":[{"file_name":"c.bin","version":"1.2.0"},{"file_name":"a.bin","version":"1.0.0"},{"file_name":"b.bin","version":"1.10.0"}]})",
         {"b.bin", "1.10.0"}},
        {"equal keeps first", R"({"versions":[{"file_name":"a.bin","version":"1.0.0"},{"file_name":"b.bin","version":"1.0.0"}]})",
         {"a.bin", "1.0.0"}},
        {"first does not split", R"({"versions":[{"file_name":"x.bin","version":"latest"},{"file_name":"b.bin","version":"1.1.0"},{"file_name":"a.bin","version":"1.0.0"}]})",
         {"b.bin", "1.1.0"}},
        {"path in the name", R"({"versions":[{"file_name":"../../etc/passwd","version":"9.9.9"},{"file_name":"b.bin","version":"1.1.0"}]})",
         {"b.bin", "1.1.0"}},
        {"separator", R"({"versions":[{"file_name":"dir/fw.bin","version":"9.9.9"},{"file_name":"dir\\fw.bin","version":"9.9.9"}]})", {}},
        {"dots only", R"({"versions":[{"file_name":"..","version":"9.9.9"},{"file_name":".","version":"9.9.9"}]})", {}},
        {"blank in name", R"({"versions":[{"file_name":"fw 1.bin","version":"9.9.9"},{"file_name":"tvx_am335x-1.2.bin","version":"1.2.0"}]})",
         {"tvx_am335x-1.2.bin", "1.2.0"}},
        {"missing fields", R"({"versions":[{"version":"9.9.9"},{"file_name":"a.bin"},{"file_name":5,"version":"9.9.9"},"text",{"file_name":"b.bin","version":"0.0.1"}]})",
         {"b.bin", "0.0.1"}},
        {"no versions", R"({"other":[]})", {}},
        {"versions not an array", R"({"versions":{"file_name":"a.bin","version":"1.0.0"}})", {}},
        {"array at the top", R"([{"file_name":"a.bin","version":"1.0.0"}])", {}},
        {"not JSON", "<html>", {}},
        {"empty", "", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Parse_Versions(c.json), c.expected) << c.name;
}

TEST(ParseVersions, TellsAnObjectWithoutAList)
{
    // no_list is true for a JSON object whose "versions" is absent or not an array. An empty array
    // still counts as a list; a top-level array or text that is not JSON gives false.
    struct Case {
        const char* json;
        bool no_list;
    } cases[] = {
        {R"({"versions":[{"file_name":"a.bin","version":"1.0.0"}]})", false},
        {R"({"versions":[]})", false},
        {R"({"other":[]})", true},
        {R"({"versions":{"file_name":"a.bin","version":"1.0.0"}})", true},
        {R"({"versions":"1.0.0"})", true},
        {R"([{"file_name":"a.bin","version":"1.0.0"}])", false},
        {"<html>", false},
        {"", false},
    };
    for (const auto& c : cases) {
        // Starting from the opposite of the expected value makes the row fail if Parse_Versions
        // returns without writing no_list.
        bool no_list = !c.no_list;
        Parse_Versions(c.json, no_list);
        EXPECT_EQ(no_list, c.no_list) << c.json;
    }
}

TEST(VersionToInt, Cases)
{
    // The result is the whole part times 1000 plus the first three decimals: 1.005 gives 1000 + 5
    // = 1005, and 1.2345 is cut to 1234. Fewer than three decimals give -1.
    struct Case {
        const char* text;
        int value;
    } cases[] = {
        {"VER. 1.234", 1234}, {"1.234", 1234}, {"VER.  1.005 ", 1005}, {"VER. 0.000", 0}, {"1.2345", 1234},
        {"1.23", -1},         {"", -1},        {"VER.", -1},           {"VER. a.bcd", -1}, {"VER. 1.2x4", -1},
        {"VER. -.123", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Version_To_Int(c.text), c.value) << c.text;
}

TEST(Fill, ReplacesLiterallyInOrder)
{
    // %s and %d alike take the next argument as text, and %% becomes one percent sign.
    EXPECT_EQ(Fill("Update Main Firmware to device %s...%d%%", {"10.0.0.1", "57"}),
              "Update Main Firmware to device 10.0.0.1...57%");
    EXPECT_EQ(Fill("A %s B %s", {"%s", "%d"}), "A %s B %d");  // arguments are not formats
    EXPECT_EQ(Fill("no args %s", {}), "no args %s");
    EXPECT_EQ(Fill("%x %s", {"y"}), "%x y");
}

TEST(LogLines, RowRules)
{
    TLogLines log;
    // Row -1 appends and returns the new index; an existing index overwrites that line.
    EXPECT_EQ(log.Apply("a", -1), 0);
    EXPECT_EQ(log.Apply("b", -1), 1);
    EXPECT_EQ(log.Apply("a2", 0), 0);
    // With two lines, index 2 is one past the end. A rejected row returns 0, which is also a valid
    // index, so the check of Lines() is what shows that nothing was written.
    EXPECT_EQ(log.Apply("past the end", 2), 0);
    EXPECT_EQ(log.Apply("negative", -2), 0);
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"a2", "b"}));
    EXPECT_EQ(Clamp_Progress(130), 100);
    EXPECT_EQ(Clamp_Progress(-5), 0);
    EXPECT_EQ(Clamp_Progress(42), 42);
}

#include "netflasher/Settings.h"
#include "platform/Settings.h"

TEST(Settings, TableValuesAndChecks)
{
    using K = tx::settings::Setting;
    // The pointer to member lets one loop check a different TSettings field per row. A port that
    // is not a plain number up to 65535 comes back empty.
    struct Case {
        K key;
        const char* value;
        std::string TSettings::*field;
        std::string expected;
    } cases[] = {
        {K::Download_Server, "https://127.0.0.1:1234/", &TSettings::Download_Server, "https://127.0.0.1:1234"},
        {K::Device_Port, "8443", &TSettings::Device_Port, "8443"},
        {K::Device_Port, "443@evil", &TSettings::Device_Port, ""},
        {K::Device_Port, "70000", &TSettings::Device_Port, ""},
        {K::Device_User, "admin", &TSettings::Device_User, "admin"},
        {K::Maker_Web_Server, "www.example.test", &TSettings::Web_Server, "http://www.example.test"},
        {K::Maker_Web_Server, "http://127.0.0.1:8080/", &TSettings::Web_Server, "http://127.0.0.1:8080"},
    };
    for (const auto& c : cases) {
        tx::settings::testing::set_override(c.key, c.value);
        TSettings s = Load_Settings();
        EXPECT_EQ(s.*c.field, c.expected) << tx::settings::name(c.key) << "=" << c.value;
        // Cleared before the next row, because an override left in place would also affect later
        // loads.
        tx::settings::testing::clear_overrides();
    }
    tx::settings::testing::set_override(tx::settings::Setting::Stall_Timeout_S, "zero");
    EXPECT_EQ(Load_Settings().Stall_Timeout_s, 60);
    tx::settings::testing::clear_overrides();

    TSettings d = Load_Settings();
    EXPECT_EQ(d.Device_User, "dizad");
    EXPECT_EQ(d.Device_Password, "dizad");
    EXPECT_EQ(Firmware_Cache_Folder(d, "/var/cache/fw"), "/var/cache/fw/");
    // Searching for the tail alone is enough to show that backslashes come back as forward
    // slashes.
    EXPECT_NE(Firmware_Cache_Folder(d, "C:\\ProgramData\\Tarvex\\SitaraFW\\").find("/Tarvex/SitaraFW/"), std::string::npos);
    d.Firmware_Cache = "/tmp/x";
    EXPECT_EQ(Firmware_Cache_Folder(d, "/var/cache/fw/"), "/tmp/x/");
}

#include "netflasher/UUpdateThread.h"

TEST(UploadPercent, RoundsHalfToEven)
{
    // Exact halves go to the even neighbour: 1/8 is 12.5 and gives 12, 3/8 is 37.5 and gives 38.
    // Rounding can reach 100 before the last byte, as 104857599 of 104857600 shows. A total of 0
    // gives 0.
    struct Case {
        std::int64_t done, total;
        int percent;
    } cases[] = {
        {0, 5, 0},    {1, 8, 12},  {3, 8, 38},  {5, 8, 62}, {7, 8, 88}, {1, 3, 33}, {2, 3, 67},
        {1, 200, 0},  {3, 200, 2}, {5, 200, 2}, {8, 8, 100}, {104857599, 104857600, 100}, {1, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(nf::Upload_Percent(c.done, c.total), c.percent) << c.done << "/" << c.total;
}
