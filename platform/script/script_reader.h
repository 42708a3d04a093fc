// Reads a script's lines from a file or standard input, for the headless driver and the
// window alike. A line longer than the session takes is cut just past the limit and the
// rest skipped, so a gigabyte without a line feed is never held in memory.
#pragma once

#include <string>
#include <vector>

namespace pt {

class ScriptReader {
public:
    ScriptReader() = default;
    ~ScriptReader();
    ScriptReader(const ScriptReader&) = delete;
    ScriptReader& operator=(const ScriptReader&) = delete;

    // FILE, or standard input for "-". False with the whole message for the user (cannot
    // open, or cannot read: a folder) when it cannot be a script.
    bool Open(const std::string& path, std::string& error);
    enum class Result { Line, End, Failed };
    // The next line without its line feed; Failed with a message when reading fails.
    Result Next(std::string& line, std::string& error);
    bool isStdin() const { return isStdin_; }

    // Lines past this many bytes are kept to this length plus one byte.
    static constexpr size_t kMaxLineBytes = size_t{64} * 1024;

private:
    std::string name_;
    int fd_ = -1;
    bool isStdin_ = false;
    std::vector<char> buf_ = std::vector<char>(65536);
    size_t pos_ = 0, len_ = 0;
    bool eof_ = false;
};

}  // namespace pt
