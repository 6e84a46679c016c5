/*
 * Pins down which texts the integer parsers accept and how each reports a refusal: parse_int and
 * parse_hex give an empty optional, while to_int_def gives a fallback number.
 */
#include "platform/Integers.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

struct IntCase {
    const char* text;
    // Empty means that the text must be refused.
    std::optional<std::int64_t> expected;
};

class ParseInt : public ::testing::TestWithParam<IntCase> {};

TEST_P(ParseInt, ReadsWholeDecimalTextOnly)
{
    EXPECT_EQ(tx::parse_int(GetParam().text), GetParam().expected) << GetParam().text;
}

// The long numbers sit on the edges of 64 bits: 9223372036854775807 is the largest value and one
// more must be refused, not wrapped or clamped. The negative side reaches one further, to
// -9223372036854775808.
INSTANTIATE_TEST_SUITE_P(Cases, ParseInt,
                         ::testing::Values(IntCase{"0", 0}, IntCase{"42", 42}, IntCase{"-7", -7},
                                           IntCase{"+7", 7}, IntCase{"", std::nullopt},
                                           IntCase{"-", std::nullopt}, IntCase{" 1", std::nullopt},
                                           IntCase{"1 ", std::nullopt}, IntCase{"1x", std::nullopt},
                                           IntCase{"0x10", std::nullopt},
                                           IntCase{"9223372036854775807", INT64_MAX},
                                           IntCase{"-9223372036854775808", INT64_MIN},
                                           IntCase{"9223372036854775808", std::nullopt},
                                           IntCase{"99999999999999999999", std::nullopt}));

TEST(ParseIntRange, RejectsValuesOutsideTheRange)
{
    // The upper bound belongs to the range: 255 passes and 256 does not.
    EXPECT_EQ(tx::parse_int("255", 0, 255), 255);
    EXPECT_EQ(tx::parse_int("256", 0, 255), std::nullopt);
    EXPECT_EQ(tx::parse_int("-1", 0, 255), std::nullopt);
}

TEST(ParseHex, ReadsHexDigitsWithOptionalPrefix)
{
    EXPECT_EQ(tx::parse_hex("0x1F"), 31);
    EXPECT_EQ(tx::parse_hex("ff"), 255);
    // A prefix without digits is no number, not zero.
    EXPECT_EQ(tx::parse_hex("0x"), std::nullopt);
    EXPECT_EQ(tx::parse_hex("-1"), std::nullopt);
    EXPECT_EQ(tx::parse_hex("1g"), std::nullopt);
}

TEST(ToIntDef, GivesMinusOneForAnythingNotANumber)
{
    EXPECT_EQ(tx::to_int_def("12"), 12);
    EXPECT_EQ(tx::to_int_def(""), -1);
    EXPECT_EQ(tx::to_int_def("abc"), -1);
    // Above 2147483647, the largest 32-bit int, so the fallback must come back instead of a
    // cut-off value.
    EXPECT_EQ(tx::to_int_def("3000000000"), -1);
    EXPECT_EQ(tx::to_int_def("x", 5), 5);
}

} // namespace
