#include "platform/file_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace pt {

namespace {
std::string Errno() { return std::strerror(errno); }

std::string DirOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}
}  // namespace

StoreBackend::ReadResult FileStoreBackend::Read(std::string& bytes, std::string& error) {
    readCut_ = false;
    // Non-blocking, so a FIFO in the store's place is refused rather than waited on.
    int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT) return ReadResult::Missing;
        error = Errno();
        return ReadResult::Error;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = S_ISDIR(st.st_mode) ? "it is a folder" : "not a regular file";
        ::close(fd);
        return ReadResult::Error;
    }
    bytes.clear();
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = Errno();
            ::close(fd);
            return ReadResult::Error;
        }
        if (n == 0) break;
        if (bytes.size() + static_cast<size_t>(n) > static_cast<size_t>(kMaxBytes)) {
            // Keep what was read so it can be kept aside; the parser reports it as damaged.
            bytes.append(buf, static_cast<size_t>(n));
            bytes += "\n<too large>";
            readCut_ = true;
            break;
        }
        bytes.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return ReadResult::Ok;
}

bool FileStoreBackend::Write(const std::string& bytes, std::string& error) {
    const std::string tmp = path_ + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = Errno();
        return false;
    }
    if (!WriteAll(fd, bytes) || ::fsync(fd) != 0) {
        error = Errno();
        ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    }
    if (::close(fd) != 0) {
        error = Errno();
        ::unlink(tmp.c_str());
        return false;
    }
    if (::rename(tmp.c_str(), path_.c_str()) != 0) {
        error = Errno();
        ::unlink(tmp.c_str());
        return false;
    }
    // The rename itself must reach the disk too.
    int dfd = ::open(DirOf(path_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

bool FileStoreBackend::KeepAside(const std::string& bytes, std::string& where, std::string& error) {
    for (int i = 1; i < 1000; ++i) {
        std::string cand = path_ + ".damaged";
        if (i > 1) cand += "." + std::to_string(i);
        if (readCut_) {
            // Only part of a large file was read: keep the file itself, not that part.
            if (::link(path_.c_str(), cand.c_str()) == 0) {
                where = cand;
                return true;
            }
            if (errno == EEXIST) continue;
            error = Errno();
            return false;
        }
        int fd = ::open(cand.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            error = Errno();
            return false;
        }
        bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
        if (::close(fd) != 0) ok = false;
        if (!ok) {
            error = Errno();
            ::unlink(cand.c_str());
            return false;
        }
        where = cand;
        return true;
    }
    error = "too many damaged copies already";
    return false;
}

std::string DefaultStorePath() {
    std::string base;
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x == '/') {
        base = x;
    } else if (const char* h = std::getenv("HOME"); h && *h) {
        base = std::string(h) + "/.local/share";
    } else {
        base = ".";
    }
    return base + "/pairtrace/progress.store";
}

bool MakeDirs(const std::string& dir, std::string& error) {
    std::string cur;
    size_t i = 0;
    while (i <= dir.size()) {
        size_t slash = dir.find('/', i);
        if (slash == std::string::npos) slash = dir.size();
        cur = dir.substr(0, slash);
        i = slash + 1;
        if (cur.empty()) continue;
        if (::mkdir(cur.c_str(), 0755) != 0 && errno != EEXIST) {
            error = cur + ": " + Errno();
            return false;
        }
    }
    return true;
}

}  // namespace pt
