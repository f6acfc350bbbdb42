#include "game/objects/loop_sound.h"

#include "engine/audio/audio_source.h"
#include "game/core/sound_manager.h"

namespace ballrun {

void LoopSound::Play(const char* clip, float distance, engine::Vec2 at) {
    if (m_sound) return;
    m_sound = SoundManager::PlaySound3D(clip, distance, true, at.x, at.y);
}

void LoopSound::Stop() {
    engine::GameObject* sound = m_sound.get();
    m_sound = nullptr;
    if (!sound) return;
    if (auto* source = sound->GetComponent<engine::AudioSource>()) source->Stop();
    engine::GameObject::Destroy(sound);
}

}  // namespace ballrun
