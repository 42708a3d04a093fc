/*
 * Builds interface objects in layers: Node creates an object with a rectangle, Stretched and
 * Placed set that rectangle, and the panel, label and button builders add images and text on top.
 * The rectangle has to be added first, since the later steps reach it through rect().
 */
#include "ui/Widgets.h"

namespace pt::ui {

Sprite Tile(const char* name, Color c, float radius) { return Sprite{name, c, radius, {}, 0}; }

Sprite BorderedTile(const char* name, Color c, Color border, float width, float radius) {
    return Sprite{name, c, radius, border, width};
}

GameObject* Node(Engine& e, GameObject* parent, const char* name) {
    GameObject* o = e.CreateObject(name, parent);
    o->Add<RectTransform>();
    return o;
}

GameObject* Stretched(Engine& e, GameObject* parent, const char* name) {
    GameObject* o = Node(e, parent, name);
    o->rect()->Stretch();
    return o;
}

GameObject* Placed(Engine& e, GameObject* parent, const char* name, Vec2 centre, Vec2 size, Vec2 anchor) {
    GameObject* o = Node(e, parent, name);
    o->rect()->Place(anchor, centre, size);
    return o;
}

// `card` must point to valid storage: it receives the card, to which the caller adds the content.
// The panel stays hidden until it is made active.
GameObject* ModalPanel(Engine& e, GameObject* parent, const char* name, Vec2 cardSize, GameObject** card,
                       Vec2 cardCentre) {
    GameObject* panel = Stretched(e, parent, name);
    panel->layer = kPanelLayer;
    Image* dim = panel->Add<Image>();
    dim->SetSprite(Tile("dim", look::kDim, 0));
    dim->raycastTarget = true;
    *card = Placed(e, panel, "Card", cardCentre, cardSize);
    Image* ci = (*card)->Add<Image>();
    ci->SetSprite(Tile("card", look::kCard, 36));
    ci->raycastTarget = true;
    panel->SetActive(false);
    return panel;
}

// A null object, or one without a rectangle, is passed over.
void Wide(GameObject* o, Vec2 centre, Vec2 size, Vec2 anchor) {
    if (o && o->rect()) o->rect()->PlaceWide(anchor, centre, size);
}

Text* Label(Engine& e, GameObject* parent, const char* name, Vec2 centre, Vec2 size, const std::string& text,
            float fontSize, Color color, bool bold) {
    GameObject* o = Placed(e, parent, name, centre, size);
    Text* t = o->Add<Text>();
    t->SetText(text);
    t->fontSize = fontSize;
    t->SetColor(color);
    t->bold = bold;
    return t;
}

Button* MakeButton(Engine& e, GameObject* parent, const char* name, Vec2 centre, Vec2 size, const std::string& label,
                   Color fill, float fontSize, Color textColor, Vec2 anchor) {
    GameObject* o = Placed(e, parent, name, centre, size, anchor);
    Image* img = o->Add<Image>();
    // The corner radius follows the height: a button 100 high gets 30.
    img->SetSprite(Tile("button", fill, size.y * 0.3f));
    img->raycastTarget = true;
    Button* b = o->Add<Button>();
    // AddButtonIcon finds this child by its name, so the two must agree.
    GameObject* lab = Stretched(e, o, "Label");
    Text* t = lab->Add<Text>();
    t->SetText(label);
    t->fontSize = fontSize;
    t->bold = true;
    t->SetColor(textColor);
    t->wrap = false;
    return b;
}

Text* Heading(Text* t, int level) {
    // Level 1 gives Heading1 itself and level 3 the value two after it, so the heading values must
    // be consecutive in A11y. The level isn't checked.
    t->gameObject->a11y = static_cast<A11y>(static_cast<int>(A11y::Heading1) + level - 1);
    return t;
}

}  // namespace pt::ui
