/*
 * Runs the settings panel: it reads the player's choices from Progress, shows them as labels and
 * switches, and writes a changed one straight back. ShowCanvas fills everything from the store
 * before the panel appears. Each toggle handler writes its key, then calls ShowToggles to redraw
 * all three switches, then announces the new label, so the screen follows the store and no second
 * copy of the state is kept here. Restart and home leave by loading a scene, while more coins and
 * how to play pass through GameFace to a request.
 */
#include "screens/Settings.h"

#include "core/Daily.h"
#include "core/Progress.h"
#include "core/StoreLink.h"
#include "engine/engine.h"
#include "screens/AudioPlay.h"
#include "screens/GameFace.h"
#include "ui/Widgets.h"

namespace pt {

// The labels are filled before the panel is activated, so it does not open with old values. The
// statistics need the game type table as well as their label; without either they are left as they
// were.
void Settings::ShowCanvas() {
    CoinUpdate();
    ShowToggles();
    if (txtStats && gameTypes) txtStats->SetText(StatsText(*gameTypes));
    gameObject->SetActive(true);
    Engine::Get().FocusFirstIn(gameObject);
    Announce("SETTINGS. COINS: " + std::to_string(Progress::Coins()) + ". Sound: " +
             (Progress::SoundOn() ? "on" : "off") + ", vibration: " + (Progress::VibrationOn() ? "on" : "off"));
}

namespace {
// A switch shows its state by where its knob sits and by its track's colour.
void ShowSwitch(Button* b, GameObject* knob, bool on) {
    if (b) b->checked = on;
    if (!knob) return;
    if (RectTransform* rt = knob->rect()) rt->Place({0.5f, 0.5f}, {on ? 24.f : -24.f, 0}, {40, 40});
    // The track is taken to be the knob's direct parent, so moving the knob under another object
    // would recolour that object's image or none.
    if (GameObject* track = knob->parent)
        if (Image* img = track->Get<Image>())
            img->SetSprite(ui::Tile(on ? "switch-on" : "switch", on ? look::kAccentLight : look::kSwitchOff, 24));
}
}  // namespace

void Settings::ShowToggles() {
    // Progress keeps whether motion is reduced, but the switch shows whether motion is on, hence
    // the negation here.
    const bool sound = Progress::SoundOn(), vibration = Progress::VibrationOn(), motion = !Progress::ReducedMotion();
    if (txtSound) txtSound->SetText(sound ? "Sound: on" : "Sound: off");
    if (txtVibration) txtVibration->SetText(vibration ? "Vibration: on" : "Vibration: off");
    if (txtMotion) txtMotion->SetText(motion ? "Motion: on" : "Motion: reduced");
    ShowSwitch(btnSound, knobSound, sound);
    ShowSwitch(btnVibration, knobVibration, vibration);
    ShowSwitch(btnMotion, knobMotion, motion);
}

// The key records "off", so the present state is written unchanged to flip it: sound on writes 1,
// which turns it off, and sound off writes 0.
void Settings::OnSoundButton() {
    // The click sounds as the sound comes on, not as it goes off.
    Progress::SetInt(Progress::KEY_SOUND_OFF, Progress::SoundOn() ? 1 : 0);
    ClickSound();
    ShowToggles();
    if (txtSound) Announce(txtSound->text());
}

void Settings::OnVibrationButton() {
    ClickSound();
    Progress::SetInt(Progress::KEY_VIBRATION_OFF, Progress::VibrationOn() ? 1 : 0);
    // Asked for after the write, so the new setting is already in force.
    Buzz(20);
    ShowToggles();
    if (txtVibration) Announce(txtVibration->text());
}

// The row's position in the table is also the index its count is stored under: row 0's name is
// printed with Solved(0). Reordering the table would put names beside other types' counts.
std::string Settings::StatsText(const GameTypeTable& types) {
    std::string out;
    for (size_t i = 0; i < types.size(); ++i)
        out += types[i].name + " SOLVED " + std::to_string(Progress::Solved(static_cast<std::int32_t>(i))) + "\n";
    // The braces fill the record by position, so streak, best and last day must stay in this
    // order.
    const daily::Record r{Progress::GetInt(Progress::KEY_DAILY_STREAK), Progress::GetInt(Progress::KEY_DAILY_BEST),
                          Progress::GetInt(Progress::KEY_DAILY_LAST)};
    const std::int32_t today = daily::DayNumber(Engine::Get().Today());
    out += "HINTS BOUGHT " + std::to_string(Progress::GetInt(Progress::KEY_HINTS_BOUGHT)) + "\n";
    out += "VIDEOS WATCHED " + std::to_string(Progress::GetInt(Progress::KEY_VIDEOS_WATCHED)) + "\n";
    // The streak is worked out against today's day number instead of printed as stored; the best
    // is printed as it stands.
    out += "DAILY STREAK " + std::to_string(daily::CurrentStreak(r, today)) + "   BEST " + std::to_string(r.best);
    return out;
}

// The flip goes by the raw key: 0 asks for reduced motion, any other value for full motion. The
// switch is then redrawn from ReducedMotion().
void Settings::OnMotionButton() {
    ClickSound();
    Progress::SetReducedMotion(Progress::GetInt(Progress::KEY_REDUCED_MOTION) == 0);
    ShowToggles();
    if (txtMotion) Announce(txtMotion->text());
}

void Settings::CoinUpdate() {
    if (txtTotalCoin) txtTotalCoin->SetText(std::to_string(Progress::Coins()));
}

// Each button is optional, but must be bound before this runs: one set later would get no
// listener.
void Settings::Start() {
    if (btnClose) btnClose->AddListener([this] { OnCloseButton(); });
    if (btnReset) btnReset->AddListener([this] { OnResetButton(); });
    if (btnRate) btnRate->AddListener([this] { OnRateButton(); });
    if (btnHome) btnHome->AddListener([this] { OnHomeButton(); });
    if (btnMoreCoin) btnMoreCoin->AddListener([this] { OnMoreCoinButton(); });
    if (btnHowToPlay) btnHowToPlay->AddListener([this] { OnHowToPlayButton(); });
    if (btnMotion) btnMotion->AddListener([this] { OnMotionButton(); });
    if (btnCopyProgress) btnCopyProgress->AddListener([this] { OnCopyProgressButton(); });
    if (btnPasteProgress) btnPasteProgress->AddListener([this] { OnPasteProgressButton(); });
    if (btnSound) btnSound->AddListener([this] { OnSoundButton(); });
    if (btnVibration) btnVibration->AddListener([this] { OnVibrationButton(); });
}

void Settings::Fields(FieldVisitor& v) {
    v.TextField("txtTotalCoin", txtTotalCoin);
    v.TextField("txtStats", txtStats);
    v.TextField("txtMotion", txtMotion);
    v.TextField("txtSound", txtSound);
    v.TextField("txtVibration", txtVibration);
    const std::pair<const char*, Button*> buttons[] = {{"btnMoreCoin", btnMoreCoin},
                                                       {"btnReset", btnReset},
                                                       {"btnRate", btnRate},
                                                       {"btnHowToPlay", btnHowToPlay},
                                                       {"btnHome", btnHome},
                                                       {"btnClose", btnClose},
                                                       {"btnCopyProgress", btnCopyProgress},
                                                       {"btnPasteProgress", btnPasteProgress},
                                                       {"btnSound", btnSound},
                                                       {"btnVibration", btnVibration},
                                                       {"btnMotion", btnMotion}};
    for (const auto& [name, b] : buttons)
        if (b) v.Object(name, b->gameObject);
}

void Settings::OnCloseButton() {
    ClickSound();
    // GameFace::Inst is null where the panel is open without a puzzle screen.
    if (GameFace::Inst) GameFace::Inst->touchAllowed = true;
    gameObject->SetActive(false);
}

// Restarts the puzzle by loading its scene afresh. No progress is cleared here.
void Settings::OnResetButton() {
    ClickSound();
    Engine::Get().LoadScene("GameScene");
}

void Settings::OnRateButton() {
    ClickSound();
    StoreLink::Rate();
}

void Settings::OnHomeButton() {
    ClickSound();
    Engine::Get().LoadScene("HomeScene");
}

void Settings::OnMoreCoinButton() {
    ClickSound();
    // The mode is stored before the request is shown, because OK in the request dialog reads it
    // from Progress: MoreCoin leads there to AdRouting::CallReward.
    Progress::SetRequest(MoreCoin);
    if (GameFace::Inst) GameFace::Inst->MoreCoinRequest();
}

void Settings::OnHowToPlayButton() {
    ClickSound();
    // With DEF stored, OK on the definition just closes the dialog and tells onClosed.
    Progress::SetRequest(DEF);
    if (GameFace::Inst) GameFace::Inst->HowToPlayRequest();
}

}  // namespace pt
