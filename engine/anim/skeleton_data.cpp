#include "engine/anim/skeleton_data.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/content/json_reader.h"
#include "engine/content/parse_json.h"

namespace engine {
namespace {

using nlohmann::json;

class SkeletonParser {
  public:
    explicit SkeletonParser(JsonReader& reader) : r(reader) {}

    void Read(const json& j, SkeletonData& data) {
        if (!j.is_object()) return r.Fail("", "the top level is not a JSON object");
        data.name = r.String(j, "name", "", Need::Required);
        r.SetPrefix("skeleton '" + data.name + "'");
        ReadBones(j, data);
        ReadSlots(j, data);
        ReadChannels(j, data);
        ReadSkins(j, data);
        ReadAnimations(j, data);
    }

  private:
    // Skeleton numbers are floats: anything beyond ±1e30 is damage, not data.
    float Float(const json& obj, const char* key, float fallback, Need need = Need::Optional) {
        return static_cast<float>(r.Number(obj, key, fallback, need, 1e30));
    }

    Color ColorValue(const json& v, std::string_view field, Color fallback) {
        if (!v.is_string()) {
            r.FailType(field, "a colour string", v);
            return fallback;
        }
        const std::string& s = v.get_ref<const std::string&>();
        std::optional<Color> c = s.starts_with('#') ? Color::FromHex(s) : std::nullopt;
        if (!c) {
            r.Fail(field, "'" + s + "' is not #RRGGBB or #RRGGBBAA");
            return fallback;
        }
        return *c;
    }

    void ReadBones(const json& j, SkeletonData& data) {
        const json* bones = r.Array(j, "bones", Need::Required);
        if (!bones) return;
        for (std::size_t i = 0; i < bones->size() && !r.Failed(); ++i) {
            const json& bj = (*bones)[i];
            auto scope = r.Enter("bone #" + std::to_string(i));
            if (!bj.is_object()) return r.FailType("", "an object", bj);
            BoneData bone;
            bone.name = r.String(bj, "name", "", Need::Required);
            if (r.Failed()) return;
            if (bone.name.empty()) return r.Fail("name", "empty");
            if (data.FindBone(bone.name) >= 0)
                return r.Fail("name", "duplicate '" + bone.name + "'");
            const std::string parent = r.String(bj, "parent", "", Need::Optional);
            if (!parent.empty()) {
                bone.parent = data.FindBone(parent);
                // Parents first keeps world transforms a single forward pass, and rules out cycles.
                if (bone.parent < 0) {
                    return r.Fail("parent", "'" + parent + "' is not a bone listed before it");
                }
            }
            bone.x = Float(bj, "x", 0.0f);
            bone.y = Float(bj, "y", 0.0f);
            bone.rotation = Float(bj, "rotation", 0.0f);
            bone.scaleX = Float(bj, "scaleX", 1.0f);
            bone.scaleY = Float(bj, "scaleY", 1.0f);
            data.bones.push_back(std::move(bone));
        }
    }

    void ReadSlots(const json& j, SkeletonData& data) {
        const json* slots = r.Array(j, "slots", Need::Optional);
        if (!slots || r.Failed()) return;
        for (std::size_t i = 0; i < slots->size() && !r.Failed(); ++i) {
            const json& sj = (*slots)[i];
            auto scope = r.Enter("slot #" + std::to_string(i));
            if (!sj.is_object()) return r.FailType("", "an object", sj);
            SlotData slot;
            slot.name = r.String(sj, "name", "", Need::Required);
            const std::string bone = r.String(sj, "bone", "", Need::Required);
            if (r.Failed()) return;
            if (slot.name.empty()) return r.Fail("name", "empty");
            if (data.FindSlot(slot.name) >= 0)
                return r.Fail("name", "duplicate '" + slot.name + "'");
            slot.bone = data.FindBone(bone);
            if (slot.bone < 0) return r.Fail("bone", "unknown bone '" + bone + "'");
            slot.attachment = r.String(sj, "attachment", "", Need::Optional);
            if (const json* c = r.Member(sj, "color", Need::Optional)) {
                slot.color = ColorValue(*c, "color", slot.color);
            }
            slot.drawOrder = static_cast<int>(data.slots.size());
            data.slots.push_back(std::move(slot));
        }
    }

    void ReadChannels(const json& j, SkeletonData& data) {
        const json* channels = r.Object(j, "channels", Need::Optional);
        if (!channels || r.Failed()) return;
        for (auto it = channels->begin(); it != channels->end() && !r.Failed(); ++it) {
            auto scope = r.Enter("channels");
            if (!it.value().is_number()) return r.FailType(it.key(), "a number", it.value());
            ChannelData channel;
            channel.name = it.key();
            channel.setup = Float(*channels, it.key().c_str(), 0.0f);
            data.channels.push_back(std::move(channel));
        }
    }

    void ReadSkins(const json& j, SkeletonData& data) {
        const json* skins = r.Object(j, "skins", Need::Optional);
        if (skins && !r.Failed()) {
            for (auto it = skins->begin(); it != skins->end() && !r.Failed(); ++it) {
                auto scope = r.Enter("skin '" + it.key() + "'");
                if (!it.value().is_object()) return r.FailType("", "an object", it.value());
                Skin skin(it.key());
                ReadSkin(it.value(), data, skin);
                data.skins.push_back(std::move(skin));
            }
        }
        if (!data.FindSkin("default")) data.skins.emplace_back("default");
        std::sort(data.skins.begin(), data.skins.end(),
                  [](const Skin& a, const Skin& b) { return a.Name() < b.Name(); });
    }

    void ReadSkin(const json& sj, const SkeletonData& data, Skin& skin) {
        for (auto slotIt = sj.begin(); slotIt != sj.end() && !r.Failed(); ++slotIt) {
            auto scope = r.Enter("slot '" + slotIt.key() + "'");
            const int slot = data.FindSlot(slotIt.key());
            if (slot < 0) return r.Fail("", "unknown slot");
            if (!slotIt.value().is_object()) return r.FailType("", "an object", slotIt.value());
            for (auto it = slotIt.value().begin(); it != slotIt.value().end() && !r.Failed();
                 ++it) {
                auto inner = r.Enter("attachment '" + it.key() + "'");
                if (!it.value().is_object()) return r.FailType("", "an object", it.value());
                skin.SetAttachment(slot, ReadAttachment(it.key(), it.value()));
            }
        }
    }

    AttachmentData ReadAttachment(const std::string& name, const json& aj) {
        AttachmentData a;
        a.name = name;
        a.kind = r.String(aj, "kind", "", Need::Required);
        if (!r.Failed() && a.kind.empty()) r.Fail("kind", "empty");
        if (const json* params = r.Object(aj, "params", Need::Optional)) {
            for (auto it = params->begin(); it != params->end() && !r.Failed(); ++it) {
                auto scope = r.Enter("params");
                a.params[it.key()] = Float(*params, it.key().c_str(), 0.0f);
            }
        }
        if (const json* colors = r.Array(aj, "colors", Need::Optional)) {
            for (std::size_t i = 0; i < colors->size() && !r.Failed(); ++i) {
                a.colors.push_back(
                    ColorValue((*colors)[i], "colors[" + std::to_string(i) + "]", Color{}));
            }
        }
        if (const json* offset = r.Array(aj, "offset", Need::Optional)) {
            if (offset->size() != 2 || !(*offset)[0].is_number() || !(*offset)[1].is_number()) {
                r.Fail("offset", "expected [x, y]");
            } else {
                a.offsetX = static_cast<float>((*offset)[0].get<double>());
                a.offsetY = static_cast<float>((*offset)[1].get<double>());
            }
        }
        a.rotation = Float(aj, "rotation", 0.0f);
        if (const json* points = r.Array(aj, "points", Need::Optional)) {
            if (points->size() % 2 != 0) r.Fail("points", "expected x, y pairs");
            for (std::size_t i = 0; i < points->size() && !r.Failed(); ++i) {
                const json& p = (*points)[i];
                if (!p.is_number()) {
                    r.FailType("points", "numbers", p);
                    break;
                }
                a.points.push_back(static_cast<float>(p.get<double>()));
            }
        }
        a.text = r.String(aj, "text", "", Need::Optional);
        return a;
    }

    void ReadAnimations(const json& j, SkeletonData& data) {
        const json* anims = r.Object(j, "animations", Need::Optional);
        if (!anims || r.Failed()) return;
        for (auto it = anims->begin(); it != anims->end() && !r.Failed(); ++it) {
            auto scope = r.Enter("animation '" + it.key() + "'");
            if (!it.value().is_object()) return r.FailType("", "an object", it.value());
            AnimationData anim;
            anim.name = it.key();
            ReadAnimation(it.value(), data, anim);
            data.animations.push_back(std::move(anim));
        }
    }

    void ReadAnimation(const json& aj, const SkeletonData& data, AnimationData& anim) {
        const json* durationField = r.Member(aj, "duration", Need::Optional);
        const float duration = Float(aj, "duration", 0.0f);
        if (duration < 0.0f) return r.Fail("duration", "negative");
        m_lastKeyTime = 0.0f;

        if (const json* bones = r.Object(aj, "bones", Need::Optional)) {
            for (auto it = bones->begin(); it != bones->end() && !r.Failed(); ++it) {
                auto scope = r.Enter("bone '" + it.key() + "'");
                BoneTimeline tl;
                tl.bone = data.FindBone(it.key());
                if (tl.bone < 0) return r.Fail("", "unknown bone");
                if (!it.value().is_object()) return r.FailType("", "an object", it.value());
                ReadVec2Keys(it.value(), "translate", 0.0f, tl.translate);
                ReadFloatKeys(it.value(), "rotate", false, tl.rotate);
                ReadVec2Keys(it.value(), "scale", 1.0f, tl.scale);
                anim.bones.push_back(std::move(tl));
            }
        }
        if (const json* slots = r.Object(aj, "slots", Need::Optional)) {
            for (auto it = slots->begin(); it != slots->end() && !r.Failed(); ++it) {
                auto scope = r.Enter("slot '" + it.key() + "'");
                SlotTimeline tl;
                tl.slot = data.FindSlot(it.key());
                if (tl.slot < 0) return r.Fail("", "unknown slot");
                if (!it.value().is_object()) return r.FailType("", "an object", it.value());
                ReadAttachmentKeys(it.value(), tl.attachment);
                ReadColorKeys(it.value(), tl.color);
                anim.slots.push_back(std::move(tl));
            }
        }
        if (const json* channels = r.Object(aj, "channels", Need::Optional)) {
            for (auto it = channels->begin(); it != channels->end() && !r.Failed(); ++it) {
                auto scope = r.Enter("channel '" + it.key() + "'");
                ChannelTimeline tl;
                tl.channel = data.FindChannel(it.key());
                if (tl.channel < 0) return r.Fail("", "not declared in \"channels\"");
                ReadFloatKeys(*channels, it.key().c_str(), true, tl.keys);
                anim.channels.push_back(std::move(tl));
            }
        }
        if (const json* events = r.Array(aj, "events", Need::Optional)) {
            for (std::size_t i = 0; i < events->size() && !r.Failed(); ++i) {
                const json& ej = (*events)[i];
                auto scope = r.Enter("event #" + std::to_string(i));
                if (!ej.is_object()) return r.FailType("", "an object", ej);
                EventData ev;
                ev.time = KeyTime(ej);
                ev.name = r.String(ej, "name", "", Need::Required);
                ev.intValue = r.Int(ej, "int", 0, Need::Optional, -2147483647);
                ev.floatValue = Float(ej, "float", 0.0f);
                ev.stringValue = r.String(ej, "string", "", Need::Optional);
                anim.events.push_back(std::move(ev));
            }
            std::stable_sort(
                anim.events.begin(), anim.events.end(),
                [](const EventData& a, const EventData& b) { return a.time < b.time; });
        }
        if (r.Failed()) return;
        anim.duration = durationField ? duration : m_lastKeyTime;
        if (m_lastKeyTime > anim.duration) {
            r.Fail("duration",
                   "keys go beyond it (last key at " + std::to_string(m_lastKeyTime) + " s)");
        }
    }

    float KeyTime(const json& kj) {
        const float t = Float(kj, "time", 0.0f);
        if (t < 0.0f) r.Fail("time", "negative");
        m_lastKeyTime = std::max(m_lastKeyTime, t);
        return t;
    }

    // Each key list must be in time order, so sampling can search it.
    template <typename Key>
    void CheckOrder(const std::vector<Key>& keys) {
        if (keys.size() >= 2 && keys[keys.size() - 1].time < keys[keys.size() - 2].time) {
            r.Fail("time", "keys are not in time order");
        }
    }

    Curve ReadCurve(const json& kj) {
        Curve curve;
        const json* c = r.Member(kj, "curve", Need::Optional);
        if (!c) return curve;
        if (c->is_string()) {
            const std::string& name = c->get_ref<const std::string&>();
            if (name == "linear") return curve;
            if (name == "stepped") {
                curve.kind = Curve::Kind::Stepped;
                return curve;
            }
            curve.kind = Curve::Kind::Bezier;
            if (name == "easeIn") {
                curve.x1 = 0.42f;
                curve.y1 = 0.0f;
                curve.x2 = 1.0f;
                curve.y2 = 1.0f;
            } else if (name == "easeOut") {
                curve.x1 = 0.0f;
                curve.y1 = 0.0f;
                curve.x2 = 0.58f;
                curve.y2 = 1.0f;
            } else if (name == "easeInOut") {
                curve.x1 = 0.42f;
                curve.y1 = 0.0f;
                curve.x2 = 0.58f;
                curve.y2 = 1.0f;
            } else {
                r.Fail("curve", "unknown curve '" + name + "'");
            }
            return curve;
        }
        if (c->is_array() && c->size() == 4 &&
            std::all_of(c->begin(), c->end(), [](const json& v) { return v.is_number(); })) {
            curve.kind = Curve::Kind::Bezier;
            curve.x1 = static_cast<float>((*c)[0].get<double>());
            curve.y1 = static_cast<float>((*c)[1].get<double>());
            curve.x2 = static_cast<float>((*c)[2].get<double>());
            curve.y2 = static_cast<float>((*c)[3].get<double>());
            const auto inUnit = [](float x) { return x >= 0.0f && x <= 1.0f; };
            if (!inUnit(curve.x1) || !inUnit(curve.x2) || !std::isfinite(curve.y1) ||
                !std::isfinite(curve.y2)) {
                r.Fail("curve", "bezier x values must lie in [0, 1]");
            }
            return curve;
        }
        r.Fail("curve", "expected \"linear\", \"stepped\", an ease name or [x1, y1, x2, y2]");
        return curve;
    }

    // Runs `readKey` for each key object of the array `key` in `j`, inside a labelled scope.
    template <typename Fn>
    void ForEachKey(const json& j, const char* key, Fn&& readKey) {
        const json* arr = r.Array(j, key, Need::Optional);
        if (!arr) return;
        for (std::size_t i = 0; i < arr->size() && !r.Failed(); ++i) {
            auto scope = r.Enter(std::string(key) + " key " + std::to_string(i));
            const json& kj = (*arr)[i];
            if (!kj.is_object()) return r.FailType("", "an object", kj);
            readKey(kj);
        }
    }

    void ReadVec2Keys(const json& j, const char* key, float fallback, std::vector<Vec2Key>& out) {
        ForEachKey(j, key, [&](const json& kj) {
            Vec2Key k;
            k.time = KeyTime(kj);
            k.x = Float(kj, "x", fallback);
            k.y = Float(kj, "y", fallback);
            k.curve = ReadCurve(kj);
            out.push_back(k);
            CheckOrder(out);
        });
    }

    void ReadFloatKeys(const json& j, const char* key, bool valueRequired,
                       std::vector<FloatKey>& out) {
        ForEachKey(j, key, [&](const json& kj) {
            FloatKey k;
            k.time = KeyTime(kj);
            k.value = Float(kj, "value", 0.0f, valueRequired ? Need::Required : Need::Optional);
            k.curve = ReadCurve(kj);
            out.push_back(k);
            CheckOrder(out);
        });
    }

    void ReadAttachmentKeys(const json& j, std::vector<AttachmentKey>& out) {
        ForEachKey(j, "attachment", [&](const json& kj) {
            AttachmentKey k;
            k.time = KeyTime(kj);
            const json* name = r.Member(kj, "name", Need::Required);
            if (name && !name->is_null()) k.name = r.String(kj, "name", "", Need::Optional);
            out.push_back(std::move(k));
            CheckOrder(out);
        });
    }

    void ReadColorKeys(const json& j, std::vector<ColorKey>& out) {
        ForEachKey(j, "color", [&](const json& kj) {
            ColorKey k;
            k.time = KeyTime(kj);
            if (const json* c = r.Member(kj, "color", Need::Required))
                k.color = ColorValue(*c, "color", {});
            k.curve = ReadCurve(kj);
            out.push_back(k);
            CheckOrder(out);
        });
    }

    JsonReader& r;
    float m_lastKeyTime = 0.0f;
};

template <typename T, typename Get>
int IndexOf(const std::vector<T>& items, std::string_view name, Get get) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (get(items[i]) == name) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace

namespace {

// x(s) is monotonic for x1, x2 in [0, 1], so bisection finds the s with x(s) == t.
float SolveBezier(float x1, float y1, float x2, float y2, float t) {
    const auto bez = [](float p1, float p2, float s) {
        const float u = 1.0f - s;
        return 3.0f * u * u * s * p1 + 3.0f * u * s * s * p2 + s * s * s;
    };
    float lo = 0.0f;
    float hi = 1.0f;
    for (int i = 0; i < 24; ++i) {
        const float s = 0.5f * (lo + hi);
        if (bez(x1, x2, s) < t) {
            lo = s;
        } else {
            hi = s;
        }
    }
    return bez(y1, y2, 0.5f * (lo + hi));
}

// Skeletons that play the same animation in step (a level's coins) ease the same curve at
// the same fraction many times a frame, and a bisection costs far more than a look-up. The
// key is the exact bits of every input, so a hit returns what solving would.
struct EaseMemo {
    static constexpr std::size_t kSize = 64;  // a power of two
    struct Entry {
        std::array<uint32_t, 5> key{};
        float value = 0.0f;
        bool used = false;
    };
    std::array<Entry, kSize> entries{};
};
thread_local EaseMemo t_easeMemo;

}  // namespace

float Curve::Ease(float t) const {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (kind) {
        case Kind::Linear:
            return t;
        case Kind::Stepped:
            return 0.0f;
        case Kind::Bezier:
            break;
    }
    const std::array<uint32_t, 5> key{std::bit_cast<uint32_t>(x1), std::bit_cast<uint32_t>(y1),
                                      std::bit_cast<uint32_t>(x2), std::bit_cast<uint32_t>(y2),
                                      std::bit_cast<uint32_t>(t)};
    uint32_t h = 0;
    for (uint32_t k : key)
        h = (h ^ k) * 0x9E3779B1u;
    EaseMemo::Entry& e = t_easeMemo.entries[(h >> 16) & (EaseMemo::kSize - 1)];
    if (e.used && e.key == key) return e.value;
    e.key = key;
    e.value = SolveBezier(x1, y1, x2, y2, t);
    e.used = true;
    return e.value;
}

SkeletonDataResult SkeletonData::Parse(std::string_view text) {
    SkeletonDataResult result;
    std::string parseError;
    const json root = ParseJson(text, &parseError);
    if (root.is_discarded()) {
        result.error = "skeleton: " + parseError;
        return result;
    }
    auto data = std::make_shared<SkeletonData>();
    JsonReader reader("skeleton ''");
    SkeletonParser parser(reader);
    parser.Read(root, *data);
    if (reader.Failed()) {
        result.error = reader.Error();
        return result;
    }
    result.data = std::move(data);
    return result;
}

int SkeletonData::FindBone(std::string_view boneName) const {
    return IndexOf(bones, boneName, [](const BoneData& b) -> const std::string& { return b.name; });
}

int SkeletonData::FindSlot(std::string_view slotName) const {
    return IndexOf(slots, slotName, [](const SlotData& s) -> const std::string& { return s.name; });
}

int SkeletonData::FindChannel(std::string_view channelName) const {
    return IndexOf(channels, channelName,
                   [](const ChannelData& c) -> const std::string& { return c.name; });
}

const Skin* SkeletonData::FindSkin(std::string_view skinName) const {
    const int i =
        IndexOf(skins, skinName, [](const Skin& s) -> const std::string& { return s.Name(); });
    return i < 0 ? nullptr : &skins[static_cast<std::size_t>(i)];
}

const AnimationData* SkeletonData::FindAnimation(std::string_view animationName) const {
    const int i = IndexOf(animations, animationName,
                          [](const AnimationData& a) -> const std::string& { return a.name; });
    return i < 0 ? nullptr : &animations[static_cast<std::size_t>(i)];
}

}  // namespace engine
