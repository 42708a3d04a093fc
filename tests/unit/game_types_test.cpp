// The game-type table drives the home screen, the puzzle and the checks: a fourth row
// with its level file is a fourth game, with no other change.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Meanings.h"
#include "platform/levels.h"
#include "puzzle/Level.h"
#include "platform/script/session.h"
#include "scenes/Scenes.h"

namespace pt {

namespace {

// Types, levels and meanings are matched by index, so each list gets one entry and all three land
// at index 3. The meanings entry is empty but keeps the lists in step.
GameCatalog FourTypes() {
    GameCatalog c = BuiltInCatalog();
    // The plural appears in the level headings, the singular in the prompt and the dialog's title.
    // The 2 must equal the number of pairs in rhymes.txt below.
    c.types.push_back({"rhymes", "RHYMES", "RHYME", 2, "btnRhyme", "CAT  -  HAT",
                       "A WORD THAT ENDS WITH THE SAME SOUND. EX: THE RHYME OF CAT IS HAT."});
    c.levels.push_back({"rhymes.txt", "cat-hat\nmoon-spoon\n", ""});
    c.meanings.push_back({"rhymes.meanings", "", ""});
    return c;
}

// Runs the script lines in order and returns the state after the last one. A line that fails is
// reported and the rest still run; gtest's ASSERT macros cannot be used in a function that returns
// a value.
nlohmann::json Lines(ScriptSession& s, const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) {
        out.clear();
        EXPECT_TRUE(s.RunLine(l, 1, out)) << l << ": " << out;
    }
    // The dump must stand alone in out, or the parse would fail.
    out.clear();
    s.RunLine("dump", 1, out);
    return nlohmann::json::parse(out);
}

}  // namespace

// The program carries each level's other right answers on its line (a smaller text to
// ship); parted again, they are the files' own: the levels byte for byte, the answers
// line for line.
TEST(GameTypes, TheBuiltInCopiesAreTheLevelFolder) {
    const GameCatalog built = BuiltInCatalog();
    const GameCatalog files = CatalogFromDir(std::string(PT_FIXTURES) + "/../../data/levels");
    ASSERT_EQ(built.types.size(), files.types.size());
    // Returns the non-empty lines sorted, so blank lines, a missing last line break and the order
    // of lines make no difference: b, a blank line and a come back as a, b.
    const auto lines = [](const std::string& text) {
        std::vector<std::string> out;
        for (size_t at = 0; at < text.size();) {
            size_t end = text.find('\n', at);
            if (end == std::string::npos) end = text.size();
            if (end > at) out.push_back(text.substr(at, end - at));
            // After a last line without a break this lands one past the size, which ends the loop.
            at = end + 1;
        }
        std::sort(out.begin(), out.end());
        return out;
    };
    for (size_t i = 0; i < built.types.size(); ++i) {
        ASSERT_TRUE(files.levels[i].error.empty()) << files.levels[i].error;
        EXPECT_EQ(built.levels[i].text, files.levels[i].text) << built.types[i].id;
        // Without this check, two empty texts would pass the comparison below.
        EXPECT_FALSE(files.also[i].text.empty()) << built.types[i].id;
        EXPECT_EQ(lines(built.also[i].text), lines(files.also[i].text)) << built.types[i].id;
    }
}

TEST(GameTypes, TheShippedTableAndItsLevelFiles) {
    const GameCatalog c = BuiltInCatalog();
    // Stops the test on any other count, since the loop reads indexes 0 to 2 in each list.
    ASSERT_EQ(c.types.size(), 3u);
    ASSERT_EQ(c.levels.size(), 3u);
    const char* ids[] = {"antonyms", "homophones", "synonyms"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(c.types[i].id, ids[i]);
        EXPECT_EQ(c.levels[i].name, std::string(ids[i]) + ".txt");
        EXPECT_TRUE(c.levels[i].error.empty()) << c.levels[i].error;
        EXPECT_FALSE(c.levels[i].text.empty());
        // Every level of the shipped lists has its meanings built in.
        const std::vector<std::string> lines = ReadLevelLines(c.levels[i]);
        size_t levels = 0;
        for (const std::string& line : lines) {
            if (line.empty()) continue;
            ++levels;
            // The pair is split at its first dash: bad-good is looked up as bad and good.
            const size_t dash = line.find('-');
            const auto pm = Meanings::Lookup(c.meanings[i].text, line.substr(0, dash), line.substr(dash + 1));
            ASSERT_TRUE(pm) << ids[i] << ": " << line;
            EXPECT_FALSE(pm->source.empty() || pm->answer.empty()) << line;
        }
        // The table's count must equal the non-empty lines of the file. A larger one would let a
        // level number point past the end of the list.
        EXPECT_EQ(levels, static_cast<size_t>(c.types[i].levelCount));
    }
    // This wording goes into the warning about a stored type out of range. The last index is
    // joined with "or", and a single one stands alone.
    EXPECT_EQ(TypeIndexRange(3), "0, 1 or 2");
    EXPECT_EQ(TypeIndexRange(4), "0, 1, 2 or 3");
    EXPECT_EQ(TypeIndexRange(1), "0");
}

TEST(Meanings, LookupSkipsNotesAndBrokenLines) {
    // Tabs part the fields. The bad-good line ends in a carriage return, which must not stay on
    // the answer, and the semicolon in the last line is plain text.
    const std::string text =
        "# notes\nbad-good\tof poor quality\tof high quality\r\nhot-cold\tvery warm\n"
        "up-down\t\tlower\ntwo-too\tthe number 2\talso; more than enough\n";
    ASSERT_TRUE(Meanings::Lookup(text, "bad", "good"));
    EXPECT_EQ(Meanings::Lookup(text, "bad", "good")->answer, "of high quality");
    EXPECT_EQ(Meanings::Lookup(text, "two", "too")->source, "the number 2");
    EXPECT_FALSE(Meanings::Lookup(text, "hot", "cold")) << "two fields only";
    EXPECT_FALSE(Meanings::Lookup(text, "up", "down")) << "an empty meaning";
    EXPECT_FALSE(Meanings::Lookup(text, "good", "bad")) << "pairs are read one way";
}

TEST(Meanings, AMeaningLongerThanAPanelShowsIsRefusedWithItsLine) {
    // The limit itself, 200 characters, is still accepted; one more is refused.
    const std::string ok(Meanings::kMaxChars, 'a');
    const std::string tooLong(Meanings::kMaxChars + 1, 'b');
    const std::string text = "# notes\nbad-good\t" + ok + "\tof high quality\nhot-cold\tvery warm\t" + tooLong +
                             "\nup-down\t" + std::string(1 << 20, 'c') + "\tlower\n";
    std::string error;
    // Overlong lines elsewhere in the text do not disturb a good pair, and error stays empty.
    ASSERT_TRUE(Meanings::Lookup(text, "bad", "good", &error));
    EXPECT_EQ(error, "");
    EXPECT_FALSE(Meanings::Lookup(text, "hot", "cold", &error));
    EXPECT_EQ(error, "line 3: a meaning of 201 characters; at most 200");
    EXPECT_FALSE(Meanings::Lookup(text, "up", "down", &error));
    EXPECT_EQ(error, "line 4: a meaning of 1048576 characters; at most 200");
}

TEST(Meanings, LookupMatchesTheWholePairNotAPrefix) {
    // The longer pair stands first, so a lookup that compared only the start, bad-good, would
    // return "moral excellence".
    const std::string text =
        "bad-goodness\tof poor quality\tmoral excellence\n"
        "bad-good\tof poor quality\tof high quality\n"
        "ba-good\tnot a word\tnot a word\n";
    const auto p = Meanings::Lookup(text, "bad", "good");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->answer, "of high quality");
    // A key cut short on either side must find nothing: goo is only the start of good, and b only
    // the start of bad.
    EXPECT_FALSE(Meanings::Lookup(text, "bad", "goo"));
    EXPECT_FALSE(Meanings::Lookup(text, "b", "good"));
}

TEST(GameTypes, AFourthRowIsOnTheHomeScreenAndPlays) {
    ScriptSession s(Options{}, nullptr, FourTypes());
    nlohmann::json d = Lines(s, {"load HomeScene"});
    // Four buttons, one above the other, none overlapping, all on screen.
    Engine& e = s.engine();
    // Brings the layout up to date before the buttons' rects are read.
    e.EnsureLayout();
    std::vector<Rect> rects;
    for (const char* name : {"btnAnto", "btnHomo", "btnSyno", "btnRhyme"}) {
        GameObject* o = nullptr;
        // The button may sit under any root. The first match is kept and the remaining roots are
        // passed over.
        for (const auto& r : e.roots())
            if (!o) o = r->FindChild(name);
        ASSERT_NE(o, nullptr) << name;
        rects.push_back(o->rect()->rect);
    }
    // The names run from the top button down and y grows upwards, so the top edge of each button
    // may reach the bottom edge of the one before but not pass it.
    for (size_t i = 0; i < rects.size(); ++i) {
        EXPECT_GE(rects[i].y, 0.f);
        EXPECT_LE(rects[i].y + rects[i].h, static_cast<float>(e.screen().height));
        if (i > 0) {
            EXPECT_LE(rects[i].y + rects[i].h, rects[i - 1].y) << "button " << i << " overlaps the one above";
        }
    }

    // The click stores the row's index, 3, and opens its first level. The texts then come from the
    // new row and from the pair cat-hat.
    d = Lines(s, {"click HomeScene.btnRhyme"});
    EXPECT_EQ(d["scene"], "GameScene");
    EXPECT_EQ(d["store"]["GAME_TYPE"], 3);
    EXPECT_EQ(d["texts"]["GameFace.txtGType"], "RHYMES-LEVEL 1/2");
    EXPECT_EQ(d["texts"]["GameScene.txtSliding"], "Find the RHYME of 'CAT'");
    EXPECT_EQ(d["texts"]["Requests.txtTitle"], "RHYME");
    EXPECT_EQ(d["texts"]["Requests.txtContent"], "A WORD THAT ENDS WITH THE SAME SOUND. EX: THE RHYME OF CAT IS HAT.");

    d = Lines(s, {"click Requests.btnOK", "trace hat", "wait 2.5"});
    // The store counts levels from 0, so 1 means the second level, while the heading counts from
    // 1.
    EXPECT_EQ(d["store"]["CURRENT_LEVEL_3"], 1);
    EXPECT_EQ(d["texts"]["Success.txtGType"], "RHYMES");
    // Tracing spoon solves the last of the two levels, so the done flag is set and the next button
    // leads home instead of to a third level.
    d = Lines(s, {"click Success.btnNext", "trace spoon", "wait 2.5"});
    EXPECT_EQ(d["store"]["DONE_ALL_3"], 1);
    EXPECT_EQ(d["texts"]["Success.txtConent"], "moon vs. spoon. YOU'VE DONE ALL THE LEVELS FOR THIS PART.");
    d = Lines(s, {"click Success.btnNext"});
    EXPECT_EQ(d["scene"], "HomeScene");

    // Index 3 is now in range; 4 is not, and the warning names the four valid ones.
    d = Lines(s, {"set GAME_TYPE 4", "load GameScene"});
    EXPECT_EQ(d["log"][0], "W stored game type 4 is not 0, 1, 2 or 3; playing type 0");
}

// A front-end that fetches meanings later (the browser) is asked for a type's meanings
// when a level of it opens without them, and the panel shows what arrived by then.
TEST(Meanings, ALevelOpenedWithoutThemAsksForThemOnce) {
    GameCatalog catalog = BuiltInCatalog();
    // Copied before the text is cleared, so that the hook can put it back.
    const std::string antonyms = catalog.meanings[0].text;
    catalog.meanings[0].text.clear();
    std::vector<std::int32_t> asked;
    SceneHooks hooks;
    // The hook fills the same catalog the scenes read from, so the text is there by the time the
    // level is solved. catalog and asked are declared before the session and so outlive it.
    hooks.meaningsWanted = [&](std::int32_t type) {
        asked.push_back(type);
        catalog.meanings[static_cast<size_t>(type)].text = antonyms;  // as if fetched at once
    };
    Options o;
    o.seed = 1;
    ScriptSession s(o);
    // Registers the game scenes with this catalog and these hooks, which has to happen before the
    // first load for the request to be seen.
    RegisterGameScenes(s.engine(), catalog, hooks);
    nlohmann::json d = Lines(s, {"load GameScene", "click Requests.btnOK", "trace good", "wait 2.5"});
    EXPECT_EQ(asked, (std::vector<std::int32_t>{0}));
    EXPECT_EQ(d["texts"]["Success.txtMeaning"],
              "BAD: having undesirable or negative qualities\nGOOD: having desirable or positive qualities");
    // Here now: the next level asks no more, nor does a type whose meanings were built in.
    Lines(s, {"load GameScene", "set GAME_TYPE 1", "load GameScene"});
    EXPECT_EQ(asked, (std::vector<std::int32_t>{0}));

    // Nothing came: the level completes without meanings, and the next one asks again.
    catalog.meanings[0].text.clear();
    // Starts the record afresh, so the final list counts only the requests made from here on.
    asked.clear();
    hooks.meaningsWanted = [&](std::int32_t type) { asked.push_back(type); };
    // Registering again puts the new hook to use. It records the request but leaves the text
    // empty.
    RegisterGameScenes(s.engine(), catalog, hooks);
    // Type 0 moved on when its first level was solved above, so this load opens the second.
    d = Lines(s, {"set GAME_TYPE 0", "load GameScene", "trace go", "wait 2.5"});  // level 2: come-go
    EXPECT_EQ(d["texts"]["Success.txtConent"], "come vs. go");
    EXPECT_EQ(d["texts"]["Success.txtMeaning"], "");
    Lines(s, {"load GameScene"});
    // One request comes from the load that opened come-go and one from the load after it: a
    // request that brought no text does not stop the next.
    EXPECT_EQ(asked, (std::vector<std::int32_t>{0, 0}));
}

}  // namespace pt
