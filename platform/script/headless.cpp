/*
 * Feeds script lines one at a time to a single session and writes each line's output to stdout. A
 * refused line is remembered in the exit status and the run goes on; a read failure ends it at
 * once.
 */
#include "platform/script/headless.h"

#include <cstdio>

#include "platform/script/script_reader.h"
#include "platform/script/session.h"

namespace pt {

int RunScriptHeadless(const Options& opts) {
    ScriptReader reader;
    std::string error;
    if (!reader.Open(*opts.script, error)) {
        std::fprintf(stderr, "pairtrace: %s\n", error.c_str());
        return 2;
    }
    ScriptSession session(opts);
    int exitCode = 0;
    std::string line, out;
    long lineNo = 0;
    for (;;) {
        const ScriptReader::Result r = reader.Next(line, error);
        if (r == ScriptReader::Result::End) break;
        if (r == ScriptReader::Result::Failed) {
            // Output of the earlier lines goes out first, so it precedes the message when both
            // streams share a terminal.
            std::fflush(stdout);
            std::fprintf(stderr, "pairtrace: %s\n", error.c_str());
            return 2;
        }
        ++lineNo;
        out.clear();
        if (!session.RunLine(line, lineNo, out)) exitCode = 1;
        if (!out.empty()) std::fwrite(out.data(), 1, out.size(), stdout);
    }
    std::fflush(stdout);
    return exitCode;
}

}  // namespace pt
