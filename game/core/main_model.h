#pragma once
// The one store of shared state: the player's persistent data (loaded from and saved to
// the settings store), the tuning values remote configuration overwrites, and the state
// of the level in progress. Static only; main thread only. Every operation that changes
// persistent data saves before it returns, once the data was loaded in this run: before
// that, nothing is written (see PlayerData). Amounts are signed and never clamped to zero:
// callers that spend check the balance first; totals stop at the 32-bit limits.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/vec2.h"
#include "game/core/level_result.h"
#include "game/core/player_data.h"

namespace ballrun {

class MainModel {
  public:
    // Transient.
    static inline bool configLoaded = false;
    static inline std::string storeConfig = "{}";
    // Remote.
    static inline bool forcePlayBegin = false;
    static inline int64_t timeDelayNothanks = 0;  // milliseconds
    static inline std::vector<std::string> mapSortOrder;
    static inline std::vector<std::string> levelsSpecialShop;
    static inline int64_t levelShowInterstitial = 1;
    static inline int64_t levelShowPopupRemoveAds = -1;
    static inline int64_t levelShowPopupRateUs = -1;
    static inline int64_t levelShowLuckySpin = 5;
    static inline int64_t levelShowX2Reward = 5;
    static inline int64_t levelShowInterstitialResume = 5;
    static inline int64_t levelShowDecor = -100;
    static inline bool showAdBanner = false;
    static inline bool showDecor = false;
    // Persistent.
    static inline int currentSkin = 3;
    static inline std::vector<int> unlockSkins;
    static inline int totalCoin = 0;
    static inline int totalHeart = 0;
    static inline int nexMapBoss = -1;
    static inline int lastMapBoss = 0;
    static inline std::string nextBossName;
    static inline int spinQuatity = 0;
    static inline int keyQuantity = 0;
    static inline bool subscription = false;
    static inline bool removeAds = false;
    // Level.
    static inline int mapLevel = 0;
    static inline int health = 0;
    static inline int remainPoint = 0;
    static inline int levelCoin = 0;
    static inline int levelTreasureKeys = 0;
    static inline std::vector<std::string> keys;
    static inline std::optional<engine::Vec2> savePoint;
    static inline std::optional<LevelResult> levelResult;
    static inline bool firstTime = false;

    static constexpr int S_TIME_RIVIVE = 10;  // seconds
    static constexpr int S_MAX_HEALTH = 100;

    static void LoadConfig(const std::string& store);
    static void LoadUserInfo();
    static void SaveAllInfo();
    static int GetMapLevel();
    static void SaveMapLevel(int level);
    static void FindNextBossLevel(const std::vector<std::string>& sortDefault);
    static bool CheckForcePlayTutorial();
    static void UpdateTotalCoin(int coin);
    static void UpdateHeart(int heart);
    static void BuySkin(int skin);
    // Adds the skin and takes its price in one save: a crash never keeps one without the other.
    static void BuySkin(int skin, int price);
    static void Subscribe(bool active);
    static void RemoveAds();
    static void UpdateKeyTreasure(int count);
    static void InitGameInfo();
    static float GetRemainHealth();
    static void ResetSavePoint();
    static bool HasKey(const std::string& key);
    static void AddKey(const std::string& key);
    static void RemoveKey(const std::string& key);
    static int GetUnlockRescueSkin();

    // The end of a level is one save (see PlayerData): Begin at the finish, Commit after the
    // completion's credits; a new level or a quit drops an end left open.
    static void BeginLevelEnd();
    static void CommitLevelEnd();
    static void DropLevelEnd();

    // The list entry that map level `mapLevel` plays in a list of `count` entries: the first
    // pass covers every entry, later passes skip entry 0.
    static int WrapMapLevel(int mapLevel, int count);
    // Back to the initial values of a fresh process (tests).
    static void ResetForTests();

  private:
    // Present once LoadUserInfo has run: every write of the player's data goes through it.
    static inline std::optional<PlayerData> s_playerData;
};

}  // namespace ballrun
