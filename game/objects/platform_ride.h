#pragma once
// The ride rule of the platforms the ball stands on (elevator floor, island, lever plank):
// while the ball touches one and still has its usual parent (Player::parent), the platform
// becomes its parent, world pose kept, and its body's interpolation goes off, so it moves with
// the platform; when the contact ends, a ball riding this platform goes back to its usual
// parent and interpolation comes back on. Static only; main thread only.

namespace engine {
class GameObject;
}

namespace ballrun {

class PlatformRide {
  public:
    // `other` is what touches `platform`; anything but the ball (tag "Player" with the Player
    // component) is ignored.
    static void Stay(engine::GameObject& platform, engine::GameObject* other);
    static void Leave(engine::GameObject& platform, engine::GameObject* other);
};

}  // namespace ballrun
