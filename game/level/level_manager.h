#pragma once
// Picks the level content that the player's map level plays, places it in the level scene
// and tells the hub the level is ready; on completion advances the stored map level.
// Test play (m_loadFromCache false) plays m_levelStart as normal play would, on the player's
// data kept in memory only: the settings store is made read-only when the loader wakes.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/vec2.h"

namespace ballrun {

class LevelManager : public engine::Component {
  public:
    int m_levelStart = 0;
    bool m_loadFromCache = true;
    std::vector<std::string> m_levelsSortDefault;

    // Test play from the command line: a named level content ("--level NAME") or a Tiled map
    // on disk ("--level-file PATH"). Either makes the loader play it without storing anything;
    // a name of the default order plays as that map level.
    struct TestLevel {
        std::string name;
        std::string file;
        int hearts = -1;  // >= 0: the hearts to play with (to try save points), in memory only
    };
    static inline std::optional<TestLevel> s_testLevel;
    // The content played and why the last load failed, for the run's summary.
    static inline std::string s_playedContent;
    static inline std::string s_loadError;
    // What the level sign shows instead of the map level: the file stem of a map from disk,
    // or the name of a content outside the default order; empty otherwise.
    static inline std::string s_levelLabel;

    static void Reflect(engine::ComponentType<LevelManager>& t);
    void Awake() override;
    void OnDestroy() override;

    void OnLoad() { StartLevel(); }
    void StartLevel();
    void OnFinish(engine::Vec2 finishPoint);

  private:
    void StartTestPlay();
    // The map text from the bundle, or null for the file `source` on disk.
    bool PlaceContent(const std::string* text, const std::string& source);
    engine::Subscriptions m_subs;
};

}  // namespace ballrun
