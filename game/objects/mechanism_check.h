#pragma once
// Warnings for a level's mechanisms that load but cannot work as drawn: a switch or plate whose
// key string nothing receives, a door, lock or elevator without a key string, a lock whose
// string no door key carries, a moving platform whose path has fewer than two points. Each
// warning names the level and the object; the level plays on. Main thread only.

#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace ballrun {

class MechanismCheck {
  public:
    // Logs one warning per fault found among the objects under `level`; returns them.
    static std::vector<std::string> Warn(const engine::GameObject& level,
                                         const std::string& source);
};

}  // namespace ballrun
