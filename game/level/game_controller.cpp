#include "game/level/game_controller.h"

#include "engine/core/scene_manager.h"
#include "game/core/game_asset_manager.h"
#include "game/core/game_constant.h"
#include "game/core/main_controller.h"
#include "game/core/main_model.h"
#include "game/core/saturating.h"
#include "game/level/level_stats.h"
#include "game/services/ads_manager.h"
#include "game/services/tracking_manager.h"

namespace ballrun {

void GameController::Init() {
    MainModel::InitGameInfo();
    updateHealthEvent.Raise(MainModel::GetRemainHealth());
    loadMapEvent.Raise();
    updateTreasureKeyEvent.Raise(MainModel::levelTreasureKeys);
}

void GameController::LevelReady() {
    int stars = 0;
    if (auto* scene = engine::SceneManager::activeScene())
        stars = static_cast<int>(scene->FindGameObjectsWithTag(GameConstant::TAG_STAR).size());
    MainModel::remainPoint = stars > 0 ? stars : 100;
    LevelStats::stars = stars;
    initUIEvent.Raise(MainModel::remainPoint);
    updatePointEvent.Raise(MainModel::remainPoint);
    levelLoadedEvent.Raise();
    MainController::UpdateHeart(0);
}

void GameController::Ready() {
    readyEvent.Raise();
}
void GameController::ReadyPlay() {
    readyPlayEvent.Raise();
}
void GameController::UpdateTarget(TargetType type) {
    updateTargetEvent.Raise(type);
}

void GameController::UpdatePoint(int value) {
    MainModel::remainPoint -= value;
    updatePointEvent.Raise(MainModel::remainPoint);
}

void GameController::UpdateCoin(int value) {
    MainModel::levelCoin = SaturatingAdd(MainModel::levelCoin, value);
}

void GameController::UpdateHealth(int heath) {
    if (MainModel::health <= 0) return;  // a dead ball takes no further change
    MainModel::health += heath;
    if (MainModel::health <= 0) ++LevelStats::deaths;
    updateHealthEvent.Raise(MainModel::GetRemainHealth());
    ballHurtEvent.Raise(MainModel::health <= 0);
}

void GameController::SavePoint(engine::Vec2 position) {
    MainModel::savePoint = position;
}

void GameController::Finish(engine::Vec3 finishPoint) {
    MainModel::BeginLevelEnd();  // the loader's finish handler saves into it
    finishEvent.Raise(finishPoint.xy());
    StopPlayer(true);
}

void GameController::StopPlayer(bool isFinish) {
    stopPlayerEvent.Raise(isFinish);
}
void GameController::ResumePlayer() {
    resumePlayerEvent.Raise();
}

void GameController::RestartLevel() {
    StopPlayer(false);
    if (MainModel::totalHeart > 0) {
        MainController::UpdateHeart(-1);
        Rivive();
    } else {
        reviveEvent.Raise(MainModel::S_TIME_RIVIVE);
    }
}

void GameController::Rivive() {
    if (!MainModel::savePoint) {
        if (auto* scene = engine::SceneManager::activeScene())
            engine::SceneManager::LoadScene(scene->name());
        return;
    }
    MainModel::ResetSavePoint();
    updateHealthEvent.Raise(MainModel::GetRemainHealth());
    loadSavePointEvent.Raise(MainModel::savePoint);
    TrackingManager::ReviveLevel(MainModel::GetMapLevel());
}

void GameController::CompleteLevel() {
    ++LevelStats::completes;
    MainModel::BeginLevelEnd();  // already open after a finish
    int m = MainModel::GetMapLevel();
    if (!MainModel::levelResult) MainModel::levelResult = LevelResult{};
    MainModel::levelResult->isComplete = true;
    MainModel::levelResult->oldCoin = MainModel::totalCoin;
    MainModel::levelResult->coin = MainModel::levelCoin;
    MainModel::levelResult->mapLevel = m;
    MainModel::UpdateKeyTreasure(
        SaturatingSub(MainModel::levelTreasureKeys, MainModel::keyQuantity));
    MainModel::UpdateTotalCoin(SaturatingMul(MainModel::levelCoin, GameConstant::COIN_RATIO));
    MainModel::CommitLevelEnd();  // the advanced map level, keys and coins in one save
    if (GameAssetManager::api) GameAssetManager::api->OpenSceneMain(false);
    TrackingManager::CompleteLevel(m - 1);
}

void GameController::FailLevel() {
    ++LevelStats::fails;
    if (!MainModel::removeAds && AdsManager::Instance) AdsManager::Instance->ShowInterstitial();
    int m = MainModel::GetMapLevel();
    if (!MainModel::levelResult) MainModel::levelResult = LevelResult{};
    MainModel::levelResult->isComplete = false;
    MainModel::levelResult->oldCoin = MainModel::totalCoin;
    MainModel::levelResult->coin = 0;
    MainModel::levelResult->mapLevel = m;
    TrackingManager::FailLevel(m);
}

void GameController::QuitLevel() {
    ++LevelStats::quits;
    MainModel::DropLevelEnd();
    MainModel::levelResult.reset();
    if (GameAssetManager::api) GameAssetManager::api->OpenSceneMain(false);
}

void GameController::PickupKey(const std::string& key) {
    MainModel::AddKey(key);
    keyPickupEvent.Raise(static_cast<int>(MainModel::keys.size()));
}

void GameController::ActiveKey(const std::string& key, engine::Vec2 position) {
    if (MainModel::HasKey(key)) keyActiveEvent.Raise(key, position);
}

void GameController::RemoveKey(const std::string& key) {
    MainModel::RemoveKey(key);
    keyPickupEvent.Raise(static_cast<int>(MainModel::keys.size()));
}

void GameController::DoTrigger(const std::string& key, bool state) {
    triggerEvent.Raise(key, state);
}

void GameController::UpdateKeyTreasure(int value) {
    MainModel::levelTreasureKeys = SaturatingAdd(MainModel::levelTreasureKeys, value);
    updateTreasureKeyEvent.Raise(MainModel::levelTreasureKeys);
}

void GameController::ActiveMagnet() {
    activeMagnetEvent.Raise();
}
void GameController::ActiveBoostItem(const AnyBoostItem& item) {
    activeBoostItemEvent.Raise(item);
}
void GameController::UseBoostItem(const AnyBoostItem& item) {
    useBoostItemEvent.Raise(item);
}
void GameController::BoostItem() {
    boostItemEvent.Raise();
}

void GameController::ActiveBoss(const std::string& avatar, bool activeItem) {
    activeBossEvent.Raise(avatar, activeItem);
    UpdatePoint(0);
}

void GameController::BossDie(bool isDead) {
    bossDieEvent.Raise(isDead);
}
void GameController::ActiveCoin(bool active) {
    activeCoinEvent.Raise(active);
}
void GameController::ZoomCamera(float ratio, float time) {
    zoomCameraEvent.Raise(ratio, time);
}
void GameController::ShakeCamera() {
    shakeCameraEvent.Raise();
}

void GameController::UpdateCameraTarget(engine::Vec3 target, int direction) {
    updateTargetCameraEvent.Raise(target, direction);
}

void GameController::UpdateTargetYCamera(float y) {
    updateTargetYCameraEvent.Raise(y);
}

void GameController::UpdateSmoothCamera(float smoothTime, bool forceUpdate) {
    updateSmoothCameraEvent.Raise(smoothTime, forceUpdate);
}

size_t GameController::SubscriberCount() {
    return levelLoadedEvent.SubscriberCount() + readyEvent.SubscriberCount() +
           readyPlayEvent.SubscriberCount() + finishEvent.SubscriberCount() +
           updateTargetEvent.SubscriberCount() + updateTargetYCameraEvent.SubscriberCount() +
           updateTargetCameraEvent.SubscriberCount() + updateSmoothCameraEvent.SubscriberCount() +
           loadMapEvent.SubscriberCount() + initUIEvent.SubscriberCount() +
           updatePointEvent.SubscriberCount() + updateHealthEvent.SubscriberCount() +
           loadSavePointEvent.SubscriberCount() + stopPlayerEvent.SubscriberCount() +
           resumePlayerEvent.SubscriberCount() + triggerEvent.SubscriberCount() +
           keyPickupEvent.SubscriberCount() + keyActiveEvent.SubscriberCount() +
           ballHurtEvent.SubscriberCount() + reviveEvent.SubscriberCount() +
           zoomCameraEvent.SubscriberCount() + activeMagnetEvent.SubscriberCount() +
           activeBoostItemEvent.SubscriberCount() + useBoostItemEvent.SubscriberCount() +
           activeBossEvent.SubscriberCount() + bossDieEvent.SubscriberCount() +
           shakeCameraEvent.SubscriberCount() + activeCoinEvent.SubscriberCount() +
           boostItemEvent.SubscriberCount() + updateTreasureKeyEvent.SubscriberCount();
}

}  // namespace ballrun
