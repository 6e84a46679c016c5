#pragma once
// The file commands of the parameter editor, free of widgets: importing a
// certificate or key file into the project's Certificates folder, and
// generating the SandBox SSH key pair with ssh-keygen.
#include "platform/Result.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace pargen {

// ------------------------------------------------------------------ certificates

// <project>/Certificates.
std::filesystem::path Certificates_Dir(const std::filesystem::path& project_dir);

enum class Import_Outcome {
    Imported,  // `name` now lies in the Certificates folder
    Stopped,   // nothing chosen, not a file, or the user kept the folder's file
    Failed,    // the copy failed; `message` says why and the folder's file is whole
};

struct [[nodiscard]] Import_Result {
    Import_Outcome outcome = Import_Outcome::Stopped;
    std::string name;     // the bare file name for the field
    std::string message;  // why it failed
};

// Copies `chosen` into `certificates_dir` under its own name, through a
// temporary file and a rename, readable by the owner only (it may be a key).
// A chosen file that already is the folder's file (same canonical path) is
// not copied. When another file of that name exists, `ask_overwrite` decides
// (true: replace it).
Import_Result Import_Certificate(const std::filesystem::path& certificates_dir, const std::filesystem::path& chosen,
                                 const std::function<bool()>& ask_overwrite);

// ------------------------------------------------------------------ SandBox keys

inline constexpr const char* Private_Key_Name = "id_rsa";
inline constexpr const char* Public_Key_Name = "id_rsa.pub";

// The key generator: ssh-keygen in `keygen_dir` when it is there and can be
// run, else the one found on PATH; empty when there is none.
std::filesystem::path Find_SSH_Keygen(const std::filesystem::path& keygen_dir);

// The argument list of the generator for a private key at `key_path`.
std::vector<std::string> SSH_Keygen_Args(const std::filesystem::path& key_path);

// Either key file is already in the folder.
bool Keys_Present(const std::filesystem::path& folder);

struct [[nodiscard]] Keygen_Result {
    bool ok = false;
    std::string public_key;  // the text of id_rsa.pub
    std::string message;     // why it failed
};

inline constexpr std::chrono::milliseconds Keygen_Time_Limit{15000};

// Runs the generator into a temporary folder inside `folder`, waits at most
// `limit` (then stops it), and moves both files into `folder` only when the
// generator succeeded and wrote both; the old pair is untouched otherwise.
Keygen_Result Generate_SandBox_Keys(const std::filesystem::path& keygen, const std::filesystem::path& folder,
                                    std::chrono::milliseconds limit = Keygen_Time_Limit);

} // namespace pargen
