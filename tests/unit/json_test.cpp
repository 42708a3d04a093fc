// The game's JSON writer against what the driver printed through nlohmann-json before it:
// scripts and tools compare the driver's lines byte for byte.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/json.h"

namespace pt {

namespace {

std::string Ours(const std::string& s) {
    std::string out;
    AppendJsonString(out, s);
    return out;
}

std::string Ours(double v) {
    std::string out;
    AppendJsonNumber(out, v);
    return out;
}

// What the driver used to print: no ASCII escaping, broken UTF-8 replaced.
std::string Theirs(const nlohmann::json& j) { return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }

}  // namespace

TEST(Json, StringsAsTheDriverAlwaysPrintedThem) {
    const std::string cases[] = {
        "", "plain", "quote \" and backslash \\", "\b\f\n\r\t", std::string("nul \0 byte", 10), "\x01\x1f\x7f",
        "caf\xC3\xA9", "\xE2\x82\xAC euro", "\xF0\x9F\x98\x80 face", "\xEF\xBF\xBD itself",
        // Broken: a lone continuation, overlong forms, a surrogate, past U+10FFFF, bytes
        // that never start a character, sequences cut short (at the end and before ASCII,
        // before another lead byte).
        "\x80", "a\xBFz", "\xC0\x80", "\xC1\xBF", "\xE0\x80\x80", "\xE0\x9F\xBF", "\xED\xA0\x80", "\xF0\x80\x80\x80",
        "\xF4\x90\x80\x80", "\xF5\x80", "\xFF\xFE", "\xE2\x82", "\xE2\x82x", "\xF0\x9F\x98", "\xF0\x9F\x98\xC3\xA9",
        "\xE2\xE2\x82\xAC", "\xC3", "x\xC3\"", "\xED\x9F\xBF ok", "\xF4\x8F\xBF\xBF ok"};
    for (const std::string& s : cases)
        EXPECT_EQ(Ours(s), Theirs(s)) << nlohmann::json(s).dump(-1, ' ', true,
                                                                nlohmann::json::error_handler_t::replace);
}

TEST(Json, RandomBytesAsTheDriverAlwaysPrintedThem) {
    // Mostly bytes near the edges of UTF-8's ranges, where a decoder goes wrong.
    const unsigned char alphabet[] = {'a',  '"',  '\\', 0x00, 0x1f, 0x7f, 0x80, 0x8f, 0x90, 0x9f,
                                      0xa0, 0xbf, 0xc0, 0xc1, 0xc2, 0xdf, 0xe0, 0xe1, 0xec, 0xed,
                                      0xee, 0xef, 0xf0, 0xf1, 0xf3, 0xf4, 0xf5, 0xff};
    std::mt19937 rng(20270101);
    std::uniform_int_distribution<size_t> pick(0, sizeof alphabet - 1), length(0, 10);
    for (int n = 0; n < 50000; ++n) {
        std::string s(length(rng), '\0');
        for (char& c : s) c = static_cast<char>(alphabet[pick(rng)]);
        ASSERT_EQ(Ours(s), Theirs(s)) << nlohmann::json(s).dump(-1, ' ', true,
                                                                nlohmann::json::error_handler_t::replace);
    }
}

TEST(Json, NumbersAsTheDriverAlwaysPrintedThem) {
    const double cases[] = {0.0,
                            -0.0,
                            1.0,
                            2.5,
                            -3.25,
                            0.1,
                            0.3,
                            1.0 / 3,
                            1e-3,
                            1e-4,
                            1.5e-4,
                            1e-5,
                            123.456,
                            1e15,
                            1e16,
                            123456789012345.6,
                            1234567890123456.0,
                            1.5e300,
                            4.9e-324,
                            std::numeric_limits<double>::max(),
                            std::numeric_limits<double>::quiet_NaN(),
                            std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity()};
    for (double v : cases) EXPECT_EQ(Ours(v), Theirs(v)) << v;
    // The driver's own figures: the clock in frames of 1/60 s, and motions to the millisecond.
    for (long long k = 1; k < 100000; ++k) {
        ASSERT_EQ(Ours(static_cast<double>(k) / 60), Theirs(static_cast<double>(k) / 60)) << k << "/60";
        const double ms = static_cast<double>(std::llround(static_cast<double>(k) / 60 * 1000)) / 1000;
        ASSERT_EQ(Ours(ms), Theirs(ms)) << ms;
    }
    std::mt19937_64 rng(7);
    for (int n = 0; n < 100000; ++n) {
        const auto k = static_cast<long long>(rng() % (1ULL << 40));
        ASSERT_EQ(Ours(static_cast<double>(k) / 60), Theirs(static_cast<double>(k) / 60)) << k << "/60";
        ASSERT_EQ(Ours(static_cast<double>(k) / 1000), Theirs(static_cast<double>(k) / 1000)) << k << "/1000";
    }
}

TEST(Json, TheWriterPutsCommasBetweenValuesOnly) {
    std::string out = "before ";
    JsonWriter j(out);
    j.BeginObject().Key("a").BeginArray().Int(1).BeginArray().EndArray().BeginObject().EndObject().Int(-2).EndArray();
    j.Key("b").BeginObject().Key("c").Null().Key("d").Bool(true).Key("e").Bool(false).EndObject();
    j.Key("f").UInt(18446744073709551615ULL).Key("g").Number(0.5).Key("h").Raw("[1,2]").Key("i").String("x\ny");
    j.EndObject();
    EXPECT_EQ(out, R"(before {"a":[1,[],{},-2],"b":{"c":null,"d":true,"e":false},"f":18446744073709551615,)"
                   R"("g":0.5,"h":[1,2],"i":"x\ny"})");
}

}  // namespace pt
