#pragma once
// The one place the game reports what the player does: each operation sends one fixed
// event to the analytics service (and, for a level's start and completion, an app event to
// the social SDK through FacebookManager). Fire-and-forget: nothing here changes game state.

#include <string>

namespace engine::platform {
struct ImpressionData;
}

namespace ballrun {

class TrackingManager {
  public:
    static void WatchAdsMenuLive();
    static void WatchAdsMenuCoin();
    static void StartLevel(int level);
    static void CompleteLevel(int level);
    static void FailLevel(int level);
    static void ReviveLevel(int level);
    static void WatchAdsGameLive();
    static void WatchAdsGameCoin();
    static void WatchAdsGameMagnet();
    static void UnlockSkin(int skinId);
    static void WatchAdsTrySkin(int skinId);
    static void WatchAdsUnlockSkin(int skinId);
    static void WatchAdsX2Reward();
    static void TrySkinAdsInGame(int skin);
    static void LuckySpin();
    static void LuckySpinX2();
    static void KeyTreasure();
    static void TreasureOpen();
    static void SpecialShopOpen();
    static void SpecialShopBuySkin();
    static void SpecialShopBuyCoin();
    static void SpecialShopBuyLive();
    static void BuyTheme(const std::string& decoName, const std::string& decoData);
    static void GetAdsTheme(const std::string& decoName, const std::string& decoData);
    // Null (no record from the SDK) sends nothing.
    static void AdsImpression(const engine::platform::ImpressionData* impressionData);

    // The revenue as the impression event carries it: shortest decimal text, "0" when absent.
    static std::string RevenueText(const engine::platform::ImpressionData& impressionData);
};

}  // namespace ballrun
