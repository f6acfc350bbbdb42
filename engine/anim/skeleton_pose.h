#pragma once
// One instance of a skeleton: the current local transform of every bone, what every slot shows
// and in which tint, the current skin and the pose channel values. Many poses share one
// SkeletonData.
//
// Units: skeleton units, y up; rotations in degrees counter-clockwise.
//
// Per frame, in this order:
//   state.Update(dt);                 // AnimationState: advance time, fire listeners
//   pose.SetToSetupPose();            // optional: forget what earlier animations keyed
//   state.Apply(pose);                // write what the animations key
//   (game code may now adjust bones, slots or channels procedurally)
//   pose.UpdateWorldTransforms();     // before drawing or reading world positions
// Animations only write what they key; without the SetToSetupPose call, a bone that the
// previous animation moved and the current one does not key stays where it was left.
//
// Attachments are looked up by name, first in the current skin, then in the data's default
// skin, every time GetAttachment is called; switching skins therefore keeps what each slot
// shows by name and needs no rebinding.
// Not thread-safe; use from the thread that owns the game object.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/skeleton_data.h"
#include "engine/anim/skin.h"
#include "engine/render/color.h"

namespace engine {

struct BonePose {
    // Local transform, relative to the parent bone.
    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f;  // degrees, counter-clockwise
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    // World (skeleton space) transform, written by UpdateWorldTransforms:
    //   world = (a * lx + c * ly + worldX, b * lx + d * ly + worldY)
    float a = 1.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 1.0f;
    float worldX = 0.0f;
    float worldY = 0.0f;
};

struct SlotPose {
    std::string attachment;  // name; "" = nothing drawn
    Color color;
};

class SkeletonPose {
  public:
    // `data` must not be null.
    explicit SkeletonPose(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& Data() const { return *m_data; }

    void SetToSetupPose();  // bones, slots and channels
    void SetBonesToSetupPose();
    void SetSlotsToSetupPose();  // attachment names and tints; the skin is kept
    void SetChannelsToSetupPose();

    // nullptr = the default skin only. The skin must outlive its use by this pose (skins of the
    // SkeletonData live as long as the data).
    void SetSkin(const Skin* skin) {
        m_skin = skin;
        m_serial = NextSerial();
    }
    // A skin of the data by name; unknown names log and keep the current skin.
    bool SetSkin(std::string_view skinName);
    const Skin* CurrentSkin() const { return m_skin; }
    // Different for every pose made and after every skin change, so a drawing kept per
    // attachment (PaintCache) knows the attachments are still the ones it was made from.
    std::uint64_t serial() const { return m_serial; }

    // The attachment the slot shows: current skin, then default skin; nullptr if none.
    const AttachmentData* GetAttachment(int slot) const;
    // Out-of-range slots are ignored.
    void SetAttachment(int slot, std::string_view attachmentName);

    void UpdateWorldTransforms();
    // A point in the bone's space to skeleton space (after UpdateWorldTransforms).
    void LocalToWorld(int bone, float localX, float localY, float& worldX, float& worldY) const;

    std::vector<BonePose>& Bones() { return m_bones; }
    const std::vector<BonePose>& Bones() const { return m_bones; }
    std::vector<SlotPose>& Slots() { return m_slots; }
    const std::vector<SlotPose>& Slots() const { return m_slots; }

    float Channel(int index) const;
    float Channel(std::string_view name, float fallback = 0.0f) const;
    void SetChannel(int index, float value);

    // Writes everything `animation` keys at `time` seconds (clamped to [0, duration]). The
    // animation should belong to this pose's data; indices out of range are skipped, never a
    // crash.
    void ApplyAnimation(const AnimationData& animation, float time);

  private:
    static std::uint64_t NextSerial() {
        static std::uint64_t next = 0;
        return ++next;
    }
    std::uint64_t m_serial = NextSerial();
    std::shared_ptr<const SkeletonData> m_data;
    const Skin* m_skin = nullptr;
    std::vector<BonePose> m_bones;
    std::vector<SlotPose> m_slots;
    std::vector<float> m_channels;
};

}  // namespace engine
