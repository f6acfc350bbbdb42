#pragma once
// Plays every sound by clip name through short-lived player objects, keeps the music and
// sound switches and saves the player's data when the application quits. Lives on the
// loading scene's service object; the first one made serves (`s_api`).
//
// The switches are the player's choice and only the player changes them. Something that
// covers the game (an ad) silences both channels with Silence(true) instead: in memory only,
// so a run killed under the cover keeps the stored choice, and a switch changed meanwhile
// counts once the cover goes.

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/content/field_reader.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace ballrun {

class SoundManager : public engine::Component {
  public:
    static inline SoundManager* s_api = nullptr;

    engine::PrefabRef m_audioPrefab;
    std::vector<std::string> m_clips;
    engine::Handle<engine::AudioSource> m_music;
    std::vector<engine::Handle<engine::AudioSource>> m_sounds;
    bool m_musicOn = true;
    bool m_soundOn = true;

    static void Reflect(engine::ComponentType<SoundManager>& t);
    void Awake() override;
    void OnDestroy() override;

    static engine::GameObject* PlaySound(const std::string& clipName, bool loop = false,
                                         bool music = false);
    static engine::GameObject* PlaySound3D(const std::string& clipName, float distance, bool loop,
                                           float x, float y);
    static bool IsMusicOn();
    static bool IsSoundOn();
    static void MuteMusic(bool mute);
    static void MuteSound(bool mute);
    // Every channel at volume 0 while silenced, whatever the switches say.
    static void Silence(bool silenced);
    // The application is quitting.
    static void OnApplicationQuit();

    void LoadCache();
    void SaveCache();

  private:
    void Track(engine::AudioSource* source);
    engine::GameObject* MakePlayer();
    bool HasClip(const std::string& name) const;
    float MusicVolume() const { return m_musicOn && !m_silenced ? 1.0f : 0.0f; }
    float SoundVolume() const { return m_soundOn && !m_silenced ? 1.0f : 0.0f; }
    void ApplySoundVolume();

    bool m_silenced = false;
};

}  // namespace ballrun
