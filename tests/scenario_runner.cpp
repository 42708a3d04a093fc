// Runs a driver scenario: script lines, with expectations on the latest output.
//   #! OPTIONS          options for the run ($DIR: this file's folder, $TMP: a fresh folder;
//                       command lines may name them too)
//   #? PATH OP VALUE    PATH is a JSON pointer into the last dump or error line;
//                       OP: == != contains lacks absent present length
//   #? refused / #? ok  the last command line was refused / ran
//   #restart            ends the run and starts a new one with the same options
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/options.h"
#include "platform/script/session.h"

using json = nlohmann::json;

namespace {

// The search resumes after the inserted text, so a replacement that itself contains the pattern is
// not expanded again and the loop ends.
std::string Replace(std::string s, const std::string& from, const std::string& to) {
    for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size()))
        s.replace(p, from.size(), to);
    return s;
}

std::vector<std::string> SplitWords(const std::string& s) {
    // Splits on runs of white space and knows no quoting, so an option value on a `#!` line cannot
    // contain a space.
    std::istringstream in(s);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

struct Checker {
    std::string file;
    int failures = 0;
    void Fail(long line, const std::string& what) {
        std::cerr << file << ":" << line << ": " << what << "\n";
        ++failures;
    }
};

// Judges one expectation against the last output. On a false result `why` holds the text that main
// prints beside the line number.
bool Check(const json& last, const std::string& expr, std::string& why) {
    std::istringstream in(expr);
    std::string path, op;
    in >> path >> op;
    std::string rest;
    std::getline(in, rest);
    // Drops the blanks that `>>` left in front of the value. For `/scene == "HomeScene"` the path
    // is /scene, the operator is == and the rest becomes "HomeScene" with its quotes, which the
    // JSON parser needs.
    const size_t b = rest.find_first_not_of(' ');
    rest = b == std::string::npos ? "" : rest.substr(b);
    json::json_pointer ptr;
    try {
        // The constructor throws on a malformed pointer, such as a non-empty path without a
        // leading slash. That is reported as a failed expectation and the run goes on.
        ptr = json::json_pointer(path);
    } catch (const std::exception& e) {
        why = "bad path " + path;
        return false;
    }
    const bool has = last.contains(ptr);
    // This must come before the test for a missing path, because a missing path is a pass here and
    // a failure for the other operators.
    if (op == "absent") {
        why = has ? path + " is " + last.at(ptr).dump() : "";
        return !has;
    }
    if (!has) {
        why = path + " is absent in " + last.dump();
        return false;
    }
    const json& actual = last.at(ptr);
    if (op == "present") return true;
    json want;
    try {
        // The value is JSON, so a string needs its quotes: a bare HomeScene ends here as a bad
        // value.
        want = json::parse(rest);
    } catch (const std::exception& e) {
        why = "bad JSON value: " + rest;
        return false;
    }
    bool ok = false;
    if (op == "==") {
        ok = actual == want;
    } else if (op == "!=") {
        ok = actual != want;
    } else if (op == "contains" || op == "lacks") {
        // An array is searched for an element equal to the whole value, a string for a substring.
        // With other types `found` stays false, so contains fails and lacks passes.
        bool found = false;
        if (actual.is_array())
            for (const auto& el : actual) found = found || el == want;
        else if (actual.is_string() && want.is_string())
            found = actual.get<std::string>().find(want.get<std::string>()) != std::string::npos;
        ok = op == "contains" ? found : !found;
    } else if (op == "length") {
        // Strings are measured apart, in bytes, because size() of a JSON string value is 1.
        // Numbers, booleans and null have no length and fail.
        ok = (actual.is_array() || actual.is_string() || actual.is_object()) && want.is_number_integer() &&
             static_cast<long long>(actual.is_string() ? actual.get<std::string>().size() : actual.size()) ==
                 want.get<long long>();
    } else {
        why = "unknown operator " + op;
        return false;
    }
    if (!ok) why = path + " is " + actual.dump() + ", expected " + op + " " + want.dump();
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: scenario_runner FILE.pts\n";
        return 2;
    }
    const std::filesystem::path file = argv[1];
    std::ifstream in(file);
    if (!in) {
        std::cerr << "cannot open " << file << "\n";
        return 2;
    }
    // mkdtemp writes the final name into this array, so it must be writable, and `tmp` points into
    // it until the end of main.
    char tmpl[] = "/tmp/pairtrace-scenario-XXXXXX";
    const char* tmp = mkdtemp(tmpl);
    if (!tmp) {
        std::cerr << "cannot make a temporary folder\n";
        return 2;
    }
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);

    std::vector<std::string> args;
    // Options are gathered from the whole script before the first session starts, so a `#!` line
    // counts wherever it stands.
    for (auto& l : lines)
        if (l.rfind("#!", 0) == 0) {
            std::string opt = Replace(Replace(l.substr(2), "$DIR", file.parent_path().string()), "$TMP", tmp);
            for (auto& w : SplitWords(opt)) args.push_back(w);
        }
    std::string err;
    auto opts = pt::ParseOptions(args, err);
    if (!opts) {
        std::cerr << file << ": bad options: " << err << "\n";
        return 2;
    }

    Checker check{file.string()};
    auto session = std::make_unique<pt::ScriptSession>(*opts);
    json last = json::object();
    bool lastOk = true;
    long commandLine = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        const long lineNo = static_cast<long>(i) + 1;
        if (l.rfind("#!", 0) == 0) continue;
        if (l.rfind("#restart", 0) == 0) {
            // The old session must be gone before the new one is built. Assignment alone would
            // construct the new one first, and two would be alive at once.
            session.reset();
            session = std::make_unique<pt::ScriptSession>(*opts);
            last = json::object();
            continue;
        }
        if (l.rfind("#?", 0) == 0) {
            const std::string expr = l.substr(2);
            const auto words = SplitWords(expr);
            // A lone ok or refused asks about the last command's outcome; anything else is read as
            // path, operator and value.
            if (words.size() == 1 && (words[0] == "ok" || words[0] == "refused")) {
                if ((words[0] == "ok") != lastOk)
                    check.Fail(lineNo, "line " + std::to_string(commandLine) + " was " + (lastOk ? "run" : "refused"));
                continue;
            }
            std::string why;
            if (!Check(last, expr, why)) check.Fail(lineNo, why);
            continue;
        }
        std::string out;
        const std::string command = Replace(Replace(l, "$DIR", file.parent_path().string()), "$TMP", tmp);
        const bool ok = session->RunLine(command, lineNo, out);
        if (l.find_first_not_of(" \t") == std::string::npos || l[l.find_first_not_of(" \t")] == '#') continue;
        lastOk = ok;
        commandLine = lineNo;
        if (!out.empty()) {
            // Keeps the last line of the output. The final character goes first so that a closing
            // newline is not taken for the separator: "a\nb\n" becomes "a\nb", then "b". A command
            // without output leaves `last` as it was.
            std::string lastLine = out.substr(0, out.size() - 1);
            if (size_t nl = lastLine.rfind('\n'); nl != std::string::npos) lastLine = lastLine.substr(nl + 1);
            try {
                last = json::parse(lastLine);
            } catch (const std::exception& e) {
                check.Fail(lineNo, std::string("output is not JSON: ") + lastLine);
            }
        }
    }
    // The session goes first, as its files may lie in the temporary folder.
    session.reset();
    std::filesystem::remove_all(tmp);
    if (check.failures) {
        std::cerr << check.failures << " expectation(s) failed in " << file << "\n";
        return 1;
    }
    return 0;
}
