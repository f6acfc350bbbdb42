#pragma once
// A pressure plate: down, and triggering its key with true, while at least one presser (the
// ball, a box tagged "object-box" or a walker tagged "monster-move-ground") is in its trigger;
// up, triggering false, when the last one has left. A second presser arriving while it is down
// changes nothing.
//
// Content: a trigger collider on the plate; `m_button` plays "down" and "up".

#include <string>
#include <vector>

#include "engine/anim/skeleton_animation.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/physics/collider2d.h"

namespace ballrun {

class ObjectSwitchPress : public engine::Component {
  public:
    std::string m_key;
    engine::Handle<engine::SkeletonAnimation> m_button;

    bool m_on = false;
    std::vector<engine::Handle<engine::Collider2D>> m_colliders;  // pressing now

    static void Reflect(engine::ComponentType<ObjectSwitchPress>& t);
    void Start() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void OnTriggerExit2D(engine::Collider2D* other) override;

  private:
    static bool Presses(const engine::Collider2D* other);
    void PlayButton(const char* animation);
};

}  // namespace ballrun
