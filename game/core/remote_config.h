#pragma once
// Tuning values from the remote-configuration service: registers the built-in defaults when
// created, fetches (never from the cache), activates and writes every key into MainModel.
// Start-up never waits for it; whatever the parse changes, features read when they next act.
// A remote value of the wrong type or out of its range reads as the key's default, with one
// log line naming the key. Entries of the level order that name no level content are dropped
// (one log line), checked once the level bundle is there; with none left the game's own order
// holds. Lives on the loading scene's service object for the whole run.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"

namespace ballrun {

class RemoteConfig : public engine::Component {
  public:
    static constexpr const char* KEY_SHOW_INTER_AT_LEVEL = "SHOW_INTER_AT_LEVEL";
    static constexpr const char* KEY_MAP_SORT_ORDER = "MAP_SORT_ORDER";
    static constexpr const char* KEY_TIME_DELAY_NOTHANKS = "TIME_DELAY_NOTHANKS";
    static constexpr const char* KEY_FORCE_PLAY_BEGIN = "FORCE_PLAY_BEGIN";
    static constexpr const char* KEY_SHOW_POPUP_REMOVE_ADS = "LEVEL_SHOW_POPUP_REMOVE_ADS";
    static constexpr const char* KEY_SHOW_POPUP_RATE_US = "LEVEL_SHOW_POPUP_RATE_US";
    static constexpr const char* KEY_SHOW_LUCKY_SPIN = "LEVEL_SHOW_LUCKY_SPIN";
    static constexpr const char* KEY_SHOW_X2_LEVEL_REWARD = "LEVEL_SHOW_X2_LEVEL_REWARD";
    static constexpr const char* KEY_SHOW_SPECIAL_SHOP = "SHOW_SPECIAL_SHOP";
    static constexpr const char* KEY_SHOW_ADS_BANNER = "SHOW_ADS_BANNER";
    static constexpr const char* KEY_SHOW_INTER_ON_RESUME_AT_LEVEL =
        "SHOW_INTER_ON_RESUME_AT_LEVEL";
    // Declared for the decoration feature; no default is registered and nothing reads them.
    static constexpr const char* KEY_SHOW_DECOR_AT_LEVEL = "SHOW_DECOR_AT_LEVEL";
    static constexpr const char* KEY_SHOW_DECOR = "SHOW_DECOR";

    static constexpr const char* LOG_PREFIX = "=========REMOTE CONFIG: ";

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void SetDefault();
    void FetchDataAsync();
    void FetchComplete(bool fetched);
    void ParseData(bool activated);

    // The comma list of a remote text: empty when the text is blank, otherwise the text
    // split at every comma with each piece kept as it is.
    static std::vector<std::string> ParseList(std::string_view text);

  private:
    engine::Routine Fetch();
    // The remote level order into MainModel, without entries no level content answers to,
    // and the boss look-ahead from it; waits for the level bundle when it is not loaded yet.
    void ApplyMapSortOrder(std::vector<std::string> order);

    bool m_fetchFailed = false;
    std::vector<std::string> m_orderWaiting;  // a remote order waiting for the level bundle
    bool m_orderPending = false;
    engine::Subscriptions m_subs;
};

}  // namespace ballrun
