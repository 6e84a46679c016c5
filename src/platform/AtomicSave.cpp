#include "platform/AtomicSave.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tx {

namespace fs = std::filesystem;

namespace {

std::string failure_text(const fs::path& target, const char* what, int err)
{
    return "Cannot write " + target.string() + ": " + what + ": " + std::strerror(err);
}

// Temporary files are named "." + stem + ".<pid>.<hex>.<n>.tmp", where the
// stem is the target's name cut so that the whole name stays within the
// file system's limit on a name.
constexpr std::size_t kNameMax = 255;
constexpr std::size_t kSuffixMax = 1 + 10 + 1 + 8 + 1 + 10 + 4;  // ".pid.hex.n.tmp"

std::string temp_stem(const std::string& name)
{
    const std::size_t room = kNameMax - 1 - kSuffixMax;
    return name.size() <= room ? name : name.substr(0, room);
}

// A name this program made for a temporary copy of a file with this stem, and
// the process that made it.
bool parse_temp_name(const std::string& file, const std::string& stem, long& pid)
{
    const std::string head = "." + stem + ".";
    if (file.size() <= head.size() + 4 || file.compare(0, head.size(), head) != 0 ||
        file.compare(file.size() - 4, 4, ".tmp") != 0)
        return false;
    // <pid>.<hex>.<n>
    const std::string rest = file.substr(head.size(), file.size() - head.size() - 4);
    const auto dot1 = rest.find('.');
    const auto dot2 = dot1 == std::string::npos ? std::string::npos : rest.find('.', dot1 + 1);
    if (dot1 == std::string::npos || dot2 == std::string::npos || rest.find('.', dot2 + 1) != std::string::npos)
        return false;
    auto all = [&](std::size_t from, std::size_t to, bool hex) {
        if (from >= to || to - from > 10)
            return false;
        for (std::size_t i = from; i < to; ++i) {
            const char c = rest[i];
            if (!((c >= '0' && c <= '9') || (hex && c >= 'a' && c <= 'f')))
                return false;
        }
        return true;
    };
    if (!all(0, dot1, false) || !all(dot1 + 1, dot2, true) || !all(dot2 + 1, rest.size(), false))
        return false;
    pid = std::stol(rest.substr(0, dot1));
    return pid > 0;
}

// Temporary copies of this target left by a process that no longer runs (a
// save killed half-way) are removed; those of running processes stay.
void remove_stale_temps(const fs::path& dir, const std::string& stem)
{
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        long pid = 0;
        const std::string file = it->path().filename().string();
        if (!parse_temp_name(file, stem, pid) || pid == static_cast<long>(::getpid()))
            continue;
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)
            continue;
        std::error_code rm;
        if (it->is_regular_file(rm))
            fs::remove(it->path(), rm);
    }
}

// Creates a new, unique temporary file beside the target. `mode` passes
// through the umask, as for any file the user creates.
int create_temp(const fs::path& dir, const std::string& stem, mode_t mode, std::string& temp_path)
{
    static std::atomic<unsigned> counter{0};
    const auto seed = static_cast<unsigned long long>(
        std::chrono::steady_clock::now().time_since_epoch().count());
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[64];
        std::snprintf(suffix, sizeof suffix, ".%ld.%llx.%u.tmp", static_cast<long>(::getpid()),
                      seed & 0xFFFFFFFFull, counter.fetch_add(1));
        temp_path = (dir / ("." + stem + suffix)).string();
        int fd = ::open(temp_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

} // namespace

Status atomic_save(const fs::path& target, std::string_view bytes, FileAccess access)
{
    return atomic_save(target, bytes, access, {});
}

Status atomic_save(const fs::path& target, std::string_view bytes, FileAccess access,
                   const std::function<Status(const fs::path& temp)>& check)
{
    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::string temp;
    const mode_t mode = access == FileAccess::OwnerOnly ? 0600 : 0666;
    const std::string stem = temp_stem(target.filename().string());
    remove_stale_temps(dir, stem);
    int fd = create_temp(dir, stem, mode, temp);
    if (fd < 0)
        return Status::failure(failure_text(target, "create", errno));

    auto fail = [&](const char* what) {
        int err = errno;
        if (fd >= 0)
            ::close(fd);
        ::unlink(temp.c_str());
        return Status::failure(failure_text(target, what, err));
    };

    // Owner-only files are exactly 0600, whatever the umask took away.
    if (access == FileAccess::OwnerOnly && ::fchmod(fd, 0600) != 0)
        return fail("chmod");

    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail("write");
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0)
        return fail("flush");
    int rc = ::close(fd);
    fd = -1;
    if (rc != 0)
        return fail("close");
    if (check) {
        Status st = check(temp);
        if (!st.ok) {
            ::unlink(temp.c_str());
            return st;
        }
    }
    if (::rename(temp.c_str(), target.c_str()) != 0)
        return fail("rename");

    // Make the rename itself durable; the new file is in place either way.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return Status::success();
}

namespace {

// Reads from `fd` into `at`, up to `room` bytes, until the room is full or
// the file ends; the count read, or -1 on a read error.
ssize_t read_fully(int fd, char* at, std::size_t room)
{
    std::size_t got = 0;
    while (got < room) {
        const ssize_t n = ::read(fd, at + got, room - got);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    return static_cast<ssize_t>(got);
}

} // namespace

std::optional<std::string> read_file(const fs::path& path)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    // One read straight into a string of the file's size, then on to the
    // end in case the file grew meanwhile (or has no size, as a pipe).
    struct stat st {};
    std::string data;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
        data.resize(static_cast<std::size_t>(st.st_size));
    ssize_t n = read_fully(fd, data.data(), data.size());
    if (n >= 0) {
        data.resize(static_cast<std::size_t>(n));
        char buf[65536];
        while ((n = read_fully(fd, buf, sizeof buf)) > 0)
            data.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (n < 0)
        return std::nullopt;  // a folder, or a read error: not a file we can use
    return data;
}

File_Bytes read_regular_file(const fs::path& path)
{
    File_Bytes out;
    // Opened without waiting, so that a pipe found under the name is
    // refused below instead of blocking the reader.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        std::error_code ec;
        out.outcome = fs::is_regular_file(path, ec) ? File_Bytes::unreadable : File_Bytes::not_a_file;
        return out;
    }
    struct stat st {};
    const bool stat_ok = ::fstat(fd, &st) == 0;
    if (!stat_ok || !S_ISREG(st.st_mode)) {
        out.outcome = stat_ok ? File_Bytes::not_a_file : File_Bytes::unreadable;
        ::close(fd);
        return out;
    }
    // One read of the size the file has, then on to the end in case it grew
    // meanwhile.
    std::size_t room = static_cast<std::size_t>(st.st_size) + 1;
    out.data = std::make_unique_for_overwrite<char[]>(room);
    bool failed = false;
    for (;;) {
        const ssize_t n = read_fully(fd, out.data.get() + out.size, room - 1 - out.size);
        if (n < 0) {
            failed = true;
            break;
        }
        out.size += static_cast<std::size_t>(n);
        if (out.size < room - 1)
            break;
        // The room is full: the file may go on.
        char probe;
        const ssize_t more = read_fully(fd, &probe, 1);
        if (more <= 0) {
            failed = more < 0;
            break;
        }
        room = 2 * room + 65536;
        auto bigger = std::make_unique_for_overwrite<char[]>(room);
        std::memcpy(bigger.get(), out.data.get(), out.size);
        bigger[out.size++] = probe;
        out.data = std::move(bigger);
    }
    ::close(fd);
    if (failed) {
        out.data.reset();
        out.size = 0;
        return out;
    }
    out.data[out.size] = '\0';
    out.outcome = File_Bytes::read;
    return out;
}

} // namespace tx
