/*
 * Changes the shared game state and passes it on to storage. LoadConfig or LoadUserInfo creates
 * the PlayerData instance; until then the save calls do nothing, while GetMapLevel reads the store
 * directly. The currency and purchase methods change a static field first and then call
 * SaveAllInfo, which PlayerData holds back while a level end is open. FindNextBossLevel works out
 * the neighbouring boss levels from the current map level and the level list in force.
 */
#include "game/core/main_model.h"

#include <algorithm>

#include "game/core/saturating.h"
#include "game/core/store_config.h"

namespace ballrun {

void MainModel::LoadConfig(const std::string& store) {
    // The text goes in before LoadUserInfo, because PlayerData::Load parses it to check the worn
    // skin.
    storeConfig = store;
    configLoaded = true;
    firstTime = false;
    LoadUserInfo();
}

void MainModel::LoadUserInfo() {
    // A new instance replaces the old one, so a level end still open is dropped with its held map
    // level.
    s_playerData = PlayerData::Load();
}

void MainModel::SaveAllInfo() {
    if (s_playerData) s_playerData->Save();
}

int MainModel::GetMapLevel() {
    // With nothing saved the read gives -1, so a new player is on level 0; a saved 4 gives 5.
    mapLevel = (s_playerData ? s_playerData->MapLevel() : PlayerData::ReadMapLevel()) + 1;
    return mapLevel;
}

void MainModel::SaveMapLevel(int level) {
    if (s_playerData) s_playerData->SaveMapLevel(level);
}

void MainModel::BeginLevelEnd() {
    if (s_playerData) s_playerData->BeginLevelEnd();
}

void MainModel::CommitLevelEnd() {
    if (s_playerData) s_playerData->CommitLevelEnd();
}

void MainModel::DropLevelEnd() {
    if (s_playerData) s_playerData->DropLevelEnd();
}

int MainModel::WrapMapLevel(int m, int count) {
    // With an empty list every later pass adds one: the limit, not the list, ends the loop.
    int p = m;
    // With count 10, level 25 goes to 15, then to 6. With one entry the later passes subtract 0
    // and the limit ends the loop, so the result can still be at or past count.
    for (int iteration = 0; p >= count && iteration < 1001; ++iteration)
        p -= iteration == 0 ? count : count - 1;
    return p;
}

namespace {
bool IsBoss(const std::string& s) {
    return s.size() >= 4 && s.compare(0, 4, "boss") == 0;
}
}  // namespace

void MainModel::FindNextBossLevel(const std::vector<std::string>& sortDefault) {
    if (sortDefault.empty() && mapSortOrder.empty()) return;
    int m = GetMapLevel();
    const std::vector<std::string>& list = mapSortOrder.empty() ? sortDefault : mapSortOrder;
    int L = static_cast<int>(list.size());
    int p = WrapMapLevel(m, L);
    bool found = false;
    int n = 0;
    std::string name;
    if (p < L) {
        for (int j = p; j < L; ++j)
            if (IsBoss(list[j])) {
                name = list[j];
                n = m + (j - p);
                found = true;
                break;
            }
    }
    if (!found) {
        for (int i = 1; i < p && i < L; ++i)
            if (IsBoss(list[i])) {
                name = list[i];
                // Counts the rest of this pass and then i: with 10 entries, level 7 and a boss at
                // entry 3, 7 + 3 + 3 gives level 13, which wraps to entry 3.
                n = m + (L - p) + i;
                found = true;
                break;
            }
    }
    int b = -1;
    bool back = false;
    for (int j = p - 1; j >= 1; --j) {
        if (j >= L) break;
        if (IsBoss(list[j])) {
            b = m - p + j;
            back = true;
            break;
        }
    }
    if (!back) {
        for (int j = L - 1; j >= p && j >= 0; --j)
            if (IsBoss(list[j])) {
                // The boss lies in the pass before: with 10 entries, level 15 (entry 5) and a boss
                // at entry 8, 15 - 5 - 10 + 8 gives level 8. In the first pass the result is
                // negative and is stored as 0 below.
                b = m - p - L + j;
                back = true;
                break;
            }
    }
    // With no boss ahead the earlier look-ahead stays and nothing is saved.
    if (!found) return;
    nextBossName = name;
    nexMapBoss = n;
    lastMapBoss = b >= 0 ? b : 0;
    SaveAllInfo();
}

bool MainModel::CheckForcePlayTutorial() {
    return forcePlayBegin && GetMapLevel() == 0;
}

void MainModel::UpdateTotalCoin(int coin) {
    totalCoin = SaturatingAdd(totalCoin, coin);
    SaveAllInfo();
}

void MainModel::UpdateHeart(int heart) {
    totalHeart = SaturatingAdd(totalHeart, heart);
    SaveAllInfo();
}

void MainModel::BuySkin(int skin) {
    BuySkin(skin, 0);
}

void MainModel::BuySkin(int skin, int price) {
    unlockSkins.push_back(skin);
    totalCoin = SaturatingSub(totalCoin, price);
    SaveAllInfo();
}

void MainModel::Subscribe(bool active) {
    subscription = active;
    SaveAllInfo();
}

void MainModel::RemoveAds() {
    removeAds = true;
    SaveAllInfo();
}

void MainModel::UpdateKeyTreasure(int count) {
    keyQuantity = SaturatingAdd(keyQuantity, count);
    SaveAllInfo();
}

void MainModel::InitGameInfo() {
    DropLevelEnd();
    levelCoin = 0;
    keys.clear();
    health = S_MAX_HEALTH;
    savePoint.reset();
    levelTreasureKeys = keyQuantity;
    levelResult = LevelResult{};
}

float MainModel::GetRemainHealth() {
    // The 100 has to match S_MAX_HEALTH: full health gives 1.0, and 45 gives 0.45.
    return static_cast<float>(health) / 100.0f;
}

void MainModel::ResetSavePoint() {
    // Only health is refilled; savePoint keeps its value.
    health = S_MAX_HEALTH;
}

bool MainModel::HasKey(const std::string& key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

void MainModel::AddKey(const std::string& key) {
    keys.push_back(key);
}

void MainModel::RemoveKey(const std::string& key) {
    auto it = std::find(keys.begin(), keys.end(), key);
    if (it != keys.end()) keys.erase(it);
}

int MainModel::GetUnlockRescueSkin() {
    StoreConfig config = StoreConfig::Parse(storeConfig);
    int m = GetMapLevel();
    // GetMapLevel is the stored level plus one, so a skin with level 4 matches while 4 is the
    // stored level; the first match wins.
    for (const auto& r : config.rescue_skins)
        if (r.level + 1 == m) return r.skin;
    return -1;
}

void MainModel::ResetForTests() {
    s_playerData.reset();
    configLoaded = false;
    storeConfig = "{}";
    forcePlayBegin = false;
    timeDelayNothanks = 0;
    mapSortOrder.clear();
    levelsSpecialShop.clear();
    levelShowInterstitial = 1;
    levelShowPopupRemoveAds = -1;
    levelShowPopupRateUs = -1;
    levelShowLuckySpin = 5;
    levelShowX2Reward = 5;
    levelShowInterstitialResume = 5;
    levelShowDecor = -100;
    showAdBanner = false;
    showDecor = false;
    currentSkin = 3;
    unlockSkins.clear();
    totalCoin = totalHeart = 0;
    nexMapBoss = -1;
    lastMapBoss = 0;
    nextBossName.clear();
    spinQuatity = keyQuantity = 0;
    subscription = removeAds = false;
    mapLevel = health = remainPoint = levelCoin = levelTreasureKeys = 0;
    keys.clear();
    savePoint.reset();
    levelResult.reset();
    firstTime = false;
}

}  // namespace ballrun
