/*
 * Feeds remote tuning values into MainModel. Awake registers the defaults and subscribes to the
 * asset manager's completion event; Start then runs the fetch routine, which ends in
 * FetchComplete, activation and ParseData, whether or not the fetch succeeded. The values go
 * straight into static fields, except the level order: ApplyMapSortOrder keeps it back until the
 * level content can confirm its names, and the event picks it up again. Applying the order also
 * calls the boss look-ahead.
 */
#include "game/core/remote_config.h"

#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/remote_config_client.h"
#include "engine/platform/services.h"
#include "game/core/game_asset_manager.h"
#include "game/core/main_model.h"

namespace ballrun {
namespace {

using engine::platform::RemoteConfigClient;
using engine::platform::RemoteConfigSource;

constexpr int64_t kIntMin = std::numeric_limits<int32_t>::min();
constexpr int64_t kIntMax = std::numeric_limits<int32_t>::max();

RemoteConfigClient& Client() {
    return *engine::platform::Services::Get().remoteConfig;
}

// The registered default of an integer key.
int64_t DefaultLong(const char* key) {
    const auto& defaults = Client().defaults();
    auto it = defaults.find(key);
    // A key with no registered default, or with one of another type, gives 0.
    if (it == defaults.end()) return 0;
    const auto* v = std::get_if<int64_t>(&it->second);
    return v ? *v : 0;
}

// Level numbers are compared with 32-bit map levels, so anything wider is not one; a delay
// cannot be negative. The client has already turned a value of the wrong type into the default.
int64_t ReadLong(const char* key, int64_t min, int64_t max) {
    auto v = Client().GetLong(key);
    // The range applies to values whose source is Remote; others pass as they are. A remote delay
    // of -3, for instance, becomes the registered 2.
    if (v.source != RemoteConfigSource::Remote || (v.value >= min && v.value <= max))
        return v.value;
    engine::Log::Warn(RemoteConfig::LOG_PREFIX, key, " holds ", v.value, ", outside ", min, "..",
                      max, "; the default is used");
    return DefaultLong(key);
}

}  // namespace

void RemoteConfig::Awake() {
    engine::GameObject::DontDestroyOnLoad(gameObject());
    SetDefault();
    // Subscribed before Start begins the fetch, so an order that has to wait finds the event in
    // place.
    m_subs += GameAssetManager::completeEvent.Subscribe([this] {
        if (m_orderPending) ApplyMapSortOrder(std::move(m_orderWaiting));
    });
}

void RemoteConfig::OnDestroy() {
    // The callback captures this, so it must not outlive the component.
    m_subs.clear();
}

void RemoteConfig::Start() {
    FetchDataAsync();
}

void RemoteConfig::SetDefault() {
    // Integers are written as int64_t because DefaultLong asks for that type and gives 0 for
    // another. Registering leaves MainModel alone: until ParseData runs, its own initial values
    // count, so forcePlayBegin starts as false although the default here is true.
    engine::platform::RemoteConfigDefaults defaults;
    defaults[KEY_SHOW_INTER_AT_LEVEL] = int64_t{1};
    defaults[KEY_MAP_SORT_ORDER] = std::string();
    defaults[KEY_TIME_DELAY_NOTHANKS] = int64_t{2};
    defaults[KEY_FORCE_PLAY_BEGIN] = true;
    defaults[KEY_SHOW_POPUP_REMOVE_ADS] = int64_t{-1};
    defaults[KEY_SHOW_POPUP_RATE_US] = int64_t{-1};
    defaults[KEY_SHOW_LUCKY_SPIN] = int64_t{5};
    defaults[KEY_SHOW_X2_LEVEL_REWARD] = int64_t{5};
    defaults[KEY_SHOW_SPECIAL_SHOP] = std::string();
    defaults[KEY_SHOW_ADS_BANNER] = false;
    defaults[KEY_SHOW_INTER_ON_RESUME_AT_LEVEL] = int64_t{5};
    Client().SetDefaults(std::move(defaults));
}

void RemoteConfig::FetchDataAsync() {
    StartRoutine(Fetch());
}

engine::Routine RemoteConfig::Fetch() {
    engine::Log::Info(LOG_PREFIX, "FETCH DATA...");
    // A routine rather than a callback: the client may answer after this component is gone.
    auto task = Client().Fetch(0.0);
    bool fetched = co_await task;
    FetchComplete(fetched);
}

void RemoteConfig::FetchComplete(bool fetched) {
    // Set before ParseData, which reads it to word its log line.
    m_fetchFailed = !fetched;
    engine::Log::Info(LOG_PREFIX, "FETCH DATA COMPLETED");
    ParseData(Client().Activate());
}

std::vector<std::string> RemoteConfig::ParseList(std::string_view text) {
    std::vector<std::string> list;
    // Without this check a blank text would give one blank entry instead of an empty list.
    if (text.find_first_not_of(" \t\r\n\f\v") == std::string_view::npos) return list;
    size_t start = 0;
    for (;;) {
        size_t comma = text.find(',', start);
        if (comma == std::string_view::npos) {
            // The last piece is added even when empty: "a,b," gives a, b and an empty entry.
            list.emplace_back(text.substr(start));
            return list;
        }
        list.emplace_back(text.substr(start, comma - start));
        start = comma + 1;
    }
}

void RemoteConfig::ParseData(bool) {
    engine::Log::Info(LOG_PREFIX, "PARSE DATA...");
    RemoteConfigClient& rc = Client();
    MainModel::levelShowInterstitial = ReadLong(KEY_SHOW_INTER_AT_LEVEL, kIntMin, kIntMax);
    // May return with the order still waiting, so mapSortOrder can keep its old value past this
    // parse.
    ApplyMapSortOrder(ParseList(rc.GetString(KEY_MAP_SORT_ORDER).value));
    MainModel::levelsSpecialShop = ParseList(rc.GetString(KEY_SHOW_SPECIAL_SHOP).value);
    MainModel::timeDelayNothanks = ReadLong(KEY_TIME_DELAY_NOTHANKS, 0, kIntMax);
    MainModel::forcePlayBegin = rc.GetBool(KEY_FORCE_PLAY_BEGIN).value;
    MainModel::levelShowPopupRemoveAds = ReadLong(KEY_SHOW_POPUP_REMOVE_ADS, kIntMin, kIntMax);
    MainModel::levelShowPopupRateUs = ReadLong(KEY_SHOW_POPUP_RATE_US, kIntMin, kIntMax);
    MainModel::levelShowLuckySpin = ReadLong(KEY_SHOW_LUCKY_SPIN, kIntMin, kIntMax);
    MainModel::levelShowX2Reward = ReadLong(KEY_SHOW_X2_LEVEL_REWARD, kIntMin, kIntMax);
    MainModel::levelShowInterstitialResume =
        ReadLong(KEY_SHOW_INTER_ON_RESUME_AT_LEVEL, kIntMin, kIntMax);
    MainModel::showAdBanner = rc.GetBool(KEY_SHOW_ADS_BANNER).value;
    // The parse itself succeeds either way; after a failed fetch it read what was held before.
    engine::Log::Info(LOG_PREFIX, "PARSE DATA SUCCESS",
                      m_fetchFailed ? " (the fetch failed: the values activated before, or the "
                                      "defaults, are in use)"
                                    : "");
}

void RemoteConfig::ApplyMapSortOrder(std::vector<std::string> order) {
    const GameAssetManager* assets = GameAssetManager::api;
    // An empty order has no names to check, so it is applied at once and cancels one still
    // waiting.
    m_orderPending = assets && !assets->ready() && !order.empty();
    if (m_orderPending) {
        m_orderWaiting = std::move(order);
        return;
    }
    // Without content to check against (tests, tools) the order stands as sent.
    std::vector<std::string> kept;
    std::string dropped;
    for (std::string& name : order) {
        if (!assets || assets->GetLevel(name)) {
            kept.push_back(std::move(name));
            continue;
        }
        dropped += (dropped.empty() ? "\"" : ", \"") + name + "\"";
    }
    if (!dropped.empty())
        engine::Log::Warn(
            LOG_PREFIX, KEY_MAP_SORT_ORDER, " names no level content in ", dropped,
            kept.empty() ? "; the game's own order is used" : "; those entries are left out");
    MainModel::mapSortOrder = std::move(kept);
    // No default list is passed, so when no remote entry is left the look-ahead returns at once
    // and the earlier boss fields stay.
    MainModel::FindNextBossLevel({});
}

}  // namespace ballrun
