#pragma once
// Every file the programs write goes through here: a temporary file in the
// target's folder, flushed to disk, then renamed over the target. A failure
// leaves the old file whole and says why.
#include "platform/Result.h"

#include <filesystem>
#include <functional>
#include <memory>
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

// A regular file's bytes, followed by a zero byte, for readers that need
// the end marked and the bytes writable; the room is not cleared before
// the read, so a large file costs one pass.
struct File_Bytes {
    enum Outcome { read, not_a_file, unreadable };
    Outcome outcome = unreadable;
    std::unique_ptr<char[]> data;  // size bytes, then a zero byte
    std::size_t size = 0;
};

// Reads `path` when it names a regular file (not_a_file when it names
// nothing, a folder, a pipe or a device, none of which is opened for
// reading).
[[nodiscard]] File_Bytes read_regular_file(const std::filesystem::path& path);

} // namespace tx
