// The shipped skeletons: they load, every attachment they name exists, the ball covers every
// animation the game plays and every skin of the palette in its colours, loops close, and
// their drawing stays inside the reach culling trusts.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/anim/skeleton_bounds.h"
#include "engine/anim/skeleton_data.h"
#include "engine/anim/skeleton_drawer.h"
#include "engine/anim/skeleton_pose.h"
#include "engine/render/draw_list.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;
using engine::AnimationData;
using engine::SkeletonData;

using test_support::ReadSource;
using test_support::ReadText;

// Built from the source directory, so the tests read the same files whatever directory they are
// started from.
const fs::path kSkeletonDir = fs::path(BALLRUN_SOURCE_DIR) / "content" / "skeletons";

// A parse error is recorded here without ending the test, since a function that returns a value
// cannot use ASSERT. Callers therefore assert the returned pointer before they use it.
std::shared_ptr<const SkeletonData> Load(const std::string& name) {
    auto result = SkeletonData::Parse(ReadText(kSkeletonDir / (name + ".json")));
    EXPECT_TRUE(result.Ok()) << name << ": " << result.error;
    return result.data;
}

// Colours compared in 8-bit steps, as they are written.
bool SameRgb(engine::Color a, engine::Color b) {
    // Each channel is rounded to 0..255 first, so 0.500 and 0.501 both become 128 and count as
    // equal. Alpha is left out; callers that care compare it themselves.
    return std::lround(a.r * 255) == std::lround(b.r * 255) &&
           std::lround(a.g * 255) == std::lround(b.g * 255) &&
           std::lround(a.b * 255) == std::lround(b.b * 255);
}

TEST(SkeletonContent, EveryFileLoadsAndNamesOnlyAttachmentsItHas) {
    int files = 0;
    for (const auto& entry : fs::directory_iterator(kSkeletonDir)) {
        if (entry.path().extension() != ".json") continue;
        ++files;
        const std::string file = entry.path().filename().string();
        auto result = SkeletonData::Parse(ReadText(entry.path()));
        ASSERT_TRUE(result.Ok()) << file << ": " << result.error;
        const SkeletonData& data = *result.data;
        // A name with no attachment behind it draws nothing, silently: a dead eye or door.
        auto resolves = [&](int slot, const std::string& name) {
            // An empty name is valid and means the slot shows nothing. Other names are looked up
            // in the default skin, in the slot that uses them, so an attachment of the same name
            // in another slot does not count.
            return name.empty() || data.DefaultSkin()->GetAttachment(slot, name) != nullptr;
        };
        // The setup pose is checked first, then every attachment key of every animation, because
        // an animation can switch a slot to a name the setup pose never uses.
        for (std::size_t i = 0; i < data.slots.size(); ++i)
            EXPECT_TRUE(resolves(static_cast<int>(i), data.slots[i].attachment))
                << file << ": slot '" << data.slots[i].name << "' shows '"
                << data.slots[i].attachment << "'";
        for (const AnimationData& a : data.animations)
            for (const auto& tl : a.slots)
                for (const auto& key : tl.attachment)
                    EXPECT_TRUE(resolves(tl.slot, key.name))
                        << file << ": animation '" << a.name << "' shows '" << key.name
                        << "' in slot '" << data.slots[static_cast<std::size_t>(tl.slot)].name
                        << "'";
    }
    // Without a lower bound, a directory with no skeletons in it would pass with nothing checked.
    EXPECT_GE(files, 7);
}

TEST(SkeletonContent, BallPlaysEveryAnimationTheGameAsksFor) {
    auto ball = Load("ball");
    ASSERT_TRUE(ball);
    for (const char* name : {"1_idle_inhome",
                             "hit",
                             "3_laugh",
                             "4_sad",
                             "5_skinbuy",
                             "6_revive",
                             "7_getads1",
                             "8_getads2",
                             "9_like",
                             "tayphai",
                             "taytrai",
                             "win",
                             "finish",
                             "unlock_key",
                             "jumpup_1",
                             "jumpup_2",
                             "jumpup_3",
                             "run",
                             "jump_down",
                             "tieptuong",
                             "tiepdat",
                             "bamtuong_idle",
                             "bamtuong_nhaymat",
                             "idle",
                             "bamtuong_dinhdat_idle",
                             "run_bamtuong_dinhdat",
                             "push_2"}) {
        const AnimationData* a = ball->FindAnimation(name);
        ASSERT_NE(a, nullptr) << name;
        // An entry that exists but has no length would pass the lookup and still play nothing.
        EXPECT_GT(a->duration, 0.0f) << name;
    }
}

// Each palette entry must be a ball skin in the same colours as its avatar; the skeleton is
// generated from the palette, so this fails when one changes without the other.
TEST(SkeletonContent, BallWearsEverySkinOfThePaletteInItsColours) {
    auto ball = Load("ball");
    ASSERT_TRUE(ball);
    auto palette = nlohmann::json::parse(ReadSource("content/skins/skins.json"));
    ASSERT_TRUE(palette["skins"].is_array());
    const int body = ball->FindSlot("body");
    const int shade = ball->FindSlot("shade");
    const int cheek = ball->FindSlot("cheek_l");
    const int pattern = ball->FindSlot("pattern_1");
    // A negative index means the slot was not found. It must not reach GetAttachment below, so all
    // four are settled before the loop.
    ASSERT_TRUE(body >= 0 && shade >= 0 && cheek >= 0 && pattern >= 0);
    auto colorOf = [](const engine::Skin* skin, int slot, const char* attachment) {
        const engine::AttachmentData* a = skin ? skin->GetAttachment(slot, attachment) : nullptr;
        return a ? a->ColorAt(0, engine::Color::Transparent()) : engine::Color::Transparent();
    };
    auto hex = [](const nlohmann::json& e, const char* key) {
        return engine::Color::FromHexOr(e.value(key, std::string()), engine::Color::Black());
    };
    for (const auto& entry : palette["skins"]) {
        // The palette numbers its skins while the skeleton names them with text, so skin 3 is
        // looked up as "3".
        const std::string name = std::to_string(entry["skin"].get<int>());
        SCOPED_TRACE("skin " + name);
        const engine::Skin* skin = ball->FindSkin(name);
        ASSERT_NE(skin, nullptr);
        EXPECT_TRUE(SameRgb(colorOf(skin, body, "body"), hex(entry, "body")));
        EXPECT_TRUE(SameRgb(colorOf(skin, shade, "shade"), hex(entry, "shade")));
        EXPECT_TRUE(SameRgb(colorOf(skin, cheek, "cheek"), hex(entry, "cheek")));
        // The pattern is optional in the palette, and its colour is compared only where an entry
        // has one.
        if (entry.contains("pattern")) {
            EXPECT_TRUE(SameRgb(colorOf(skin, pattern, "pattern"), hex(entry, "pattern_color")));
        }
    }
    // Skin 3 must match the default skin: each of its attachments needs a counterpart in the same
    // slot under the same name, with the same kind and colour. The check runs one way, so the
    // default skin may hold attachments that skin 3 lacks.
    const engine::Skin* three = ball->FindSkin("3");
    ASSERT_NE(three, nullptr);
    three->ForEachAttachment([&](int slot, const engine::AttachmentData& a) {
        const engine::AttachmentData* d = ball->DefaultSkin()->GetAttachment(slot, a.name);
        ASSERT_NE(d, nullptr) << a.name;
        EXPECT_EQ(d->kind, a.kind);
        EXPECT_TRUE(SameRgb(d->ColorAt(0, {}), a.ColorAt(0, {}))) << a.name;
    });
}

// One animation that a skeleton must have. With loops set, its end is also compared with its
// start; the others, such as "collect", may end in a different pose.
struct Expected {
    const char* skeleton;
    const char* animation;
    bool loops;
};

// Degrees after which the bone looks the same again (the house's four sails).
float SymmetryOf(const std::string& skeleton, const std::string& bone) {
    // A quarter turn puts each of the four sails where its neighbour was, so for that one bone 90
    // degrees already closes the loop. Other bones need a full turn.
    return skeleton == "home" && bone == "wheel" ? 90.0f : 360.0f;
}

// A loop must end in the pose it starts with, or it visibly jumps each time round.
void ExpectSeamless(const std::shared_ptr<const SkeletonData>& data, const AnimationData& a) {
    // Two separate poses, each fresh from the setup pose, so neither carries anything over from
    // the other. The comparison uses the bones' own values before any world transform, which names
    // the bone at fault rather than all of its children.
    engine::SkeletonPose start(data), end(data);
    start.ApplyAnimation(a, 0.0f);
    end.ApplyAnimation(a, a.duration);
    constexpr float kEps = 1e-3f;
    for (std::size_t i = 0; i < data->bones.size(); ++i) {
        const auto& s = start.Bones()[i];
        const auto& e = end.Bones()[i];
        const std::string where = data->name + " " + a.name + " bone " + data->bones[i].name;
        EXPECT_NEAR(s.x, e.x, kEps) << where;
        EXPECT_NEAR(s.y, e.y, kEps) << where;
        EXPECT_NEAR(s.scaleX, e.scaleX, kEps) << where;
        EXPECT_NEAR(s.scaleY, e.scaleY, kEps) << where;
        const float turn = SymmetryOf(data->name, data->bones[i].name);
        // Whole turns are removed before comparing. Adding kEps first handles a difference just
        // short of a turn: 359.9995 becomes 360.0005 and leaves 0.0005, which passes, while
        // without it the remainder would be 359.9995. An exact match leaves kEps itself, so the
        // limit is 2 * kEps. A real gap of 0.5 degrees leaves 0.501 and fails.
        const float d = std::fmod(std::fabs(s.rotation - e.rotation) + kEps, turn);
        EXPECT_LT(d, 2 * kEps) << where << " turns " << s.rotation << " -> " << e.rotation;
    }
    for (std::size_t i = 0; i < data->slots.size(); ++i) {
        const std::string where = data->name + " " + a.name + " slot " + data->slots[i].name;
        // Attachment names have to be identical, as a swapped picture cannot be nearly right.
        // Alpha gets its own check because SameRgb ignores it.
        EXPECT_EQ(start.Slots()[i].attachment, end.Slots()[i].attachment) << where;
        EXPECT_NEAR(start.Slots()[i].color.a, end.Slots()[i].color.a, kEps) << where;
        EXPECT_TRUE(SameRgb(start.Slots()[i].color, end.Slots()[i].color)) << where;
    }
    // Channels are animated values outside bones and slots, and a jump in one of them would break
    // the loop just the same.
    for (std::size_t i = 0; i < data->channels.size(); ++i)
        EXPECT_NEAR(start.Channel(static_cast<int>(i)), end.Channel(static_cast<int>(i)), kEps)
            << data->name << " " << a.name << " channel " << data->channels[i].name;
}

TEST(SkeletonContent, AnimationsExistAndLoopsClose) {
    const Expected expected[] = {
        {"effect-jump", "animation", false},
        {"effect-dead", "animation", false},
        {"home", "idle", true},
        {"home", "open", false},
        {"home", "open2", true},
        {"coin", "idle", true},
        {"coin", "collect", false},
        {"star", "idle", true},
        {"star", "collect", false},
        {"save-point", "idle", true},
        {"save-point", "active", false},
        {"save-point", "active_idle", true},
        {"ball", "idle", true},
        {"ball", "1_idle_inhome", true},
        {"ball", "run", true},
        {"ball", "push_2", true},
        {"ball", "bamtuong_idle", true},
        {"ball", "bamtuong_nhaymat", true},
        {"ball", "bamtuong_dinhdat_idle", true},
        {"ball", "3_laugh", true},
        {"ball", "4_sad", true},
        {"ball", "tayphai", true},
        {"ball", "taytrai", true},
    };
    std::map<std::string, std::shared_ptr<const SkeletonData>> loaded;
    for (const Expected& e : expected) {
        // The map creates an empty pointer on first use, and the reference lets Load fill it in
        // place, so a skeleton listed several times, such as "ball", is parsed once.
        auto& data = loaded[e.skeleton];
        if (!data) data = Load(e.skeleton);
        ASSERT_TRUE(data) << e.skeleton;
        const AnimationData* a = data->FindAnimation(e.animation);
        ASSERT_NE(a, nullptr) << e.skeleton << " " << e.animation;
        EXPECT_GT(a->duration, 0.0f) << e.skeleton << " " << e.animation;
        if (e.loops) ExpectSeamless(data, *a);
    }
}

// A skeleton off screen is left undrawn by its reach: in every skin, at any moment of any
// animation (sampled between the reach's own samples), nothing it draws lies outside it.
TEST(SkeletonContent, EveryDrawingStaysInsideTheSkeletonsReach) {
    int checked = 0;
    for (const auto& entry : fs::directory_iterator(kSkeletonDir)) {
        if (entry.path().extension() != ".json") continue;
        const std::string name = entry.path().stem().string();
        auto data = Load(name);
        ASSERT_TRUE(data) << name;
        // One rectangle is taken per skeleton, before any skin or animation is chosen, so it has
        // to hold for every combination tried below.
        const engine::RectF reach = engine::SkeletonBounds::Of(data);
        engine::SkeletonPose pose(data);
        for (const engine::Skin& skin : data->skins) {
            // The skin is set before the slots are reset in the inner loop, so each sample starts
            // from the setup pose with this skin already worn.
            pose.SetSkin(skin.Name());
            for (const AnimationData& a : data->animations) {
                // Gives 98 samples including both ends; an animation of one second is sampled
                // about every 0.0103 seconds. As 97 is prime, an even division into n steps shares
                // only the two ends with it, unless n is a multiple of 97.
                for (int k = 0; k <= 97; ++k) {
                    // The same pose object serves all samples. Bones, channels and slots all go
                    // back to setup, so that a value left by the previous animation cannot shift
                    // this one and blame the wrong name.
                    pose.SetBonesToSetupPose();
                    pose.SetChannelsToSetupPose();
                    pose.SetSlotsToSetupPose();
                    pose.ApplyAnimation(a, a.duration * static_cast<float>(k) / 97.0f);
                    // Has to come after the animation is applied and before drawing, since the
                    // drawer works from the world transforms and would otherwise place vertices by
                    // an earlier pose.
                    pose.UpdateWorldTransforms();
                    engine::DrawList list;
                    engine::SkeletonDrawer::Draw(list, pose, {});
                    // A vertex is passed as a rectangle of zero size, which turns the overlap test
                    // into a point test. ASSERT stops at the first stray vertex, as one bad bone
                    // could otherwise report thousands.
                    for (const engine::DrawVertex& v : list.vertices())
                        ASSERT_TRUE(engine::RectF::Overlap(reach, {v.x, v.y, 0.0f, 0.0f}))
                            << name << " skin " << skin.Name() << " '" << a.name << "' at "
                            << a.duration * static_cast<float>(k) / 97.0f << ": " << v.x << ", "
                            << v.y;
                }
            }
        }
        ++checked;
    }
    // At least six skeletons must have been drawn, so the test cannot pass on an almost empty
    // directory.
    EXPECT_GT(checked, 5);
}

}  // namespace
