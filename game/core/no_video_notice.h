#pragma once
// The notice that no rewarded video is available, as every screen shows it: from its home
// position it slides 400 units down in 0.5 s, stays 2 s, slides back in 0.5 s and hides, in
// wall-clock time (it shows over the pause panel too). A notice shown again while it moves
// starts over from its home position.

#include "engine/core/vec2.h"

namespace engine {
class GameObject;
}

namespace ballrun {

class NoVideoNotice {
  public:
    static void Show(engine::GameObject* notice, engine::Vec2 homePosition);
};

}  // namespace ballrun
