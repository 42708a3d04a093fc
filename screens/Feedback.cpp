// The puzzle screen's feedback motions: a wrong trace flashes and shakes, a right one
// lights the word, a bought letter turns over. Each runs on the engine clock through
// Tween, lasts under half a second, and ends on exactly the look Redraw gives; with
// reduced motion only that end is applied.
#include <cmath>

#include "core/Progress.h"
#include "engine/engine.h"
#include "engine/tween.h"
#include "screens/GameScene.h"
#include "ui/Widgets.h"

namespace pt {

namespace {
Color Mix(Color a, Color b, float t) {
    auto ch = [t](std::uint8_t x, std::uint8_t y) {
        return static_cast<std::uint8_t>(std::lround(static_cast<float>(x) + (static_cast<float>(y) - x) * t));
    };
    return {ch(a.r, b.r), ch(a.g, b.g), ch(a.b, b.b), ch(a.a, b.a)};
}
}  // namespace

void GameScene::PaintCell(CellIndex cell, Color tile, Color letter) {
    GameObject* obj = CellObject(cell);
    if (!obj) return;
    if (Image* img = obj->GetInChildren<Image>()) img->SetSprite(ui::Tile("tile-motion", tile));
    if (Text* t = obj->GetInChildren<Text>()) t->SetColor(letter);
}

void GameScene::RestoreCell(CellIndex cell, Vec2 scale, Vec2 nudge) {
    GameObject* obj = CellObject(cell);
    if (!obj) return;
    if (RectTransform* rt = obj->rect()) rt->Move(nudge, scale);
    // Forget the skin so Redraw paints it afresh over the motion's colours.
    skins_[Board::IndexOf(cell)] = static_cast<Skin>(-1);
}

void GameScene::FlashWrong(const std::vector<CellIndex>& cells) {
    if (cells.empty()) return;
    Tween::Start(gameObject, "wrong", Progress::MotionLength(kWrongMotion), [this, cells](float p) {
        for (CellIndex c : cells) {
            // A cell the player has already started a new trace on is left to the trace.
            if (p >= 1 || !board_ || board_->InTrace(c)) {
                RestoreCell(c);
                continue;
            }
            const float fade = 1 - p;
            PaintCell(c, Mix(look::kTileNormal, look::kTileWrong, fade), look::kLetter);
            GameObject* obj = CellObject(c);
            if (RectTransform* rt = obj ? obj->rect() : nullptr) rt->Move({14.f * Wave(p * 3) * fade, 0}, {1, 1});
        }
        Redraw();
    });
}

void GameScene::LightWord() {
    if (!board_) return;
    const std::vector<CellIndex> word = board_->trace();
    Tween::Start(gameObject, "solved", Progress::MotionLength(kSolvedMotion), [this, word](float p) {
        // A wave along the solved word: each letter in turn swells and glows green, then
        // settles. It starts and ends off the word, so its first and last frames are the
        // solved board itself.
        const float n = static_cast<float>(word.size());
        const float crest = -2.f / n + p * (1 + 4.f / n);
        std::vector<float> glow(word.size());
        for (size_t i = 0; i < word.size(); ++i) {
            const float centre = (static_cast<float>(i) + 0.5f) / n;
            glow[i] = p >= 1 ? 0 : std::max(0.f, 1 - std::fabs(crest - centre) * n * 0.5f);
            const float s = 1 + 0.12f * glow[i];
            RestoreCell(word[i], {s, s});
        }
        Redraw();
        for (size_t i = 0; i < word.size(); ++i)
            if (GameObject* obj = glow[i] > 0 ? CellObject(word[i]) : nullptr)
                if (Text* t = obj->GetInChildren<Text>())
                    t->SetColor(Mix(look::kLetterTraced, look::kTileSolvedBorder, glow[i]));
    });
}

void GameScene::FlipCell(CellIndex cell) {
    Tween::Start(gameObject, "reveal", Progress::MotionLength(kFlipMotion), [this, cell](float p) {
        // The old face narrows to an edge, then the revealed face opens out.
        if (p >= 1) {
            flipping_.reset();
            RestoreCell(cell);
        } else {
            if (p >= 0.5f) flipping_ = cell;
            RestoreCell(cell, {std::fabs(1 - 2 * p), 1});
        }
        Redraw();
    });
}

}  // namespace pt
