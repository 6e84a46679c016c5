/*
 * Builds and searches a four-level catalog of decoded files: main family, vendor, product family,
 * file. Load_Catalog lists the matching files of a folder, decodes each one and hands it to
 * AddGSDML, which finds or creates the levels above it. Show_Catalog then walks the same lists to
 * fill a tree and writes the item it gets back into each entry's Node. Find_Device_Node depends on
 * those Node values to lead from a tree item back to a file and its access point, so it finds
 * nothing before a first showing.
 */
#include "profinet/PROFINET_Catalog.h"

#include <algorithm>
#include <filesystem>

namespace tx::profinet {

namespace fs = std::filesystem;

TCat_Root Catalog_Root;

namespace {

// Linear search for the first element whose `field` equals `text`, compared exactly. The result
// points into `list`, so it holds only until that list grows or is cleared.
template <class List, class Field>
auto* search(List& list, Field field, std::string_view text)
{
    for (auto& e : list)
        if (e.*field == text)
            return &e;
    // The cast gives this return the same pointer type as the one above; a bare nullptr would
    // break the deduction of `auto*`.
    return static_cast<typename List::value_type*>(nullptr);
}

} // namespace

// Compares file names with letter case, unlike Is_GSDML_File_Name. Entries that hold no document
// are skipped.
TCat_GSDML* TCat_ProductFamily::SearchGSDML(std::string_view Name_GSDML)
{
    for (TCat_GSDML& f : GSDML_List)
        if (f.GSDML && f.GSDML->GSDML_FileName() == Name_GSDML)
            return &f;
    return nullptr;
}

TCat_ProductFamily* TCat_Vendor::SearchProductFamily(std::string_view ProductFamily)
{
    return search(ProductFamily_List, &TCat_ProductFamily::ProductFamily, ProductFamily);
}

TCat_Vendor* TCat_MainFamily::SearchVendor(std::string_view Vendor)
{
    return search(Vendor_List, &TCat_Vendor::Vendor, Vendor);
}

TCat_MainFamily* TCat_Root::SearchMainFamily(std::string_view MainFamily)
{
    return search(MainFamily_List, &TCat_MainFamily::MainFamily, MainFamily);
}

// Walks down one level at a time, adding a level only when its search fails. A refusal needs a
// product family that was already there, and so its vendor and main family too, which means a
// refused file leaves no empty levels behind.
bool TCat_Root::AddGSDML(std::unique_ptr<const TGSDML>& G)
{
    if (!G)
        return false;
    const TFamily& family = G->ProfileBody.DeviceFunction.Family;
    const std::string_view vendor = G->ProfileBody.DeviceIdentity.VendorName();

    TCat_MainFamily* m = SearchMainFamily(family.MainFamily());
    if (!m) {
        // The pointer stays good for the rest of the call, because from here on only lists further
        // down grow.
        m = &MainFamily_List.emplace_back();
        m->MainFamily = family.MainFamily();
    }
    TCat_Vendor* v = m->SearchVendor(vendor);
    if (!v) {
        v = &m->Vendor_List.emplace_back();
        v->Vendor = vendor;
    }
    TCat_ProductFamily* p = v->SearchProductFamily(family.ProductFamily());
    if (!p) {
        p = &v->ProductFamily_List.emplace_back();
        p->ProductFamily = family.ProductFamily();
    } else if (p->SearchGSDML(G->GSDML_FileName())) {
        // Leaves before the move below, so the caller still owns the document.
        return false;
    }
    p->GSDML_List.emplace_back().GSDML = std::move(G);
    return true;
}

std::size_t TCat_Root::File_Count() const
{
    std::size_t n = 0;
    for (const auto& m : MainFamily_List)
        for (const auto& v : m.Vendor_List)
            for (const auto& p : v.ProductFamily_List)
                n += p.GSDML_List.size();
    return n;
}

// ---- loading ---------------------------------------------------------------

bool Is_GSDML_File_Name(std::string_view name)
{
    // Folds only the letters a to z, so the result does not depend on the locale.
    auto same = [](std::string_view a, std::string_view b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            auto up = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
            return up(x) == up(y);
        });
    };
    // Nine characters are the prefix and the ending together: "GSDML.xml" passes with nothing
    // between them. The length test comes first because a name under four characters would make
    // size() - 4 wrap around.
    return name.size() >= 9 && same(name.substr(0, 5), "GSDML") && same(name.substr(name.size() - 4), ".XML");
}

std::vector<std::string> List_GSDML_Files(const std::string& dir)
{
    std::vector<std::string> names;
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    if (ec)
        return names;
    for (const fs::directory_entry& e : it) {
        const std::string name = e.path().filename().string();
        if (!Is_GSDML_File_Name(name))
            continue;
        std::error_code sec;
        // symlink_status looks at the link itself, so a link to a regular file is not taken. When
        // the query fails the type is not regular either, and the entry is passed over.
        if (fs::symlink_status(e.path(), sec).type() == fs::file_type::regular)
            names.push_back(name);
    }
    // A directory is read in no set order; sorting makes the order of filing, and with it the
    // order of new groups, repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

std::size_t Load_Catalog(TCat_Root& root, const std::string& dir, std::stop_token stop)
{
    std::size_t filed = 0;
    std::error_code ec;
    // With an error code, is_directory answers false for a missing or unreadable path instead of
    // throwing.
    if (dir.empty() || !fs::is_directory(dir, ec))
        return filed;
    const std::string path = dir + "/";
    for (const std::string& name : List_GSDML_Files(dir)) {
        // Checked between files only: a decode under way is finished first, and what was filed
        // before the stop stays in the catalog.
        if (stop.stop_requested())
            break;
        auto g = std::make_unique<TGSDML>();
        if (!g->Decode_GSDML(path, name))
            continue;
        // AddGSDML takes a reference to a pointer to const, which `g` cannot bind to, so ownership
        // moves over first. A document refused as a duplicate is freed with `doc` at the end of
        // this pass.
        std::unique_ptr<const TGSDML> doc = std::move(g);
        if (root.AddGSDML(doc))
            ++filed;
    }
    return filed;
}

// ---- the catalog form's tree -----------------------------------------------

void Show_Catalog(TCat_Root& root, TCat_Tree& tree)
{
    // From here until they are overwritten below, the Node values of the last showing refer to
    // removed items.
    tree.Clear();
    for (TCat_MainFamily& m : root.MainFamily_List) {
        m.Node = tree.Add(nullptr, m.MainFamily, kPictureGroup);
        for (TCat_Vendor& v : m.Vendor_List) {
            v.Node = tree.Add(m.Node, v.Vendor, kPictureGroup);
            for (TCat_ProductFamily& p : v.ProductFamily_List) {
                p.Node = tree.Add(v.Node, p.ProductFamily, kPictureGroup);
                for (TCat_GSDML& f : p.GSDML_List) {
                    // Cleared before the test for access points, so that a file without any keeps
                    // no stale entries.
                    f.List_Node_Device.clear();
                    f.CategoryRefList.clear();
                    const TGSDML& g = *f.GSDML;
                    const TDeviceAccessPointList* daps = g.ProfileBody.ApplicationProcess.DeviceAccessPointList.get();
                    if (!daps)
                        continue;
                    for (const auto& a : daps->DevAccPointItemList) {
                        const TModuleInfo& info = a->ModuleInfo;
                        TCat_Node d;
                        d.ModuleNameID = info.Name();
                        d.ModuleName = g.GetString_ExternalTextList(info.Name());
                        d.CategoryRef = g.GetString_ExternalTextList(info.CategoryRef());
                        // The file name tells apart equally named access points of different
                        // files, which can stand under the same product family.
                        const std::string label = d.ModuleName + " (" + g.GSDML_FileName() + ")";
                        // The identifier decides here, not its resolved text. An access point
                        // without a category goes straight under the product family, even if it
                        // names a subcategory.
                        if (info.CategoryRef().empty()) {
                            d.Node = tree.Add(p.Node, label, kPictureDevice);
                            f.List_Node_Device.push_back(std::move(d));
                            continue;
                        }
                        // Groups by resolved text, so two identifiers with the same text share one
                        // group. The list belongs to this file: two files of a product family that
                        // both name a category get a group item each.
                        TCat_CategoryRef* c = search(f.CategoryRefList, &TCat_CategoryRef::CategoryRef, d.CategoryRef);
                        if (!c) {
                            c = &f.CategoryRefList.emplace_back();
                            c->CategoryRef = d.CategoryRef;
                            c->Node = tree.Add(p.Node, d.CategoryRef, kPictureGroup);
                        }
                        if (info.SubCategory1Ref().empty()) {
                            d.Node = tree.Add(c->Node, label, kPictureDevice);
                            c->List_Node_Device.push_back(std::move(d));
                            continue;
                        }
                        // Searched within `c` only, so the same subcategory text under two
                        // categories makes two groups.
                        const std::string sub_text = g.GetString_ExternalTextList(info.SubCategory1Ref());
                        TCat_SubCategory1Ref* s =
                            search(c->SubCategory1RefList, &TCat_SubCategory1Ref::SubCategory1Ref, sub_text);
                        if (!s) {
                            s = &c->SubCategory1RefList.emplace_back();
                            s->SubCategory1Ref = sub_text;
                            s->Node = tree.Add(c->Node, sub_text, kPictureGroup);
                        }
                        d.Node = tree.Add(s->Node, label, kPictureDevice);
                        s->List_Node_Device.push_back(std::move(d));
                    }
                }
            }
        }
    }
}

TCat_Selection Find_Device_Node(const TCat_Root& root, TCat_TreeNode node)
{
    // Node is null by default, so a null item must not be compared with the entries.
    if (!node)
        return {};
    // Only device lists are searched, so the item of a family, vendor or category gives an empty
    // selection. The entry found lives in the catalog's lists and is gone after the next
    // Show_Catalog, while the file stays.
    auto in = [node](const std::vector<TCat_Node>& list) -> const TCat_Node* {
        for (const TCat_Node& d : list)
            if (d.Node == node)
                return &d;
        return nullptr;
    };
    for (const auto& m : root.MainFamily_List)
        for (const auto& v : m.Vendor_List)
            for (const auto& p : v.ProductFamily_List)
                for (const auto& f : p.GSDML_List) {
                    if (const TCat_Node* d = in(f.List_Node_Device))
                        return {f.GSDML.get(), d};
                    for (const auto& c : f.CategoryRefList) {
                        if (const TCat_Node* d = in(c.List_Node_Device))
                            return {f.GSDML.get(), d};
                        for (const auto& s : c.SubCategory1RefList)
                            if (const TCat_Node* d = in(s.List_Node_Device))
                                return {f.GSDML.get(), d};
                    }
                }
    return {};
}

} // namespace tx::profinet
