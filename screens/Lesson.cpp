// The tracing lesson on a player's first board (and after HOW TO PLAY): a hand slides
// from the answer's first letter to its second, again and again until the player
// presses, over a line that says how to trace. With reduced motion the line shows alone.
#include <algorithm>
#include <cmath>

#include "core/Progress.h"
#include "engine/engine.h"
#include "engine/tween.h"
#include "screens/AudioPlay.h"
#include "screens/GameScene.h"
#include "ui/Widgets.h"

namespace pt {

namespace {
constexpr const char* kLessonLine = "Slide from the first letter across the others \u2014 diagonals count";
constexpr float kCellPitch = 134;  // reference pixels from one cell's centre to the next
constexpr Color kHand{255, 255, 255, 230};
constexpr Color kHandRing{255, 128, 32, 255};
}  // namespace

void GameScene::QueueLesson() { lessonQueued_ = true; }

void GameScene::DialogClosed() {
    if (lessonQueued_ && board_ && !board_->solved()) StartLesson();
}

void GameScene::StartLesson() {
    lessonQueued_ = false;
    if (!board_) return;
    if (txtLesson) txtLesson->SetText(kLessonLine);
    Announce(kLessonLine);
    const std::vector<CellIndex>& path = board_->answerPath();
    if (path.size() < 2 || Progress::ReducedMotion() || lessonHand_) return;
    GameObject* from = CellObject(path[0]);
    if (!from) return;
    Engine& e = Engine::Get();
    // A fingertip with a ring, on the first letter; it travels by shifting, so the
    // cell's own layout places it.
    lessonHand_ = ui::Placed(e, from, "lessonHand", {0, 0}, {78, 78});
    lessonHand_->layer = 4;  // over the letters, under every panel
    lessonHand_->Add<Image>()->SetSprite(ui::BorderedTile("hand", kHand, kHandRing, 7, 39));
    LoopLessonHand();
}

void GameScene::LoopLessonHand() {
    if (!lessonHand_ || !board_) return;
    const std::vector<CellIndex>& path = board_->answerPath();
    const Vec2 to{static_cast<float>(path[1].col - path[0].col) * kCellPitch,
                  static_cast<float>(path[0].row - path[1].row) * kCellPitch};
    GameObject* hand = lessonHand_;
    Tween::Start(hand, "lesson", kLessonLoop, [this, hand, to](float p) {
        // Appear, slide to the second letter, rest there, fade; then the next loop.
        const float slide = EaseOut(std::clamp((p - 0.15f) / 0.55f, 0.f, 1.f));
        const float fade = p < 0.1f ? p / 0.1f : p > 0.85f ? std::max(0.f, (1 - p) / 0.15f) : 1.f;
        const float press = p < 0.15f ? 1.15f - p : 1.f;
        if (RectTransform* rt = hand->rect()) rt->Move({to.x * slide, to.y * slide}, {press, press});
        Color c = kHand;
        c.a = static_cast<std::uint8_t>(std::lround(230 * fade));
        Color ring = kHandRing;
        ring.a = static_cast<std::uint8_t>(std::lround(255 * fade));
        if (Image* img = hand->Get<Image>()) img->SetSprite(ui::BorderedTile("hand", c, ring, 7, 39));
        if (p >= 1) Engine::Get().StartTask(hand, 0, [this] { LoopLessonHand(); });
    });
}

void GameScene::StopLessonHand() {
    if (!lessonHand_) return;
    Engine::Get().Destroy(lessonHand_);
    lessonHand_ = nullptr;
}

void GameScene::EndLesson() {
    StopLessonHand();
    lessonQueued_ = false;
    if (txtLesson && !txtLesson->text().empty()) txtLesson->SetText("");
}

}  // namespace pt
