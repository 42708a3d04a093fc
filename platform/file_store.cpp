#include "platform/file_store.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/read_file.h"

namespace pt {

namespace {
std::string Errno() { return std::strerror(errno); }

std::string DirOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string BaseOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

constexpr size_t kSuffixLength = 8;
constexpr const char kSuffixChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";

std::string RandomSuffix() {
    unsigned char raw[kSuffixLength];
    if (::getentropy(raw, sizeof raw) != 0) {
        // No entropy source: the clock and the process still make names that differ.
        static unsigned long long n = 0;
        unsigned long long x =
            static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
            (static_cast<unsigned long long>(::getpid()) << 32) ^ (++n * 0x9E3779B97F4A7C15ull);
        for (auto& b : raw) {
            x ^= x >> 29;
            x *= 0xBF58476D1CE4E5B9ull;
            b = static_cast<unsigned char>(x >> 56);
        }
    }
    std::string s;
    for (unsigned char b : raw) s += kSuffixChars[b % (sizeof kSuffixChars - 1)];
    return s;
}

// Names this program gives its temporary files: BASE.tmp (older versions) and BASE.tmp.SUFFIX.
bool IsOurTemporaryName(const std::string& name, const std::string& base) {
    const std::string stem = base + ".tmp";
    if (name == stem) return true;
    if (name.size() != stem.size() + 1 + kSuffixLength || name.compare(0, stem.size() + 1, stem + ".") != 0)
        return false;
    for (size_t i = stem.size() + 1; i < name.size(); ++i)
        if (!std::strchr(kSuffixChars, name[i])) return false;
    return true;
}

// The number of a damaged copy's name: BASE.damaged is 1, BASE.damaged.N is N; else 0.
long DamagedNumber(const std::string& name, const std::string& base) {
    const std::string stem = base + ".damaged";
    if (name == stem) return 1;
    if (name.size() <= stem.size() + 1 || name.compare(0, stem.size() + 1, stem + ".") != 0) return 0;
    long n = 0;
    for (size_t i = stem.size() + 1; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9' || n > 100000000) return 0;
        n = n * 10 + (name[i] - '0');
    }
    return n >= 2 ? n : 0;
}

std::string DamagedName(const std::string& path, long n) {
    return n == 1 ? path + ".damaged" : path + ".damaged." + std::to_string(n);
}

// Entry names of a folder; empty when it cannot be listed.
std::vector<std::string> ListDir(const std::string& dir) {
    std::vector<std::string> out;
    DIR* d = ::opendir(dir.c_str());
    if (!d) return out;
    while (const dirent* e = ::readdir(d)) out.emplace_back(e->d_name);
    ::closedir(d);
    return out;
}

// The rename must reach the disk too: a folder whose sync fails may lose it at a crash.
bool SyncDir(const std::string& dir, std::string& error) {
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) {
        error = "the new file is in place but its folder cannot be opened to sync it: " + Errno();
        return false;
    }
    // Some file systems cannot sync a folder at all (EINVAL): nothing more can be done there.
    const bool ok = ::fsync(dfd) == 0 || errno == EINVAL;
    if (!ok) error = "the new file is in place but its folder could not be synced: " + Errno();
    ::close(dfd);
    return ok;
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
    // A link would have its target read, kept aside and replaced by the first save: it is
    // refused and left alone.
    struct stat st {};
    if (::lstat(path_.c_str(), &st) == 0) {
        if (S_ISLNK(st.st_mode)) {
            error = "it is a symbolic link (give --store the file itself)";
            return ReadResult::Error;
        }
        mode_ = st.st_mode & 07777;
    }
    std::string why;
    switch (ReadBoundedFile(path_, kMaxBytes, bytes, why)) {
        case ReadStatus::Ok: return ReadResult::Ok;
        case ReadStatus::Missing: return ReadResult::Missing;
        case ReadStatus::TooLarge:
            // Keep what was read so it can be kept aside; the parser reports it as damaged.
            bytes += "\n<too large>";
            readCut_ = true;
            return ReadResult::Ok;
        case ReadStatus::Error: break;
    }
    error = why;
    return ReadResult::Error;
}

FileStoreBackend::~FileStoreBackend() {
    if (lockFd_ >= 0) ::close(lockFd_);
}

StoreBackend::LockResult FileStoreBackend::Lock(std::string& error) {
    if (lockFd_ >= 0) return LockResult::Held;
    const std::string lock = path_ + ".lock";
    // Never through a planted link; non-blocking, so a FIFO there cannot hang the open.
    int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0 && (errno == EROFS || errno == EACCES))
        fd = ::open(lock.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);  // a read-only folder
    if (fd < 0) {
        const int e = errno;
        struct stat there {};
        // No folder yet, or no right to make the file: the save says so if it fails too,
        // and the lock is taken at the next one. A lock file that is there but cannot be
        // opened (a link, a folder, no permission) is refused with its reason.
        if ((e == ENOENT || e == EACCES || e == EROFS) && ::lstat(lock.c_str(), &there) != 0) {
            error.clear();
        } else if (e == ELOOP) {
            error = lock + ": a symbolic link";
        } else {
            error = lock + ": " + std::strerror(e);
        }
        return LockResult::Unavailable;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = lock + ": not a regular file";
        ::close(fd);
        return LockResult::Unavailable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int e = errno;
        ::close(fd);
        if (e == EWOULDBLOCK) return LockResult::Elsewhere;
        error = lock + ": " + std::strerror(e);
        return LockResult::Unavailable;
    }
    lockFd_ = fd;
    RemoveStaleTemporaries();
    return LockResult::Held;
}

// Holding the lock, every temporary file of this store is a dead copy's. Only plain files
// of this user go: whatever else sits at such a name was not made here.
void FileStoreBackend::RemoveStaleTemporaries() {
    const std::string dir = DirOf(path_), base = BaseOf(path_);
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) return;
    for (const std::string& name : ListDir(dir)) {
        if (!IsOurTemporaryName(name, base)) continue;
        struct stat st {};
        if (::fstatat(dfd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
            st.st_uid == ::geteuid())
            ::unlinkat(dfd, name.c_str(), 0);
    }
    ::close(dfd);
}

std::string FileStoreBackend::NextTempName() { return path_ + ".tmp." + (tempSuffix ? tempSuffix() : RandomSuffix()); }

bool FileStoreBackend::Write(const std::string& bytes, std::string& error) {
    // A fresh file each time: O_EXCL with O_NOFOLLOW fails on anything already there (a
    // planted link, FIFO or folder), and the next name is tried.
    std::string tmp;
    int fd = -1;
    for (int attempt = 0; attempt < 64 && fd < 0; ++attempt) {
        tmp = NextTempName();
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        error = errno == EEXIST ? "no free name for a temporary file beside it" : Errno();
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
    return SyncDir(DirOf(path_), error);
}

bool FileStoreBackend::KeepAside(const std::string& bytes, std::string& where, std::string& error) {
    // Numbered after the newest copy there is, so the highest number is always the newest.
    const std::string base = BaseOf(path_);
    long newest = 0;
    for (const std::string& name : ListDir(DirOf(path_))) newest = std::max(newest, DamagedNumber(name, base));
    long n = newest + 1;
    bool kept = false;
    for (int attempt = 0; attempt < 64 && !kept; ++attempt, ++n) {
        const std::string cand = DamagedName(path_, n);
        if (readCut_) {
            // Only part of a large file was read: keep the file itself, not that part.
            if (::link(path_.c_str(), cand.c_str()) == 0) {
                where = cand;
                kept = true;
                break;
            }
            if (errno == EEXIST) continue;
            error = Errno();
            return false;
        }
        int fd = ::open(cand.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            error = Errno();
            return false;
        }
        // The copy is as private as the file it was.
        bool ok = ::fchmod(fd, mode_) == 0 && WriteAll(fd, bytes) && ::fsync(fd) == 0;
        if (::close(fd) != 0) ok = false;
        if (!ok) {
            error = Errno();
            ::unlink(cand.c_str());
            return false;
        }
        where = cand;
        kept = true;
        break;
    }
    if (!kept) {
        error = "no free name for a damaged copy";
        return false;
    }
    // Only the newest few stay: older copies must not fill the folder.
    for (const std::string& name : ListDir(DirOf(path_))) {
        const long k = DamagedNumber(name, base);
        if (k > 0 && k <= n - kKeepDamaged) ::unlink((DirOf(path_) + "/" + name).c_str());
    }
    return true;
}

std::unique_ptr<StoreBackend> ShelfBeside(const std::string* storePath) {
    if (!storePath || storePath->empty()) return std::make_unique<MemoryStoreBackend>();
    return std::make_unique<FileStoreBackend>(*storePath + ".packs");
}

std::string DefaultStorePath() {
    std::string base;
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x == '/') {
        base = x;
    } else if (const char* h = std::getenv("HOME"); h && *h) {
        base = std::string(h) + "/.local/share";
    } else {
        return "";  // no folder of the user's to guess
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
        // A folder already there is used as it is (some file systems refuse even to try
        // making the root again).
        struct stat st {};
        if (::stat(cur.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) continue;
        if (::mkdir(cur.c_str(), 0755) != 0 && errno != EEXIST) {
            error = cur + ": " + Errno();
            return false;
        }
    }
    return true;
}

}  // namespace pt
