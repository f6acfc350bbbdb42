#pragma once
// A looping positional sound that an object starts and stops while something of it moves (a
// door panel, a lock gate, an elevator's motor, a mace's chain): at most one plays at a time,
// and stopping it destroys its player object. Main thread only.

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/vec2.h"

namespace ballrun {

class LoopSound {
  public:
    // Starts `clip` looped at `at`, heard within `distance`, unless one is already playing.
    void Play(const char* clip, float distance, engine::Vec2 at);
    void Stop();
    engine::GameObject* object() const { return m_sound.get(); }

  private:
    engine::Handle<engine::GameObject> m_sound;
};

}  // namespace ballrun
