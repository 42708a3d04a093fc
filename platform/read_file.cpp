#include "platform/read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace pt {

namespace {
// The descriptor closed on every way out, the reason kept.
ReadStatus Fail(int fd, ReadStatus status, std::string& error, std::string why) {
    ::close(fd);
    error = std::move(why);
    return status;
}
}  // namespace

ReadStatus ReadBoundedFile(const std::string& path, long maxBytes, std::string& out, std::string& error) {
    // Non-blocking, so a FIFO in the file's place is refused rather than waited on.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = std::strerror(errno);
        return errno == ENOENT ? ReadStatus::Missing : ReadStatus::Error;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) return Fail(fd, ReadStatus::Error, error, std::strerror(errno));
    if (S_ISDIR(st.st_mode)) return Fail(fd, ReadStatus::Error, error, "it is a folder");
    if (!S_ISREG(st.st_mode)) return Fail(fd, ReadStatus::Error, error, "not a regular file");
    out.clear();
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            return Fail(fd, ReadStatus::Error, error, std::strerror(errno));
        }
        if (n == 0) break;
        out.append(buf, static_cast<size_t>(n));
        if (out.size() > static_cast<size_t>(maxBytes)) {
            // Said with its size when it was too large to begin with, not grown while read.
            if (st.st_size > maxBytes)
                return Fail(fd, ReadStatus::TooLarge, error,
                            "too large (" + std::to_string(static_cast<long long>(st.st_size)) + " bytes; at most " +
                                std::to_string(maxBytes) + ")");
            return Fail(fd, ReadStatus::TooLarge, error, "too large");
        }
    }
    ::close(fd);
    return ReadStatus::Ok;
}

}  // namespace pt
