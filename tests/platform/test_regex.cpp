#include "platform/Regex.h"

#include <gtest/gtest.h>

namespace {

struct RegexCase {
    const char* pattern;
    bool caseless;
    std::string text;
    bool whole;
    bool found;
};

void PrintTo(const RegexCase& c, std::ostream* os)
{
    *os << "/" << c.pattern << "/" << (c.caseless ? "i" : "") << " on \"" << c.text << "\"";
}

class RegexMatch : public ::testing::TestWithParam<RegexCase> {};

TEST_P(RegexMatch, WholeTextAndSearch)
{
    const auto& c = GetParam();
    auto re = tx::Regex::compile(c.pattern, c.caseless);
    ASSERT_TRUE(re);
    EXPECT_EQ(re->match_whole(c.text), c.whole);
    EXPECT_EQ(re->search(c.text), c.found);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RegexMatch,
    ::testing::Values(
        RegexCase{"abc", false, "abc", true, true}, RegexCase{"abc", false, "xabcx", false, true},
        RegexCase{"abc", false, "ab", false, false},
        // a trailing newline is not the end of the text
        RegexCase{"abc", false, "abc\n", false, true}, RegexCase{"abc$", false, "abc\n", false, false},
        RegexCase{"^abc$", false, "abc", true, true}, RegexCase{"[a-z]+", false, "abc\n", false, true},
        // the whole text, even where an earlier alternative matches less
        RegexCase{"a|ab", false, "ab", true, true}, RegexCase{"\\d+", false, "12a", false, true},
        RegexCase{"", false, "", true, true}, RegexCase{"", false, "x", false, true},
        RegexCase{"ABC", true, "abc", true, true}, RegexCase{"ABC", false, "abc", false, false},
        // UTF-8: one character, also without regard to case
        RegexCase{"caf.", false, "caf\xC3\xA9", true, true},
        RegexCase{"\xC3\x89T\xC3\x89", true, "\xC3\xA9t\xC3\xA9", true, true},
        RegexCase{"^https?://[^ ]+$", true, "HTTPS://example.invalid/x", true, true},
        // text that is not UTF-8 never matches
        RegexCase{".*", false, "caf\xE9", false, false}));

TEST(RegexCompile, BrokenPatternsGiveNothing)
{
    for (const char* p : {"(", "[a-", "a{2,1}", "\\", "(?<n>a)(?<n>b)", "\xFF"})
        EXPECT_FALSE(tx::Regex::compile(p)) << p;
    // a pattern may hold a NUL when given with its length
    auto re = tx::Regex::compile(std::string_view("a\0b", 3));
    ASSERT_TRUE(re);
    EXPECT_TRUE(re->match_whole(std::string_view("a\0b", 3)));
    EXPECT_FALSE(re->match_whole("a"));
}

TEST(RegexCompile, MovedRegexKeepsWorking)
{
    auto re = tx::Regex::compile("x+");
    ASSERT_TRUE(re);
    tx::Regex moved = std::move(*re);
    EXPECT_TRUE(moved.match_whole("xxx"));
    EXPECT_FALSE(re->search("xxx")) << "a moved-from regex matches nothing";
}

} // namespace
