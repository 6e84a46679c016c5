// What every JSON writer of the compile step shares: certificates read from
// the project's Certificates folder, and numbers written from their text.
#include "ProjectFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace tx::devicefiles;
using dftest::Project;

// One reference to a certificate and what the loader must make of it. For refused references text
// and json stay empty and are not compared.
struct CertCase {
    const char* name;
    std::string ref;
    // FileName accepts only the name of a file in the Certificates folder; NameOrText accepts the
    // certificate text itself as well.
    CertificateRef kind;
    bool ok;
    std::string text;  // the routine's result
    std::string json;  // that result as a JSON string
};

class LoadCertificate : public ::testing::TestWithParam<CertCase> {};

// Each case builds the same set of files, then loads one reference and checks both the returned
// text and its quoted JSON form.
TEST_P(LoadCertificate, GivesTheTextForTheJsonFiles)
{
    const auto& c = GetParam();
    Project project;
    // CR LF line ends and a slash inside the data: the first must be unified, the second is
    // escaped only when the text is quoted.
    project.write("Certificates/ca.pem", "-----BEGIN CERTIFICATE-----\r\nMIIB/+Ab==\r\n-----END CERTIFICATE-----\r\n");
    project.write("Certificates/lf.key", "K1\nK/2");
    // The literal is split after \xBF because a hex escape takes every hex digit that follows, and
    // the letter A would be read as part of it.
    project.write("Certificates/bom.pem", "\xEF\xBB\xBF" "A\xC3\xA9\r\n\r\nB\r\n");
    project.write("Certificates/empty.pem", "");
    // This file lies one level above the Certificates folder. Its content is a marker that shows
    // up in the result if a reference with ".." is ever followed.
    project.write("outside.pem", "SECRET\r\n");
    // A folder with the name of a certificate file, to show that the name alone does not make it
    // readable.
    std::filesystem::create_directories(project.path() / "Certificates" / "folder.pem");

    CertificateText got = Load_Certificate(project.context(300), c.ref, c.kind);
    EXPECT_EQ(got.status.ok, c.ok) << got.status.message;
    if (c.ok) {
        // The text holds a backslash and the letter n for each line end, not a real line break.
        // Quoting then doubles that backslash, so the JSON files carry \\n.
        EXPECT_EQ(got.text, c.text);
        EXPECT_EQ(tx::json::quote(got.text), c.json);
    } else {
        // A refusal must say something, but neither file content nor pasted certificate text may
        // end up in the message.
        EXPECT_FALSE(got.status.message.empty());
        EXPECT_EQ(got.text.find("SECRET"), std::string::npos);
        EXPECT_EQ(got.status.message.find("BEGIN"), std::string::npos) << got.status.message;
    }
}

const auto kFile = CertificateRef::FileName;
const auto kText = CertificateRef::NameOrText;

INSTANTIATE_TEST_SUITE_P(
    Cases, LoadCertificate,
    ::testing::Values(
        CertCase{"EmptyName", "", kFile, true, "", R"("")"},
        CertCase{"CrLfFileWithSlash", "ca.pem", kFile, true,
                 "-----BEGIN CERTIFICATE-----\\nMIIB/+Ab==\\n-----END CERTIFICATE-----\\n",
                 R"("-----BEGIN CERTIFICATE-----\\nMIIB\/+Ab==\\n-----END CERTIFICATE-----\\n")"},
        CertCase{"LfFileWithoutLastLineEnd", "lf.key", kFile, true, "K1\\nK/2\\n", R"("K1\\nK\/2\\n")"},
        CertCase{"ByteOrderMarkAndEmptyLine", "bom.pem", kFile, true, "A\xC3\xA9\\n\\nB\\n",
                 R"("A\u00E9\\n\\nB\\n")"},
        CertCase{"EmptyFile", "empty.pem", kFile, true, "", R"("")"},
        CertCase{"MissingFileGivesTheName", "missing.pem", kFile, true, "missing.pem", R"("missing.pem")"},
        CertCase{"FolderIsNoFile", "folder.pem", kFile, true, "folder.pem", R"("folder.pem")"},
        CertCase{"NameOrTextReadsFilesToo", "ca.pem", kText, true,
                 "-----BEGIN CERTIFICATE-----\\nMIIB/+Ab==\\n-----END CERTIFICATE-----\\n",
                 R"("-----BEGIN CERTIFICATE-----\\nMIIB\/+Ab==\\n-----END CERTIFICATE-----\\n")"},
        CertCase{"TextPassesThrough", "-----BEGIN KEY-----\r\nab/c\r\n-----END KEY-----", kText, true,
                 "-----BEGIN KEY-----\\nab/c\\n-----END KEY-----", R"("-----BEGIN KEY-----\\nab\/c\\n-----END KEY-----")"},
        CertCase{"ParentFolderRefused", "../outside.pem", kFile, false, "", ""},
        CertCase{"AbsolutePathRefused", "/etc/hostname", kFile, false, "", ""},
        CertCase{"SubFolderRefused", "sub/ca.pem", kText, false, "", ""},
        CertCase{"BackslashRefused", "..\\outside.pem", kFile, false, "", ""},
        CertCase{"DotDotRefused", "..", kFile, false, "", ""},
        CertCase{"TextInANameOnlyFieldRefused", "-----BEGIN-----\r\n../outside.pem\r\n", kFile, false, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// One input text and the JSON number it must become; the token is compared only when ok is true.
struct NumberCase {
    const char* text;
    bool ok;
    const char* token;
};

class NumberFromText : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberFromText, CopiesOnlyWholeNumbers)
{
    const auto& c = GetParam();
    // The value starts as a recognisable string, so the failing rows can show that a refused text
    // leaves the target as it was.
    tx::json::Value v = tx::json::Value::string("untouched");
    tx::Status st = Json_Number_From_Text(c.text, "mqttBroker.json", "port", v);
    EXPECT_EQ(st.ok, c.ok) << c.text;
    if (c.ok) {
        EXPECT_EQ(tx::json::to_compact(v), c.token);
    } else {
        // The message has to name both the file and the field, since the same converter is called
        // for many of them.
        EXPECT_NE(st.message.find("mqttBroker.json"), std::string::npos) << st.message;
        EXPECT_NE(st.message.find("port"), std::string::npos) << st.message;
        EXPECT_EQ(tx::json::to_compact(v), "\"untouched\"");
    }
}

// Only an optional minus sign and digits are taken, with white space around them allowed. Leading
// zeros go, because JSON forbids them: "08883" becomes 8883 and "-00" becomes 0. Fractions,
// exponents, a plus sign and hex are refused, although 1.5 and 1e3 would be valid JSON numbers.
INSTANTIATE_TEST_SUITE_P(Cases, NumberFromText,
                         ::testing::Values(NumberCase{"1883", true, "1883"}, NumberCase{" 8883\r\n", true, "8883"},
                                           NumberCase{"0", true, "0"}, NumberCase{"-5", true, "-5"},
                                           NumberCase{"", false, ""}, NumberCase{"   ", false, ""},
                                           NumberCase{"18a3", false, ""}, NumberCase{"1.5", false, ""},
                                           NumberCase{"1e3", false, ""}, NumberCase{"+1", false, ""},
                                           NumberCase{"007", true, "7"}, NumberCase{"08883", true, "8883"},
                                           NumberCase{"0500\r\n", true, "500"}, NumberCase{"-007", true, "-7"},
                                           NumberCase{"000", true, "0"}, NumberCase{"-00", true, "0"},
                                           NumberCase{"-", false, ""}, NumberCase{"0x10", false, ""},
                                           NumberCase{"1,2", false, ""},
                                           NumberCase{"1 2", false, ""}, NumberCase{"QoS1", false, ""}));

} // namespace
