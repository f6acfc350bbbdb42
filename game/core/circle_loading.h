#pragma once
// The loading cover: a full-screen cover shown while an ad is up (MainController's
// activeLoadingEvent). It silences music and sound effects while shown, without touching the
// player's switches, and gives back each channel that was on when it appeared. An ad that
// never reports its end is cleared after 60 seconds: the cover goes and the ads may be
// requested again. Lives with the services for the whole run.

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"

namespace ballrun {

class CircleLoading : public engine::Component {
  public:
    static constexpr float kSafetySeconds = 60.0f;

    engine::Handle<engine::GameObject> m_fader;
    // What was on when the cover appeared; the untouched switches are what brings it back.
    bool m_activeMusic = false;
    bool m_activeSound = false;

    static void Reflect(engine::ComponentType<CircleLoading>& t);
    void Awake() override;
    void OnDestroy() override;

    void OnActive(bool active);
    engine::Routine WaitStop();
    bool shown() const { return m_shown; }

  private:
    bool m_shown = false;
    engine::Subscriptions m_subs;
};

}  // namespace ballrun
