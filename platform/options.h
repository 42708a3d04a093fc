// Command-line options shared by the scripted and windowed front-ends.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform.h"

namespace pt {

struct Options {
    std::optional<std::string> script;
    std::optional<std::string> store;
    std::optional<std::string> levels;
    std::optional<std::uint64_t> seed;
    std::optional<int> width, height;
    std::optional<float> dpi;
    std::optional<std::string> ads;  // "off" or "test"
    std::optional<LocalDate> date;  // the player's local date
    std::optional<std::string> pack;  // a pack file to offer on the first screen
    bool window = false;
    std::optional<std::string> screenshot;
    bool help = false;
    bool version = false;
};

// Parses argv; on failure returns nullopt and a message for the user.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
std::string UsageText();
// Both programs' start: parses argv; on a bad option or --help prints what is due and
// returns nullopt with the exit status in `exitCode`.
std::optional<Options> ParseCommandLine(int argc, char** argv, int& exitCode);
inline constexpr const char* kVersion = "0.1.0";
// A decimal number, such as 2, 0.5, .25 or 1e-3; never hexadecimal, infinity, NaN or
// a number with blanks around it, which strtod would also take.
bool ParseDecimal(const std::string& s, double& out);

}  // namespace pt
