// The request dialog's title stays clear of its close button at every screen size.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/script/session.h"
#include "screens/GameFace.h"
#include "screens/Requests.h"

namespace pt {

TEST(DialogLayout, TitlesFitBesideTheCloseButton) {
    struct Size {
        int w, h;
    };
    const Size sizes[] = {{360, 640}, {450, 800}, {750, 1334}, {1080, 1920}, {320, 480}, {1440, 1600}, {800, 600}};
    const char* titles[] = {"NEED HELP ?", "NOT ENOUGH COIN!", "WANT MORE COIN ?", "ANTONYM", "HOMOPHONE", "SYNONYM"};
    for (const Size& size : sizes) {
        Options o;
        o.width = size.w;
        o.height = size.h;
        ScriptSession s(o);
        std::string out;
        s.RunLine("load GameScene", 1, out);
        ASSERT_NE(GameFace::Inst, nullptr);
        Requests* r = GameFace::Inst->canvasRequests->Get<Requests>();
        Engine& e = s.engine();
        for (const char* title : titles) {
            r->ShowRequest(title, "");
            e.EnsureLayout();
            const Rect box = r->txtTitle->gameObject->rect()->rect;
            const Rect close = r->btnClose->gameObject->rect()->rect;
            // The box itself leaves the button alone, whatever font draws in it ...
            EXPECT_LE(box.x + box.w, close.x) << size.w << "x" << size.h;
            // ... and the title, as laid out, stays inside its box.
            const Engine::TextLayout tl = e.LayOutText(*r->txtTitle, box);
            ASSERT_EQ(tl.lines.size(), 1u) << title;
            const float width = s.platform().MeasureText(tl.lines[0], tl.size, r->txtTitle->bold);
            EXPECT_LE(width, box.w + 0.01f) << title << " at " << size.w << "x" << size.h;
        }
    }
}

}  // namespace pt
