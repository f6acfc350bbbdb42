#include "game/core/main_controller.h"

#include "engine/core/scene_manager.h"
#include "game/core/game_asset_manager.h"
#include "game/core/main_model.h"
#include "game/core/saturating.h"
#include "game/services/tracking_manager.h"

namespace ballrun {

void MainController::LoadConfig(const std::string& storeConfig) {
    MainModel::LoadConfig(storeConfig);
}

bool MainController::ConfigLoaded() {
    if (MainModel::configLoaded) return true;
    engine::SceneManager::LoadScene("Loading");
    return false;
}

void MainController::UpdateUI() {
    changeSkinEvent.Raise(0, MainModel::currentSkin);
    updateLevelResultEvent.Raise(MainModel::levelResult);
    updateHeartEvent.Raise(MainModel::totalHeart);
    updateSpinEvent.Raise();
    updateKeyTreasureEvent.Raise();
}

void MainController::OpenPopup(PopupType type) {
    std::any data;
    if (type == PopupType::Store) data = MainModel::storeConfig;
    openPopupEvent.Raise(type, data);
}

void MainController::ClosePopup(PopupType type) {
    closePopupEvent.Raise(type);
}

void MainController::UpdateCoin(int coin) {
    MainModel::UpdateTotalCoin(coin);
    updateCoinEvent.Raise(MainModel::totalCoin);
}

void MainController::UpdateHeart(int heart) {
    MainModel::UpdateHeart(heart);
    updateHeartEvent.Raise(MainModel::totalHeart);
}

void MainController::BuyCoinSkin(int coin, int skin) {
    if (MainModel::totalCoin < coin) return;
    // The skin and its price go into one save, before anything shows the skin as owned.
    MainModel::BuySkin(skin, coin);
    updateCoinEvent.Raise(MainModel::totalCoin);
    updateStoreSkinEvent.Raise(skin);
    TrackingManager::UnlockSkin(skin);
}

void MainController::TrySkin(int skin) {
    SelectSkin(skin);
    TrackingManager::WatchAdsTrySkin(skin);
}

void MainController::SelectSkin(int skin) {
    int previous = MainModel::currentSkin;
    MainModel::currentSkin = skin;
    changeSkinEvent.Raise(previous, skin);
    updateStoreSkinEvent.Raise(skin);
}

void MainController::ShowMainUI() {
    showMainUIEvent.Raise();
}
void MainController::ClaimX2DailyReward() {
    claimX2DailyRewardEvent.Raise();
}
void MainController::SubscribeVip(bool active) {
    MainModel::Subscribe(active);
}
void MainController::RemoveAds() {
    MainModel::RemoveAds();
}

void MainController::SkipLevel() {
    MainModel::SaveMapLevel(MainModel::GetMapLevel());
    if (GameAssetManager::api) GameAssetManager::api->OpenSceneLevel(false);
}

void MainController::X2LevelReward() {
    // The free button and a video's reward that arrives late would otherwise both pay.
    if (!MainModel::levelResult || MainModel::levelResult->x2Taken) return;
    MainModel::levelResult->x2Taken = true;
    const int coin = MainModel::levelResult->coin;
    MainModel::UpdateTotalCoin(coin);
    BonusCoin(coin);
    resetUiEvent.Raise();
}

void MainController::BonusCoin(int coin) {
    MainModel::UpdateTotalCoin(coin);
    bonusCoinEvent.Raise(coin);
}

void MainController::BonusHeart(int heart) {
    MainModel::UpdateHeart(heart);
    bonusHeartEvent.Raise(heart);
}

void MainController::CheckAndShowDailyReward() {
    showDailyRewardEvent.Raise();
}
void MainController::ShowNoVideoReward() {
    noVideoRewardEvent.Raise();
}
void MainController::ActiveLoading(bool active) {
    activeLoadingEvent.Raise(active);
}
void MainController::TrySkinUI(int skin) {
    trySkinUIEvent.Raise(skin);
}

void MainController::UpdateSpin(int quantity) {
    MainModel::spinQuatity = SaturatingAdd(MainModel::spinQuatity, quantity);
    updateSpinEvent.Raise();
}

void MainController::DoLuckySpin() {
    doLuckySpinEvent.Raise();
}

void MainController::UpdateKeyTreasure(int key) {
    MainModel::UpdateKeyTreasure(key);
    updateKeyTreasureEvent.Raise();
}

void MainController::EditTheme(bool edit) {
    editThemeEvent.Raise(edit);
}
void MainController::UnlockTheme() {
    unlockThemeEvent.Raise();
}

size_t MainController::SubscriberCount() {
    return openPopupEvent.SubscriberCount() + closePopupEvent.SubscriberCount() +
           showMainUIEvent.SubscriberCount() + updateCoinEvent.SubscriberCount() +
           updateHeartEvent.SubscriberCount() + updateStoreSkinEvent.SubscriberCount() +
           changeSkinEvent.SubscriberCount() + updateLevelResultEvent.SubscriberCount() +
           claimX2DailyRewardEvent.SubscriberCount() + showDailyRewardEvent.SubscriberCount() +
           noVideoRewardEvent.SubscriberCount() + bonusHeartEvent.SubscriberCount() +
           bonusCoinEvent.SubscriberCount() + bonusSkinEvent.SubscriberCount() +
           resetUiEvent.SubscriberCount() + activeLoadingEvent.SubscriberCount() +
           trySkinUIEvent.SubscriberCount() + updateSpinEvent.SubscriberCount() +
           doLuckySpinEvent.SubscriberCount() + updateKeyTreasureEvent.SubscriberCount() +
           editThemeEvent.SubscriberCount() + unlockThemeEvent.SubscriberCount();
}

}  // namespace ballrun
