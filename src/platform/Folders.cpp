/*
 * Finds the program's and the user's folders and answers small questions about paths. Each lookup
 * is a chain of fallbacks: the base folder comes from the override, else from the running
 * executable's link, else from the current folder; the user folders come from an XDG variable,
 * else from the home folder. Nothing is cached, so a changed variable counts from the next call,
 * and no folder returned is created here.
 */
#include "platform/Folders.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tx::folders {

namespace fs = std::filesystem;

namespace {

std::string env(const char* name)
{
    const char* v = std::getenv(name);
    // An unset variable and an empty one look the same to callers.
    return v ? std::string(v) : std::string();
}

fs::path home_dir()
{
    std::string home = env("HOME");
    if (!home.empty())
        return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir)
        return pw->pw_dir;
    return fs::temp_directory_path();
}

// An XDG variable counts only when it holds an absolute path.
fs::path xdg_dir(const char* variable, const char* default_under_home)
{
    fs::path p = env(variable);
    if (!p.empty() && p.is_absolute())
        return p;
    return home_dir() / default_under_home;
}

} // namespace

fs::path base_dir()
{
    std::error_code ec;
    const std::string overridden = env("TESSRIX_BASE_DIR");
    if (!overridden.empty()) {
        fs::path p = fs::absolute(overridden, ec);
        return ec ? fs::path(overridden) : p;
    }
    return program_dir();
}

fs::path program_dir()
{
    // The link's target is an absolute path to the program file (read with
    // one readlink, without the file system library's checks around it).
    char exe[4096];
    const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe);
    std::error_code ec;
    // readlink adds no terminating zero, so the count bounds the text; a count equal to the buffer
    // size may mean a cut path.
    if (n > 0 && static_cast<std::size_t>(n) < sizeof exe) {
        const std::string_view target(exe, static_cast<std::size_t>(n));
        const std::size_t slash = target.rfind('/');
        // "/opt/app/tool" gives "/opt/app"; for "/tool" the slash is at 0 and one character is
        // kept, giving "/".
        if (slash != std::string_view::npos)
            return fs::path(std::string(target.substr(0, slash == 0 ? 1 : slash)));
    } else if (n > 0) {  // longer than the buffer
        fs::path longer = fs::read_symlink("/proc/self/exe", ec);
        if (!ec && longer.has_parent_path())
            return longer.parent_path();
    }
    fs::path cwd = fs::current_path(ec);
    return ec ? fs::path(".") : cwd;
}

fs::path user_cache_dir()
{
    return xdg_dir("XDG_CACHE_HOME", ".cache");
}

fs::path user_config_dir()
{
    return xdg_dir("XDG_CONFIG_HOME", ".config");
}

bool create_dir(const fs::path& dir)
{
    if (dir.empty())
        return false;
    if (::mkdir(dir.c_str(), 0777) == 0)
        return true;
    // The name may belong to a plain file, so its type decides; stat follows links, so a link to a
    // folder counts.
    if (errno != EEXIST)
        return false;
    struct stat st{};
    return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

fs::path canonical_or_absolute(const fs::path& p)
{
    std::error_code ec;
    fs::path abs = fs::absolute(p, ec);
    if (ec)
        return p;
    fs::path c = fs::weakly_canonical(abs, ec);  // canonical() when it all exists
    return ec ? abs.lexically_normal() : c;
}

bool is_bare_file_name(std::string_view name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    for (char c : name) {
        // Linux allows a backslash in names, but it is refused here too; "a..b" passes.
        if (c == '/' || c == '\\' || c == '\0')
            return false;
    }
    return true;
}

} // namespace tx::folders
