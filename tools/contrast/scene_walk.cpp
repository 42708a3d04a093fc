// The contrast tool's eyes on the scene: runs a driver script in a real window and, at each
// `shot NAME` line (ours, not the driver's), writes the frame on screen to NAME.png and prints
// one line of JSON with where every drawn text and board cell lies in that picture.
//
//   scene_walk OUTDIR [pairtrace options: --script FILE --seed N --ads off --dpi D ...]
//
// Other lines go to the driver, and its output (dumps) is printed as it comes. Boxes are in
// image pixels, origin top-left: [x0, y0, x1, y1].
#include <SDL.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/options.h"
#include "platform/script/session.h"
#include "platform/sdl/sdl_platform.h"

namespace {

using nlohmann::json;

std::string PathOf(const pt::GameObject* o) {
    std::string p = o->name;
    for (o = o->parent; o; o = o->parent) p = o->name + "/" + p;
    return p;
}

json Colour(pt::Color c) { return json::array({c.r, c.g, c.b, c.a}); }

struct Box {
    float x0, y0, x1, y1;
    bool Meets(const Box& b) const { return x0 < b.x1 && b.x0 < x1 && y0 < b.y1 && b.y0 < y1; }
    json Json() const { return json::array({x0, y0, x1, y1}); }
};

// An engine rectangle (origin bottom-left) in image pixels.
Box ImageBox(const pt::Rect& r, float H) { return {r.x, H - (r.y + r.h), r.x + r.w, H - r.y}; }

json Walk(pt::Engine& e, const std::string& name, const std::string& png) {
    const float H = static_cast<float>(e.screen().height);
    const auto order = e.DrawOrder();
    // What each object paints opaquely or as a veil over what came before.
    std::vector<Box> painted(order.size(), Box{0, 0, 0, 0});
    std::vector<bool> paints(order.size(), false);
    for (size_t i = 0; i < order.size(); ++i) {
        const pt::Image* img = order[i]->Get<pt::Image>();
        if (img && order[i]->rect() && img->sprite().color.a > 0) {
            painted[i] = ImageBox(order[i]->rect()->rect, H);
            paints[i] = true;
        }
    }
    json texts = json::array(), cells = json::array();
    for (size_t i = 0; i < order.size(); ++i) {
        pt::GameObject* o = order[i];
        if (o->name.rfind("btn_", 0) == 0 && o->Get<pt::Image>() && o->rect())
            cells.push_back({{"name", o->name},
                             {"box", ImageBox(o->rect()->rect, H).Json()},
                             {"skin", o->Get<pt::Image>()->sprite().name}});
        const pt::Text* t = o->Get<pt::Text>();
        if (!t || !o->rect() || t->text().empty()) continue;
        pt::Engine::TextLayout tl;
        std::vector<pt::Engine::PlacedLine> lines;
        e.PlaceText(*t, o->rect()->rect, tl, lines);
        json boxes = json::array();
        bool covered = false;
        for (const auto& l : lines) {
            if (l.text->empty()) continue;
            // Capitals sit on the line's middle; descenders and accents reach a little further.
            const Box b{l.centre.x - l.width * 0.5f - tl.size * 0.1f, H - (l.centre.y + tl.size * 0.5f),
                        l.centre.x + l.width * 0.5f + tl.size * 0.1f, H - (l.centre.y - tl.size * 0.6f)};
            boxes.push_back(b.Json());
            for (size_t j = i + 1; j < order.size(); ++j) covered = covered || (paints[j] && painted[j].Meets(b));
        }
        texts.push_back({{"path", PathOf(o)},
                         {"text", t->text()},
                         {"colour", Colour(t->color())},
                         {"size", tl.size},
                         {"bold", t->bold},
                         {"lines", boxes},
                         {"covered", covered}});
    }
    return {{"shot", name},
            {"png", png},
            {"width", e.screen().width},
            {"height", e.screen().height},
            {"dpi", e.screen().dpi},
            {"texts", texts},
            {"cells", cells}};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: scene_walk OUTDIR [pairtrace options]\n");
        return 2;
    }
    const std::string outdir = argv[1];
    std::string error;
    auto opts = pt::ParseOptions(std::vector<std::string>(argv + 2, argv + argc), error);
    if (!opts || !opts->script) {
        std::fprintf(stderr, "scene_walk: %s\n", opts ? "--script FILE is needed" : error.c_str());
        return 2;
    }
    std::ifstream script(*opts->script);
    if (!script) {
        std::fprintf(stderr, "scene_walk: cannot open %s\n", opts->script->c_str());
        return 2;
    }
    bool noDisplay = false;
    auto platform =
        pt::SdlPlatform::Open(pt::WindowConfig{}, std::make_unique<pt::MemoryStoreBackend>(), error, noDisplay);
    if (!platform) {
        std::fprintf(stderr, "scene_walk: cannot open a window: %s\n", error.c_str());
        return 2;
    }
    pt::SdlPlatform* p = platform.get();
    opts->width = p->pixelWidth();
    opts->height = p->pixelHeight();
    // A script plays on the scripted date unless it names one, as in the window.
    if (!opts->date) opts->date = pt::LocalDate{};
    pt::ScriptSession session(*opts, std::move(platform));
    p->FollowEngineClock(&session.engine());
    pt::Engine& e = session.engine();

    std::string line, out;
    long lineNo = 0;
    int status = 0;
    while (std::getline(script, line)) {
        ++lineNo;
        out.clear();
        if (line.rfind("shot ", 0) == 0) {
            const std::string name = line.substr(5), png = outdir + "/" + name + ".png";
            // As the window's own screenshot: the kept frame, brought up to date.
            if (p->frames == 0) e.MarkDirty();
            if (e.needsRedraw()) e.Render();
            if (!p->CaptureFrame(png)) {
                std::fprintf(stderr, "scene_walk: %s\n", p->captureError().c_str());
                return 1;
            }
            out = Walk(e, name, png).dump() + "\n";
        } else {
            if (!session.RunLine(line, lineNo, out)) status = 1;
            SDL_PumpEvents();
            if (e.needsRedraw()) e.Render();
        }
        std::fwrite(out.data(), 1, out.size(), stdout);
    }
    std::fflush(stdout);
    return status;
}
