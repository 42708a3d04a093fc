#include "platform/json.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace pt {

namespace {

void AppendEscape(std::string& out, unsigned char c) {
    out += '\\';
    switch (c) {
        case '"': out += '"'; return;
        case '\\': out += '\\'; return;
        case '\b': out += 'b'; return;
        case '\t': out += 't'; return;
        case '\n': out += 'n'; return;
        case '\f': out += 'f'; return;
        case '\r': out += 'r'; return;
        default: break;
    }
    static const char kHex[] = "0123456789abcdef";
    out += "u00";
    out += kHex[c >> 4];
    out += kHex[c & 15];
}

}  // namespace

void AppendJsonString(std::string& out, std::string_view s) {
    static const char kReplacement[] = "\xEF\xBF\xBD";
    out += '"';
    size_t start = 0;  // where the character being read began
    int need = 0;  // the continuation bytes it still needs
    unsigned lo = 0x80, hi = 0xBF;  // the next one's range
    for (size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (need > 0) {
            if (c >= lo && c <= hi) {
                lo = 0x80;
                hi = 0xBF;
                if (--need == 0) out.append(s.data() + start, i + 1 - start);
                continue;
            }
            // Cut short: one replacement for what came, and this byte starts afresh.
            out += kReplacement;
            need = 0;
        }
        if (c >= 0x80) {
            // A lead byte, or one that never starts a character (need 0). The second byte's
            // range is narrower after E0, ED, F0 and F4: no overlong forms, no surrogates,
            // nothing past U+10FFFF.
            start = i;
            need = c < 0xC2 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : c < 0xF5 ? 3 : 0;
            lo = c == 0xE0 ? 0xA0 : c == 0xF0 ? 0x90 : 0x80;
            hi = c == 0xED ? 0x9F : c == 0xF4 ? 0x8F : 0xBF;
            if (need == 0) out += kReplacement;
        } else if (c < 0x20 || c == '"' || c == '\\') {
            AppendEscape(out, c);
        } else {
            out += static_cast<char>(c);
        }
    }
    if (need > 0) out += kReplacement;
    out += '"';
}

namespace {

// The fewest significant digits of `v` (positive, finite) that read back as it, and where
// the decimal point goes, counted in digits from the first. printf's %e rounds correctly,
// so if some p digits read back as v, these p do, and so do more: the fewest is found by
// halving. 17 always do.
void ShortestDigits(double v, std::string& digits, int& point) {
    char buf[40];
    int lo = 1, hi = 17;
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        std::snprintf(buf, sizeof buf, "%.*e", mid - 1, v);
        if (std::strtod(buf, nullptr) == v)
            hi = mid;
        else
            lo = mid + 1;
    }
    std::snprintf(buf, sizeof buf, "%.*e", lo - 1, v);
    // buf is D[.DDD]e±X...: the digits, then the power of ten of the first one.
    const char* p = buf;
    for (; *p != 'e'; ++p)
        if (*p != '.') digits += *p;
    point = std::atoi(p + 1) + 1;
}

}  // namespace

void AppendJsonNumber(std::string& out, double v) {
    if (!std::isfinite(v)) {
        out += "null";
        return;
    }
    if (std::signbit(v)) {
        out += '-';
        v = -v;
    }
    if (v == 0) {
        out += "0.0";
        return;
    }
    std::string digits;
    int n = 0;
    ShortestDigits(v, digits, n);
    const int k = static_cast<int>(digits.size());
    constexpr int kPlainFrom = -3, kPlainTo = 15;
    if (k <= n && n <= kPlainTo) {
        out += digits;
        out.append(static_cast<size_t>(n - k), '0');
        out += ".0";
    } else if (n > 0 && n <= kPlainTo) {
        out.append(digits, 0, static_cast<size_t>(n));
        out += '.';
        out.append(digits, static_cast<size_t>(n));
    } else if (n >= kPlainFrom && n <= 0) {
        out += "0.";
        out.append(static_cast<size_t>(-n), '0');
        out += digits;
    } else {
        out += digits[0];
        if (k > 1) {
            out += '.';
            out.append(digits, 1);
        }
        const int e = n - 1;
        out += e < 0 ? "e-" : "e+";
        if (std::abs(e) < 10) out += '0';
        out += std::to_string(std::abs(e));
    }
}

void JsonWriter::Separate() {
    if (comma_) out_ += ',';
}

JsonWriter& JsonWriter::Open(char c) {
    Separate();
    out_ += c;
    comma_ = false;
    return *this;
}

JsonWriter& JsonWriter::Close(char c) {
    out_ += c;
    comma_ = true;
    return *this;
}

JsonWriter& JsonWriter::Key(std::string_view key) {
    Separate();
    AppendJsonString(out_, key);
    out_ += ':';
    comma_ = false;
    return *this;
}

JsonWriter& JsonWriter::String(std::string_view s) {
    Separate();
    AppendJsonString(out_, s);
    comma_ = true;
    return *this;
}

JsonWriter& JsonWriter::Int(long long v) { return Raw(std::to_string(v)); }

JsonWriter& JsonWriter::UInt(unsigned long long v) { return Raw(std::to_string(v)); }

JsonWriter& JsonWriter::Number(double v) {
    Separate();
    AppendJsonNumber(out_, v);
    comma_ = true;
    return *this;
}

JsonWriter& JsonWriter::Bool(bool v) { return Raw(v ? "true" : "false"); }

JsonWriter& JsonWriter::Null() { return Raw("null"); }

JsonWriter& JsonWriter::Raw(std::string_view json) {
    Separate();
    out_ += json;
    comma_ = true;
    return *this;
}

}  // namespace pt
