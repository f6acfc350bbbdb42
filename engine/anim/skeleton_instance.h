#pragma once
// The runtime half shared by SkeletonAnimation (world) and SkeletonGraphic (interface): one
// skeleton's data, pose, animation state, the combined skin it wears and the state's
// notifications as multicast events.
//
// Per frame: Advance(dt) = state Update(dt) (listeners fire); the pose follows on its first
// use after that (pose(), a draw), through Refresh(): bones and channels back to the setup
// pose, slots too when an entry started since the last Refresh (so attachments and tints
// keyed by an animation that ended do not linger), the state applied, world transforms
// updated. A skeleton nobody looks at (off screen, headless) so costs no pose at all, and one
// looked at again shows the state it has reached. A track call made after Advance brings the
// pose up to date first, so the pose is always the one of the last Advance and the calls
// since. Adjust bones, slots or channels procedurally after the Advance (in LateUpdate,
// through pose()) and before drawing.
//
// Subscribe to onStart/onEvent/onComplete/onEnd rather than assigning the AnimationState's
// own std::function listeners: those are wired to these events, and replacing one cuts the
// events (and the slot reset on starts) off. Events are raised while the state delivers its
// notices (inside Advance or the SetAnimation/AddAnimation call that caused them); handlers
// may call SetAnimation/AddAnimation and may even Load another skeleton (the old state then
// lives until the next Advance), but must not call Advance.
//
// Main thread only. Not copyable or movable (the state's listeners point at the instance).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_state.h"
#include "engine/anim/skeleton_data.h"
#include "engine/anim/skeleton_pose.h"
#include "engine/anim/skin.h"
#include "engine/core/event.h"

namespace engine {

class SkeletonInstance {
  public:
    SkeletonInstance();
    ~SkeletonInstance();
    SkeletonInstance(const SkeletonInstance&) = delete;
    SkeletonInstance& operator=(const SkeletonInstance&) = delete;

    // Through SkeletonLibrary. On failure the instance keeps what it had and `error` says why.
    bool Load(std::string_view skeletonName, std::string* error = nullptr);
    // Starts over with `data` (null empties the instance): a fresh pose in the setup pose
    // with the default skin and an empty state.
    void SetData(std::shared_ptr<const SkeletonData> data);

    // Content set-up of a view: Load, then wear `skinName` (if not empty, through SetSkin),
    // then play `animationName` on track 0 (if not empty). False with `error` naming the first
    // problem; the skeleton stays loaded when only the skin or the animation is wrong.
    bool Start(std::string_view skeletonName, std::string_view skinName,
               std::string_view animationName, bool loop, std::string* error = nullptr);

    bool valid() const { return m_pose != nullptr; }
    const std::shared_ptr<const SkeletonData>& data() const { return m_data; }
    SkeletonPose* pose() {
        if (m_poseStale) Refresh();
        return m_pose.get();
    }
    AnimationState* state() { return m_state.get(); }

    Event<TrackEntry&> onStart;
    Event<TrackEntry&, const EventData&> onEvent;
    Event<TrackEntry&> onComplete;
    Event<TrackEntry&> onEnd;

    void Advance(float dt);
    void Refresh();

    // Dresses the pose in a fresh skin "new-skin" holding every attachment of the data's
    // skin `skinName`, resets the slots to the setup pose and applies the state at once. An
    // unknown name (or no data) changes nothing and returns false with `error` set.
    bool SetSkin(std::string_view skinName, std::string* error = nullptr);
    // The combined skin worn (null while only the default skin is worn).
    const Skin* skin() const { return m_skin.get(); }

  private:
    void Wire();

    std::shared_ptr<const SkeletonData> m_data;
    std::unique_ptr<SkeletonPose> m_pose;
    std::unique_ptr<AnimationState> m_state;
    std::unique_ptr<Skin> m_skin;
    // States replaced from inside their own listeners; freed at the next Advance.
    std::vector<std::unique_ptr<AnimationState>> m_retired;
    int m_dispatchDepth = 0;
    bool m_slotsDirty = false;
    bool m_poseStale = false;  // advanced since the last Refresh
};

}  // namespace engine
