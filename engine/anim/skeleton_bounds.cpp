#include "engine/anim/skeleton_bounds.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/anim/skeleton_drawer.h"
#include "engine/anim/skeleton_pose.h"
#include "engine/render/transform2d.h"

namespace engine {
namespace {

constexpr float kSamplesPerSecond = 30.0f;
constexpr float kMarginRatio = 0.1f;  // of the box's larger side, on every side

struct Entry {
    std::weak_ptr<const SkeletonData> data;  // an address reused by new data is not a hit
    RectF box;
};

RectF Measure(const std::shared_ptr<const SkeletonData>& data) {
    // What each slot can show, in its bone's space.
    std::vector<std::optional<RectF>> slotBoxes(data->slots.size());
    for (const Skin& skin : data->skins)
        skin.ForEachAttachment([&](int slot, const AttachmentData& a) {
            if (slot < 0 || static_cast<std::size_t>(slot) >= slotBoxes.size()) return;
            const RectF box = SkeletonDrawer::AttachmentBounds(a);
            auto& into = slotBoxes[static_cast<std::size_t>(slot)];
            into = into ? RectF::Union(*into, box) : box;
        });

    SkeletonPose pose(data);
    std::optional<RectF> total;
    auto measure = [&] {
        pose.UpdateWorldTransforms();
        const Transform2D root =
            Transform2D::Scale(pose.Channel("squashX", 1.0f), pose.Channel("squashY", 1.0f));
        for (std::size_t i = 0; i < data->slots.size(); ++i) {
            const int bone = data->slots[i].bone;
            if (!slotBoxes[i] || bone < 0 || static_cast<std::size_t>(bone) >= pose.Bones().size())
                continue;
            const BonePose& b = pose.Bones()[static_cast<std::size_t>(bone)];
            const RectF box = (root * Transform2D{b.a, b.b, b.c, b.d, b.worldX, b.worldY})
                                  .ApplyToBox(*slotBoxes[i]);
            total = total ? RectF::Union(*total, box) : box;
        }
    };
    auto setup = [&] {
        pose.SetBonesToSetupPose();
        pose.SetChannelsToSetupPose();
    };
    setup();
    measure();
    for (const AnimationData& animation : data->animations) {
        const int samples =
            std::max(1, static_cast<int>(std::ceil(animation.duration * kSamplesPerSecond)));
        for (int k = 0; k <= samples; ++k) {
            setup();
            pose.ApplyAnimation(animation, animation.duration * static_cast<float>(k) /
                                               static_cast<float>(samples));
            measure();
        }
    }
    if (!total) return {};
    return total->Inflated(kMarginRatio * std::max(total->w, total->h));
}

}  // namespace

RectF SkeletonBounds::Of(const std::shared_ptr<const SkeletonData>& data) {
    if (!data) return {};
    static std::unordered_map<const SkeletonData*, Entry> cache;
    auto it = cache.find(data.get());
    if (it != cache.end() && it->second.data.lock() == data) return it->second.box;
    // Data freed since (its addresses may come back): forget it.
    std::erase_if(cache, [](const auto& e) { return e.second.data.expired(); });
    const RectF box = Measure(data);
    cache[data.get()] = Entry{data, box};
    return box;
}

}  // namespace engine
