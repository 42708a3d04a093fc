// The engine layer: scenes, objects, timed tasks, the main-loop queue, store, random
// source, log, screen and camera, layout, hit-testing and drawing through the seam.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <set>
#include <utility>
#include <vector>

#include "engine/keys.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/platform.h"
#include "engine/random.h"
#include "engine/store.h"

namespace pt {

struct Screen {
    int width = 750;
    int height = 1334;
    float dpi = 160;
};

// Orthographic camera at the origin; 100 pixels per world unit when sized as the game does.
struct Camera {
    float orthographicSize = 6.67f;
    Vec3 ScreenToWorldPoint(Vec3 p, const Screen& s) const;
    Vec2 WorldToScreenPoint(Vec3 p, const Screen& s) const;
};

class Engine {
public:
    static constexpr float kRefWidth = 750, kRefHeight = 1334;

    explicit Engine(Platform& platform);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine the game code runs in (one per process at a time).
    static Engine& Get();
    static bool Exists();

    Platform& platform() { return *platform_; }
    Store& store() { return store_; }
    Random& random() { return random_; }
    Log& log() { return log_; }
    Camera& camera() { return camera_; }
    const Screen& screen() const { return screen_; }
    // A new screen takes effect at the next scene load, like a device rotation would.
    void SetScreenAtNextLoad(const Screen& s) {
        pendingScreen_ = s;
        hasPendingScreen_ = true;
    }
    void SetScreenNow(const Screen& s);
    float targetFrameRate = 60;

    // Scenes.
    using SceneBuilder = Callback<void(Engine&)>;
    void RegisterScene(const std::string& name, SceneBuilder b) { scenes_[name] = std::move(b); }
    bool HasScene(const std::string& name) const { return scenes_.contains(name); }
    // The persistent objects, built once before the first scene.
    void SetLaunchSetup(SceneBuilder b) { launch_ = std::move(b); }
    void EnsureLaunched();
    // Loaded at the end of the current frame.
    void LoadScene(const std::string& name) { pendingScene_ = name; }
    const std::string& currentScene() const { return currentScene_; }
    bool hasPendingScene() const { return !pendingScene_.empty(); }

    // Objects.
    GameObject* CreateObject(const std::string& name, GameObject* parent = nullptr);
    GameObject* Instantiate(const Prefab& prefab, GameObject* parent);
    void Destroy(GameObject* obj);
    void DontDestroyOnLoad(GameObject* obj);
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    void ForEachBehaviour(const Callback<void(Behaviour&)>& f);

    // Timed tasks, owned by an object and dropped with it.
    void StartTask(GameObject* owner, double delaySeconds, Callback<void()> fn);
    size_t pendingTasks() const { return tasks_.size(); }
    // Thread-safe: the only entry point for other threads.
    void Post(Callback<void()> fn);

    // The player's local date: the front-end's, unless a script or option set one.
    LocalDate Today() const { return hasDate_ ? date_ : platform_->Today(); }
    void SetToday(LocalDate d) {
        date_ = d;
        hasDate_ = true;
    }
    // Seconds until the player's next midnight. A set date (a scripted run's) starts at
    // its midnight and moves with the engine clock, so scripts see a fixed countdown.
    double SecondsToMidnight() const;

    // Clock.
    double time() const { return time_; }
    // One frame at clock time `now`: posts, due tasks, then EndFrame.
    void Tick(double now);
    // Ends the current frame: destroys, scene load, start steps, layout, redraw.
    void EndFrame();
    // Earliest time something is due (a task), or -1.
    double NextDueTime() const;
    bool hasPosts();
    // When the front-end runs its next frame (Tick), by one rule for every front-end: at
    // once while something waits for a frame's end (a redraw, a post, a scene load, a
    // save), else when the first task falls due (clock time; -1: not before the next input).
    struct Wake {
        bool now = false;
        double at = -1;
    };
    Wake NextWake();  // engine/wake.cpp

    // Input from the front-end, in screen pixels (origin bottom-left).
    void PointerDown(float x, float y);
    void PointerMove(float x, float y);
    void PointerUp(float x, float y);
    bool pointerPressed() const { return pressed_; }
    // Where the pointer was last seen, in screen pixels.
    Vec2 pointer() const { return pointer_; }
    // Whether the last input was a key (a tap or a click ends it): a panel that opens
    // then takes the keyboard's focus on its first button.
    bool keyboardInUse() const { return keyboardInUse_; }
    // The object that a tap at (x, y) reaches.
    GameObject* HitTest(float x, float y);
    // Whether a tap at the centre of `obj` would reach it (or something inside it): it is
    // shown and nothing modal covers it.
    bool Reachable(const GameObject* obj);

    // Keys. Tab and Shift+Tab move the focus ring through the buttons that can be tapped,
    // in reading order; Enter and Space press the focused one; Escape presses the cancel
    // button that can be tapped. Everything else, and those with nothing to press, go to
    // the scene's key handler.
    void KeyPress(const KeyEvent& key);
    // Text typed or pasted (UTF-8, from the system's text input): it goes to the text box
    // with the focus, if one has it.
    void TextInput(const std::string& utf8);
    // The text box with the keyboard's focus, or null.
    TextField* focusedField() const { return focus_ ? focus_->Get<TextField>() : nullptr; }
    // The current scene's handler; true when it used the key. Each scene load clears it.
    void SetKeyHandler(Callback<bool(const KeyEvent&)> handler) { keyHandler_ = std::move(handler); }
    // The button with the keyboard focus, or null.
    GameObject* focused() const { return focus_; }
    // The buttons Tab goes through, in reading order: top row first, left to right.
    std::vector<GameObject*> FocusOrder();
    // A panel or dialog just opened: while the keyboard is in use, its first button (in
    // reading order) takes the focus, so Enter acts on it.
    void FocusFirstIn(GameObject* panel);
    void SetFocus(GameObject* obj);
    Color focusRingColor{255, 211, 64, 255};
    Color focusRingEdgeColor{28, 32, 48, 255};

    // Drawing. What changed is remembered as screen area: MarkDirty() and layout changes
    // mean the whole screen; MarkDirty(obj) only what obj drew last and draws now, so a
    // front-end that keeps its frame redraws just that.
    void MarkDirty() {
        dirty_ = true;
        fullRedraw_ = true;
    }
    void MarkDirty(const GameObject* obj);
    // obj and everything under it (shown or hidden).
    void MarkSubtreeDirty(const GameObject* obj);
    void MarkLayoutDirty() {
        layoutDirty_ = true;
        dirty_ = true;
        fullRedraw_ = true;
    }
    bool needsRedraw() const { return dirty_; }
    void Render();
    // What the last Render drew: the whole screen, or some areas (whole pixels; `area`
    // holds them all) and the objects drawn into them.
    struct Redraw {
        bool full = true;
        Rect area;
        int areas = 1;
        int objects = 0;
    };
    const Redraw& lastRedraw() const { return lastRedraw_; }
    // Where obj's pixels lie in the last frame drawn (empty if it drew nothing).
    Rect DrawnBounds(const GameObject* obj) const;
    // The shown objects, first drawn first: by layer, then depth-first in child order.
    std::vector<GameObject*> DrawOrder();
    std::uint64_t framesDrawn() const { return framesDrawn_; }
    void RunLayout();
    void EnsureLayout() {
        if (layoutDirty_) RunLayout();
    }
    float canvasScale() const { return scale_; }
    // A screen wider than tall lays out on the wide reference canvas (1334x750), with
    // each rectangle's wide placement where it has one.
    static bool IsWide(const Screen& s) { return s.width > s.height; }
    bool wide() const { return IsWide(screen_); }
    // Screen pixels per reference pixel: the two ratios to the reference canvas matched
    // halfway, but never past either, so the canvas always fits the screen.
    static float CanvasScaleFor(const Screen& s);
    Color clearColor{24, 28, 44, 255};

    // Lines of a text as drawn in its box (wrapped, shrunk to fit), for front-ends and tests.
    struct TextLayout {
        std::vector<std::string> lines;
        float size = 0;
    };
    TextLayout LayOutText(const Text& t, const Rect& box);
    // And where each line sits: its centre (the capitals' middle) and width, in screen pixels.
    struct PlacedLine {
        Vec2 centre;
        const std::string* text;  // into tl
        float width;
    };
    void PlaceText(const Text& t, const Rect& box, TextLayout& tl, std::vector<PlacedLine>& out);

    // Called by GameObject when behaviours are added.
    void OnBehaviourAdded(Behaviour* b) { pendingAwake_.push_back(b); }

private:
    struct Task {
        GameObject* owner;
        double due;
        std::uint64_t seq;
        Callback<void()> fn;
    };
    void FlushLifecycle();
    void AwakePending();
    void DoSceneLoad();
    void RemoveDestroyed();
    void CollectDrawOrder(GameObject* o, int layer, std::vector<std::pair<int, GameObject*>>& out);
    void LayoutChildren(GameObject* o);
    void ApplyMotion(RectTransform& rt) const;
    void MarkDestroyed(GameObject* o);
    void DropTasksOfDestroyed();
    void Dispatch(GameObject* target, void (PointerHandler::*fn)());
    // Every pixel obj draws lies inside: text boxes, fills with their soft edges, lines
    // with their caps. Empty when it draws nothing.
    Rect VisualBounds(GameObject* obj);
    void DrawObject(GameObject* obj, float ppu);
    void RenderAll(const std::vector<GameObject*>& order);
    // Only where something changed, for a front-end that keeps its frame.
    void RenderChanged(const std::vector<GameObject*>& order);
    std::vector<Rect> ChangedAreas(const std::vector<GameObject*>& order);

    Platform* platform_;
    Log log_;
    Store store_;
    Random random_;
    Camera camera_;
    Screen screen_;
    Screen pendingScreen_;
    bool hasPendingScreen_ = false;
    LocalDate date_;
    bool hasDate_ = false;

    std::map<std::string, SceneBuilder> scenes_;
    SceneBuilder launch_;
    bool launched_ = false;
    std::string pendingScene_;
    std::string currentScene_;

    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<Behaviour*> pendingAwake_;
    std::vector<Behaviour*> pendingStart_;
    bool anyDestroyed_ = false;

    std::vector<Task> tasks_;
    std::uint64_t taskSeq_ = 0;
    std::mutex postMutex_;
    std::vector<Callback<void()>> posts_;

    double time_ = 0;
    bool dirty_ = true;
    bool layoutDirty_ = true;
    bool fullRedraw_ = true;
    std::set<const GameObject*> dirtyObjects_;
    std::map<const GameObject*, Rect> drawn_;  // bounds in the kept frame
    Redraw lastRedraw_;
    float scale_ = 1;
    std::uint64_t framesDrawn_ = 0;

    Callback<bool(const KeyEvent&)> keyHandler_;
    GameObject* focus_ = nullptr;
    GameObject* focusRing_ = nullptr;
    void KeepFocusReachable();
    // The same, against a draw order already worked out (layout done).
    GameObject* HitTestIn(const std::vector<GameObject*>& order, float x, float y);
    bool ReachableIn(const std::vector<GameObject*>& order, const GameObject* obj);

    bool pressed_ = false;
    bool keyboardInUse_ = false;
    Vec2 pointer_{};
    GameObject* pressTarget_ = nullptr;
    GameObject* pressButton_ = nullptr;
    bool building_ = false;
    GameObject* hover_ = nullptr;
};

// A frame of `width` reference pixels drawn `gap` outside `parent`'s rectangle, as a child
// of it: the focus ring, the board's cursor.
GameObject* AddOutline(Engine& e, GameObject* parent, const char* name, Color color, float gap, float width);

// Objects with rectangles in reading order, as Tab goes: top row first, left to right.
std::vector<GameObject*> ReadingOrder(std::vector<GameObject*> objs);

}  // namespace pt
