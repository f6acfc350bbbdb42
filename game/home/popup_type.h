#pragma once

#include <string>

namespace ballrun {

enum class PopupType {
    Store = 0,
    DailyReward = 1,
    LuckySpin = 2,
    Subscription = 3,
    RemoveAds = 4,
    RateUs = 5,
    UnlockSkin = 6,
    Treasure = 7,
    Shop = 8,
};

// The kind's name ("DailyReward"), or "PopupType(N)" for a number outside the kinds.
std::string PopupTypeName(PopupType type);

}  // namespace ballrun
