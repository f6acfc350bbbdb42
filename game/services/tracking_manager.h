#pragma once
// Reports of the game's moments to the analytics service and the social SDK.

#include <string>

namespace engine::platform {
struct ImpressionData;
}

namespace ballrun {

class TrackingManager {
  public:
    static void StartLevel(int level);
    static void CompleteLevel(int level);
    static void FailLevel(int level);
    static void ReviveLevel(int level);
    static void UnlockSkin(int skinId);
    static void WatchAdsTrySkin(int skinId);
    static void AdsImpression(const engine::platform::ImpressionData& impressionData);
};

}  // namespace ballrun
