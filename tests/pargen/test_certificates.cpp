/*
 * Tests how Import_Certificate brings a chosen file into a project's certificate folder. Each test
 * lays out files in a temporary directory, calls the import with a callback that answers the
 * overwrite question, and then checks the outcome, the returned name, the number of questions and
 * the folder's contents. Imported returns a bare file name, Stopped changes nothing and gives no
 * message, and Failed comes with one.
 */
#include "pargen/UParGenFiles.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;
using namespace pargen;

namespace {

// Supplies an existing, empty certificate folder and a counting answer. Tests prepare further
// files through tmp, relative to its root.
struct Import : ::testing::Test {
    txtest::TempDir tmp;
    fs::path certs;
    // Number of times the import put its question. It is never reset within a test, so a second
    // import adds to the first.
    int asked = 0;

    void SetUp() override
    {
        certs = Certificates_Dir(tmp.path() / "Project");
        fs::create_directories(certs);
    }
    // Returns the callback handed to the import. It captures this, so it may not be kept beyond
    // the test. The counter is what shows whether the question was put at all.
    std::function<bool()> answer(bool yes)
    {
        return [this, yes] {
            ++asked;
            return yes;
        };
    }
};

} // namespace

TEST_F(Import, CopiesANewFileAndGivesItsBareName)
{
    const fs::path chosen = tmp.write("elsewhere/broker.pem", "CERT-A");
    const Import_Result r = Import_Certificate(certs, chosen, answer(true));
    EXPECT_EQ(r.outcome, Import_Outcome::Imported);
    EXPECT_EQ(r.name, "broker.pem");
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(tmp.read("Project/Certificates/broker.pem"), "CERT-A");
    // The copy may hold a key: only its owner reads it.
    const auto perms = fs::status(certs / "broker.pem").permissions();
    // Masks out the owner's bits and requires the rest to be empty, so any right for group or
    // others fails.
    EXPECT_EQ(perms & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
    // No temporary file is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(certs), fs::directory_iterator()), 1);
}

TEST_F(Import, ExistingNameAsksAndNoKeepsTheFoldersFile)
{
    tmp.write("Project/Certificates/ca.pem", "OLD");
    const fs::path chosen = tmp.write("elsewhere/ca.pem", "NEW");

    // No comes first, while the old file is still there. The second call repeats the same import
    // with Yes, so the answer is the only difference.
    Import_Result r = Import_Certificate(certs, chosen, answer(false));
    EXPECT_EQ(r.outcome, Import_Outcome::Stopped);
    EXPECT_TRUE(r.name.empty());
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(tmp.read("Project/Certificates/ca.pem"), "OLD");

    r = Import_Certificate(certs, chosen, answer(true));
    EXPECT_EQ(r.outcome, Import_Outcome::Imported);
    EXPECT_EQ(r.name, "ca.pem");
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(tmp.read("Project/Certificates/ca.pem"), "NEW");
}

TEST_F(Import, FileAlreadyInTheFolderIsNotCopiedNorAsked)
{
    const fs::path inside = tmp.write("Project/Certificates/key.pem", "KEY");
    // The same file reached through another spelling of its path.
    const fs::path other = tmp.path() / "Project" / "." / "Certificates" / ".." / "Certificates" / "key.pem";
    // Both spellings lead to one file, so the import has to recognise the file itself. Comparing
    // path texts would treat the second as foreign and ask about overwriting it with itself.
    for (const fs::path& chosen : {inside, other}) {
        const Import_Result r = Import_Certificate(certs, chosen, answer(true));
        EXPECT_EQ(r.outcome, Import_Outcome::Imported) << chosen;
        EXPECT_EQ(r.name, "key.pem");
    }
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(tmp.read("Project/Certificates/key.pem"), "KEY");
}

TEST_F(Import, NamesThatDifferOnlyInCaseAreDifferentFiles)
{
    tmp.write("Project/Certificates/Key.pem", "UPPER");
    const fs::path chosen = tmp.write("Project/Certificates/key.pem", "LOWER");
    // key.pem lies in the folder itself: no copy over Key.pem, no question.
    const Import_Result r = Import_Certificate(certs, chosen, answer(true));
    EXPECT_EQ(r.outcome, Import_Outcome::Imported);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(tmp.read("Project/Certificates/Key.pem"), "UPPER");
}

TEST_F(Import, FailedCopyIsReportedAndLeavesTheFolderWhole)
{
    // A folder of that name stands where the copy must go: the rename fails.
    fs::create_directories(certs / "client.pem");
    tmp.write("Project/Certificates/client.pem/inside.txt", "KEEP");
    const fs::path chosen = tmp.write("elsewhere/client.pem", "NEW");
    // The name is taken, so Yes is given to make sure a question cannot end the import before the
    // copy.
    const Import_Result r = Import_Certificate(certs, chosen, answer(true));
    EXPECT_EQ(r.outcome, Import_Outcome::Failed);
    EXPECT_TRUE(r.name.empty());
    EXPECT_FALSE(r.message.empty());
    EXPECT_EQ(tmp.read("Project/Certificates/client.pem/inside.txt"), "KEEP");
    // Nothing half-written is left behind.
    for (const auto& e : fs::directory_iterator(certs))
        EXPECT_EQ(e.path().filename(), "client.pem");
}

TEST_F(Import, NothingUsableChosenStopsQuietly)
{
    fs::create_directories(tmp.path() / "afolder");
    // An empty path, a file that does not exist and a folder. None of them is an error to report,
    // hence Stopped with an empty message instead of Failed.
    for (const fs::path& chosen : {fs::path(), tmp.path() / "missing.pem", tmp.path() / "afolder"}) {
        const Import_Result r = Import_Certificate(certs, chosen, answer(true));
        EXPECT_EQ(r.outcome, Import_Outcome::Stopped) << chosen;
        EXPECT_TRUE(r.message.empty());
    }
    EXPECT_EQ(asked, 0);
}
