// The decoder's own XML reader against pugixml: whatever it takes, it must
// read exactly as pugixml reads with its default options, and whatever it
// leaves to pugixml must still decode (or fail) as before.
#include "GsdmlTestFiles.h"
#include "platform/Text.h"
#include "profinet/GsdmlDom.h"
#include "profinet/UPROFINET_GSDML_Decode.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

using tx::profinet::TGSDML;
using tx::profinet::gsdml::Dom;
using tx::profinet::gsdml::Node;
using tx::profinet::gsdml::outline;

struct Read {
    bool taken = false;
    std::string ours, theirs;
};

// Reads `xml` with both readers; offsets are compared for UTF-8 input (in
// Latin-1, pugixml counts the bytes of its UTF-8 copy).
Read both(const std::string& xml, bool latin1 = false)
{
    Read r;
    std::string text = xml;
    Dom dom;
    r.taken = dom.parse(text.data(), text.size(), latin1);
    if (r.taken)
        r.ours = outline(dom.document(), !latin1);
    pugi::xml_document doc;
    if (doc.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_auto))
        r.theirs = outline(Node(doc), !latin1);
    return r;
}

TEST(GsdmlDom, ReadsValuesAsPugixmlDoes)
{
    const std::string cases[] = {
        // References in values and texts, known and unknown.
        R"(<a v="&amp;&lt;&gt;&apos;&quot;" w="&#10;&#x41;&#xe4;&#228;&#x20AC;&#x1F600;&#xD800;">&amp;x&#10;y&#65;</a>)",
        R"(<a v="&#X41; &#; &#x; &am; &ampx; &unknown; &#12a; & &#x4g; &;" w="&#1114111;">&lt &gt&#x;</a>)",
        // Line ends and tabs: attributes turn each into a blank, texts keep LF.
        "<a v=\"1\r\n2\r3\n4\t5  6\" w='\r\n\r\n'>x\r\ny\rz\n\tw</a>",
        "<a>\r\n <b/>\r\n text \r\n</a>",
        // Quotes, markup characters and blanks around '='.
        R"(<a v='say "hi"' w="it's" x = "<b>" y	=	'>' />)",
        // CDATA, comments and processing instructions, inside and beside the root.
        "<?xml version=\"1.0\"?><!-- c --><?pi x?><a><![CDATA[x\r\ny]]z]]><!-- <b/> -->t<?p ?>u</a><!--e--><?q?>",
        "<![CDATA[top]]><a/>",
        // Text beside the root is passed over; blanks between markup are not kept.
        "text<a>  <b>  </b>  </a>more",
        // Names with every kind of name character; self-closing forms.
        "<ns:a_b-c.d9 x:y-z.1='v'><e/><f /><g\t/></ns:a_b-c.d9>",
        // End tags with blanks before '>'.
        "<a><b></b \r\n></a  >",
        // Empty values and elements.
        R"(<a v="" w=''></a>)",
    };
    for (const std::string& xml : cases) {
        const Read r = both(xml);
        EXPECT_TRUE(r.taken) << xml;
        EXPECT_FALSE(r.theirs.empty()) << xml;
        EXPECT_EQ(r.ours, r.theirs) << xml;
    }
}

TEST(GsdmlDom, ReadsLatin1AsPugixmlDoes)
{
    const std::string cases[] = {
        "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?><a v=\"\xE4\xF6\xFC\" w=\"x&#10;\xDF\r\ny\">\xC4&amp;\xD6</a>",
        "<?xml version='1.0' encoding='ISO-8859-1'?><a v='\xFF\t\xA0'><![CDATA[\xE9\r\n]]>\xE8</a>",
        "<?xml version=\"1.0\" encoding=\"Latin1\"?><a>plain</a>",
    };
    for (const std::string& xml : cases) {
        const Read r = both(xml, true);
        EXPECT_TRUE(r.taken) << xml;
        EXPECT_FALSE(r.theirs.empty()) << xml;
        EXPECT_EQ(r.ours, r.theirs) << xml;
    }
}

// Every real description of the corpus folder (UTF-8 or Latin-1) reads alike.
TEST(GsdmlDom, ReadsTheCorpusAsPugixmlDoes)
{
    const auto files = pntest::corpus_files();
    ASSERT_FALSE(files.empty()) << pntest::corpus_folder();
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const bool latin1 = xml.find("encoding=\"iso-8859-1\"") != std::string::npos;
        const Read r = both(xml, latin1);
        EXPECT_TRUE(r.taken) << file;
        EXPECT_FALSE(r.theirs.empty()) << file;
        EXPECT_TRUE(r.ours == r.theirs) << file;
    }
}

// What the own reader leaves to pugixml: constructs it does not take, and
// text that is not well formed (pugixml then names the fault).
TEST(GsdmlDom, LeavesTheRestToPugixml)
{
    const std::string cases[] = {
        "<!DOCTYPE a><a/>",
        "<a\xC3\xA4/>",
        "<a v\xC3\xA4=\"1\"/>",
        R"(<a v="&#0;"/>)",
        R"(<a v="&#x110000;"/>)",
        R"(<a v="&#99999999999999;"/>)",
        "<a>&#x0;</a>",
        std::string("<a/>\0<b/>", 9),
        "",
        "  ",
        "<!-- only a comment -->",
        "<a>",
        "<a></b>",
        "<a><b></a></b>",
        "</a>",
        "<a v=1/>",
        "<a v/>",
        R"(<a v="1"w="2"/>)",
        R"(<a v="1)",
        "<a/><",
        "<a>text",
        "<a><!-- open</a>",
        "<a><![CDATA[open</a>",
        "<a><?pi open</a>",
        "<a><? x?></a>",
        "<a><!x></a>",
        "<a/ >",
        "<1a/>",
    };
    for (const std::string& xml : cases) {
        std::string text = xml;
        Dom dom;
        EXPECT_FALSE(dom.parse(text.data(), text.size(), false)) << xml;
    }
}

// Read as UTF-8, the reader takes only bytes that are UTF-8 throughout,
// wherever they stand, and says so when a byte is not: the decoder then
// reads the file as ANSI text without looking at it again.
TEST(GsdmlDom, TakesOnlyUtf8AndNamesBytesThatAreNot)
{
    struct Case {
        const char* where;
        std::string (*xml)(const std::string& chars);
    };
    const Case places[] = {
        {"value", [](const std::string& c) { return "<a v=\"x" + c + "y\" w='" + c + "'/>"; }},
        {"converted value", [](const std::string& c) { return "<a v=\"&amp;" + c + "\r\n" + c + "\"/>"; }},
        {"text", [](const std::string& c) { return "<a>" + c + " and " + c + "</a>"; }},
        {"converted text", [](const std::string& c) { return "<a>&lt;\r\n" + c + "</a>"; }},
        {"comment", [](const std::string& c) { return "<a><!-- " + c + " --></a>"; }},
        {"instruction", [](const std::string& c) { return "<a><?pi " + c + "?></a>"; }},
        {"CDATA", [](const std::string& c) { return "<a><![CDATA[" + c + "\r\n]]></a>"; }},
        {"beside the root", [](const std::string& c) { return "<a/>" + c; }},
        {"comment after the root", [](const std::string& c) { return "<a/><!--" + c + "-->"; }},
    };
    struct Chars {
        const char* what;
        std::string bytes;
        bool utf8;
    };
    const Chars chars[] = {
        {"two-byte", "\xC3\xA4", true},
        {"three-byte", "\xE2\x82\xAC", true},
        {"four-byte", "\xF0\x9F\x98\x80", true},
        {"Windows-1252", "Ger\xE4t", false},
        {"lone continuation", "\x80", false},
        {"overlong", "\xC0\xAF", false},
        {"surrogate", "\xED\xA0\x80", false},
        {"cut short", "\xE2\x82", false},
    };
    for (const Case& place : places) {
        for (const Chars& c : chars) {
            const std::string xml = place.xml(c.bytes);
            ASSERT_EQ(tx::text::is_valid_utf8(xml), c.utf8) << place.where << ", " << c.what;
            Dom dom;
            std::string text = xml;
            EXPECT_EQ(dom.parse(text.data(), text.size(), false), c.utf8) << place.where << ", " << c.what;
            EXPECT_EQ(dom.utf8(), c.utf8) << place.where << ", " << c.what;
            if (c.utf8) {
                const Read r = both(xml);
                EXPECT_EQ(r.ours, r.theirs) << place.where << ", " << c.what;
            }
            // Read as Latin-1 every byte is a character.
            Dom latin1;
            EXPECT_TRUE(latin1.parse(text.data(), text.size(), true)) << place.where << ", " << c.what;
            EXPECT_TRUE(latin1.utf8());
        }
    }
    // A byte that is not UTF-8 after a fault the reader leaves to pugixml is
    // not looked at: nothing is said of it.
    std::string text = "<a></b>\xE4";
    Dom dom;
    EXPECT_FALSE(dom.parse(text.data(), text.size(), false));
    EXPECT_TRUE(dom.utf8());
}

// Files read by either reader decode alike, and a file the own reader leaves
// to pugixml still decodes; faults name the same line either way.
// The reader keeps its working memory from file to file: a tree read after
// a larger one, or while another still lives, reads as if it were the first.
TEST(GsdmlDom, KeptWorkingMemoryNeverMixesFiles)
{
    std::string big = "<root>";
    for (int i = 0; i < 3000; ++i)
        big += "<item id=\"" + std::to_string(i) + "\" text=\"a &amp; b, long enough to need room\"/>";
    big += "</root>";
    const std::string small = R"(<a v="&lt;1&gt;"><b w="2"/>t&amp;u</a>)";
    const Read first = both(big);
    ASSERT_TRUE(first.taken);
    EXPECT_EQ(first.ours, first.theirs);
    const Read second = both(small);
    ASSERT_TRUE(second.taken);
    EXPECT_EQ(second.ours, second.theirs);
    {
        // Two trees at once: each has its own records and room.
        std::string a = big, b = small;
        Dom one, two;
        ASSERT_TRUE(one.parse(a.data(), a.size(), false));
        ASSERT_TRUE(two.parse(b.data(), b.size(), false));
        EXPECT_EQ(outline(one.document(), true), first.ours);
        EXPECT_EQ(outline(two.document(), true), second.ours);
    }
    EXPECT_GT(tx::profinet::gsdml::scratch_bytes(), 0u);

    // Copies with their zero byte, one after the other and two at once.
    {
        tx::profinet::gsdml::Text_Copy c1(big.data(), big.size());
        tx::profinet::gsdml::Text_Copy c2(small.data(), small.size());
        EXPECT_EQ(std::string(c1.text()), big);
        EXPECT_EQ(std::string(c2.text()), small);
    }
    tx::profinet::gsdml::Text_Copy c3(small.data(), small.size());
    EXPECT_EQ(std::string(c3.text()), small);
    tx::profinet::gsdml::Text_Copy c4(big.data(), big.size());
    EXPECT_EQ(std::string(c4.text()), big);
}

TEST(GsdmlDom, DecodesAlikeWhicheverReaderTakesTheFile)
{
    const std::string body = R"(<ISO15745Profile><ProfileHeader><ProfileIdentification>Id</ProfileIdentification>
</ProfileHeader><ProfileBody><DeviceIdentity VendorID="0x2A" DeviceID="7"><InfoText TextId="T"/></DeviceIdentity>
<DeviceFunction><Family MainFamily="I/O" ProductFamily="P"/></DeviceFunction><ApplicationProcess>
<DeviceAccessPointList/><ExternalTextList><PrimaryLanguage><Text TextId="T" Value="a&#10;b&amp;c"/>
</PrimaryLanguage></ExternalTextList></ApplicationProcess></ProfileBody></ISO15745Profile>)";
    TGSDML own;
    ASSERT_TRUE(own.Decode_GSDML_Bytes(body)) << own.Error_Message();
    TGSDML left;  // the DOCTYPE leaves it to pugixml
    ASSERT_TRUE(left.Decode_GSDML_Bytes("<!DOCTYPE x>" + body)) << left.Error_Message();
    for (const TGSDML* g : {&own, &left}) {
        EXPECT_EQ(g->ProfileHeader.ProfileIdentification, "Id");
        EXPECT_EQ(g->ProfileBody.DeviceIdentity.VendorID(), 42);
        EXPECT_EQ(g->GetString_ExternalTextList("T"), "a\nb&c");
    }

    // Bytes in a string are read where they lie; bytes with nothing after
    // them (a sanitizer build sees any read past their end) are copied.
    const std::string whole = "<?xml version=\"1.0\" encoding=\"utf-8\"?>" + body;
    for (const std::size_t cut : {whole.size(), whole.find("Value=") + 9, whole.find("<DeviceFunction>") + 5,
                                  std::size_t{40}}) {
        SCOPED_TRACE(cut);
        const std::string head = whole.substr(0, cut);
        const auto exact = std::make_unique_for_overwrite<char[]>(head.size());
        std::memcpy(exact.get(), head.data(), head.size());
        TGSDML in_string, in_view;
        const bool ok = in_string.Decode_GSDML_Bytes(head);
        EXPECT_EQ(in_view.Decode_GSDML_Bytes(std::string_view(exact.get(), head.size())), ok);
        EXPECT_EQ(ok, cut == whole.size()) << in_string.Error_Message();
        EXPECT_EQ(in_view.Error_Message(), in_string.Error_Message());
    }

    const std::string broken = "<?xml version=\"1.0\"?>\n<ISO15745Profile>\n<ProfileHeader>\n</ISO15745Profile>";
    TGSDML bad;
    EXPECT_FALSE(bad.Decode_GSDML_Bytes(broken));
    EXPECT_NE(bad.Error_Message().find("XML error: "), std::string::npos) << bad.Error_Message();
    EXPECT_NE(bad.Error_Message().find("at line 4"), std::string::npos) << bad.Error_Message();
}

} // namespace
