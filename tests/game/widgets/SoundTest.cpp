/*
 * Runs the sound player and the sound switch button against a recording audio device and checks
 * which plays arrive there. The tests make a player from its template, call its play operations
 * and compare the records in order. Globals.soundState is the shared switch: the player consults
 * it when asked to play, and the button changes it and stores it under "sound". Scene loads are
 * used to check that one player stays alive and that later copies give way to it.
 */
#include <gtest/gtest.h>
#include <iterator>
#include <set>

#include "WidgetFixture.h"
#include "engine/storage/KeyValueStore.h"
#include "game/widgets/AudioSource.h"
#include "game/widgets/soundBtnController.h"

namespace game::testing {
namespace {

using engine::audio::PlayKind;
using engine::audio::PlayRecord;

class SoundTest : public WidgetTest {};

TEST_F(SoundTest, EveryClipFieldHasItsOwnSound) {
    SoundManager* sm = createSoundManager();
    ASSERT_NE(sm, nullptr);
    // Pointers to members let one loop visit the clips by field. The list is kept by hand, so a
    // clip field added to the player is covered only once it is added here too.
    const SoundManager::ClipField fields[] = {
        &SoundManager::buttonClick,  &SoundManager::letterTouch,    &SoundManager::correct,
        &SoundManager::wrong,        &SoundManager::tick,           &SoundManager::end,
        &SoundManager::keyowrd,      &SoundManager::winner,         &SoundManager::achievement,
        &SoundManager::alreadyFound, &SoundManager::rotate,         &SoundManager::starRain,
        &SoundManager::hint,         &SoundManager::coin,           &SoundManager::firework,
        &SoundManager::rareWord,     &SoundManager::hintWin,        &SoundManager::gameComplete,
        &SoundManager::coinCollect,  &SoundManager::boardHighScore, &SoundManager::levelSuccess,
        &SoundManager::levelFailed};
    std::set<std::uint64_t> ids;
    for (auto f : fields) {
        // An empty clip has to stop the test here, because the next lines dereference it.
        ASSERT_TRUE(sm->*f);
        EXPECT_GT((sm->*f)->samples().size(), 0u);
        ids.insert((sm->*f)->id());
    }
    // Two fields sharing one clip would add the same id twice and leave the set smaller than the
    // list.
    EXPECT_EQ(ids.size(), std::size(fields));
}

TEST_F(SoundTest, PlayOperationsReachTheDevice) {
    SoundManager* sm = createSoundManager();
    sm->PlaySingle(sm->correct);
    sm->PlaySingle(sm->wrong);  // overlapping one-shots both sound
    sm->PlayRandomPitch(sm->rotate);
    // PlaySequence takes its pitch from currPitch, so the 1.3 set here must show up in the fourth
    // record.
    sm->currPitch = 1.3f;
    sm->PlaySequence(sm->letterTouch);
    const auto& p = audio().plays();
    // Stops the test on a wrong count, since the lines below index up to p[3].
    ASSERT_EQ(p.size(), 4u);
    EXPECT_EQ(p[0], (PlayRecord{"correct", 0.5f, 1.0f, PlayKind::OneShot}));
    EXPECT_EQ(p[1], (PlayRecord{"wrong", 0.5f, 1.0f, PlayKind::OneShot}));
    EXPECT_EQ(p[2].clip, "rotate");
    EXPECT_EQ(p[2].kind, PlayKind::Replace);
    // The pitch is drawn at random, so only its range of 0.95 to 1.05 can be checked.
    EXPECT_GE(p[2].pitch, 0.95f);
    EXPECT_LE(p[2].pitch, 1.05f);
    EXPECT_EQ(p[3].clip, "letterTouch");
    EXPECT_EQ(p[3].kind, PlayKind::Replace);
    EXPECT_FLOAT_EQ(p[3].pitch, 1.3f);
    EXPECT_EQ(sm->efxSource->clip(), sm->letterTouch);
    // PlaySingle puts the pitch back to 1 after a sequence raised it.
    sm->PlaySingle(sm->hint);
    EXPECT_FLOAT_EQ(sm->efxSource->pitch(), 1.0f);
}

TEST_F(SoundTest, SoundOffPlaysNothingButStillResetsTheSequence) {
    SoundManager* sm = createSoundManager();
    Globals.soundState = 0;
    sm->PlaySingle(sm->correct);
    sm->PlayRandomPitch(sm->rotate);
    sm->PlaySequence(sm->letterTouch);
    SoundManager::playIfPresent(&SoundManager::buttonClick);
    // Raised by hand so that the reset has something to undo. The pitch must return to
    // initialPitch even though sound is off, otherwise a sequence would resume at the raised pitch
    // once sound is back on.
    sm->currPitch = 1.4f;
    sm->initializeSequence();
    EXPECT_FLOAT_EQ(sm->currPitch, SoundManager::initialPitch);
    EXPECT_TRUE(audio().plays().empty());
    Globals.soundState = 1;  // read anew on every call
    sm->PlaySingle(sm->correct);
    EXPECT_EQ(audio().plays().size(), 1u);
}

TEST_F(SoundTest, FirstPlayerSurvivesSceneLoadsAndLaterCopiesRemoveThemselves) {
    SoundManager::playIfPresent(&SoundManager::buttonClick);  // no player: nothing, no crash
    EXPECT_TRUE(audio().plays().empty());

    // Each load of this scene makes another player, so the second load puts a new copy beside the
    // one that survived the first.
    engine::Scenes::add("WithPlayer", [] {
        engine::Template::named(widgetTemplates::kSoundManager).instantiate();
        engine::createObject("marker");
    });
    ASSERT_TRUE(d().loadScene("WithPlayer"));
    SoundManager* first = SoundManager::instance.get();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(d().loadScene("WithPlayer"));
    d().step();
    EXPECT_EQ(SoundManager::instance.get(), first);
    // The engine's own search must agree with the static instance, so the copy is really gone and
    // not merely ignored.
    EXPECT_EQ(eng().findComponent<SoundManager>(), first);
    int players = 0;
    // Destroyed objects are skipped because they may still be listed among the roots.
    for (const auto& r : eng().roots())
        if (!r->isDestroyed() && r->getComponent<SoundManager>()) ++players;
    EXPECT_EQ(players, 1);
    // The rest of the scene is present, so the second load did run and only the surplus player was
    // dropped.
    EXPECT_NE(eng().find("marker"), nullptr);
}

TEST_F(SoundTest, SoundButtonStoresTheSwitch) {
    createSoundManager();
    soundBtnController* sb = createSoundButton(sceneObject());
    ASSERT_NE(sb, nullptr);
    d().step();
    engine::Object* on = sb->onButton.get();
    engine::Object* off = sb->offButton.get();
    EXPECT_TRUE(on->activeSelf());
    EXPECT_FALSE(off->activeSelf());

    tapOn(on);
    EXPECT_EQ(Globals.soundState, 0);
    EXPECT_FALSE(on->activeSelf());
    EXPECT_TRUE(off->activeSelf());
    EXPECT_EQ(plays("buttonClick"), 1);  // heard when switching off

    // The choice is on disk: a fresh store on the same file reads it.
    engine::KeyValueStore::setShared(nullptr);
    // The fallback is the opposite of the expected value, here 1 against 0 and at the end 0
    // against 1. A missing key would therefore fail the check instead of passing by luck.
    EXPECT_EQ(engine::KeyValueStore::open(storeFile())->getInt("sound", 1), 0);
    // The shared store was dropped to read the file afresh, so one is opened again before the next
    // tap has to save its choice.
    engine::KeyValueStore::setShared(engine::KeyValueStore::open(storeFile()));

    tapOn(off);
    EXPECT_EQ(Globals.soundState, 1);
    EXPECT_TRUE(on->activeSelf());
    EXPECT_FALSE(off->activeSelf());
    EXPECT_EQ(plays("buttonClick"), 1);  // silent when switching on
    engine::KeyValueStore::setShared(nullptr);
    EXPECT_EQ(engine::KeyValueStore::open(storeFile())->getInt("sound", 0), 1);
}

TEST_F(SoundTest, SoundButtonStartsInTheStoredState) {
    // Set before the button exists, because the button picks which half to show from this value
    // when it starts.
    Globals.soundState = 0;
    soundBtnController* sb = createSoundButton(sceneObject());
    d().step();
    EXPECT_FALSE(sb->onButton->activeSelf());
    EXPECT_TRUE(sb->offButton->activeSelf());
}

}  // namespace
}  // namespace game::testing
