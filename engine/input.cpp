// Keys and the focus ring, hit-testing and the pointer: input from the front-end reaches
// the objects under it here.
#include <algorithm>

#include "engine/engine.h"
#include "engine/insertion_sort.h"

namespace pt {

namespace {
bool IsRaycastTarget(const GameObject& o) {
    if (o.Get<Button>() || o.Get<PointerHandler>()) return true;
    const Image* img = o.Get<Image>();
    return img != nullptr && img->raycastTarget;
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
    return hit != nullptr && InChain(hit, obj);
}

std::vector<GameObject*> Engine::FocusOrder() {
    EnsureLayout();
    const std::vector<GameObject*> order = DrawOrder();
    std::vector<GameObject*> buttons;
    Callback<void(GameObject*)> walk = [&](GameObject* o) {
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
    InsertionSort(objs.begin(), objs.end(),
                  [](GameObject* a, GameObject* b) { return a->rect()->rect.Centre().y > b->rect()->rect.Centre().y; });
    std::vector<GameObject*> out;
    for (size_t i = 0; i < objs.size();) {
        const Rect& first = objs[i]->rect()->rect;
        size_t j = i + 1;
        while (j < objs.size()) {
            const Rect& r = objs[j]->rect()->rect;
            if (first.Centre().y - r.Centre().y > std::min(first.h, r.h) * 0.5f) break;
            ++j;
        }
        InsertionSort(objs.begin() + static_cast<long>(i), objs.begin() + static_cast<long>(j),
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

void Engine::FocusFirstIn(GameObject* panel) {
    if (!keyboardInUse_ || !panel) return;
    for (GameObject* o : FocusOrder())
        if (InChain(o, panel)) return SetFocus(o);
}

void Engine::TextInput(const std::string& utf8) {
    if (focus_ && !Reachable(focus_)) SetFocus(nullptr);
    if (TextField* f = focusedField()) f->Insert(utf8);
}

void Engine::KeyPress(const KeyEvent& key) {
    keyboardInUse_ = true;
    if (focus_ && !Reachable(focus_)) SetFocus(nullptr);
    // A text box with the focus takes the editing keys; Tab and Escape still move on.
    if (TextField* f = focusedField()) {
        switch (key.key) {
            case Key::Letter: f->Insert(std::string(1, key.letter)); return;
            case Key::Space: f->Insert(" "); return;
            case Key::Backspace: f->Backspace(); return;
            case Key::Enter:
                if (f->multiline) {
                    f->Insert("\n");
                    return;
                }
                return KeyPress({Key::Tab, 0});
            case Key::Up:
            case Key::Down:
            case Key::Left:
            case Key::Right: return;
            default: break;
        }
    }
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
    keyboardInUse_ = false;
    pointer_ = {x, y};
    pressed_ = true;
    GameObject* t = HitTest(x, y);
    hover_ = t;
    pressTarget_ = FirstWith(t, HasHandler);
    pressButton_ = FirstWith(t, HasButton);
    if (t) Dispatch(t, &PointerHandler::OnPointerDown);
}

void Engine::PointerMove(float x, float y) {
    pointer_ = {x, y};
    GameObject* t = HitTest(x, y);
    if (t == hover_) {
        if (pressed_ && t) Dispatch(t, &PointerHandler::OnPointerDrag);
        return;
    }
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
    pointer_ = {x, y};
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

}  // namespace pt
