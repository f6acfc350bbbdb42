#pragma once
// The lucky spin popup: a prize wheel of ten segments, spun with a free spin or for a
// rewarded video. The wheel turns 60 to 70 segments (drawn from the seeded random source);
// the segment whose collider meets the pointer's names the prize, which is granted at once
// when the turn ends, and the result panel offers to double it for another video.
//
// Segment colliders sit on the wheel, each on an object named after its prize ("1" to
// "10"); their bounds are compared with the pointer's, so the prize drawn under the pointer
// is the prize granted.

#include <optional>
#include <string>
#include <vector>

#include "engine/anim/skeleton_graphic.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/physics/collider2d.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"

namespace ballrun {

class PopupLuckySpin : public engine::Component {
  public:
    engine::Handle<engine::GameObject> m_spin;
    engine::Handle<engine::SkeletonGraphic> m_spinBorder;  // optional
    engine::Handle<engine::ui::Button> m_buttonSpin;
    engine::Handle<engine::ui::Button> m_buttonSpinAds;
    engine::Handle<engine::ui::Label> m_textSpinCount;
    engine::Handle<engine::Collider2D> m_arrow;
    std::vector<engine::Handle<engine::Collider2D>> m_rewards;
    engine::Handle<engine::GameObject> m_result;
    engine::Handle<engine::ui::Label> m_textResult;
    engine::Handle<engine::GameObject> m_buttonX2Reward;
    engine::Handle<engine::GameObject> m_buttonNoThank;
    engine::Handle<engine::GameObject> m_buttonGot;

    bool m_spining = false;
    std::string m_reward;  // the last prize won; empty before the first
    engine::Handle<engine::GameObject> m_soundSpin;

    // One segment of the wheel: what it grants, shows and doubles.
    struct Prize {
        const char* name;
        int coin;
        int heart;
        bool skin;
        const char* icon;
        const char* text;
        const char* x2Placement;  // null: no double-up
    };
    // The prize of segment `name`; null for a name not on the wheel.
    static const Prize* FindPrize(const std::string& name);
    // Coins the skin segment gives instead when the catalogue lists no premium skin.
    static constexpr int kNoSkinCoins = 500;

    static void Reflect(engine::ComponentType<PopupLuckySpin>& t);

    void OnEnable() override;
    void OnDisable() override;

    void OnUpdateSpin();
    void OnSpin();
    void Spin();
    void SpinOnclick();
    void SpinAdsOnclick();
    void X2RewardOnclick();
    void GotOnclick();
    void NoThankOnclick();
    void CloseOnclick();
    void SpinComplete();
    void ShowResult(const std::string& reward);
    // Grants a random premium skin of the catalogue and returns it; -1 (nothing granted)
    // when the catalogue lists none.
    int UnlockRandomSkin();

    // The prize under the pointer now, if any segment meets it.
    std::optional<std::string> PrizeUnderArrow() const;
    // The double-up of the last prize was paid.
    bool doubled() const { return m_doubled; }

  private:
    void SetSpinInteractable(bool interactable);
    void PlayBorder(const char* animation);
    void StopSpin();

    engine::Subscriptions m_subs;
    std::string m_x2Placement;  // the double-up asked for, until its video ends
    bool m_doubled = false;
};

}  // namespace ballrun
