// The pack decoder and the pack text reader on any input: a link is anyone's text. Every
// code is read or refused with a reason, never half-read; a read pack keeps every cap and
// comes back as the same code.
#include <string>

#include "core/Pack.h"
#include "engine/text_util.h"
#include "fuzz/fuzz_target.h"

namespace {
void CheckPack(const pt::Pack& p) {
    FUZZ_CHECK(!p.title.empty() && pt::CharCount(p.title) <= pt::kPackTitleMax, "the title within its cap");
    FUZZ_CHECK(!p.levels.empty() && p.levels.size() <= pt::kPackLevelsMax, "1 to 200 pairs");
    for (const pt::PackLevel& lv : p.levels) {
        FUZZ_CHECK(!lv.source.empty() && pt::CharCount(lv.source) <= pt::kPackSourceMax, "a word within its cap");
        FUZZ_CHECK(!lv.answer.empty() && pt::CharCount(lv.answer) <= pt::kPackAnswerMax, "an answer the board holds");
        FUZZ_CHECK(lv.source.find_first_of("-|,\n\r\t <>&\"'") == std::string::npos, "letters only in the word");
        FUZZ_CHECK(lv.answer.find_first_of("-|,\n\r\t <>&\"'") == std::string::npos, "letters only in the answer");
        FUZZ_CHECK(pt::CharCount(lv.meaning) <= pt::kPackMeaningMax, "a meaning within its cap");
        FUZZ_CHECK(lv.meaning.find_first_of("|\n\r") == std::string::npos, "one meaning a line");
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const pt::PackDecoded d = pt::DecodePack(input);
    FUZZ_CHECK(d.pack.has_value() != !d.error.empty(), "read, or refused with a reason");
    if (d.pack) {
        CheckPack(*d.pack);
        const pt::PackDecoded again = pt::DecodePack(pt::EncodePack(*d.pack));
        FUZZ_CHECK(again.pack && *again.pack == *d.pack && again.id == d.id, "a read pack travels back whole");
    }
    // The same bytes as a pack file: made only with no refused line.
    const pt::PackRead r = pt::ReadPackText(input);
    FUZZ_CHECK(r.pack.has_value() == r.problems.empty(), "a pack is made only when nothing is refused");
    if (r.pack) {
        CheckPack(*r.pack);
        FUZZ_CHECK(pt::ReadPackText(pt::PackText(*r.pack)).pack == r.pack, "the tidy text reads back the same");
        const pt::PackDecoded coded = pt::DecodePack(pt::EncodePack(*r.pack));
        FUZZ_CHECK(coded.pack && *coded.pack == *r.pack, "its code reads back the same");
    }
    return 0;
}
