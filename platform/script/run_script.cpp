#include "platform/script/run_script.h"

#include <cstdio>
#include <fstream>
#include <iostream>

#include "platform/script/session.h"

namespace pt {

namespace {
// std::getline, but a line longer than the session takes is cut just past the limit
// and the rest skipped: a gigabyte without a line feed must not be held in memory.
bool GetCappedLine(std::istream& in, std::string& line) {
    line.clear();
    std::streambuf* sb = in.rdbuf();
    bool any = false;
    for (;;) {
        const int c = sb->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            in.setstate(std::ios::eofbit);
            return any;
        }
        any = true;
        if (c == '\n') return true;
        if (line.size() <= ScriptSession::kMaxLineBytes) line += static_cast<char>(c);
    }
}
}  // namespace

int RunScriptHeadless(const Options& opts) {
    std::istream* in = &std::cin;
    std::ifstream file;
    if (*opts.script != "-") {
        file.open(*opts.script, std::ios::binary);
        if (!file) {
            std::fprintf(stderr, "pairtrace: cannot open script %s\n", opts.script->c_str());
            return 2;
        }
        in = &file;
    }
    ScriptSession session(opts);
    int exitCode = 0;
    std::string line, out;
    long lineNo = 0;
    while (GetCappedLine(*in, line)) {
        ++lineNo;
        out.clear();
        if (!session.RunLine(line, lineNo, out)) exitCode = 1;
        if (!out.empty()) std::fwrite(out.data(), 1, out.size(), stdout);
    }
    std::fflush(stdout);
    return exitCode;
}

}  // namespace pt
