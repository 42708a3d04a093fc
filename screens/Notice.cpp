#include "screens/Notice.h"

namespace pt {

GameObject* ShowPlayerNotice(Engine& e, const std::string& text) {
    GameObject* strip = e.CreateObject(kPlayerNoticeName);
    strip->layer = kPlayerNoticeLayer;
    RectTransform* rt = strip->Add<RectTransform>();
    rt->anchorMin = {0, 1};
    rt->anchorMax = {1, 1};
    rt->offsetMin = {0, -72};
    rt->offsetMax = {0, 0};
    strip->Add<Image>()->SetSprite(Sprite{"notice", Color{168, 44, 52, 240}, 0, {}, 0});
    GameObject* label = e.CreateObject("Text", strip);
    label->Add<RectTransform>()->Stretch(16, 4, 16, 4);
    Text* t = label->Add<Text>();
    t->SetText(text);
    t->fontSize = 22;
    t->bold = true;
    t->SetColor(Color{255, 255, 255, 255});
    e.DontDestroyOnLoad(strip);
    e.MarkLayoutDirty();
    return strip;
}

std::string StoreLockedOutNotice(const std::string& otherCopyIsIn) {
    return "PROGRESS IS NOT BEING SAVED: PAIRTRACE IS ALREADY OPEN IN ANOTHER " + otherCopyIsIn + ".";
}

}  // namespace pt
