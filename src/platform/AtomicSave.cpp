#include "platform/AtomicSave.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace tx {

namespace fs = std::filesystem;

Status atomic_save(const fs::path& target, std::string_view bytes, FileAccess access)
{
    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::string templ = (dir / ("." + target.filename().string() + ".XXXXXX")).string();
    int fd = mkstemp(templ.data());
    if (fd < 0)
        return Status::failure("Cannot write " + target.string() + ": " + std::strerror(errno));

    auto fail = [&](const char* what) {
        int err = errno;
        ::close(fd);
        ::unlink(templ.c_str());
        return Status::failure(std::string("Cannot write ") + target.string() + ": " + what + ": " +
                               std::strerror(err));
    };

    mode_t mode = 0600;
    if (access == FileAccess::Normal) {
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (::fchmod(fd, mode) != 0)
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
    if (::close(fd) != 0) {
        int err = errno;
        ::unlink(templ.c_str());
        return Status::failure("Cannot write " + target.string() + ": " + std::strerror(err));
    }
    if (::rename(templ.c_str(), target.c_str()) != 0) {
        int err = errno;
        ::unlink(templ.c_str());
        return Status::failure("Cannot write " + target.string() + ": " + std::strerror(err));
    }
    return Status::success();
}

std::optional<std::string> read_file(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return std::nullopt;
    return data;
}

} // namespace tx
