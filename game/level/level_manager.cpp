#include "game/level/level_manager.h"

#include "engine/content/component_registry.h"
#include "engine/content/tiled_level_builder.h"
#include "engine/core/file_io.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/core/game_asset_manager.h"
#include "game/core/main_model.h"
#include "game/level/game_controller.h"
#include "game/objects/mechanism_check.h"
#include "game/services/tracking_manager.h"

namespace ballrun {

void LevelManager::Reflect(engine::ComponentType<LevelManager>& t) {
    t.Field("m_levelStart", &LevelManager::m_levelStart)
        .Field("m_loadFromCache", &LevelManager::m_loadFromCache)
        .Field("m_levelsSortDefault", &LevelManager::m_levelsSortDefault);
}

void LevelManager::Awake() {
    if (s_testLevel) m_loadFromCache = false;
    m_subs += GameController::loadMapEvent.Subscribe([this] { OnLoad(); });
    m_subs += GameController::finishEvent.Subscribe([this](engine::Vec2 p) { OnFinish(p); });
}

void LevelManager::OnDestroy() {
    m_subs.clear();
}

bool LevelManager::PlaceContent(const std::string& text, const std::string& source) {
    std::string error;
    engine::GameObject* root = engine::TiledLevelBuilder::Build(
        text, source, *gameObject()->scene(), gameObject(), &error);
    if (!root) {
        s_loadError = error;
        engine::Log::Error("Level '", source, "' cannot be loaded:\n", error);
        return false;
    }
    MechanismCheck::Warn(*root, source);
    return true;
}

void LevelManager::StartLevel() {
    MainModel::FindNextBossLevel(m_levelsSortDefault);
    int m = 0;
    if (m_loadFromCache) {
        m = MainModel::GetMapLevel();
        m_levelStart = m;
    } else {
        MainModel::mapLevel = m_levelStart;
        MainModel::mapSortOrder = m_levelsSortDefault;
        m = m_levelStart;
    }
    const int L = static_cast<int>(m_levelsSortDefault.size());
    int p = MainModel::WrapMapLevel(m, L);
    if (!MainModel::levelResult) MainModel::levelResult = LevelResult{};
    MainModel::levelResult->realMapLevel = p;

    std::string name;
    if (p >= 0 && p < static_cast<int>(MainModel::mapSortOrder.size()))
        name = MainModel::mapSortOrder[p];
    else if (p >= 0 && p < L)
        name = m_levelsSortDefault[p];
    else
        name = std::to_string(p);

    std::string text, source;
    bool found = false;
    if (s_testLevel && !s_testLevel->file.empty()) {
        std::string readError;
        // A level that large is not a level; the limit only guards against reading one.
        if (engine::ReadSmallFile(s_testLevel->file, text, readError, 16u << 20)) {
            found = true;
        } else {
            s_loadError = s_testLevel->file + ": cannot read the level file";
        }
        source = s_testLevel->file;
        name = s_testLevel->file;
    } else {
        if (s_testLevel) name = s_testLevel->name;
        const std::string* content =
            GameAssetManager::api ? GameAssetManager::api->GetLevel(name) : nullptr;
        if (content) {
            text = *content;
            found = true;
        } else {
            s_loadError = "level-" + name + ": no such level content";
        }
        source = "levels/" + name + ".tmj";
    }
    s_playedContent = name;
    if (!found || !PlaceContent(text, source)) {
        if (!found)
            engine::Log::Error("Level '", name, "' has no content; back to the home screen");
        GameController::QuitLevel();
        return;
    }
    GameController::LevelReady();
    TrackingManager::StartLevel(m_levelStart);
}

void LevelManager::OnFinish(engine::Vec2) {
    if (!m_loadFromCache) return;
    MainModel::SaveMapLevel(m_levelStart);
    MainModel::FindNextBossLevel(m_levelsSortDefault);
}

}  // namespace ballrun
