#include "engine/engine.h"

#include <algorithm>
#include <cmath>

namespace pt {

namespace {
Engine* gCurrent = nullptr;

bool IsRaycastTarget(const GameObject& o) {
    if (o.Get<Button>() || o.Get<PointerHandler>()) return true;
    const Image* img = o.Get<Image>();
    return img && img->raycastTarget;
}

bool InChain(const GameObject* node, const GameObject* ancestor) {
    for (; node; node = node->parent)
        if (node == ancestor) return true;
    return false;
}

GameObject* FirstWith(GameObject* o, bool (*pred)(const GameObject&)) {
    for (; o; o = o->parent)
        if (pred(*o)) return o;
    return nullptr;
}
bool HasHandler(const GameObject& o) { return o.Get<PointerHandler>() != nullptr; }
bool HasButton(const GameObject& o) { return o.Get<Button>() != nullptr; }
}  // namespace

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
    store_.Commit();
    if (gCurrent == this) gCurrent = nullptr;
}

Engine& Engine::Get() { return *gCurrent; }
bool Engine::Exists() { return gCurrent != nullptr; }

void Engine::SetScreenNow(const Screen& s) {
    screen_ = s;
    MarkLayoutDirty();
}

void Engine::EnsureLaunched() {
    if (launched_) return;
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
    if (o->destroyed) return;
    o->destroyed = true;
    anyDestroyed_ = true;
    for (auto& c : o->components)
        if (auto* b = c->As<Behaviour>()) b->OnDestroy();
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
                                [](const Task& t) { return t.owner && t.owner->destroyed; }),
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
    std::function<void(std::vector<std::unique_ptr<GameObject>>&)> sweep = [&](auto& list) {
        list.erase(std::remove_if(list.begin(), list.end(), [](auto& p) { return p->destroyed; }), list.end());
        for (auto& p : list) sweep(p->children);
    };
    sweep(roots_);
}

void Engine::ForEachBehaviour(const std::function<void(Behaviour&)>& f) {
    std::vector<Behaviour*> all;
    std::function<void(GameObject*)> walk = [&](GameObject* o) {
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
    keyHandler_ = nullptr;
    building_ = true;
    it->second(*this);
    building_ = false;
    MarkLayoutDirty();
    FlushLifecycle();
}

void Engine::StartTask(GameObject* owner, double delaySeconds, std::function<void()> fn) {
    // A task without an owner (a platform timer) survives scene loads.
    if (owner && owner->destroyed) return;
    tasks_.push_back({owner, time_ + delaySeconds, taskSeq_++, std::move(fn)});
}

void Engine::Post(std::function<void()> fn) {
    {
        std::lock_guard<std::mutex> lock(postMutex_);
        posts_.push_back(std::move(fn));
    }
    platform_->WakeFromOtherThread();
}

bool Engine::hasPosts() {
    std::lock_guard<std::mutex> lock(postMutex_);
    return !posts_.empty();
}

double Engine::NextDueTime() const {
    double best = -1;
    for (auto& t : tasks_)
        if (best < 0 || t.due < best) best = t.due;
    return best;
}

void Engine::Tick(double now) {
    if (now > time_) time_ = now;
    std::vector<std::function<void()>> posts;
    {
        std::lock_guard<std::mutex> lock(postMutex_);
        posts.swap(posts_);
    }
    for (auto& p : posts) p();
    // Tasks started during this frame wait for a later one, even with no delay.
    const std::uint64_t seqLimit = taskSeq_;
    // Delays are single precision in the game; a frame is 16 ms, so this slack is safe.
    constexpr double kEps = 1e-6;
    for (;;) {
        auto best = tasks_.end();
        for (auto it = tasks_.begin(); it != tasks_.end(); ++it) {
            if (it->seq >= seqLimit || it->due > time_ + kEps) continue;
            if (best == tasks_.end() || it->due < best->due || (it->due == best->due && it->seq < best->seq))
                best = it;
        }
        if (best == tasks_.end()) break;
        auto fn = std::move(best->fn);
        tasks_.erase(best);
        fn();
    }
    EndFrame();
}

void Engine::EndFrame() {
    FlushLifecycle();
    RemoveDestroyed();
    if (!pendingScene_.empty()) {
        DoSceneLoad();
        RemoveDestroyed();
    }
    if (focus_) KeepFocusReachable();
    store_.Commit();
}

// ---- keys and focus ----

GameObject* AddOutline(Engine& e, GameObject* parent, const char* name, Color color, float gap, float width) {
    GameObject* frame = e.CreateObject(name, parent);
    frame->Add<RectTransform>()->Stretch(-gap - width, -gap - width, -gap - width, -gap - width);
    // Four bars: top, bottom, left, right.
    const struct {
        Vec2 min, max, offMin, offMax;
    } bars[] = {{{0, 1}, {1, 1}, {0, -width}, {0, 0}},
                {{0, 0}, {1, 0}, {0, 0}, {0, width}},
                {{0, 0}, {0, 1}, {0, width}, {width, -width}},
                {{1, 0}, {1, 1}, {-width, width}, {0, -width}}};
    for (const auto& b : bars) {
        GameObject* bar = e.CreateObject("Bar", frame);
        RectTransform* rt = bar->Add<RectTransform>();
        rt->anchorMin = b.min;
        rt->anchorMax = b.max;
        rt->offsetMin = b.offMin;
        rt->offsetMax = b.offMax;
        bar->Add<Image>()->SetSprite(Sprite{name, color, 0, {}, 0});
    }
    e.MarkLayoutDirty();
    return frame;
}

bool Engine::Reachable(const GameObject* obj) {
    EnsureLayout();
    return ReachableIn(DrawOrder(), obj);
}

bool Engine::ReachableIn(const std::vector<GameObject*>& order, const GameObject* obj) {
    if (!obj || obj->destroyed || !obj->activeInHierarchy()) return false;
    const RectTransform* rt = obj->rect();
    if (!rt || rt->rect.w <= 0 || rt->rect.h <= 0) return false;
    const Vec2 c = rt->rect.Centre();
    GameObject* hit = HitTestIn(order, c.x, c.y);
    return hit && InChain(hit, obj);
}

std::vector<GameObject*> Engine::FocusOrder() {
    EnsureLayout();
    const std::vector<GameObject*> order = DrawOrder();
    std::vector<GameObject*> buttons;
    std::function<void(GameObject*)> walk = [&](GameObject* o) {
        if (o->destroyed || !o->activeSelf()) return;
        if (const Button* b = o->Get<Button>(); b && b->focusable && ReachableIn(order, o)) buttons.push_back(o);
        for (auto& ch : o->children) walk(ch.get());
    };
    for (auto& r : roots_) walk(r.get());
    return ReadingOrder(std::move(buttons));
}

std::vector<GameObject*> ReadingOrder(std::vector<GameObject*> objs) {
    // Rows from the top: an object joins the row of the one before when their middles are
    // within half the smaller one's height; each row reads left to right.
    std::stable_sort(objs.begin(), objs.end(), [](GameObject* a, GameObject* b) {
        return a->rect()->rect.Centre().y > b->rect()->rect.Centre().y;
    });
    std::vector<GameObject*> out;
    for (size_t i = 0; i < objs.size();) {
        const Rect& first = objs[i]->rect()->rect;
        size_t j = i + 1;
        while (j < objs.size()) {
            const Rect& r = objs[j]->rect()->rect;
            if (first.Centre().y - r.Centre().y > std::min(first.h, r.h) * 0.5f) break;
            ++j;
        }
        std::stable_sort(objs.begin() + static_cast<long>(i), objs.begin() + static_cast<long>(j),
                         [](GameObject* a, GameObject* b) { return a->rect()->rect.x < b->rect()->rect.x; });
        out.insert(out.end(), objs.begin() + static_cast<long>(i), objs.begin() + static_cast<long>(j));
        i = j;
    }
    return out;
}

void Engine::SetFocus(GameObject* obj) {
    if (obj == focus_) return;
    if (focusRing_) Destroy(focusRing_);
    focusRing_ = nullptr;
    focus_ = obj;
    if (!obj) return;
    // The ring: a frame just outside the button, drawn with it, edged in a dark band so
    // it shows on a light card as well as on the dark screen.
    focusRing_ = AddOutline(*this, obj, "FocusRing", focusRingColor, 6, 6);
    AddOutline(*this, focusRing_, "FocusRingEdge", focusRingEdgeColor, 0, 3);
    MarkLayoutDirty();
}

void Engine::KeepFocusReachable() {
    if (Reachable(focus_)) return;
    // A panel opened over the focus, or closed under it: the focus moves to what can be
    // tapped now.
    const std::vector<GameObject*> order = FocusOrder();
    SetFocus(order.empty() ? nullptr : order.front());
}

void Engine::KeyPress(const KeyEvent& key) {
    if (focus_ && !Reachable(focus_)) SetFocus(nullptr);
    switch (key.key) {
        case Key::Tab:
        case Key::ShiftTab: {
            const std::vector<GameObject*> order = FocusOrder();
            if (order.empty()) return;
            const auto at = std::find(order.begin(), order.end(), focus_);
            const long n = static_cast<long>(order.size());
            long i = at == order.end() ? (key.key == Key::Tab ? 0 : n - 1)
                                       : (at - order.begin() + (key.key == Key::Tab ? 1 : n - 1)) % n;
            SetFocus(order[static_cast<size_t>(i)]);
            return;
        }
        case Key::Enter:
        case Key::Space:
            if (focus_) {
                if (Button* b = focus_->Get<Button>()) b->Invoke();
                return;
            }
            break;
        case Key::Escape: {
            // The topmost way out that can be tapped.
            GameObject* cancel = nullptr;
            EnsureLayout();
            const std::vector<GameObject*> order = DrawOrder();
            for (GameObject* o : order)
                if (const Button* b = o->Get<Button>(); b && b->cancel && ReachableIn(order, o)) cancel = o;
            if (cancel) {
                cancel->Get<Button>()->Invoke();
                return;
            }
            break;
        }
        default:
            // Playing keys leave the buttons: Enter then goes to the board again.
            SetFocus(nullptr);
            break;
    }
    if (keyHandler_) keyHandler_(key);
}

// ---- layout ----

void Engine::RunLayout() {
    layoutDirty_ = false;
    const float W = static_cast<float>(screen_.width), H = static_cast<float>(screen_.height);
    // Match width and height halfway (the geometric mean of the two ratios), but never
    // wider or taller than the screen: narrow phones keep a margin round the board.
    const float rw = W / kRefWidth, rh = H / kRefHeight;
    scale_ = std::min({std::sqrt(rw * rh), rw, rh});
    if (!(scale_ > 0)) scale_ = 1;
    const Rect screenRect{0, 0, W, H};
    for (auto& r : roots_) {
        if (r->destroyed) continue;
        if (auto* rt = r->rect()) {
            rt->placedByParent = false;
        }
        // Roots are laid out against the screen.
        GameObject* o = r.get();
        if (auto* rt = o->rect()) {
            rt->rect = {screenRect.x + rt->anchorMin.x * W + rt->offsetMin.x * scale_,
                        screenRect.y + rt->anchorMin.y * H + rt->offsetMin.y * scale_, 0, 0};
            const float x2 = rt->anchorMax.x * W + rt->offsetMax.x * scale_;
            const float y2 = rt->anchorMax.y * H + rt->offsetMax.y * scale_;
            rt->rect.w = x2 - rt->rect.x;
            rt->rect.h = y2 - rt->rect.y;
        }
        LayoutChildren(o);
    }
}

void Engine::ApplyMotion(RectTransform& rt) const {
    if (rt.nudge.x == 0 && rt.nudge.y == 0 && rt.scale.x == 1 && rt.scale.y == 1) return;
    Rect& r = rt.rect;
    const Vec2 c = r.Centre();
    r.w *= rt.scale.x;
    r.h *= rt.scale.y;
    r.x = c.x - r.w * 0.5f + rt.nudge.x * scale_;
    r.y = c.y - r.h * 0.5f + rt.nudge.y * scale_;
}

void Engine::LayoutChildren(GameObject* o) {
    Rect pr{0, 0, static_cast<float>(screen_.width), static_cast<float>(screen_.height)};
    for (GameObject* p = o; p; p = p->parent)
        if (auto* rt = p->rect()) {
            pr = rt->rect;
            break;
        }
    for (auto& ch : o->children) {
        if (ch->destroyed) continue;
        if (auto* rt = ch->rect()) {
            rt->placedByParent = false;
            rt->rect.x = pr.x + rt->anchorMin.x * pr.w + rt->offsetMin.x * scale_;
            rt->rect.y = pr.y + rt->anchorMin.y * pr.h + rt->offsetMin.y * scale_;
            rt->rect.w = pr.x + rt->anchorMax.x * pr.w + rt->offsetMax.x * scale_ - rt->rect.x;
            rt->rect.h = pr.y + rt->anchorMax.y * pr.h + rt->offsetMax.y * scale_ - rt->rect.y;
            ApplyMotion(*rt);
        }
    }
    if (auto* grid = o->Get<GridLayout>()) {
        std::vector<GameObject*> cells;
        for (auto& ch : o->children)
            if (!ch->destroyed && ch->activeSelf() && ch->rect()) cells.push_back(ch.get());
        const int cols = std::max(1, grid->columns);
        const int rows = (static_cast<int>(cells.size()) + cols - 1) / cols;
        const float cw = grid->cellSize.x * scale_, chh = grid->cellSize.y * scale_;
        const float sx = grid->spacing.x * scale_, sy = grid->spacing.y * scale_;
        const float totalW = cols * cw + (cols - 1) * sx;
        const float totalH = rows * chh + (rows > 0 ? rows - 1 : 0) * sy;
        const float left = pr.x + (pr.w - totalW) * 0.5f;
        const float top = pr.y + pr.h - (pr.h - totalH) * 0.5f;
        for (size_t i = 0; i < cells.size(); ++i) {
            const int r = static_cast<int>(i) / cols, c = static_cast<int>(i) % cols;
            auto* rt = cells[i]->rect();
            rt->placedByParent = true;
            rt->rect = {left + c * (cw + sx), top - (r + 1) * chh - r * sy, cw, chh};
            ApplyMotion(*rt);
        }
    }
    for (auto& ch : o->children)
        if (!ch->destroyed) LayoutChildren(ch.get());
}

// ---- drawing and hit-testing ----

void Engine::CollectDrawOrder(GameObject* o, int layer, std::vector<std::pair<int, GameObject*>>& out) {
    if (o->destroyed || !o->activeSelf()) return;
    if (o->layer >= 0) layer = o->layer;
    out.emplace_back(layer, o);
    for (auto& ch : o->children) CollectDrawOrder(ch.get(), layer, out);
}

std::vector<GameObject*> Engine::DrawOrder() {
    // The layer is worked out once per object on the way down, not on every comparison.
    std::vector<std::pair<int, GameObject*>> tagged;
    for (auto& r : roots_) CollectDrawOrder(r.get(), 0, tagged);
    std::stable_sort(tagged.begin(), tagged.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<GameObject*> out;
    out.reserve(tagged.size());
    for (auto& t : tagged) out.push_back(t.second);
    return out;
}

GameObject* Engine::HitTest(float x, float y) {
    EnsureLayout();
    return HitTestIn(DrawOrder(), x, y);
}

GameObject* Engine::HitTestIn(const std::vector<GameObject*>& order, float x, float y) {
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        GameObject* o = *it;
        auto* rt = o->rect();
        // Bounds first: the component lookups cost more, and few objects lie under the point.
        if (rt && rt->rect.Contains(x, y) && IsRaycastTarget(*o)) return o;
    }
    return nullptr;
}

void Engine::Dispatch(GameObject* target, void (PointerHandler::*fn)()) {
    GameObject* h = FirstWith(target, HasHandler);
    if (!h) return;
    std::vector<PointerHandler*> hs;
    for (auto& c : h->components)
        if (auto* p = c->As<PointerHandler>()) hs.push_back(p);
    for (auto* p : hs)
        if (!h->destroyed) (p->*fn)();
}

void Engine::PointerDown(float x, float y) {
    // A tap ends keyboard navigation: the ring goes.
    SetFocus(nullptr);
    pressed_ = true;
    GameObject* t = HitTest(x, y);
    hover_ = t;
    pressTarget_ = FirstWith(t, HasHandler);
    pressButton_ = FirstWith(t, HasButton);
    if (t) Dispatch(t, &PointerHandler::OnPointerDown);
}

void Engine::PointerMove(float x, float y) {
    GameObject* t = HitTest(x, y);
    if (t == hover_) return;
    GameObject* old = hover_;
    hover_ = t;
    // Enter goes to the handlers in the new chain that were not under the pointer before.
    for (GameObject* o = t; o; o = o->parent) {
        if (old && InChain(old, o)) break;
        if (o->Get<PointerHandler>()) {
            Dispatch(o, &PointerHandler::OnPointerEnter);
            break;
        }
    }
}

void Engine::PointerUp(float x, float y) {
    if (!pressed_) return;
    pressed_ = false;
    GameObject* pressed = pressTarget_;
    GameObject* button = pressButton_;
    pressTarget_ = nullptr;
    pressButton_ = nullptr;
    if (pressed && !pressed->destroyed) Dispatch(pressed, &PointerHandler::OnPointerUp);
    if (button && !button->destroyed && button->activeInHierarchy()) {
        GameObject* t = HitTest(x, y);
        if (t && InChain(t, button)) {
            if (auto* b = button->Get<Button>()) b->Invoke();
        }
    }
}

Engine::TextLayout Engine::LayOutText(const Text& t, const Rect& box) {
    TextLayout out;
    const float base = t.fontSize * scale_;
    float size = base;
    auto measure = [&](const std::string& s) { return platform_->MeasureText(s, size, t.bold); };
    for (int attempt = 0; attempt < 12; ++attempt) {
        out.lines.clear();
        out.size = size;
        if (!t.wrap) {
            out.lines.push_back(t.text());
        } else {
            // Greedy word wrap; explicit line feeds start new lines.
            std::string para;
            size_t start = 0;
            const std::string& s = t.text();
            while (start <= s.size()) {
                size_t nl = s.find('\n', start);
                if (nl == std::string::npos) nl = s.size();
                para = s.substr(start, nl - start);
                start = nl + 1;
                std::string line;
                size_t i = 0;
                while (i <= para.size()) {
                    size_t sp = para.find(' ', i);
                    if (sp == std::string::npos) sp = para.size();
                    std::string word = para.substr(i, sp - i);
                    i = sp + 1;
                    std::string cand = line.empty() ? word : line + " " + word;
                    if (!line.empty() && measure(cand) > box.w) {
                        out.lines.push_back(line);
                        line = word;
                    } else {
                        line = cand;
                    }
                }
                out.lines.push_back(line);
            }
        }
        float widest = 0;
        for (auto& l : out.lines) widest = std::max(widest, measure(l));
        const float height = static_cast<float>(out.lines.size()) * size * 1.25f;
        if ((widest <= box.w && height <= box.h) || size < base * 0.35f) break;
        size *= 0.88f;
    }
    return out;
}

void Engine::MarkDirty(const GameObject* obj) {
    dirty_ = true;
    if (!obj) {
        fullRedraw_ = true;
        return;
    }
    if (!fullRedraw_) dirtyObjects_.insert(obj);
}

void Engine::MarkSubtreeDirty(const GameObject* obj) {
    if (!obj) {
        MarkDirty();
        return;
    }
    MarkDirty(obj);
    for (auto& ch : obj->children) MarkSubtreeDirty(ch.get());
}

Rect Engine::DrawnBounds(const GameObject* obj) const {
    auto it = drawn_.find(obj);
    return it == drawn_.end() ? Rect{} : it->second;
}

void Engine::PlaceText(const Text& t, const Rect& box, TextLayout& tl, std::vector<PlacedLine>& out) {
    out.clear();
    tl = LayOutText(t, box);
    const float lineH = tl.size * 1.25f;
    const float total = lineH * static_cast<float>(tl.lines.size());
    float cy = box.y + box.h * 0.5f + total * 0.5f - lineH * 0.5f;
    for (auto& line : tl.lines) {
        const float w = platform_->MeasureText(line, tl.size, t.bold);
        float cx = box.x + box.w * 0.5f;
        if (t.align == TextAlign::Left) cx = box.x + w * 0.5f;
        out.push_back({{cx, cy}, &line, w});
        cy -= lineH;
    }
}

namespace {
bool Empty(const Rect& r) { return !(r.w > 0 && r.h > 0); }

Rect Union(const Rect& a, const Rect& b) {
    if (Empty(a)) return b;
    if (Empty(b)) return a;
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const float x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

bool Meets(const Rect& a, const Rect& b) {
    return !Empty(a) && !Empty(b) && a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

Rect Grow(const Rect& r, float d) { return {r.x - d, r.y - d, r.w + 2 * d, r.h + 2 * d}; }

// Front-ends round to whole pixels and soften edges by half a pixel: two pixels of slack.
constexpr float kSlack = 2;
// More separate areas than this are merged: each costs the front-end a clear and a pass.
constexpr size_t kMaxAreas = 6;
}  // namespace

Rect Engine::VisualBounds(GameObject* o) {
    Rect b;
    auto* rt = o->rect();
    if (auto* img = o->Get<Image>(); img && rt) {
        const Sprite& s = img->sprite();
        if (s.color.a > 0 || (s.outlineWidth > 0 && s.outline.a > 0)) b = Union(b, Grow(rt->rect, kSlack));
    }
    if (auto* lr = o->Get<LineRenderer>(); lr && lr->positionCount() >= 2) {
        const float ppu = camera_.orthographicSize > 0 ? screen_.height / (2 * camera_.orthographicSize) : 100.f;
        const float half = lr->startWidth * ppu * 0.5f + kSlack;
        for (int i = 0; i < lr->positionCount(); ++i) {
            const Vec2 q = camera_.WorldToScreenPoint(lr->GetPosition(i), screen_);
            b = Union(b, {q.x - half, q.y - half, 2 * half, 2 * half});
        }
    }
    if (auto* tx = o->Get<Text>(); tx && rt && !tx->text().empty()) {
        TextLayout tl;
        std::vector<PlacedLine> lines;
        PlaceText(*tx, rt->rect, tl, lines);
        // A glyph reaches at most an em above or below its line's middle, and a little
        // past its advance sideways.
        const float padX = tl.size * 0.25f + kSlack, padY = tl.size + kSlack;
        for (auto& l : lines)
            if (!l.text->empty())
                b = Union(b, {l.centre.x - l.width * 0.5f - padX, l.centre.y - padY, l.width + 2 * padX, 2 * padY});
    }
    return b;
}

void Engine::DrawObject(GameObject* o, float ppu) {
    auto* rt = o->rect();
    if (auto* img = o->Get<Image>(); img && rt) {
        const Sprite& s = img->sprite();
        if (s.outlineWidth > 0 && s.outline.a > 0) {
            const float ow = s.outlineWidth * scale_;
            platform_->FillRoundRect(rt->rect, s.radius * scale_, s.outline);
            Rect inner{rt->rect.x + ow, rt->rect.y + ow, rt->rect.w - 2 * ow, rt->rect.h - 2 * ow};
            if (s.color.a > 0) platform_->FillRoundRect(inner, std::max(0.f, s.radius * scale_ - ow), s.color);
        } else if (s.color.a > 0) {
            platform_->FillRoundRect(rt->rect, s.radius * scale_, s.color);
        }
    }
    if (auto* lr = o->Get<LineRenderer>(); lr && lr->positionCount() >= 2) {
        std::vector<Vec2> pts;
        for (int i = 0; i < lr->positionCount(); ++i)
            pts.push_back(camera_.WorldToScreenPoint(lr->GetPosition(i), screen_));
        platform_->DrawPolyline(pts.data(), static_cast<int>(pts.size()), lr->startWidth * ppu, lr->color);
    }
    if (auto* tx = o->Get<Text>(); tx && rt && !tx->text().empty()) {
        TextLayout tl;
        std::vector<PlacedLine> lines;
        PlaceText(*tx, rt->rect, tl, lines);
        for (auto& l : lines) platform_->DrawTextLine(l.centre, *l.text, tl.size, tx->color(), tx->bold);
    }
}

void Engine::Render() {
    EnsureLayout();
    dirty_ = false;
    const float ppu = camera_.orthographicSize > 0 ? screen_.height / (2 * camera_.orthographicSize) : 100.f;
    const auto order = DrawOrder();
    const bool partial = !fullRedraw_ && framesDrawn_ > 0 && platform_->KeepsFrame();
    fullRedraw_ = false;
    if (!partial) {
        dirtyObjects_.clear();
        drawn_.clear();
        for (GameObject* o : order) drawn_[o] = VisualBounds(o);
        lastRedraw_ = {true, {0, 0, static_cast<float>(screen_.width), static_cast<float>(screen_.height)}, 1,
                       static_cast<int>(order.size())};
        platform_->BeginFrame(clearColor);
        for (GameObject* o : order) DrawObject(o, ppu);
        platform_->Present();
        ++framesDrawn_;
        return;
    }

    // The areas to redraw: where the changed objects were and where they are now.
    std::vector<Rect> areas;
    for (const GameObject* o : dirtyObjects_)
        if (auto it = drawn_.find(o); it != drawn_.end()) areas.push_back(it->second);
    std::unordered_set<const GameObject*> shown;
    for (GameObject* o : order) {
        shown.insert(o);
        auto it = drawn_.find(o);
        if (it == drawn_.end() || dirtyObjects_.count(o)) {
            const Rect now = VisualBounds(o);
            areas.push_back(now);
            drawn_[o] = now;
        }
    }
    // Changed objects no longer shown leave only the area they drew.
    for (const GameObject* o : dirtyObjects_)
        if (!shown.count(o)) drawn_.erase(o);
    dirtyObjects_.clear();

    // Whole pixels, inside the screen; areas that overlap, or nearly fill their union, merge,
    // so a tile and a caption far above it are two small areas, not one tall one.
    const float W = static_cast<float>(screen_.width), H = static_cast<float>(screen_.height);
    std::vector<Rect> clips;
    for (const Rect& a : areas) {
        const float x0 = std::max(0.f, std::floor(a.x)), y0 = std::max(0.f, std::floor(a.y));
        const float x1 = std::min(W, std::ceil(a.x + a.w)), y1 = std::min(H, std::ceil(a.y + a.h));
        if (!Empty(a) && x1 > x0 && y1 > y0) clips.push_back({x0, y0, x1 - x0, y1 - y0});
    }
    auto area = [](const Rect& r) { return r.w * r.h; };
    for (bool merged = true; merged;) {
        merged = false;
        // The pair whose union adds the least; merged when they meet, when the union is
        // little more than the two, or while there are too many areas.
        if (clips.size() < 2) break;
        size_t bi = 0, bk = 1;
        float best = area(Union(clips[0], clips[1])) - area(clips[0]) - area(clips[1]);
        for (size_t i = 0; i < clips.size(); ++i)
            for (size_t k = i + 1; k < clips.size(); ++k) {
                const float extra = area(Union(clips[i], clips[k])) - area(clips[i]) - area(clips[k]);
                if (extra < best) best = extra, bi = i, bk = k;
            }
        const float sum = area(clips[bi]) + area(clips[bk]);
        if (Meets(clips[bi], clips[bk]) || best <= sum * 0.25f || clips.size() > kMaxAreas) {
            clips[bi] = Union(clips[bi], clips[bk]);
            clips.erase(clips.begin() + static_cast<std::ptrdiff_t>(bk));
            merged = true;
        }
    }
    if (clips.empty()) return;  // nothing visible changed

    lastRedraw_ = {false, {}, 0};
    for (const Rect& clip : clips) {
        lastRedraw_.area = Union(lastRedraw_.area, clip);
        platform_->SetClip(&clip);
        platform_->BeginFrame(clearColor);
        for (GameObject* o : order)
            if (Meets(drawn_[o], clip)) {
                DrawObject(o, ppu);
                ++lastRedraw_.objects;
            }
    }
    lastRedraw_.areas = static_cast<int>(clips.size());
    platform_->Present();
    platform_->SetClip(nullptr);
    ++framesDrawn_;
}

}  // namespace pt
