#pragma once
// The daily reward popup: seven day tiles claimed in order, one claim per local calendar day,
// or a doubled claim for a rewarded video. Progress is two stored keys of its own: the index
// of the last claimed day and the time of that claim. Any change of the local date makes a
// reward due, a clock set back included; after the seventh day a claim still records the date
// and the index but pays nothing.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/ui/button.h"

namespace ballrun {

class PopupDailyReward : public engine::Component {
  public:
    static constexpr const char* KEY_COUNT = "daily-rewards-count";
    static constexpr const char* KEY_TIME = "daily-rewards-time";

    std::vector<engine::Handle<engine::GameObject>> m_days;  // day 1 to 7; children "glow", "check"
    engine::Handle<engine::ui::Button> m_buttonClaim;
    engine::Handle<engine::ui::Button> m_buttonClaimX2;
    int m_count = -1;     // the day index in use: the last claimed, or (due) the one to claim
    double m_time = 0.0;  // the last claim, seconds since 1970-01-01 00:00 UTC

    // The wall clock in seconds since 1970-01-01 00:00 UTC; tests set their own.
    static inline std::function<double()> s_clock;
    static double Now();

    static void Reflect(engine::ComponentType<PopupDailyReward>& t);
    void OnEnable() override;
    void OnDisable() override;

    // Whether the local date now differs from the local date of the last claim.
    bool HasReward();
    void ClaimOnclick();
    void ClaimX2Onclick();
    void CloseOnclick();
    void OnClaimX2();

    void LoadRewards();
    void InitRewards();
    void ClaimReward(int ratio);
    void SaveRewards();

    // The due rule on two times (seconds since 1970 UTC), in the device's time zone.
    static bool IsNewLocalDay(double lastClaim, double now);
    // The stored time text as a number of seconds; false for text that is not one.
    static bool ParseTime(const std::string& text, double* seconds);
    static std::string FormatTime(double seconds);

  private:
    // The stored last claim time (0 when none); nothing, with a log line, for damaged text.
    std::optional<double> ReadTime() const;
    void Claim(int ratio);

    bool m_loaded = false;
    engine::Subscription m_claimX2;
};

}  // namespace ballrun
