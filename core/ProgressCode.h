// Progress as a short text code, to carry it from one device to another:
//
//   PT1-9XM2K-04QZR-...
//
// "PT", the format's version, a dash, then Crockford base-32 (no I, L, O or U; case and
// dashes ignored when read; O read as 0, I and L as 1) of: the number of values, the
// values in the order of ProgressCodeKeys (zigzag varints), and a CRC-32 of the version
// and those bytes. These functions touch no store; ProgressTransfer does.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/GameTypes.h"

namespace pt {

// Raised whenever the list of keys below changes: a code of another version is refused.
constexpr int kProgressCodeVersion = 1;

struct ProgressKey {
    enum class Shown { Number, Level, Flag };
    std::string key;  // the store key
    std::string label;  // how the confirmation names it: "COINS", "ANTONYMS LEVEL"
    Shown shown = Shown::Number;
    std::int32_t min = 0, max = 0;  // a code with a value outside is refused
};

// The keys a code carries, in code order, for the game types of this build.
std::vector<ProgressKey> ProgressCodeKeys(const GameTypeTable& types);

using ProgressValues = std::vector<std::int32_t>;  // one per key, in key order

std::string EncodeProgress(const ProgressValues& values);
// The code of already packed bytes under any version: the checksum, base-32 and dashes.
std::string ProgressCodeFromBytes(int version, const std::string& bytes);

enum class CodeProblem { None, Empty, Foreign, Newer, Older, Damaged, OtherGame, OutOfRange, Impossible };

struct ProgressDecoded {
    CodeProblem problem = CodeProblem::None;
    std::string message;  // what the player is told when the code is refused
    ProgressValues values;
    bool ok() const { return problem == CodeProblem::None; }
};

// A refusal with its reason, and a detail after it ("ANTONYMS LEVEL 120").
ProgressDecoded RefusedCode(CodeProblem p, const std::string& detail = "");

// Reads a code made for `keys`; whatever the text, it never throws.
ProgressDecoded DecodeProgress(const std::string& text, const std::vector<ProgressKey>& keys);

// "COINS 35 -> 500" for each key whose value differs, in key order.
std::vector<std::string> ProgressChanges(const std::vector<ProgressKey>& keys, const ProgressValues& from,
                                         const ProgressValues& to);

// The values of `keys` in a store's map (a missing key reads 0, as the store does).
ProgressValues ProgressValuesOf(const std::vector<ProgressKey>& keys, const std::map<std::string, std::int32_t>& store);

}  // namespace pt
