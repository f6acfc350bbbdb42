/*
 * Pays one reward per local calendar day from a fixed sequence and draws the day tiles. Two
 * settings hold the state: the index of the last claimed day and the time of that claim. Enabling
 * the popup loads them, and InitRewards then moves the index to the due day in memory only, so
 * closing without a claim loses nothing. A plain claim pays at once, while a doubled one goes
 * through a rewarded video and returns as an event. Both end in Claim, which stores, pays and
 * redraws.
 */
#include "game/home/popup_daily_reward.h"

#include <charconv>
#include <cmath>
#include <ctime>

#include "engine/content/component_registry.h"
#include "engine/content/settings.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/platform_files.h"
#include "game/core/game_constant.h"
#include "game/core/main_controller.h"
#include "game/core/sound_manager.h"
#include "game/services/ads_manager.h"

namespace ballrun {
namespace {

// Beyond this a stored time is damage, not a date (and would not fit the calendar functions).
constexpr double kLatestTime = 1e12;

// A stored integer 5 reads 5 with both defaults, so the reads agree; a stored text reads 0 and
// then 1, so they differ.
bool StoredAsText(const char* key) {
    // An integer key reads the same whatever the default; a text one reads each default back.
    return engine::Settings::HasKey(key) &&
           engine::Settings::GetInt(key, 0) != engine::Settings::GetInt(key, 1);
}

void Show(engine::GameObject* tile, const char* child, bool shown) {
    if (engine::GameObject* o = tile ? tile->FindChild(child) : nullptr) o->SetActive(shown);
}

}  // namespace

double PopupDailyReward::Now() {
    return s_clock ? s_clock() : engine::platform::UnixTimeNow();
}

void PopupDailyReward::Reflect(engine::ComponentType<PopupDailyReward>& t) {
    t.Field("m_days", &PopupDailyReward::m_days)
        .Field("m_buttonClaim", &PopupDailyReward::m_buttonClaim)
        .Field("m_buttonClaimX2", &PopupDailyReward::m_buttonClaimX2);
}

void PopupDailyReward::OnEnable() {
    m_claimX2 = MainController::claimX2DailyRewardEvent.Subscribe([this] { OnClaimX2(); });
    LoadRewards();
    InitRewards();
}

// A doubled reward reported while the popup is disabled is not paid by this component.
void PopupDailyReward::OnDisable() {
    m_claimX2.reset();
}

// Compares dates, not elapsed hours: a claim at 23:50 makes 00:10 a new day, while 00:10 to 23:50
// is the same one. The year is compared too, since day numbers repeat. Times that cannot be
// converted count as a new day.
bool PopupDailyReward::IsNewLocalDay(double lastClaim, double now) {
    std::tm last{};
    std::tm current{};
    const auto lastT = static_cast<std::time_t>(std::floor(lastClaim));
    const auto nowT = static_cast<std::time_t>(std::floor(now));
    if (!::localtime_r(&lastT, &last) || !::localtime_r(&nowT, &current)) return true;
    return last.tm_year != current.tm_year || last.tm_yday != current.tm_yday;
}

bool PopupDailyReward::ParseTime(const std::string& text, double* seconds) {
    double value = 0.0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text must be a number, so "12abc" fails although 12 was read. The finite check is
    // needed because "inf" and "nan" parse without an error. On failure the output is left
    // untouched.
    if (ec != std::errc() || ptr != end || !std::isfinite(value) || std::fabs(value) > kLatestTime)
        return false;
    *seconds = value;
    return true;
}

std::string PopupDailyReward::FormatTime(double seconds) {
    char buffer[64];
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, seconds);
    return ec == std::errc() ? std::string(buffer, ptr) : "0";
}

// Zero means never claimed, which makes a reward due; nothing means the stored value is damaged,
// which makes LoadRewards reset the day index as well.
std::optional<double> PopupDailyReward::ReadTime() const {
    if (!engine::Settings::HasKey(KEY_TIME)) return 0.0;
    const std::string text = engine::Settings::GetString(KEY_TIME, "");
    double seconds = 0.0;
    if (StoredAsText(KEY_TIME) && ParseTime(text, &seconds)) return seconds;
    engine::Log::Warn("daily reward: stored \"", KEY_TIME, "\" is not a number of seconds ('", text,
                      "'); the daily rewards start again from day 1");
    return std::nullopt;
}

// Before the first load the time comes from the store, afterwards from m_time, so a claim counts
// as soon as Claim sets it.
bool PopupDailyReward::HasReward() {
    const double last = m_loaded ? m_time : ReadTime().value_or(0.0);
    return IsNewLocalDay(last, Now());
}

void PopupDailyReward::LoadRewards() {
    m_loaded = true;
    // -1 stands for no day claimed yet; InitRewards raises it to 0, the first tile.
    m_count = engine::Settings::GetInt(KEY_COUNT, -1);
    const std::optional<double> time = ReadTime();
    m_time = time.value_or(0.0);
    if (!time) {
        m_count = -1;
    } else if (StoredAsText(KEY_COUNT) || m_count < -1) {
        engine::Log::Warn("daily reward: stored \"", KEY_COUNT, "\" is not a day index ('",
                          engine::Settings::GetString(KEY_COUNT, ""), "', ", m_count,
                          "); the daily rewards start again from day 1");
        m_count = -1;
        m_time = 0.0;
    }
}

// With index 2 claimed and a new day, the index becomes 3: tile 3 glows and 0 to 2 are checked.
// After the claim tile 3 is checked too. Each call while a reward is due advances the index, so
// Claim sets the time before calling this.
void PopupDailyReward::InitRewards() {
    const bool due = HasReward();
    if (due) ++m_count;
    for (std::size_t i = 0; i < m_days.size(); ++i) {
        engine::GameObject* tile = m_days[i].get();
        const int index = static_cast<int>(i);
        Show(tile, "glow", index == m_count);
        Show(tile, "check", index < m_count || (index == m_count && !due));
    }
    if (auto* b = m_buttonClaim.get()) b->SetInteractable(due);
    if (auto* b = m_buttonClaimX2.get()) b->SetInteractable(due);
}

// The ratio applies to coins and hearts only: index 6 doubled pays 20 hearts and 20000 coins,
// while the skin days, 1 and 4, give the same either way.
void PopupDailyReward::ClaimReward(int ratio) {
    switch (m_count) {
        case 0:
            MainController::UpdateCoin(1000 * ratio);
            break;
        case 1:
            MainController::BuyCoinSkin(0, 2);
            break;
        case 2:
            MainController::UpdateHeart(5 * ratio);
            break;
        case 3:
            MainController::UpdateCoin(5000 * ratio);
            break;
        case 4:
            MainController::BuyCoinSkin(0, 6);
            break;
        case 5:
            MainController::UpdateHeart(10 * ratio);
            break;
        case 6:
            MainController::UpdateHeart(10 * ratio);
            MainController::UpdateCoin(10000 * ratio);
            break;
        default:
            break;
    }
}

void PopupDailyReward::SaveRewards() {
    engine::Settings::SetInt(KEY_COUNT, m_count);
    engine::Settings::SetString(KEY_TIME, FormatTime(m_time));
}

void PopupDailyReward::Claim(int ratio) {
    // The claim's record goes into the store first, so the save that pays the reward writes it
    // in the same file: a kill between the two never pays a day twice or loses its reward.
    m_time = Now();
    SaveRewards();
    ClaimReward(ratio);
    engine::Settings::Flush();
    InitRewards();
}

void PopupDailyReward::ClaimOnclick() {
    SoundManager::PlaySound(GameConstant::AUDIO_CLICK);
    // Checked again at the tap, so a second tap after a claim pays nothing.
    if (HasReward()) Claim(1);
}

void PopupDailyReward::ClaimX2Onclick() {
    SoundManager::PlaySound(GameConstant::AUDIO_CLICK);
    // Only starts the video; the payment comes later through OnClaimX2.
    if (HasReward() && AdsManager::Instance)
        AdsManager::Instance->ShowVideoReward(GameConstant::ADS_DAILY_REWARD_X2);
}

void PopupDailyReward::OnClaimX2() {
    // A reward that arrives after the day was claimed plainly (a video closed before its
    // reward, then the claim button) would pay the same day twice.
    if (HasReward()) Claim(2);
}

void PopupDailyReward::CloseOnclick() {
    SoundManager::PlaySound(GameConstant::AUDIO_CLICK);
    MainController::ClosePopup(PopupType::DailyReward);
}

}  // namespace ballrun
