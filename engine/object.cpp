/*
 * Setters of the scene's objects and components store their state here and tell the engine, if one
 * exists, what has gone stale. Changes to a rectangle's placement mark the layout, while changes
 * of look mark just the object for drawing. Layout is put off until something needs it, as
 * ScreenRect does through EnsureLayout. A TextField filters its edits through SetValue, which
 * refreshes the Text that shows them and then calls onChange.
 */
#include "engine/object.h"

#include <algorithm>
#include <utility>

#include "engine/engine.h"

namespace pt {

namespace {
// Only what the component's object draws needs drawing again.
void Dirty(const Component* c) {
    if (Engine::Exists()) Engine::Get().MarkDirty(c->gameObject);
}
void LayoutDirty() {
    if (Engine::Exists()) Engine::Get().MarkLayoutDirty();
}
}  // namespace

Rect RectTransform::ScreenRect() const {
    if (Engine::Exists()) Engine::Get().EnsureLayout();
    return rect;
}

Vec3 RectTransform::position() const {
    Rect r = ScreenRect();
    Vec2 c = r.Centre();
    return {c.x, c.y, 0};
}

// The arguments are insets, positive inwards, so right and top are negated to become offsets;
// negative insets grow past the parent, as AddOutline uses them.
void RectTransform::Stretch(float left, float bottom, float right, float top) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    offsetMin = {left, bottom};
    offsetMax = {-right, -top};
    LayoutDirty();
}

void RectTransform::Place(Vec2 anchor, Vec2 centreOffset, Vec2 size) {
    anchorMin = anchorMax = anchor;
    offsetMin = {centreOffset.x - size.x * 0.5f, centreOffset.y - size.y * 0.5f};
    offsetMax = {centreOffset.x + size.x * 0.5f, centreOffset.y + size.y * 0.5f};
    LayoutDirty();
}

// Sets a second placement that replaces the first as a whole on wide screens; the plain anchors
// and offsets stay for tall ones.
void RectTransform::PlaceWide(Vec2 anchor, Vec2 centreOffset, Vec2 size) {
    wide = Placement{anchor,
                     anchor,
                     {centreOffset.x - size.x * 0.5f, centreOffset.y - size.y * 0.5f},
                     {centreOffset.x + size.x * 0.5f, centreOffset.y + size.y * 0.5f}};
    LayoutDirty();
}

void RectTransform::StretchWide(float left, float bottom, float right, float top) {
    wide = Placement{{0, 0}, {1, 1}, {left, bottom}, {-right, -top}};
    LayoutDirty();
}

void RectTransform::Move(Vec2 shift, Vec2 scaleBy) {
    nudge = shift;
    scale = scaleBy;
    LayoutDirty();
}

void Image::SetSprite(const Sprite& s) {
    sprite_ = s;
    Dirty(this);
}

void Drawing::SetParts(std::vector<Part> parts) {
    parts_ = std::move(parts);
    Dirty(this);
}

// The largest centred square: 100 by 60 at 0, 0 gives side 60 at x 20, y 0.
Rect Drawing::Square(const Rect& r) {
    const float side = std::min(r.w, r.h);
    return {r.x + (r.w - side) * 0.5f, r.y + (r.h - side) * 0.5f, side, side};
}

void Text::SetText(const std::string& t) {
    if (t == text_) return;
    text_ = t;
    Dirty(this);
}

void Text::SetColor(Color c) {
    color_ = c;
    Dirty(this);
}

void Button::Invoke() {
    // Copy: a listener may load a scene or add listeners.
    auto ls = listeners_;
    for (auto& l : ls) l();
}

void LineRenderer::SetPositionCount(int n) {
    positions_.resize(static_cast<size_t>(n < 0 ? 0 : n));
    Dirty(this);
}

void LineRenderer::SetPosition(int i, Vec3 p) {
    if (i < 0 || static_cast<size_t>(i) >= positions_.size()) return;
    positions_[static_cast<size_t>(i)] = p;
    Dirty(this);
}

void LineRenderer::SetWidths(float start, float end) {
    startWidth = start;
    endWidth = end;
    Dirty(this);
}

namespace {
// Where the character that ends at `end` starts.
size_t LastCharStart(const std::string& s, size_t end) {
    size_t i = end;
    while (i > 0) {
        --i;
        // UTF-8 continuation bytes have 10 as their top bits, so the walk back stops at the first
        // byte that isn't one.
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) break;
    }
    return i;
}
// The longest start of s that is at most `max` bytes and ends on a character's edge.
std::string CutAt(const std::string& s, size_t max) {
    if (s.size() <= max) return s;
    // s[n] is the first byte cut off; if it continues a character, the cut moves back to where
    // that character starts. A one-byte letter and a two-byte one cut at 2 keep just the first.
    size_t n = max;
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
    return s.substr(0, n);
}
}  // namespace

// Insert and Backspace pass the whole new value through here, so the byte limit holds for the
// total. Bytes from 0x80 up are kept, as they make up UTF-8 characters.
void TextField::SetValue(const std::string& v) {
    std::string clean;
    clean.reserve(v.size());
    for (char ch : v) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '\r') continue;
        if (c == '\n' && multiline)
            clean += '\n';
        else if (c == '\t' || c == '\n')
            clean += ' ';
        else if (c >= 0x20 && c != 0x7F)
            clean += ch;
    }
    clean = CutAt(clean, maxBytes);
    // Compared after cleaning, so input that is filtered out or cut off entirely doesn't call
    // onChange. Otherwise the value is stored and shown first, and the listener finds it up to
    // date.
    if (clean == value_) return;
    value_ = std::move(clean);
    Show();
    if (onChange) onChange();
}

void TextField::Insert(const std::string& utf8) { SetValue(value_ + utf8); }

void TextField::Backspace() {
    if (!value_.empty()) SetValue(value_.substr(0, LastCharStart(value_, value_.size())));
}

void TextField::Show() {
    if (!shown) return;
    if (value_.empty()) {
        shown->SetText(placeholder);
        shown->SetColor(placeholderColor);
        return;
    }
    // Shows the last visibleLines lines by counting line feeds from the end: with 2, "a\nb\nc"
    // shows "b\nc".
    size_t from = 0;
    int lines = 0;
    for (size_t i = value_.size(); i > 0; --i)
        if (value_[i - 1] == '\n' && ++lines >= visibleLines) {
            from = i;
            break;
        }
    shown->SetText(value_.substr(from));
    shown->SetColor(textColor);
}

void ModuleImage::Set(int size, std::vector<unsigned char> dark) {
    // The data must hold size times size entries; anything else leaves an empty image.
    if (size < 0 || dark.size() != static_cast<size_t>(size) * static_cast<size_t>(size)) {
        size = 0;
        dark.clear();
    }
    size_ = size;
    dark_ = std::move(dark);
    Dirty(this);
}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool on) {
    if (active_ == on) return;
    active_ = on;
    // A grid places only its shown children; elsewhere showing or hiding moves nothing.
    if (parent && parent->Get<GridLayout>())
        LayoutDirty();
    else if (Engine::Exists())
        Engine::Get().MarkSubtreeDirty(this);
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent)
        if (!o->active_ || o->destroyed) return false;
    return true;
}

// Depth first: a match deep under an early child wins over a later direct child.
GameObject* GameObject::FindChild(const std::string& n) const {
    for (const auto& c : children) {
        if (c->name == n && !c->destroyed) return c.get();
        if (auto* f = c->FindChild(n)) return f;
    }
    return nullptr;
}

void GameObject::OnComponentAdded(Component* c) {
    if (auto* b = c->As<Behaviour>()) {
        if (Engine::Exists()) Engine::Get().OnBehaviourAdded(b);
    }
    LayoutDirty();
}

}  // namespace pt
