#pragma once
// Shows an interstitial when the application comes back from the background, from the
// remotely configured level on. Lives on the loading scene's service object for the whole run.

#include "engine/core/component.h"
#include "engine/core/event.h"

namespace ballrun {

class ApplicationManager : public engine::Component {
  public:
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool pause);

  private:
    engine::Subscription m_pauseSub;
};

}  // namespace ballrun
