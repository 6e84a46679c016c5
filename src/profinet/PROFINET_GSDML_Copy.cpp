/*
 * Copies a GSDML file into a folder and, for the catalog, files the decoded copy into the tree.
 * Add_GSDML_To_Catalog first decodes the chosen file where it lies, asks about a name already
 * present, then lets Copy_GSDML_Into write and decode the copy. The document handed on is the one
 * decoded from the new copy, not from the chosen file.
 */
#include "profinet/PROFINET_GSDML_Copy.h"

#include "platform/AtomicSave.h"

#include <filesystem>

namespace tx::profinet {

namespace fs = std::filesystem;

GSDML_Copy Copy_GSDML_Into(const std::string& source, const std::string& dir)
{
    GSDML_Copy out;
    const std::string name = fs::path(source).filename().string();
    const std::optional<std::string> bytes = tx::read_file(source);
    if (!bytes) {
        out.status = Status::failure("Cannot read " + source);
        return out;
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        out.status = Status::failure("Cannot create the folder " + dir + ": " + ec.message());
        return out;
    }
    auto copy = std::make_unique<TGSDML>();
    const std::string folder = dir + "/";
    // The check decodes the temporary file, so the document kept in copy comes from the bytes that
    // take the final name.
    out.status = tx::atomic_save(fs::path(dir) / name, *bytes, FileAccess::Normal, [&](const fs::path& temp) {
        if (copy->Decode_GSDML(folder, temp.filename().string()))
            return Status::success();
        return Status::failure("The copy of " + name + " does not decode: " + copy->Error_Message());
    });
    if (out.status.ok) {
        // The decode was given the temporary file's name; the document must carry the final one
        // before it is handed out.
        copy->Set_Source(folder, name);
        out.gsdml = std::move(copy);
    }
    return out;
}

Add_Result Add_GSDML_To_Catalog(TCat_Root& root, const std::string& catalog_dir, const std::string& chosen,
                                const std::function<bool()>& confirm_overwrite)
{
    const fs::path file(chosen);
    const std::string name = file.filename().string();
    if (!Is_GSDML_File_Name(name))
        return {Add_Outcome::Failed, "Only files named GSDML*.xml can be added to the catalog: " + name};
    if (catalog_dir.empty())
        return {Add_Outcome::Failed, "This product has no PROFINET catalog folder."};
    {
        TGSDML test;
        // A bare file name has no parent path; the folder then stays empty instead of becoming
        // "/", the root.
        const std::string folder = file.has_parent_path() ? file.parent_path().string() + "/" : std::string();
        if (!test.Decode_GSDML(folder, name))
            return {Add_Outcome::Failed, "Not a valid GSDML file: " + test.Error_Message()};
    }
    std::error_code ec;
    // An empty confirm_overwrite counts as a no. A failed existence test gives false, so nothing
    // is asked.
    if (fs::exists(fs::path(catalog_dir) / name, ec) && !(confirm_overwrite && confirm_overwrite()))
        return {Add_Outcome::Cancelled, {}};
    GSDML_Copy copy = Copy_GSDML_Into(chosen, catalog_dir);
    if (!copy.status.ok)
        return {Add_Outcome::Failed, copy.status.message};
    std::unique_ptr<const TGSDML> doc = std::move(copy.gsdml);
    if (!root.AddGSDML(doc))
        return {Add_Outcome::Kept, {}};
    return {Add_Outcome::Added, {}};
}

} // namespace tx::profinet
