/*
 * Creates a uniquely named folder, reads and writes files below it as raw bytes, and deletes it
 * all on destruction.
 */
#include "TempDir.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace txtest {

TempDir::TempDir()
{
    std::string templ = (std::filesystem::temp_directory_path() / "tessrix-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so templ then holds the real name.
    if (!mkdtemp(templ.data()))
        throw std::runtime_error("mkdtemp failed");
    path_ = templ;
}

TempDir::~TempDir()
{
    // Errors go into ec, since a destructor must not throw.
    std::error_code ec;
    // A test may have made the folder read-only, which would block deletion.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

std::filesystem::path TempDir::write(std::string_view name, std::string_view bytes) const
{
    auto p = path_ / name;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return p;
}

std::string TempDir::read(std::string_view name) const
{
    std::ifstream in(path_ / name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace txtest
