// Drawing: the draw order, what changed since the last frame and where, and each object
// drawn through the seam, the whole screen or only the areas that changed.
#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/insertion_sort.h"

namespace pt {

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
    InsertionSort(tagged.begin(), tagged.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<GameObject*> out;
    out.reserve(tagged.size());
    for (auto& t : tagged) out.push_back(t.second);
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
    for (const auto& ch : obj->children) MarkSubtreeDirty(ch.get());
}

Rect Engine::DrawnBounds(const GameObject* obj) const {
    auto it = drawn_.find(obj);
    return it == drawn_.end() ? Rect{} : it->second;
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

// Pixels per world unit: the camera's view fills the screen's height.
float PixelsPerUnit(const Camera& camera, const Screen& screen) {
    return camera.orthographicSize > 0 ? screen.height / (2 * camera.orthographicSize) : 100.f;
}

// Whole pixels, inside the screen; areas that overlap, or nearly fill their union, merge,
// so a tile and a caption far above it are two small areas, not one tall one.
std::vector<Rect> MergeAreas(const std::vector<Rect>& areas, float W, float H) {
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
                if (extra < best) {
                    best = extra;
                    bi = i;
                    bk = k;
                }
            }
        const float sum = area(clips[bi]) + area(clips[bk]);
        if (Meets(clips[bi], clips[bk]) || best <= sum * 0.25f || clips.size() > kMaxAreas) {
            clips[bi] = Union(clips[bi], clips[bk]);
            clips.erase(clips.begin() + static_cast<std::ptrdiff_t>(bk));
            merged = true;
        }
    }
    return clips;
}
// The light square over the whole rectangle, then each row's runs of dark modules as one
// bar each: a QR code of a long link is some thousands of bars, not tens of thousands.
void DrawModules(Platform& p, const ModuleImage& m, const Rect& r) {
    p.FillRoundRect(r, 0, m.lightColor);
    const int across = m.size() + 2 * m.margin;
    const float cell = std::min(r.w, r.h) / static_cast<float>(across);
    const float x0 = r.x + (r.w - cell * static_cast<float>(across)) * 0.5f + cell * static_cast<float>(m.margin);
    const float top =
        r.y + r.h - (r.h - cell * static_cast<float>(across)) * 0.5f - cell * static_cast<float>(m.margin);
    for (int row = 0; row < m.size(); ++row)
        for (int col = 0; col < m.size();) {
            if (!m.Dark(row, col)) {
                ++col;
                continue;
            }
            int end = col;
            while (end < m.size() && m.Dark(row, end)) ++end;
            p.FillRoundRect({x0 + cell * static_cast<float>(col), top - cell * static_cast<float>(row + 1),
                             cell * static_cast<float>(end - col), cell},
                            0, m.darkColor);
            col = end;
        }
}
}  // namespace

Rect Engine::VisualBounds(GameObject* o) {
    Rect b;
    auto* rt = o->rect();
    if (auto* img = o->Get<Image>(); img && rt) {
        const Sprite& s = img->sprite();
        if (s.color.a > 0 || (s.outlineWidth > 0 && s.outline.a > 0)) b = Union(b, Grow(rt->rect, kSlack));
    }
    if (auto* d = o->Get<Drawing>(); d && rt && !d->parts().empty()) {
        float widest = 0;
        for (const auto& p : d->parts())
            if (!p.line.empty()) widest = std::max(widest, p.width);
        const Rect sq = Drawing::Square(rt->rect);
        b = Union(b, Grow(sq, widest * sq.w * 0.5f + kSlack));
    }
    if (auto* m = o->Get<ModuleImage>(); m && rt && m->size() > 0) b = Union(b, Grow(rt->rect, kSlack));
    if (auto* lr = o->Get<LineRenderer>(); lr && lr->positionCount() >= 2) {
        const float ppu = PixelsPerUnit(camera_, screen_);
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
    if (auto* d = o->Get<Drawing>(); d && rt) {
        const Rect sq = Drawing::Square(rt->rect);
        std::vector<Vec2> pts;
        for (const auto& p : d->parts()) {
            if (p.color.a == 0) continue;
            if (p.line.empty()) {
                platform_->FillRoundRect({sq.x + p.box.x * sq.w, sq.y + p.box.y * sq.w, p.box.w * sq.w, p.box.h * sq.w},
                                         p.width * sq.w, p.color);
                continue;
            }
            pts.clear();
            for (const Vec2& q : p.line) pts.push_back({sq.x + q.x * sq.w, sq.y + q.y * sq.w});
            platform_->DrawPolyline(pts.data(), static_cast<int>(pts.size()), p.width * sq.w, p.color);
        }
    }
    if (auto* m = o->Get<ModuleImage>(); m && rt && m->size() > 0) DrawModules(*platform_, *m, rt->rect);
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
    const auto order = DrawOrder();
    const bool partial = !fullRedraw_ && framesDrawn_ > 0 && platform_->KeepsFrame();
    fullRedraw_ = false;
    if (partial)
        RenderChanged(order);
    else
        RenderAll(order);
}

void Engine::RenderAll(const std::vector<GameObject*>& order) {
    dirtyObjects_.clear();
    drawn_.clear();
    for (GameObject* o : order) drawn_[o] = VisualBounds(o);
    lastRedraw_ = {true,
                   {0, 0, static_cast<float>(screen_.width), static_cast<float>(screen_.height)},
                   1,
                   static_cast<int>(order.size())};
    const float ppu = PixelsPerUnit(camera_, screen_);
    platform_->BeginFrame(clearColor);
    for (GameObject* o : order) DrawObject(o, ppu);
    platform_->Present();
    ++framesDrawn_;
}

std::vector<Rect> Engine::ChangedAreas(const std::vector<GameObject*>& order) {
    // Where the changed objects were and where they are now.
    std::vector<Rect> areas;
    for (const GameObject* o : dirtyObjects_)
        if (auto it = drawn_.find(o); it != drawn_.end()) areas.push_back(it->second);
    std::set<const GameObject*> shown;
    for (GameObject* o : order) {
        shown.insert(o);
        auto it = drawn_.find(o);
        if (it == drawn_.end() || dirtyObjects_.contains(o)) {
            const Rect now = VisualBounds(o);
            areas.push_back(now);
            drawn_[o] = now;
        }
    }
    // Changed objects no longer shown leave only the area they drew.
    for (const GameObject* o : dirtyObjects_)
        if (!shown.contains(o)) drawn_.erase(o);
    dirtyObjects_.clear();
    return areas;
}

void Engine::RenderChanged(const std::vector<GameObject*>& order) {
    const std::vector<Rect> clips =
        MergeAreas(ChangedAreas(order), static_cast<float>(screen_.width), static_cast<float>(screen_.height));
    if (clips.empty()) return;  // nothing visible changed

    const float ppu = PixelsPerUnit(camera_, screen_);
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
