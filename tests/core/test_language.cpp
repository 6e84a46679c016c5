/*
 * Checks the table of interface texts: its built-in content, the STRn lines of .lng files that
 * replace entries, the decoding of such files and the choice of a file by language name. Texts go
 * into the global Lang_Texts and are read back with Lang or Lang_View, while Default_Lang_Text
 * keeps giving the built-in ones. Because that table is shared, a test fills it afresh with
 * Init_Lang_Default or Load_Language before it looks at an entry. The last tests take the table
 * type and the index of the built-in texts by themselves.
 */
#include "CoreFixture.h"
#include "core/ULangDefault.h"
#include "core/ULanguage.h"

namespace {

using Language = CoreFixture;

TEST_F(Language, BuiltInTableHoldsTheQuotedTextsAndBlanksElsewhere)
{
    Init_Lang_Default();
    ASSERT_EQ(Lang_Texts.size(), 3300u);
    EXPECT_EQ(Lang_Texts_Count, 3300);
    const std::pair<int, const char*> quoted[] = {
        {0, "Begin"},
        {1, "Step 1"},
        {8, "Step 8"},
        {9, "None Configuration Opened "},
        {10, "Use Step1 to open or create new configuration"},
        {11, "Opened Configuration of the Converter : "},
        {18, "Error! Project not Valid"},
        {61, "SNMP Manager "},
        {105, "Error! Name project is not valid"},
        {106, "Error! Name project is not valid because directory already exists"},
        {107, "Error! Name Project is not valid"},
        {202, "List of Avaliable Configurations"},
        {304, "Selected Language : "},
        {306, " / "},
        {1236, "Device Not Found!"},
        {1937, "Error row "},
        {417, "Insert First byte of IP Address"},
        {420, "Fourth Fourth byte of IP Address"},
        {438, "Insert Fourth byte of DNS Server"},
        {662, "Insert Second byte of Primary DNS"},
        {737, "Insert Fourth byte of Default Gateway"},
        {2526, "Error row %d!! Endpoints cannot be start with backslash \"\\\""},
        {2811, "File already exists! Do you want to overwrite the file?"},
        {2902, "HTTP / REST Client Add Client"},
        {2913, "Enable Transport Layer SecurityAdvanced Settings"},
        {2932, "Select the File of Client Key"},
        {3003, "HTTP / REST Client Rule Parameters"},
        {3222, "User and Password Changed"},
    };
    for (auto [n, text] : quoted)
        EXPECT_EQ(Lang(n), text) << "entry " << n;
    // Numbers inside the table that have no built-in text read as one blank, just like the numbers
    // 3300 and -1 outside it, so a caller of Lang cannot tell the two apart.
    for (int n : {71, 99, 111, 208, 560, 602, 622, 1204, 1999, 2610, 3013, 3223, 3299})
        EXPECT_EQ(Lang(n), " ") << "entry " << n;
    EXPECT_EQ(Lang(3300), " ");
    EXPECT_EQ(Lang(-1), " ");
}

// One file content and the single entry looked at after loading it. The entry need not be the
// number written in the line: the character before the equals sign is dropped as the separator, so
// "STR12=Info" loses its 2 and sets entry 1, and a second row checks that entry 12 stays as it
// was.
struct LineCase {
    const char* name;
    const char* lines;
    int entry;
    const char* expected;  // nullptr: the built-in text stays
};

// Bytes that are not UTF-8 (and have no byte-order mark) are ANSI: "\xB6" is the pilcrow there.
const LineCase kLineCases[] = {
    {"PilcrowsKeepBlanks", "STR304 = \xB6Selected Language : \xB6", 304, "Selected Language : "},
    {"WithoutPilcrowsTheBlankGoes", "STR304 = Selected Language : ", 304, "Selected Language :"},
    {"RemarkIsCut", "STR18 = Project error /#/ shown by the main window", 18, "Project error"},
    {"OnlyARemarkChangesNothing", "STR18 = /#/ only a remark", 18, nullptr},
    {"NoBlankBeforeEqualsLosesADigit", "STR12=Info", 1, "Info"},
    {"NoBlankBeforeEqualsLeavesTheNumber", "STR12=Info", 12, nullptr},
    {"NoBlankAfterEquals", "STR12 =Info", 12, "Info"},
    {"LowerCaseStr", "str12 = x", 12, nullptr},
    {"KeyBelowZero", "STR-1 = x", 0, nullptr},
    {"KeyAtCount", "STR3300 = x", 3299, nullptr},
    {"LastKey", "STR3299 = last", 3299, "last"},
    {"KeyNotANumber", "STRING = x", 0, nullptr},
    {"NothingAfterEquals", "STR12 = ", 12, nullptr},
    {"NoEquals", "STR12 x", 12, nullptr},
    {"OnlyTheFirstEqualsSeparates", "STR12 = a = b", 12, "a = b"},
    {"PilcrowEndsTheValue", "STR12 = ab\xB6" "cd", 12, "ab"},
    {"TwoPilcrowsGiveAnEmptyText", "STR12 = \xB6\xB6", 12, ""},
    {"Utf8FileWithPilcrows", "\xEF\xBB\xBFSTR12 = \xC2\xB6 x \xC2\xB6", 12, " x "},
    {"LeadingPilcrowOnly", "STR12 = \xB6 ab", 12, " ab"},
    {"LaterLineWins", "STR12 = first\nSTR12 = second", 12, "second"},
    {"BlanksAndTabsAroundTheLine", "  \tSTR12 = x \t ", 12, "x"},
    {"BlanksInTheKey", "STR 12  = x", 12, "x"},
    {"HeadingsAndEmptyLinesIgnored", "[Italiano]\n\n; remark\nSTR13 = Opzioni\n", 13, "Opzioni"},
    {"CrOnlyLineEnds", "STR13 = a\rSTR14 = b\r", 14, "b"},
    {"CrLfLineEnds", "STR13 = a\r\nSTR14 = b\r\n", 13, "a"},
    {"BadLineDoesNotStopTheRest", "STR12 = \nSTRx = y\nSTR14 = ok", 14, "ok"},
};

class LanguageLines : public CoreFixture, public ::testing::WithParamInterface<LineCase> {};

TEST_P(LanguageLines, ApplyAsTheFileFormatSays)
{
    const LineCase& c = GetParam();
    Init_Lang_Default();
    const auto file = dir.write("Test.lng", c.lines);
    ASSERT_TRUE(Load_Lang_File(file));
    // A null expectation is replaced by the built-in text, so a refused line must leave the entry
    // exactly as Init_Lang_Default filled it.
    const std::string expected = c.expected ? c.expected : Default_Lang_Text(c.entry);
    EXPECT_EQ(Lang(c.entry), expected);
    EXPECT_EQ(Lang_Texts.size(), 3300u);
}

INSTANTIATE_TEST_SUITE_P(Cases, LanguageLines, ::testing::ValuesIn(kLineCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Language, FilesAreDecodedByTheirByteOrderMarkElseAsUtf8OrAnsi)
{
    struct Case {
        const char* name;
        // A std::string and not a char pointer, since the UTF-16 contents hold zero bytes that
        // would end a C string early.
        std::string bytes;
        const char* expected;
    };
    // "STR13 = \u00E8!" in UTF-16 with its mark.
    auto utf16 = [](bool little_endian) {
        const std::u16string text = u"STR13 = \u00E8!";
        std::string bytes = little_endian ? "\xFF\xFE" : "\xFE\xFF";
        for (char16_t ch : text) {
            const char lo = static_cast<char>(ch & 0xFF), hi = static_cast<char>(ch >> 8);
            bytes += little_endian ? std::string{lo, hi} : std::string{hi, lo};
        }
        return bytes;
    };
    const std::string utf16le = utf16(true), utf16be = utf16(false);
    // The expected texts are UTF-8, whatever the file used. The last row is not valid UTF-8, as F6
    // cannot start a character there, so it is read as ANSI: F6 becomes U+00F6, and the pilcrow B6
    // ends the value.
    const Case cases[] = {
        {"Utf8Bom", "\xEF\xBB\xBFSTR13 = \xC3\xA8!", "\xC3\xA8!"},
        {"Utf16LE", utf16le, "\xC3\xA8!"},
        {"Utf16BE", utf16be, "\xC3\xA8!"},
        {"AnsiWithoutMark", "STR13 = \xE8!", "\xC3\xA8!"},
        {"Utf8WithoutMark", "STR13 = \xC3\xA8!", "\xC3\xA8!"},
        {"Utf8WithoutMarkAndPilcrows", "STR13 = \xC2\xB6 \xC3\xB6 \xC2\xB6", " \xC3\xB6 "},
        {"AnsiThatIsNoUtf8", "STR13 = \xF6\xB6", "\xC3\xB6"},
    };
    for (const Case& c : cases) {
        // Resets the table in each round; otherwise the text left by the row before could hide a
        // file that was not applied.
        Init_Lang_Default();
        ASSERT_TRUE(Load_Lang_File(dir.write("Enc.lng", c.bytes))) << c.name;
        EXPECT_EQ(Lang(13), c.expected) << c.name;
    }
}

TEST_F(Language, UnreadableFileChangesNothing)
{
    Init_Lang_Default();
    EXPECT_FALSE(Load_Lang_File(dir / "missing.lng"));
    EXPECT_EQ(Lang(13), "Options");
}

class LoadLanguage : public CoreFixture {
protected:
    // The base SetUp comes first and use_program_folders second, because Language_Dir has to name
    // the LANGUAGE folder under dir before that folder is created.
    void SetUp() override
    {
        CoreFixture::SetUp();
        use_program_folders();
        std::filesystem::create_directories(Language_Dir);
    }
};

TEST_F(LoadLanguage, AppliesTheFileOfTheCurrentLanguage)
{
    dir.write("LANGUAGE/Italiano.lng", "STR13 = Opzioni\n");
    Current_Language = "Italiano";
    Load_Language();
    EXPECT_EQ(Current_Language, "Italiano");
    EXPECT_EQ(Lang(13), "Opzioni");
    EXPECT_EQ(Lang(12), "Information");
}

TEST_F(LoadLanguage, MissingFileFallsBackToEnglish)
{
    struct Case {
        const char* name;
        const char* language;
        bool english_file;
        const char* entry13;
    };
    const Case cases[] = {
        {"EnglishFilePresent", "Klingon", true, "Settings"},
        {"NoFileAtAll", "Klingon", false, "Options"},
        {"EmptyName", "", false, "Options"},
        // The name comes from the settings file: a path is never followed.
        {"PathInTheName", "../Outside", false, "Options"},
        {"AbsolutePath", "/tmp/x", false, "Options"},
    };
    // Lies beside the LANGUAGE folder, just where "../Outside" would lead. Were that path
    // followed, entry 13 would read "escaped" and the row would fail.
    dir.write("Outside.lng", "STR13 = escaped\n");
    for (const Case& c : cases) {
        // The first row writes this file, so it must go before the rows that expect none; removing
        // a file that is not there is no error.
        std::filesystem::remove(dir / "LANGUAGE/English.lng");
        if (c.english_file)
            dir.write("LANGUAGE/English.lng", "STR13 = Settings\n");
        Current_Language = c.language;
        Load_Language();
        EXPECT_EQ(Current_Language, "English") << c.name;
        EXPECT_EQ(Lang(13), c.entry13) << c.name;
    }
}

TEST_F(LoadLanguage, ReloadingForgetsThePreviousLanguage)
{
    dir.write("LANGUAGE/Italiano.lng", "STR13 = Opzioni\nSTR14 = Chiudi\n");
    dir.write("LANGUAGE/Deutsch.lng", "STR14 = Schliessen\n");
    Current_Language = "Italiano";
    Load_Language();
    Current_Language = "Deutsch";
    Load_Language();
    // Deutsch has no line for entry 13, so the load has to start from the built-in texts again;
    // without that, "Opzioni" would remain.
    EXPECT_EQ(Lang(13), "Options");
    EXPECT_EQ(Lang(14), "Schliessen");
}

TEST_F(Language, WritingAnEntryLeavesTheBuiltInTextAsItWas)
{
    Init_Lang_Default();
    Lang_Texts[12] = "Informazioni";
    EXPECT_EQ(Lang(12), "Informazioni");
    EXPECT_EQ(Default_Lang_Text(12), "Information");
    EXPECT_EQ(Lang(13), "Options");
    // The views read the same texts.
    for (int n : {12, 13, 71, 3299, 3300, -1})
        EXPECT_EQ(Lang_View(n), Lang(n)) << n;
    Init_Lang_Default();
    EXPECT_EQ(Lang(12), "Information");
    EXPECT_EQ(Lang_View(12), "Information");
    // Shrinks the table to 20 entries, 0 to 19. Lang_View goes by the current size, so 20 is now
    // outside and gives the blank.
    Lang_Texts.assign(20, "Testo");
    EXPECT_EQ(Lang_View(12), "Testo");
    EXPECT_EQ(Lang_View(20), " ");
}

TEST_F(Language, TableSizesAndFillsLikeAListOfTexts)
{
    Lang_Table t;
    auto texts = [&t] {
        std::vector<std::string> v;
        for (std::size_t n = 0; n < t.size(); ++n)
            v.push_back(std::as_const(t)[n]);
        return v;
    };
    EXPECT_TRUE(t.empty());
    t.assign(3, "a");
    t[1] = "x";
    const std::string& kept = std::as_const(t)[1];
    t.resize(5, "b");
    EXPECT_EQ(texts(), (std::vector<std::string>{"a", "x", "a", "b", "b"}));
    EXPECT_EQ(kept, "x");  // a written entry stays where it is while the table grows
    const std::string read = t[2];  // a writable entry reads as its text
    EXPECT_EQ(read, "a");
    t.assign(3, "f");
    EXPECT_EQ(std::as_const(t)[2], "f");
    t.assign(3, "a");
    t[1] = "x";
    // Cutting to two entries has to forget what stood behind them: growing to four then shows "c"
    // in entries 2 and 3, not the earlier fill "a".
    t.resize(2);
    t.resize(4, "c");
    EXPECT_EQ(texts(), (std::vector<std::string>{"a", "x", "c", "c"}));
    t.assign_builtin(3300);
    EXPECT_EQ(std::as_const(t)[12], "Information");
    // Keeps the built-in entries 0 to 12. Entry 13 is then new and takes the fill text, not the
    // built-in "Options" that stood there before.
    t.resize(13);
    t.resize(14, "new");
    EXPECT_EQ(std::as_const(t)[12], "Information");
    EXPECT_EQ(std::as_const(t)[13], "new");
    t.clear();
    EXPECT_EQ(t.size(), 0u);
    t.resize(2, "z");
    EXPECT_EQ(texts(), (std::vector<std::string>{"z", "z"}));
}

// The result is -1 for whatever is not a whole decimal number from 0 to 3299. A sign is allowed,
// so "-0" gives 0, and a number too long for an int is refused and does not wrap round.
TEST(LangDefaultIndex, NumbersAreDecimalsInTheTable)
{
    const std::pair<const char*, int> cases[] = {
        {"12", 12}, {"+12", 12}, {"0012", 12}, {"-0", 0},      {"3299", 3299}, {"3300", -1},
        {"-1", -1}, {"", -1},    {"+", -1},    {"1a", -1},     {" 1", -1},     {"99999999999999999999", -1},
    };
    for (auto [text, n] : cases)
        EXPECT_EQ(Lang_Default_Number(text), n) << '"' << text << '"';
}

TEST(LangDefaultIndex, LaterLinesWinAndLinesWithoutANumberAreLeftOut)
{
    constexpr std::string_view table = "1\tone\nno tab\n2\ttwo\r\n1\tuno\nx\tbad\n3300\tfar\n4\t\n5\tlast";
    // constexpr makes the compiler build the index. A span is an offset and a size into the table:
    // for number 1 the later line wins with offset 22 and size 3, the text "uno".
    constexpr auto spans = Index_Lang_Default(table);
    auto text = [&](int n) -> std::optional<std::string_view> {
        const Lang_Default_Span s = spans[static_cast<std::size_t>(n)];
        // The missing mark is kept apart from size 0, since number 4 is present with an empty
        // text.
        if (s.size == Lang_Default_Span::missing)
            return std::nullopt;
        return table.substr(s.offset, s.size);
    };
    EXPECT_EQ(text(1), "uno");
    EXPECT_EQ(text(2), "two\r");
    EXPECT_EQ(text(4), "");
    EXPECT_EQ(text(5), "last");
    for (int n : {0, 3, 6, 3299})
        EXPECT_FALSE(text(n)) << n;
    EXPECT_FALSE(Lang_Default_Entry(-1));
    EXPECT_FALSE(Lang_Default_Entry(3300));
    EXPECT_EQ(Lang_Default_Entry(0), "Begin");
}

} // namespace
