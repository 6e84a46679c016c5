/*
 * Tests the checks of typed texts (IPv4 address, URL, plain characters, Boolean word) and the
 * reading of the protocol name from a project file. The first four are value-parameterised: each
 * row of a case list runs as a test of its own, and a PrintTo() beside the struct makes a failure
 * show the text. The protocol tests instead write small files into a scratch folder and point the
 * global ParGen_File at them.
 */
#include "core/UChecks.h"
#include "core/UComon.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// ---------------------------------------------------------------- IPv4 address

struct IpCase {
    const char* text;
    bool valid;
    // Octet outputs after the call; outputs that were not reached keep "-".
    const char* o1;
    const char* o2;
    const char* o3;
    const char* o4;
};
// GoogleTest finds this overload by the argument's type. Without it the struct would be printed as
// raw bytes, which here are pointers and say nothing about the case.
void PrintTo(const IpCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class CheckIpAddress : public ::testing::TestWithParam<IpCase> {};

TEST_P(CheckIpAddress, SplitsTrimsAndRangeChecks)
{
    const IpCase& c = GetParam();
    // The dash marks an output the function never wrote; no case expects a dash as a real octet.
    // With "192.168" only the first octet is written and the other three keep it.
    std::string o1 = "-", o2 = "-", o3 = "-", o4 = "-";
    EXPECT_EQ(Check_IP_Address(c.text, o1, o2, o3, o4), c.valid) << '"' << c.text << '"';
    // The octets are compared for refused addresses too: the pieces found before or despite the
    // failure are part of what is tested.
    EXPECT_EQ(o1, c.o1);
    EXPECT_EQ(o2, c.o2);
    EXPECT_EQ(o3, c.o3);
    EXPECT_EQ(o4, c.o4);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CheckIpAddress,
    ::testing::Values(
        IpCase{"192.168.2.205", true, "192", "168", "2", "205"},
        IpCase{"  192.168.2.205  ", true, "192", "168", "2", "205"},
        IpCase{"\t192.168.2.205\r\n", true, "192", "168", "2", "205"},
        IpCase{"192 . 168 .2. 205", true, "192", "168", "2", "205"},
        IpCase{"0.0.0.0", true, "0", "0", "0", "0"},
        IpCase{"255.255.255.255", true, "255", "255", "255", "255"},
        IpCase{"010.001.02.0", true, "010", "001", "02", "0"},  // kept as typed
        IpCase{"192.168.2.256", false, "192", "168", "2", "256"},
        IpCase{"256.1.1.1", false, "256", "1", "1", "1"},
        IpCase{"1.2.3.4.5", false, "1", "2", "3", "4.5"},
        IpCase{"192..2.205", false, "192", "", "2", "205"},
        IpCase{"192.168.2.", false, "192", "168", "2", ""},
        IpCase{"192.168.2", false, "192", "168", "-", "-"},  // fails splitting octet 3
        IpCase{"192.168", false, "192", "-", "-", "-"},      // fails splitting octet 2
        IpCase{"192", false, "-", "-", "-", "-"},
        IpCase{"", false, "-", "-", "-", "-"},
        // Digits only: a sign, hexadecimal or an inner blank is no octet.
        IpCase{"+1.2.3.4", false, "+1", "2", "3", "4"},
        IpCase{"-0.2.3.4", false, "-0", "2", "3", "4"},
        IpCase{"0x1F.2.3.4", false, "0x1F", "2", "3", "4"},
        IpCase{"$FF.2.3.4", false, "$FF", "2", "3", "4"},
        IpCase{"1 0.2.3.4", false, "1 0", "2", "3", "4"},
        IpCase{"a.b.c.d", false, "a", "b", "c", "d"},
        IpCase{"99999999999999999999.1.1.1", false, "99999999999999999999", "1", "1", "1"}));

// ---------------------------------------------------------------- URL

struct UrlCase {
    const char* text;
    bool valid;
};
void PrintTo(const UrlCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class CheckUrl : public ::testing::TestWithParam<UrlCase> {};

// The whole text has to match, not a part of it: a blank or line break before or after an
// otherwise good address makes it invalid.
TEST_P(CheckUrl, MatchesTheWholeText)
{
    EXPECT_EQ(Check_URL(GetParam().text), GetParam().valid) << '"' << GetParam().text << '"';
}

// The host needs either a last label of at least two letters ("example.c" and "example.c0m" fail)
// or four groups of digits, which are not range-checked. The scheme is optional, but an unknown
// one such as gopher is refused. A colon needs digits after it, and six are too many. Non-ASCII
// bytes pass in the path but not in the host. Two literals are split before their "e" because a
// hexadecimal escape takes every hex digit that follows, and would swallow that letter.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckUrl,
    ::testing::Values(UrlCase{"www.example.com", true},
                      UrlCase{"example.de", true},
                      UrlCase{"http://www.example.com", true},
                      UrlCase{"https://www.example.com:8443/api/v1?x=1&y=2", true},
                      UrlCase{"HTTPS://WWW.EXAMPLE.COM/Path", true},
                      UrlCase{"ftp://files.example.org/pub/", true},
                      UrlCase{"my_host-1.sub-domain.example.net", true},
                      UrlCase{"example.com:1", true},
                      UrlCase{"example.com/", true},
                      UrlCase{"10.0.0.1:8080", true},
                      UrlCase{"http://10.0.0.1:8080/status", true},
                      UrlCase{"999.999.999.999", true},  // no range test
                      UrlCase{"localhost", false},
                      UrlCase{"http://localhost:8080", false},
                      UrlCase{"example.c", false},
                      UrlCase{"example.c0m", false},
                      UrlCase{"1.2.3", false},
                      UrlCase{"example.com:", false},
                      UrlCase{"example.com:123456", false},
                      UrlCase{"gopher://example.com", false},
                      UrlCase{"http:/example.com", false},
                      UrlCase{"http://www.example.com/a b", false},
                      UrlCase{" www.example.com", false},
                      UrlCase{"www.example.com ", false},
                      UrlCase{"www.exa mple.com", false},
                      UrlCase{"www.example.com\n", false},
                      UrlCase{"http://www.example.com/path\n", false},
                      UrlCase{"www.example.com\nevil", false},
                      UrlCase{"www.ex\xC3\xA4mple.com", false},  // host labels are ASCII
                      UrlCase{"http://example.com/stra\xC3\x9F" "e", true},
                      UrlCase{"HtTpS://Example.CoM/Path", true},
                      UrlCase{"FtP://files.example.org", true},
                      // Case is ignored for ASCII letters only: the Kelvin sign
                      // is no "k", the long s no "s".
                      UrlCase{"www.example.co\xE2\x84\xAA", false},
                      UrlCase{"www.example.\xC5\xBF" "e", false},
                      UrlCase{"http\xC5\xBF://www.example.com", false},
                      UrlCase{"", false}));

// ---------------------------------------------------------------- characters

struct CharsCase {
    const char* text;
    // True means the text is refused, the opposite sense of `valid` in the structs above.
    bool invalid;
};
void PrintTo(const CharsCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class CheckInvalidChars : public ::testing::TestWithParam<CharsCase> {};

// The function answers "is something wrong?", so a text made of plain letters and digits gives
// false.
TEST_P(CheckInvalidChars, FlagsAnythingButAsciiLettersAndDigits)
{
    EXPECT_EQ(Check_Invalid_Chars(GetParam().text), GetParam().invalid)
        << '"' << GetParam().text << '"';
}

// Several rows are the direct neighbours of the allowed ranges in ASCII: "/" and ":" lie around 0
// to 9, "[" follows Z, "`" comes before a and "{" follows z. They catch a comparison that is off
// by one. The accented letter arrives as two UTF-8 bytes above 127, which must not count as
// letters either.
INSTANTIATE_TEST_SUITE_P(Cases, CheckInvalidChars,
                         ::testing::Values(CharsCase{"", false}, CharsCase{"abcXYZ0189", false},
                                           CharsCase{"Z", false}, CharsCase{"9", false},
                                           CharsCase{"user_1", true}, CharsCase{"user-1", true},
                                           CharsCase{"user 1", true}, CharsCase{"Jos\xC3\xA9", true},
                                           CharsCase{"a@b", true}, CharsCase{"[", true},
                                           CharsCase{"`", true}, CharsCase{"/", true},
                                           CharsCase{":", true}, CharsCase{"{", true}));

// ---------------------------------------------------------------- Boolean text

struct TrueCase {
    const char* text;
    bool value;
};
void PrintTo(const TrueCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class StrIsTrue : public ::testing::TestWithParam<TrueCase> {};

// Only the word itself counts; other usual ways of saying yes, such as "1" or "YES", are false.
TEST_P(StrIsTrue, OnlyTrueInAnyCase)
{
    EXPECT_EQ(Str_Is_True(GetParam().text), GetParam().value) << '"' << GetParam().text << '"';
}

// White space is dropped at both ends, line breaks included, but not inside: "t rue" is false.
// "TRU" and "TRUEX" make sure that neither a shorter nor a longer text passes as a match.
INSTANTIATE_TEST_SUITE_P(Cases, StrIsTrue,
                         ::testing::Values(TrueCase{"TRUE", true}, TrueCase{"  true  ", true},
                                           TrueCase{"True\r\n", true}, TrueCase{"tRuE", true},
                                           TrueCase{"1", false}, TrueCase{"YES", false},
                                           TrueCase{"Y", false}, TrueCase{"", false},
                                           TrueCase{"TRUEX", false}, TrueCase{"TRU", false},
                                           TrueCase{"FALSE", false}, TrueCase{"t rue", false}));

// ---------------------------------------------------------------- protocol name

class GetProtocolName : public ::testing::Test {
protected:
    // Get_Protocol_Name() takes its path from a global, so the state is reset on both sides of a
    // test; otherwise a path into this test's folder would still be set in the next one.
    void SetUp() override { Reset_Globals(); }
    void TearDown() override { Reset_Globals(); }
    txtest::TempDir dir;
};

struct ProtocolCase {
    const char* name;
    const char* bytes;  // nullptr: no file at all
    const char* expected;
    // Expected only when a file is there but cannot be parsed; a file that does not exist or lacks
    // the element is no error.
    bool parse_error;
};

TEST_F(GetProtocolName, ReadsTheElementUnderTheRoot)
{
    // The element counts only as a direct child of the root: siblings and comments before it do
    // not matter, but the same element one level deeper, inside G, is not found. "broken xml"
    // lacks the end of its last tag, so nothing may be taken from it although the name itself is
    // complete.
    const ProtocolCase cases[] = {
        {"profinet", "<Par_Gen><Select_Protocol_Name>PROFINET Slave</Select_Protocol_Name></Par_Gen>",
         "PROFINET Slave", false},
        {"broker", "<Par_Gen><A>1</A><Select_Protocol_Name>MQTT Broker</Select_Protocol_Name></Par_Gen>",
         "MQTT Broker", false},
        {"declaration",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!--SW_VERSION = 1.000-->\n"
         "<Par_Gen><!--SW_VERSION = 1.000--><Select_Protocol_Name>None</Select_Protocol_Name></Par_Gen>",
         "None", false},
        {"missing element", "<Par_Gen><Other>x</Other></Par_Gen>", "", false},
        {"nested deeper only",
         "<Par_Gen><G><Select_Protocol_Name>None</Select_Protocol_Name></G></Par_Gen>", "", false},
        {"empty document", "", "", true},
        {"broken xml", "<Par_Gen><Select_Protocol_Name>None</Par_Gen", "", true},
        {"no file", nullptr, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case name is also the file name, so names must be unique and valid in a path; a
        // repeated one would overwrite or find the file of an earlier case.
        auto path = dir / (std::string(c.name) + ".xml");
        // Without bytes the path is still set below but leads to no file, which is the "no file"
        // case.
        if (c.bytes)
            dir.write(path.filename().string(), c.bytes);
        ParGen_File = path.string();
        // Made anew for each case, so an error from one file cannot be mistaken for one from the
        // next.
        tx::Status error;
        EXPECT_EQ(Get_Protocol_Name(&error), c.expected);
        EXPECT_EQ(!error.ok, c.parse_error) << error.message;
        // The error output is optional: the same file must give the same name when the caller does
        // not ask for the reason, even if it cannot be parsed.
        EXPECT_EQ(Get_Protocol_Name(), c.expected);  // without an error output
    }
}

TEST_F(GetProtocolName, EmptyWithoutAProject)
{
    // Here there is not even a path, unlike "no file" above, where the path is set but leads
    // nowhere.
    ParGen_File.clear();
    EXPECT_EQ(Get_Protocol_Name(), "");
}

} // namespace
