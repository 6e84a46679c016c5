/*
 * Checks reading, writing and round trips of XML on top of pugixml. The load tests feed bytes in
 * several encodings and expect UTF-8 text from the document, or a message and an emptied document
 * on failure. The save tests compare the exact output for one small document, and the round-trip
 * tests load what was written and compare it with the original values. Tests that need real files
 * work in a TempDir, the others on strings in memory.
 */
#include "platform/Xml.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using namespace std::string_literals;

// "<R><N>x</N></R>" in UTF-16, with the byte-order mark first.
std::string utf16(std::u16string_view text, bool big_endian)
{
    // Neither mark holds a NUL, so a plain literal is enough here, unlike for the units that
    // follow.
    std::string out = big_endian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t u : text) {
        const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
        // Braces build a string of exactly these two characters, NULs included. U+20AC has hi 20
        // and lo AC, so it is written 20 AC in big-endian order and AC 20 in little-endian order.
        out += big_endian ? std::string{hi, lo} : std::string{lo, hi};
    }
    return out;
}

struct LoadCase {
    const char* name;
    std::string bytes;
    const char* root;
    const char* child_text;  // text of <N>
};

class XmlLoad : public ::testing::TestWithParam<LoadCase> {};

TEST_P(XmlLoad, FindsTheDocumentElementAndItsText)
{
    txtest::TempDir dir;
    const auto path = dir.write("in.xml", GetParam().bytes);
    pugi::xml_document doc;
    ASSERT_TRUE(tx::xml::load_file(doc, path));
    // The root must be the element itself, even when a declaration, comments or a processing
    // instruction stand before it.
    const pugi::xml_node root = tx::xml::root(doc);
    EXPECT_STREQ(root.name(), GetParam().root);
    // child_text gives an optional, so a missing <N> differs from an empty one and fails the
    // EmptyChild row.
    EXPECT_EQ(tx::xml::child_text(root, "N"), std::string(GetParam().child_text));
}

// The encoding comes from the mark or the declaration: Utf16BeBom has only the mark, Windows1252
// only the declaration. Its bytes 80, 93 and 94 tell Windows-1252 from Latin-1, where they are
// control characters.
INSTANTIATE_TEST_SUITE_P(
    Cases, XmlLoad,
    ::testing::Values(
        LoadCase{"Plain", "<R><N>x</N></R>", "R", "x"},
        LoadCase{"Declaration", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<R><N>x</N></R>", "R", "x"},
        LoadCase{"CommentsAndInstructionBeforeRoot",
                 "<?xml version=\"1.0\"?>\n<!-- saved by an editor -->\n<?editor x?>\n<R><N>x</N></R>\n<!--SW_VERSION = 1.000-->",
                 "R", "x"},
        LoadCase{"Utf8Bom", "\xEF\xBB\xBF<?xml version=\"1.0\"?><R><N>caf\xC3\xA9</N></R>", "R", "caf\xC3\xA9"},
        LoadCase{"Utf16LeBom", utf16(u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><R><N>\u20AC5</N></R>", false),
                 "R", "\xE2\x82\xAC" "5"},
        LoadCase{"Utf16BeBom", utf16(u"<R><N>\u00E9</N></R>", true), "R", "\xC3\xA9"},
        LoadCase{"Windows1252",
                 "<?xml version=\"1.0\" encoding=\"windows-1252\"?><R><N>\x80 caf\xE9 \x93q\x94</N></R>", "R",
                 "\xE2\x82\xAC caf\xC3\xA9 \xE2\x80\x9Cq\xE2\x80\x9D"},
        LoadCase{"EmptyChild", "<R><N/></R>", "R", ""},
        LoadCase{"Entities", "<R><N>a &amp; &lt;b&gt; &#233;</N></R>", "R", "a & <b> \xC3\xA9"}),
    [](const auto& info) { return std::string(info.param.name); });

struct BrokenCase {
    const char* name;
    std::string bytes;
};

class XmlBroken : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(XmlBroken, FailsWithAMessageAndLeavesTheDocumentEmpty)
{
    pugi::xml_document doc;
    // Old content has to be there first, otherwise the check for an emptied document would pass
    // even if a failed load left the document alone.
    doc.append_child("Old").text() = "stale";
    const tx::Status st = tx::xml::load_string(doc, GetParam().bytes);
    EXPECT_FALSE(st);
    EXPECT_FALSE(st.message.empty());
    EXPECT_FALSE(doc.first_child()) << "document not emptied";
}

// OnlyDeclaration and OnlyComment contain no syntax error, but they have no element, and a
// document without a root counts as a failure.
INSTANTIATE_TEST_SUITE_P(Cases, XmlBroken,
                         ::testing::Values(BrokenCase{"Empty", ""}, BrokenCase{"Text", "not xml at all"},
                                           BrokenCase{"Unclosed", "<R><N>x</N>"},
                                           BrokenCase{"Mismatched", "<R><N>x</M></R>"},
                                           BrokenCase{"BadAttribute", "<R a=1/>"},
                                           BrokenCase{"OnlyDeclaration", "<?xml version=\"1.0\"?>"},
                                           BrokenCase{"OnlyComment", "<!-- nothing -->"},
                                           BrokenCase{"Truncated", "<R><N>x</N></R"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(XmlLoadFile, MissingFileOrFolderFails)
{
    txtest::TempDir dir;
    pugi::xml_document doc;
    doc.append_child("Old");
    auto st = tx::xml::load_file(doc, dir / "missing.xml");
    EXPECT_FALSE(st);
    // The message must name the file, so that a user can tell which one is missing.
    EXPECT_NE(st.message.find("missing.xml"), std::string::npos) << st.message;
    EXPECT_FALSE(doc.first_child());
    EXPECT_FALSE(tx::xml::load_file(doc, dir.path()));
}

// Three outcomes are kept apart: E is present and empty, F has text, and G is absent and gives
// nullopt.
TEST(XmlChildText, MissingElementIsNotAnEmptyText)
{
    pugi::xml_document doc;
    ASSERT_TRUE(tx::xml::load_string(doc, "<R><E></E><F>1</F></R>"));
    EXPECT_EQ(tx::xml::child_text(tx::xml::root(doc), "E"), std::string());
    EXPECT_EQ(tx::xml::child_text(tx::xml::root(doc), "F"), std::string("1"));
    EXPECT_EQ(tx::xml::child_text(tx::xml::root(doc), "G"), std::nullopt);
}

// Builds a fresh document for each call, since pugixml documents can be moved but not copied. The
// comment is a sibling after the root, not a child of it, and <Empty> has no content, to show the
// self-closing form.
pugi::xml_document sample()
{
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("Par_Gen");
    root.append_child("Name").text() = "caf\xC3\xA9 & <x>";
    root.append_child("Port").text() = "502";
    root.append_child("Empty");
    doc.append_child(pugi::node_comment).set_value("SW_VERSION = 1.000");
    return doc;
}

TEST(XmlSave, WritesUtf8WithoutDeclarationOrBom)
{
    txtest::TempDir dir;
    const auto path = dir / "ParGen.xml";
    ASSERT_TRUE(tx::xml::save_file(sample(), path));
    // The comparison is byte for byte, so a change to the two-space indent, the escapes or the
    // final newline fails here.
    EXPECT_EQ(dir.read("ParGen.xml"),
              "<Par_Gen>\n"
              "  <Name>caf\xC3\xA9 &amp; &lt;x&gt;</Name>\n"
              "  <Port>502</Port>\n"
              "  <Empty />\n"
              "</Par_Gen>\n"
              "<!--SW_VERSION = 1.000-->\n");
}

TEST(XmlSave, WithoutIndentEverythingIsOnOneLine)
{
    // An empty indent drops the line breaks too, also the last one, and <Empty/> loses the blank
    // before its slash.
    EXPECT_EQ(tx::xml::to_string(sample(), tx::xml::Style{""}),
              "<Par_Gen><Name>caf\xC3\xA9 &amp; &lt;x&gt;</Name><Port>502</Port><Empty/></Par_Gen>"
              "<!--SW_VERSION = 1.000-->");
}

TEST(XmlSave, RoundTripKeepsTextAndComment)
{
    txtest::TempDir dir;
    const auto path = dir / "ParGen.xml";
    ASSERT_TRUE(tx::xml::save_file(sample(), path));
    pugi::xml_document back;
    ASSERT_TRUE(tx::xml::load_file(back, path));
    EXPECT_EQ(tx::xml::child_text(tx::xml::root(back), "Name"), std::string("caf\xC3\xA9 & <x>"));
    EXPECT_EQ(tx::xml::child_text(tx::xml::root(back), "Port"), std::string("502"));
    // pugixml skips comments by default, so this holds only as long as loading asks for them.
    EXPECT_STREQ(tx::xml::root(back).next_sibling().value(), "SW_VERSION = 1.000");
    // Comparing both documents as text also catches differences in structure that the single
    // checks above would miss.
    EXPECT_EQ(tx::xml::to_string(back), tx::xml::to_string(sample()));
}

// A document read from a UTF-16 or ANSI file is written as UTF-8; a
// declaration naming the old encoding must not come along.
TEST(XmlSave, ALoadedDeclarationIsNotWrittenBack)
{
    // Both entries must be std::string for the list's type to be deduced, hence the s suffix. The
    // same letter is E9 00 in the first and E9 in the second, and both must come out as C3 A9.
    for (const std::string& bytes :
         {utf16(u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><R>\u00E9</R>", false),
          "<?xml version=\"1.0\" encoding=\"windows-1252\"?><R>\xE9</R>"s}) {
        pugi::xml_document doc;
        ASSERT_TRUE(tx::xml::load_string(doc, bytes));
        EXPECT_EQ(tx::xml::to_string(doc), "<R>\xC3\xA9</R>\n");
    }
}

TEST(XmlSave, OwnerOnlyFileAndFailureAreReported)
{
    txtest::TempDir dir;
    const auto path = dir / "secret.xml";
    ASSERT_TRUE(tx::xml::save_file(sample(), path, tx::FileAccess::OwnerOnly));
    struct stat st{};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The mask removes the file type bits from st_mode; 0600 leaves reading and writing to the
    // owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // The parent folders do not exist: saving does not create them but reports a failure.
    EXPECT_FALSE(tx::xml::save_file(sample(), dir / "no" / "such" / "x.xml"));
}

} // namespace

namespace {

// Texts that a reader would change unless the writer protects them.
const char* const kRoundTripTexts[] = {
    "a\rb", "a\r\nb", "\r", "line\n", "a\tb", "  both ends  ", "   ", "\t", "\r\n\r\n", "<&\"'>",
};

} // namespace

// XML readers turn "\r\n" into "\n", and tabs and line breaks in attributes into blanks, so such
// characters survive only when written as references. Text made of blanks alone must not be taken
// for indentation either. Each text is tried as element content and as an attribute value.
TEST(XmlRoundTrip, TextsAndAttributesComeBackByteForByte)
{
    for (const bool indent : {true, false}) {
        for (const char* text : kRoundTripTexts) {
            // PrintToString shows control characters as escapes, so a failing text can be
            // recognized in the trace.
            SCOPED_TRACE(::testing::PrintToString(std::string(text)) + (indent ? " indented" : " raw"));
            pugi::xml_document doc;
            pugi::xml_node root = doc.append_child("R");
            root.append_child("T").text().set(text);
            root.append_child("E").append_attribute("a").set_value(text);
            tx::xml::Style style;
            if (!indent)
                style.indent.clear();
            const std::string bytes = tx::xml::to_string(doc, style);
            pugi::xml_document back;
            ASSERT_TRUE(tx::xml::load_string(back, bytes));
            // One side is a std::string so that the contents are compared; two char pointers would
            // be compared by address.
            EXPECT_EQ(std::string(back.document_element().child("T").text().get()), text);
            EXPECT_EQ(std::string(back.document_element().child("E").attribute("a").value()), text);
        }
    }
}

// pugixml hands out text as C strings, so a NUL would cut it short: "ok.pem&#0;../x" would read as
// "ok.pem". The load therefore fails as a whole, for decimal and hexadecimal references, in text
// and in attributes.
TEST(XmlRoundTrip, NulReferenceIsRefusedNamingTheElement)
{
    struct Case {
        const char* xml;
        const char* element;
    } cases[] = {
        {"<R><Cert>ok.pem&#0;../x</Cert></R>", "Cert"},
        {"<R><Key a=\"b&#x0;c\"/></R>", "Key"},
        {"<R><N>1</N><P>&#000;</P></R>", "P"},
        {"<R><P>&#X00;</P></R>", "P"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml);
        pugi::xml_document doc;
        const tx::Status st = tx::xml::load_string(doc, c.xml);
        ASSERT_FALSE(st);
        // The blank after the name keeps "P" from matching a longer name that starts with P.
        EXPECT_NE(st.message.find(std::string("element ") + c.element + " "), std::string::npos) << st.message;
        EXPECT_FALSE(doc.document_element());
    }
    // References that are not NUL still read.
    pugi::xml_document doc;
    // Each reference has a zero among its digits without being NUL: 10 is a line feed, hexadecimal
    // 30 is '0' and 100 is 'd'.
    ASSERT_TRUE(tx::xml::load_string(doc, "<R><P>&#10;&#x30;&#100;</P></R>"));
    EXPECT_EQ(std::string(doc.document_element().child("P").text().get()), "\n0d");
}
