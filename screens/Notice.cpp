/*
 * Keeps at most one warning strip in step with the store's trouble. UpdateStoreNotice turns the
 * trouble into text, looks for a strip already among the engine's roots, and then makes, rewords
 * or destroys it; empty text means no strip.
 */
#include "screens/Notice.h"

namespace pt {

GameObject* ShowPlayerNotice(Engine& e, const std::string& text) {
    GameObject* strip = e.CreateObject(kPlayerNoticeName);
    strip->layer = kPlayerNoticeLayer;
    RectTransform* rt = strip->Add<RectTransform>();
    // Both anchors sit on the top edge and span its width, so the offsets alone give the height:
    // 72 units down from the top.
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

std::string StoreTroubleNotice(Store::Trouble trouble, const char* otherCopyIsIn) {
    switch (trouble) {
        case Store::Trouble::None: return "";
        // Without a place to name, the text is empty and so no strip is shown.
        case Store::Trouble::LockedOut: return otherCopyIsIn ? StoreLockedOutNotice(otherCopyIsIn) : "";
        case Store::Trouble::LockUnusable: return "PROGRESS IS NOT BEING SAVED: ITS LOCK FILE CANNOT BE USED.";
        case Store::Trouble::NewerVersion: return "PROGRESS IS NOT BEING SAVED: IT WAS MADE BY A NEWER PAIRTRACE.";
        case Store::Trouble::Unusable: return "PROGRESS IS NOT BEING SAVED: ITS FILE CANNOT BE USED.";
        case Store::Trouble::SaveFailing: return "PROGRESS COULD NOT BE SAVED: TRYING AGAIN AT THE NEXT CHANGE.";
    }
    return "";
}

void UpdateStoreNotice(Engine& e, const char* otherCopyIsIn) {
    const std::string text = StoreTroubleNotice(e.store().trouble(), otherCopyIsIn);
    GameObject* strip = nullptr;
    // The strip is found by name, as no pointer to it is kept. One already marked destroyed is
    // passed over, or the new text would vanish with it.
    for (const auto& root : e.roots())
        if (root->name == kPlayerNoticeName && !root->destroyed) strip = root.get();
    if (text.empty()) {
        if (strip) e.Destroy(strip);
        return;
    }
    if (!strip) {
        ShowPlayerNotice(e, text);
        return;
    }
    if (Text* t = strip->GetInChildren<Text>()) t->SetText(text);
    e.MarkLayoutDirty();
}

}  // namespace pt
