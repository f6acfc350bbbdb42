/*
 * Moves the player's data between the settings store and MainModel's static fields, repairing
 * damaged values on the way in. Load fills the fields directly and returns the instance that later
 * writes them back. WriteGroup sets the values without flushing, so Save and CommitLevelEnd can
 * each end with a single flush. While a level end is open, Save does nothing and SaveMapLevel
 * keeps its number in memory; CommitLevelEnd then writes both, and DropLevelEnd forgets the
 * number.
 */
#include "game/core/player_data.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "engine/content/settings.h"
#include "engine/core/log.h"
#include "game/core/game_constant.h"
#include "game/core/main_model.h"
#include "game/core/store_config.h"

namespace ballrun {

using engine::Settings;

namespace {

// What a new player wears and owns.
constexpr int kDefaultSkin = 3;

// The stored integer, brought into [low, high]; a value outside is logged once per load.
int ReadInRange(const char* key, int def, int low, int high) {
    const int stored = Settings::GetInt(key, def);
    // The correction is made in the returned value alone; the store keeps the old number until
    // something writes the key.
    const int kept = std::clamp(stored, low, high);
    if (kept != stored)
        engine::Log::Warn("Stored \"", key, "\" of ", stored, " is out of range; read as ", kept);
    return kept;
}

std::vector<int> ReadSkins() {
    std::vector<int> skins;
    const std::string text =
        Settings::GetString(GameConstant::PLAYER_PREF_UNLOCK_SKINS, std::to_string(kDefaultSkin));
    size_t start = 0;
    bool damaged = false;
    // The equal case lets a trailing comma count as an empty last piece: "3,7," yields 3 and 7 and
    // marks the text damaged.
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        std::string_view piece(text.data() + start,
                               (comma == std::string::npos ? text.size() : comma) - start);
        int value = 0;
        auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
        // The whole piece must be a number that fits an int: "3,x,7a,9" keeps 3 and 9. A space
        // before a digit also fails, since from_chars skips none.
        if (ec == std::errc() && end == piece.data() + piece.size() && !piece.empty())
            skins.push_back(value);
        else
            damaged = true;
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    // Anything that is not a skin number is dropped, so one bad piece costs no other skin.
    if (damaged)
        engine::Log::Warn(
            "Stored owned skins held pieces that are not skin numbers; kept the rest");
    return skins;
}

// The stored skin, or an owned one when the stored number names no skin the game has (the
// ball would wear nothing, the avatar no picture). A skin not owned may be worn (a tried
// one), so only the catalogue can tell; without one every number stands.
int WearableSkin(int stored, const std::vector<int>& owned) {
    // An owned skin stands even if the catalogue lacks it, and the catalogue is then not parsed.
    if (std::find(owned.begin(), owned.end(), stored) != owned.end()) return stored;
    const StoreConfig catalogue = StoreConfig::Parse(MainModel::storeConfig);
    std::vector<int> known;
    for (const auto& s : catalogue.premium_skins)
        known.push_back(s.skin);
    for (const auto& s : catalogue.coin_skins)
        known.push_back(s.skin);
    for (const auto& s : catalogue.rescue_skins)
        known.push_back(s.skin);
    if (known.empty() || std::find(known.begin(), known.end(), stored) != known.end())
        return stored;
    // With skins 5 and 3 owned, an unknown stored 99 becomes 5, the first in stored order; with
    // none owned it becomes the default.
    const int kept = owned.empty() ? kDefaultSkin : owned.front();
    engine::Log::Warn("Stored \"", GameConstant::PLAYER_PREF_CURRENT_SKIN, "\" of ", stored,
                      " names no skin; wearing skin ", kept);
    return kept;
}

}  // namespace

PlayerData PlayerData::Load() {
    // Read first, because the check of the worn skin needs the owned list.
    MainModel::unlockSkins = ReadSkins();
    MainModel::currentSkin =
        WearableSkin(Settings::GetInt(GameConstant::PLAYER_PREF_CURRENT_SKIN, kDefaultSkin),
                     MainModel::unlockSkins);
    MainModel::totalHeart = Settings::GetInt(GameConstant::PLAYER_PREF_USER_HEART, 0);
    MainModel::totalCoin = Settings::GetInt(GameConstant::PLAYER_PREF_USER_COIN, 0);
    MainModel::subscription = Settings::GetInt(GameConstant::PLAYER_PREF_SUBSCRIPTION, 0) == 1;
    MainModel::removeAds = Settings::GetInt(GameConstant::PLAYER_PREF_REMOVE_ADS, 0) == 1;
    MainModel::spinQuatity = Settings::GetInt(GameConstant::PLAYER_PREF_SPIN_QUANTITY, 0);
    MainModel::keyQuantity = Settings::GetInt(GameConstant::PLAYER_PREF_KEY_QUANTITY, 0);
    MainModel::lastMapBoss =
        ReadInRange(GameConstant::PLAYER_PREF_PREV_MAP_BOSS, 0, 0, kMaxMapLevel);
    MainModel::nexMapBoss =
        ReadInRange(GameConstant::PLAYER_PREF_NEXT_MAP_BOSS, -1, -1, kMaxMapLevel);
    MainModel::nextBossName = Settings::GetString(GameConstant::PLAYER_PREF_NEXT_BOSS_NAME, "");
    // Read anew by every GetMapLevel; checked here so that a bad value is reported once.
    ReadInRange(GameConstant::PLAYER_PREF_MAP_LEVEL, -1, -1, kMaxMapLevel);
    return PlayerData();
}

int PlayerData::ReadMapLevel() {
    return std::clamp(Settings::GetInt(GameConstant::PLAYER_PREF_MAP_LEVEL, -1), -1, kMaxMapLevel);
}

int PlayerData::MapLevel() const {
    // A held level wins, so GetMapLevel already sees the finished level before it is committed.
    return m_heldMapLevel ? *m_heldMapLevel : ReadMapLevel();
}

void PlayerData::WriteGroup() const {
    Settings::SetInt(GameConstant::PLAYER_PREF_CURRENT_SKIN, MainModel::currentSkin);
    // An empty list leaves the stored text as it is; it would also leave pop_back without a
    // character to remove.
    if (!MainModel::unlockSkins.empty()) {
        std::string text;
        for (int s : MainModel::unlockSkins)
            text += std::to_string(s) + ",";
        text.pop_back();
        Settings::SetString(GameConstant::PLAYER_PREF_UNLOCK_SKINS, text);
    }
    Settings::SetInt(GameConstant::PLAYER_PREF_USER_HEART, MainModel::totalHeart);
    Settings::SetInt(GameConstant::PLAYER_PREF_USER_COIN, MainModel::totalCoin);
    Settings::SetInt(GameConstant::PLAYER_PREF_SUBSCRIPTION, MainModel::subscription ? 1 : 0);
    Settings::SetInt(GameConstant::PLAYER_PREF_REMOVE_ADS, MainModel::removeAds ? 1 : 0);
    Settings::SetInt(GameConstant::PLAYER_PREF_SPIN_QUANTITY, MainModel::spinQuatity);
    Settings::SetInt(GameConstant::PLAYER_PREF_KEY_QUANTITY, MainModel::keyQuantity);
    Settings::SetInt(GameConstant::PLAYER_PREF_NEXT_MAP_BOSS, MainModel::nexMapBoss);
    Settings::SetInt(GameConstant::PLAYER_PREF_PREV_MAP_BOSS, MainModel::lastMapBoss);
    Settings::SetString(GameConstant::PLAYER_PREF_NEXT_BOSS_NAME, MainModel::nextBossName);
}

void PlayerData::Save() {
    if (m_levelEndOpen) return;  // the commit writes the whole group
    WriteGroup();
    Settings::Flush();
}

void PlayerData::SaveMapLevel(int level) {
    if (m_levelEndOpen) {
        // A second call before the commit replaces the number.
        m_heldMapLevel = level;
        return;
    }
    Settings::SetInt(GameConstant::PLAYER_PREF_MAP_LEVEL, level);
    Settings::Flush();
}

void PlayerData::CommitLevelEnd() {
    // A commit without an open level end writes nothing, so repeating one changes nothing.
    if (!m_levelEndOpen) return;
    m_levelEndOpen = false;
    // Takes MainModel's fields as they are now, which brings in what the held saves would have
    // written.
    WriteGroup();
    if (m_heldMapLevel) Settings::SetInt(GameConstant::PLAYER_PREF_MAP_LEVEL, *m_heldMapLevel);
    m_heldMapLevel.reset();
    Settings::Flush();
}

void PlayerData::DropLevelEnd() {
    // MainModel's fields are not rolled back; the next Save writes them as they stand.
    m_levelEndOpen = false;
    m_heldMapLevel.reset();
}

}  // namespace ballrun
