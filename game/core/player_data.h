#pragma once
// The player's data as this run read it from the settings store, and the only way to write it
// back: an instance comes from Load alone, so a run that never read the player's data (the
// sandbox, a run stopped before the loading scene) has nothing to write over it with.
//
// A level end, from the finish to the completion's credits, is one save: the saves asked for
// in between are held, and committing writes them together with one flush, so a kill in the
// middle never records a level as done without its coins. A dropped level end writes nothing.
//
// Main thread only; MainModel holds the one instance.

#include <optional>

namespace ballrun {

class PlayerData {
  public:
    // Reads the persistent group into MainModel's fields. A stored value outside its range is
    // brought into it, with one log line.
    static PlayerData Load();

    // MainModel's persistent group, then one flush; held during a level end.
    void Save();
    // "map-level", then one flush; held during a level end.
    void SaveMapLevel(int level);
    // "map-level" as this run sees it: the one a level end holds, else the stored one.
    int MapLevel() const;

    void BeginLevelEnd() { m_levelEndOpen = true; }
    void CommitLevelEnd();
    void DropLevelEnd();

    // "map-level" from the store, within its range, without a log line.
    static int ReadMapLevel();

    // The highest map level kept: far past any number of levels, and far enough below the
    // 32-bit limit for the boss look-ahead's sums.
    static constexpr int kMaxMapLevel = 1'000'000'000;

  private:
    PlayerData() = default;
    void WriteGroup() const;

    bool m_levelEndOpen = false;
    std::optional<int> m_heldMapLevel;
};

}  // namespace ballrun
