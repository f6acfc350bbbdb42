/*
 * Plays music and sounds through player objects made on demand, reached by static calls on the one
 * instance in s_api. PlaySound keeps one music player at a time and tracks the other players by
 * handle, so that a change of switch or silence reaches those still alive. The two switches are
 * read from the settings in Awake and written back by SaveCache, apart from MainModel's data.
 * Without an instance the play calls return null and the switch queries answer false.
 */
#include "game/core/sound_manager.h"

#include <algorithm>

#include "engine/content/component_registry.h"
#include "engine/content/object_builder.h"
#include "engine/content/settings.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "game/core/audio_helper.h"
#include "game/core/game_constant.h"
#include "game/core/main_model.h"

namespace ballrun {

void SoundManager::Reflect(engine::ComponentType<SoundManager>& t) {
    t.Field("m_audioPrefab", &SoundManager::m_audioPrefab).Field("m_clips", &SoundManager::m_clips);
}

void SoundManager::Awake() {
    engine::GameObject::DontDestroyOnLoad(gameObject());
    // The first instance stays in charge; a later one does not replace it.
    if (!s_api) s_api = this;
    LoadCache();
}

void SoundManager::OnDestroy() {
    // A second instance must not clear the first one's entry when it goes.
    if (s_api == this) s_api = nullptr;
}

void SoundManager::LoadCache() {
    // With nothing stored both default to on; a stored value other than 1 means off.
    m_musicOn = engine::Settings::GetInt(GameConstant::PLAYER_PREF_MUSIC, 1) == 1;
    m_soundOn = engine::Settings::GetInt(GameConstant::PLAYER_PREF_SOUND, 1) == 1;
}

void SoundManager::SaveCache() {
    engine::Settings::SetInt(GameConstant::PLAYER_PREF_MUSIC, m_musicOn ? 1 : 0);
    engine::Settings::SetInt(GameConstant::PLAYER_PREF_SOUND, m_soundOn ? 1 : 0);
    // Flushed here directly, so a level end held by PlayerData does not delay the switches.
    engine::Settings::Flush();
}

bool SoundManager::HasClip(const std::string& name) const {
    return std::find(m_clips.begin(), m_clips.end(), name) != m_clips.end();
}

engine::GameObject* SoundManager::MakePlayer() {
    engine::Scene* scene = engine::SceneManager::activeScene();
    if (!scene) return nullptr;
    engine::GameObject* o = nullptr;
    if (!m_audioPrefab.empty())
        o = engine::ObjectBuilder::InstantiatePrefab(m_audioPrefab.name, nullptr, {0, 0}, scene);
    if (!o) {
        // A player made by hand keeps sound working when the template is missing.
        o = scene->CreateObject("Audio");
        o->AddComponent<engine::AudioSource>();
        o->AddComponent<AudioHelper>();
    }
    return o;
}

engine::GameObject* SoundManager::PlaySound(const std::string& clipName, bool loop, bool music) {
    SoundManager* m = s_api;
    if (!m) return nullptr;
    // While a music player is alive it is returned unchanged: the new clip name and loop flag are
    // ignored, so changing the tune needs the old player gone first.
    if (music && m->m_music) return m->m_music->gameObject();
    engine::GameObject* o = m->MakePlayer();
    if (!o) return nullptr;
    auto* helper = o->GetComponent<AudioHelper>();
    auto* source = o->GetComponent<engine::AudioSource>();
    if (!helper || !source) return o;
    // An unlisted clip is passed as an empty name, and the caller still gets a player object.
    helper->Play(m->HasClip(clipName) ? clipName : std::string(), loop);
    if (music) {
        m->m_music = source;
        source->SetVolume(m->MusicVolume());
    } else {
        source->SetVolume(m->SoundVolume());
        m->Track(source);
    }
    return o;
}

engine::GameObject* SoundManager::PlaySound3D(const std::string& clipName, float distance,
                                              bool loop, float x, float y) {
    SoundManager* m = s_api;
    if (!m) return nullptr;
    engine::GameObject* o = m->MakePlayer();
    if (!o) return nullptr;
    auto* helper = o->GetComponent<AudioHelper>();
    auto* source = o->GetComponent<engine::AudioSource>();
    if (!helper || !source) return o;
    helper->Play3D(m->HasClip(clipName) ? clipName : std::string(), distance, loop, x, y);
    source->SetVolume(m->SoundVolume());
    // Tracked as a sound, not as music, so later changes of the sound volume reach it.
    m->Track(source);
    return o;
}

void SoundManager::Track(engine::AudioSource* source) {
    // Players remove themselves when their clip ends; forget those before adding one more.
    std::erase_if(m_sounds, [](const engine::Handle<engine::AudioSource>& s) { return !s; });
    m_sounds.emplace_back(source);
}

bool SoundManager::IsMusicOn() {
    return s_api && s_api->m_musicOn;
}
bool SoundManager::IsSoundOn() {
    return s_api && s_api->m_soundOn;
}

void SoundManager::MuteMusic(bool mute) {
    SoundManager* m = s_api;
    if (!m) return;
    m->m_musicOn = !mute;
    if (engine::AudioSource* music = m->m_music.get()) {
        music->SetVolume(m->MusicVolume());
        m->SaveCache();
    }
}

void SoundManager::MuteSound(bool mute) {
    SoundManager* m = s_api;
    if (!m) return;
    m->m_soundOn = !mute;
    m->SaveCache();
    m->ApplySoundVolume();
}

void SoundManager::ApplySoundVolume() {
    // Collects the live handles while setting volumes, so the list also loses players that are
    // gone.
    std::vector<engine::Handle<engine::AudioSource>> live;
    for (auto& s : m_sounds) {
        if (engine::AudioSource* source = s.get()) {
            source->SetVolume(SoundVolume());
            live.push_back(s);
        }
    }
    m_sounds = std::move(live);
}

void SoundManager::Silence(bool silenced) {
    SoundManager* m = s_api;
    if (!m) return;
    // Neither switch is touched and nothing is stored, so the player's choices outlast the
    // silence. The flag is set before the volumes are asked for again.
    m->m_silenced = silenced;
    if (engine::AudioSource* music = m->m_music.get()) music->SetVolume(m->MusicVolume());
    m->ApplySoundVolume();
}

void SoundManager::OnApplicationQuit() {
    // Writes nothing before the data was loaded or while a level end is open.
    MainModel::SaveAllInfo();
}

}  // namespace ballrun
