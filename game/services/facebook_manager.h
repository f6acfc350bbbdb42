#pragma once
// The social-platform SDK's component: initialises the SDK and reports every start and
// every return from the background as an app activation; carries the two level app events.
// Lives on the loading scene's service object for the whole run.

#include "engine/core/component.h"
#include "engine/core/event.h"

namespace ballrun {

class FacebookManager : public engine::Component {
  public:
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool pause);

    static void TrackingStartLevel(int level);
    static void TrackingCompleteLevel(int level);

  private:
    // Activates at once when the SDK is ready, otherwise when its initialisation completes.
    static void Activate();
    engine::Subscription m_pauseSub;
};

}  // namespace ballrun
