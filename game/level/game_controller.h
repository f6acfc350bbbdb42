#pragma once
// The switchboard of a level. Level objects, the HUD, the camera, the input, the motor and
// the ball never call one another for level matters: they call these operations and
// subscribe to these events. The level's counts live in MainModel. Static only; main
// thread only; every operation is safe with no subscriber.

#include <optional>
#include <string>
#include <variant>

#include "engine/core/event.h"
#include "engine/core/vec2.h"
#include "game/core/boost_damage_item.h"
#include "game/core/boost_health_item.h"
#include "game/level/target_type.h"

namespace ballrun {

// One of a boss's two offers; which one it is is told by its type.
using AnyBoostItem = std::variant<BoostDamageItem, BoostHealthItem>;

class GameController {
  public:
    static inline engine::Event<> levelLoadedEvent;
    static inline engine::Event<> readyEvent;
    static inline engine::Event<> readyPlayEvent;
    static inline engine::Event<engine::Vec2> finishEvent;
    static inline engine::Event<TargetType> updateTargetEvent;
    static inline engine::Event<float> updateTargetYCameraEvent;
    static inline engine::Event<engine::Vec3, int> updateTargetCameraEvent;
    static inline engine::Event<float, bool> updateSmoothCameraEvent;
    static inline engine::Event<> loadMapEvent;
    static inline engine::Event<int> initUIEvent;
    static inline engine::Event<int> updatePointEvent;
    static inline engine::Event<float> updateHealthEvent;
    static inline engine::Event<const std::optional<engine::Vec2>&> loadSavePointEvent;
    static inline engine::Event<bool> stopPlayerEvent;
    static inline engine::Event<> resumePlayerEvent;
    static inline engine::Event<const std::string&, bool> triggerEvent;
    static inline engine::Event<int> keyPickupEvent;
    static inline engine::Event<const std::string&, engine::Vec2> keyActiveEvent;
    static inline engine::Event<bool> ballHurtEvent;
    static inline engine::Event<int> reviveEvent;
    static inline engine::Event<float, float> zoomCameraEvent;
    static inline engine::Event<> activeMagnetEvent;
    static inline engine::Event<const AnyBoostItem&> activeBoostItemEvent;
    static inline engine::Event<const AnyBoostItem&> useBoostItemEvent;
    // The boss's picture is a texture name.
    static inline engine::Event<const std::string&, bool> activeBossEvent;
    static inline engine::Event<bool> bossDieEvent;
    static inline engine::Event<> shakeCameraEvent;
    static inline engine::Event<bool> activeCoinEvent;
    static inline engine::Event<> boostItemEvent;
    static inline engine::Event<int> updateTreasureKeyEvent;

    static void Init();
    static void LevelReady();
    static void Ready();
    static void ReadyPlay();
    static void UpdateTarget(TargetType type);
    static void UpdatePoint(int value);
    static void UpdateCoin(int value);
    static void UpdateHealth(int heath);
    static void SavePoint(engine::Vec2 position);
    static void Finish(engine::Vec3 finishPoint);
    static void StopPlayer(bool isFinish);
    static void ResumePlayer();
    static void RestartLevel();
    static void Rivive();
    static void CompleteLevel();
    static void FailLevel();
    static void QuitLevel();
    static void PickupKey(const std::string& key);
    static void ActiveKey(const std::string& key, engine::Vec2 position);
    static void RemoveKey(const std::string& key);
    static void DoTrigger(const std::string& key, bool state);
    static void UpdateKeyTreasure(int value);
    static void ActiveMagnet();
    static void ActiveBoostItem(const AnyBoostItem& item);
    static void UseBoostItem(const AnyBoostItem& item);
    static void BoostItem();
    static void ActiveBoss(const std::string& avatar, bool activeItem);
    static void BossDie(bool isDead);
    static void ActiveCoin(bool active);
    static void ZoomCamera(float ratio, float time);
    static void ShakeCamera();
    static void UpdateCameraTarget(engine::Vec3 target, int direction);
    static void UpdateTargetYCamera(float y);
    static void UpdateSmoothCamera(float smoothTime, bool forceUpdate);

    // Handlers still attached to the hub's events (zero once a level scene has closed).
    static size_t SubscriberCount();
};

}  // namespace ballrun
