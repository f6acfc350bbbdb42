#pragma once
// A star, the usual target of a level: taking it lowers the count of stars left. Every star
// object must carry the tag "star", which the hub counts when the level is ready.

#include "game/objects/star_pickup.h"

namespace ballrun {

class ObjectStar : public StarPickup {
  public:
    static void Reflect(engine::ComponentType<ObjectStar>& t);

  protected:
    void Award() override;
};

}  // namespace ballrun
