// The wake-up rule the window and the page sleep on.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/tween.h"
#include "fixture.h"

namespace pt {

namespace {

// An engine with nothing to do: its first frame drawn, nothing queued.
void Settle(Engine& e) {
    e.Tick(0);
    if (e.needsRedraw()) e.Render();
}

}  // namespace

TEST(Wake, WhatWaitsForAFramesEndWantsOneNow) {
    struct Case {
        const char* what;
        std::function<void(Engine&)> cause;
    };
    const Case cases[] = {
        {"a redraw", [](Engine& e) { e.MarkDirty(); }},
        {"a post from another thread", [](Engine& e) { e.Post([] {}); }},
        {"a scene load",
         [](Engine& e) {
             e.RegisterScene("Empty", [](Engine&) {});
             e.LoadScene("Empty");
         }},
        {"a save",
         [](Engine& e) {
             e.store().SetInt("COINS", 5);
             e.store().Save();
         }},
    };
    for (const Case& c : cases) {
        test::EngineFixture f;
        Engine& e = f.engine;
        Settle(e);
        ASSERT_FALSE(e.NextWake().now) << "a settled engine, before " << c.what;
        c.cause(e);
        EXPECT_TRUE(e.NextWake().now) << c.what;
        // One frame carries it out, and the engine sleeps again.
        Settle(e);
        const Engine::Wake after = e.NextWake();
        EXPECT_FALSE(after.now) << "after the frame that carried out " << c.what;
        EXPECT_EQ(after.at, -1) << c.what;
    }
}

TEST(Wake, ATaskWakesItWhenDueAndNothingElseDoes) {
    test::EngineFixture f;
    Engine& e = f.engine;
    Settle(e);
    EXPECT_EQ(e.NextWake().at, -1);
    GameObject* owner = e.CreateObject("owner");
    Settle(e);
    e.StartTask(owner, 2.5, [] {});
    e.StartTask(owner, 0.75, [] {});
    Engine::Wake w = e.NextWake();
    EXPECT_FALSE(w.now);
    EXPECT_DOUBLE_EQ(w.at, 0.75);
    // Its owner gone, the task is too: nothing to wake for.
    e.Destroy(owner);
    Settle(e);
    w = e.NextWake();
    EXPECT_FALSE(w.now);
    EXPECT_EQ(w.at, -1);
}

TEST(Wake, AFrontEndThatSleepsOnItSeesAMotionToItsEnd) {
    // A loop that runs a frame only when the rule says, as the window and the page do.
    test::EngineFixture f;
    Engine& e = f.engine;
    GameObject* o = e.CreateObject("shaker");
    Settle(e);
    std::vector<float> applied;
    Tween::Start(o, "shake", 0.3f, [&](float p) { applied.push_back(p); });
    double now = e.time();
    int frames = 0;
    while (!Tween::RunningNow().empty()) {
        const Engine::Wake w = e.NextWake();
        ASSERT_TRUE(w.now || w.at >= 0) << "asleep with a motion running, frame " << frames;
        if (!w.now) {
            EXPECT_LE(w.at, now + Tween::kFrame + 1e-9) << "a motion steps every frame";
            now = std::max(now, w.at);
        }
        e.Tick(now);
        if (e.needsRedraw()) e.Render();
        ASSERT_LT(++frames, 100) << "the motion never ended";
    }
    ASSERT_FALSE(applied.empty());
    EXPECT_EQ(applied.back(), 1.f);
    EXPECT_NEAR(now, 0.3, 1e-6);
    Settle(e);
    EXPECT_FALSE(e.NextWake().now);
    EXPECT_EQ(e.NextWake().at, -1);
}

}  // namespace pt
