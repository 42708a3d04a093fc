// Progress codes: what goes in comes out, and a code that was changed, cut, made by another
// version or another game, or never was a code, is refused.
#include <gtest/gtest.h>

#include <cctype>
#include <limits>

#include "core/Progress.h"
#include "core/ProgressCode.h"
#include "engine/text_util.h"
#include "core/ProgressTransfer.h"

namespace pt {

namespace {

// Built once, on first use, and kept for the whole run, so the returned reference stays valid. The
// order of this list is the order of the numbers in every ProgressValues below.
const std::vector<ProgressKey>& Keys() {
    static const std::vector<ProgressKey> keys = ProgressCodeKeys(BuiltInGameTypes());
    return keys;
}

// Coins, then level and done flag of each of the three types, then the solved count.
ProgressValues Typical() { return {500, 119, 0, 3, 1, 300, 1, 130}; }

// The bytes EncodeProgress packs for small values (each below 64, so one byte apiece).
std::string SmallBytes(const ProgressValues& v) {
    // The first byte is the count, then one byte per value. A non-negative value is stored
    // doubled, so {40, 2, 0} becomes 3, 80, 4, 0. From 64 on, the doubled value reaches 128 and
    // sets the bit that announces a further byte, which this helper does not handle.
    std::string b(1, static_cast<char>(v.size()));
    for (std::int32_t x : v) b += static_cast<char>(x * 2);
    return b;
}

// The store holds on to the backend and log it is given, so both are declared before it: members
// are built in this order and destroyed in reverse.
struct FreshStore {
    MemoryStoreBackend backend;
    Log log;
    Store store{backend, log};
    // Returns what has been saved to the backend, which can lag behind what the store holds in
    // memory. Several tests below rely on that difference.
    std::string Bytes() {
        std::string b, err;
        backend.Read(b, err);
        return b;
    }
};

}  // namespace

// A code carries a count and bare numbers, no key names, so position alone says which key a number
// belongs to. Reordering the keys would give codes already handed out another meaning.
TEST(ProgressCode, TheShippedKeysInCodeOrder) {
    std::vector<std::string> names;
    for (const ProgressKey& k : Keys()) names.push_back(k.key);
    EXPECT_EQ(names, (std::vector<std::string>{"TOTAL_COIN", "CURRENT_LEVEL_0", "DONE_ALL_0", "CURRENT_LEVEL_1",
                                               "DONE_ALL_1", "CURRENT_LEVEL_2", "DONE_ALL_2", "COUNT_DONE"}));
    EXPECT_EQ(Keys()[1].max, 343);  // the last of 344 antonyms levels, counted from 0
}

TEST(ProgressCode, RoundTripsAndReadsAsItIsTypedBack) {
    // All zeros, an ordinary state, and every key at its largest allowed value.
    const ProgressValues cases[] = {
        {0, 0, 0, 0, 0, 0, 0, 0},
        Typical(),
        {std::numeric_limits<std::int32_t>::max(), 343, 1, 464, 1, 300, 1, std::numeric_limits<std::int32_t>::max()},
    };
    for (const ProgressValues& v : cases) {
        const std::string code = EncodeProgress(v);
        EXPECT_EQ(code.rfind("PT1-", 0), 0u) << code;
        const ProgressDecoded d = DecodeProgress(code, Keys());
        ASSERT_TRUE(d.ok()) << code << ": " << d.message;
        EXPECT_EQ(d.values, v);
        // Lower case, line breaks and blanks from a chat app, O for 0 and l for 1.
        std::string typed = "pt1-";
        // The first four characters were replaced by "pt1-" above; the rest is retyped one
        // character at a time.
        for (char c : code.substr(4)) {
            const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            typed += c == '0' ? 'O' : c == '1' ? 'l' : lower;
            // Puts a line break and a blank after each dash, where a chat app might wrap the code.
            if (c == '-') typed += "\n ";
        }
        const ProgressDecoded t = DecodeProgress("  " + typed + "\r\n", Keys());
        ASSERT_TRUE(t.ok()) << typed << ": " << t.message;
        EXPECT_EQ(t.values, v);
    }
    // Values of any sign, for keys that take them.
    const std::vector<ProgressKey> wide{{"A", "A", ProgressKey::Shown::Number, std::numeric_limits<std::int32_t>::min(),
                                         std::numeric_limits<std::int32_t>::max()},
                                        {"B", "B", ProgressKey::Shown::Number, -5, 5}};
    // The smallest 32-bit value is the hardest to pack, and -1 shows that negative numbers
    // survive. The second key allows only -5 to 5, so its value must also pass the range check.
    const ProgressValues signedValues{std::numeric_limits<std::int32_t>::min(), -1};
    EXPECT_EQ(DecodeProgress(EncodeProgress(signedValues), wide).values, signedValues);
}

TEST(ProgressCode, EverySingleCharacterChangeIsCaught) {
    const std::string code = EncodeProgress(Typical());
    const ProgressValues want = Typical();
    const std::string replacements = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcz-_ .#";
    int refused = 0;
    // Accepts two outcomes: the code is refused, or it still reads as the original values. A code
    // that decodes to different values fails the test.
    auto check = [&](const std::string& changed, const std::string& what) {
        const ProgressDecoded d = DecodeProgress(changed, Keys());
        // A change is harmless only when it reads as the same code (case, O for 0, a dash).
        if (d.ok()) {
            EXPECT_EQ(d.values, want) << what << ": " << changed;
        } else {
            ++refused;
        }
    };
    for (size_t i = 0; i < code.size(); ++i) {
        for (char r : replacements) {
            if (r == code[i]) continue;
            std::string changed = code;
            changed[i] = r;
            check(changed, "character " + std::to_string(i) + " as " + r);
        }
        // Besides replacement, each position is tried with its character removed and with one
        // inserted, which shifts everything after it.
        check(code.substr(0, i) + code.substr(i + 1), "character " + std::to_string(i) + " left out");
        check(code.substr(0, i) + "7" + code.substr(i), "a 7 before character " + std::to_string(i));
    }
    // Each position gets about 46 changes, and on average more than 30 of them must be refused.
    // Without this line, a decoder that read every changed text as the original would pass.
    EXPECT_GT(refused, static_cast<int>(code.size() * 30));
}

TEST(ProgressCode, ACodeCutShortIsRefused) {
    const std::string code = EncodeProgress(Typical());
    // Runs from no characters to all but the last; the whole code is never tried.
    for (size_t n = 0; n < code.size(); ++n) {
        const ProgressDecoded d = DecodeProgress(code.substr(0, n), Keys());
        EXPECT_FALSE(d.ok()) << code.substr(0, n);
        // From three characters on, "PT1" is complete and marks the text as one of our codes, so
        // the reason must be damage. For shorter pieces only the refusal is required.
        if (n >= 3) {
            EXPECT_EQ(d.problem, CodeProblem::Damaged) << code.substr(0, n);
        }
    }
}

TEST(ProgressCode, OtherVersionsForeignTextAndOtherGamesAreRefusedWithTheirReason) {
    const std::string bytes = SmallBytes({40, 2, 0, 0, 0, 0, 0, 2});
    // Shows that these bytes are sound under the current version, so the refusals below come from
    // the version number or prefix put on them and not from the contents.
    ASSERT_TRUE(DecodeProgress(ProgressCodeFromBytes(kProgressCodeVersion, bytes), Keys()).ok());
    // A table with a fourth type gives ten keys instead of eight: coins, a level and a done flag
    // for each of four types, and the solved count.
    const std::vector<ProgressKey> fourTypes = [] {
        GameTypeTable t = BuiltInGameTypes();
        t.push_back({"rhymes", "RHYMES", "RHYME", 2, "btnRhyme", "", ""});
        return ProgressCodeKeys(t);
    }();
    struct Case {
        std::string text;
        CodeProblem problem;
        std::string messageHas;
    };
    // The prefix and version are judged before the contents: a newer or older number is reported
    // as such even though the bytes are sound. The case with a zero byte passes its length, 7,
    // because a plain literal would end at that byte.
    const Case cases[] = {
        {"", CodeProblem::Empty, "NO CODE"},
        {" \n\t", CodeProblem::Empty, "NO CODE"},
        {ProgressCodeFromBytes(kProgressCodeVersion + 1, bytes), CodeProblem::Newer, "NEWER VERSION"},
        {ProgressCodeFromBytes(12345678, bytes), CodeProblem::Newer, "NEWER VERSION"},
        {ProgressCodeFromBytes(kProgressCodeVersion - 1, bytes), CodeProblem::Older, "OLDER VERSION"},
        {"hello, world", CodeProblem::Foreign, "NOT A PAIRTRACE"},
        {"https://example.org/?code=PT1-ABCD", CodeProblem::Foreign, "NOT A PAIRTRACE"},
        {"pairtrace-store 1\nTOTAL_COIN=5\nend\n", CodeProblem::Foreign, "NOT A PAIRTRACE"},
        {"PTX-ABCD-EFGH", CodeProblem::Foreign, "NOT A PAIRTRACE"},
        {"XY1-" + ProgressCodeFromBytes(kProgressCodeVersion, bytes).substr(4), CodeProblem::Foreign, ""},
        {std::string("PT1-\x00\xff\xfe", 7), CodeProblem::Damaged, "DAMAGED"},
        {"PT1-UUUU-UUUU", CodeProblem::Damaged, "DAMAGED"},
        {"PT1", CodeProblem::Damaged, "DAMAGED"},
        {"PT1-", CodeProblem::Damaged, "DAMAGED"},
        // Sound codes whose count of values is not this game's.
        {ProgressCodeFromBytes(kProgressCodeVersion, SmallBytes({40, 2, 0})), CodeProblem::OtherGame, "ANOTHER SET"},
        {EncodeProgress(ProgressValues(fourTypes.size(), 0)), CodeProblem::OtherGame, "ANOTHER SET"},
        {ProgressCodeFromBytes(kProgressCodeVersion, std::string()), CodeProblem::Damaged, ""},
    };
    for (const Case& c : cases) {
        const ProgressDecoded d = DecodeProgress(c.text, Keys());
        EXPECT_EQ(d.problem, c.problem) << c.text << ": " << d.message;
        EXPECT_NE(d.message.find(c.messageHas), std::string::npos) << d.message;
        // A refused code must hand back no values, so a caller cannot use half-read progress by
        // mistake.
        EXPECT_TRUE(d.values.empty());
    }
    // The same four-type code is sound where there are four types.
    EXPECT_TRUE(DecodeProgress(EncodeProgress(ProgressValues(fourTypes.size(), 0)), fourTypes).ok());
}

TEST(ProgressCode, ValuesThatOverflowOrFallOutsideTheirRangeAreRefused) {
    // Each code below has a sound checksum: only its contents are wrong.
    const std::string tooLong = std::string(1, 8) + "\xff\xff\xff\xff\x7f" + std::string(7, 0);  // 35 bits
    // Each byte carries seven bits, lowest first, with the top bit meaning that more follow. The
    // fifth byte starts at bit 28, so 0x10 there is 16 * 2^28 = 2^32, one more than 32 bits can
    // hold.
    const std::string fiveBytes = std::string(1, 8) + "\x80\x80\x80\x80\x10" + std::string(7, 0);  // 2^32
    // Seven values are complete; the eighth announces another byte and the text ends there.
    const std::string cutVarint = std::string(1, 8) + std::string(7, 0) + "\x80";
    // All eight values read correctly, but one byte is left over. A decoder that stopped after the
    // last value would miss it.
    const std::string extraByte = SmallBytes({0, 0, 0, 0, 0, 0, 0, 0}) + "\x01";
    // A value spelled longer than it needs reads as the same number: refused, so one
    // progress has one code (0 as 80 00, 1 as 82 80 00, the count as 88 00).
    const std::string overlongZero = std::string(1, 8) + "\x80" + std::string(8, 0);
    // The low bits of 0x82 are 2, which halves to the value 1; 0x80 adds nothing, and the first of
    // the eight zeros ends the number. The other seven are the remaining values.
    const std::string overlongTwo = std::string(1, 8) + "\x82\x80" + std::string(8, 0);
    // The length 2 is given because the second byte is zero and would otherwise end the literal.
    // 0x88 0x00 reads as 8, the right count, so only its spelling is at fault.
    const std::string overlongCount = std::string("\x88\x00", 2) + std::string(8, 0);
    for (const std::string& bytes :
         {tooLong, fiveBytes, cutVarint, extraByte, overlongZero, overlongTwo, overlongCount}) {
        const ProgressDecoded d = DecodeProgress(ProgressCodeFromBytes(kProgressCodeVersion, bytes), Keys());
        EXPECT_EQ(d.problem, CodeProblem::Damaged) << d.message;
    }
    struct Case {
        ProgressValues values;
        std::string messageHas;
    };
    // EncodeProgress packs these values without checking them; the range is enforced when
    // decoding. Levels are stored from 0 but shown from 1, so a stored 344 is reported as level
    // 345 and -1 as level 0.
    const Case cases[] = {
        {{-1, 0, 0, 0, 0, 0, 0, 0}, "COINS -1"},
        {{0, 344, 0, 0, 0, 0, 0, 0}, "ANTONYMS LEVEL 345"},
        {{0, -1, 0, 0, 0, 0, 0, 0}, "ANTONYMS LEVEL 0"},
        {{0, 0, 0, 0, 2, 0, 0, 0}, "HOMOPHONES ALL DONE 2"},
        {{0, 0, 0, 0, 0, 301, 0, 0}, "SYNONYMS LEVEL 302"},
        {{0, 0, 0, 0, 0, 0, 0, std::numeric_limits<std::int32_t>::min()}, "LEVELS SOLVED -2147483648"},
    };
    for (const Case& c : cases) {
        const ProgressDecoded d = DecodeProgress(EncodeProgress(c.values), Keys());
        EXPECT_EQ(d.problem, CodeProblem::OutOfRange);
        EXPECT_NE(d.message.find(c.messageHas), std::string::npos) << d.message;
    }
}

TEST(ProgressCode, ChangesNameWhatAPasteWouldChange) {
    const ProgressValues from{35, 3, 0, 0, 0, 0, 0, 3};
    const ProgressValues to{500, 119, 0, 0, 0, 0, 1, 3};
    // Keys that are equal on both sides, such as the solved count here, are left out. Levels are
    // shown one higher than stored and flags as NO or YES.
    EXPECT_EQ(ProgressChanges(Keys(), from, to),
              (std::vector<std::string>{"COINS 35 -> 500", "ANTONYMS LEVEL 4 -> 120", "SYNONYMS ALL DONE NO -> YES"}));
    EXPECT_TRUE(ProgressChanges(Keys(), to, to).empty());
}

TEST(ProgressTransfer, AStoreMissingKeysReadsAsZeroAndAPasteWritesOnlyWhatDiffers) {
    FreshStore a;
    a.store.SetInt(Progress::KEY_TOTAL_COIN, 500);
    a.store.SetInt("CURRENT_LEVEL_1", 9);
    a.store.SetInt(Progress::KEY_G_TYPE, 1);  // not carried
    // Store a was never saved: the export reads the values held in memory.
    const std::string code = ExportProgressCode(a.store, BuiltInGameTypes());
    // Five of the eight keys were never set and one more, the done flag of type 1, is also absent,
    // so all of these go into the code as 0. The 9 stands fourth because coins and the two keys of
    // type 0 come before it.
    EXPECT_EQ(DecodeProgress(code, Keys()).values, (ProgressValues{500, 0, 0, 9, 0, 0, 0, 0}));

    FreshStore b;
    b.store.SetInt(Progress::KEY_TOTAL_COIN, 35);
    b.store.SetInt(Progress::KEY_REQUEST, 2);
    b.store.Save();
    // Checking only compares the code with the store and keeps the result. Nothing is written
    // until ApplyProgressPaste is called with it.
    const ProgressPaste p = CheckProgressCode(code, b.store, BuiltInGameTypes());
    ASSERT_TRUE(p.decoded.ok());
    EXPECT_EQ(p.summary(), "COINS 35 -> 500, HOMOPHONES LEVEL 1 -> 10");
    ApplyProgressPaste(p, b.store, b.log);
    // Zeros the store lacks stay unwritten; keys the code does not carry stay as they were.
    EXPECT_EQ(b.store.values(),
              (std::map<std::string, std::int32_t>{{"CURRENT_LEVEL_1", 9}, {"REQUESTS", 2}, {"TOTAL_COIN", 500}}));
    // The last explicit Save came before the paste, so equal contents here prove that the paste
    // saved by itself.
    EXPECT_EQ(ParseStore(b.Bytes()).values, b.store.values());
    const auto lines = b.log.TakeNew();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, "progress pasted: COINS 35 -> 500, HOMOPHONES LEVEL 1 -> 10");

    // A refused code and a code with nothing new write nothing.
    const std::string before = b.Bytes();
    // Set in memory and deliberately not saved. If either paste below saved the store, even
    // without changing a value, this key would appear in the bytes.
    b.store.SetInt("UNSAVED", 1);
    // The last character is cut off, so this code is refused; the next line pastes the whole code
    // again, whose values the store already has.
    ApplyProgressPaste(CheckProgressCode(code.substr(0, code.size() - 1), b.store, BuiltInGameTypes()), b.store, b.log);
    ApplyProgressPaste(CheckProgressCode(code, b.store, BuiltInGameTypes()), b.store, b.log);
    EXPECT_EQ(b.Bytes(), before);
}

TEST(ProgressTransfer, APasteInACopyThatCannotSaveSaysItIsNotSaved) {
    FreshStore a;
    a.store.SetInt(Progress::KEY_TOTAL_COIN, 500);
    const std::string code = ExportProgressCode(a.store, BuiltInGameTypes());
    // A backend whose lock is held elsewhere. Its Write reports success, so the "not saved"
    // message has to come from the lock and not from a failed write.
    struct Elsewhere final : StoreBackend {
        ReadResult Read(std::string&, std::string&) override { return ReadResult::Missing; }
        bool Write(const std::string&, std::string&) override { return true; }
        bool KeepAside(const std::string&, std::string&, std::string&) override { return true; }
        std::string Describe() const override { return "held"; }
        LockResult Lock(std::string&) override { return LockResult::Elsewhere; }
    } backend;
    Log log;
    Store store(backend, log);
    store.Load();
    // Drops whatever loading logged, so that the lines taken later belong to the paste alone.
    log.TakeNew();
    ApplyProgressPaste(CheckProgressCode(code, store, BuiltInGameTypes()), store, log);
    // The values are still raised in memory although nothing reaches the backend; the log line is
    // a warning so that the player can learn the progress will not last.
    EXPECT_EQ(store.GetInt(Progress::KEY_TOTAL_COIN), 500) << "it plays on with the pasted progress";
    const auto lines = log.TakeNew();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, LogLevel::Warning);
    EXPECT_EQ(lines[0].text, "progress pasted for this run only, not saved: COINS 0 -> 500");
}

TEST(ProgressTransfer, APasteOnlyRaisesAndListsWhatRises) {
    // Values in key order: coins, then each type's level and done flag, then levels solved.
    struct Case {
        const char* what;
        ProgressValues store, code, after;
        const char* summary;  // "" when nothing rises
    };
    // Every key is decided by itself, by taking the larger number. In the second case coins go
    // from 35 to 500 while level 3 stays because the code has 0, so the result is a mix that
    // neither side had.
    const Case cases[] = {
        {"a fresh code onto a store that is further: nothing lowers",
         {500, 343, 1, 0, 0, 0, 0, 11},
         {0, 0, 0, 0, 0, 0, 0, 0},
         {500, 343, 1, 0, 0, 0, 0, 11},
         ""},
        {"each key takes the further of the two",
         {35, 3, 0, 0, 0, 5, 0, 2},
         {500, 0, 0, 41, 0, 2, 0, 9},
         {500, 3, 0, 41, 0, 5, 0, 9},
         "COINS 35 -> 500, HOMOPHONES LEVEL 1 -> 42, LEVELS SOLVED 2 -> 9"},
        {"a type finished on the other device arrives done",
         {0, 10, 0, 0, 0, 0, 0, 10},
         {0, 343, 1, 0, 0, 0, 0, 3},
         {0, 343, 1, 0, 0, 0, 0, 10},
         "ANTONYMS LEVEL 11 -> 344, ANTONYMS ALL DONE NO -> YES"},
        {"the same progress: nothing to change",
         {7, 1, 0, 2, 0, 3, 0, 4},
         {7, 1, 0, 2, 0, 3, 0, 4},
         {7, 1, 0, 2, 0, 3, 0, 4},
         ""},
    };
    for (const Case& c : cases) {
        FreshStore b;
        for (size_t i = 0; i < Keys().size(); ++i) b.store.SetInt(Keys()[i].key, c.store[i]);
        // Saves the starting state, so that the check of the saved bytes also holds in the cases
        // where the paste changes nothing and writes nothing.
        b.store.Save();
        std::vector<std::string> told;
        const ProgressPaste p = CheckProgressCode(EncodeProgress(c.code), b.store, BuiltInGameTypes());
        ASSERT_TRUE(p.decoded.ok()) << c.what << ": " << p.decoded.message;
        EXPECT_EQ(p.summary(), c.summary) << c.what;
        // The callback collects the key of each value written.
        ApplyProgressPaste(p, b.store, b.log, [&told](const std::string& k) { told.push_back(k); });
        // Checks the values in memory first, then those read back from the saved bytes: a paste
        // that forgot to save would pass the first check and fail the second.
        EXPECT_EQ(ProgressValuesOf(Keys(), b.store.values()), c.after) << c.what;
        EXPECT_EQ(ProgressValuesOf(Keys(), ParseStore(b.Bytes()).values), c.after) << c.what << ": saved";
        // Every key written is told, so the HUD's coins follow at once.
        std::vector<std::string> rose;
        // Gathers the keys whose value should have risen, in key order. Comparing the whole lists
        // also requires the callbacks to come in that order, once per key, and none for unchanged
        // keys.
        for (size_t i = 0; i < Keys().size(); ++i)
            if (c.after[i] != c.store[i]) rose.push_back(Keys()[i].key);
        EXPECT_EQ(told, rose) << c.what;
    }
}

TEST(ProgressTransfer, CodesOfStatesTheGameNeverMakesAreRefused) {
    struct Case {
        const char* what;
        ProgressValues code;
        // When given, these counts take the place of the table's, in type order. The same level
        // can then be valid for one list and past the end of another.
        std::vector<std::int32_t> lists;  // the lists this program loaded; empty: the table's counts
        CodeProblem problem;
        const char* messageHas;
    };
    // A done flag is accepted only together with the last level of its type. With 465 homophones
    // the last index is 463 + 1 = 464, so done at 463 is refused. With a list of ten, index 9 is
    // the end and passes, while index 100, shown as level 101, is out of range.
    const Case cases[] = {
        {"done at the first level",
         {0, 0, 1, 0, 0, 0, 0, 0},
         {},
         CodeProblem::Impossible,
         "ANTONYMS ALL DONE AT LEVEL 1 OF 344"},
        {"done one short of the end",
         {0, 0, 0, 463, 1, 0, 0, 0},
         {},
         CodeProblem::Impossible,
         "HOMOPHONES ALL DONE AT LEVEL 464"},
        {"a level past a ten-line list",
         {0, 100, 0, 0, 0, 0, 0, 0},
         {10, 465, 301},
         CodeProblem::OutOfRange,
         "ANTONYMS LEVEL 101 (THIS GAME HAS 10)"},
        {"done at a ten-line list's end", {0, 9, 1, 0, 0, 0, 0, 0}, {10, 465, 301}, CodeProblem::None, ""},
        {"done at the end of the table's list", {0, 343, 1, 0, 0, 300, 1, 2}, {}, CodeProblem::None, ""},
    };
    for (const Case& c : cases) {
        FreshStore b;
        b.store.SetInt(Progress::KEY_TOTAL_COIN, 9);
        b.store.Save();
        // The coins saved above give the backend some contents, so an unwanted write would show as
        // a difference.
        const std::string before = b.Bytes();
        const ProgressPaste p = CheckProgressCode(EncodeProgress(c.code), b.store, BuiltInGameTypes(), c.lists);
        EXPECT_EQ(p.decoded.problem, c.problem) << c.what << ": " << p.decoded.message;
        EXPECT_NE(p.decoded.message.find(c.messageHas), std::string::npos) << c.what << ": " << p.decoded.message;
        // An accepted code has nothing more to check here; the rest is about refused codes leaving
        // the saved bytes alone.
        if (c.problem == CodeProblem::None) continue;
        ApplyProgressPaste(p, b.store, b.log);
        EXPECT_EQ(b.Bytes(), before) << c.what << ": a refused code wrote";
    }
}

TEST(ProgressCode, Crc32IsTheStandardOne) {
    // These nine digits are the customary check input for CRC-32, and this is the published
    // result. A wrong polynomial, bit order, starting value or final inversion would give another
    // number.
    EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(Crc32(""), 0u);
}

}  // namespace pt
