// The decoded elements' text fields: texts a decode reads view room the
// document keeps; texts set later or read outside a decode are the field's
// own. Every field must stay readable, whatever happens to the bytes it was
// read from.
#include "profinet/UPROFINET_GSDML_Decode.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <memory>
#include <string>
#include <utility>

namespace {

using namespace tx::profinet;
using tx::profinet::gsdml::Text;

std::string description(const std::string& vendor, const std::string& text_value)
{
    return R"(<?xml version="1.0" encoding="utf-8"?>
<ISO15745Profile><ProfileHeader><ProfileIdentification>P</ProfileIdentification></ProfileHeader>
 <ProfileBody>
  <DeviceIdentity VendorID="1" DeviceID="2"><InfoText TextId="T_ID"/><VendorName Value=")" +
           vendor + R"("/></DeviceIdentity>
  <DeviceFunction><Family MainFamily="I/O" ProductFamily="Gateways"/></DeviceFunction>
  <ApplicationProcess><DeviceAccessPointList/><ExternalTextList><PrimaryLanguage>
   <Text TextId="T_ID" Value=")" +
           text_value + R"("/></PrimaryLanguage></ExternalTextList></ApplicationProcess></ProfileBody></ISO15745Profile>)";
}

TEST(GsdmlTextFields, OutliveTheBytesTheyWereDecodedFrom)
{
    auto g = std::make_unique<TGSDML>();
    {
        // Long enough that no string would keep them in place.
        std::string bytes = description("A vendor whose name is longer than a short string",
                                        "An information text &amp; more than sixteen bytes");
        ASSERT_TRUE(g->Decode_GSDML_Bytes(bytes)) << g->Error_Message();
        bytes.assign(bytes.size(), 'x');
    }
    EXPECT_EQ(g->ProfileBody.DeviceIdentity.VendorName(), "A vendor whose name is longer than a short string");
    EXPECT_EQ(g->GetString_ExternalTextList("T_ID"), "An information text & more than sixteen bytes");
    EXPECT_EQ(g->ProfileBody.DeviceFunction.Family.MainFamily(), "I/O");
}

// Texts of every length up to well past the widths the copy handles in one
// step come out byte for byte, each in its own room (no copy spills into the
// text kept after it).
TEST(GsdmlTextFields, KeepEveryLengthWhole)
{
    for (std::size_t n = 0; n <= 40; ++n) {
        std::string vendor, text;
        for (std::size_t i = 0; i < n; ++i) {
            vendor += static_cast<char>('a' + i % 26);
            text += static_cast<char>('A' + (i * 7) % 26);
        }
        TGSDML g;
        ASSERT_TRUE(g.Decode_GSDML_Bytes(description(vendor, text))) << g.Error_Message();
        EXPECT_EQ(g.ProfileBody.DeviceIdentity.VendorName(), vendor) << n;
        EXPECT_EQ(g.ProfileBody.DeviceIdentity.InfoText(), "T_ID") << n;
        EXPECT_EQ(g.GetString_ExternalTextList("T_ID"), text) << n;
    }
}

TEST(GsdmlTextFields, ASecondDecodeLeavesTheFirstsTextsReadable)
{
    TGSDML g;
    ASSERT_TRUE(g.Decode_GSDML_Bytes(description("First vendor with a long enough name", "one")));
    // A field the second decode does not read again still views the first's text.
    const std::string_view header = g.ProfileHeader.ProfileIdentification;
    ASSERT_TRUE(g.Decode_GSDML_Bytes(description("Second vendor with a long enough name", "two")));
    EXPECT_EQ(header, "P");
    EXPECT_EQ(g.ProfileBody.DeviceIdentity.VendorName(), "Second vendor with a long enough name");
    EXPECT_EQ(g.GetString_ExternalTextList("T_ID"), "two");
}

TEST(GsdmlTextFields, SettingAFieldAfterTheDecodeChangesOnlyThatField)
{
    TGSDML g;
    ASSERT_TRUE(g.Decode_GSDML_Bytes(description("Vendor", "Decoded text value")));
    auto& item = *g.ProfileBody.ApplicationProcess.ExternalTextList->PrimaryLanguage.TextList.at(0);
    std::string replacement = "A replacement set by the program, longer than sixteen";
    item.Value(replacement);
    replacement.assign(replacement.size(), 'x');
    EXPECT_EQ(item.Value(), "A replacement set by the program, longer than sixteen");
    EXPECT_EQ(g.GetString_ExternalTextList("T_ID"), "A replacement set by the program, longer than sixteen");
    // The index still holds the identifier as decoded, and the lookup
    // follows the list as it now is.
    item.TextId("T_OTHER");
    EXPECT_EQ(g.GetString_ExternalTextList("T_ID"), "T_ID");
}

TEST(GsdmlTextFields, ReadOutsideADecodeTheTextIsTheFieldsOwn)
{
    TTextItem item;
    {
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(R"(<Text TextId="T_LONG_IDENTIFIER_OF_A_TEXT" Value="A value of some length"/>)"));
        ASSERT_TRUE(item.Read_TextItem(doc.document_element()));
    }
    EXPECT_EQ(item.TextId(), "T_LONG_IDENTIFIER_OF_A_TEXT");
    EXPECT_EQ(item.Value(), "A value of some length");
}

TEST(GsdmlTextFields, CopiesAndMovesOfOwnAndViewedTexts)
{
    const std::string long_text = "a text of its own that is longer than sixteen bytes";
    Text own(long_text);
    Text copy = own;
    Text literal = "literal";
    Text literal_copy = literal;
    EXPECT_EQ(copy, long_text);
    EXPECT_NE(copy.view().data(), own.view().data());  // a copy of an own text is its own
    EXPECT_EQ(literal_copy.view().data(), literal.view().data());
    Text moved = std::move(copy);
    EXPECT_EQ(moved, long_text);
    EXPECT_TRUE(copy.empty());  // NOLINT(bugprone-use-after-move): a moved-from text is empty
    moved = own;
    own = Text("short");
    EXPECT_EQ(moved, long_text);
    EXPECT_EQ(own, "short");
    moved = moved;  // NOLINT(misc-redundant-expression)
    EXPECT_EQ(moved, long_text);

    tx::profinet::gsdml::Arena room;
    Text kept;
    {
        tx::profinet::gsdml::Keep_Texts scope(room);
        kept.keep(long_text);
        Text empty = "not empty";
        empty.keep("");
        EXPECT_TRUE(empty.empty());
    }
    EXPECT_EQ(kept, long_text);
    Text outside;
    outside.keep(long_text);  // no room: its own copy
    EXPECT_EQ(outside, long_text);
}

} // namespace
