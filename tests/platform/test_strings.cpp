#include "platform/Strings.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

struct TrimCase {
    const char* name;
    std::string text;
    std::string expected;
};

class TrimControls : public ::testing::TestWithParam<TrimCase> {};

TEST_P(TrimControls, CutsEveryByteUpToBlankAtBothEnds)
{
    EXPECT_EQ(tx::trim_controls(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TrimControls,
    ::testing::Values(
        TrimCase{"Empty", "", ""},
        TrimCase{"OnlyControls", " \t\r\n\x01\x1f"s, ""},
        TrimCase{"NulAtTheEnds", "\0a b\0"s, "a b"},
        TrimCase{"InnerBlanksStay", "\x0b a \t b \x0c", "a \t b"},
        // Bytes above 0x7F are text (UTF-8, Latin-1), never blanks.
        TrimCase{"HighBytesStay", "\xa0\xc3\xa9 \x80", "\xa0\xc3\xa9 \x80"},
        TrimCase{"DeleteIsNoBlank", "\x7f" "x\x7f", "\x7fx\x7f"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UpperAscii, TurnsOnlyTheLettersAToZ)
{
    EXPECT_EQ(tx::upper_ascii(""), "");
    EXPECT_EQ(tx::upper_ascii("ver. 1.2a-m4y_z"), "VER. 1.2A-M4Y_Z");
    EXPECT_EQ(tx::upper_ascii("@[`{"), "@[`{");  // the neighbours of a-z and A-Z
    EXPECT_EQ(tx::upper_ascii("\xc3\xa9\xe9"), "\xc3\xa9\xe9");  // no locale folding
}

} // namespace
