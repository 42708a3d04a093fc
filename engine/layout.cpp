// Layout: rectangles placed from their anchors on the reference canvas scaled to the
// screen, the grid of cells, and the lines of a text in its box.
#include <algorithm>
#include <cmath>

#include "engine/engine.h"

namespace pt {

// A wide screen swaps the two reference sides. The smaller ratio decides, since the geometric mean
// of two positive ratios lies between them: ratios of 2 and 1.5 give 1.5.
float Engine::CanvasScaleFor(const Screen& s) {
    const float W = static_cast<float>(s.width), H = static_cast<float>(s.height);
    const bool w = IsWide(s);
    const float rw = W / (w ? kRefHeight : kRefWidth), rh = H / (w ? kRefWidth : kRefHeight);
    const float scale = std::min({std::sqrt(rw * rh), rw, rh});
    // A screen with a zero side would give 0; 1 keeps text sizes above zero, which LayOutText
    // divides by.
    return scale > 0 ? scale : 1;
}

namespace {
// A rectangle's placement in `parent` at `scale` on a wide screen or a tall one.
Rect PlaceIn(const RectTransform& rt, const Rect& parent, float scale, bool wide) {
    // Anchors are fractions of the parent and offsets are reference units times the scale. With
    // anchors 0 to 1, offsets 10 and -10, a parent 200 wide at 0 and scale 2, x is 20 and the
    // width 160.
    const Placement p = wide && rt.wide ? *rt.wide : Placement{rt.anchorMin, rt.anchorMax, rt.offsetMin, rt.offsetMax};
    Rect r{parent.x + p.anchorMin.x * parent.w + p.offsetMin.x * scale,
           parent.y + p.anchorMin.y * parent.h + p.offsetMin.y * scale, 0, 0};
    r.w = parent.x + p.anchorMax.x * parent.w + p.offsetMax.x * scale - r.x;
    r.h = parent.y + p.anchorMax.y * parent.h + p.offsetMax.y * scale - r.y;
    return r;
}
}  // namespace

// The scale is set before the walk because every placement below uses it, and a parent is placed
// before its children because they are measured against its rect.
void Engine::RunLayout() {
    layoutDirty_ = false;
    // Narrow phones keep a margin round the board (the scale never passes either ratio).
    scale_ = CanvasScaleFor(screen_);
    const Rect screenRect{0, 0, static_cast<float>(screen_.width), static_cast<float>(screen_.height)};
    const bool w = wide();
    for (auto& r : roots_) {
        if (r->destroyed) continue;
        // Roots are laid out against the screen.
        GameObject* o = r.get();
        if (auto* rt = o->rect()) {
            rt->placedByParent = false;
            rt->rect = PlaceIn(*rt, screenRect, scale_, w);
        }
        LayoutChildren(o);
    }
}

// Scales about the centre, then shifts by the nudge in reference units: x 0, width 100, scale 1.2,
// nudge 10 and scale_ 2 give width 120 and x 10. It changes rect in place, so it must follow a
// fresh placement or the motion would add up.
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
    // The nearest rectangle from the object upwards is the frame, so an object without one passes
    // its ancestor's on to its children; with none at all it is the screen.
    for (GameObject* p = o; p; p = p->parent)
        if (auto* rt = p->rect()) {
            pr = rt->rect;
            break;
        }
    const bool w = wide();
    for (auto& ch : o->children) {
        if (ch->destroyed) continue;
        if (auto* rt = ch->rect()) {
            rt->placedByParent = false;
            rt->rect = PlaceIn(*rt, pr, scale_, w);
            ApplyMotion(*rt);
        }
    }
    // The grid overwrites the anchored rects of its shown children, and motion is applied anew to
    // the fresh cell. Hidden children take no cell, which is why SetActive marks the layout under
    // a grid.
    if (auto* grid = o->Get<GridLayout>()) {
        std::vector<GameObject*> cells;
        for (auto& ch : o->children)
            if (!ch->destroyed && ch->activeSelf() && ch->rect()) cells.push_back(ch.get());
        const int cols = std::max(1, grid->columns);
        // Rounds up: 7 cells in 3 columns make (7 + 2) / 3 = 3 rows. At least one column keeps the
        // divisor above zero.
        const int rows = (static_cast<int>(cells.size()) + cols - 1) / cols;
        const float cw = grid->cellSize.x * scale_, chh = grid->cellSize.y * scale_;
        const float sx = grid->spacing.x * scale_, sy = grid->spacing.y * scale_;
        // The width counts all columns even when cells are few, so a short last row starts at the
        // left instead of being centred.
        const float totalW = cols * cw + (cols - 1) * sx;
        const float totalH = rows * chh + (rows > 0 ? rows - 1 : 0) * sy;
        const float left = pr.x + (pr.w - totalW) * 0.5f;
        // y grows upwards, so rows count down from the top edge and a cell's y is its lower edge:
        // top 300, height 40, spacing 10 and row 1 give 300 - 80 - 10 = 210.
        const float top = pr.y + pr.h - (pr.h - totalH) * 0.5f;
        for (size_t i = 0; i < cells.size(); ++i) {
            const int r = static_cast<int>(i) / cols, c = static_cast<int>(i) % cols;
            auto* rt = cells[i]->rect();
            rt->placedByParent = true;
            rt->rect = {left + c * (cw + sx), top - (r + 1) * chh - r * sy, cw, chh};
            ApplyMotion(*rt);
        }
    }
    // Recursion comes last, when the grid and motion have settled the children's rects. Hidden
    // children are laid out too, so showing one later needs no new layout outside a grid.
    for (auto& ch : o->children)
        if (!ch->destroyed) LayoutChildren(ch.get());
}

// Tries the full size, then shrinks by 0.88 until the lines fit: 40, 35.2, 30.98 and so on. The
// first size under 0.35 of the base, after nine shrinks, is taken even if the text still doesn't
// fit.
Engine::TextLayout Engine::LayOutText(const Text& t, const Rect& box) {
    TextLayout out;
    const float base = t.fontSize * scale_;
    float size = base;
    auto measure = [&](const std::string& s) { return platform_->MeasureText(s, size, t.bold); };
    constexpr int kAttempts = 12;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        out.lines.clear();
        out.size = size;
        // Lines past the box's height fail this size at once, so a long text costs what
        // the box can show, not its length; at the last size they are left out (clipped).
        const bool last = attempt == kAttempts - 1 || size < base * 0.35f;
        // At least one line is allowed however low the box. A height of 100 at size 32 has lines
        // of 40, so 2 fit.
        const size_t fits = std::max<size_t>(1, static_cast<size_t>(box.h / (size * 1.25f)));
        bool tooTall = false;
        if (!t.wrap) {
            out.lines.push_back(t.text());
        } else {
            // Greedy word wrap; explicit line feeds start new lines.
            std::string para;
            size_t start = 0;
            const std::string& s = t.text();
            // The <= gives an empty text one empty line, and a final line feed an empty line after
            // it.
            while (start <= s.size() && !tooTall) {
                size_t nl = s.find('\n', start);
                if (nl == std::string::npos) nl = s.size();
                para = s.substr(start, nl - start);
                start = nl + 1;
                std::string line;
                size_t i = 0;
                while (i <= para.size() && !tooTall) {
                    size_t sp = para.find(' ', i);
                    if (sp == std::string::npos) sp = para.size();
                    std::string word = para.substr(i, sp - i);
                    i = sp + 1;
                    std::string cand = line.empty() ? word : line + " " + word;
                    // A word too wide for the box still gets a line of its own, unbroken; the
                    // width check below then shrinks the size.
                    if (!line.empty() && measure(cand) > box.w) {
                        out.lines.push_back(line);
                        line = word;
                        // The word just carried over needs one more line, so having `fits` lines
                        // already is too many.
                        tooTall = out.lines.size() >= fits;
                    } else {
                        line = cand;
                    }
                }
                if (!tooTall) out.lines.push_back(line);
                tooTall = tooTall || (out.lines.size() > fits && start <= s.size());
            }
            // The last paragraph may be the one that passes the box.
            tooTall = tooTall || out.lines.size() > fits;
        }
        if (tooTall && !last) {
            size *= 0.88f;
            continue;
        }
        if (out.lines.size() > fits) out.lines.resize(fits);
        float widest = 0;
        for (auto& l : out.lines) widest = std::max(widest, measure(l));
        const float height = static_cast<float>(out.lines.size()) * size * 1.25f;
        // out.size is the size these lines were measured at; leaving before the shrink keeps the
        // two in step.
        if ((widest <= box.w && height <= box.h) || size < base * 0.35f) break;
        size *= 0.88f;
    }
    return out;
}

// Each placed line keeps a pointer into tl.lines, so tl must outlive `out` and stay unchanged
// while it is used.
void Engine::PlaceText(const Text& t, const Rect& box, TextLayout& tl, std::vector<PlacedLine>& out) {
    out.clear();
    tl = LayOutText(t, box);
    const float lineH = tl.size * 1.25f;
    const float total = lineH * static_cast<float>(tl.lines.size());
    // Centre of the first line, with the block centred in the box: height 100 from 0 and two lines
    // of 20 give 60, then 40.
    float cy = box.y + box.h * 0.5f + total * 0.5f - lineH * 0.5f;
    for (auto& line : tl.lines) {
        const float w = platform_->MeasureText(line, tl.size, t.bold);
        float cx = box.x + box.w * 0.5f;
        if (t.align == TextAlign::Left) cx = box.x + w * 0.5f;
        out.push_back({{cx, cy}, &line, w});
        cy -= lineH;
    }
}

}  // namespace pt
