/*
 * Compares the JSON writer's output with exact texts, byte for byte. One table feeds strings
 * through the escaping, both alone and as a value in the writer; two tests build trees and single
 * values and print them compactly. A last table covers the check that decides whether a text is a
 * JSON integer.
 */
#include "platform/Json.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;
using tx::json::Value;

struct EscapeCase {
    const char* name;
    // A std::string and not a char pointer, because one case holds a zero byte in its text and a
    // pointer would end there; its literal has the s suffix for the same reason.
    std::string utf8;
    std::string expected;  // the quoted JSON text
};

class JsonEscape : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(JsonEscape, WritesAsciiOnlyWithTheHouseEscapes)
{
    EXPECT_EQ(tx::json::quote(GetParam().utf8), GetParam().expected);
    // The writer must escape a string value exactly as quote does.
    EXPECT_EQ(tx::json::to_compact(Value::string(GetParam().utf8)), GetParam().expected);
}

// Characters above U+FFFF become two escapes. The bytes F0 9F 98 80 are U+1F600; less 0x10000 that
// leaves 0xF600, whose upper ten bits 0x3D give D83D and lower ten bits 0x200 give DE00. In the
// invalid UTF-8 case the literal is split before the b, since b is a hex digit and would otherwise
// join the \xFF escape.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonEscape,
    ::testing::Values(
        EscapeCase{"Empty", "", R"("")"},
        EscapeCase{"PlainAscii", "abc XYZ 019 ~", R"("abc XYZ 019 ~")"},
        EscapeCase{"Quote", "a\"b", R"("a\"b")"},
        EscapeCase{"Slash", "a/b", R"("a\/b")"},
        EscapeCase{"Backslash", "a\\b", R"("a\\b")"},
        EscapeCase{"BackslashN", "x\\ny", R"("x\\ny")"},
        EscapeCase{"NamedControls", "\b\t\n\f\r", R"("\b\t\n\f\r")"},
        EscapeCase{"CrLf", "line1\r\nline2", R"("line1\r\nline2")"},
        EscapeCase{"NulAndOtherControls", "\x00\x01\x1F\x0B"s, R"("\u0000\u0001\u001F\u000B")"},
        EscapeCase{"DelStaysAsIs", "\x7F", "\"\x7F\""},
        EscapeCase{"Latin1", "caf\xC3\xA9", R"("caf\u00E9")"},
        EscapeCase{"FirstAbove127", "\xC2\x80", R"("\u0080")"},
        EscapeCase{"EuroSign", "\xE2\x82\xAC", R"("\u20AC")"},
        EscapeCase{"UpperCaseHex", "\xEF\xBF\xBE", R"("\uFFFE")"},
        EscapeCase{"SurrogatePair", "\xF0\x9F\x98\x80", R"("\uD83D\uDE00")"},
        EscapeCase{"InvalidUtf8", "a\xFF" "b", R"("a\uFFFDb")"},
        EscapeCase{"CertificateText",
                   "-----BEGIN CERTIFICATE-----\\nMIIB/+Ab==\\n-----END CERTIFICATE-----\\n",
                   R"("-----BEGIN CERTIFICATE-----\\nMIIB\/+Ab==\\n-----END CERTIFICATE-----\\n")"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JsonWriter, CompactTreeKeepsInsertionOrderAndDuplicates)
{
    Value root = Value::object();
    root.add("z", Value::integer(-12));
    root.add("a", Value::boolean(true));
    root.add("a", Value::boolean(false));
    root.add("n", Value::null());
    root.add("s", Value::string("null"));
    // add and push return a reference to the stored value, so what is filled in through list and
    // inner appears under root. Both are complete before their parent gets another element, so no
    // reference is used after a later insertion.
    Value& list = root.add("list", Value::array());
    list.push(Value::raw_number("502"));
    list.push(Value::object());
    list.push(Value::array());
    Value& inner = list.push(Value::object());
    inner.add("k/ey", Value::string("v"));
    // The smallest value is an edge case for printing: its magnitude does not fit in a signed
    // 64-bit integer, so it cannot simply be negated first.
    root.add("big", Value::integer(INT64_MIN));

    EXPECT_EQ(tx::json::to_compact(root),
              R"({"z":-12,"a":true,"a":false,"n":null,"s":"null","list":[502,{},[],{"k\/ey":"v"}],)"
              R"("big":-9223372036854775808})");
}

TEST(JsonWriter, ScalarsAtTheTop)
{
    // A default-constructed value is null.
    EXPECT_EQ(tx::json::to_compact(Value()), "null");
    EXPECT_EQ(tx::json::to_compact(Value::boolean(false)), "false");
    EXPECT_EQ(tx::json::to_compact(Value::integer(0)), "0");
    EXPECT_EQ(tx::json::to_compact(Value::array()), "[]");
    EXPECT_EQ(tx::json::to_compact(Value::object()), "{}");
}

struct TokenCase {
    const char* token;
    bool integer;
};

class JsonIntegerToken : public ::testing::TestWithParam<TokenCase> {};

TEST_P(JsonIntegerToken, AcceptsOnlyJsonIntegers)
{
    EXPECT_EQ(tx::json::is_integer_token(GetParam().token), GetParam().integer) << GetParam().token;
}

// The check is about the form, not the size: twenty nines pass although they exceed 64 bits. A
// minus sign is allowed, even before 0, but a plus sign, a leading zero, a fraction or an exponent
// is not.
INSTANTIATE_TEST_SUITE_P(Cases, JsonIntegerToken,
                         ::testing::Values(TokenCase{"0", true}, TokenCase{"7", true}, TokenCase{"1883", true},
                                           TokenCase{"-1", true}, TokenCase{"-0", true},
                                           TokenCase{"99999999999999999999", true}, TokenCase{"", false},
                                           TokenCase{"-", false}, TokenCase{"+1", false},
                                           TokenCase{"01", false}, TokenCase{"1.5", false},
                                           TokenCase{"1e3", false}, TokenCase{" 1", false},
                                           TokenCase{"1 ", false}, TokenCase{"0x10", false},
                                           TokenCase{"abc", false}, TokenCase{"--1", false},
                                           TokenCase{"1-", false}));

} // namespace
