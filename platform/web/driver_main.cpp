// The scripted driver in a browser tab: the command-line driver's sessions, one line at a
// time from the page, printing exactly what the command line prints. Files named by
// options (--levels, --store) live in the program's memory file system; the page writes
// them first with pt_driver_write_file.
#include <emscripten/emscripten.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/file_store.h"
#include "platform/options.h"
#include "platform/script/session.h"

namespace {

std::unique_ptr<pt::ScriptSession> session;
long linesRead = 0;
bool lastRefused = false;
std::string result;

std::string DirOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

extern "C" {

// Starts a new session with command-line options (words separated by blanks; `--script`
// is not needed). Returns "" or why the options are unusable; the old session ends first.
EMSCRIPTEN_KEEPALIVE const char* pt_driver_open(const char* args) {
    session.reset();
    linesRead = 0;
    std::vector<std::string> words;
    std::istringstream in(args ? args : "");
    for (std::string w; in >> w;) words.push_back(w);
    std::string error;
    auto opts = pt::ParseOptions(words, error);
    if (!opts) {
        result = error;
        return result.c_str();
    }
    if (opts->window || opts->screenshot) {
        result = "--window and --screenshot are for the desktop build";
        return result.c_str();
    }
    session = std::make_unique<pt::ScriptSession>(*opts);
    result.clear();
    return result.c_str();
}

// Runs one script line of `len` bytes (any bytes, NUL too); `lineNo` <= 0 numbers it after
// the previous one, as a file would. Returns what the command line prints for it.
EMSCRIPTEN_KEEPALIVE const char* pt_driver_line(const char* line, int len, int lineNo) {
    const long n = lineNo > 0 ? lineNo : linesRead + 1;
    linesRead = n;
    result.clear();
    lastRefused = true;
    if (!session) {
        result = pt::ScriptErrorLine("no session: the driver's options were refused", n);
        return result.c_str();
    }
    std::string text = line && len > 0 ? std::string(line, static_cast<size_t>(len)) : std::string();
    // One call is one line, as getline would hand it over.
    if (const size_t nl = text.find('\n'); nl != std::string::npos) text.resize(nl);
    lastRefused = !session->RunLine(text, n, result);
    return result.c_str();
}

// Whether the last line was refused (the command line's exit status would say 1).
EMSCRIPTEN_KEEPALIVE int pt_driver_refused() { return lastRefused ? 1 : 0; }

// Writes a file into memory (folders made as needed). Returns "" or why it could not.
EMSCRIPTEN_KEEPALIVE const char* pt_driver_write_file(const char* path, const char* bytes, int len) {
    result.clear();
    const std::string p = path ? path : "";
    if (p.empty() || p[0] != '/') {
        result = "the path must be absolute";
        return result.c_str();
    }
    if (!pt::MakeDirs(DirOf(p), result)) return result.c_str();
    std::FILE* f = std::fopen(p.c_str(), "wb");
    if (!f) {
        result = "cannot write " + p;
        return result.c_str();
    }
    const size_t n = len > 0 ? static_cast<size_t>(len) : 0;
    const bool ok = std::fwrite(bytes, 1, n, f) == n;
    if (std::fclose(f) != 0 || !ok) result = "cannot write " + p;
    return result.c_str();
}

}  // extern "C"

int main() { return 0; }
