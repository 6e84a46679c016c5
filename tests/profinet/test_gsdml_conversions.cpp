// The number, flag and list conversions of the GSDML decoder.
#include "profinet/GsdmlRead.h"
#include "profinet/UPROFINET_GSDML_Decode.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <clocale>
#include <locale>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace tx::profinet;
using gsdml::to_int32;

struct IntCase {
    const char* text;
    // No value means that the text must be refused, which differs from reading as 0.
    std::optional<std::int32_t> expected;
};

// Adds nothing to the base; it only gives the suite its name and its parameter type. The same
// holds for the other parameterised classes below.
class GsdmlInteger : public ::testing::TestWithParam<IntCase> {};

TEST_P(GsdmlInteger, ReadsDecimalOrPrefixedHexadecimal)
{
    // The quotes around the text make leading and trailing blanks visible in a failure message.
    EXPECT_EQ(to_int32(GetParam().text), GetParam().expected) << '"' << GetParam().text << '"';
}

// Blanks may lead, but tabs, line feeds and anything after the digits are refused. A decimal has
// to fit a signed 32-bit integer, so 2147483648 fails. A hexadecimal may use all 32 bits and is
// taken as a bit pattern: 0xFFFFFFFF gives -1 and 0x80000000 the smallest integer, while
// 0x100000000 needs a 33rd bit and fails. A sign before the prefix is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, GsdmlInteger,
    ::testing::Values(IntCase{"0", 0}, IntCase{"42", 42}, IntCase{"-7", -7}, IntCase{"+7", 7},
                      IntCase{"  12", 12}, IntCase{"\t12", std::nullopt}, IntCase{"\n12", std::nullopt},
                      IntCase{"12 ", std::nullopt},
                      IntCase{"12x", std::nullopt}, IntCase{"1.5", std::nullopt}, IntCase{"", std::nullopt},
                      IntCase{"-", std::nullopt}, IntCase{"abc", std::nullopt},
                      IntCase{"2147483647", 2147483647}, IntCase{"-2147483648", INT32_MIN},
                      IntCase{"2147483648", std::nullopt}, IntCase{"4294967295", std::nullopt},
                      IntCase{"0x2A", 42}, IntCase{"0X2a", 42}, IntCase{"0x0000002A", 42},
                      IntCase{"0xFFFFFFFF", -1}, IntCase{"0x80000000", INT32_MIN},
                      IntCase{"0x100000000", std::nullopt}, IntCase{"0x", std::nullopt},
                      IntCase{"0x0x5", std::nullopt}, IntCase{"-0x10", std::nullopt},
                      IntCase{"0x1G", std::nullopt}, IntCase{"$10", std::nullopt}));

struct BoolCase {
    const char* text;
    bool expected;
};

class GsdmlBoolean : public ::testing::TestWithParam<BoolCase> {};

TEST_P(GsdmlBoolean, IsTrueOnlyForTheWordTrue)
{
    // There is no third outcome: text that is not the word gives false, not an error.
    EXPECT_EQ(gsdml::str_is_true(GetParam().text), GetParam().expected) << '"' << GetParam().text << '"';
}

// Unlike the integers, flags may have tabs and line ends around them, and letter case does not
// matter. The word itself must be whole, so a blank inside it or a character after it makes it
// false, and so does the number 1.
INSTANTIATE_TEST_SUITE_P(Cases, GsdmlBoolean,
                         ::testing::Values(BoolCase{"true", true}, BoolCase{"TRUE", true}, BoolCase{"True", true},
                                           BoolCase{"  tRuE  ", true}, BoolCase{"\ttrue\r\n", true},
                                           BoolCase{"1", false}, BoolCase{"yes", false}, BoolCase{"", false},
                                           BoolCase{"false", false}, BoolCase{"truee", false},
                                           BoolCase{"t rue", false}, BoolCase{"TRUE1", false}));

struct DecimalCase {
    const char* text;
    // 0 stands both for a zero and for text that does not read; the conversion does not tell them
    // apart.
    float expected;
};

class GsdmlDecimal : public ::testing::TestWithParam<DecimalCase> {};

TEST_P(GsdmlDecimal, ReadsAPointWhateverTheLocale)
{
    // A process-wide locale whose separator is a comma changes nothing.
    struct Comma : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
    };
    // Only the number punctuation is exchanged in the classic locale. The new locale owns the
    // facet and deletes it, so nothing here has to. The call returns the former global locale for
    // the restore.
    const std::locale before = std::locale::global(std::locale(std::locale::classic(), new Comma));
    const float got = gsdml::to_single_def(GetParam().text);
    // Restored before the comparison, so that a failure message and the tests that follow do not
    // run under the comma.
    std::locale::global(before);
    EXPECT_FLOAT_EQ(got, GetParam().expected) << '"' << GetParam().text << '"';
}

// Blanks may stand on both sides, and an exponent is read. A comma, trailing letters, infinities
// and not-a-number give 0. So does overflow, in two sizes: 1e39 is too large for a float but fits
// a double, and 1e400 fits neither. 3.4e38 lies just below the float limit and has to survive.
INSTANTIATE_TEST_SUITE_P(Cases, GsdmlDecimal,
                         ::testing::Values(DecimalCase{"12.5", 12.5f}, DecimalCase{" 1.25 ", 1.25f},
                                           DecimalCase{"-2.5", -2.5f}, DecimalCase{"+3", 3.0f},
                                           DecimalCase{"1e3", 1000.0f}, DecimalCase{"12,5", 0.0f},
                                           DecimalCase{"", 0.0f}, DecimalCase{"abc", 0.0f},
                                           DecimalCase{"1.5x", 0.0f}, DecimalCase{"inf", 0.0f},
                                           DecimalCase{"nan", 0.0f}, DecimalCase{"3.4e38", 3.4e38f},
                                           DecimalCase{"1e39", 0.0f}, DecimalCase{"-1e39", 0.0f},
                                           DecimalCase{"1e400", 0.0f}));

// Attributes stored in the width of their field: the conversion default for
// text that does not read, the low-order bits of a wider value.
TEST(GsdmlAttributeWidth, StoresLowOrderBitsAndConversionDefaults)
{
    struct Case {
        const char* vendor;
        const char* device;
        // Sixteen bits each, narrower than the 32-bit conversion that feeds them.
        std::uint16_t vendor_expected, device_expected;
    };
    // The default is 0 for the vendor and 1 for the device. 70000 keeps its low 16 bits, 70000 -
    // 65536 = 4464, and -1 becomes 65535. 2147483648 does not fit the conversion and gives the
    // vendor default. In the last row the device's 1 is no default but the low bits of 0x10001.
    const Case cases[] = {{"0x2A", "7", 42, 7},   {"abc", "abc", 0, 1},      {"42", "70000", 42, 4464},
                          {"-1", "0xFFFF", 65535, 65535}, {"12 ", "", 0, 1}, {"2147483648", "0x10001", 0, 1}};
    for (const Case& c : cases) {
        pugi::xml_document doc;
        pugi::xml_node n = doc.append_child("DeviceIdentity");
        n.append_attribute("VendorID") = c.vendor;
        n.append_attribute("DeviceID") = c.device;
        TDeviceIdentity id;
        // Reading succeeds in every row: an unreadable number here costs only its value, not the
        // element.
        ASSERT_TRUE(id.Read_DeviceIdentity(n));
        EXPECT_EQ(id.VendorID(), c.vendor_expected) << c.vendor;
        EXPECT_EQ(id.DeviceID(), c.device_expected) << c.device;
    }
}

TEST(GsdmlAttributeWidth, UnsignedThirtyTwoBitsAboveIntMaxNeedHexadecimal)
{
    struct Case {
        const char* text;
        std::uint32_t expected;
    };
    // The text passes through a signed 32-bit integer before it is stored unsigned. Decimal
    // 4294967295 overflows that step and gives the default 0, while 0xFFFFFFFF and -1 both carry
    // the full bit pattern through.
    const Case cases[] = {{"4294967295", 0}, {"0xFFFFFFFF", 4294967295u}, {"2147483647", 2147483647u},
                          {"0x80000000", 2147483648u}, {"-1", 4294967295u}};
    for (const Case& c : cases) {
        pugi::xml_document doc;
        pugi::xml_node n = doc.append_child("IOData");
        n.append_attribute("F_IO_StructureDescCRC") = c.text;
        n.append_attribute("F_IO_StructureDescVersion") = "300";
        TIOData io;
        ASSERT_TRUE(io.Read_IOData(n));
        EXPECT_EQ(io.F_IO_StructureDescCRC(), c.expected) << c.text;
        // The version keeps only its low eight bits: 300 - 256 = 44.
        EXPECT_EQ(io.F_IO_StructureDescVersion(), 44);
    }
}

// An attribute table of every field kind: each attribute lands in its own
// field with its own conversion, an absent one leaves its field alone, and a
// strict integer that does not read fails the element after the fields
// before it in table order were stored and before the ones after it.
struct AllKinds {
    // The numbers all start with different values, which also differ from the table defaults 9 and
    // -3, so a field left alone can be told from one that was written.
    gsdml::Text text = "unset";
    std::string string = "unset";
    std::uint8_t u8 = 1;
    std::uint16_t u16 = 2;
    std::uint32_t u32 = 3;
    std::int32_t i32 = 4;
    bool flag = false;
    float real = 5.0f;
    std::int32_t strict = 6;
    std::uint16_t last = 7;
};

// The third argument is the value stored when the text does not read. The order matters to the
// failure test below: Text has to stay before Strict and LastOne after it, or its checks no longer
// show where reading stopped.
const gsdml::Attr<AllKinds> kAllKinds[] = {
    gsdml::A("Text", &AllKinds::text),       gsdml::A("String", &AllKinds::string),
    gsdml::A("U8", &AllKinds::u8, 9),        gsdml::A("U16", &AllKinds::u16),
    gsdml::A("U32", &AllKinds::u32),         gsdml::A("I32", &AllKinds::i32, -3),
    gsdml::A("Flag", &AllKinds::flag),       gsdml::A("Real", &AllKinds::real),
    gsdml::Strict("Strict", &AllKinds::strict), gsdml::A("LastOne", &AllKinds::last)};

TEST(GsdmlAttributeTable, EveryKindReadsIntoItsField)
{
    pugi::xml_document doc;
    pugi::xml_node n = doc.append_child("E");
    // Document order differs from table order; names that only share a
    // prefix or a length with a table name are not taken.
    for (auto [name, value] : {std::pair{"LastOne", "0x1234"}, {"Real", "2.5"}, {"Flag", " true "},
                               {"I32", "-17"}, {"U32", "0xFFFFFFFF"}, {"U16", "65537"}, {"U8", "x"},
                               {"String", "a string"}, {"Text", "a text"}, {"Tex", "no"}, {"Texts", "no"},
                               {"LastTwo", "9"}, {"Strict", "12"}})
        n.append_attribute(name) = value;
    AllKinds k;
    ASSERT_TRUE(gsdml::read_attrs(n, k, kAllKinds));
    EXPECT_EQ(k.text, "a text");
    EXPECT_EQ(k.string, "a string");
    EXPECT_EQ(k.u8, 9);  // the entry's default: "x" is no number
    // 65537 is 0x10001, and the low 16 bits are 1.
    EXPECT_EQ(k.u16, 1);
    EXPECT_EQ(k.u32, 0xFFFFFFFFu);
    EXPECT_EQ(k.i32, -17);
    EXPECT_TRUE(k.flag);
    EXPECT_FLOAT_EQ(k.real, 2.5f);
    EXPECT_EQ(k.strict, 12);
    EXPECT_EQ(k.last, 0x1234);

    // A second element with a single attribute, and that one unreadable, sets an absent attribute
    // against a bad one.
    pugi::xml_document few;
    pugi::xml_node f = few.append_child("E");
    f.append_attribute("I32") = "x";
    AllKinds untouched;
    // An absent strict attribute is no failure; only one that is present and does not read fails
    // the element.
    ASSERT_TRUE(gsdml::read_attrs(f, untouched, kAllKinds));
    EXPECT_EQ(untouched.text, "unset");
    EXPECT_EQ(untouched.string, "unset");
    EXPECT_EQ(untouched.u8, 1);
    // Bad text stores the default -3 in place of the initial 4, whereas the absent attributes keep
    // their initial values.
    EXPECT_EQ(untouched.i32, -3);
    EXPECT_FALSE(untouched.flag);
    EXPECT_EQ(untouched.strict, 6);
}

TEST(GsdmlAttributeTable, AStrictIntegerThatDoesNotReadFailsTheElement)
{
    pugi::xml_document doc;
    pugi::xml_node n = doc.append_child("Item");
    // LastOne comes first in the document and is still not read, which shows that the table sets
    // the order.
    n.append_attribute("LastOne") = "8";
    n.append_attribute("Strict") = "12a";
    n.append_attribute("Text") = "kept";
    AllKinds k;
    // The note is not passed to the reader and yet receives its message, so it has to exist before
    // the call.
    gsdml::FailureNote note;
    EXPECT_FALSE(gsdml::read_attrs(n, k, kAllKinds));
    // The message names both the element and the attribute, so the element name above is part of
    // the expected text.
    EXPECT_EQ(note.text(), "<Item>: attribute Strict is not a number");
    EXPECT_EQ(k.text, "kept");  // before the strict entry in the table
    // The failing field itself keeps its old value.
    EXPECT_EQ(k.strict, 6);
    EXPECT_EQ(k.last, 7);  // after it: not read
}

struct ValueListCase {
    const char* text;
    std::vector<std::int32_t> expected;
};

class GsdmlValueList : public ::testing::TestWithParam<ValueListCase> {};

TEST_P(GsdmlValueList, KeepsNonNegativeBlankSeparatedNumbers)
{
    TGSDML g;
    g.ArrValueList = {99};  // replaced, not appended to
    // The result is true for every list, even one without a single usable number.
    EXPECT_TRUE(g.GetValuesFromValueList(GetParam().text));
    EXPECT_EQ(g.ArrValueList, GetParam().expected) << '"' << GetParam().text << '"';
}

// Words that are no number, or a negative one, are dropped singly and the rest is kept. Only the
// blank separates: with a tab, 1 and 2 form one bad word and nothing remains. Ranges are not
// expanded here, so 1..8 gives an empty list, unlike in expand_value_list below.
INSTANTIATE_TEST_SUITE_P(
    Cases, GsdmlValueList,
    ::testing::Values(ValueListCase{"1 2  4 8", {1, 2, 4, 8}}, ValueListCase{"", {}}, ValueListCase{"-1 3", {3}},
                      ValueListCase{"1..8", {}}, ValueListCase{"1\t2", {}}, ValueListCase{" 7 ", {7}},
                      ValueListCase{"0x10 5", {16, 5}}, ValueListCase{"32 word 64", {32, 64}},
                      ValueListCase{"1 2 4 8 16 32 64 128 256 512", {1, 2, 4, 8, 16, 32, 64, 128, 256, 512}}));

TEST(GsdmlValueListRanges, ExpandsRangesUpToTheCap)
{
    struct Case {
        const char* text;
        // The largest count of numbers the call may return.
        std::size_t cap;
        std::vector<std::int32_t> expected;
        // Set only when a number had to be left out: two numbers under a cap of 2 fill the list
        // without being cut.
        bool truncated;
    };
    // A range whose end lies below its start, or with an end that is no number, gives nothing. The
    // range from 0 to 2147483647 has to stop at the cap, and the last row has to end at the
    // largest integer without counting past it.
    const Case cases[] = {
        {"1..4 7", 100, {1, 2, 3, 4, 7}, false},
        {"5..3 2", 100, {2}, false},
        {"a 2 -1 x..4", 100, {2}, false},
        {"1 2 3", 2, {1, 2}, true},
        {"1 2", 2, {1, 2}, false},
        {"0..2147483647", 5, {0, 1, 2, 3, 4}, true},
        {"2147483646..2147483647", 10, {2147483646, 2147483647}, false},
    };
    for (const Case& c : cases) {
        // Starts as the opposite of the expected value, so the call has to write the flag in both
        // cases.
        bool truncated = !c.truncated;
        EXPECT_EQ(gsdml::expand_value_list(c.text, c.cap, &truncated), c.expected) << c.text;
        EXPECT_EQ(truncated, c.truncated) << c.text;
    }
    bool truncated = false;
    EXPECT_EQ(gsdml::expand_value_list("1..2147483647", gsdml::kMaxValueListNumbers, &truncated).size(),
              gsdml::kMaxValueListNumbers);
    EXPECT_TRUE(truncated);
    // Without a cap argument, the 32768 numbers from 0 to 32767 still fit whole.
    EXPECT_EQ(gsdml::expand_value_list("0..32767").size(), 32768u);
}

// The default bytes of a parameter record, from its length and constants.
TEST(GsdmlConstData, BuildsTheRecordFromItsConstants)
{
    struct Case {
        const char* record;
        const char* expected;
    };
    // The length gives that many zero bytes, and each constant writes from its offset, or from 0
    // without one. Items that are no number from 0 to 255 are skipped without taking a position:
    // 1,x,2 fills the first two bytes. Values past the end are dropped, as the 3 is at offset 2 of
    // four bytes. A later constant overwrites an earlier one. Without a length, or with length 0,
    // the text is empty.
    const Case cases[] = {
        {R"(<P Length="3"><Const ByteOffset="1" Data="1,2"/></P>)", "0x00,0x01,0x02"},
        {R"(<P Length="4"><Const ByteOffset="2" Data="1,2,3"/></P>)", "0x00,0x00,0x01,0x02"},
        {R"(<P Length="3"><Const Data="1,x,2"/></P>)", "0x01,0x02,0x00"},
        {R"(<P Length="3"><Const Data="256,-1,0x11,17"/></P>)", "0x11,0x11,0x00"},
        {R"(<P Length="3"><Const Data=" 1 , 2 ,"/></P>)", "0x01,0x02,0x00"},
        {R"(<P Length="2"><Const Data=""/></P>)", "0x00,0x00"},
        {R"(<P Length="2"><Const Data="1,2"/><Const ByteOffset="1" Data="0xFF"/></P>)", "0x01,0xFF"},
        // A position outside the record takes no step, so the next value lands there too.
        {R"(<P Length="2"><Const ByteOffset="-1" Data="5,6"/></P>)", "0x00,0x00"},
        {R"(<P Length="1"><Const Data="0xab"/></P>)", "0xAB"},
        {R"(<P><Const Data="1"/></P>)", ""},
        {R"(<P Length="0"><Const Data="1"/></P>)", ""},
        // A length no record can have gives no data, not a huge buffer.
        {R"(<P Length="-1"><Const Data="1"/></P>)", ""},
        {R"(<P Length="65536"><Const Data="1"/></P>)", ""},
        {R"(<P Length="2147483647"><Const Data="1"/></P>)", ""},
    };
    for (const Case& c : cases) {
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(c.record));
        TParameterRecordDataItem p;
        ASSERT_TRUE(p.Read_ParameterRecordDataItem(doc.first_child()));
        EXPECT_EQ(p.GetConstData(), c.expected) << c.record;
    }
}

TEST(GsdmlConstData, TheLargestRecordIsBuiltWhole)
{
    pugi::xml_document doc;
    // 65535 is the largest length accepted. Offset 65534 is its last byte, so 7 fits there and 8
    // falls outside.
    ASSERT_TRUE(doc.load_string(R"(<P Length="65535"><Const ByteOffset="65534" Data="7,8"/></P>)"));
    TParameterRecordDataItem p;
    ASSERT_TRUE(p.Read_ParameterRecordDataItem(doc.first_child()));
    const std::string data = p.GetConstData();
    // Each byte takes five characters with its comma, and the last has no comma: 65535 * 5 - 1 =
    // 327674.
    EXPECT_EQ(data.size(), 65535u * 5 - 1);
    // Nine characters are the last two bytes with the comma between them.
    EXPECT_EQ(data.substr(data.size() - 9), "0x00,0x07");
}

struct LengthCase {
    const char* type;
    const char* length;  // nullptr: no attribute
    int expected;
};

class GsdmlDataLength : public ::testing::TestWithParam<LengthCase> {};

TEST_P(GsdmlDataLength, CountsTheBytesOfADataItem)
{
    pugi::xml_document doc;
    pugi::xml_node n = doc.append_child("DataItem");
    n.append_attribute("DataType") = GetParam().type;
    // A null leaves the attribute out altogether, which is not the same case as a length of 0.
    if (GetParam().length)
        n.append_attribute("Length") = GetParam().length;
    TDataItem d;
    ASSERT_TRUE(d.Read_DataItem(n));
    EXPECT_EQ(d.GetLenData(), GetParam().expected) << GetParam().type;
}

// A type of fixed size needs no length, and its name has to match in letter case: unsigned16
// counts 0. OctetString has no size of its own and gives 0 without a length. Unsigned8 with length
// 4 counts 4, while length 0 counts as none, so Float32 keeps its 4 bytes. A length of -1 is cut
// to 16 bits and gives 65535.
INSTANTIATE_TEST_SUITE_P(
    Cases, GsdmlDataLength,
    ::testing::Values(LengthCase{"Unsigned16", nullptr, 2}, LengthCase{"OctetString", "10", 10},
                      LengthCase{"Unsigned8", "4", 4}, LengthCase{"OctetString", nullptr, 0},
                      LengthCase{"unsigned16", nullptr, 0}, LengthCase{"TimeStamp", nullptr, 12},
                      LengthCase{"TimeStampDifferenceShort", nullptr, 8}, LengthCase{"Date", nullptr, 7},
                      LengthCase{"Unsigned8_S", nullptr, 1}, LengthCase{"Unipolar2.16", nullptr, 2},
                      LengthCase{"OctetString2+Unsigned8", nullptr, 3}, LengthCase{"F_MessageTrailer5Byte", nullptr, 5},
                      LengthCase{"TimeOfDay with date indication", nullptr, 6},
                      LengthCase{"TimeDifference without date indication", nullptr, 4},
                      LengthCase{"Float64", nullptr, 8}, LengthCase{"", nullptr, 0},
                      LengthCase{"OctetString", "-1", 65535}, LengthCase{"Float32", "0", 4}));

} // namespace
