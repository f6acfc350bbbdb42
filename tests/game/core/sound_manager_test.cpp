/*
 * Checks how SoundManager starts music and effects, applies the sound and music switches, and
 * removes effects that have finished. Sounds are scene objects carrying an AudioSource, so the
 * tests look at the returned object's clip, volume and lifetime. Frames must run through the
 * engine's AudioSystem before an effect can end.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/content/settings.h"
#include "engine/core/engine.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "game/core/sound_manager.h"
#include "tests/test_support.h"

namespace {

using ballrun::SoundManager;

class SoundManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Time::Reset();
        // Clears stored switches before a manager is created, because it takes its starting state
        // from them.
        engine::Settings::DeleteAll();
        eng.AddSystem(std::make_unique<engine::AudioSystem>());
        engine::SceneManager::CreateEmptyScene("home");
    }
    void TearDown() override {
        engine::SceneManager::Shutdown();
        engine::Settings::DeleteAll();
    }
    // The clip list is filled in after the component is added, so it has to be complete before the
    // first PlaySound.
    SoundManager* Make() {
        auto* m = engine::GameObject::Create("Sound")->AddComponent<SoundManager>();
        m->m_clips = {"music-main", "music-game-2", "click", "ball-jump"};
        return m;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            eng.RunFrame(1.0 / 60);
    }
    // Declared before the engine and so destroyed after it.
    test_support::ShippedResources resources;
    engine::Engine eng;
};

TEST_F(SoundManagerTest, MusicKeepsTheRunningTrackAndFollowsItsSwitch) {
    Make();
    engine::GameObject* first = SoundManager::PlaySound("music-main", true, true);
    engine::GameObject* second = SoundManager::PlaySound("music-game-2", true, true);
    // A request for other music while a track is running returns the running object and leaves its
    // clip alone.
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->GetComponent<engine::AudioSource>()->clip, "music-main");
    SoundManager::MuteMusic(true);
    EXPECT_FALSE(SoundManager::IsMusicOn());
    // With 1 as the fallback, a result of 0 proves that the key was written.
    EXPECT_EQ(engine::Settings::GetInt("music-setting", 1), 0);
    // A scene change ends the music; the next scene's first request starts its own.
    engine::SceneManager::CreateEmptyScene("level");
    engine::GameObject* third = SoundManager::PlaySound("music-game-2", true, true);
    EXPECT_EQ(third->GetComponent<engine::AudioSource>()->clip, "music-game-2");
}

TEST_F(SoundManagerTest, SwitchesAndStoredValues) {
    engine::Settings::SetInt("sound-setting", 2);  // anything but 1 reads as off
    SoundManager* m = Make();
    EXPECT_FALSE(SoundManager::IsSoundOn());
    engine::GameObject* fx = SoundManager::PlaySound("click");
    auto* src = fx->GetComponent<engine::AudioSource>();
    // A muted effect still gets its object and source, only at volume 0, so switching sound on can
    // raise it while it exists.
    EXPECT_FLOAT_EQ(src->volume, 0.0f);
    SoundManager::MuteSound(false);
    EXPECT_FLOAT_EQ(src->volume, 1.0f);
    EXPECT_EQ(engine::Settings::GetInt("sound-setting"), 1);
    SoundManager::MuteMusic(true);  // no music yet: in memory only
    EXPECT_EQ(engine::Settings::GetInt("music-setting", 1), 1);
    EXPECT_FALSE(m->m_musicOn);
}

TEST_F(SoundManagerTest, FinishedEffectsRemoveThemselvesAndUnknownClipsPlayNothing) {
    Make();
    // Handles turn false when their object is destroyed, where a raw pointer would dangle.
    engine::Handle<engine::GameObject> jump = SoundManager::PlaySound("ball-jump");
    engine::Handle<engine::GameObject> missing = SoundManager::PlaySound("no-such-clip");
    engine::Handle<engine::GameObject> loop = SoundManager::PlaySound3D("click", 5, true, 1, 2);
    ASSERT_TRUE(jump && missing && loop);
    EXPECT_EQ(loop->position(), (engine::Vec2{1, 2}));
    // Two frames are about 0.03 s: enough to drop the unknown clip, too short for the jump to
    // finish.
    Frames(2);
    EXPECT_FALSE(missing);
    EXPECT_TRUE(jump) << "still playing";
    // Another 120 frames make two more seconds, longer than the jump clip.
    Frames(120);
    EXPECT_FALSE(jump) << "removed once the clip has finished";
    EXPECT_TRUE(loop) << "a looped sound plays until its object is destroyed";
}

}  // namespace
