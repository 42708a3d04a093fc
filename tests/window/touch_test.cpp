// A finger plays the board: press on the answer's first cell, slide across the rest, lift.
// SDL's offscreen video driver stands in for a touch screen; events go through the same
// input code the window uses.
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/script/session.h"
#include "platform/sdl/pointer_input.h"
#include "platform/sdl/sdl_platform.h"
#include "offscreen.h"
#include "screens/GameScene.h"
#include "screens/Success.h"

namespace {

int failures = 0;
void Expect(bool ok, const std::string& what) {
    if (!ok) {
        std::fprintf(stderr, "FAIL %s\n", what.c_str());
        ++failures;
    }
}

SDL_Event Finger(Uint32 type, SDL_FingerID id, pt::Vec2 normalised) {
    SDL_Event ev{};
    ev.type = type;
    ev.tfinger.fingerId = id;
    ev.tfinger.x = normalised.x;
    ev.tfinger.y = normalised.y;
    return ev;
}

SDL_Event MouseFromTouch(Uint32 type, int x, int y) {
    SDL_Event ev{};
    ev.type = type;
    ev.button.which = SDL_TOUCH_MOUSEID;
    ev.button.button = SDL_BUTTON_LEFT;
    ev.button.x = x;
    ev.button.y = y;
    return ev;
}

nlohmann::json Dump(pt::ScriptSession& s) {
    std::string out;
    s.RunLine("dump", 1, out);
    return nlohmann::json::parse(out);
}

}  // namespace

int main() {
    auto platform = pt::test::OpenOffscreen();
    if (!platform) return 77;
    pt::SdlPlatform* sdl = platform.get();
    pt::Options o;
    o.seed = 6;
    auto opened = pt::test::OpenPuzzle(o, std::move(platform));
    if (!opened) return 1;
    pt::ScriptSession& session = *opened;
    pt::GameScene* gs = pt::GameScene::Inst;
    std::string out;
    const float W = static_cast<float>(session.engine().screen().width);
    const float H = static_cast<float>(session.engine().screen().height);
    // A finger reports its place as a fraction of the window, y down.
    auto at = [&](const pt::CellIndex& ci) {
        const pt::Vec3 p = gs->CellObject(ci)->rect()->position();
        return pt::Vec2{p.x / W, 1.f - p.y / H};
    };
    pt::PointerInput input(session.engine(), *sdl);
    const auto& path = gs->board()->answerPath();

    // A second finger landing mid-trace changes nothing; SDL's mouse copies of the touch
    // are not a second press.
    input.Handle(Finger(SDL_FINGERDOWN, 1, at(path[0])));
    input.Handle(MouseFromTouch(SDL_MOUSEBUTTONDOWN, 5, 5));
    for (size_t i = 1; i < path.size(); ++i) {
        input.Handle(Finger(SDL_FINGERMOTION, 1, at(path[i])));
        if (i == 1) input.Handle(Finger(SDL_FINGERDOWN, 2, at(path[0])));
    }
    auto d = Dump(session);
    Expect(d["trace"].size() == path.size(), "the slide traced every answer cell: " + d["trace"].dump());
    input.Handle(Finger(SDL_FINGERUP, 2, at(path[0])));  // the other finger: ignored
    Expect(Dump(session)["trace"].size() == path.size(), "lifting another finger ends nothing");
    input.Handle(Finger(SDL_FINGERUP, 1, at(path.back())));
    session.RunLine("wait 2.5", 3, out);
    d = Dump(session);
    Expect(d["store"]["CURRENT_LEVEL_0"] == 2, "the level was solved: " + d["store"].dump());
    Expect(d["store"]["COUNT_DONE"] == 1, "and scored once");
    Expect(d["shown"] == nlohmann::json::parse(R"(["GameFace.canvasSuccess"])"), "the panel shows");

    // A tap with a finger presses buttons too: NEXT loads the next level.
    const pt::Vec3 next = [&] {
        pt::Vec3 p{};
        session.engine().ForEachBehaviour([&](pt::Behaviour& b) {
            if (std::string(b.ClassName()) == "Success")
                p = static_cast<pt::Success&>(b).btnNext->gameObject->rect()->position();
        });
        return p;
    }();
    input.Handle(Finger(SDL_FINGERDOWN, 3, {next.x / W, 1.f - next.y / H}));
    input.Handle(Finger(SDL_FINGERUP, 3, {next.x / W, 1.f - next.y / H}));
    session.RunLine("wait 0", 4, out);
    d = Dump(session);
    Expect(d["texts"]["GameFace.txtGType"] == "ANTONYMS-LEVEL 3/344", "NEXT tapped: " + d["texts"].dump());
    if (failures == 0) std::printf("touch: all checks passed\n");
    return failures == 0 ? 0 : 1;
}
