#include "game/level/level_manager.h"

#include <algorithm>
#include <filesystem>

#include "engine/content/component_registry.h"
#include "engine/content/settings.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/core/game_asset_manager.h"
#include "game/core/main_model.h"
#include "game/core/saturating.h"
#include "game/level/game_controller.h"
#include "game/level/level_loader.h"
#include "game/services/tracking_manager.h"

namespace ballrun {

void LevelManager::Reflect(engine::ComponentType<LevelManager>& t) {
    t.Field("m_levelStart", &LevelManager::m_levelStart)
        .Field("m_loadFromCache", &LevelManager::m_loadFromCache)
        .Field("m_levelsSortDefault", &LevelManager::m_levelsSortDefault);
}

void LevelManager::Awake() {
    if (s_testLevel) m_loadFromCache = false;
    // Whatever test play changes lives in memory only: nothing of this run reaches the disk.
    if (!m_loadFromCache) engine::Settings::MakeReadOnly();
    m_subs += GameController::loadMapEvent.Subscribe([this] { OnLoad(); });
    m_subs += GameController::finishEvent.Subscribe([this](engine::Vec2 p) { OnFinish(p); });
}

void LevelManager::OnDestroy() {
    m_subs.clear();
}

bool LevelManager::PlaceContent(const std::string* text, const std::string& source) {
    std::string error;
    engine::GameObject* root =
        text ? LevelLoader::LoadText(*text, source, nullptr, *gameObject(), &error)
             : LevelLoader::LoadFile(source, *gameObject(), &error);
    if (root) return true;
    s_loadError = error;
    engine::Log::Error("The level cannot be loaded: ", error);
    return false;
}

// The tested level becomes the map level of the in-memory data, so that the level sign, the
// result and every report name the level played.
void LevelManager::StartTestPlay() {
    if (s_testLevel && !s_testLevel->file.empty()) {
        s_levelLabel = std::filesystem::path(s_testLevel->file).stem().string();
    } else if (s_testLevel) {
        auto it =
            std::find(m_levelsSortDefault.begin(), m_levelsSortDefault.end(), s_testLevel->name);
        if (it != m_levelsSortDefault.end())
            m_levelStart = static_cast<int>(it - m_levelsSortDefault.begin());
        else
            s_levelLabel = s_testLevel->name;
    }
    MainModel::SaveMapLevel(SaturatingSub(m_levelStart, 1));
}

void LevelManager::StartLevel() {
    s_levelLabel.clear();
    if (!m_loadFromCache) StartTestPlay();
    MainModel::FindNextBossLevel(m_levelsSortDefault);
    int m = 0;
    if (m_loadFromCache) {
        m = MainModel::GetMapLevel();
        m_levelStart = m;
    } else {
        MainModel::mapLevel = m_levelStart;
        MainModel::mapSortOrder = m_levelsSortDefault;
        m = m_levelStart;
        // Once per run: a restart after a death keeps what was spent.
        if (s_testLevel && s_testLevel->hearts >= 0) {
            MainModel::totalHeart = s_testLevel->hearts;
            s_testLevel->hearts = -1;
        }
    }
    const int L = static_cast<int>(m_levelsSortDefault.size());
    int p = MainModel::WrapMapLevel(m, L);
    if (!MainModel::levelResult) MainModel::levelResult = LevelResult{};
    MainModel::levelResult->realMapLevel = p;
    MainModel::levelResult->label = s_levelLabel;

    std::string name;
    if (p >= 0 && p < static_cast<int>(MainModel::mapSortOrder.size()))
        name = MainModel::mapSortOrder[p];
    else if (p >= 0 && p < L)
        name = m_levelsSortDefault[p];
    else
        name = std::to_string(p);

    const std::string* content = nullptr;
    std::string source;
    const bool fromFile = s_testLevel && !s_testLevel->file.empty();
    if (fromFile) {
        source = name = s_testLevel->file;
    } else {
        if (s_testLevel) name = s_testLevel->name;
        content = GameAssetManager::api ? GameAssetManager::api->GetLevel(name) : nullptr;
        source = "levels/" + name + ".tmj";
    }
    s_playedContent = name;
    bool placed = false;
    if (content || fromFile) {
        placed = PlaceContent(content, source);
    } else {
        s_loadError = "level-" + name + ": no such level content in the level bundle";
        engine::Log::Error("The level cannot be loaded: ", s_loadError);
    }
    if (!placed) {
        GameController::QuitLevel();
        return;
    }
    GameController::LevelReady();
    TrackingManager::StartLevel(m_levelStart);
}

void LevelManager::OnFinish(engine::Vec2) {
    MainModel::SaveMapLevel(m_levelStart);  // in test play into the in-memory data
    if (m_loadFromCache) MainModel::FindNextBossLevel(m_levelsSortDefault);
}

}  // namespace ballrun
