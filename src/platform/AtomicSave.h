#pragma once
// Every file the programs write goes through here: a temporary file in the
// target's folder, flushed to disk, then renamed over the target. A failure
// leaves the old file whole and says why.
#include "platform/Result.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tx {

enum class FileAccess {
    Normal,    // the user's default permissions (umask)
    OwnerOnly  // 0600: files that hold passwords, PINs or keys
};

Status atomic_save(const std::filesystem::path& target, std::string_view bytes,
                   FileAccess access = FileAccess::Normal);

// The same, with a check of the written temporary file before it replaces
// the target: a failing check removes the temporary file and is returned.
Status atomic_save(const std::filesystem::path& target, std::string_view bytes, FileAccess access,
                   const std::function<Status(const std::filesystem::path& temp)>& check);

// Reads a whole file; nullopt when it cannot be opened or read.
[[nodiscard]] std::optional<std::string> read_file(const std::filesystem::path& path);

} // namespace tx
