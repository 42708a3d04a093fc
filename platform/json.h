// The one JSON writer of the game's own output: the driver's lines and the page's states.
// Strings are written as UTF-8 (each broken part of a text's UTF-8 as one U+FFFD) and
// numbers the way the driver has always printed them.
#pragma once

#include <string>
#include <string_view>

namespace pt {

// `s` as a JSON string: quoted; ", \ and control characters escaped (\n, \t, ... or
// \u00xx); every maximal part of it that is not well-formed UTF-8 replaced by U+FFFD.
void AppendJsonString(std::string& out, std::string_view s);
// The fewest significant digits that read back as `v`, in plain decimals while the
// decimal point is near ("2.5", "0.0", "0.0001", "123000.0") and with an exponent
// beyond ("1e-05", "1.5e+16"); null when `v` is not finite.
void AppendJsonNumber(std::string& out, double v);

// Writes JSON into a string, the commas included: every value, key or container opened
// after another in the same container is preceded by one.
class JsonWriter {
public:
    explicit JsonWriter(std::string& out) : out_(out) {}

    JsonWriter& BeginObject() { return Open('{'); }
    JsonWriter& EndObject() { return Close('}'); }
    JsonWriter& BeginArray() { return Open('['); }
    JsonWriter& EndArray() { return Close(']'); }
    // An object's key; its value comes next.
    JsonWriter& Key(std::string_view key);
    JsonWriter& String(std::string_view s);
    JsonWriter& Int(long long v);
    JsonWriter& UInt(unsigned long long v);
    JsonWriter& Number(double v);
    JsonWriter& Bool(bool v);
    JsonWriter& Null();
    // A value (or values of an array) already written as JSON.
    JsonWriter& Raw(std::string_view json);

private:
    void Separate();
    JsonWriter& Open(char c);
    JsonWriter& Close(char c);

    std::string& out_;
    bool comma_ = false;  // the next value follows another
};

}  // namespace pt
