/*
 * Checks creating, opening, listing, searching and reopening project folders on a real directory
 * tree. The functions report through a return value and through shared globals: Project_Name,
 * Project_Dir and the file paths derived from it. The tests therefore set or read those globals
 * around a call and look at the disk where a folder matters. An empty Project_Dir means that no
 * project is open.
 */
#include "CoreFixture.h"
#include "core/UProjects.h"

#include <algorithm>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class Projects : public CoreFixture {
protected:
    void SetUp() override
    {
        // The order matters: Projects_Dir has to point into the test's own directory before the
        // folder is made from it.
        CoreFixture::SetUp();
        use_program_folders();
        fs::create_directories(Projects_Dir);
    }
};

TEST_F(Projects, CreatingMakesTheFolderWithBinAndOpensIt)
{
    // 0 means success. A failure returns the number of the text that explains it, such as 105, 106
    // or 107 in the tests below.
    EXPECT_EQ(Create_Project("Plant1"), 0);
    EXPECT_TRUE(fs::is_directory(dir / "PROJECTS/Plant1"));
    EXPECT_TRUE(fs::is_directory(dir / "PROJECTS/Plant1/bin"));
    EXPECT_EQ(Project_Name, "Plant1");
    EXPECT_EQ(Project_Dir, Projects_Dir + "/Plant1");
    EXPECT_EQ(ParGen_File, Projects_Dir + "/Plant1/ParGen.xml");
}

TEST_F(Projects, ALeadingBlankIsKept)
{
    // The name is not trimmed: the blank reaches the folder on disk as well as Project_Name. Only
    // names made of nothing but blanks are refused.
    EXPECT_EQ(Create_Project(" Plant"), 0);
    EXPECT_TRUE(fs::is_directory(dir / "PROJECTS/ Plant"));
    EXPECT_EQ(Project_Name, " Plant");
}

TEST_F(Projects, RefusedNamesChangeNothing)
{
    // These two occupy names beforehand, so the cases can tell 106 (a folder has the name, letter
    // case ignored) from 105 (a file is in the way).
    fs::create_directory(dir / "PROJECTS/Demo");
    dir.write("PROJECTS/notes.txt", "x");
    struct Case {
        const char* name;
        int text;
    };
    const Case cases[] = {
        {"", 107},
        {" ", 107},  // blanks only
        {"   ", 107},
        {" \t ", 107},
        {".", 107},
        {"..", 107},
        {"a/b", 107},
        {"../Escape", 107},
        {"a\\b", 107},
        {"/abs", 107},
        {"Demo", 106},
        {"DEMO", 106},  // the folder exists with other letter case
        {"dEmO", 106},
        {"notes.txt", 105},  // a file, not a folder, holds that name
    };
    for (const Case& c : cases) {
        // Set anew for each case, so a name wrongly accepted in one case cannot change what the
        // next one finds.
        Project_Name = "before";
        Project_Dir = "";
        EXPECT_EQ(Create_Project(c.name), c.text) << "'" << c.name << "'";
        EXPECT_EQ(Project_Name, "before") << c.name;
        EXPECT_EQ(Project_Dir, "") << c.name;
    }
    // The return value alone would not show a folder made before the refusal: "../Escape" would
    // land beside PROJECTS, and "a/b" could leave PROJECTS/a behind.
    EXPECT_FALSE(fs::exists(dir / "Escape"));
    EXPECT_FALSE(fs::exists(dir / "PROJECTS/a"));
}

TEST_F(Projects, WithoutTheProjectsFolderCreationFailsWithText105)
{
    fs::remove_all(Projects_Dir);
    EXPECT_EQ(Create_Project("New"), 105);
    EXPECT_EQ(Project_Dir, "");
}

TEST_F(Projects, AProjectsFolderThatCannotBeWrittenIsNamed)
{
    // A folder without write permission; root writes anywhere, so for root a
    // folder of the kernel's that no one may add to.
    const bool root = ::geteuid() == 0;
    if (root) {
        if (!fs::is_directory("/sys"))
            GTEST_SKIP() << "no folder that root cannot write into";
        Projects_Dir = "/sys";
    } else {
        fs::permissions(Projects_Dir, fs::perms::owner_read | fs::perms::owner_exec);
    }
    std::string why;
    EXPECT_EQ(Create_Project("New_Tessrix_Project", &why), 105);
    // Write permission comes back before the remaining checks, so the folder can be changed again
    // whatever they find. For root, Projects_Dir is /sys, which must stay untouched.
    if (!root)
        fs::permissions(Projects_Dir, fs::perms::owner_all);
    // 105 covers several causes, so the reason in words has to name the folder. The part after the
    // colon is left open because it can differ between systems.
    EXPECT_NE(why.find("The projects folder " + Projects_Dir + " cannot be written: "), std::string::npos) << why;
    EXPECT_EQ(Project_Dir, "");
}

TEST_F(Projects, SetFilesDerivesTheTenPaths)
{
    Project_Dir = "/p/X";
    Set_Files();
    // The table holds pointers to the globals, not copies of their values, so the same rows can be
    // checked again after the second Set_Files().
    const std::pair<const std::string*, const char*> expected[] = {
        {&ParGen_File, "/p/X/ParGen.xml"},
        {&MQTTBroker_File, "/p/X/MQTTBroker.xml"},
        {&MQTT_Set_Topic_File, "/p/X/MQTT_Set_Topic.xml"},
        {&MQTT_Bridges_File, "/p/X/MQTT_Bridges.xml"},
        {&PROFINET_Master_File, "/p/X/PROFINET_Master.xml"},
        {&PROFINET_Master_Network_File, "/p/X/PROFINET_Master_Network.xml"},
        {&ModbusTCPM_SetAccess_File, "/p/X/ModbusTCPM_SetAccess.xml"},
        {&HTTP_REST_Server_File, "/p/X/HTTP_REST_Server.xml"},
        {&BACnet_Slave_File, "/p/X/BACnet_Slave.xml"},
        {&HTTP_REST_Client_File, "/p/X/HTTP_REST_Client.xml"},
    };
    for (auto [global, path] : expected)
        EXPECT_EQ(*global, path);
    // No project open: no path points anywhere (not at the file system root).
    Project_Dir.clear();
    Set_Files();
    for (auto [global, path] : expected)
        EXPECT_EQ(*global, "") << path;
}

TEST_F(Projects, ListingShowsVisibleFoldersOnly)
{
    fs::create_directory(dir / "PROJECTS/B");
    fs::create_directory(dir / "PROJECTS/a");
    fs::create_directory(dir / "PROJECTS/.hidden");
    dir.write("PROJECTS/file.xml", "x");
    std::vector<std::string> list = Load_Existing_Configuration();
    // The order of the listing is not under test. Sorting goes by byte value, which puts "B"
    // (0x42) before "a" (0x61).
    std::sort(list.begin(), list.end());
    EXPECT_EQ(list, (std::vector<std::string>{"B", "a"}));

    fs::remove_all(Projects_Dir);
    EXPECT_TRUE(Load_Existing_Configuration().empty());
}

TEST_F(Projects, SearchComparesLettersWithoutCase)
{
    // \xC3\xA4 is a small a umlaut in UTF-8. Its bytes are compared as they stand, so RGER still
    // matches rger, while the capital umlaut differs in its second byte, \x84.
    const std::vector<std::string> list = {"Alpha", "beta", "Gamma_1", "\xC3\xA4rger"};
    const std::pair<const char*, int> cases[] = {
        {"alpha", 0}, {"BETA", 1}, {"gamma_1", 2}, {"Delta", -1}, {"", -1},
        {"\xC3\xA4RGER", 3},   // only a to z change case
        {"\xC3\x84rger", -1},  // capital umlaut is another character
    };
    for (auto [name, index] : cases)
        EXPECT_EQ(Search_Open_Conf(list, name), index) << name;
}

TEST_F(Projects, RememberedProjectReopensOnlyAsOneExistingFolder)
{
    fs::create_directory(dir / "PROJECTS/Kept");
    // This folder really exists beside PROJECTS, so "../Outside" has to be refused for its form
    // and not because nothing is there.
    fs::create_directory(dir / "Outside");
    struct Case {
        const char* name;
        bool opened;
    };
    const Case cases[] = {
        {"Kept", true}, {"Gone", false}, {"", false}, {"../Outside", false}, {"..", false}, {".", false},
        {"Kept/", false},
    };
    for (const Case& c : cases) {
        Project_Name = c.name;
        // The stale value shows that a refusal empties Project_Dir instead of leaving it as it
        // was.
        Project_Dir = "stale";
        Reopen_Last_Project();
        EXPECT_EQ(Project_Dir, c.opened ? Projects_Dir + "/" + c.name : "") << c.name;
        EXPECT_EQ(Project_Name, c.name) << "the remembered name is kept for the next start";
    }
}

TEST_F(Projects, OpeningAnEmptyNameLeavesNoProjectOpen)
{
    // No folder X was created here: opening by name sets the globals and paths without asking the
    // disk.
    Open_Project_Name("X");
    EXPECT_EQ(Project_Dir, Projects_Dir + "/X");
    EXPECT_EQ(MQTTBroker_File, Projects_Dir + "/X/MQTTBroker.xml");
    Open_Project_Name("");
    EXPECT_EQ(Project_Dir, "");
    EXPECT_EQ(Project_Name, "");
    EXPECT_EQ(MQTTBroker_File, "");
}

} // namespace
