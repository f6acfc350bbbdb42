#pragma once
// What the ads did in this run, for headless runs and their summary: every rewarded-video
// request with whether it was shown, every reward paid, the interstitials shown and the
// banner's last state. Plain counters, not events, so they never count as hub handlers.

#include <cstdint>
#include <string>
#include <vector>

namespace ballrun {

struct AdsStats {
    struct Request {
        int64_t frame = 0;
        std::string placement;
        bool accepted = false;
    };
    struct Grant {
        int64_t frame = 0;
        std::string placement;
    };
    enum class Banner { None, Hidden, Shown };

    static inline std::vector<Request> requests;
    static inline std::vector<Grant> granted;
    static inline int interstitials = 0;
    static inline Banner banner = Banner::None;

    static void Reset() {
        requests.clear();
        granted.clear();
        interstitials = 0;
        banner = Banner::None;
    }
};

}  // namespace ballrun
