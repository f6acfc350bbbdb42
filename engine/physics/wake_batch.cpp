#include "engine/physics/wake_batch.h"

#include <algorithm>
#include <cmath>

#include <box2d/b2_body.h>
#include <box2d/b2_broad_phase.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_shape.h>

namespace engine {
namespace {

constexpr float kCell = 4.0f;
constexpr int64_t kMaxCells = 64;  // a box over more cells is tested on its own

// A fixture's broad-phase proxies are Box2D's own business; this reads their ids only.
struct FixtureProxies : b2Fixture {
    static const b2FixtureProxy* Of(const b2Fixture& f, int32* count) {
        *count = f.*(&FixtureProxies::m_proxyCount);
        return f.*(&FixtureProxies::m_proxies);
    }
};

int32_t CellOf(float v) {
    const float c = std::floor(v / kCell);
    return static_cast<int32_t>(std::clamp(c, -1.0e9f, 1.0e9f));
}

uint64_t Key(int32_t x, int32_t y) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(y);
}

struct CellRange {
    int32_t x0, y0, x1, y1;
    int64_t count() const {
        return (static_cast<int64_t>(x1) - x0 + 1) * (static_cast<int64_t>(y1) - y0 + 1);
    }
};

CellRange RangeOf(const b2AABB& box) {
    return {CellOf(box.lowerBound.x), CellOf(box.lowerBound.y), CellOf(box.upperBound.x),
            CellOf(box.upperBound.y)};
}

void WakeIfTouching(b2Body* body, const b2AABB& sleeper, const b2AABB& move) {
    if (!body->IsAwake() && b2TestOverlap(sleeper, move)) body->SetAwake(true);
}

}  // namespace

void WakeBatch::Add(const b2Body& moved) {
    for (const b2Fixture* f = moved.GetFixtureList(); f; f = f->GetNext()) {
        for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) {
            b2AABB box;
            f->GetShape()->ComputeAABB(&box, moved.GetTransform(), i);
            m_moves.push_back(box);
        }
    }
}

void WakeBatch::Flush(const b2BroadPhase& broadPhase, const std::vector<b2Body*>& bodies) {
    m_sleepers.clear();
    for (b2Body* b : bodies) {
        if (!b || b->GetType() != b2_dynamicBody || b->IsAwake() || !b->IsEnabled()) continue;
        for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            int32 count = 0;
            const b2FixtureProxy* proxies = FixtureProxies::Of(*f, &count);
            for (int32 i = 0; i < count; ++i)
                m_sleepers.push_back({broadPhase.GetFatAABB(proxies[i].proxyId), b});
        }
    }
    if (m_sleepers.empty()) {
        m_moves.clear();
        return;
    }

    m_cells.clear();
    m_large.clear();
    for (uint32_t s = 0; s < m_sleepers.size(); ++s) {
        const CellRange r = RangeOf(m_sleepers[s].box);
        if (r.count() > kMaxCells) {
            m_large.push_back(s);
            continue;
        }
        for (int32_t x = r.x0; x <= r.x1; ++x)
            for (int32_t y = r.y0; y <= r.y1; ++y)
                m_cells.emplace_back(Key(x, y), s);
    }
    std::sort(m_cells.begin(), m_cells.end());

    for (const b2AABB& move : m_moves) {
        for (uint32_t s : m_large)
            WakeIfTouching(m_sleepers[s].body, m_sleepers[s].box, move);
        const CellRange r = RangeOf(move);
        if (r.count() > kMaxCells) {
            for (const Sleeper& s : m_sleepers)
                WakeIfTouching(s.body, s.box, move);
            continue;
        }
        for (int32_t x = r.x0; x <= r.x1; ++x) {
            for (int32_t y = r.y0; y <= r.y1; ++y) {
                const uint64_t key = Key(x, y);
                auto it = std::lower_bound(m_cells.begin(), m_cells.end(),
                                           std::pair<uint64_t, uint32_t>{key, 0});
                for (; it != m_cells.end() && it->first == key; ++it)
                    WakeIfTouching(m_sleepers[it->second].body, m_sleepers[it->second].box, move);
            }
        }
    }
    m_moves.clear();
}

}  // namespace engine
