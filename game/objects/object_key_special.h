#pragma once
// A treasure key: one more key for the level's treasure count (each opens a chest of gifts
// once the level is completed). Like a star it shows the star target on the HUD.

#include "game/objects/star_pickup.h"

namespace ballrun {

class ObjectKeySpecial : public StarPickup {
  public:
    static void Reflect(engine::ComponentType<ObjectKeySpecial>& t);

  protected:
    void Award() override;
};

}  // namespace ballrun
