#pragma once
// A fixture's broad-phase proxies, which Box2D keeps to itself; read-only, for matching
// boxes exactly as its own queries do.

#include <span>

#include <box2d/b2_fixture.h>

namespace engine {

struct FixtureProxies : b2Fixture {
    static std::span<const b2FixtureProxy> Of(const b2Fixture& f) {
        const int32 count = f.*(&FixtureProxies::m_proxyCount);
        return {f.*(&FixtureProxies::m_proxies), static_cast<size_t>(count > 0 ? count : 0)};
    }
};

}  // namespace engine
