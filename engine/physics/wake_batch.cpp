#include "engine/physics/wake_batch.h"

#include <box2d/b2_body.h>
#include <box2d/b2_broad_phase.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_shape.h>

#include "engine/physics/fixture_proxies.h"

namespace engine {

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
    m_grid.Clear();
    for (b2Body* b : bodies) {
        if (!b || b->GetType() != b2_dynamicBody || b->IsAwake() || !b->IsEnabled()) continue;
        for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            for (const b2FixtureProxy& proxy : FixtureProxies::Of(*f)) {
                const b2AABB& box = broadPhase.GetFatAABB(proxy.proxyId);
                m_grid.Add(box, static_cast<uint32_t>(m_sleepers.size()));
                m_sleepers.push_back({box, b});
            }
        }
    }
    if (!m_sleepers.empty()) {
        m_grid.Build();
        for (const b2AABB& move : m_moves) {
            m_grid.Query(move, [&](uint32_t id) {
                const Sleeper& s = m_sleepers[id];
                if (!s.body->IsAwake() && b2TestOverlap(s.box, move)) s.body->SetAwake(true);
            });
        }
    }
    m_moves.clear();
}

}  // namespace engine
