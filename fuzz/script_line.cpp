// The script-line parser on a live game: each input is a few lines run in order through
// ScriptSession::RunLine (the length cap, then the driver), with the test ad networks on.
//
// One session serves many inputs, as a long script would; it is replaced every
// kRunsPerSession inputs so the store and the scene do not drift too far.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/harness_session.h"
#include "platform/script/driver.h"
#include "platform/script/session.h"

namespace {

constexpr int kRunsPerSession = 500;
// The clock may run this far per input; longer waits would only slow the fuzzer.
constexpr double kWaitBudget = 12;
// The session lives on between inputs, so long plays still build up from short inputs;
// more lines per input mostly make each run slower.
constexpr size_t kMaxLines = 16;

std::unique_ptr<pt::ScriptSession>& Session() {
    static auto* s = new std::unique_ptr<pt::ScriptSession>();
    return *s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static int runs = 0;
    auto& session = Session();
    if (!session || ++runs % kRunsPerSession == 0) {
        session.reset();
        pt::Options o;
        o.ads = "test";
        session = std::make_unique<pt::ScriptSession>(o);
    }
    const std::string in(reinterpret_cast<const char*>(data), size);
    double waited = 0;
    size_t pos = 0, lines = 0;
    long lineNo = 0;
    while (pos <= in.size() && lines < kMaxLines) {
        size_t nl = in.find('\n', pos);
        if (nl == std::string::npos) nl = in.size();
        const std::string line = in.substr(pos, nl - pos);
        pos = nl + 1;
        ++lines;
        const auto w = pt::ScriptWords(line);
        if (w.size() >= 2 && w[0] == "wait") {
            const double s = std::strtod(w[1].c_str(), nullptr);
            if (s > 0 && (waited += s) > kWaitBudget) continue;  // skipped, not run
        }
        std::string out;
        session->RunLine(line, ++lineNo, out);
        fuzz::Game::CheckJsonLines(out);
    }
    std::string out;
    session->RunLine("dump", ++lineNo, out);
    fuzz::Game::CheckJsonLines(out);
    FUZZ_CHECK(out.find("\"scene\"") != std::string::npos, "dump runs after anything");
    return 0;
}
