#pragma once
// The revive panel, opened when the ball has died with no heart left: it counts down ten
// seconds of game time and offers a revive for a rewarded video; when the count runs out or
// the player closes it, the level fails and the home screen opens. Under the pause panel it is out
// of sight, its countdown frozen with the game's time. A revive video that ends without its reward
// (closed early, or it could not be shown) brings the panel back with its choices and no countdown.
// The ad banner shows while the panel is visible.

#include <string>

#include "engine/anim/skeleton_graphic.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/ui/label.h"

namespace ballrun {

class PanelRivive : public engine::Component {
  public:
    engine::Handle<engine::SkeletonGraphic> m_ball;
    engine::Handle<engine::ui::Label> m_textTime;

    static void Reflect(engine::ComponentType<PanelRivive>& t);
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void SetTime(int time);
    engine::Routine CountDown(int time);
    void RiviveOnclick();
    void CloseOnclick();

  private:
    void OnVideoEnd(const std::string& placement, bool paid);
    void OnRevived();
    void OnPause(bool paused);
    engine::Routine FailAndGoHome();

    bool m_waitingVideo = false;  // hidden while its revive video plays
    bool m_closing = false;       // closed: the level has failed, home comes next
    bool m_pausedAway = false;    // shrunk out of sight under the pause panel
    engine::Vec2 m_scaleBeforePause{1.0f, 1.0f};
    engine::Subscriptions m_subs;
};

}  // namespace ballrun
