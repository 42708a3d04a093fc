// The store reader: ParseStore on any bytes, and Store::Load + Save on a memory backend.
#include <string>

#include "engine/log.h"
#include "engine/store.h"
#include "fuzz/fuzz_target.h"

namespace {

// A backend that starts out holding the fuzzed bytes.
class Preloaded final : public pt::StoreBackend {
public:
    explicit Preloaded(std::string b) : bytes(std::move(b)) {}
    ReadResult Read(std::string& b, std::string&) override {
        b = bytes;
        return ReadResult::Ok;
    }
    bool Write(const std::string& b, std::string&) override {
        bytes = b;
        ++writes;
        return true;
    }
    bool KeepAside(const std::string& b, std::string& where, std::string&) override {
        aside = b;
        ++asides;
        where = "aside";
        return true;
    }
    std::string Describe() const override { return "fuzz"; }
    std::string bytes, aside;
    int writes = 0, asides = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string in(reinterpret_cast<const char*>(data), size);
    const pt::StoreParse p = pt::ParseStore(in);
    // Whatever could be read writes back as a sound store with the same values.
    const std::string again = pt::FormatStore(p.values);
    const pt::StoreParse q = pt::ParseStore(again);
    FUZZ_CHECK(q.problem.empty(), "formatted values parse clean");
    FUZZ_CHECK(q.values == p.values, "values survive a round trip");
    for (const auto& [k, v] : p.values) FUZZ_CHECK(pt::IsValidStoreKey(k), "only valid keys are kept");

    Preloaded b(in);
    pt::Log log;
    pt::Store s(b, log);
    s.Load();
    const auto lines = log.TakeNew();
    if (p.problem.empty()) {
        FUZZ_CHECK(lines.empty() && b.asides == 0, "a sound store loads without a word");
    } else {
        FUZZ_CHECK(lines.size() == 1 && lines[0].level == pt::LogLevel::Error, "damage is one error line");
    }
    if (p.newerVersion) {
        // A later program's file: refused by its version, left exactly as it is.
        FUZZ_CHECK(p.values.empty() && b.asides == 0, "a newer store is neither read nor kept aside");
        s.SetInt("TOTAL_COIN", 5);
        FUZZ_CHECK(!s.Save() && b.writes == 0 && b.bytes == in, "a newer store is never written over");
        return 0;
    }
    if (!p.problem.empty()) FUZZ_CHECK(b.asides == 1 && b.aside == in, "damaged bytes are kept aside whole");
    FUZZ_CHECK(s.values() == p.values, "the store starts from what could be read");
    s.SetInt("TOTAL_COIN", 5);
    FUZZ_CHECK(s.Save(), "the save goes through");
    const pt::StoreParse saved = pt::ParseStore(b.bytes);
    FUZZ_CHECK(saved.problem.empty() && saved.values == s.values(), "what was saved reads back");
    return 0;
}
