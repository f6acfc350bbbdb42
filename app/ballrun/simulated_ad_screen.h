#pragma once
// The desktop stand-in for the ad network's own drawing: a video or interstitial ad is a dark
// cover over the game with its kind, the placement, a countdown and a close control; the
// banner is a strip at the bottom (or top) edge while the network shows it. Lives in the
// persistent scene, above every other canvas.

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/ui/label.h"

namespace ballrun {

class SimulatedAdScreen : public engine::Component {
  public:
    // Builds the screen's objects under a new persistent canvas.
    static engine::GameObject* Create();
    void LateUpdate() override;

  private:
    engine::Handle<engine::GameObject> m_cover;
    engine::Handle<engine::ui::Label> m_text;
    engine::Handle<engine::GameObject> m_banner;
    engine::Subscription m_closeSub;
};

}  // namespace ballrun
