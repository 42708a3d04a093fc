// A pack: a teacher's own pairs, with a title and a kind, carried whole in a link. The
// text form is what a pack file and the pack screen's text box hold:
//
//   # a comment
//   title: Opposites, week 3
//   kind: antonyms
//   hot-cold
//   big-small|little
//   glad-sad||happy, pleased          (no other answers, a meaning)
//
// and the code is "PK1-" and URL-safe base 64 of that text, tidied, with a CRC-32. Every
// function here takes any text at all: a link is anyone's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pt {

enum class PackKind { Antonyms, Homophones, Synonyms, Pairs };

struct PackLevel {
    std::string source;
    std::string answer;
    std::vector<std::string> also;  // other right answers
    std::string meaning;  // optional, shown with the pair once it is solved
    friend bool operator==(const PackLevel&, const PackLevel&) = default;
};

struct Pack {
    std::string title;
    PackKind kind = PackKind::Pairs;
    std::vector<PackLevel> levels;
    friend bool operator==(const Pack&, const Pack&) = default;
};

inline constexpr size_t kPackTitleMax = 40;  // characters
inline constexpr size_t kPackLevelsMax = 200;
inline constexpr size_t kPackSourceMax = 32;  // letters, as a level file's source
inline constexpr size_t kPackAnswerMax = 25;  // letters: the board holds 25
inline constexpr size_t kPackMeaningMax = 120;  // characters
inline constexpr size_t kPackAlsoMax = 8;  // other answers a line
inline constexpr size_t kPackCodeMax = 65536;  // characters a code may have

// "antonyms", ..., "pairs"; and back (nullopt for another word).
const char* PackKindName(PackKind k);
std::optional<PackKind> PackKindFrom(const std::string& name);

// A line of the text that cannot be made into the pack, and why; line 0 is the pack as
// a whole (no title, no pairs).
struct PackProblem {
    long line = 0;
    std::string reason;
    friend bool operator==(const PackProblem&, const PackProblem&) = default;
};

struct PackRead {
    std::optional<Pack> pack;  // only when nothing is refused
    std::vector<PackProblem> problems;  // every refused line, in order
    std::vector<PackProblem> warnings;  // words a family game would not show; the maker may accept them
};

// Reads the text form. Words are letters only (a–z and the accented Latin letters,
// folded to lower case); a pack with any refused line is not made.
PackRead ReadPackText(const std::string& text);
// The tidy text form of a pack: what its code carries, and what the screen shows back.
std::string PackText(const Pack& pack);

// The code a link carries, and the pack's own number (its checksum), which names the
// store keys of its progress.
std::string EncodePack(const Pack& pack);
struct PackDecoded {
    std::optional<Pack> pack;
    std::uint32_t id = 0;
    std::string error;  // why the code is refused; empty when it is read
};
PackDecoded DecodePack(const std::string& code);
std::uint32_t PackId(const Pack& pack);

// "ADDRESS#pack=CODE": the game's page with the pack in the fragment, which no server
// is sent. The code from such a link, or from the code pasted alone.
std::string PackLink(const std::string& pageAddress, const std::string& code);
std::string PackCodeOf(const std::string& linkOrCode);

}  // namespace pt
