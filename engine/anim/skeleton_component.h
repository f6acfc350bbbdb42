#pragma once
// SkeletonComponent: what a skeleton in the world (SkeletonAnimation, a Renderer) and one in
// the interface (SkeletonGraphic, a plain Component) share: the fields naming the skeleton,
// its lazy set-up and the accessors that trigger it. The set-up rules are described in
// skeleton_animation.h. Main thread only.

#include <memory>
#include <string>

#include "engine/anim/skeleton_instance.h"
#include "engine/core/component.h"
#include "engine/render/color.h"
#include "engine/render/renderer.h"

namespace engine {

template <class Base>
class SkeletonComponent : public Base {
  public:
    std::string skeletonName;
    std::string animationName;
    bool loop = true;
    std::string initialSkinName;
    float timeScale = 1.0f;
    bool flipX = false;
    Color color;

    // Set-up; false if there is no usable skeleton (logged). Without `overwrite` a second
    // call does nothing but report.
    bool Initialize(bool overwrite = false);
    bool valid() { return Initialize(); }

    AnimationState* state() {
        Initialize();
        return m_instance.state();
    }
    SkeletonPose* skeleton() {
        Initialize();
        return m_instance.pose();
    }
    std::shared_ptr<const SkeletonData> skeletonData() {
        Initialize();
        return m_instance.data();
    }
    SkeletonInstance& instance() {
        Initialize();
        return m_instance;
    }

    void Awake() override { Initialize(); }

  protected:
    // `kind` names the component in set-up errors.
    explicit SkeletonComponent(const char* kind) : m_kind(kind) {}
    // Advances by `dt` seconds times timeScale (never backwards) once set up.
    void Advance(float dt);

    SkeletonInstance m_instance;

  private:
    const char* m_kind;
    bool m_initialized = false;
};

extern template class SkeletonComponent<Renderer>;
extern template class SkeletonComponent<Component>;

}  // namespace engine
