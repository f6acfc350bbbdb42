#pragma once
// The level scene's interface layer and the component that starts the level: calls the
// hub's Init on its first update, opens the level with an iris mask around the ball,
// announces Ready when the mask has opened, and shows the target, progress, health, hearts,
// door keys, treasure keys, the avatar and the no-video notice. Panels that do not exist in
// the content are simply not opened; without a boost items panel a boss level starts at once.

#include <string>
#include <vector>

#include "engine/anim/skeleton_graphic.h"
#include "engine/anim/tween_handle.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/core/vec2.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "game/level/panel_boost_items.h"
#include "game/level/target_type.h"

namespace ballrun {

class GamePlayScene : public engine::Component {
  public:
    engine::Handle<engine::ui::Image> m_avatar;
    engine::Handle<engine::ui::Label> m_textPoint;
    engine::Handle<engine::ui::Slider> m_sliderPoint;
    engine::Handle<engine::GameObject> m_panelPause;
    engine::Handle<engine::GameObject> m_panelRivive;
    engine::Handle<engine::GameObject> m_maskObject;
    engine::Handle<engine::ui::RectTransform> m_mask;
    engine::Handle<engine::ui::Image> m_healthProgress;
    engine::Handle<engine::GameObject> m_starTarget;
    engine::Handle<engine::GameObject> m_ballTarget;
    engine::Handle<engine::ui::Image> m_bossTarget;
    engine::Handle<engine::GameObject> m_keyTarget;
    engine::Handle<engine::ui::Label> m_textKey;
    engine::Handle<engine::ui::Label> m_textHeart;
    engine::Handle<engine::GameObject> m_noVideoAds;
    engine::Handle<engine::SkeletonGraphic> m_effectKey;
    engine::Handle<PanelBoostItems> m_panelBoostItems;
    engine::Handle<engine::GameObject> m_objectTreasureKeys;
    std::vector<std::string> m_spriteKeys;  // [filled slot, empty slot] texture names

    engine::Handle<engine::GameObject> m_player;
    bool m_ready = false;
    // A target announced while the mask still opens: play is let go only once it has opened.
    bool m_readyPlayPending = false;
    int m_keyQuantity = 0;
    int m_maxPoint = 0;
    bool m_bossLevel = false;
    engine::Vec2 m_startPosNoVideo;

    static inline engine::Handle<engine::GameObject> keyTarget;

    static void Reflect(engine::ComponentType<GamePlayScene>& t);
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void OnReady();
    void InitUI(int maxPoint);
    void OnUpdatePoint(int remainPoint);
    void OnUpdateHealth(float percent);
    void OnTargetUpdate(TargetType type);
    void OnActiveKey(int count);
    void OnShowRevive(int time);
    void OnActiveBoss(const std::string& avatar, bool activeItem);
    void OnUpdateHeart(int value);
    void OnUpdateTreasureKey(int value);
    void OnNoVideoAds();
    void OnChangeSkin(int oldSkin, int skin);
    void ActiveKey();
    void ShowPanelPauseOnclick();

  private:
    void PlaceHole(float size);
    void ShowKeys(int count);
    engine::Subscriptions m_subs;
    engine::Subscription m_treasureEffectDone;
    engine::Handle<engine::GameObject> m_treasureEffect;
    bool m_configured = false;
    float m_holeSize = 0.0f;
};

}  // namespace ballrun
