/*
 * Splits a script's bytes into lines through one reused buffer. Open must succeed before Next is
 * called. Next refills the buffer only once it is used up, so bytes after a line feed wait there
 * for the next call.
 */
#include "platform/script/script_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstring>

namespace pt {

ScriptReader::~ScriptReader() {
    // Standard input is left open; a file that Open refused after opening it is closed here.
    if (fd_ >= 0 && !isStdin_) ::close(fd_);
}

bool ScriptReader::Open(const std::string& path, std::string& error) {
    isStdin_ = path == "-";
    name_ = isStdin_ ? "from standard input" : path;
    if (isStdin_) {
        fd_ = STDIN_FILENO;
    } else {
        fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd_ < 0) {
            error = "cannot open script " + path + ": " + std::strerror(errno);
            return false;
        }
    }
    struct stat st {};
    if (::fstat(fd_, &st) != 0) {
        error = "cannot read script " + name_ + ": " + std::strerror(errno);
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        error = "cannot read script " + name_ + ": it is a folder";
        return false;
    }
    return true;
}

ScriptReader::Result ScriptReader::Next(std::string& line, std::string& error) {
    line.clear();
    bool any = false;
    for (;;) {
        if (pos_ == len_) {
            // A last line without a line feed still counts: "a\nb" gives a, then b, then End.
            if (eof_) return any ? Result::Line : Result::End;
            const ssize_t n = ::read(fd_, buf_.data(), buf_.size());
            if (n < 0) {
                if (errno == EINTR) continue;
                error = "cannot read script " + name_ + ": " + std::strerror(errno);
                return Result::Failed;
            }
            if (n == 0) {
                eof_ = true;
                continue;
            }
            pos_ = 0;
            len_ = static_cast<size_t>(n);
        }
        any = true;
        const char* start = buf_.data() + pos_;
        const void* nl = std::memchr(start, '\n', len_ - pos_);
        const size_t take = nl ? static_cast<size_t>(static_cast<const char*>(nl) - start) : len_ - pos_;
        // One byte past the limit is kept, so a cut line stays longer than the limit: with 65530
        // bytes held and 100 to add, 7 go in, while pos_ passes all 100.
        if (line.size() <= kMaxLineBytes) line.append(start, std::min(take, kMaxLineBytes + 1 - line.size()));
        pos_ += take;
        if (nl) {
            ++pos_;
            return Result::Line;
        }
    }
}

}  // namespace pt
