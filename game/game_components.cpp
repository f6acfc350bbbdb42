#include "game/game_components.h"

#include "engine/content/component_registry.h"
#include "engine/content/engine_components.h"
#include "engine/ui/ui_actions.h"
#include "game/core/application_manager.h"
#include "game/core/audio_helper.h"
#include "game/core/circle_loading.h"
#include "game/core/game_asset_manager.h"
#include "game/core/loading_scene.h"
#include "game/core/remote_config.h"
#include "game/core/sound_manager.h"
#include "game/decoration/decoration_components.h"
#include "game/enemies/boss_components.h"
#include "game/enemies/monster_components.h"
#include "game/home/main_scene.h"
#include "game/home/popup_components.h"
#include "game/home/popup_lucky_spin.h"
#include "game/level/camera_components.h"
#include "game/level/character_controller2d.h"
#include "game/level/game_play_scene.h"
#include "game/level/input_controller.h"
#include "game/level/level_manager.h"
#include "game/level/object_level.h"
#include "game/level/panel_boost_items.h"
#include "game/level/panel_pause.h"
#include "game/level/panel_rivive.h"
#include "game/level/player.h"
#include "game/objects/collectible_components.h"
#include "game/objects/hazard_components.h"
#include "game/objects/mechanism_components.h"
#include "game/objects/object_death_zone.h"
#include "game/objects/object_ground.h"
#include "game/objects/object_home.h"
#include "game/objects/platform_components.h"
#include "game/services/ads_manager.h"
#include "game/services/facebook_manager.h"
#include "game/services/notification_manager.h"
#include "game/skins/skins_components.h"

namespace ballrun {

void RegisterGameComponents() {
    engine::RegisterEngineComponents();
    using engine::ComponentRegistry;
    ComponentRegistry::Add<GameAssetManager>("GameAssetManager");
    ComponentRegistry::Add<LoadingScene>("LoadingScene");
    ComponentRegistry::Add<SoundManager>("SoundManager");
    ComponentRegistry::Add<AudioHelper>("AudioHelper");
    ComponentRegistry::Add<InputController>("InputController");
    ComponentRegistry::Add<CharacterController2D>("CharacterController2D");
    ComponentRegistry::Add<Player>("Player");
    ComponentRegistry::Add<EffectJump>("EffectJump");
    ComponentRegistry::Add<EffectDead>("EffectDead");
    ComponentRegistry::Add<LevelManager>("LevelManager");
    ComponentRegistry::Add<GamePlayScene>("GamePlayScene");
    ComponentRegistry::Add<ObjectHome>("ObjectHome");
    ComponentRegistry::Add<ObjectGround>("ObjectGround");
    ComponentRegistry::Add<ObjectDeathZone>("ObjectDeathZone");
    ComponentRegistry::Add<ObjectLevel>("ObjectLevel");

    RegisterCameraComponents();
    RegisterCollectibleComponents();
    RegisterHazardComponents();
    RegisterMonsterComponents();
    RegisterMechanismComponents();
    RegisterPlatformComponents();
    RegisterSkinsComponents();
    RegisterDecorationComponents();
    RegisterBossComponents();
    RegisterPopupComponents();

    // Handlers the interface content binds to.
    using engine::ui::UiActions;
    UiActions::Register<InputController>("JumOnclick", &InputController::JumOnclick);
    UiActions::Register<GamePlayScene>("ShowPanelPauseOnclick",
                                       &GamePlayScene::ShowPanelPauseOnclick);
    UiActions::Register<PanelPause>("RestartOnclick", &PanelPause::RestartOnclick);
    UiActions::Register<PanelPause>("HomeOnclick", &PanelPause::HomeOnclick);
    UiActions::Register<PanelPause>("CloseOnclick", &PanelPause::CloseOnclick);
    UiActions::Register<PanelPause>("SkipLevelOnclick", &PanelPause::SkipLevelOnclick);
    UiActions::Register<PanelPause>("MusicOnclick", &PanelPause::MusicOnclick);
    UiActions::Register<PanelPause>("SoundOnclick", &PanelPause::SoundOnclick);
    UiActions::Register<PanelPause>("VibrationOnclick", &PanelPause::VibrationOnclick);
    UiActions::Register<PanelRivive>("RiviveOnclick", &PanelRivive::RiviveOnclick);
    UiActions::Register<PanelRivive>("CloseOnclick", &PanelRivive::CloseOnclick);
    UiActions::Register<PanelBoostItems>("BuyItemDamageOnclick",
                                         &PanelBoostItems::BuyItemDamageOnclick);
    UiActions::Register<PanelBoostItems>("GetItemDamageOnclick",
                                         &PanelBoostItems::GetItemDamageOnclick);
    UiActions::Register<PanelBoostItems>("BuyItemHealthOnclick",
                                         &PanelBoostItems::BuyItemHealthOnclick);
    UiActions::Register<PanelBoostItems>("GetItemHealthOnclick",
                                         &PanelBoostItems::GetItemHealthOnclick);
    UiActions::Register<PanelBoostItems>("CloseOnclick", &PanelBoostItems::CloseOnclick);
    ComponentRegistry::Add<ObjectHomeChild>("ObjectHomeChild");
    ComponentRegistry::Add<AdsManager>("AdsManager");
    ComponentRegistry::Add<CircleLoading>("CircleLoading");
    ComponentRegistry::Add<PanelPause>("PanelPause");
    ComponentRegistry::Add<PanelRivive>("PanelRivive");
    ComponentRegistry::Add<PanelBoostItems>("PanelBoostItems");
    ComponentRegistry::Add<RemoteConfig>("RemoteConfig");
    ComponentRegistry::Add<FacebookManager>("FacebookManager");
    ComponentRegistry::Add<NotificationManager>("NotificationManager");
    ComponentRegistry::Add<MainScene>("MainScene");
    ComponentRegistry::Add<ApplicationManager>("ApplicationManager");
    for (auto [name, handler] : {std::pair{"PlayOnclick", &MainScene::PlayOnclick},
                                 {"ShopOnclick", &MainScene::ShopOnclick},
                                 {"DailyRewardOnclick", &MainScene::DailyRewardOnclick},
                                 {"LuckySpinOnclick", &MainScene::LuckySpinOnclick},
                                 {"HeartAdsOnclick", &MainScene::HeartAdsOnclick},
                                 {"CoinAdsOnclick", &MainScene::CoinAdsOnclick},
                                 {"SkipLevelOnclick", &MainScene::SkipLevelOnclick},
                                 {"X2LevelRewardOnclick", &MainScene::X2LevelRewardOnclick},
                                 {"X2FreeLevelRewardOnclick", &MainScene::X2FreeLevelRewardOnclick},
                                 {"EditThemeOnclick", &MainScene::EditThemeOnclick}})
        UiActions::Register<MainScene>(name, handler);
    ComponentRegistry::Add<PopupLuckySpin>("PopupLuckySpin");
    for (auto [name, handler] : {std::pair{"SpinOnclick", &PopupLuckySpin::SpinOnclick},
                                 {"SpinAdsOnclick", &PopupLuckySpin::SpinAdsOnclick},
                                 {"X2RewardOnclick", &PopupLuckySpin::X2RewardOnclick},
                                 {"GotOnclick", &PopupLuckySpin::GotOnclick},
                                 {"NoThankOnclick", &PopupLuckySpin::NoThankOnclick},
                                 {"CloseOnclick", &PopupLuckySpin::CloseOnclick}})
        UiActions::Register<PopupLuckySpin>(name, handler);
}

}  // namespace ballrun
