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
}

Engine::~Engine() {
    // Controllers clear their static instances in OnDestroy.
    for (auto& r : roots_) MarkDestroyed(r.get());
    DropTasksOfDestroyed();
    roots_.clear();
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
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) b->OnDestroy();
    if (pressTarget_ == o) pressTarget_ = nullptr;
    if (pressButton_ == o) pressButton_ = nullptr;
    if (hover_ == o) hover_ = nullptr;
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
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) all.push_back(b);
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
        }
    }
    for (auto& ch : o->children)
        if (!ch->destroyed) LayoutChildren(ch.get());
}

// ---- drawing and hit-testing ----

void Engine::CollectDrawOrder(GameObject* o, std::vector<GameObject*>& out) {
    if (o->destroyed || !o->activeSelf()) return;
    out.push_back(o);
    for (auto& ch : o->children) CollectDrawOrder(ch.get(), out);
}

std::vector<GameObject*> Engine::DrawOrder() {
    std::vector<GameObject*> out;
    for (auto& r : roots_) CollectDrawOrder(r.get(), out);
    std::stable_sort(out.begin(), out.end(),
                     [](GameObject* a, GameObject* b) { return a->EffectiveLayer() < b->EffectiveLayer(); });
    return out;
}

GameObject* Engine::HitTest(float x, float y) {
    EnsureLayout();
    auto order = DrawOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        GameObject* o = *it;
        auto* rt = o->rect();
        if (!rt || !IsRaycastTarget(*o)) continue;
        if (rt->rect.Contains(x, y)) return o;
    }
    return nullptr;
}

void Engine::Dispatch(GameObject* target, void (PointerHandler::*fn)()) {
    GameObject* h = FirstWith(target, HasHandler);
    if (!h) return;
    std::vector<PointerHandler*> hs;
    for (auto& c : h->components)
        if (auto* p = dynamic_cast<PointerHandler*>(c.get())) hs.push_back(p);
    for (auto* p : hs)
        if (!h->destroyed) (p->*fn)();
}

void Engine::PointerDown(float x, float y) {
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

void Engine::Render() {
    EnsureLayout();
    dirty_ = false;
    platform_->BeginFrame(clearColor);
    const float ppu = camera_.orthographicSize > 0 ? screen_.height / (2 * camera_.orthographicSize) : 100.f;
    for (GameObject* o : DrawOrder()) {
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
            TextLayout tl = LayOutText(*tx, rt->rect);
            const float lineH = tl.size * 1.25f;
            const float total = lineH * static_cast<float>(tl.lines.size());
            float cy = rt->rect.y + rt->rect.h * 0.5f + total * 0.5f - lineH * 0.5f;
            for (auto& line : tl.lines) {
                float cx = rt->rect.x + rt->rect.w * 0.5f;
                if (tx->align == TextAlign::Left)
                    cx = rt->rect.x + platform_->MeasureText(line, tl.size, tx->bold) * 0.5f;
                platform_->DrawTextLine({cx, cy}, line, tl.size, tx->color(), tx->bold);
                cy -= lineH;
            }
        }
    }
    platform_->Present();
    ++framesDrawn_;
}

}  // namespace pt
