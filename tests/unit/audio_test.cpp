/*
 * Checks that clicks go through one shared player that outlasts scene loads, and that they are
 * silent without a player or a clip. Scene builders make the players, AudioPlay::Inst holds the
 * current one, and the platform's click counter tells what was played.
 */
#include <gtest/gtest.h>

#include "fixture.h"
#include "screens/AudioPlay.h"

namespace pt {

namespace {
AudioPlay* MakePlayer(Engine& e, bool withClip) {
    GameObject* o = e.CreateObject("AudioPlay");
    o->Add<AudioSource>();
    AudioPlay* p = o->Add<AudioPlay>();
    if (withClip) p->clickClip = AudioClip{"click"};
    return p;
}
}  // namespace

TEST(ClickSound, OnePlayerSurvivesLoadsAndLaterCopiesRemoveThemselves) {
    test::EngineFixture f;
    Engine& e = f.engine;
    e.SetLaunchSetup([](Engine& eng) { MakePlayer(eng, true); });
    // The launch setup and the scene both make a player, so duplicates do come up and have to
    // remove themselves.
    e.RegisterScene("S", [](Engine& eng) { MakePlayer(eng, true); });
    e.LoadScene("S");
    e.EndFrame();
    AudioPlay* first = AudioPlay::Inst;
    ASSERT_NE(first, nullptr);
    e.LoadScene("S");
    e.EndFrame();
    EXPECT_EQ(AudioPlay::Inst, first);
    int players = 0;
    for (const auto& r : e.roots()) players += r->Get<AudioPlay>() != nullptr;
    EXPECT_EQ(players, 1);
    ClickSound();
    ClickSound();  // two quick clicks: two plays, overlapping is the front-end's job
    EXPECT_EQ(f.platform.clicks, 2u);
}

TEST(ClickSound, NoClipOrNoPlayerIsSilent) {
    test::EngineFixture f;
    Engine& e = f.engine;
    ClickSound();  // no player at all
    e.RegisterScene("S", [](Engine& eng) { MakePlayer(eng, false); });
    e.LoadScene("S");
    e.EndFrame();
    ASSERT_NE(AudioPlay::Inst, nullptr);
    ClickSound();
    EXPECT_EQ(f.platform.clicks, 0u);
}

}  // namespace pt
