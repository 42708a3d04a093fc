/*
 * Turns the argument list into an Options value by walking one static table, whose rows pair an
 * option's spelling and help text with a function that checks and stores its value. The usage text
 * is built from the same table, so a new row is both parsed and listed. An optional field stays
 * unset until its option is given, which leaves the defaults to the front-ends. Parsing stops at
 * the first bad argument with a message for the user. The strict decimal reader at the top also
 * serves the script commands.
 */
#include "platform/options.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cmath>
#include <cstdlib>

#include "core/Daily.h"
#include "engine/text_util.h"

namespace pt {

// The grammar is walked by hand and strtod only converts. On false, out may already have been
// written: 1e999 passes the grammar, becomes infinity and then fails the finite test.
bool ParseDecimal(const std::string& s, double& out) {
    if (s.empty() || s.size() > 64) return false;
    // [sign] digits [. digits] [e [sign] digits], at least one digit before the exponent.
    size_t i = 0;
    // Moves i past a run of digits and returns its length, 0 when there is none; i stays put then,
    // so the next test sees the offending character.
    auto digits = [&] {
        const size_t from = i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
        return i - from;
    };
    if (s[i] == '+' || s[i] == '-') ++i;
    size_t mantissa = digits();
    if (i < s.size() && s[i] == '.') {
        ++i;
        // Digits on both sides of the point are counted together, so "5." counts 1 and ".25"
        // counts 2, while a lone "." or "+" counts 0 and is refused.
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
    // strtod takes its decimal point from the C locale. Where that is a comma it stops at the '.',
    // and the end test refuses the number instead of passing on a truncated one.
    return end == s.c_str() + s.size() && std::isfinite(out);
}

namespace {

// One option: its name (and a second spelling), the name of its value in --help (null
// for a flag), its help lines, and what it does to the options with the value given.
struct OptionRow {
    const char* name;
    const char* alias;
    const char* value;
    const char* help;  // lines separated by \n
    // Returns false with error set to stop the parse. A plain function pointer, so the lambdas in
    // the table can't capture; a flag's row gets an empty v.
    bool (*apply)(Options& o, const std::string& v, std::string& error);
};

// A value that must not be empty: a file or folder name.
bool Named(std::optional<std::string>& field, const std::string& v, const char* what, std::string& error) {
    if (v.empty()) {
        error = what;
        return false;
    }
    field = v;
    return true;
}

const OptionRow kOptionRows[] = {
    {"--script", nullptr, "FILE", "run a script of driver commands (FILE may be - for standard input)",
     [](Options& o, const std::string& v, std::string&) {
         o.script = v;
         return true;
     }},
    {"--store", nullptr, "FILE",
     "the progress file (scripted: memory only unless given;\nwindowed: the user's data folder)",
     [](Options& o, const std::string& v, std::string& error) {
         return Named(o.store, v, "--store needs a file name", error);
     }},
    {"--levels", nullptr, "DIR", "folder with antonyms.txt, homophones.txt, synonyms.txt",
     [](Options& o, const std::string& v, std::string& error) {
         return Named(o.levels, v, "--levels needs a folder name", error);
     }},
    {"--seed", nullptr, "N", "seed of the random source (scripted: 1; windowed: from the clock)",
     [](Options& o, const std::string& v, std::string& error) {
         std::uint64_t s = 0;
         if (!ParseWhole(v, s)) {
             error = "--seed needs a whole number, not '" + v + "'";
             return false;
         }
         o.seed = s;
         return true;
     }},
    {"--screen", nullptr, "WxH", "screen size in pixels (scripted: 750x1334)",
     [](Options& o, const std::string& v, std::string& error) {
         const size_t x = v.find('x');
         int w = 0, h = 0;
         // The test for a missing x must come first, since npos + 1 wraps to 0 and the height
         // would then be read from the whole text. Both fields are set only after both numbers
         // pass.
         if (x == std::string::npos || !ParseWhole(v.substr(0, x), w) || !ParseWhole(v.substr(x + 1), h) || w <= 0 ||
             h <= 0 || w > 16384 || h > 16384) {
             error = "--screen needs WIDTHxHEIGHT in pixels, such as 750x1334, not '" + v + "'";
             return false;
         }
         o.width = w;
         o.height = h;
         return true;
     }},
    {"--dpi", nullptr, "D", "screen density in dots per inch (scripted: 160)",
     [](Options& o, const std::string& v, std::string& error) {
         double d = 0;
         // Zero is accepted. ParseDecimal has already refused infinity and NaN, so the two
         // comparisons cover every value left.
         if (!ParseDecimal(v, d) || d < 0 || d > 10000) {
             error = "--dpi needs a density from 0 to 10000, not '" + v + "'";
             return false;
         }
         o.dpi = static_cast<float>(d);
         return true;
     }},
    {"--ads", nullptr, "MODE", "off or test (scripted: off; windowed: test)",
     [](Options& o, const std::string& v, std::string& error) {
         if (v != "off" && v != "test") {
             error = "--ads takes off or test, not '" + v + "'";
             return false;
         }
         o.ads = v;
         return true;
     }},
    {"--date", nullptr, "YYYY-MM-DD", "the player's local date (scripted: 2027-01-01; windowed: the system's)",
     [](Options& o, const std::string& v, std::string& error) {
         o.date = daily::ParseDate(v);
         if (!o.date) error = "--date needs a date as YYYY-MM-DD from 2000 on, not " + v;
         return o.date.has_value();
     }},
    {"--pack", nullptr, "FILE", "open a pack file (a title, a kind, a pair a line) on the first screen",
     [](Options& o, const std::string& v, std::string& error) {
         return Named(o.pack, v, "--pack needs a file name", error);
     }},
    {"--window", nullptr, nullptr, "run the script in a real window",
     [](Options& o, const std::string&, std::string&) {
         o.window = true;
         return true;
     }},
    {"--screenshot", nullptr, "FILE", "write a PNG of the window after the script (implies --window)",
     [](Options& o, const std::string& v, std::string& error) {
         // Set before the name is checked, which does no harm: on failure ParseOptions drops the
         // whole Options.
         o.window = true;
         return Named(o.screenshot, v, "--screenshot needs a file name", error);
     }},
    {"--help", "-h", nullptr, "show this text",
     [](Options& o, const std::string&, std::string&) {
         o.help = true;
         return true;
     }},
    {"--version", nullptr, nullptr, "show the version",
     [](Options& o, const std::string&, std::string&) {
         o.version = true;
         return true;
     }},
};

// Matches whole words only, so --seed=5 is unknown and the value has to be the next argument. Null
// when no row matches.
const OptionRow* FindOption(const std::string& word) {
    for (const OptionRow& row : kOptionRows)
        if (word == row.name || (row.alias && word == row.alias)) return &row;
    return nullptr;
}

}  // namespace

std::string UsageText() {
    constexpr size_t kHelpColumn = 22;
    std::string out = "usage: pairtrace [options]\n";
    for (const OptionRow& row : kOptionRows) {
        std::string line = std::string("  ") + row.name + (row.value ? std::string(" ") + row.value : "");
        // Pads the name to the help column, or by one blank when it already reaches it: "  --seed
        // N" is 10 characters and gets 12 blanks.
        line.resize(std::max(kHelpColumn, line.size() + 1), ' ');
        for (const char* c = row.help; *c; ++c) {
            line += *c;
            // Further help lines are indented to the same column, as they have no name in front.
            if (*c == '\n') line.append(kHelpColumn, ' ');
        }
        out += line + "\n";
    }
    return out;
}

// An option's value is whatever argument follows, even one starting with dashes: "--store --help"
// names a file. A repeated option overwrites the earlier value.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const OptionRow* row = FindOption(args[i]);
        if (!row) {
            error = "unknown option '" + args[i] + "'";
            return std::nullopt;
        }
        std::string value;
        if (row->value) {
            if (i + 1 >= args.size()) {
                error = args[i] + " needs a value";
                return std::nullopt;
            }
            // Steps i past the value, so the loop doesn't read it as an option.
            value = args[++i];
        }
        if (!row->apply(o, value, error)) return std::nullopt;
    }
    return o;
}

// exitCode is written only when nullopt is returned. The version flag is not acted on here; it
// reaches the caller in the options.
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
