#pragma once
// Shared, immutable description of a skeleton: bones, slots, skins, pose channels and
// animations, loaded from our own JSON format (docs/skeleton-format.md). One SkeletonData is
// shared by every SkeletonPose and AnimationState made from it (hold it by shared_ptr).
//
// Units: skeleton units with y up (the renderer scales the skeleton to the world), rotations in
// degrees counter-clockwise, times in seconds.
//
// Parse never throws and never crashes on damaged input; it returns an error that names the
// place ("animation 'roll': bone 'body': rotate key 2") and the field.
// Data is read-only after loading; nothing here may be changed while poses or animation states
// use it (they keep indices and pointers into it).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/skin.h"
#include "engine/render/color.h"

namespace engine {

struct SkeletonDataResult;

struct BoneData {
    std::string name;
    int parent = -1;  // index of the parent bone, always lower than this bone's index; -1 = root
    float x = 0.0f;   // setup pose, relative to the parent
    float y = 0.0f;
    float rotation = 0.0f;  // degrees, counter-clockwise
    float scaleX = 1.0f;
    float scaleY = 1.0f;
};

// Slots are drawn in the order of their index (drawOrder == index: first is at the back).
struct SlotData {
    std::string name;
    int bone = 0;
    std::string attachment;  // setup attachment name, "" = nothing drawn
    Color color;             // setup tint
    int drawOrder = 0;
};

// A named float the procedural drawing reads ("squashY", "eyeOpen", "mouth", ...).
struct ChannelData {
    std::string name;
    float setup = 0.0f;
};

// How a key blends into the next one.
struct Curve {
    enum class Kind { Linear, Stepped, Bezier };
    Kind kind = Kind::Linear;
    // Bezier: control points of a cubic from (0, 0) to (1, 1), as in CSS cubic-bezier();
    // x1 and x2 lie in [0, 1].
    float x1 = 0.0f;
    float y1 = 0.0f;
    float x2 = 1.0f;
    float y2 = 1.0f;

    // Maps the linear fraction t in [0, 1] between two keys to the eased fraction. The last
    // results are kept per thread, so easing a curve at a fraction already asked is cheap.
    float Ease(float t) const;
};

struct FloatKey {
    float time = 0.0f;
    float value = 0.0f;
    Curve curve;
};

struct Vec2Key {
    float time = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    Curve curve;
};

struct ColorKey {
    float time = 0.0f;
    Color color;
    Curve curve;
};

// Attachment switches are always stepped.
struct AttachmentKey {
    float time = 0.0f;
    std::string name;  // "" = hide the slot
};

// An event key and its payload; also what onEvent listeners receive.
struct EventData {
    float time = 0.0f;
    std::string name;
    int intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;
};

// Keys of one bone. translate and rotate are added to the setup pose, scale multiplies it.
struct BoneTimeline {
    int bone = 0;
    std::vector<Vec2Key> translate;
    std::vector<FloatKey> rotate;  // degrees; interpolated as numbers, so 0 -> 360 is a full turn
    std::vector<Vec2Key> scale;
};

struct SlotTimeline {
    int slot = 0;
    std::vector<AttachmentKey> attachment;
    std::vector<ColorKey> color;
};

// Channel keys set the channel's value directly (not relative to its setup value).
struct ChannelTimeline {
    int channel = 0;
    std::vector<FloatKey> keys;
};

// Keys of every timeline are sorted by time and lie within [0, duration].
struct AnimationData {
    std::string name;
    float duration = 0.0f;  // seconds
    std::vector<BoneTimeline> bones;
    std::vector<SlotTimeline> slots;
    std::vector<ChannelTimeline> channels;
    std::vector<EventData> events;  // sorted by time
};

struct SkeletonData {
    std::string name;
    std::vector<BoneData> bones;  // parents before children
    std::vector<SlotData> slots;  // in draw order
    std::vector<ChannelData> channels;
    std::vector<Skin> skins;  // sorted by name; always holds "default"
    std::vector<AnimationData> animations;

    static SkeletonDataResult Parse(std::string_view json);

    // Indices, or -1 when absent.
    int FindBone(std::string_view boneName) const;
    int FindSlot(std::string_view slotName) const;
    int FindChannel(std::string_view channelName) const;
    // nullptr when absent.
    const Skin* FindSkin(std::string_view skinName) const;
    const AnimationData* FindAnimation(std::string_view animationName) const;
    // The "default" skin; never nullptr for loaded data.
    const Skin* DefaultSkin() const { return FindSkin("default"); }
};

struct SkeletonDataResult {
    std::shared_ptr<const SkeletonData> data;  // set on success
    std::string error;                         // "skeleton '<name>': <place>: field '<f>': ..."

    bool Ok() const { return data != nullptr; }
};

}  // namespace engine
