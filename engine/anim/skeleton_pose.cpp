#include "engine/anim/skeleton_pose.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include "engine/core/log.h"

namespace engine {
namespace {

struct Vec2Value {
    float x;
    float y;
};

// Index of the key that starts the segment containing t, or -1 before the first key.
template <typename Key>
int SegmentStart(const std::vector<Key>& keys, float t) {
    auto it = std::upper_bound(keys.begin(), keys.end(), t,
                               [](float time, const Key& k) { return time < k.time; });
    return static_cast<int>(it - keys.begin()) - 1;
}

// Eased blend fraction from key i towards key i + 1, or -1 when t is at or past the last key.
template <typename Key>
float BlendFraction(const std::vector<Key>& keys, int i, float t) {
    if (i + 1 >= static_cast<int>(keys.size())) return -1.0f;
    const Key& k0 = keys[static_cast<std::size_t>(i)];
    const Key& k1 = keys[static_cast<std::size_t>(i) + 1];
    const float span = k1.time - k0.time;
    const float linear = span > 0.0f ? (t - k0.time) / span : 1.0f;
    return k0.curve.Ease(linear);
}

float SampleFloat(const std::vector<FloatKey>& keys, float t) {
    const int i = std::max(SegmentStart(keys, t), 0);
    const FloatKey& k0 = keys[static_cast<std::size_t>(i)];
    const float f = BlendFraction(keys, i, t);
    if (f < 0.0f || t < k0.time) return k0.value;
    return k0.value + (keys[static_cast<std::size_t>(i) + 1].value - k0.value) * f;
}

Vec2Value SampleVec2(const std::vector<Vec2Key>& keys, float t) {
    const int i = std::max(SegmentStart(keys, t), 0);
    const Vec2Key& k0 = keys[static_cast<std::size_t>(i)];
    const float f = BlendFraction(keys, i, t);
    if (f < 0.0f || t < k0.time) return {k0.x, k0.y};
    const Vec2Key& k1 = keys[static_cast<std::size_t>(i) + 1];
    return {k0.x + (k1.x - k0.x) * f, k0.y + (k1.y - k0.y) * f};
}

Color SampleColor(const std::vector<ColorKey>& keys, float t) {
    const int i = std::max(SegmentStart(keys, t), 0);
    const ColorKey& k0 = keys[static_cast<std::size_t>(i)];
    const float f = BlendFraction(keys, i, t);
    if (f < 0.0f || t < k0.time) return k0.color;
    const Color& c1 = keys[static_cast<std::size_t>(i) + 1].color;
    const Color& c0 = k0.color;
    return Color{c0.r + (c1.r - c0.r) * f, c0.g + (c1.g - c0.g) * f, c0.b + (c1.b - c0.b) * f,
                 c0.a + (c1.a - c0.a) * f};
}

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

}  // namespace

SkeletonPose::SkeletonPose(std::shared_ptr<const SkeletonData> data) : m_data(std::move(data)) {
    if (!m_data) {
        // A null skeleton would make every accessor dangerous; an empty one is harmless.
        Log::Warn("[anim] SkeletonPose made without skeleton data");
        m_data = std::make_shared<const SkeletonData>();
    }
    m_bones.resize(m_data->bones.size());
    m_slots.resize(m_data->slots.size());
    m_channels.resize(m_data->channels.size());
    SetToSetupPose();
    UpdateWorldTransforms();
}

void SkeletonPose::SetToSetupPose() {
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
    SetChannelsToSetupPose();
}

void SkeletonPose::SetBonesToSetupPose() {
    for (std::size_t i = 0; i < m_bones.size(); ++i) {
        const BoneData& setup = m_data->bones[i];
        BonePose& bone = m_bones[i];
        bone.x = setup.x;
        bone.y = setup.y;
        bone.rotation = setup.rotation;
        bone.scaleX = setup.scaleX;
        bone.scaleY = setup.scaleY;
    }
}

void SkeletonPose::SetSlotsToSetupPose() {
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        m_slots[i].attachment = m_data->slots[i].attachment;
        m_slots[i].color = m_data->slots[i].color;
    }
}

void SkeletonPose::SetChannelsToSetupPose() {
    for (std::size_t i = 0; i < m_channels.size(); ++i)
        m_channels[i] = m_data->channels[i].setup;
}

bool SkeletonPose::SetSkin(std::string_view skinName) {
    const Skin* skin = m_data->FindSkin(skinName);
    if (!skin) {
        Log::Warn("[anim] skeleton '", m_data->name, "' has no skin '", skinName, "'");
        return false;
    }
    m_skin = skin;
    m_serial = NextSerial();
    return true;
}

const AttachmentData* SkeletonPose::GetAttachment(int slot) const {
    if (slot < 0 || static_cast<std::size_t>(slot) >= m_slots.size()) return nullptr;
    const std::string& name = m_slots[static_cast<std::size_t>(slot)].attachment;
    if (name.empty()) return nullptr;
    if (m_skin) {
        if (const AttachmentData* a = m_skin->GetAttachment(slot, name)) return a;
    }
    const Skin* fallback = m_data->DefaultSkin();
    return fallback ? fallback->GetAttachment(slot, name) : nullptr;
}

void SkeletonPose::SetAttachment(int slot, std::string_view attachmentName) {
    if (slot < 0 || static_cast<std::size_t>(slot) >= m_slots.size()) return;
    m_slots[static_cast<std::size_t>(slot)].attachment = attachmentName;
}

void SkeletonPose::UpdateWorldTransforms() {
    for (std::size_t i = 0; i < m_bones.size(); ++i) {
        BonePose& bone = m_bones[i];
        const float rad = bone.rotation * kDegToRad;
        const float cs = std::cos(rad);
        const float sn = std::sin(rad);
        // Local matrix: translate * rotate * scale.
        const float la = cs * bone.scaleX;
        const float lb = sn * bone.scaleX;
        const float lc = -sn * bone.scaleY;
        const float ld = cs * bone.scaleY;
        const int parent = m_data->bones[i].parent;
        if (parent < 0) {
            bone.a = la;
            bone.b = lb;
            bone.c = lc;
            bone.d = ld;
            bone.worldX = bone.x;
            bone.worldY = bone.y;
            continue;
        }
        // Parents come first in the data, so the parent's world transform is already current.
        const BonePose& p = m_bones[static_cast<std::size_t>(parent)];
        bone.a = p.a * la + p.c * lb;
        bone.b = p.b * la + p.d * lb;
        bone.c = p.a * lc + p.c * ld;
        bone.d = p.b * lc + p.d * ld;
        bone.worldX = p.a * bone.x + p.c * bone.y + p.worldX;
        bone.worldY = p.b * bone.x + p.d * bone.y + p.worldY;
    }
}

void SkeletonPose::LocalToWorld(int bone, float localX, float localY, float& worldX,
                                float& worldY) const {
    if (bone < 0 || static_cast<std::size_t>(bone) >= m_bones.size()) {
        worldX = localX;
        worldY = localY;
        return;
    }
    const BonePose& b = m_bones[static_cast<std::size_t>(bone)];
    worldX = b.a * localX + b.c * localY + b.worldX;
    worldY = b.b * localX + b.d * localY + b.worldY;
}

float SkeletonPose::Channel(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= m_channels.size()) return 0.0f;
    return m_channels[static_cast<std::size_t>(index)];
}

float SkeletonPose::Channel(std::string_view name, float fallback) const {
    const int index = m_data->FindChannel(name);
    return index < 0 ? fallback : m_channels[static_cast<std::size_t>(index)];
}

void SkeletonPose::SetChannel(int index, float value) {
    if (index < 0 || static_cast<std::size_t>(index) >= m_channels.size()) return;
    m_channels[static_cast<std::size_t>(index)] = value;
}

void SkeletonPose::ApplyAnimation(const AnimationData& animation, float time) {
    const float t = std::clamp(time, 0.0f, animation.duration);
    for (const BoneTimeline& tl : animation.bones) {
        if (tl.bone < 0 || static_cast<std::size_t>(tl.bone) >= m_bones.size()) continue;
        const BoneData& setup = m_data->bones[static_cast<std::size_t>(tl.bone)];
        BonePose& bone = m_bones[static_cast<std::size_t>(tl.bone)];
        if (!tl.translate.empty()) {
            const Vec2Value v = SampleVec2(tl.translate, t);
            bone.x = setup.x + v.x;
            bone.y = setup.y + v.y;
        }
        if (!tl.rotate.empty()) bone.rotation = setup.rotation + SampleFloat(tl.rotate, t);
        if (!tl.scale.empty()) {
            const Vec2Value v = SampleVec2(tl.scale, t);
            bone.scaleX = setup.scaleX * v.x;
            bone.scaleY = setup.scaleY * v.y;
        }
    }
    for (const SlotTimeline& tl : animation.slots) {
        if (tl.slot < 0 || static_cast<std::size_t>(tl.slot) >= m_slots.size()) continue;
        SlotPose& slot = m_slots[static_cast<std::size_t>(tl.slot)];
        if (!tl.attachment.empty()) {
            const int i = SegmentStart(tl.attachment, t);
            slot.attachment = i < 0 ? m_data->slots[static_cast<std::size_t>(tl.slot)].attachment
                                    : tl.attachment[static_cast<std::size_t>(i)].name;
        }
        if (!tl.color.empty()) slot.color = SampleColor(tl.color, t);
    }
    for (const ChannelTimeline& tl : animation.channels) {
        if (tl.keys.empty()) continue;
        SetChannel(tl.channel, SampleFloat(tl.keys, t));
    }
}

}  // namespace engine
