#pragma once
// The pause panel: while shown the game's time stands still (physics, game-time tweens and
// routines) and the ad banner shows; it offers restart, home, skipping the level for a
// rewarded video, and the music and sound switches. Opened by the HUD's pause button.

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/ui/toggle.h"

namespace ballrun {

class PanelPause : public engine::Component {
  public:
    engine::Handle<engine::ui::Toggle> m_music;
    engine::Handle<engine::ui::Toggle> m_sound;
    engine::Handle<engine::ui::Toggle> m_vibration;

    // Raised when the panel is shown (true) and hidden (false), after its own banner change.
    static inline engine::Event<bool> shownEvent;

    static void Reflect(engine::ComponentType<PanelPause>& t);
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void RestartOnclick();
    void HomeOnclick();
    void CloseOnclick();
    void SkipLevelOnclick();
    void MusicOnclick();
    void SoundOnclick();
    void VibrationOnclick();
};

}  // namespace ballrun
