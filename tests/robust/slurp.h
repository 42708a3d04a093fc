// A whole file's bytes, for the robustness tests' checks.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace pt::test {

inline std::string Slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

}  // namespace pt::test
