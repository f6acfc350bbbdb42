#include "engine/audio/audio_system.h"

#include <optional>

#include "engine/audio/audio_source.h"
#include "engine/audio/silent_backend.h"
#include "engine/audio/wav_io.h"
#include "engine/content/asset_bundle.h"
#include "engine/content/resources.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

AudioSystem::AudioSystem(AudioSystemDef def) {
    if (!def.headless) {
        auto mixer = std::make_unique<audio::SdlMixerBackend>(def.mixer);
        std::string error;
        if (mixer->Open(&error)) {
            m_backend = std::move(mixer);
            m_audible = true;
        } else {
            Log::Warn("[audio] no sound device (", error, "); playing silently");
        }
    }
    if (!m_backend) m_backend = std::make_unique<audio::SilentBackend>();
    m_backend->Update(Time::time());
}

AudioSystem::~AudioSystem() {
    m_backend->StopAll();
    // A later backend numbers its voices afresh; old ids must not reach its new sounds.
    AudioSource::ForgetVoices();
}

AudioSystem* AudioSystem::Current() {
    Engine* engine = Engine::Get();
    return engine ? engine->GetSystem<AudioSystem>() : nullptr;
}

void AudioSystem::BeginFrame() {
    m_backend->Update(Time::time());
}

void AudioSystem::LateUpdate() {
    AudioSource::RefreshAll();
}

const audio::AudioClip* AudioSystem::Clip(std::string_view name) {
    if (auto it = m_clips.find(name); it != m_clips.end()) return it->second.get();
    if (name.empty() || m_missing.count(name)) return nullptr;
    const std::string path = "sounds/" + std::string(name) + ".wav";
    std::optional<std::string> bytes = AssetBundle::LoadFromBundlesOrFile(path);
    std::string error = "no resource " + path;
    if (bytes) {
        auto clip = std::make_unique<audio::AudioClip>();
        clip->name = std::string(name);
        if (audio::DecodeWav(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size(),
                             clip.get(), &error)) {
            const audio::AudioClip* raw = clip.get();
            m_clips.emplace(std::string(name), std::move(clip));
            return raw;
        }
    }
    Log::Warn("[audio] clip '", name, "': ", error);
    m_missing.emplace(name);
    return nullptr;
}

void AudioSystem::AddClip(audio::AudioClip clip) {
    std::string name = clip.name;
    m_missing.erase(name);
    m_clips[name] = std::make_unique<audio::AudioClip>(std::move(clip));
}

void AudioSystem::PauseAll(bool paused) {
    m_paused = paused;
    m_backend->PauseAll(paused);
}

}  // namespace engine
