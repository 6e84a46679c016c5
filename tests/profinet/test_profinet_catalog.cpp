// The PROFINET catalog: filing decoded files, loading the catalog folder,
// the tree the catalog form shows, the selection and Add Device.
#include "profinet/PROFINET_Catalog.h"
#include "profinet/PROFINET_GSDML_Copy.h"

#include "GsdmlTestFiles.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace tx::profinet;
using pntest::dap;
using pntest::Desc;
namespace fs = std::filesystem;

// Builds a description that has one access point, whose text T_DAP resolves to "Device". Tests
// that care about filing vary the three family texts and nothing else, so the tree shows such a
// file as "Device (file name)".
Desc family(const std::string& main, const std::string& vendor, const std::string& product)
{
    Desc d;
    d.main_family = main;
    d.vendor = vendor;
    d.product_family = product;
    d.daps = dap("");
    d.texts = R"(<Text TextId="T_DAP" Value="Device"/>)";
    return d;
}

// Decodes the description and gives it a folder and file name, as a file read from disk would
// have. Set_Source has to run before the return, because the result is a pointer to const and the
// name can't be set through it afterwards.
std::unique_ptr<const TGSDML> named(const Desc& d, const std::string& name)
{
    auto g = pntest::decode(pntest::gsdml_text(d));
    g->Set_Source("/catalog/", name);
    return g;
}

// The catalog's levels as "main/vendor/product: file file".
std::vector<std::string> shape(const TCat_Root& root)
{
    // One line per product family, in the order the lists store them and without sorting, so a
    // comparison also checks the order in which levels and files were filed. A main family or
    // vendor with nothing below it would give no line.
    std::vector<std::string> out;
    for (const auto& m : root.MainFamily_List)
        for (const auto& v : m.Vendor_List)
            for (const auto& p : v.ProductFamily_List) {
                std::string line = m.MainFamily + "/" + v.Vendor + "/" + p.ProductFamily + ":";
                for (const auto& f : p.GSDML_List)
                    line += " " + f.GSDML->GSDML_FileName();
                out.push_back(line);
            }
    return out;
}

TEST(Catalog, FilingByMainFamilyVendorAndProductFamily)
{
    TCat_Root root;
    struct Step {
        Desc desc;
        const char* name;
        bool filed;
    };
    // The steps run in order against one root, so each outcome depends on the entries filed before
    // it. A file is refused when its name is already present in the same main family, vendor and
    // product family, as in the third step. The fourth files the same name under 9400 and
    // succeeds.
    const Step steps[] = {
        {family("Drives", "Lenze", "8400"), "GSDML-a.xml", true},
        {family("Drives", "Lenze", "9400"), "GSDML-b.xml", true},
        {family("Drives", "Lenze", "8400"), "GSDML-a.xml", false},  // same name, same product family
        {family("Drives", "Lenze", "9400"), "GSDML-a.xml", true},   // same name elsewhere
        {family("drives", "Lenze", "8400"), "GSDML-c.xml", true},   // letter case counts
        {family("Drives", "Other", "8400"), "GSDML-a.xml", true},
        {family("", "Lenze", "8400"), "GSDML-d.xml", true},
    };
    for (const Step& s : steps) {
        // AddGSDML takes the pointer by reference and empties it when the file is filed, so it
        // needs a named variable here. The raw address is kept beside it to prove that a refusal
        // leaves the very same document with the caller.
        std::unique_ptr<const TGSDML> g = named(s.desc, s.name);
        const TGSDML* raw = g.get();
        // Taken before the call, so that a refused file can be shown to have added neither an
        // entry nor an empty-looking new level.
        const std::vector<std::string> before = shape(root);
        EXPECT_EQ(root.AddGSDML(g), s.filed) << s.name;
        if (s.filed) {
            EXPECT_FALSE(g);
        } else {
            EXPECT_EQ(g.get(), raw);  // the caller still owns it
            EXPECT_EQ(shape(root), before);
        }
    }
    // Levels stand in the order of their first file, not in the order of the steps. Drives/Other
    // was filed after drives/Lenze, yet it comes first because the main family Drives already
    // existed. Within 9400, GSDML-b.xml precedes GSDML-a.xml for the same reason.
    EXPECT_EQ(shape(root), (std::vector<std::string>{"Drives/Lenze/8400: GSDML-a.xml",
                                                     "Drives/Lenze/9400: GSDML-b.xml GSDML-a.xml",
                                                     "Drives/Other/8400: GSDML-a.xml", "drives/Lenze/8400: GSDML-c.xml",
                                                     "/Lenze/8400: GSDML-d.xml"}));
    // Seven steps less the one refused duplicate. GSDML-a.xml counts three times, once for each
    // product family that holds it.
    EXPECT_EQ(root.File_Count(), 6u);
    // An ASSERT, because the lines below dereference the result of the same search. The searches
    // compare exact text at the levels tried here: "DRIVES" and "other" find nothing.
    ASSERT_TRUE(root.SearchMainFamily("Drives"));
    EXPECT_FALSE(root.SearchMainFamily("DRIVES"));
    EXPECT_TRUE(root.SearchMainFamily("Drives")->SearchVendor("Other"));
    EXPECT_FALSE(root.SearchMainFamily("Drives")->SearchVendor("other"));
    EXPECT_TRUE(root.SearchMainFamily("Drives")->SearchVendor("Lenze")->SearchProductFamily("9400")->SearchGSDML("GSDML-b.xml"));
}

TEST(Catalog, AFamilyWithoutMainFamilyIsFiledUnderAnEmptyText)
{
    Desc d = family("X", "V", "P");
    std::string text = pntest::gsdml_text(d);
    // Cuts the whole attribute out of the generated text: MainFamily="X" is 14 characters and the
    // space after it makes 15. The attribute is then absent rather than empty. If the generator
    // wrote it differently, find would give npos and replace would throw, so the test can't pass
    // by accident.
    text.replace(text.find(R"(MainFamily="X" )"), 15, "");
    auto g = pntest::decode(text);
    g->Set_Source("", "GSDML-x.xml");
    // AddGSDML needs a variable of exactly this pointer type to bind its reference to, so the
    // decoded document moves into one after Set_Source has changed it.
    std::unique_ptr<const TGSDML> doc = std::move(g);
    TCat_Root root;
    ASSERT_TRUE(root.AddGSDML(doc));
    EXPECT_EQ(shape(root), (std::vector<std::string>{"/V/P: GSDML-x.xml"}));
}

// ---- the catalog folder ----------------------------------------------------

struct CatalogFolder : ::testing::Test {
    // GoogleTest makes a new fixture for each test, so every test starts with its own folder and
    // sees no files of another.
    txtest::TempDir dir;
    void put(const std::string& name, const Desc& d) { dir.write(name, pntest::gsdml_text(d)); }
};

TEST_F(CatalogFolder, LoadsTheGsdmlFilesThatDecodeInNameOrder)
{
    put("GSDML-b.xml", family("PLCs", "Lenze", "PLC"));
    // The lower case prefix and upper case extension still match the name pattern. The name also
    // sorts last, which the expected lists below rely on.
    put("gsdml-a.XML", family("Drives", "Lenze", "8400"));
    put("GSDML-c.xml", family("Drives", "Lenze", "9400"));
    // The name fits but the XML is cut off. This file separates the two functions:
    // List_GSDML_Files returns it, since the listing goes by name, while Load_Catalog leaves it
    // out because it does not decode.
    dir.write("GSDML-broken.xml", "<ISO15745Profile><ProfileBody>");
    put("Device.xml", family("Other", "Other", "Other"));      // not a GSDML file name
    put("GSDML-d.xml.bak", family("Other", "Other", "Other"));
    // A folder with a fitting name, and below it a symbolic link to a good file. Neither appears
    // in the listing, so a fitting name is not enough. A followed link would show up as an extra
    // file in Drives/Lenze/9400.
    fs::create_directory(dir / "GSDML-folder.xml");
    fs::create_symlink(dir / "GSDML-c.xml", dir / "GSDML-link.xml");
    put("GSDML-readonly.xml", family("Drives", "Lenze", "8400"));
    ::chmod((dir / "GSDML-readonly.xml").c_str(), 0444);

    // The order is by character code, in which capitals come before small letters, so
    // "gsdml-a.XML" stands after every "GSDML-" name. A sort that ignored case would put it first.
    EXPECT_EQ(List_GSDML_Files(dir.path().string()),
              (std::vector<std::string>{"GSDML-b.xml", "GSDML-broken.xml", "GSDML-c.xml", "GSDML-readonly.xml",
                                        "gsdml-a.XML"}));
    TCat_Root root;
    // Five names are listed and the broken one does not decode, which leaves four. The return
    // value counts filed documents, not files looked at.
    EXPECT_EQ(Load_Catalog(root, dir.path().string()), 4u);
    // The tree follows the load order. GSDML-b.xml comes first and opens PLCs, GSDML-c.xml opens
    // Drives with 9400, and the read-only file adds 8400 after it.
    EXPECT_EQ(shape(root), (std::vector<std::string>{"PLCs/Lenze/PLC: GSDML-b.xml",
                                                     "Drives/Lenze/9400: GSDML-c.xml",
                                                     "Drives/Lenze/8400: GSDML-readonly.xml gsdml-a.XML"}));
    const TCat_GSDML& f = root.MainFamily_List[0].Vendor_List[0].ProductFamily_List[0].GSDML_List[0];
    // The stored path ends in a slash, so path and file name can be joined directly.
    EXPECT_EQ(f.GSDML->GSDML_Path(), dir.path().string() + "/");
}

TEST_F(CatalogFolder, NothingWithoutAFolderOrWhenAskedToStop)
{
    put("GSDML-a.xml", family("Drives", "Lenze", "8400"));
    TCat_Root root;
    // An empty folder name and a folder that does not exist both count as an empty catalog: the
    // result is 0, with no exception to handle.
    EXPECT_EQ(Load_Catalog(root, ""), 0u);
    EXPECT_EQ(Load_Catalog(root, (dir / "missing").string()), 0u);
    std::stop_source stop;
    // The stop is requested before loading starts, so the good file in the folder must not be
    // filed. The root is checked as well as the count, to show that no level was opened for it.
    stop.request_stop();
    EXPECT_EQ(Load_Catalog(root, dir.path().string(), stop.get_token()), 0u);
    EXPECT_TRUE(root.MainFamily_List.empty());
}

TEST(CatalogFileName, ThePattern)
{
    // Letter case is ignored throughout, and the part between "GSDML" and ".xml" may be empty, as
    // in the first name.
    for (const char* yes : {"GSDML.xml", "GSDML-V2.3-x.xml", "gsdml-x.XML", "GsDmL_1.XmL"})
        EXPECT_TRUE(Is_GSDML_File_Name(yes)) << yes;
    // Each name breaks one rule: a letter short in the prefix, text before the prefix, text after
    // the extension, no dot, another extension, and no name at all.
    for (const char* no : {"GSDM.xml", "x-GSDML.xml", "GSDML.xml.bak", "GSDMLxml", "GSDML.txt", ""})
        EXPECT_FALSE(Is_GSDML_File_Name(no)) << no;
}

// ---- the tree --------------------------------------------------------------

// A tree that records its items as indented lines.
class RecordingTree : public TCat_Tree {
public:
    // Children are held through unique_ptr so that an item keeps its address while its list grows.
    // The address is the node handle given to the catalog, and a plain vector of items would leave
    // old handles dangling on reallocation.
    struct Item {
        std::string text;
        int picture;
        std::vector<std::unique_ptr<Item>> children;
    };
    std::vector<std::unique_ptr<Item>> top;
    int clears = 0;

    // Destroys the items, so handles given out before this call are no longer valid. The counter
    // lets a test see that each showing starts from a cleared tree.
    void Clear() override
    {
        top.clear();
        ++clears;
    }
    TCat_TreeNode Add(TCat_TreeNode parent, const std::string& text, int picture) override
    {
        // A null parent means the top level. The handle is a const void pointer that really points
        // to an Item made by this class, so the const has to be cast away before a child can be
        // added. A handle from another tree would be undefined behaviour here.
        auto& list = parent ? static_cast<Item*>(const_cast<void*>(parent))->children : top;
        list.push_back(std::make_unique<Item>(Item{text, picture, {}}));
        return list.back().get();
    }
    std::vector<std::string> lines() const
    {
        std::vector<std::string> out;
        walk(top, 0, out);
        return out;
    }
    // The item with that text (first in tree order).
    TCat_TreeNode find(const std::string& text) const { return find_in(top, text); }

private:
    // Writes an item before its children, with two spaces per level, then the picture number, a
    // space and the text. A device with picture 1 three levels down reads "      1 Device
    // (GSDML-c.xml)".
    static void walk(const std::vector<std::unique_ptr<Item>>& list, int depth, std::vector<std::string>& out)
    {
        for (const auto& i : list) {
            out.push_back(std::string(2 * depth, ' ') + std::to_string(i->picture) + " " + i->text);
            walk(i->children, depth + 1, out);
        }
    }
    // Searches an item's whole subtree before moving to its next sibling, so a text that occurs
    // several times, such as "Lenze", gives the uppermost one in the shown order. Returns nullptr
    // when the text is absent.
    static TCat_TreeNode find_in(const std::vector<std::unique_ptr<Item>>& list, const std::string& text)
    {
        for (const auto& i : list) {
            if (i->text == text)
                return i.get();
            if (TCat_TreeNode n = find_in(i->children, text))
                return n;
        }
        return nullptr;
    }
};

Desc three_access_points()
{
    Desc d = family("Drives", "Lenze", "8400");
    // One access point for each place a device can take in the tree: directly under the product
    // family, under a category, and under a subcategory of that same category.
    d.daps = dap("", "", "N1") + dap("", "", "N2", R"(CategoryRef="X")") +
             dap("", "", "N3", R"(CategoryRef="X" SubCategory1Ref="Y")");
    // N3 and Y are left without a text on purpose for the tests below: the tree then shows the
    // reference itself, "N3" and "Y", where X becomes "Category X".
    d.texts = R"(<Text TextId="N1" Value="One"/><Text TextId="N2" Value="Two"/><Text TextId="X" Value="Category X"/>)";
    return d;
}

TEST(CatalogTree, CategoriesSubcategoriesAndDevicesInFileOrder)
{
    TCat_Root root;
    std::unique_ptr<const TGSDML> a = named(three_access_points(), "GSDML-a.xml");
    std::unique_ptr<const TGSDML> b = named(three_access_points(), "GSDML-b.xml");
    std::unique_ptr<const TGSDML> c = named(family("PLCs", "Lenze", "PLC"), "GSDML-c.xml");
    ASSERT_TRUE(root.AddGSDML(a) && root.AddGSDML(b) && root.AddGSDML(c));
    RecordingTree tree;
    // In these lines picture 1 marks a device and 0 a level above it. Both files are in one
    // product family, and the entries of GSDML-a.xml are complete before those of GSDML-b.xml
    // begin.
    const std::vector<std::string> expected{
        "0 Drives",
        "  0 Lenze",
        "    0 8400",
        "      1 One (GSDML-a.xml)",
        "      0 Category X",
        "        1 Two (GSDML-a.xml)",
        "        0 Y",
        "          1 N3 (GSDML-a.xml)",
        "      1 One (GSDML-b.xml)",
        "      0 Category X",  // categories belong to one file
        "        1 Two (GSDML-b.xml)",
        "        0 Y",
        "          1 N3 (GSDML-b.xml)",
        "0 PLCs",
        "  0 Lenze",
        "    0 PLC",
        "      1 Device (GSDML-c.xml)",
    };
    Show_Catalog(root, tree);
    EXPECT_EQ(tree.lines(), expected);
    // A second showing gives the same tree and the same display entries.
    Show_Catalog(root, tree);
    EXPECT_EQ(tree.lines(), expected);
    EXPECT_EQ(tree.clears, 2);
    // Looks at the display entries kept in the catalog itself after two showings. Each list still
    // holds one entry; had the second showing appended to them, the counts would be 2, although
    // the tree, cleared in between, would look right.
    const TCat_GSDML& fa = root.MainFamily_List[0].Vendor_List[0].ProductFamily_List[0].GSDML_List[0];
    ASSERT_EQ(fa.List_Node_Device.size(), 1u);
    ASSERT_EQ(fa.CategoryRefList.size(), 1u);
    EXPECT_EQ(fa.CategoryRefList[0].List_Node_Device.size(), 1u);
    ASSERT_EQ(fa.CategoryRefList[0].SubCategory1RefList.size(), 1u);
    EXPECT_EQ(fa.CategoryRefList[0].SubCategory1RefList[0].List_Node_Device.size(), 1u);
}

TEST_F(CatalogFolder, TheTreeOfAFolderWithTwoFamiliesABrokenAndAForeignFile)
{
    put("GSDML-plc.xml", family("PLCs", "Lenze", "PLC"));
    put("GSDML-drive.xml", family("Drives", "Lenze", "8400"));
    dir.write("GSDML-broken.xml", "<ISO15745Profile><ProfileBody>");
    put("Readme.xml", family("Other", "Other", "Other"));
    TCat_Root root;
    // Of the four files, the broken one does not decode and Readme.xml does not fit the name
    // pattern. GSDML-drive.xml sorts before GSDML-plc.xml, so Drives leads the tree although it
    // was written second.
    ASSERT_EQ(Load_Catalog(root, dir.path().string()), 2u);
    RecordingTree tree;
    Show_Catalog(root, tree);
    EXPECT_EQ(tree.lines(), (std::vector<std::string>{"0 Drives", "  0 Lenze", "    0 8400", "      1 Device (GSDML-drive.xml)",
                                                      "0 PLCs", "  0 Lenze", "    0 PLC", "      1 Device (GSDML-plc.xml)"}));
}

TEST(CatalogTree, TheSelectionOfADeviceNode)
{
    TCat_Root root;
    std::unique_ptr<const TGSDML> a = named(three_access_points(), "GSDML-a.xml");
    // The address has to be taken now, since AddGSDML empties the pointer when it files the
    // document.
    const TGSDML* doc = a.get();
    ASSERT_TRUE(root.AddGSDML(a));
    RecordingTree tree;
    // Must come before any search. Find_Device_Node receives the root and a node but no tree, so
    // it depends on the nodes that the showing recorded in the catalog entries.
    Show_Catalog(root, tree);
    struct Case {
        const char* item;
        const char* id;  // nullptr: no device
        const char* name;
        const char* category;
    };
    // Level nodes such as a vendor or category select nothing. For a device, the ID stays the raw
    // reference while name and category are resolved texts: N2 gives "Two" in "Category X". N3
    // sits in a subcategory, yet its category is still the upper one.
    const Case cases[] = {{"Lenze", nullptr, "", ""},
                          {"Category X", nullptr, "", ""},
                          {"One (GSDML-a.xml)", "N1", "One", ""},
                          {"Two (GSDML-a.xml)", "N2", "Two", "Category X"},
                          {"N3 (GSDML-a.xml)", "N3", "N3", "Category X"}};
    for (const Case& c : cases) {
        const TCat_Selection s = Find_Device_Node(root, tree.find(c.item));
        if (!c.id) {
            EXPECT_EQ(s.GSDML, nullptr) << c.item;
            EXPECT_EQ(s.Device, nullptr) << c.item;
            continue;
        }
        ASSERT_NE(s.Device, nullptr) << c.item;
        EXPECT_EQ(s.GSDML, doc);
        EXPECT_EQ(s.Device->ModuleNameID, c.id);
        EXPECT_EQ(s.Device->ModuleName, c.name);
        EXPECT_EQ(s.Device->CategoryRef, c.category);
    }
    // No node, as when nothing is selected in the tree, gives an empty selection.
    EXPECT_EQ(Find_Device_Node(root, nullptr).Device, nullptr);
}

// ---- Add Device ------------------------------------------------------------

struct AddDevice : ::testing::Test {
    txtest::TempDir dir;
    // Members are initialised in the order they are declared, so these two paths must stay below
    // dir, from which they are built.
    fs::path catalog = dir / "PROFINET_Catalog";
    fs::path chosen_dir = dir / "Downloads";
    TCat_Root root;
    int asked = 0;

    void SetUp() override
    {
        fs::create_directories(catalog);
        fs::create_directories(chosen_dir);
    }
    // Puts a file outside the catalog folder, as if the user had picked it there, and returns its
    // full path. Offering a name again reuses the same place in Downloads.
    std::string offer(const std::string& name, const std::string& bytes)
    {
        dir.write("Downloads/" + name, bytes);
        return (chosen_dir / name).string();
    }
    Add_Result add(const std::string& chosen, bool answer)
    {
        // The callback stands for the question whether to replace an existing file. Counting its
        // calls lets the tests check that it was asked, and also that it was not asked when it
        // shouldn't be.
        return Add_GSDML_To_Catalog(root, catalog.string(), chosen, [&] {
            ++asked;
            return answer;
        });
    }
    std::vector<std::string> folder() const
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(catalog))
            names.push_back(e.path().filename().string());
        // A directory iterator gives names in no defined order, so they are sorted to make the
        // comparison stable.
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(AddDevice, ANewFileIsCopiedAndFiled)
{
    const std::string bytes = pntest::gsdml_text(family("Drives", "Lenze", "8400"));
    const Add_Result r = add(offer("GSDML-new.xml", bytes), true);
    EXPECT_EQ(r.outcome, Add_Outcome::Added) << r.message;
    // No file of that name was in the folder, so nothing had to be confirmed, even though the
    // answer would have been yes.
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(folder(), (std::vector<std::string>{"GSDML-new.xml"}));
    EXPECT_EQ(dir.read("PROFINET_Catalog/GSDML-new.xml"), bytes);
    ASSERT_EQ(shape(root), (std::vector<std::string>{"Drives/Lenze/8400: GSDML-new.xml"}));
    // The filed document names the catalog folder as its source, not Downloads. It therefore
    // points at the copy, which remains when the user deletes the chosen file.
    EXPECT_EQ(root.MainFamily_List[0].Vendor_List[0].ProductFamily_List[0].GSDML_List[0].GSDML->GSDML_Path(),
              catalog.string() + "/");
}

TEST_F(AddDevice, AFileAlreadyInTheCatalogAsksAndNoKeepsEverything)
{
    const std::string old_bytes = pntest::gsdml_text(family("Drives", "Lenze", "8400"));
    dir.write("PROFINET_Catalog/GSDML-x.xml", old_bytes);
    ASSERT_EQ(Load_Catalog(root, catalog.string()), 1u);
    // An XML comment after the root element changes the bytes but not the decoded content. The
    // file still decodes to the same family, and the two versions can be told apart on disk.
    const std::string new_bytes = pntest::gsdml_text(family("Drives", "Lenze", "8400")) + "<!-- new -->";
    const std::string chosen = offer("GSDML-x.xml", new_bytes);

    // Answering no leaves both sides as they were: the old bytes stay on disk and the one entry
    // stays in the tree.
    EXPECT_EQ(add(chosen, false).outcome, Add_Outcome::Cancelled);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(dir.read("PROFINET_Catalog/GSDML-x.xml"), old_bytes);
    EXPECT_EQ(root.File_Count(), 1u);

    // Yes replaces the file; the catalog keeps the entry it decoded first.
    EXPECT_EQ(add(chosen, true).outcome, Add_Outcome::Kept);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(dir.read("PROFINET_Catalog/GSDML-x.xml"), new_bytes);
    EXPECT_EQ(root.File_Count(), 1u);
    EXPECT_EQ(folder(), (std::vector<std::string>{"GSDML-x.xml"}));

    // The same name with another product family is filed beside it.
    EXPECT_EQ(add(offer("GSDML-x.xml", pntest::gsdml_text(family("Drives", "Lenze", "9400"))), true).outcome,
              Add_Outcome::Added);
    EXPECT_EQ(root.File_Count(), 2u);
}

TEST_F(AddDevice, ABadFileChangesNothing)
{
    // A file with the first case's name is already present. If the question came before the check
    // of the chosen file, asked would become 1, and a replacement would be visible in the bytes.
    dir.write("PROFINET_Catalog/GSDML-x.xml", "old");
    struct Case {
        const char* name;
        std::string bytes;
        const char* message_part;
    };
    // The first two have a good name and unusable content. The third is the reverse: it decodes,
    // but its name lacks the prefix, and the message then quotes the pattern expected.
    const Case cases[] = {
        {"GSDML-x.xml", "<ISO15745Profile>", "Not a valid GSDML file"},
        {"GSDML-y.xml", "not xml at all", "Not a valid GSDML file"},
        {"Device.xml", pntest::gsdml_text(family("A", "B", "C")), "GSDML*.xml"},
    };
    for (const Case& c : cases) {
        const Add_Result r = add(offer(c.name, c.bytes), true);
        EXPECT_EQ(r.outcome, Add_Outcome::Failed) << c.name;
        EXPECT_NE(r.message.find(c.message_part), std::string::npos) << r.message;
    }
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(folder(), (std::vector<std::string>{"GSDML-x.xml"}));
    EXPECT_EQ(dir.read("PROFINET_Catalog/GSDML-x.xml"), "old");
    EXPECT_TRUE(root.MainFamily_List.empty());
    // A chosen file that does not exist and an empty catalog folder name both end in Failed. The
    // last call passes no question at all, so it has to fail without asking one.
    EXPECT_EQ(add((chosen_dir / "GSDML-missing.xml").string(), true).outcome, Add_Outcome::Failed);
    EXPECT_EQ(Add_GSDML_To_Catalog(root, "", offer("GSDML-z.xml", pntest::gsdml_text(family("A", "B", "C"))), {})
                  .outcome,
              Add_Outcome::Failed);
}

TEST_F(AddDevice, AFailedCopyIsReportedAndLeavesNothing)
{
    // The catalog "folder" is a file: the copy cannot be made.
    const fs::path not_a_folder = dir.write("catalog-file", "x");
    // Unlike the bad files above, this source is valid, so the failure comes from the copying
    // step. Filing must wait for the copy: otherwise the tree would show a device with no file
    // behind it.
    const Add_Result r = Add_GSDML_To_Catalog(root, not_a_folder.string(),
                                              offer("GSDML-a.xml", pntest::gsdml_text(family("A", "B", "C"))), {});
    EXPECT_EQ(r.outcome, Add_Outcome::Failed);
    EXPECT_FALSE(r.message.empty());
    EXPECT_TRUE(root.MainFamily_List.empty());
}

TEST(GsdmlCopy, ACopyThatDoesNotDecodeNeverReplacesAFile)
{
    txtest::TempDir dir;
    dir.write("target/GSDML-a.xml", "the old file");
    // Well-formed XML this time, but not a description that decodes, under the same name as the
    // file in the target folder. Without the decoding check it would overwrite that file.
    const fs::path bad = dir.write("GSDML-a.xml", "<ISO15745Profile/>");
    const GSDML_Copy c = Copy_GSDML_Into(bad.string(), (dir / "target").string());
    EXPECT_FALSE(c.status.ok);
    EXPECT_FALSE(c.gsdml);
    EXPECT_NE(c.status.message.find("does not decode"), std::string::npos) << c.status.message;
    EXPECT_EQ(dir.read("target/GSDML-a.xml"), "the old file");
    // Counts what is in the target folder after the failure. The old file alone makes 1.
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir / "target"))
        ++entries;
    EXPECT_EQ(entries, 1u);  // no temporary file left behind

    // A good file lands in a folder made for it, named by its place.
    const fs::path good = dir.write("src/GSDML-b.xml", pntest::gsdml_text(family("A", "B", "C")));
    // Neither "new" nor "GSDML" below it exists yet, so the copy has to create both levels.
    const GSDML_Copy ok = Copy_GSDML_Into(good.string(), (dir / "new/GSDML").string());
    // An ASSERT, because the document is dereferenced next and is null after a failed copy.
    ASSERT_TRUE(ok.status.ok) << ok.status.message;
    EXPECT_EQ(ok.gsdml->GSDML_FileName(), "GSDML-b.xml");
    EXPECT_EQ(ok.gsdml->GSDML_Path(), (dir / "new/GSDML").string() + "/");
    EXPECT_EQ(dir.read("new/GSDML/GSDML-b.xml"), dir.read("src/GSDML-b.xml"));
}

} // namespace
