/*
 * Ties one skeleton's data, pose, animation state and worn skin together. SetData builds pose and
 * state afresh and Wire routes the state's listeners to the public events. Advance only moves the
 * state on and marks the pose stale; Refresh later rebuilds the pose from it. The dispatch depth
 * tells SetData and Advance whether a listener is still running, and so whether an old state may
 * be freed.
 */
#include "engine/anim/skeleton_instance.h"

#include "engine/anim/skeleton_library.h"

namespace engine {

SkeletonInstance::SkeletonInstance() = default;

SkeletonInstance::~SkeletonInstance() {
    // Listeners must not reach a half-destroyed instance (ends raised by the state's teardown).
    if (m_state) {
        m_state->onStart = nullptr;
        m_state->onEvent = nullptr;
        m_state->onComplete = nullptr;
        m_state->onEnd = nullptr;
        m_state->onBeforeChange = nullptr;
    }
}

bool SkeletonInstance::Load(std::string_view skeletonName, std::string* error) {
    auto data = SkeletonLibrary::Find(skeletonName, error);
    if (!data) return false;
    SetData(std::move(data));
    return true;
}

bool SkeletonInstance::Start(std::string_view skeletonName, std::string_view skinName,
                             std::string_view animationName, bool loop, std::string* error) {
    if (skeletonName.empty()) {
        if (error) *error = "no skeleton named";
        return false;
    }
    if (!Load(skeletonName, error)) return false;
    // From here on a failure does not stop the set-up: with a wrong skin name the animation still
    // plays, and `error` keeps the first message.
    bool ok = true;
    if (!skinName.empty()) ok = SetSkin(skinName, error);
    if (!animationName.empty() && !m_state->SetAnimation(0, animationName, loop)) {
        if (ok && error)
            *error = "skeleton '" + m_data->name + "' has no animation '" +
                     std::string(animationName) + "'";
        ok = false;
    }
    // Applies the state now, so the pose already shows the animation before the first Advance.
    Refresh();
    return ok;
}

void SkeletonInstance::SetData(std::shared_ptr<const SkeletonData> data) {
    // Inside a listener the old state's own code is still running further up the call stack, so it
    // is parked in m_retired instead of being destroyed here.
    if (m_state && m_dispatchDepth > 0) {
        m_state->onStart = nullptr;
        m_state->onEvent = nullptr;
        m_state->onComplete = nullptr;
        m_state->onEnd = nullptr;
        m_state->onBeforeChange = nullptr;
        m_retired.push_back(std::move(m_state));
    }
    m_state.reset();
    // The pose goes before the skin because it refers to the skin it wears.
    m_pose.reset();
    m_skin.reset();
    m_data = std::move(data);
    m_slotsDirty = false;
    m_poseStale = false;
    if (!m_data) return;
    m_pose = std::make_unique<SkeletonPose>(m_data);
    m_state = std::make_unique<AnimationState>(m_data);
    Wire();
    m_pose->UpdateWorldTransforms();
}

void SkeletonInstance::Wire() {
    // Each handler counts itself as dispatching so a Load from inside it keeps the state alive.
    struct Depth {
        // A counter, not a flag: a handler may call SetAnimation, which can raise another notice
        // inside the first.
        int& depth;
        explicit Depth(int& d) : depth(d) { ++depth; }
        ~Depth() { --depth; }
    };
    m_state->onStart = [this](TrackEntry& e) {
        Depth d(m_dispatchDepth);
        // Marked before the event is raised, so a handler that refreshes the pose already gets the
        // slots reset.
        m_slotsDirty = true;
        onStart.Raise(e);
    };
    m_state->onEvent = [this](TrackEntry& e, const EventData& ev) {
        Depth d(m_dispatchDepth);
        onEvent.Raise(e, ev);
    };
    m_state->onComplete = [this](TrackEntry& e) {
        Depth d(m_dispatchDepth);
        onComplete.Raise(e);
    };
    m_state->onEnd = [this](TrackEntry& e) {
        Depth d(m_dispatchDepth);
        onEnd.Raise(e);
    };
    m_state->onBeforeChange = [this] {
        if (m_poseStale) Refresh();
    };
}

void SkeletonInstance::Advance(float dt) {
    // At depth 0 no listener is running, so no parked state is still in use.
    if (m_dispatchDepth == 0) m_retired.clear();
    if (!m_state) return;
    m_state->Update(dt);
    // Set after Update because a handler that reads pose() during it runs Refresh, which clears
    // the flag before the state has finished moving.
    m_poseStale = true;
}

void SkeletonInstance::Refresh() {
    // Cleared before the work, so a pose() call made meanwhile does not start a second Refresh.
    m_poseStale = false;
    if (!m_pose || !m_state) return;
    m_pose->SetBonesToSetupPose();
    m_pose->SetChannelsToSetupPose();
    if (m_slotsDirty) {
        m_pose->SetSlotsToSetupPose();
        m_slotsDirty = false;
    }
    m_state->Apply(*m_pose);
    m_pose->UpdateWorldTransforms();
}

bool SkeletonInstance::SetSkin(std::string_view skinName, std::string* error) {
    if (!m_data || !m_pose) {
        if (error) *error = "no skeleton loaded";
        return false;
    }
    const Skin* source = m_data->FindSkin(skinName);
    if (!source) {
        if (error)
            *error = "skeleton '" + m_data->name + "' has no skin '" + std::string(skinName) + "'";
        return false;
    }
    // The instance wears its own Skin object, filled from the data's, and leaves the shared
    // read-only data alone.
    auto combined = std::make_unique<Skin>("new-skin");
    combined->AddSkin(*source);
    m_pose->SetSkin(combined.get());
    m_skin = std::move(combined);  // the old combined skin goes only after the pose left it
    m_slotsDirty = true;
    Refresh();
    return true;
}

}  // namespace engine
