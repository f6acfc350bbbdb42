#include "app/ballrun/summary_ads.h"

#include <nlohmann/json.hpp>

#include "game/services/ads_stats.h"

namespace ballrun {

nlohmann::json AdsSummary() {
    nlohmann::json requests = nlohmann::json::array();
    for (const AdsStats::Request& r : AdsStats::requests)
        requests.push_back(
            {{"frame", r.frame}, {"placement", r.placement}, {"accepted", r.accepted}});
    nlohmann::json granted = nlohmann::json::array();
    for (const AdsStats::Grant& g : AdsStats::granted)
        granted.push_back({{"frame", g.frame}, {"placement", g.placement}});
    const char* banner = AdsStats::banner == AdsStats::Banner::Shown    ? "shown"
                         : AdsStats::banner == AdsStats::Banner::Hidden ? "hidden"
                                                                        : "none";
    return {{"requests", requests},
            {"granted", granted},
            {"interstitials", AdsStats::interstitials},
            {"banner", banner}};
}

}  // namespace ballrun
