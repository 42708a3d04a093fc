// The object tree: named objects with components, as the game's scenes are made of.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/callback.h"
#include "engine/types.h"

namespace pt {

class GameObject;
class Behaviour;
class PointerHandler;

// Components are found by the type they were added as (a tag set by GameObject::Add),
// not by a dynamic_cast: lookups are the engine's busiest path, and the browser build
// carries no RTTI. The two bases that are looked up are kept as pointers.
class Component {
public:
    virtual ~Component() = default;
    GameObject* gameObject = nullptr;

    // This component as T, or null: T is the exact type it was added as, or Behaviour or
    // PointerHandler (which it is, or derives from).
    template <class T>
    T* As() {
        if constexpr (std::is_same_v<T, Behaviour>) {
            return behaviour_;
        } else if constexpr (std::is_same_v<T, PointerHandler>) {
            return pointer_;
        } else {
            static_assert(std::is_final_v<T>, "components are looked up by their exact type: make the class final");
            return kind_ == KindOf<T>() ? static_cast<T*>(this) : nullptr;
        }
    }

private:
    friend class GameObject;
    template <class T>
    static const void* KindOf() {
        static const char tag = 0;
        return &tag;
    }
    const void* kind_ = nullptr;
    Behaviour* behaviour_ = nullptr;
    PointerHandler* pointer_ = nullptr;
};

// Where a rectangle stands in its parent: anchors are fractions of the parent's
// rectangle, offsets reference-canvas pixels.
struct Placement {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 offsetMin;
    Vec2 offsetMax;
};

// Layout rectangle. Anchors are fractions of the parent's rectangle; offsets are in
// reference-canvas pixels (750x1334 on a screen taller than wide, 1334x750 on a wider
// one), scaled to the screen by the layout pass.
class RectTransform final : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 offsetMin;
    Vec2 offsetMax;
    // Where it stands instead on a screen wider than tall; unset, it stands as above.
    std::optional<Placement> wide;

    // Screen rectangle after layout (origin bottom-left).
    Rect ScreenRect() const;
    // Centre of the rectangle in screen pixels, z = 0; reading it runs a pending layout.
    Vec3 position() const;

    // Shorthands for scene set-up.
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
    void Place(Vec2 anchor, Vec2 centreOffset, Vec2 size);
    // The same for a wide screen only.
    void PlaceWide(Vec2 anchor, Vec2 centreOffset, Vec2 size);
    void StretchWide(float left = 0, float bottom = 0, float right = 0, float top = 0);

    // A passing motion: a shift in reference pixels and a scale about the centre, applied
    // after placement (children follow). Set them through Move, which asks for a layout.
    Vec2 nudge{0, 0};
    Vec2 scale{1, 1};
    void Move(Vec2 shift, Vec2 scaleBy);

    Rect rect;  // written by the layout pass
    bool placedByParent = false;
};

// A named look: rounded tile of a colour, optionally with an outline.
struct Sprite {
    std::string name;
    Color color;
    float radius = 0;  // reference pixels
    Color outline{0, 0, 0, 0};
    float outlineWidth = 0;
};

class Image final : public Component {
public:
    const Sprite& sprite() const { return sprite_; }
    void SetSprite(const Sprite& s);
    bool raycastTarget = false;

private:
    Sprite sprite_;
};

// A small vector drawing, such as an icon, in the largest square its rectangle holds:
// rounded boxes (a dot is a box whose radius is half its side) and thick lines with
// round ends. Points, boxes, widths and radii are fractions of the square's side, from
// its bottom-left corner.
class Drawing final : public Component {
public:
    struct Part {
        std::vector<Vec2> line;  // a line through these points; with none, `box` is filled
        Rect box;
        float width = 0;  // the line's width, or the box's corner radius
        Color color;
    };
    const std::vector<Part>& parts() const { return parts_; }
    void SetParts(std::vector<Part> parts);
    // The square it draws in, inside `r`.
    static Rect Square(const Rect& r);

private:
    std::vector<Part> parts_;
};

enum class TextAlign { Centre, Left };

class Text final : public Component {
public:
    const std::string& text() const { return text_; }
    void SetText(const std::string& t);
    Color color() const { return color_; }
    void SetColor(Color c);

    float fontSize = 40;  // reference pixels
    bool bold = false;
    TextAlign align = TextAlign::Centre;
    bool wrap = true;

private:
    std::string text_;
    Color color_{255, 255, 255, 255};
};

class Button final : public Component {
public:
    void AddListener(Callback<void()> f) { listeners_.push_back(std::move(f)); }
    void Invoke();

    // Tab reaches it (the board's cells take keys of their own instead).
    bool focusable = true;
    // Escape presses it while it can be tapped: a dialog's or a panel's way out.
    bool cancel = false;
    // What a screen reader calls it where its drawn text does not say ("X" is "Close").
    std::string label;
    // A switch: on or off, as a screen reader tells it; a plain button has no state.
    std::optional<bool> checked;

private:
    std::vector<Callback<void()>> listeners_;
};

class LineRenderer final : public Component {
public:
    int positionCount() const { return static_cast<int>(positions_.size()); }
    void SetPositionCount(int n);
    void SetPosition(int i, Vec3 p);
    Vec3 GetPosition(int i) const { return positions_.at(static_cast<size_t>(i)); }
    void SetWidths(float start, float end);
    float startWidth = 0, endWidth = 0;  // world units
    Color color{255, 255, 255, 255};

private:
    std::vector<Vec3> positions_;
};

// A box the player types in. Its value is drawn by a Text (`shown`, a child); it takes the
// keyboard's focus as a button does (a tap, Tab), and typing reaches it through
// Engine::TextInput and the editing keys. Every change goes to onChange.
class TextField final : public Component {
public:
    const std::string& value() const { return value_; }
    // The whole value at once (a page's text box, a draft kept across screens).
    void SetValue(const std::string& v);
    // Typed or pasted text at the end: control characters are dropped, a line break kept
    // only in a multi-line box, and the value is cut at maxBytes on a character's edge.
    void Insert(const std::string& utf8);
    // The last character goes.
    void Backspace();
    size_t maxBytes = 4096;
    bool multiline = false;
    // Shown, muted, while the box is empty.
    std::string placeholder;
    // What a screen reader calls the box.
    std::string label;
    // A long value shows its last lines: where the typing is.
    int visibleLines = 8;
    Text* shown = nullptr;
    Color textColor{255, 255, 255, 255};
    Color placeholderColor{160, 166, 190, 255};
    Callback<void()> onChange;
    // Draws the value (or the placeholder) into `shown`.
    void Show();

private:
    std::string value_;
};

// A picture of square modules, such as a QR code: dark on light, with a light margin
// `margin` modules wide, drawn as large as fits the rectangle.
class ModuleImage final : public Component {
public:
    int size() const { return size_; }
    bool Dark(int row, int col) const {
        return dark_[static_cast<size_t>(row) * static_cast<size_t>(size_) + static_cast<size_t>(col)] != 0;
    }
    // size*size flags, row 0 at the top; size 0 draws nothing.
    void Set(int size, std::vector<unsigned char> dark);
    int margin = 4;
    Color darkColor{0, 0, 0, 255};
    Color lightColor{255, 255, 255, 255};

private:
    int size_ = 0;
    std::vector<unsigned char> dark_;
};

// Places the active children as a grid in creation order: row 0 at the top, left to right.
class GridLayout final : public Component {
public:
    Vec2 cellSize{100, 100};  // reference pixels
    Vec2 spacing{0, 0};
    int columns = 1;
};

class FieldVisitor;

// A controller script: a creation step (Awake) and a start step (Start).
class Behaviour : public Component {
public:
    virtual void Awake() {}
    virtual void Start() {}
    // Called once when the object is destroyed (before it is freed).
    virtual void OnDestroy() {}
    virtual const char* ClassName() const = 0;
    // The editor-set fields that the driver can name as Class.field.
    virtual void Fields(FieldVisitor&) {}

    bool awoken = false;
    bool started = false;
};

// A behaviour that receives the object's pointer events.
class PointerHandler : public Behaviour {
public:
    virtual void OnPointerDown() {}
    virtual void OnPointerEnter() {}
    // The pointer moved while pressed and stayed over this: what reacts to where inside
    // it the pointer is (the board's cells) follows it here.
    virtual void OnPointerDrag() {}
    virtual void OnPointerUp() {}
};

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    virtual void Object(const char* field, GameObject* obj) = 0;
    virtual void TextField(const char* field, Text* text) = 0;
    // A box the player types in (the driver shows its value).
    virtual void InputField(const char* field, pt::TextField* box) {
        (void)field;
        (void)box;
    }
};

// What a screen reader makes of an object where its drawn parts do not say it: a heading
// (the screen's title, a panel's, a group's in a panel), or one text read whole (letters
// on tiles, read as the word they spell, not letter by letter). The panels that take every
// tap are dialogs without being told.
enum class A11y : std::uint8_t { None, Heading1, Heading2, Heading3, Word };

class GameObject {
public:
    explicit GameObject(std::string n) : name(std::move(n)) {}
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    std::string name;
    GameObject* parent = nullptr;
    std::vector<std::unique_ptr<GameObject>> children;
    std::vector<std::unique_ptr<Component>> components;
    int layer = -1;  // draw layer; -1 takes the parent's
    bool persistent = false;
    bool destroyed = false;
    A11y a11y = A11y::None;

    bool activeSelf() const { return active_; }
    void SetActive(bool on);
    bool activeInHierarchy() const;

    template <class T, class... Args>
    T* Add(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        raw->gameObject = this;
        Component* base = raw;
        base->kind_ = Component::KindOf<T>();
        if constexpr (std::is_base_of_v<Behaviour, T>) base->behaviour_ = raw;
        if constexpr (std::is_base_of_v<PointerHandler, T>) base->pointer_ = raw;
        components.push_back(std::move(c));
        OnComponentAdded(raw);
        return raw;
    }
    template <class T>
    T* Get() const {
        for (const auto& c : components)
            if (auto* t = c->template As<T>()) return t;
        return nullptr;
    }
    // This object first, then its descendants depth-first, in child order.
    template <class T>
    T* GetInChildren() const {
        if (auto* t = Get<T>()) return t;
        for (const auto& ch : children)
            if (auto* t = ch->GetInChildren<T>()) return t;
        return nullptr;
    }
    RectTransform* rect() const { return Get<RectTransform>(); }
    GameObject* FindChild(const std::string& n) const;  // descendants, depth-first

private:
    void OnComponentAdded(Component* c);
    bool active_ = true;
};

// A template that can be instantiated under a parent: a function that builds the object.
struct Prefab {
    Callback<void(GameObject&)> build;
};

}  // namespace pt
