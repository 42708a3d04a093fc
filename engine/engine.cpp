/*
 * Runs the game's frames: Tick takes posts from other threads, runs due tasks by time, then
 * EndFrame starts new behaviours, frees destroyed objects, loads a requested scene and commits the
 * store. Destruction has two phases: a subtree is marked at once and freed by a later sweep, so
 * raw pointers to it hold until then. New behaviours queue for Awake, then Start, and building_
 * keeps Instantiate from waking them while a builder is still at work.
 */
#include "engine/engine.h"

#include <algorithm>

namespace pt {

namespace {
Engine* gCurrent = nullptr;
}  // namespace

// Puts the screen's centre at the world origin. With height 1334 and size 6.67 a unit is 100
// pixels, so on a 750 wide screen x = 475 gives 1. A size of zero or less falls back to 100 rather
// than dividing by it.
Vec3 Camera::ScreenToWorldPoint(Vec3 p, const Screen& s) const {
    const float ppu = orthographicSize > 0 ? static_cast<float>(s.height) / (2 * orthographicSize) : 100.f;
    return {(p.x - s.width * 0.5f) / ppu, (p.y - s.height * 0.5f) / ppu, p.z};
}

Vec2 Camera::WorldToScreenPoint(Vec3 p, const Screen& s) const {
    const float ppu = orthographicSize > 0 ? static_cast<float>(s.height) / (2 * orthographicSize) : 100.f;
    return {p.x * ppu + s.width * 0.5f, p.y * ppu + s.height * 0.5f};
}

Engine::Engine(Platform& platform) : platform_(&platform), store_(platform.Store(), log_) {
    gCurrent = this;
    camera_.orthographicSize = screen_.height / 100.f * 0.5f;
    // What one frame writes is saved once, at its end.
    store_.DeferSaves(true);
}

Engine::~Engine() {
    // Controllers clear their static instances in OnDestroy.
    for (auto& r : roots_) MarkDestroyed(r.get());
    DropTasksOfDestroyed();
    roots_.clear();
    // A save that failed is tried once more on the way out.
    store_.onTroubleChanged = nullptr;
    // The listener is cleared before this because the objects it might reach are already freed.
    store_.Flush();
    if (gCurrent == this) gCurrent = nullptr;
}

// Needs a live engine; where there may be none, ask Exists() first.
Engine& Engine::Get() { return *gCurrent; }
bool Engine::Exists() { return gCurrent != nullptr; }

void Engine::SetScreenNow(const Screen& s) {
    screen_ = s;
    MarkLayoutDirty();
}

void Engine::EnsureLaunched() {
    if (launched_) return;
    // Set before the setup runs, so a nested call returns at once instead of building twice.
    launched_ = true;
    if (launch_) {
        building_ = true;
        launch_(*this);
        building_ = false;
    }
    FlushLifecycle();
}

GameObject* Engine::CreateObject(const std::string& name, GameObject* parent) {
    auto obj = std::make_unique<GameObject>(name);
    GameObject* raw = obj.get();
    if (parent) {
        raw->parent = parent;
        parent->children.push_back(std::move(obj));
    } else {
        roots_.push_back(std::move(obj));
    }
    MarkLayoutDirty();
    return raw;
}

GameObject* Engine::Instantiate(const Prefab& prefab, GameObject* parent) {
    GameObject* o = CreateObject("instance", parent);
    if (prefab.build) prefab.build(*o);
    // Creation steps run at once, as on any instantiate; start steps at the frame's end.
    if (!building_) AwakePending();
    return o;
}

// A child is moved up to the roots, because a scene load looks at the persistent flag of roots
// only and would destroy it along with its parent.
void Engine::DontDestroyOnLoad(GameObject* obj) {
    if (obj->parent) {
        auto& sib = obj->parent->children;
        auto it = std::find_if(sib.begin(), sib.end(), [&](auto& p) { return p.get() == obj; });
        if (it != sib.end()) {
            roots_.push_back(std::move(*it));
            sib.erase(it);
            obj->parent = nullptr;
        }
    }
    obj->persistent = true;
}

void Engine::MarkDestroyed(GameObject* o) {
    // Keeps OnDestroy to one call per behaviour, even when OnDestroy destroys the same object
    // again.
    if (o->destroyed) return;
    o->destroyed = true;
    anyDestroyed_ = true;
    for (auto& c : o->components)
        if (auto* b = c->As<Behaviour>()) b->OnDestroy();
    // The input and focus pointers do not own their objects, so they are cleared before the sweep
    // can leave them dangling.
    if (pressTarget_ == o) pressTarget_ = nullptr;
    if (pressButton_ == o) pressButton_ = nullptr;
    if (hover_ == o) hover_ = nullptr;
    if (focus_ == o) focus_ = nullptr;
    if (focusRing_ == o) focusRing_ = nullptr;
    for (auto& ch : o->children) MarkDestroyed(ch.get());
}

void Engine::DropTasksOfDestroyed() {
    // One pass after a whole subtree is marked, not one per object.
    tasks_.erase(std::remove_if(tasks_.begin(), tasks_.end(),
                                [](const Task& t) { return t.owner != nullptr && t.owner->destroyed; }),
                 tasks_.end());
}

void Engine::Destroy(GameObject* obj) {
    if (!obj) return;
    MarkDestroyed(obj);
    DropTasksOfDestroyed();
    MarkLayoutDirty();
}

void Engine::RemoveDestroyed() {
    if (!anyDestroyed_) return;
    anyDestroyed_ = false;
    Callback<void(std::vector<std::unique_ptr<GameObject>>&)> sweep = [&](auto& list) {
        // Erasing an object frees its whole subtree, so only the survivors' children need a visit.
        list.erase(std::remove_if(list.begin(), list.end(), [](auto& p) { return p->destroyed; }), list.end());
        for (auto& p : list) sweep(p->children);
    };
    sweep(roots_);
}

void Engine::ForEachBehaviour(const Callback<void(Behaviour&)>& f) {
    // Collected first, so `f` may create or destroy objects without upsetting the walk; one
    // destroyed by an earlier call is skipped.
    std::vector<Behaviour*> all;
    Callback<void(GameObject*)> walk = [&](GameObject* o) {
        if (o->destroyed) return;
        for (auto& c : o->components)
            if (auto* b = c->As<Behaviour>()) all.push_back(b);
        for (auto& ch : o->children) walk(ch.get());
    };
    for (auto& r : roots_) walk(r.get());
    for (Behaviour* b : all)
        if (!b->gameObject->destroyed) f(*b);
}

void Engine::AwakePending() {
    while (!pendingAwake_.empty()) {
        // Taken out of the member first, since Awake may add behaviours and grow the queue; the
        // outer loop picks those up.
        auto batch = std::move(pendingAwake_);
        pendingAwake_.clear();
        for (Behaviour* b : batch) {
            if (b->gameObject->destroyed || b->awoken) continue;
            b->awoken = true;
            b->Awake();
            if (!b->gameObject->destroyed) pendingStart_.push_back(b);
        }
    }
}

void Engine::FlushLifecycle() {
    // Start may create objects too, so this repeats until both queues are empty.
    while (!pendingAwake_.empty() || !pendingStart_.empty()) {
        AwakePending();
        auto batch = std::move(pendingStart_);
        pendingStart_.clear();
        for (Behaviour* b : batch) {
            if (b->gameObject->destroyed || b->started) continue;
            b->started = true;
            b->Start();
        }
    }
}

void Engine::DoSceneLoad() {
    const std::string name = pendingScene_;
    // Cleared before the builder runs, so a LoadScene made while this scene starts is kept for the
    // next frame's end.
    pendingScene_.clear();
    auto it = scenes_.find(name);
    if (it == scenes_.end()) {
        log_.Error("no scene named " + name);
        return;
    }
    EnsureLaunched();
    if (hasPendingScreen_) {
        screen_ = pendingScreen_;
        hasPendingScreen_ = false;
    }
    for (auto& r : roots_)
        if (!r->persistent) MarkDestroyed(r.get());
    DropTasksOfDestroyed();
    RemoveDestroyed();
    currentScene_ = name;
    // After the old scene's OnDestroy and before the builder, so only a handler set by the new
    // scene remains.
    keyHandler_ = nullptr;
    building_ = true;
    it->second(*this);
    building_ = false;
    MarkLayoutDirty();
    FlushLifecycle();
}

void Engine::StartTask(GameObject* owner, double delaySeconds, Callback<void()> fn) {
    // A task without an owner (a platform timer) survives scene loads.
    if (owner && owner->destroyed) return;
    tasks_.push_back({owner, time_ + delaySeconds, taskSeq_++, std::move(fn)});
}

void Engine::Post(Callback<void()> fn) {
    {
        std::lock_guard<std::mutex> lock(postMutex_);
        posts_.push_back(std::move(fn));
    }
    // Called after the lock is released, so a main loop that wakes at once need not wait for it.
    platform_->WakeFromOtherThread();
}

bool Engine::hasPosts() {
    std::lock_guard<std::mutex> lock(postMutex_);
    return !posts_.empty();
}

double Engine::NextDueTime() const {
    double best = -1;
    for (const auto& t : tasks_)
        if (best < 0 || t.due < best) best = t.due;
    return best;
}

void Engine::Tick(double now) {
    if (now > time_) time_ = now;
    std::vector<Callback<void()>> posts;
    {
        std::lock_guard<std::mutex> lock(postMutex_);
        // Swapped out so posts run without the lock: one that calls Post again queues for the next
        // frame instead of locking the mutex twice.
        posts.swap(posts_);
    }
    for (auto& p : posts) p();
    // Tasks started during this frame wait for a later one, even with no delay.
    const std::uint64_t seqLimit = taskSeq_;
    // Delays are single precision in the game; a frame is 16 ms, so this slack is safe.
    constexpr double kEps = 1e-6;
    // Searches afresh after each task, as a task may add or drop others. The earliest due goes
    // first, and equal times go by seq: of seq 5 and 3 both due at 1.0, 3 runs first.
    for (;;) {
        auto best = tasks_.end();
        for (auto it = tasks_.begin(); it != tasks_.end(); ++it) {
            if (it->seq >= seqLimit || it->due > time_ + kEps) continue;
            if (best == tasks_.end() || it->due < best->due || (it->due == best->due && it->seq < best->seq)) best = it;
        }
        if (best == tasks_.end()) break;
        // Moved out and erased before the call, because the task may change tasks_ and leave
        // `best` invalid.
        auto fn = std::move(best->fn);
        tasks_.erase(best);
        fn();
    }
    EndFrame();
}

void Engine::EndFrame() {
    // Must come before the sweep: the queues hold raw pointers, and a destroyed object's
    // behaviours are still read here to be skipped.
    FlushLifecycle();
    RemoveDestroyed();
    if (!pendingScene_.empty()) {
        DoSceneLoad();
        // Frees what the new scene's Awake and Start steps destroyed.
        RemoveDestroyed();
    }
    if (focus_) KeepFocusReachable();
    store_.Commit();
}

}  // namespace pt
