/*
 * Decides what the home screen does with a level result, using plain comparisons on the values
 * passed in. `PostLevelInput::FromModel` is the one place that reads `MainModel`; the
 * `PopupSchedule` functions keep no state, so equal inputs give equal answers. Several rules
 * subtract one from a map level, because completing a level has already moved it on to the next.
 */
#include "game/home/popup_schedule.h"

#include <algorithm>

#include "game/core/main_model.h"

namespace ballrun {

PostLevelInput PostLevelInput::FromModel(const LevelResult& result, bool decorShown) {
    PostLevelInput in;
    in.result = result;
    in.mapLevel = MainModel::GetMapLevel();
    in.rescueSkin = MainModel::GetUnlockRescueSkin();
    in.keyQuantity = MainModel::keyQuantity;
    in.levelShowPopupRateUs = MainModel::levelShowPopupRateUs;
    in.levelShowLuckySpin = MainModel::levelShowLuckySpin;
    in.levelShowDecor = MainModel::levelShowDecor;
    in.levelsSpecialShop = MainModel::levelsSpecialShop;
    in.decorShown = decorShown;
    return in;
}

// The order of the checks is the order of the requests. A result with map level 6 means level 5
// was completed, so a lucky-spin setting of 5 adds that step. With map level 4 and three keys the
// list is Treasure, then DailyReward.
std::vector<PostLevelStep> PopupSchedule::AfterLevel(const PostLevelInput& in) {
    std::vector<PostLevelStep> steps;
    const int64_t completed = static_cast<int64_t>(in.result.mapLevel) - 1;
    if (in.rescueSkin >= 0) steps.push_back(PostLevelStep::UnlockSkin);
    if (in.keyQuantity > 2) steps.push_back(PostLevelStep::Treasure);
    if (in.result.mapLevel == 4) steps.push_back(PostLevelStep::DailyReward);
    if (in.levelShowPopupRateUs == completed) steps.push_back(PostLevelStep::RateUs);
    if (in.levelShowLuckySpin == completed) steps.push_back(PostLevelStep::LuckySpin);
    // Positions are compared as text: 7 matches the entry "7" but not "07".
    const std::string position = std::to_string(in.result.realMapLevel);
    if (std::find(in.levelsSpecialShop.begin(), in.levelsSpecialShop.end(), position) !=
        in.levelsSpecialShop.end())
        steps.push_back(PostLevelStep::Shop);
    // Has to stay last, as it depends on the list still being empty. It uses the current map
    // level, not the result's.
    if (steps.empty() && in.levelShowDecor == static_cast<int64_t>(in.mapLevel) - 1 &&
        !in.decorShown)
        steps.push_back(PostLevelStep::EditTheme);
    return steps;
}

bool PopupSchedule::ShowsInterstitial(const std::optional<LevelResult>& result, int mapLevel,
                                      bool firstTime, bool removeAds, int64_t levelShowPopupRateUs,
                                      int64_t levelShowInterstitial) {
    // The configured level itself is still free of ads: with a setting of 3, map level 3 shows
    // none and 4 is the first that can.
    if (removeAds || levelShowInterstitial >= mapLevel) return false;
    if (!result) return firstTime;
    // The rate-us level asks for a rating instead.
    return levelShowPopupRateUs != static_cast<int64_t>(result->mapLevel) - 1;
}

// With a setting of 3, a result at map level 4 gets the video offer and one at 3 the free button.
// Within the free offer, map level 1 gets the hand and no way to decline, 2 and up the reverse.
DoubleRewardOffer PopupSchedule::DoubleReward(int resultMapLevel, int64_t levelShowX2Reward) {
    DoubleRewardOffer offer;
    if (levelShowX2Reward < resultMapLevel) {
        offer.video = true;
        offer.noThanks = true;
    } else {
        offer.hand = resultMapLevel < 2;
        offer.noThanks = resultMapLevel > 1;
    }
    return offer;
}

std::string PopupSchedule::Caption(const std::optional<LevelResult>& result, int mapLevel) {
    if (!result) return mapLevel > 1 ? "Level " + std::to_string(mapLevel - 1) : std::string();
    if (!result->label.empty()) return "Level " + result->label;
    // A completed level's map level has already moved on to the next one.
    const int played = result->isComplete ? result->mapLevel - 1 : result->mapLevel;
    // Zero comes from map level 1 completed or map level 0 failed. Map level 7 reads "Level 6"
    // when completed and "Level 7" when failed.
    if (played == 0) return result->isComplete ? "Complete Tutorial" : "Tutorial";
    return "Level " + std::to_string(played);
}

const char* PostLevelStepName(PostLevelStep step) {
    switch (step) {
        case PostLevelStep::UnlockSkin:
            return "UnlockSkin";
        case PostLevelStep::Treasure:
            return "Treasure";
        case PostLevelStep::DailyReward:
            return "DailyReward";
        case PostLevelStep::RateUs:
            return "RateUs";
        case PostLevelStep::LuckySpin:
            return "LuckySpin";
        case PostLevelStep::Shop:
            return "Shop";
        case PostLevelStep::EditTheme:
            return "EditTheme";
    }
    return "?";
}

}  // namespace ballrun
