// The one start-up every front-end goes through.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "screens/Notice.h"
#include "platform/app.h"
#include "platform/levels.h"
#include "platform/script/script_platform.h"

namespace pt {

namespace {

// A store another copy of the game holds: read it, never write it.
class HeldElsewhere final : public StoreBackend {
public:
    // The read succeeds although the lock is held elsewhere, so the test can tell a store that may
    // not be written from one that could not be read.
    ReadResult Read(std::string& bytes, std::string&) override {
        bytes = "pairtrace-store 1\nCOINS=75\nend\n";
        return ReadResult::Ok;
    }
    bool Write(const std::string&, std::string&) override {
        // A write is counted and reported as done, so an unwanted one raises no error and shows up
        // in this counter alone.
        ++writes;
        return true;
    }
    bool KeepAside(const std::string&, std::string&, std::string&) override { return false; }
    std::string Describe() const override { return "the other copy's store"; }
    LockResult Lock(std::string&) override { return LockResult::Elsewhere; }
    int writes = 0;
};

// Searches the engine's roots for the notice's name and returns the Text among its children, or
// null when no root has that name. The pointer is borrowed, so look it up again once a frame has
// ended.
const Text* NoticeText(Engine& e) {
    for (const auto& root : e.roots())
        if (root->name == kPlayerNoticeName) return root->GetInChildren<Text>();
    return nullptr;
}

}  // namespace

TEST(App, ACopyRefusedTheStoreSaysSoWhereItsFrontEndAsks) {
    struct Case {
        const char* otherCopyIn;
        const char* notice;  // null: none on screen
    };
    const Case cases[] = {
        {nullptr, nullptr},  // the headless driver
        {"TAB", "PROGRESS IS NOT BEING SAVED: PAIRTRACE IS ALREADY OPEN IN ANOTHER TAB."},
        {"WINDOW", "PROGRESS IS NOT BEING SAVED: PAIRTRACE IS ALREADY OPEN IN ANOTHER WINDOW."},
    };
    const GameCatalog catalog = BuiltInCatalog();
    for (const Case& c : cases) {
        auto backend = std::make_unique<HeldElsewhere>();
        // Taken before the move below: moving the unique_ptr hands over the same object, so this
        // reference still reaches the counter while the new owner keeps it.
        HeldElsewhere& store = *backend;
        ScriptPlatform platform(std::move(backend));
        // Declared ahead of the app because the sink keeps a reference to it; locals die in
        // reverse order, so the list outlives the app that logs into it.
        std::vector<std::string> heard;
        AppSetup setup;
        setup.otherCopyIn = c.otherCopyIn;
        // The sink is there before the store is read: the refusal reaches it.
        setup.logSink = [&heard](const LogLine& l) {
            heard.push_back(std::string(1, LevelLetter(l.level)) + " " + l.text);
        };
        App app(platform, catalog, std::move(setup));
        Engine& e = app.engine();
        const std::string which = c.otherCopyIn ? c.otherCopyIn : "no notice";
        EXPECT_TRUE(e.store().lockedOut()) << which;
        EXPECT_EQ(e.store().GetInt("COINS"), 75) << which << ": the other copy's progress is read";
        // Fatal on failure, since the next line indexes heard[0]. Exactly one entry also means the
        // refusal is not logged twice.
        ASSERT_EQ(heard.size(), 1u) << which;
        // rfind from position 0 can match only at the start, which makes this a prefix test:
        // whatever the message says after these words is left open.
        EXPECT_EQ(heard[0].rfind("E store: the other copy's store is in use by another copy", 0), 0u) << heard[0];
        const Text* notice = NoticeText(e);
        if (c.notice) {
            ASSERT_NE(notice, nullptr) << which;
            EXPECT_EQ(notice->text(), c.notice);
        } else {
            EXPECT_EQ(notice, nullptr) << which;
        }
        // It plays on: the first screen comes up, and nothing is written.
        app.ShowFirstScreen();
        e.EndFrame();
        EXPECT_EQ(e.currentScene(), kTitleSceneName) << which;
        EXPECT_EQ(store.writes, 0) << which;
    }
}

// A store whose file and saves a test controls.
class Scripted final : public StoreBackend {
public:
    // Plays the file on disk: Read returns it and a successful Write replaces it, while a failed
    // one leaves the old contents in place.
    std::string file = "pairtrace-store 1\nCOINS=5\nend\n";
    bool writesFail = false;
    ReadResult Read(std::string& bytes, std::string&) override {
        bytes = file;
        return ReadResult::Ok;
    }
    bool Write(const std::string& bytes, std::string& error) override {
        if (writesFail) {
            error = "No space left on device";
            return false;
        }
        file = bytes;
        return true;
    }
    bool KeepAside(const std::string&, std::string&, std::string&) override { return true; }
    std::string Describe() const override { return "scripted"; }
};

TEST(App, ProgressThatDoesNotReachItsFileIsSaidOnScreenUntilItDoes) {
    const GameCatalog catalog = BuiltInCatalog();
    // A newer program's store: the notice from the start, in every front-end.
    {
        auto backend = std::make_unique<Scripted>();
        // Changed while backend still owns the store, as it is null after the move. The header
        // number is 2 instead of 1 and the rest matches the default, so the number alone must
        // bring up the notice.
        backend->file = "pairtrace-store 2\nCOINS=5\nend\n";
        ScriptPlatform platform(std::move(backend));
        App app(platform, catalog, AppSetup{});
        const Text* notice = NoticeText(app.engine());
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->text(), "PROGRESS IS NOT BEING SAVED: IT WAS MADE BY A NEWER PAIRTRACE.");
    }
    // A save that fails: the notice shows at the end of that frame and goes once one lands.
    auto backend = std::make_unique<Scripted>();
    Scripted& store = *backend;
    ScriptPlatform platform(std::move(backend));
    App app(platform, catalog, AppSetup{});
    Engine& e = app.engine();
    EXPECT_EQ(NoticeText(e), nullptr) << "a sound store shows nothing";
    store.writesFail = true;
    e.store().SetInt("COINS", 9);
    e.store().Save();
    e.EndFrame();
    const Text* notice = NoticeText(e);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->text(), "PROGRESS COULD NOT BE SAVED: TRYING AGAIN AT THE NEXT CHANGE.");
    store.writesFail = false;
    e.store().SetInt("COINS", 10);
    e.store().Save();
    e.EndFrame();
    e.EndFrame();
    EXPECT_EQ(NoticeText(e), nullptr) << "the notice stayed after a save landed";
    EXPECT_NE(store.file.find("COINS=10"), std::string::npos);
}

TEST(App, TheSeedAndTheScreenAreTheFrontEnds) {
    const GameCatalog catalog = BuiltInCatalog();
    // Builds a platform and an app afresh on each call, over a store held in memory, so equal
    // draws have to come from the seed.
    auto draws = [&](std::uint64_t seed) {
        ScriptPlatform platform(std::make_unique<MemoryStoreBackend>());
        AppSetup setup;
        setup.seed = seed;
        setup.screen = {1080, 1920, 480};
        App app(platform, catalog, std::move(setup));
        EXPECT_EQ(app.engine().screen().width, 1080);
        EXPECT_EQ(app.engine().screen().height, 1920);
        std::vector<int> out;
        for (int i = 0; i < 8; ++i) out.push_back(app.engine().random().Range(0, 1000000));
        return out;
    };
    EXPECT_EQ(draws(42), draws(42));
    // The vectors differ if one of the eight draws does, so a single chance match does not fail
    // the test.
    EXPECT_NE(draws(42), draws(43));
}

}  // namespace pt
