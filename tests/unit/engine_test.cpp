/*
 * Drives a headless engine by hand: a test passes Tick the absolute time of each frame in seconds,
 * and calls EndFrame itself where a scene has to change. Each test builds its own engine, so no
 * state passes between them. Tasks, posts and probes append to a vector owned by the test, and the
 * order found there is what gets checked. Positions count on a 750x1334 screen with its centre at
 * (375, 667) and y growing upwards.
 */
#include <gtest/gtest.h>

#include <thread>

#include "fixture.h"

namespace pt {

namespace {
// Writes the pointer events its object gets to the test's list. The list must be set before the
// first event, since the handlers use the pointer unchecked.
struct Probe final : public PointerHandler {
    std::vector<std::string>* events = nullptr;
    void OnPointerDown() override { events->push_back("down " + gameObject->name); }
    void OnPointerEnter() override { events->push_back("enter " + gameObject->name); }
    void OnPointerUp() override { events->push_back("up " + gameObject->name); }
    const char* ClassName() const override { return "Probe"; }
};

// A scene builder can set events only after Add has returned, so this relies on Awake being called
// later than Add.
struct Lifecycle final : public Behaviour {
    std::vector<std::string>* events = nullptr;
    void Awake() override { events->push_back("awake " + gameObject->name); }
    void Start() override { events->push_back("start " + gameObject->name); }
    const char* ClassName() const override { return "Lifecycle"; }
};

// centre is an offset from the middle of the parent, or of the screen for a null parent: {200, 0}
// lands at (575, 667).
GameObject* Box(Engine& e, GameObject* parent, const char* name, Vec2 centre, Vec2 size) {
    GameObject* o = e.CreateObject(name, parent);
    o->Add<RectTransform>()->Place({0.5f, 0.5f}, centre, size);
    return o;
}
}  // namespace

// The task of b would fall due at 0.2, but b is destroyed before the first frame, so 99 must not
// show up. A task with a null owner has no object to die with and still runs.
TEST(Engine, TimedTasksRunInDueOrderAndDieWithTheirOwner) {
    test::EngineFixture f;
    Engine& e = f.engine;
    std::vector<int> ran;
    GameObject* a = e.CreateObject("a");
    GameObject* b = e.CreateObject("b");
    e.StartTask(a, 0.5, [&] { ran.push_back(2); });
    e.StartTask(a, 0.1, [&] { ran.push_back(1); });
    e.StartTask(b, 0.2, [&] { ran.push_back(99); });
    e.StartTask(nullptr, 0.3, [&] { ran.push_back(3); });
    e.Destroy(b);
    for (int frame = 1; frame <= 60; ++frame) e.Tick(frame / 60.0);
    EXPECT_EQ(ran, (std::vector<int>{1, 3, 2}));
}

TEST(Engine, TasksDueAtTheSameMomentRunInTheOrderTheyWereStarted) {
    test::EngineFixture f;
    Engine& e = f.engine;
    std::vector<int> ran;
    GameObject* a = e.CreateObject("a");
    // Started at different times, due at the same one; and a crowd due together.
    e.StartTask(a, 1.0, [&] { ran.push_back(1); });
    // Moves the clock to 0.5, so a delay of 0.5 now falls due at 1.0 like the first task. These
    // values are exact in binary, so the times truly tie.
    e.Tick(0.5);
    e.StartTask(nullptr, 0.5, [&] { ran.push_back(2); });
    // Owners alternate between a and none, so running the tasks grouped by owner would give a
    // wrong order.
    for (int i = 3; i <= 8; ++i) e.StartTask(i % 2 ? a : nullptr, 0.5, [&ran, i] { ran.push_back(i); });
    e.Tick(1.0);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(Engine, ATaskFallsDueOnTheFrameThatReachesItsTime) {
    test::EngineFixture f;
    Engine& e = f.engine;
    GameObject* a = e.CreateObject("a");
    double at = -1;
    e.StartTask(a, 2.5, [&] { at = e.time(); });
    // Frame 149 is at about 2.483, still short of 2.5; frame 150 is at exactly 2.5, and a task due
    // at the frame's own time must run in that frame.
    for (int frame = 1; frame <= 149; ++frame) e.Tick(frame / 60.0);
    EXPECT_LT(at, 0);
    e.Tick(150 / 60.0);
    EXPECT_DOUBLE_EQ(at, 2.5);
}

TEST(Engine, SceneLoadsAtFrameEndCreatingEverythingBeforeAnyStart) {
    test::EngineFixture f;
    Engine& e = f.engine;
    std::vector<std::string> ev;
    GameObject* keep = nullptr;
    // keep is made by the launch setup and not by the builder of S, and DontDestroyOnLoad carries
    // it through the reload below.
    e.SetLaunchSetup([&](Engine& eng) {
        keep = eng.CreateObject("keep");
        eng.DontDestroyOnLoad(keep);
    });
    e.RegisterScene("S", [&](Engine& eng) {
        for (const char* n : {"x", "y"}) {
            auto* l = eng.CreateObject(n)->Add<Lifecycle>();
            l->events = &ev;
        }
    });
    // LoadScene only notes the request; Awake and Start run within EndFrame.
    e.LoadScene("S");
    EXPECT_TRUE(ev.empty());
    e.EndFrame();
    EXPECT_EQ(ev, (std::vector<std::string>{"awake x", "awake y", "start x", "start y"}));
    const size_t roots = e.roots().size();
    e.LoadScene("S");
    e.EndFrame();
    EXPECT_EQ(e.roots().size(), roots);  // the old scene's objects are gone, the persistent one stays
    EXPECT_FALSE(keep->destroyed);
    // An unknown name must leave the current scene in place.
    e.LoadScene("Nope");
    e.EndFrame();
    EXPECT_EQ(e.currentScene(), "S");
}

TEST(Engine, TapsReachTheTopmostTargetAndClicksNeedReleaseOnTheSameButton) {
    test::EngineFixture f;
    Engine& e = f.engine;
    std::vector<std::string> ev;
    int clicks = 0;
    GameObject* cell = Box(e, nullptr, "cell", {0, 0}, {100, 100});
    cell->Add<Probe>()->events = &ev;
    cell->Add<Button>()->AddListener([&] { ++clicks; });
    GameObject* other = Box(e, nullptr, "other", {200, 0}, {100, 100});
    other->Add<Probe>()->events = &ev;
    // 750x1334: the centre is (375, 667).
    e.PointerDown(375, 667);
    // The point is the middle of other, which spans x 525 to 625. It gets the enter, but the up
    // goes to cell, where the press began, and no click follows.
    e.PointerMove(575, 667);
    e.PointerUp(575, 667);
    EXPECT_EQ(ev, (std::vector<std::string>{"down cell", "enter other", "up cell"}));
    EXPECT_EQ(clicks, 0);
    e.PointerDown(375, 667);
    e.PointerUp(375, 667);
    EXPECT_EQ(clicks, 1);
    // A modal layer above swallows the tap.
    GameObject* dim = Box(e, nullptr, "dim", {0, 0}, {750, 1334});
    dim->layer = 10;
    // dim has no pointer handler; an image that is a raycast target on a higher layer is enough to
    // stop the tap.
    Image* img = dim->Add<Image>();
    img->raycastTarget = true;
    ev.clear();
    e.PointerDown(375, 667);
    e.PointerUp(375, 667);
    EXPECT_TRUE(ev.empty());
    EXPECT_EQ(clicks, 1);
    dim->SetActive(false);
    EXPECT_EQ(e.HitTest(375, 667), cell);
}

TEST(Engine, HitsFollowTheInheritedLayerThenTreeOrder) {
    test::EngineFixture f;
    Engine& e = f.engine;
    // Each object covers the whole screen, so draw order alone decides the hit. A layer of -1
    // takes the parent's layer, or 0 at the root.
    auto cover = [&](GameObject* parent, const char* name, int layer) {
        GameObject* o = Box(e, parent, name, {0, 0}, {750, 1334});
        o->layer = layer;
        o->Add<Image>()->raycastTarget = true;
        return o;
    };
    // Draws as B, C1 (layer 0), then A, A1, C (layer 5): A1 takes A's layer, C1 sets its own.
    GameObject* a = cover(nullptr, "A", 5);
    GameObject* a1 = cover(a, "A1", -1);
    cover(nullptr, "B", -1);
    GameObject* c = cover(nullptr, "C", 5);
    cover(c, "C1", 0);
    // Each step hides the previous winner and leaves it hidden. Hiding C takes its child C1 along,
    // so only B is left at the end.
    const std::vector<std::pair<GameObject*, const char*>> steps = {{nullptr, "C"}, {c, "A1"}, {a1, "A"}, {a, "B"}};
    for (const auto& [hide, top] : steps) {
        if (hide) hide->SetActive(false);
        GameObject* hit = e.HitTest(375, 667);
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->name, top);
    }
}

TEST(Engine, GridPlacesChildrenRowMajorFromTheTop) {
    test::EngineFixture f;
    Engine& e = f.engine;
    GameObject* grid = Box(e, nullptr, "grid", {0, 0}, {300, 300});
    auto* g = grid->Add<GridLayout>();
    g->cellSize = {100, 100};
    g->columns = 3;
    std::vector<GameObject*> cells;
    for (int i = 0; i < 9; ++i) {
        cells.push_back(e.CreateObject("c", grid));
        cells.back()->Add<RectTransform>();
    }
    // Cell 0 sits one cell left of and above the grid's centre, cell 8 one right and below. No
    // layout call comes first, so position() itself has to give laid-out values.
    const Vec3 first = cells[0]->rect()->position(), last = cells[8]->rect()->position();
    EXPECT_FLOAT_EQ(first.x, 375 - 100);
    EXPECT_FLOAT_EQ(first.y, 667 + 100);
    EXPECT_FLOAT_EQ(last.x, 375 + 100);
    EXPECT_FLOAT_EQ(last.y, 667 - 100);
}

TEST(Engine, PostsFromOtherThreadsRunOnTheNextFrameInOrder) {
    test::EngineFixture f;
    Engine& e = f.engine;
    std::vector<int> got;
    std::thread t([&] {
        for (int i = 0; i < 100; ++i) e.Post([&got, i] { got.push_back(i); });
    });
    // After the join all 100 posts have been made and no other thread touches got, which must stay
    // empty until Tick runs them.
    t.join();
    EXPECT_TRUE(got.empty());
    e.Tick(1 / 60.0);
    ASSERT_EQ(got.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(got[static_cast<size_t>(i)], i);
}

TEST(Engine, RedrawsOnlyAfterAVisibleChange) {
    test::EngineFixture f;
    Engine& e = f.engine;
    GameObject* o = Box(e, nullptr, "t", {0, 0}, {100, 100});
    Text* t = o->Add<Text>();
    t->SetText("A");
    e.Render();
    const auto frames = e.framesDrawn();
    for (int i = 1; i < 30; ++i) e.Tick(i / 60.0);
    EXPECT_FALSE(e.needsRedraw());
    t->SetText("A");
    EXPECT_FALSE(e.needsRedraw());
    t->SetText("B");
    EXPECT_TRUE(e.needsRedraw());
    e.Render();
    // Exactly one more than before also shows that the 29 ticks drew nothing.
    EXPECT_EQ(e.framesDrawn(), frames + 1);
}

TEST(Engine, CameraMapsScreenPixelsToWorldUnits) {
    test::EngineFixture f;
    Engine& e = f.engine;
    // This is half the view's height in world units and makes 100 pixels one unit. The pixel (475,
    // 767) is 100 right of and above the centre, hence (1, 1).
    e.camera().orthographicSize = 1334 / 100.f * 0.5f;
    const Vec3 w = e.camera().ScreenToWorldPoint({475, 767, 0}, e.screen());
    EXPECT_NEAR(w.x, 1.0, 1e-5);
    EXPECT_NEAR(w.y, 1.0, 1e-5);
    const Vec2 s = e.camera().WorldToScreenPoint(w, e.screen());
    EXPECT_NEAR(s.x, 475, 1e-3);
    EXPECT_NEAR(s.y, 767, 1e-3);
}

}  // namespace pt
