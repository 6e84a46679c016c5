#pragma once
// The PROFINET catalog: the decoded GSDML files a user can take devices
// from, grouped by main family, vendor and product family (as the files
// name them, unresolved, compared exactly). It is filled once at start by the
// catalog loader thread, then grows only through the catalog form's Add
// Device on the user-interface thread; nothing is ever removed from it.
//
// The catalog owns its decoded files. Each file also carries the display
// entries of the catalog form (categories, subcategories and device nodes),
// which Show_Catalog rebuilds every time the form shows its tree.
//
// No lock is taken: the loader fills the catalog while the main window shows
// its loading animation, and the only reader (the catalog form) is reached
// only after the animation is gone.
#include "profinet/UPROFINET_GSDML_Decode.h"

#include <memory>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace tx::profinet {

// A tree item of the catalog form; none until the tree is shown.
using TCat_TreeNode = const void*;

// One access point of a file as the tree shows it.
struct TCat_Node {
    std::string ModuleNameID;     // the Name text identifier of its ModuleInfo
    std::string ModuleName;       // that identifier resolved
    std::string CategoryRef;      // its category resolved; empty without one
    std::string SubCategory1Ref;  // never filled
    TCat_TreeNode Node = nullptr;
};

struct TCat_SubCategory1Ref {
    std::string SubCategory1Ref;  // the resolved subcategory
    TCat_TreeNode Node = nullptr;
    std::vector<TCat_Node> List_Node_Device;
};

struct TCat_CategoryRef {
    std::string CategoryRef;  // the resolved category
    std::vector<TCat_SubCategory1Ref> SubCategory1RefList;
    std::vector<TCat_Node> List_Node_Device;  // devices of the category without subcategory
    TCat_TreeNode Node = nullptr;
};

// One decoded file of the catalog.
struct TCat_GSDML {
    std::unique_ptr<const TGSDML> GSDML;  // owned by the catalog
    std::vector<TCat_CategoryRef> CategoryRefList;
    std::vector<TCat_Node> List_Node_Device;  // access points without category
};

struct TCat_ProductFamily {
    std::string ProductFamily;
    std::vector<TCat_GSDML> GSDML_List;
    TCat_TreeNode Node = nullptr;
    // The first file whose GSDML_FileName is `Name_GSDML`, or none.
    TCat_GSDML* SearchGSDML(std::string_view Name_GSDML);
};

struct TCat_Vendor {
    std::string Vendor;
    std::vector<TCat_ProductFamily> ProductFamily_List;
    TCat_TreeNode Node = nullptr;
    TCat_ProductFamily* SearchProductFamily(std::string_view ProductFamily);
};

struct TCat_MainFamily {
    std::string MainFamily;
    std::vector<TCat_Vendor> Vendor_List;
    TCat_TreeNode Node = nullptr;
    TCat_Vendor* SearchVendor(std::string_view Vendor);
};

class TCat_Root {
public:
    std::vector<TCat_MainFamily> MainFamily_List;

    TCat_MainFamily* SearchMainFamily(std::string_view MainFamily);

    // Files a decoded description under its main family, vendor and product
    // family, creating the levels it needs. False (and `G` is left to the
    // caller) when that product family already holds a file of the same name.
    // On True the catalog has taken `G` (it is left empty).
    [[nodiscard]] bool AddGSDML(std::unique_ptr<const TGSDML>& G);

    // Number of files in the catalog.
    std::size_t File_Count() const;
};

// The program's one catalog.
extern TCat_Root Catalog_Root;

// ---- loading ---------------------------------------------------------------

// Whether a file name is a GSDML file name: "GSDML", anything, ".xml", in any
// letter case.
bool Is_GSDML_File_Name(std::string_view name);

// The regular files of `dir` (not links, not folders) with a GSDML file name,
// sorted by name; empty when the folder cannot be read.
std::vector<std::string> List_GSDML_Files(const std::string& dir);

// Fills `root` from the GSDML files of `dir`, in name order: every file that
// decodes is filed, the others are passed over. Returns early when `stop`
// is requested. Gives the number of files filed.
std::size_t Load_Catalog(TCat_Root& root, const std::string& dir, std::stop_token stop = {});

// ---- the catalog form's tree -----------------------------------------------

// What the catalog form's tree offers to Show_Catalog.
class TCat_Tree {
public:
    virtual ~TCat_Tree() = default;
    // Removes every item.
    virtual void Clear() = 0;
    // Appends an item under `parent` (none: a top-level item) with picture
    // 0 (grouping) or 1 (device); gives the new item.
    virtual TCat_TreeNode Add(TCat_TreeNode parent, const std::string& text, int picture) = 0;
};

inline constexpr int kPictureGroup = 0;
inline constexpr int kPictureDevice = 1;

// Rebuilds the tree from the catalog: main families, vendors and product
// families, and under each product family the access points of its files,
// grouped by category and subcategory in the order the files first name
// them. The display entries of the last showing are replaced.
void Show_Catalog(TCat_Root& root, TCat_Tree& tree);

// The device node of the tree item `node`: its file and entry.
struct TCat_Selection {
    const TGSDML* GSDML = nullptr;  // belongs to the catalog
    const TCat_Node* Device = nullptr;
};
// Searches the catalog in tree order for the device entry shown by `node`;
// nothing when it shows no device.
TCat_Selection Find_Device_Node(const TCat_Root& root, TCat_TreeNode node);

} // namespace tx::profinet
