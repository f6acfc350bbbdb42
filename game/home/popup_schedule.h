#pragma once
// The rules of what the home screen does when it draws a level result, as functions of plain
// values so that each can be checked against a table: the popups due after a completed level,
// in the order they are requested; whether an interstitial shows; which double-reward offer
// the complete panel makes; the caption. MainScene feeds them MainModel's values.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/core/level_result.h"

namespace ballrun {

// What follows a completed level, in request order.
enum class PostLevelStep {
    UnlockSkin,   // the rescue skin of the level just completed
    Treasure,     // more than two treasure keys
    DailyReward,  // after the level numbered 3: the daily reward, if one is due
    RateUs,
    LuckySpin,
    Shop,       // the special shop after the listed level positions
    EditTheme,  // the theme editor, when nothing else came
};

struct PostLevelInput {
    LevelResult result;
    int mapLevel = 0;     // the current map level
    int rescueSkin = -1;  // the current map level's rescue skin, -1 for none
    int keyQuantity = 0;
    int64_t levelShowPopupRateUs = -1;
    int64_t levelShowLuckySpin = 5;
    int64_t levelShowDecor = -100;
    std::vector<std::string> levelsSpecialShop;
    bool decorShown = false;  // the automatic theme-editor entry was used in this visit

    // MainModel's values for `result`.
    static PostLevelInput FromModel(const LevelResult& result, bool decorShown);
};

// Which double-reward offer a completed level gets.
struct DoubleRewardOffer {
    bool video = false;     // for a rewarded video; otherwise the free button
    bool hand = false;      // the free button's pointing hint
    bool noThanks = false;  // the no-thanks link comes after its delay
};

class PopupSchedule {
  public:
    static std::vector<PostLevelStep> AfterLevel(const PostLevelInput& in);
    // With a result (its map level); without one, only when this is not the run's first home
    // screen. Never with ads removed; only past the configured level.
    static bool ShowsInterstitial(const std::optional<LevelResult>& result, int mapLevel,
                                  bool firstTime, bool removeAds, int64_t levelShowPopupRateUs,
                                  int64_t levelShowInterstitial);
    static DoubleRewardOffer DoubleReward(int resultMapLevel, int64_t levelShowX2Reward);
    // The home screen's caption, levels counted from 0. With a result it names the level just
    // played: "Complete Tutorial" after the first level was completed, "Tutorial" after it
    // was failed, "Level " and the level's number (or a tested map's own name) otherwise.
    // Without one, "Level " and the last level completed; empty (no caption) before any
    // level past the tutorial, whose completion was already shown.
    static std::string Caption(const std::optional<LevelResult>& result, int mapLevel);
};

const char* PostLevelStepName(PostLevelStep step);

}  // namespace ballrun
