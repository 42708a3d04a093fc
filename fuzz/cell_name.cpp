// The cell-name parser, against a plain reading of the btn_R_C form.
#include <string>

#include "fuzz/fuzz_target.h"
#include "puzzle/GameScene.h"

namespace {

// Digits with an optional minus that fit 32 bits, or nothing.
bool Whole(const std::string& s, long long& out) {
    size_t i = s.size() > 0 && s[0] == '-' ? 1 : 0;
    if (i == s.size()) return false;
    out = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        out = out * 10 + (s[i] - '0');
        if (out > 2147483648LL) return false;
    }
    if (s[0] == '-') out = -out;
    return out >= -2147483648LL && out <= 2147483647LL;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string name(reinterpret_cast<const char*>(data), size);
    const auto [r, c] = pt::GameScene::ParseCellName(name);
    // Exactly two underscores, then two whole numbers.
    const size_t a = name.find('_');
    const size_t b = a == std::string::npos ? a : name.find('_', a + 1);
    const bool shape = b != std::string::npos && name.find('_', b + 1) == std::string::npos;
    long long wr = -1, wc = -1;
    const bool ok = shape && Whole(name.substr(a + 1, b - a - 1), wr) && Whole(name.substr(b + 1), wc);
    if (ok) {
        FUZZ_CHECK(r == wr && c == wc, "row and column as written");
    } else {
        FUZZ_CHECK(r == -1 && c == -1, "anything else is no cell");
    }
    return 0;
}
