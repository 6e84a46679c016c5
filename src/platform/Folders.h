#pragma once
// Program and user folders.
#include <filesystem>
#include <string>
#include <string_view>

namespace tx::folders {

// Folder of the running program file. The environment variable
// TESSRIX_BASE_DIR overrides it (tests run the programs in a scratch folder).
std::filesystem::path base_dir();

// Folder of the running program file itself, whatever TESSRIX_BASE_DIR says:
// where the programs that come with it are found.
std::filesystem::path program_dir();

// Per-user folders after the XDG rules ($XDG_CACHE_HOME or ~/.cache, and
// $XDG_CONFIG_HOME or ~/.config).
std::filesystem::path user_cache_dir();
std::filesystem::path user_config_dir();

// Creates one folder level (the parent must exist). True when the folder
// exists afterwards.
bool create_dir(const std::filesystem::path& dir);

// Canonical form for "is this the same file" checks. For a file that does not
// exist yet, the canonical form of its folder (as far as it exists) followed by
// the rest of the path; the normalised absolute path when even that fails.
std::filesystem::path canonical_or_absolute(const std::filesystem::path& p);

// A bare file name: not empty, no '/', '\\' or NUL, not "." or "..", not absolute.
bool is_bare_file_name(std::string_view name);

} // namespace tx::folders
