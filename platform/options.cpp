#include "platform/options.h"

#include <cstdio>
#include <cmath>
#include <cstdlib>

#include "core/Daily.h"
#include "engine/text_util.h"

namespace pt {

bool ParseDecimal(const std::string& s, double& out) {
    if (s.empty() || s.size() > 64) return false;
    // [sign] digits [. digits] [e [sign] digits], at least one digit before the exponent.
    size_t i = 0;
    auto digits = [&] {
        const size_t from = i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
        return i - from;
    };
    if (s[i] == '+' || s[i] == '-') ++i;
    size_t mantissa = digits();
    if (i < s.size() && s[i] == '.') {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        if (digits() == 0) return false;
    }
    if (i != s.size()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end == s.c_str() + s.size() && std::isfinite(out);
}

std::string UsageText() {
    return "usage: pairtrace [options]\n"
           "  --script FILE       run a script of driver commands (FILE may be - for standard input)\n"
           "  --store FILE        the progress file (scripted: memory only unless given;\n"
           "                      windowed: the user's data folder)\n"
           "  --levels DIR        folder with antonyms.txt, homophones.txt, synonyms.txt\n"
           "  --seed N            seed of the random source (scripted: 1; windowed: from the clock)\n"
           "  --screen WxH        screen size in pixels (scripted: 750x1334)\n"
           "  --dpi D             screen density in dots per inch (scripted: 160)\n"
           "  --ads MODE          off or test (scripted: off; windowed: test)\n"
           "  --date YYYY-MM-DD   the player's local date (scripted: 2027-01-01; windowed: the system's)\n"
           "  --window            run the script in a real window\n"
           "  --screenshot FILE   write a PNG of the window after the script (implies --window)\n"
           "  --help              show this text\n"
           "  --version           show the version\n";
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--window") {
            o.window = true;
        } else if (a == "--script") {
            if (!value(v)) return std::nullopt;
            o.script = v;
        } else if (a == "--date") {
            if (!value(v)) return std::nullopt;
            o.date = daily::ParseDate(v);
            if (!o.date) {
                error = "--date needs a date as YYYY-MM-DD from 2000 on, not " + v;
                return std::nullopt;
            }
        } else if (a == "--store") {
            if (!value(v)) return std::nullopt;
            if (v.empty()) {
                error = "--store needs a file name";
                return std::nullopt;
            }
            o.store = v;
        } else if (a == "--levels") {
            if (!value(v)) return std::nullopt;
            if (v.empty()) {
                error = "--levels needs a folder name";
                return std::nullopt;
            }
            o.levels = v;
        } else if (a == "--seed") {
            if (!value(v)) return std::nullopt;
            std::uint64_t s = 0;
            if (!ParseWhole(v, s)) {
                error = "--seed needs a whole number, not '" + v + "'";
                return std::nullopt;
            }
            o.seed = s;
        } else if (a == "--screen") {
            if (!value(v)) return std::nullopt;
            const size_t x = v.find('x');
            int w = 0, h = 0;
            if (x == std::string::npos || !ParseWhole(v.substr(0, x), w) || !ParseWhole(v.substr(x + 1), h) ||
                w <= 0 || h <= 0 || w > 16384 || h > 16384) {
                error = "--screen needs WIDTHxHEIGHT in pixels, such as 750x1334, not '" + v + "'";
                return std::nullopt;
            }
            o.width = w;
            o.height = h;
        } else if (a == "--dpi") {
            if (!value(v)) return std::nullopt;
            double d = 0;
            if (!ParseDecimal(v, d) || d < 0 || d > 10000) {
                error = "--dpi needs a density from 0 to 10000, not '" + v + "'";
                return std::nullopt;
            }
            o.dpi = static_cast<float>(d);
        } else if (a == "--ads") {
            if (!value(v)) return std::nullopt;
            if (v != "off" && v != "test") {
                error = "--ads takes off or test, not '" + v + "'";
                return std::nullopt;
            }
            o.ads = v;
        } else if (a == "--screenshot") {
            if (!value(v)) return std::nullopt;
            if (v.empty()) {
                error = "--screenshot needs a file name";
                return std::nullopt;
            }
            o.screenshot = v;
            o.window = true;
        } else {
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    return o;
}

std::optional<Options> ParseCommandLine(int argc, char** argv, int& exitCode) {
    std::string error;
    auto opts = ParseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!opts) {
        std::fprintf(stderr, "pairtrace: %s\n%s", error.c_str(), UsageText().c_str());
        exitCode = 2;
        return std::nullopt;
    }
    if (opts->help) {
        std::fputs(UsageText().c_str(), stdout);
        exitCode = 0;
        return std::nullopt;
    }
    return opts;
}

}  // namespace pt
