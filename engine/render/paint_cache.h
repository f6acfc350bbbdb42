#pragma once
// Keeps what a piece of code paints into a DrawList and draws it again, under any model,
// while what the painting depends on stays the same: a polygon is triangulated once, a
// circle's points and a stroke's joins are worked out once, every vertex's 8-bit colour is
// converted once. What the painting depends on is the caller's key (every number it reads,
// PaintKey) and, checked against every draw's transform, the number of segments its curves
// get; so a kept drawing is the drawing painting would give, bit for bit, and a shape that
// only moves, turns or changes colour of the camera around it is never painted again. One
// cache per thing drawn (a shape, a terrain piece, a skeleton slot). Main thread only.

#include <bit>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/color.h"
#include "engine/render/draw_list.h"
#include "engine/render/transform2d.h"

namespace engine {

// The inputs of a painting as plain words, compared bit for bit.
class PaintKey {
  public:
    void Clear() { m_words.clear(); }
    PaintKey& Add(float v) {
        m_words.push_back(std::bit_cast<std::uint32_t>(v));
        return *this;
    }
    PaintKey& Add(std::uint64_t v) {
        m_words.push_back(static_cast<std::uint32_t>(v));
        m_words.push_back(static_cast<std::uint32_t>(v >> 32));
        return *this;
    }
    PaintKey& Add(int v) {
        m_words.push_back(static_cast<std::uint32_t>(v));
        return *this;
    }
    PaintKey& Add(Color c) { return Add(c.r).Add(c.g).Add(c.b).Add(c.a); }
    PaintKey& Add(Point2 p) { return Add(p.x).Add(p.y); }
    const std::vector<std::uint32_t>& words() const { return m_words; }

  private:
    std::vector<std::uint32_t> m_words;
};

class PaintCache {
  public:
    // Draws into `list` under `model` what `paint(DrawList&, const Transform2D& model)`
    // paints, painting it again only when `key` changed since the last draw or the curves
    // would get other segments under list.view() * model.
    template <class Paint>
    void Draw(DrawList& list, const PaintKey& key, const Transform2D& model, Paint&& paint) {
        if (!Holds(list, key, model)) {
            // Made on the first draw: the many things never drawn (off screen) keep nothing.
            if (!m_kept) m_kept = std::make_unique<Kept>();
            m_kept->key = key.words();
            m_kept->recording.StartRecording();
            m_kept->recording.SetView(list.view());
            paint(m_kept->recording, model);
        }
        list.AddRecording(m_kept->recording, model);
    }
    // Forgets the kept drawing (the next Draw paints).
    void Clear() { m_kept.reset(); }

  private:
    struct Kept {
        std::vector<std::uint32_t> key;
        DrawList recording;
    };
    bool Holds(const DrawList& list, const PaintKey& key, const Transform2D& model) const {
        return m_kept && m_kept->key == key.words() &&
               m_kept->recording.RecordingHolds(list.view() * model);
    }

    std::unique_ptr<Kept> m_kept;
};

}  // namespace engine
