/*
 * Checks how bytes in several encodings become UTF-8 and how UTF-8 goes back to ANSI, here
 * Windows-1252, and to UTF-16. Tables of rows feed the parameterized suites, one test per row,
 * while plain tests sweep whole byte ranges. The suites lean on one another: the validity check is
 * compared with a trip through UTF-16, and the ANSI sweep runs the validity check on its own
 * result. Bytes above 0x7F are written as escapes, so the results do not depend on the encoding of
 * the source.
 */
#include "platform/Text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;
using tx::text::Fallback;

// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores. The bytes are a std::string because the UTF-16 rows hold NULs.
struct DecodeCase {
    const char* name;
    std::string bytes;
    Fallback fallback;
    std::string expected;  // UTF-8
};

class Decode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Decode, GivesUtf8ByByteOrderMarkThenFallback)
{
    // A mark wins over the fallback. Without one, Fallback::Utf8 holds only for valid UTF-8 and
    // other bytes are read as ANSI, so E9 gives C3 A9. After a UTF-8 mark there is no such
    // retreat: a broken byte becomes U+FFFD.
    EXPECT_EQ(tx::text::decode(GetParam().bytes, GetParam().fallback), GetParam().expected);
}

// In the surrogate row, 3D D8 00 DE are the units D83D and DE00: 0x10000 + (0x3D << 10) + 0x200 =
// U+1F600. Literals are split after an escape where the next letter would count as a hex digit,
// and the s suffix keeps embedded NULs.
INSTANTIATE_TEST_SUITE_P(
    Cases, Decode,
    ::testing::Values(
        DecodeCase{"Empty", "", Fallback::Utf8, ""},
        DecodeCase{"PlainAscii", "<a/>", Fallback::Ansi, "<a/>"},
        DecodeCase{"Utf8BomIsDropped", "\xEF\xBB\xBF" "caf\xC3\xA9", Fallback::Ansi, "caf\xC3\xA9"},
        DecodeCase{"Utf8BomOnly", "\xEF\xBB\xBF", Fallback::Utf8, ""},
        DecodeCase{"Utf8BomWithBrokenByte", "\xEF\xBB\xBF" "a\xFF" "b", Fallback::Utf8,
                   "a\xEF\xBF\xBD" "b"},
        DecodeCase{"Utf16LeBom", "\xFF\xFE" "A\0\xE9\0\xAC\x20"s, Fallback::Ansi,
                   "A\xC3\xA9\xE2\x82\xAC"},
        DecodeCase{"Utf16BeBom", "\xFE\xFF" "\0A\0\xE9\x20\xAC"s, Fallback::Ansi,
                   "A\xC3\xA9\xE2\x82\xAC"},
        DecodeCase{"Utf16LeSurrogatePair", "\xFF\xFE" "\x3D\xD8\x00\xDE"s, Fallback::Utf8,
                   "\xF0\x9F\x98\x80"},
        DecodeCase{"Utf16LeOddLastByte", "\xFF\xFE" "A\0B"s, Fallback::Utf8, "A\xEF\xBF\xBD"},
        DecodeCase{"Utf16LeUnpairedSurrogate", "\xFF\xFE" "\x00\xD8" "A\0"s, Fallback::Utf8,
                   "\xEF\xBF\xBD" "A"},
        DecodeCase{"ValidUtf8WithoutBomStaysUtf8", "caf\xC3\xA9", Fallback::Utf8, "caf\xC3\xA9"},
        DecodeCase{"InvalidUtf8ReadAsAnsi", "caf\xE9 \x80", Fallback::Utf8,
                   "caf\xC3\xA9 \xE2\x82\xAC"},
        DecodeCase{"AnsiFallbackEvenWhenValidUtf8", "\xC3\xA9", Fallback::Ansi,
                   "\xC3\x83\xC2\xA9"}),
    [](const auto& info) { return std::string(info.param.name); });

// The byte is unsigned because values such as 0x80 in braces would be a narrowing error where char
// is signed.
struct AnsiCase {
    unsigned char byte;
    const char* utf8;
};

class AnsiByte : public ::testing::TestWithParam<AnsiCase> {};

TEST_P(AnsiByte, MapsToItsCharacterAndBack)
{
    const std::string ansi(1, static_cast<char>(GetParam().byte));
    EXPECT_EQ(tx::text::ansi_to_utf8(ansi), GetParam().utf8);
    EXPECT_EQ(tx::text::utf8_to_ansi(GetParam().utf8), ansi);
}

// From 0xA0 up the byte equals the code point, so E9 is U+00E9, or C3 A9. Between 0x80 and 0x9F a
// table is needed: 0x80 is U+20AC, or E2 82 AC.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnsiByte,
    ::testing::Values(AnsiCase{'A', "A"}, AnsiCase{0x80, "\xE2\x82\xAC"},   // euro sign
                      AnsiCase{0x8A, "\xC5\xA0"},                            // S caron
                      AnsiCase{0x93, "\xE2\x80\x9C"},                        // left double quote
                      AnsiCase{0x9F, "\xC5\xB8"},                            // Y diaeresis
                      AnsiCase{0xA0, "\xC2\xA0"}, AnsiCase{0xE9, "\xC3\xA9"},
                      AnsiCase{0xFF, "\xC3\xBF"},
                      // the five bytes without a Windows-1252 character keep their value
                      AnsiCase{0x81, "\xC2\x81"}, AnsiCase{0x8D, "\xC2\x8D"},
                      AnsiCase{0x8F, "\xC2\x8F"}, AnsiCase{0x90, "\xC2\x90"},
                      AnsiCase{0x9D, "\xC2\x9D"}));

TEST(Ansi, EveryByteSurvivesARoundTrip)
{
    std::string all;
    // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would
    // not end.
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    const std::string utf8 = tx::text::ansi_to_utf8(all);
    EXPECT_TRUE(tx::text::is_valid_utf8(utf8));
    // Equality here also proves that no two bytes share a character.
    EXPECT_EQ(tx::text::utf8_to_ansi(utf8), all);
}

// One question mark stands for a whole character, not for each of its bytes: the three bytes E4 B8
// AD give a single one.
TEST(Ansi, CharactersWithoutAnsiFormBecomeQuestionMarks)
{
    // U+0100 (A macron), U+4E2D (CJK), U+1F600 (emoji), a broken byte, U+0080
    // (a C1 control Windows-1252 gives to the euro sign's byte, so it has no form)
    EXPECT_EQ(tx::text::utf8_to_ansi("a\xC4\x80" "b\xE4\xB8\xAD" "c\xF0\x9F\x98\x80" "d\xFF" "e\xC2\x80"),
              "a?b?c?d?e?");
}

struct Utf8Case {
    const char* name;
    std::string bytes;
    bool valid;
};

// Both TEST_P bodies of this suite run for each row, so a new row is also tried at every offset in
// long text.
class ValidUtf8 : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(ValidUtf8, AcceptsOnlyWellFormedUtf8)
{
    EXPECT_EQ(tx::text::is_valid_utf8(GetParam().bytes), GetParam().valid);
}

// The rows sit on the edges of the ranges. F4 8F BF BF is U+10FFFF and F4 90 80 80 would be
// U+110000; C0 AF would spell 2F in two bytes; ED A0 80 would be the surrogate D800.
INSTANTIATE_TEST_SUITE_P(
    Cases, ValidUtf8,
    ::testing::Values(Utf8Case{"Empty", "", true}, Utf8Case{"Ascii", "abc\n", true},
                      Utf8Case{"Nul", "a\0b"s, true},
                      Utf8Case{"TwoByte", "\xC3\xA9", true}, Utf8Case{"ThreeByte", "\xE2\x82\xAC", true},
                      Utf8Case{"FourByte", "\xF0\x9F\x98\x80", true},
                      Utf8Case{"Highest", "\xF4\x8F\xBF\xBF", true},
                      Utf8Case{"LoneContinuation", "\x80", false},
                      Utf8Case{"Truncated", "\xE2\x82", false},
                      Utf8Case{"OverlongSlash", "\xC0\xAF", false},
                      Utf8Case{"OverlongThreeByte", "\xE0\x80\xAF", false},
                      Utf8Case{"Surrogate", "\xED\xA0\x80", false},
                      Utf8Case{"AboveMax", "\xF4\x90\x80\x80", false},
                      Utf8Case{"FiveByteLead", "\xF8\x88\x80\x80\x80", false},
                      Utf8Case{"Latin1Byte", "caf\xE9", false},
                      Utf8Case{"LowestThreeByte", "\xE0\xA0\x80", true},
                      Utf8Case{"BadThirdByte", "\xE2\x82\x41", false},
                      Utf8Case{"TruncatedFourByte", "\xF0\x9F\x98", false},
                      Utf8Case{"BadFourthByte", "\xF0\x9F\x98\xC0", false},
                      Utf8Case{"MixedRun", "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC 12345678901234567 \xF0\x9F\x98\x80", true}),
    [](const auto& info) { return std::string(info.param.name); });

// The check passes over runs of ASCII a word at a time: a sequence must be
// judged the same wherever it falls in such a run, as the character-by-character
// reading judges it.
TEST_P(ValidUtf8, JudgesTheSameAtEveryPlaceInLongText)
{
    // Offsets 0 to 33 put the sequence at every position within an 8-byte word, several times
    // over.
    for (std::size_t at = 0; at <= 33; ++at) {
        std::string text(40, 'a');
        text.insert(at, GetParam().bytes);
        EXPECT_EQ(tx::text::is_valid_utf8(text), GetParam().valid) << "at " << at;
        // Cutting right behind the sequence makes the end of the text follow it instead of an 'a',
        // so a truncated sequence must be noticed without reading on.
        EXPECT_EQ(tx::text::is_valid_utf8(std::string_view(text).substr(0, at + GetParam().bytes.size())),
                  GetParam().valid)
            << "ending the text, at " << at;
    }
}

TEST(ValidUtf8Bytes, EveryTwoByteSequenceAgreesWithTheCharacterReading)
{
    // A text is valid exactly when it comes back unchanged through UTF-16,
    // where every broken sequence becomes U+FFFD.
    for (int a = 0; a < 256; ++a)
        for (int b = 0; b < 256; ++b) {
            // With 15 bytes in front, the pair lies at offsets 15 and 16, across a boundary of 8
            // or 16 bytes counted from the start.
            std::string text(15, 'x');
            text.push_back(static_cast<char>(a));
            text.push_back(static_cast<char>(b));
            text.append(15, 'y');
            const bool by_character = tx::text::utf16_to_utf8(tx::text::utf8_to_utf16(text)) == text;
            // ASSERT stops at the first mismatch, where EXPECT could report thousands of pairs.
            ASSERT_EQ(tx::text::is_valid_utf8(text), by_character) << std::hex << a << " " << b;
        }
}

TEST(Utf16, ConvertsBothWays)
{
    const std::string utf8 = "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
    // The emoji lies above U+FFFF and takes two units, so ten UTF-8 bytes match five UTF-16 units.
    const std::u16string utf16 = u"A\u00E9\u20AC\U0001F600";
    EXPECT_EQ(tx::text::utf8_to_utf16(utf8), utf16);
    EXPECT_EQ(tx::text::utf16_to_utf8(utf16), utf8);
}

TEST(Utf16, BrokenInputBecomesReplacementCharacters)
{
    // a broken byte and a truncated sequence, each one U+FFFD, the next character kept
    EXPECT_EQ(tx::text::utf8_to_utf16("a\xFF" "b\xE2\x82" "c"), u"a\uFFFDb\uFFFDc");
    const char16_t lone_low[] = {u'x', 0xDC00, u'y', 0};
    EXPECT_EQ(tx::text::utf16_to_utf8(lone_low), "x\xEF\xBF\xBDy");
    const char16_t lone_high_at_end[] = {u'x', 0xD800, 0};
    EXPECT_EQ(tx::text::utf16_to_utf8(lone_high_at_end), "x\xEF\xBF\xBD");
}

} // namespace
