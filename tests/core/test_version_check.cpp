/*
 * Checks the online version check stage by stage: turning a version text into a number, finding
 * codes and addresses for a product type, judging an answer against the built-in version, and
 * complete requests to a server on this machine. In a complete check the type gives the query
 * code, the server's reply is judged, and the result is an Outcome. The HTTP getter, the time
 * limits and the server variable belong to the whole process, so tests that shorten the limits put
 * the defaults back.
 */
#include "core/UComon.h"
#include "core/UVersionCheck.h"
#include "test_version_server.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace std::chrono_literals;
namespace v = tx::version;

// --- Conv_Version -------------------------------------------------------------

struct ConvCase {
    const char* text;
    // The first digit times 1000 plus the three digits after the point, or -1 if the text cannot
    // be read.
    int expected;
};

// gtest uses this to print a case; without it a failure would show the raw bytes of the struct.
// The brackets make blanks at the ends visible.
std::ostream& operator<<(std::ostream& os, const ConvCase& c) { return os << '[' << c.text << ']'; }

class ConvVersion : public ::testing::TestWithParam<ConvCase> {};

TEST_P(ConvVersion, ReadsTheVersionNumber)
{
    EXPECT_EQ(v::Conv_Version(GetParam().text), GetParam().expected) << "text: [" << GetParam().text << "]";
}

// The number is taken from the text after the first blank, trimmed, or from the whole text if
// there is none. Of its first five characters, the first and the last three must be digits. "VER.
// 1.0025" is cut to "1.002": 1 * 1000 + 2 = 1002. "VER. 10.00" fails because the skipped second
// character is the 0, which leaves ".00" where three digits are needed. "<html> page" leaves
// "page", which is too short.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConvVersion,
    ::testing::Values(ConvCase{"1.000", 1000}, ConvCase{"1.001", 1001}, ConvCase{"VER. 1.002", 1002},
                      ConvCase{"1.002", 1002},          // no blank: the whole text
                      ConvCase{"VER. 1.0025", 1002},    // only the first five characters count
                      ConvCase{"VER. 2.000", 2000},
                      ConvCase{"VER. 10.00", -1},       // third character is the point
                      ConvCase{"VER. 1.00", -1},        // fewer than five characters
                      ConvCase{"VER.", -1}, ConvCase{"", -1},
                      ConvCase{"VER.    1.003  ", 1003}, // the part after the first blank is trimmed
                      ConvCase{"VER. 1x003", 1003},      // the second character is skipped, whatever it is
                      ConvCase{"VER. a.bcd", -1},
                      ConvCase{"VER. $.abc", -1},        // no hexadecimal
                      ConvCase{"VER. 1.0 3", -1},        // a blank is no digit
                      ConvCase{"<html> page", -1}, ConvCase{"VER. 0.000", 0}));

// --- identity and addresses -----------------------------------------------------

TEST(VersionIdentity, CodesAndBuiltInVersionsByProductType)
{
    // Several rows sit on the edges of the valid ranges: 27 is valid and 28 is not, 99 is not and
    // 100 is, 231 is valid and 232 is not.
    struct Row {
        int type;
        const char* code;
        const char* hardware;
        const char* version;
    } rows[] = {
        {0, "CFK9C00", "GWK9C00", "1.000"},   {7, "CFK9C07", "GWK9C07", "1.001"},
        {23, "CFK9C23", "GWK9C23", "1.000"},  {27, "CFK9C27", "GWK9C27", "1.000"},
        {100, "CFK9G04", "GWK9G04", "1.000"}, {103, "CFK9G10", "GWK9G10", "1.001"},
        {106, "CFK9G16", "GWK9G16", "1.000"}, {107, "CFK9G21", "GWK9G21", "1.000"},
        {131, "CFK9G69", "GWK9G69", "1.000"}, {200, "CFK9G03", "GWK9G03", "1.000"},
        {206, "CFK9G15", "GWK9G15", "1.000"}, {207, "CFK9G20", "GWK9G20", "1.000"},
        {222, "CFK9G50", "GWK9G50", "1.001"}, {231, "CFK9G68", "GWK9G68", "1.000"},
        {300, "CFK9H98", "GWK9H98", "1.000"},
        // outside the valid values: no code; the download anchor falls back
        {28, "", "GWK9C00", "1.000"},         {99, "", "GWK9C00", "1.000"},
        {232, "", "GWK9C00", "1.000"},        {-1, "", "GWK9C00", "1.000"},
    };
    // An empty configurator code marks an invalid type, and no query can be made from it. The
    // hardware code falls back to GWK9C00 instead, so a download link still has an anchor.
    for (const Row& r : rows) {
        EXPECT_EQ(v::configurator_code(r.type), r.code) << r.type;
        EXPECT_EQ(v::hardware_code(r.type), r.hardware) << r.type;
        EXPECT_EQ(v::built_in_version(r.type), r.version) << r.type;
    }
}

TEST(VersionAddresses, PathsKeepTheirLetterCase)
{
    // The three kinds of address write the same path part as home, Home and HOME. Web servers may
    // tell these apart, so the spellings must not be unified.
    EXPECT_EQ(v::version_query_url("maker.test", "CFK9H98"),
              "http://maker.test/home/download/GetversionSW.asp?nomesw=CFK9H98");
    EXPECT_EQ(v::download_page_url("maker.test", 300), "http://maker.test/Home/download/download.asp#GWK9H98");
    EXPECT_EQ(v::download_page_url("maker.test", 23), "http://maker.test/Home/download/download.asp#GWK9C23");
    EXPECT_EQ(v::download_page_url("maker.test", 500), "http://maker.test/Home/download/download.asp#GWK9C00");
    // The host text may carry a port, which has to stay in front of the path.
    EXPECT_EQ(v::product_page_url("maker.test:81", "CFK9H98"), "http://maker.test:81/HOME/default.asp?frompg=CFK9H98");
    // The caption is plain text placed inside markup. Unescaped, "<better>" would be taken for a
    // tag and vanish from the link.
    EXPECT_EQ(v::link_markup("http://h/x#A", "New & <better>"),
              "<a href=\"http://h/x#A\">New &amp; &lt;better&gt;</a>");
}

// --- judging an answer ------------------------------------------------------------

struct JudgeCase {
    const char* answer;
    const char* built_in;
    // NoVersion means the server answered but has no version to offer; CouldNotCheck means the
    // answer could not be used.
    v::Outcome expected;
};

std::ostream& operator<<(std::ostream& os, const JudgeCase& c)
{
    return os << '[' << c.answer << "] vs " << c.built_in;
}

class JudgeAnswer : public ::testing::TestWithParam<JudgeCase> {};

TEST_P(JudgeAnswer, ComparesWithTheBuiltInVersion)
{
    EXPECT_EQ(v::judge_answer(GetParam().answer, GetParam().built_in), GetParam().expected)
        << "answer: [" << GetParam().answer << "] built-in " << GetParam().built_in;
}

// Both sides are compared as numbers: "VER. 1.001" against "1.000" is 1001 against 1000, so newer,
// while equal numbers are not. The answer has to be trimmed before its first blank is looked for;
// otherwise the leading blanks of "  ver. 1.002" would leave "ver. 1.002" to be read as a number,
// which fails. An empty answer and version 0.000, with its prefix in either letter case, give
// NoVersion and not an error.
INSTANTIATE_TEST_SUITE_P(
    Cases, JudgeAnswer,
    ::testing::Values(JudgeCase{"VER. 1.001", "1.000", v::Outcome::Newer},
                      JudgeCase{"VER. 1.001", "1.001", v::Outcome::NotNewer}, // equal is no update
                      JudgeCase{"VER. 1.000", "1.001", v::Outcome::NotNewer},
                      JudgeCase{"VER. 2.000", "1.001", v::Outcome::Newer},
                      JudgeCase{"  ver. 1.002\r\n", "1.000", v::Outcome::Newer},
                      JudgeCase{"1.002", "1.000", v::Outcome::Newer},
                      JudgeCase{"VER. 0.000", "1.000", v::Outcome::NoVersion},
                      JudgeCase{"  ver. 0.000 \n", "1.000", v::Outcome::NoVersion},
                      JudgeCase{"Ver. 0.000", "1.000", v::Outcome::NoVersion},
                      JudgeCase{"", "1.000", v::Outcome::NoVersion},
                      JudgeCase{" \r\n", "1.000", v::Outcome::NoVersion},
                      JudgeCase{"VER. 10.00", "1.000", v::Outcome::CouldNotCheck},
                      JudgeCase{"VER. 1.0", "1.000", v::Outcome::CouldNotCheck},
                      JudgeCase{"<html><body>Not here</body></html>", "1.000", v::Outcome::CouldNotCheck}));

// --- against a web server on 127.0.0.1 ------------------------------------------------

class VersionCheckServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_type_ = Product_Type;
        // With nullptr the real HTTP getter is used, so a substitute left by another test cannot
        // answer in the server's place.
        v::set_http_getter(nullptr);
        // Short limits let a request that goes wrong end within seconds.
        v::set_http_limits({1000ms, 1500ms});
    }
    void TearDown() override
    {
        Product_Type = saved_type_;
        v::set_http_limits({});
        unsetenv("TESSRIX_MAKER_WEB_SERVER");
    }
    txtest::VersionServer server_;
    int saved_type_ = 0;
};

TEST_F(VersionCheckServer, AnswersGiveTheirOutcomes)
{
    // The same answer can mean different things: 1.001 is newer for type 300, built in as 1.000,
    // but not for type 7, which is already at 1.001. The rows with status 500, 404 and 302 carry
    // 9.000 on purpose, because it would give Newer if the body were read in spite of the status.
    struct Row {
        int type;
        const char* answer;
        int status;
        v::Outcome expected;
    } rows[] = {
        {300, "VER. 1.001", 200, v::Outcome::Newer},
        {300, "VER. 1.000", 200, v::Outcome::NotNewer},
        {7, "VER. 1.001", 200, v::Outcome::NotNewer},
        {103, "VER. 1.002", 200, v::Outcome::Newer},
        {300, "VER. 0.000", 200, v::Outcome::NoVersion},
        {300, "", 200, v::Outcome::NoVersion},
        {300, "<html>maintenance</html>", 200, v::Outcome::CouldNotCheck},
        {300, "VER. 9.000", 500, v::Outcome::CouldNotCheck}, // an error status is no answer
        {300, "VER. 9.000", 404, v::Outcome::CouldNotCheck},
        {300, "VER. 9.000", 302, v::Outcome::CouldNotCheck}, // redirects are not followed
    };
    for (const Row& r : rows) {
        server_.answer(r.answer, r.status);
        EXPECT_EQ(v::check(r.type, server_.host()), r.expected) << r.type << " [" << r.answer << "] " << r.status;
    }
}

TEST_F(VersionCheckServer, OverlongAnswerIsNoVersionAnswer)
{
    // Both answers begin with a valid newer version and differ only in their trailing blanks.
    // 100010 characters are refused while 1010 are accepted, so it is the length that decides and
    // not the blanks.
    server_.answer("VER. 1.001" + std::string(100000, ' '));
    EXPECT_EQ(v::check(300, server_.host()), v::Outcome::CouldNotCheck);
    server_.answer("VER. 1.001" + std::string(1000, ' '));
    EXPECT_EQ(v::check(300, server_.host()), v::Outcome::Newer);
}

TEST_F(VersionCheckServer, QuerySendsTheCodeOfTheProductTypeOverHttp10)
{
    server_.answer("VER. 1.000");
    for (auto [type, code] : {std::pair{300, "CFK9H98"}, std::pair{0, "CFK9C00"}, std::pair{131, "CFK9G69"}}) {
        v::check(type, server_.host());
        EXPECT_EQ(server_.last_query(), code);
    }
    // Three checks make exactly three requests: none is repeated and none is sent in advance.
    EXPECT_EQ(server_.requests(), 3);
    // Protocol version and agent text are part of what the server gets to see, so a change of HTTP
    // client has to keep both.
    EXPECT_EQ(server_.last_version(), "HTTP/1.0");
    EXPECT_EQ(server_.last_agent(), "Mozilla/3.0 (compatible; Indy Library)");
}

TEST_F(VersionCheckServer, RunningBuildAsksTheConfiguredServer)
{
    // Check_Version() takes no arguments: it finds the server through this variable and the type
    // in Product_Type.
    setenv("TESSRIX_MAKER_WEB_SERVER", server_.host().c_str(), 1);
    Product_Type = 300;
    server_.answer("VER. 1.001");
    EXPECT_TRUE(v::Check_Version());
    server_.answer("VER. 1.000");
    EXPECT_FALSE(v::Check_Version());
    EXPECT_EQ(v::Check_Version_Outcome(), v::Outcome::NotNewer);
    // One request for each of the three calls. No result is kept between them, which is why the
    // changed answer takes effect at once.
    EXPECT_EQ(server_.requests(), 3);
}

TEST_F(VersionCheckServer, InvalidProductTypeAsksNothing)
{
    // 9.000 would count as newer if it were ever fetched. Type 28 has no query code, so the check
    // ends before any request is made.
    server_.answer("VER. 9.000");
    EXPECT_EQ(v::check(28, server_.host()), v::Outcome::CouldNotCheck);
    EXPECT_EQ(server_.requests(), 0);
}

TEST(VersionCheckPeers, SilentServerRunsIntoTheTimeLimit)
{
    // This test runs without the server fixture, so it has to choose the getter and the limits
    // itself.
    v::set_http_getter(nullptr);
    v::set_http_limits({1000ms, 1500ms});
    txtest::SilentPeer peer;
    // A steady clock is not moved by changes to the system time, which could otherwise falsify the
    // measured span.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(v::check(300, peer.host()), v::Outcome::CouldNotCheck);
    const auto took = std::chrono::steady_clock::now() - start;
    v::set_http_limits({});
    // The connection was taken, so the time went into waiting for an answer that never came.
    EXPECT_TRUE(peer.accepted());
    // Bounded by the total limit, not by the peer.
    EXPECT_LT(took, 10s);
    // The lower bound rules out a check that gives up at once, which would return the same outcome
    // without having waited.
    EXPECT_GE(took, 1000ms);
}

TEST(VersionCheckPeers, ClosedPortCannotBeChecked)
{
    v::set_http_getter(nullptr);
    // Nothing listens on this port, so the failure comes from connecting and not from an answer.
    const int port = txtest::closed_port();
    EXPECT_EQ(v::check(300, "127.0.0.1:" + std::to_string(port)), v::Outcome::CouldNotCheck);
}

TEST(VersionDefaults, TimeLimitsAreBounded)
{
    // An empty initialiser gives the default limits, the same ones that set_http_limits({})
    // restores in the tests above. The connect limit has to fit into the total, or it could never
    // take effect.
    const v::HttpLimits d{};
    EXPECT_GT(d.connect.count(), 0);
    EXPECT_LE(d.total, 15000ms);
    EXPECT_LE(d.connect, d.total);
}

} // namespace
