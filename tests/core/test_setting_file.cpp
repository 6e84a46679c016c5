/*
 * Checks how the program settings travel between the globals and an XML file. Save_Setting()
 * writes the values in a fixed layout; Read_Setting() replaces them, using the start value
 * wherever the file gives no usable one. The tests put known or deliberately wrong values into the
 * globals, make the call and compare globals or file text. Where a save is followed by a read, the
 * globals are reset in between, as old values left in place would look like a successful read.
 */
#include "CoreFixture.h"
#include "FirstStartSettings.h"
#include "core/USettingFile.h"

namespace {

using SettingFile = CoreFixture;

TEST_F(SettingFile, StartValuesAreWrittenAsTheFirstStartLayout)
{
    // A missing file is no error. The read fills the globals with start values, and the saved text
    // must then match kFirstStartSettings to the byte.
    Read_Setting(dir / "Pallix.xml");  // missing: start values
    ASSERT_TRUE(Save_Setting(dir / "Pallix.xml"));
    EXPECT_EQ(dir.read("Pallix.xml"), kFirstStartSettings);
}

TEST_F(SettingFile, WritesEveryValueAndReadsItBack)
{
    // The characters <, > and & have to be written as entities, or the file would not be
    // well-formed XML. The read below has to turn them back.
    Project_Name = "Plant <A> & B";
    Last_IP_Address = "10.0.0.7";
    Current_Language = "Italiano";
    Opt_Enable_Internet = true;
    // The one flag that is off, so the file has to show a 0 as well as 1s.
    Opt_Enable_Update = false;
    Opt_Jump_Field_Tables = true;
    Opt_Double_Click_Auto_Size = true;
    ASSERT_TRUE(Save_Setting(dir / "Pallix.xml"));
    // Comparing the whole text also fixes element order, indentation and letter case. Case counts
    // because reading matches names exactly: Double_Click_Auto_Size written in small letters would
    // not be found again.
    EXPECT_EQ(dir.read("Pallix.xml"),
              "<Conf_Settings>\n"
              "  <lastproj>\n"
              "    <projectname>Plant &lt;A&gt; &amp; B</projectname>\n"
              "  </lastproj>\n"
              "  <lastipadd>\n"
              "    <ipaddress>10.0.0.7</ipaddress>\n"
              "  </lastipadd>\n"
              "  <lastlang>\n"
              "    <language>Italiano</language>\n"
              "  </lastlang>\n"
              "  <lastinternet>\n"
              "    <enable_internet>1</enable_internet>\n"
              "    <enable_update>0</enable_update>\n"
              "    <enable_jump_field_tables>1</enable_jump_field_tables>\n"
              "    <Double_Click_Auto_Size>1</Double_Click_Auto_Size>\n"
              "  </lastinternet>\n"
              "</Conf_Settings>\n");
    // Without this reset, the values set above would still be there and the checks below would
    // pass even if nothing were read.
    Reset_Globals();
    Read_Setting(dir / "Pallix.xml");
    EXPECT_EQ(Project_Name, "Plant <A> & B");
    EXPECT_EQ(Last_IP_Address, "10.0.0.7");
    EXPECT_EQ(Current_Language, "Italiano");
    EXPECT_TRUE(Opt_Enable_Internet);
    EXPECT_FALSE(Opt_Enable_Update);
    EXPECT_TRUE(Opt_Jump_Field_Tables);
    EXPECT_TRUE(Opt_Double_Click_Auto_Size);
}

struct ReadCase {
    // Becomes part of the test's name, so it has to be unique and made of letters, digits or
    // underscores.
    const char* name;
    const char* file;  // nullptr: no file
    const char* project;
    const char* ip;
    const char* language;
    // The rows fill these by position, so a new flag in the middle would shift the expected values
    // of every row.
    bool internet, update, jump, autosize;
};

const ReadCase kReadCases[] = {
    {"NoFile", nullptr, "", "192.168.2.205", "English", false, false, false, false},
    {"OnlyLanguageGroup", "<Conf_Settings><lastlang><language>Deutsch</language></lastlang></Conf_Settings>", "",
     "192.168.2.205", "Deutsch", false, false, false, false},
    {"AllValues",
     "<Conf_Settings><lastproj><projectname>P1</projectname></lastproj><lastipadd><ipaddress>1.2.3.4</ipaddress>"
     "</lastipadd><lastlang><language>X</language></lastlang><lastinternet><enable_internet>1</enable_internet>"
     "<enable_update>1</enable_update><enable_jump_field_tables>1</enable_jump_field_tables>"
     "<Double_Click_Auto_Size>1</Double_Click_Auto_Size></lastinternet></Conf_Settings>",
     "P1", "1.2.3.4", "X", true, true, true, true},
    {"InternetOnWithoutUpdate",
     "<Conf_Settings><lastinternet><enable_internet>1</enable_internet><enable_update>0</enable_update>"
     "</lastinternet></Conf_Settings>",
     "", "192.168.2.205", "English", true, false, false, false},
    {"FlagsOnlyForExactOne",
     "<Conf_Settings><lastinternet><enable_internet>true</enable_internet><enable_update> 1 </enable_update>"
     "<enable_jump_field_tables>TRUE</enable_jump_field_tables><Double_Click_Auto_Size></Double_Click_Auto_Size>"
     "</lastinternet></Conf_Settings>",
     "", "192.168.2.205", "English", false, false, false, false},
    {"ElementNamesMatchExactly",
     "<Conf_Settings><LastProj><projectname>P</projectname></LastProj><lastinternet>"
     "<double_click_auto_size>1</double_click_auto_size><Enable_Internet>1</Enable_Internet></lastinternet>"
     "</Conf_Settings>",
     "", "192.168.2.205", "English", false, false, false, false},
    {"ValueInTheWrongGroup",
     "<Conf_Settings><lastproj><ipaddress>9.9.9.9</ipaddress></lastproj></Conf_Settings>", "", "192.168.2.205",
     "English", false, false, false, false},
    {"EmptyAddressStaysEmpty", "<Conf_Settings><lastipadd><ipaddress></ipaddress></lastipadd></Conf_Settings>", "",
     "", "English", false, false, false, false},
    {"TextsAreNotTrimmed",
     "<Conf_Settings><lastproj><projectname> Demo </projectname></lastproj></Conf_Settings>", " Demo ",
     "192.168.2.205", "English", false, false, false, false},
    {"RootOfAnyName", "<Other><lastlang><language>Dansk</language></lastlang></Other>", "", "192.168.2.205",
     "Dansk", false, false, false, false},
    {"DeclarationAndCommentBeforeTheRoot",
     "<?xml version=\"1.0\"?>\n<!-- kept by an editor -->\n<Conf_Settings><lastlang><language>Dansk</language>"
     "</lastlang></Conf_Settings>",
     "", "192.168.2.205", "Dansk", false, false, false, false},
    {"BrokenXml", "<Conf_Settings><lastlang><language>Dansk</language></lastlang>", "", "192.168.2.205", "English",
     false, false, false, false},
    {"NotXml", "just text", "", "192.168.2.205", "English", false, false, false, false},
    {"EmptyFile", "", "", "192.168.2.205", "English", false, false, false, false},
};

// CoreFixture already brings the gtest base class, so only the parameter interface is added;
// TestWithParam would bring in a second one.
class SettingFileRead : public CoreFixture, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(SettingFileRead, EachValueFallsBackOnItsOwn)
{
    const ReadCase& c = GetParam();
    // Values from an earlier run must not survive the read.
    Project_Name = "stale";
    Project_Dir = "/stale";
    Last_IP_Address = "0.0.0.0";
    Current_Language = "stale";
    // All flags start on, so each false expected below has to come from the read.
    Opt_Enable_Internet = Opt_Enable_Update = Opt_Jump_Field_Tables = Opt_Double_Click_Auto_Size = true;
    // With a null pointer nothing is written and the read meets a missing path. EmptyFile is a
    // different case: there the file exists with zero bytes.
    if (c.file)
        dir.write("Pallix.xml", c.file);
    Read_Setting(dir / "Pallix.xml");
    EXPECT_EQ(Project_Name, c.project);
    EXPECT_EQ(Last_IP_Address, c.ip);
    EXPECT_EQ(Current_Language, c.language);
    EXPECT_EQ(Opt_Enable_Internet, c.internet);
    EXPECT_EQ(Opt_Enable_Update, c.update);
    EXPECT_EQ(Opt_Jump_Field_Tables, c.jump);
    EXPECT_EQ(Opt_Double_Click_Auto_Size, c.autosize);
    // Holds even for rows with a project name, such as P1: the read only remembers the name and
    // opens no folder.
    EXPECT_EQ(Project_Dir, "");
}

// Naming each instance after its row makes a failure point to the row, as in
// EachValueFallsBackOnItsOwn/BrokenXml, instead of to an index.
INSTANTIATE_TEST_SUITE_P(Cases, SettingFileRead, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingFile, AFailedWriteSaysSoAndLeavesTheOldFile)
{
    // The target is a folder: the write cannot replace it.
    std::filesystem::create_directory(dir / "Pallix.xml");
    // This content makes it visible whether the failed save removed or emptied what was there
    // before.
    dir.write("Pallix.xml/keep.txt", "old");
    const tx::Status st = Save_Setting(dir / "Pallix.xml");
    EXPECT_FALSE(st.ok);
    EXPECT_FALSE(st.message.empty());
    EXPECT_EQ(dir.read("Pallix.xml/keep.txt"), "old");

    // The save does not make missing parent folders, so this path has to fail too.
    const tx::Status missing = Save_Setting(dir / "no-such-folder" / "Pallix.xml");
    EXPECT_FALSE(missing.ok);
}

} // namespace

TEST_F(SettingFile, LineEndsAndBlanksRoundTrip)
{
    // An XML parser turns a raw "\r\n" or a lone "\r" into "\n", so carriage returns survive only
    // if the writer escapes them. Text made of blanks alone is at risk as well, because parsers
    // may drop it as layout between elements.
    for (const char* text : {"a\rb", "a\r\nb", "  ", "\tx "}) {
        // PrintToString() shows control characters as escapes, so the trace tells "a\rb" from
        // "a\r\nb".
        SCOPED_TRACE(::testing::PrintToString(std::string(text)));
        Current_Language = text;
        Last_IP_Address = text;
        ASSERT_TRUE(Save_Setting(dir / "Pallix.xml"));
        Reset_Globals();
        Read_Setting(dir / "Pallix.xml");
        EXPECT_EQ(Current_Language, text);
        EXPECT_EQ(Last_IP_Address, text);
    }
}
