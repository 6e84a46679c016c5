#pragma once
// A scratch folder for one test, removed with everything in it at the end.
#include <filesystem>
#include <string>
#include <string_view>

namespace txtest {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

    // Writes `bytes` to path()/name (creating parent folders) and returns the path.
    std::filesystem::path write(std::string_view name, std::string_view bytes) const;
    // The bytes of path()/name; empty when missing.
    std::string read(std::string_view name) const;

private:
    std::filesystem::path path_;
};

} // namespace txtest
