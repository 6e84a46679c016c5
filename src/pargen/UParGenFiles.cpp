/*
 * Copies certificate files into a folder and has an external generator make a key pair, reporting
 * the result as a value with a message. Import_Certificate settles the name, the same-file case
 * and the overwrite question before it reads the file, then leaves the writing to atomic_save.
 * Generate_SandBox_Keys takes a program path such as Find_SSH_Keygen yields, runs it in a scratch
 * folder and renames the results into place. It does not ask Keys_Present itself, so a caller that
 * wants to spare an existing pair checks that first.
 */
#include "pargen/UParGenFiles.h"

#include "platform/AtomicSave.h"
#include "platform/Folders.h"
#include "platform/Process.h"

#include <cstdlib>
#include <string_view>
#include <unistd.h>

namespace fs = std::filesystem;

namespace pargen {

fs::path Certificates_Dir(const fs::path& project_dir)
{
    return project_dir / "Certificates";
}

Import_Result Import_Certificate(const fs::path& certificates_dir, const fs::path& chosen,
                                 const std::function<bool()>& ask_overwrite)
{
    Import_Result r;
    std::error_code ec;
    // The outcome starts as Stopped, so the early returns here and below report that without a
    // message. With `ec`, a path that cannot be examined counts as no file instead of throwing.
    if (chosen.empty() || !fs::is_regular_file(chosen, ec))
        return r;
    const std::string name = chosen.filename().string();
    if (!tx::folders::is_bare_file_name(name))
        return r;
    const fs::path target = certificates_dir / name;

    // This comes before the overwrite question; otherwise picking a file that already lies in the
    // folder would ask whether to replace it with itself.
    if (tx::folders::canonical_or_absolute(chosen) == tx::folders::canonical_or_absolute(target)) {
        r.outcome = Import_Outcome::Imported;
        r.name = name;
        return r;
    }
    // symlink_status does not follow links, so a dangling link of that name also counts as
    // present. An empty `ask_overwrite` means no.
    if (fs::exists(fs::symlink_status(target, ec)) && !(ask_overwrite && ask_overwrite()))
        return r;

    const auto bytes = tx::read_file(chosen);
    if (!bytes) {
        r.outcome = Import_Outcome::Failed;
        r.message = "Cannot read " + chosen.string();
        return r;
    }
    const tx::Status st = tx::atomic_save(target, *bytes, tx::FileAccess::OwnerOnly);
    if (!st) {
        r.outcome = Import_Outcome::Failed;
        r.message = st.message;
        return r;
    }
    r.outcome = Import_Outcome::Imported;
    r.name = name;
    return r;
}

namespace {

bool runnable(const fs::path& p)
{
    std::error_code ec;
    return fs::is_regular_file(p, ec) && ::access(p.c_str(), X_OK) == 0;
}

} // namespace

fs::path Find_SSH_Keygen(const fs::path& keygen_dir)
{
    if (!keygen_dir.empty()) {
        const fs::path own = keygen_dir / "ssh-keygen";
        if (runnable(own))
            return own;
    }
    const char* path = std::getenv("PATH");
    if (!path)
        return {};
    std::string_view rest(path);
    while (!rest.empty()) {
        const auto colon = rest.find(':');
        const std::string_view dir = rest.substr(0, colon);
        // With PATH "/usr/bin::bin:/opt" the rounds see "/usr/bin", "", "bin" and "/opt", and skip
        // the second and third. After the last entry `rest` is empty, which ends the loop.
        rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
        if (dir.empty() || dir.front() != '/')
            continue;  // only absolute folders: the current folder is no place to look for programs
        const fs::path candidate = fs::path(dir) / "ssh-keygen";
        if (runnable(candidate))
            return candidate;
    }
    return {};
}

std::vector<std::string> SSH_Keygen_Args(const fs::path& key_path)
{
    return {"-t", "ed25519", "-C", "sandbox", "-f", key_path.string(), "-N", "", "-b", "256"};
}

bool Keys_Present(const fs::path& folder)
{
    std::error_code ec;
    return fs::exists(fs::symlink_status(folder / Private_Key_Name, ec)) ||
           fs::exists(fs::symlink_status(folder / Public_Key_Name, ec));
}

Keygen_Result Generate_SandBox_Keys(const fs::path& keygen, const fs::path& folder, std::chrono::milliseconds limit)
{
    Keygen_Result r;
    std::error_code ec;
    if (keygen.empty()) {
        r.message = "ssh-keygen was not found.";
        return r;
    }
    if (!fs::is_directory(folder, ec)) {
        r.message = "The folder " + folder.string() + " does not exist.";
        return r;
    }

    // A fresh folder beside the target files, so the final renames stay on one file system.
    std::string pattern = (folder / ".sandbox-keys-XXXXXX").string();
    // mkdtemp fills in the X's in the string itself, so `pattern` holds the real folder name only
    // after this call.
    if (!::mkdtemp(pattern.data())) {
        r.message = "Cannot create a temporary folder in " + folder.string();
        return r;
    }
    const fs::path tmp = pattern;
    // Removes the scratch folder on each return below. It is declared before the Process, so the
    // process object is destroyed first and the folder goes after it.
    struct Cleanup {
        fs::path dir;
        ~Cleanup()
        {
            std::error_code e;
            fs::remove_all(dir, e);
        }
    } cleanup{tmp};

    tx::Process p;
    const tx::Status st = p.start(keygen, SSH_Keygen_Args(tmp / Private_Key_Name));
    if (!st) {
        r.message = st.message;
        return r;
    }
    if (!p.wait_for(limit)) {
        p.kill();
        r.message = "ssh-keygen did not finish within " + std::to_string(limit.count()) + " ms and was stopped.";
        return r;
    }
    // An empty exit code also compares unequal to 0, so this branch takes both a non-zero code and
    // an end without a code.
    if (p.exit_code() != 0) {
        r.message = p.exit_code() ? "ssh-keygen failed (exit code " + std::to_string(*p.exit_code()) + ")."
                                  : std::string("ssh-keygen was ended by a signal.");
        return r;
    }
    const fs::path new_private = tmp / Private_Key_Name;
    const fs::path new_public = tmp / Public_Key_Name;
    if (!fs::is_regular_file(new_private, ec) || !fs::is_regular_file(new_public, ec)) {
        r.message = "ssh-keygen did not write both key files.";
        return r;
    }
    // Read before the renames, so that an unreadable public key ends the call while the pair in
    // `folder` is still in place.
    auto text = tx::read_file(new_public);
    if (!text) {
        r.message = "Cannot read the new public key.";
        return r;
    }
    fs::rename(new_private, folder / Private_Key_Name, ec);
    if (!ec)
        fs::rename(new_public, folder / Public_Key_Name, ec);
    if (ec) {
        r.message = "Cannot move the new keys into " + folder.string() + ": " + ec.message();
        return r;
    }
    r.ok = true;
    r.public_key = std::move(*text);
    return r;
}

} // namespace pargen
