#include "game/home/popup_type.h"

namespace ballrun {

std::string PopupTypeName(PopupType type) {
    switch (type) {
        case PopupType::Store:
            return "Store";
        case PopupType::DailyReward:
            return "DailyReward";
        case PopupType::LuckySpin:
            return "LuckySpin";
        case PopupType::Subscription:
            return "Subscription";
        case PopupType::RemoveAds:
            return "RemoveAds";
        case PopupType::RateUs:
            return "RateUs";
        case PopupType::UnlockSkin:
            return "UnlockSkin";
        case PopupType::Treasure:
            return "Treasure";
        case PopupType::Shop:
            return "Shop";
    }
    return "PopupType(" + std::to_string(static_cast<int>(type)) + ")";
}

}  // namespace ballrun
