#include "platform/script/run_script.h"

#include <cstdio>
#include <fstream>
#include <iostream>

#include "platform/script/session.h"

namespace pt {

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
    while (std::getline(*in, line)) {
        ++lineNo;
        out.clear();
        if (!session.RunLine(line, lineNo, out)) exitCode = 1;
        if (!out.empty()) std::fwrite(out.data(), 1, out.size(), stdout);
    }
    std::fflush(stdout);
    return exitCode;
}

}  // namespace pt
