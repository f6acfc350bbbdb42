#include "game/game_components.h"

#include "engine/content/component_registry.h"
#include "engine/content/engine_components.h"
#include "engine/ui/ui_actions.h"
#include "game/core/audio_helper.h"
#include "game/core/game_asset_manager.h"
#include "game/core/loading_scene.h"
#include "game/core/sound_manager.h"
#include "game/enemies/monster_components.h"
#include "game/home/home_auto_play.h"
#include "game/level/camera_components.h"
#include "game/level/character_controller2d.h"
#include "game/level/game_play_scene.h"
#include "game/level/input_controller.h"
#include "game/level/level_manager.h"
#include "game/level/object_level.h"
#include "game/level/player.h"
#include "game/objects/collectible_components.h"
#include "game/objects/hazard_components.h"
#include "game/objects/mechanism_components.h"
#include "game/objects/object_death_zone.h"
#include "game/objects/object_ground.h"
#include "game/objects/object_home.h"
#include "game/objects/platform_components.h"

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
    ComponentRegistry::Add<HomeAutoPlay>("HomeAutoPlay");
    ComponentRegistry::Add<ObjectLevel>("ObjectLevel");

    RegisterCameraComponents();
    RegisterCollectibleComponents();
    RegisterHazardComponents();
    RegisterMonsterComponents();
    RegisterMechanismComponents();
    RegisterPlatformComponents();

    // Handlers the interface content binds to.
    using engine::ui::UiActions;
    UiActions::Register<InputController>("JumOnclick", &InputController::JumOnclick);
    UiActions::Register<GamePlayScene>("ShowPanelPauseOnclick",
                                       &GamePlayScene::ShowPanelPauseOnclick);
    ComponentRegistry::Add<ObjectHomeChild>("ObjectHomeChild");
}

}  // namespace ballrun
