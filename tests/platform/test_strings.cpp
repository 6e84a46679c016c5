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

TEST(Base64Encode, KnownVectors)
{
    // Every 6-bit value once, in order: the whole alphabet.
    const std::string alphabet_bytes =
        "\x00\x10\x83\x10\x51\x87\x20\x92\x8b\x30\xd3\x8f\x41\x14\x93\x51"
        "\x55\x97\x61\x96\x9b\x71\xd7\x9f\x82\x18\xa3\x92\x59\xa7\xa2\x9a"
        "\xab\xb2\xdb\xaf\xc3\x1c\xb3\xd3\x5d\xb7\xe3\x9e\xbb\xf3\xdf\xbf"s;
    const std::pair<std::string, std::string> rows[] = {
        // RFC 4648, section 10.
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {alphabet_bytes, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"},
        // The high bits of the last one or two bytes reach the padded group.
        {"\xff"s, "/w=="},
        {"\xff\xff"s, "//8="},
        {"\x00"s, "AA=="},
        {"\x00\x00\x00\x00\x00"s, "AAAAAAA="},
    };
    for (const auto& [in, out] : rows)
        EXPECT_EQ(tx::base64_encode(in), out) << out;
}

} // namespace
