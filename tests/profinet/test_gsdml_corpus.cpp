// Every real device description of the corpus folder decodes, and its decoded
// lists hold as many items as the file has elements of those kinds.
#include "profinet/UPROFINET_GSDML_Decode.h"

#include "GsdmlTestFiles.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace tx::profinet;
namespace fs = std::filesystem;

using pntest::corpus_files;
using pntest::corpus_folder;

struct Counts {
    // Submodules covers ordinary and port submodules together, and virtual submodules covers those
    // of access points and of modules, because both ways of counting add them up like this.
    std::size_t access_points = 0, modules = 0, submodules = 0, virtual_submodules = 0, primary_texts = 0,
                language_texts = 0;
    // Compares every member, so a count added later is compared without further work; describe has
    // to be extended by hand.
    bool operator==(const Counts&) const = default;
};

std::string describe(const Counts& c)
{
    std::ostringstream s;
    s << "access points " << c.access_points << ", modules " << c.modules << ", submodules " << c.submodules
      << ", virtual submodules " << c.virtual_submodules << ", primary texts " << c.primary_texts
      << ", other texts " << c.language_texts;
    return s.str();
}

// Counts direct children only. A null node has no children, so a list the file lacks counts as 0
// and callers need not test for it.
std::size_t count_children(pugi::xml_node n, const char* name)
{
    std::size_t k = 0;
    for (pugi::xml_node c = n.child(name); c; c = c.next_sibling(name))
        ++k;
    return k;
}

// The counts of the file itself, by a plain walk of its elements.
Counts file_counts(const fs::path& file)
{
    pugi::xml_document doc;
    // A file that does not load records a failure and goes on with an empty document, whose counts
    // are all 0.
    EXPECT_TRUE(doc.load_file(file.c_str(), pugi::parse_default)) << file;
    Counts c;
    const pugi::xml_node ap = doc.child("ISO15745Profile").child("ProfileBody").child("ApplicationProcess");
    const pugi::xml_node daps = ap.child("DeviceAccessPointList");
    c.access_points = count_children(daps, "DeviceAccessPointItem");
    c.modules = count_children(ap.child("ModuleList"), "ModuleItem");
    // Both element kinds go into one number, because the decoder keeps them in a single list.
    c.submodules = count_children(ap.child("SubmoduleList"), "SubmoduleItem") +
                   count_children(ap.child("SubmoduleList"), "PortSubmoduleItem");
    for (pugi::xml_node d : daps.children("DeviceAccessPointItem"))
        c.virtual_submodules += count_children(d.child("VirtualSubmoduleList"), "VirtualSubmoduleItem");
    for (pugi::xml_node m : ap.child("ModuleList").children("ModuleItem"))
        c.virtual_submodules += count_children(m.child("VirtualSubmoduleList"), "VirtualSubmoduleItem");
    const pugi::xml_node texts = ap.child("ExternalTextList");
    c.primary_texts = count_children(texts.child("PrimaryLanguage"), "Text");
    // The texts of all further languages are added up, so a text moved from one language to
    // another would not show.
    for (pugi::xml_node l : texts.children("Language"))
        c.language_texts += count_children(l, "Text");
    return c;
}

Counts decoded_counts(const TGSDML& g)
{
    Counts c;
    const TApplicationProcess& ap = g.ProfileBody.ApplicationProcess;
    // The decoded lists are pointers that may be null; a null list adds nothing, which matches the
    // 0 of a missing element in the file walk.
    if (ap.DeviceAccessPointList)
        for (const auto& d : ap.DeviceAccessPointList->DevAccPointItemList) {
            ++c.access_points;
            if (d->VirtualSubmoduleList)
                c.virtual_submodules += d->VirtualSubmoduleList->VirtualSubmoduleItelList.size();
        }
    if (ap.ModuleList)
        for (const auto& m : ap.ModuleList->ModuleItemList) {
            ++c.modules;
            if (m->VirtualSubmoduleList)
                c.virtual_submodules += m->VirtualSubmoduleList->VirtualSubmoduleItelList.size();
        }
    if (ap.SubmoduleList)
        c.submodules = ap.SubmoduleList->SubmoduleList.size();
    if (ap.ExternalTextList) {
        // The primary language is a plain member, so it needs no null test once the text list
        // exists.
        c.primary_texts = ap.ExternalTextList->PrimaryLanguage.TextList.size();
        for (const auto& l : ap.ExternalTextList->LanguageList)
            c.language_texts += l->TextList.size();
    }
    return c;
}

TEST(GsdmlCorpus, EveryFileDecodesWithAllItsElements)
{
    const std::vector<fs::path> files = corpus_files();
    // An empty folder has to fail, or the loop would pass without having checked a file.
    ASSERT_FALSE(files.empty()) << "no GSDML*.xml files in " << corpus_folder()
                                << " (set TESSRIX_GSDML_CORPUS to the corpus folder)";
    // Failures are collected, so one bad file does not keep the others from being tried.
    std::vector<std::string> failed;
    for (const fs::path& f : files) {
        TGSDML g;
        const std::string name = f.filename().string();
        // The decoder takes folder and file name apart, and the folder has to end with its slash.
        if (!g.Decode_GSDML(f.parent_path().string() + "/", name)) {
            failed.push_back(name + ": does not decode: " + g.Error_Message());
            continue;
        }
        // Equal counts alone are not enough: if both sides found nothing they would agree at 0, so
        // a file without access points or primary texts is reported as well.
        const Counts want = file_counts(f), got = decoded_counts(g);
        if (!(want == got))
            failed.push_back(name + ": decoded " + describe(got) + "; the file has " + describe(want));
        else if (want.access_points == 0 || want.primary_texts == 0)
            failed.push_back(name + ": the walk found no access points or texts");
    }
    for (const std::string& f : failed)
        ADD_FAILURE() << f;
    EXPECT_TRUE(failed.empty()) << failed.size() << " of " << files.size() << " files failed";
}

// Every identifier of a real text list (thousands, many of one length and
// prefix) finds the value of its first text, as a plain scan of the list
// finds it; an identifier the list lacks gives itself.
TEST(GsdmlCorpus, EveryTextIdentifierFindsItsFirstText)
{
    const std::vector<fs::path> files = corpus_files();
    ASSERT_FALSE(files.empty()) << "no GSDML*.xml files in " << corpus_folder();
    for (const fs::path& f : files) {
        TGSDML g;
        // Here the first file that does not decode ends the whole test.
        ASSERT_TRUE(g.Decode_GSDML(f.parent_path().string() + "/", f.filename().string())) << g.Error_Message();
        ASSERT_TRUE(g.ProfileBody.ApplicationProcess.ExternalTextList) << f;
        const auto& list = g.ProfileBody.ApplicationProcess.ExternalTextList->PrimaryLanguage.TextList;
        std::size_t wrong = 0;
        for (const auto& t : list) {
            // The search always succeeds, since the text looked for is itself in the list, so the
            // result can be dereferenced. With a repeated identifier it stops at the earlier text,
            // and that value is the expected one.
            const auto first = std::find_if(list.begin(), list.end(),
                                            [&](const auto& u) { return u->TextId() == t->TextId(); });
            if (g.GetString_ExternalTextList(t->TextId()) != (*first)->Value())
                ++wrong;
            // The added control character is not allowed in XML 1.0, so a valid file holds no such
            // identifier. The rest equals a real one, which tries a near miss and not just foreign
            // text.
            const std::string absent = std::string(t->TextId()) + "\x01";
            if (g.GetString_ExternalTextList(absent) != absent)
                ++wrong;
        }
        // Mismatches are counted and reported once for each file, not once for each of thousands
        // of texts.
        EXPECT_EQ(wrong, 0u) << f << ": " << list.size() << " texts";
    }
}

} // namespace
