#include "engine/physics/physics2d.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/shape_rules.h"

namespace engine {
namespace {

struct Settings {
    Vec2 gravity{0.0f, -9.81f};
    int velocityIterations = 8;
    int positionIterations = 3;
    bool hitTriggers = true;
    bool startInColliders = true;
    std::array<uint32_t, 32> matrix;
    uint64_t version = 0;
    Settings() { matrix.fill(0xFFFFFFFFu); }
};

Settings& S() {
    static Settings s;
    return s;
}

bool ValidLayer(int l) {
    return l >= 0 && l < 32;
}

Collider2D* ColliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}

bool Accept(b2Fixture* f, uint32_t mask) {
    const Collider2D* c = ColliderOf(f);
    if (!c || !c->gameObject()) return false;
    if ((mask & (1u << c->gameObject()->layer())) == 0) return false;
    return S().hitTriggers || !f->IsSensor();
}

// Queries measure against the authored outline: polygons and thin edges lose Box2D's skin.
b2DistanceProxy ProxyOf(const b2Shape& shape, int32 child) {
    b2DistanceProxy p;
    p.Set(&shape, child);
    if (shape.GetType() != b2Shape::e_circle && p.m_radius <= b2_polygonRadius + 1e-6f)
        p.m_radius = 0.0f;
    return p;
}

// The worlds a query looks in (one per loaded scene at most), without allocating.
class WorldList {
  public:
    PhysicsWorld* const* begin() const { return m_worlds.data(); }
    PhysicsWorld* const* end() const { return m_worlds.data() + m_count; }
    void Add(Scene& s) {
        if (auto* w = s.FindExtension<PhysicsWorld>(); w && m_count < m_worlds.size()) {
            w->FlushAttachments();
            m_worlds[m_count++] = w;
        }
    }

  private:
    std::array<PhysicsWorld*, 2> m_worlds{};
    size_t m_count = 0;
};

WorldList Worlds() {
    WorldList out;
    for (Scene* s : SceneManager::loadedScenes())
        out.Add(*s);
    return out;
}

WorldList WorldsOf(Scene& scene) {
    WorldList out;
    out.Add(scene);
    return out;
}

// Fixtures whose broad-phase boxes overlap a box, each once, in the order found.
class CandidateQuery : public b2QueryCallback {
  public:
    explicit CandidateQuery(uint32_t mask) : m_mask(mask) {}
    bool ReportFixture(b2Fixture* f) override {
        if (!Accept(f, m_mask)) return true;
        if (std::find(found.begin(), found.end(), f) == found.end()) found.push_back(f);
        return true;
    }
    std::vector<b2Fixture*> found;

  private:
    uint32_t m_mask;
};

constexpr float kLayerBoxMargin = 0.05f;  // world units around the layers' box, for touches

// Nothing on the mask's layers lies outside their box, so a query's box is cut to it.
bool ClipToLayers(PhysicsWorld& w, uint32_t mask, b2AABB* box) {
    b2AABB layers;
    if (!w.LayerBounds(mask, &layers)) return false;
    layers.lowerBound -= b2Vec2(kLayerBoxMargin, kLayerBoxMargin);
    layers.upperBound += b2Vec2(kLayerBoxMargin, kLayerBoxMargin);
    if (!b2TestOverlap(layers, *box)) return false;
    box->lowerBound = b2Max(box->lowerBound, layers.lowerBound);
    box->upperBound = b2Min(box->upperBound, layers.upperBound);
    return true;
}

std::vector<b2Fixture*> Candidates(PhysicsWorld& w, b2AABB box, uint32_t mask) {
    if (!ClipToLayers(w, mask, &box)) return {};
    CandidateQuery q(mask);
    w.box2d().QueryAABB(&q, box);
    return std::move(q.found);
}

b2AABB PointBox(b2Vec2 p) {
    b2AABB box;
    box.lowerBound = p - b2Vec2(0.001f, 0.001f);
    box.upperBound = p + b2Vec2(0.001f, 0.001f);
    return box;
}

// One ray against the fixtures of a world: every accepted hit, or only the nearest, and the
// fixtures its origin lies in. It walks Box2D's broad phase itself because b2World::RayCast
// runs the narrow phase of every fixture under the ray before its callback may turn a
// fixture down: here the mask comes first. Every proxy holding the origin lies under the ray
// too, so the same walk finds those, in the order a query of the origin's box would.
class RayQuery {
  public:
    RayQuery(const b2BroadPhase& broadPhase, uint32_t mask, bool all, bool findInside, float limit)
        : m_broadPhase(broadPhase),
          m_mask(mask),
          m_all(all),
          m_findInside(findInside),
          m_limit(limit) {}
    // Box2D's tree calls this for every proxy under the ray (the return value clips the ray,
    // as for b2RayCastCallback).
    float RayCastCallback(const b2RayCastInput& input, int32 proxyId) {
        auto* proxy = static_cast<b2FixtureProxy*>(m_broadPhase.GetUserData(proxyId));
        b2Fixture* f = proxy->fixture;
        if (!Accept(f, m_mask)) return input.maxFraction;
        if (m_findInside && std::find(inside.begin(), inside.end(), f) == inside.end() &&
            f->TestPoint(input.p1))
            inside.push_back(f);
        if (m_rayDone) return input.maxFraction;
        b2RayCastOutput out;
        if (!f->RayCast(&out, input, proxy->childIndex)) return input.maxFraction;
        const float fraction = out.fraction;
        const b2Vec2 point = (1.0f - fraction) * input.p1 + fraction * input.p2;
        hits.push_back({ColliderOf(f), point, out.normal, fraction});
        if (m_all) return m_limit;
        if (fraction > 0.0f) return fraction;
        // Nothing is nearer than a hit at the origin: the ray is done, but the walk goes on
        // (along no length) while it may still meet fixtures holding the origin.
        m_rayDone = true;
        return m_findInside ? std::numeric_limits<float>::min() : 0.0f;
    }
    struct Hit {
        Collider2D* collider;
        b2Vec2 point, normal;
        float fraction;
    };
    std::vector<Hit> hits;
    std::vector<b2Fixture*> inside;

  private:
    const b2BroadPhase& m_broadPhase;
    uint32_t m_mask;
    bool m_all;
    bool m_findInside;
    bool m_rayDone = false;
    float m_limit;
};

// The part of the ray p1 -> p2 (as a fraction of it) before it leaves `box` for good; false
// when it never meets the box. Loose by a hair, so a hit on the box's edge stays in.
bool RayReach(b2Vec2 p1, b2Vec2 p2, b2AABB box, float* reach) {
    constexpr double kMargin = kLayerBoxMargin;
    double enter = 0.0, leave = 1.0;
    const double from[2] = {p1.x, p1.y};
    const double delta[2] = {static_cast<double>(p2.x) - p1.x, static_cast<double>(p2.y) - p1.y};
    const double lo[2] = {box.lowerBound.x - kMargin, box.lowerBound.y - kMargin};
    const double hi[2] = {box.upperBound.x + kMargin, box.upperBound.y + kMargin};
    for (int axis = 0; axis < 2; ++axis) {
        if (delta[axis] == 0.0) {
            if (from[axis] < lo[axis] || from[axis] > hi[axis]) return false;
            continue;
        }
        double t0 = (lo[axis] - from[axis]) / delta[axis];
        double t1 = (hi[axis] - from[axis]) / delta[axis];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    *reach = static_cast<float>(std::min(1.0, leave + 1e-5));
    return true;
}

// Keeps each collider's nearest hit, nearest first (ties: in the order found).
void Finish(std::vector<RaycastHit2D>& hits, bool all) {
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
        return a.distance < b.distance;
    });
    std::vector<RaycastHit2D> unique;
    for (const RaycastHit2D& h : hits) {
        bool seen = false;
        for (const RaycastHit2D& u : unique)
            seen = seen || u.collider == h.collider;
        if (!seen) unique.push_back(h);
        if (!all && !unique.empty()) break;
    }
    hits = std::move(unique);
}

bool Direction(Vec2 direction, Vec2* unit) {
    float len = direction.Length();
    if (!(len > 1e-6f) || !std::isfinite(len)) return false;
    *unit = direction / len;
    return true;
}

float ClampDistance(float distance) {
    if (!(distance >= 0.0f)) return 0.0f;  // also NaN
    return std::min(distance, Physics2D::kMaxDistance);
}

// A ray's set-up in one world: no length (only what holds the origin can count), nothing on
// the mask's layers along it, or a ray cut to the layers' box.
enum class RayKind { AtOrigin, Misses, Ray };

RayKind SetUpRay(PhysicsWorld& w, b2Vec2 p1, Vec2 dir, float distance, uint32_t mask,
                 b2RayCastInput* input) {
    b2Vec2 p2 = p1 + distance * b2Vec2(dir.x, dir.y);
    // Far from the origin a short ray rounds to no length, which Box2D asserts on: then
    // only the fixtures holding the origin count.
    if (distance <= 0.0f || !ShapeRules::RayAccepted({p1.x, p1.y}, {p2.x, p2.y}))
        return RayKind::AtOrigin;
    // Hits keep their fraction of the whole ray; the walk only stops where nothing on
    // the mask's layers can be any more.
    b2AABB layers;
    input->p1 = p1;
    input->p2 = p2;
    if (!w.LayerBounds(mask, &layers) || !RayReach(p1, p2, layers, &input->maxFraction))
        return RayKind::Misses;
    return RayKind::Ray;
}

std::vector<RaycastHit2D> RayCastIn(const WorldList& worlds, Vec2 origin, Vec2 direction,
                                    float distance, uint32_t mask, bool all) {
    std::vector<RaycastHit2D> out;
    Vec2 dir;
    if (!Direction(direction, &dir) || !std::isfinite(origin.x) || !std::isfinite(origin.y))
        return out;
    distance = ClampDistance(distance);
    b2Vec2 p1(origin.x, origin.y);
    const bool findInside = S().startInColliders;
    auto inside = [&](b2Fixture* f) {
        RaycastHit2D h;
        h.collider = ColliderOf(f);
        h.point = h.centroid = origin;
        h.normal = -dir;
        out.push_back(h);
    };
    for (PhysicsWorld* w : worlds) {
        b2RayCastInput input;
        const RayKind kind = SetUpRay(*w, p1, dir, distance, mask, &input);
        if (kind == RayKind::AtOrigin && findInside)
            for (b2Fixture* f : Candidates(*w, PointBox(p1), mask))
                if (f->TestPoint(p1)) inside(f);
        if (kind != RayKind::Ray) continue;
        const b2BroadPhase& broadPhase = w->box2d().GetContactManager().m_broadPhase;
        RayQuery q(broadPhase, mask, all, findInside, input.maxFraction);
        broadPhase.RayCast(&q, input);
        // Hits at the start first, as they are nearest.
        for (b2Fixture* f : q.inside)
            inside(f);
        for (const auto& hit : q.hits) {
            RaycastHit2D h;
            h.collider = hit.collider;
            h.point = h.centroid = {hit.point.x, hit.point.y};
            h.normal = {hit.normal.x, hit.normal.y};
            h.distance = hit.fraction * distance;
            h.fraction = hit.fraction;
            out.push_back(h);
        }
    }
    Finish(out, all);
    return out;
}

// Whether RayCastIn would find anything: the same fixtures count, but which and where do not
// matter, so the worlds may answer from their layer grids without the broad phase.
bool RayMeetsIn(const WorldList& worlds, Vec2 origin, Vec2 direction, float distance,
                uint32_t mask) {
    Vec2 dir;
    if (!Direction(direction, &dir) || !std::isfinite(origin.x) || !std::isfinite(origin.y))
        return false;
    distance = ClampDistance(distance);
    b2Vec2 p1(origin.x, origin.y);
    const bool findInside = S().startInColliders;
    for (PhysicsWorld* w : worlds) {
        b2RayCastInput input;
        const RayKind kind = SetUpRay(*w, p1, dir, distance, mask, &input);
        if (kind == RayKind::AtOrigin && findInside)
            for (b2Fixture* f : Candidates(*w, PointBox(p1), mask))
                if (f->TestPoint(p1)) return true;
        if (kind != RayKind::Ray) continue;
        if (auto met = w->RayMeets(input, mask, findInside, &Accept)) {
            if (*met) return true;
            continue;
        }
        const b2BroadPhase& broadPhase = w->box2d().GetContactManager().m_broadPhase;
        RayQuery q(broadPhase, mask, false, findInside, input.maxFraction);
        broadPhase.RayCast(&q, input);
        if (!q.hits.empty() || !q.inside.empty()) return true;
    }
    return false;
}

// Sweeps proxy B along `translation` against the fixed proxy A by conservative advancement:
// the gap between convex shapes moving in a straight line shrinks no faster than the
// approach speed along their closest-point normal, so each step of gap / speed is safe.
struct SweepResult {
    bool hit = false;
    bool startInside = false;
    float fraction = 0.0f;
    b2Vec2 point{0, 0};
    b2Vec2 normal{0, 0};
};

SweepResult Sweep(const b2DistanceProxy& a, const b2Transform& xfA, const b2DistanceProxy& b,
                  const b2Transform& xfB, b2Vec2 translation) {
    constexpr float kTolerance = 0.4f * b2_linearSlop;
    SweepResult r;
    b2SimplexCache cache;
    cache.count = 0;
    b2DistanceInput in;
    in.proxyA = a;
    in.proxyB = b;
    in.transformA = xfA;
    in.useRadii = true;
    float t = 0.0f;
    b2Vec2 normal(0, 0);
    for (int iter = 0; iter < 32; ++iter) {
        in.transformB = xfB;
        in.transformB.p += t * translation;
        b2DistanceOutput out;
        b2Distance(&out, &cache, &in);
        if (out.distance < kTolerance) {
            r.hit = true;
            r.startInside = iter == 0;
            r.fraction = t;
            r.point = out.pointA;
            if (normal.LengthSquared() == 0.0f) {
                b2Vec2 d = out.pointB - out.pointA;
                normal = d.LengthSquared() > 1e-12f ? d : -translation;
                normal.Normalize();
            }
            r.normal = normal;
            return r;
        }
        normal = out.pointB - out.pointA;
        normal.Normalize();
        float approach = -b2Dot(translation, normal);
        if (approach <= 1e-9f) return r;  // moving apart or alongside
        t += (out.distance - 0.5f * kTolerance) / approach;
        if (t > 1.0f) return r;
    }
    return r;
}

// A convex cast of `shape` (placed at xf) along translation, against the worlds.
std::vector<RaycastHit2D> ShapeCastIn(const WorldList& worlds, const b2Shape& shape,
                                      const b2Transform& xf, Vec2 dir, float distance,
                                      uint32_t mask, bool all) {
    std::vector<RaycastHit2D> out;
    b2Vec2 translation = distance * b2Vec2(dir.x, dir.y);
    b2AABB start, end, sweep;
    shape.ComputeAABB(&start, xf, 0);
    b2Transform xfEnd = xf;
    xfEnd.p += translation;
    shape.ComputeAABB(&end, xfEnd, 0);
    sweep.Combine(start, end);
    b2DistanceProxy cast = ProxyOf(shape, 0);
    for (PhysicsWorld* w : worlds) {
        for (b2Fixture* f : Candidates(*w, sweep, mask)) {
            const b2Shape* s = f->GetShape();
            const b2Transform& fxf = f->GetBody()->GetTransform();
            for (int32 child = 0; child < s->GetChildCount(); ++child) {
                b2AABB box;
                s->ComputeAABB(&box, fxf, child);
                if (!b2TestOverlap(box, sweep)) continue;
                SweepResult r = Sweep(ProxyOf(*s, child), fxf, cast, xf, translation);
                if (!r.hit || (r.startInside && !S().startInColliders)) continue;
                RaycastHit2D h;
                h.collider = ColliderOf(f);
                h.fraction = r.fraction;
                h.distance = r.fraction * distance;
                b2Vec2 c = xf.p + r.fraction * translation;
                h.centroid = {c.x, c.y};
                if (r.startInside) {
                    h.point = h.centroid;
                    h.normal = -dir;
                } else {
                    h.point = {r.point.x, r.point.y};
                    h.normal = {r.normal.x, r.normal.y};
                }
                out.push_back(h);
            }
        }
    }
    Finish(out, all);
    return out;
}

std::vector<RaycastHit2D> BoxCastIn(const WorldList& worlds, Vec2 origin, Vec2 size, float angle,
                                    Vec2 direction, float distance, uint32_t mask, bool all) {
    Vec2 dir;
    float hx = std::fabs(size.x) * 0.5f, hy = std::fabs(size.y) * 0.5f;
    if (!Direction(direction, &dir) || !(hx > 1e-4f) || !(hy > 1e-4f) || !std::isfinite(origin.x) ||
        !std::isfinite(origin.y) || !std::isfinite(angle))
        return {};
    b2PolygonShape box;
    box.SetAsBox(hx, hy);
    b2Transform xf(b2Vec2(origin.x, origin.y), b2Rot(angle * b2_pi / 180.0f));
    return ShapeCastIn(worlds, box, xf, dir, ClampDistance(distance), mask, all);
}

// Colliders whose shapes overlap `shape` at xf (touching within a hair counts).
std::vector<Collider2D*> OverlapIn(const WorldList& worlds, const b2Shape& shape,
                                   const b2Transform& xf, uint32_t mask) {
    std::vector<Collider2D*> out;
    b2AABB box;
    shape.ComputeAABB(&box, xf, 0);
    b2DistanceProxy probe = ProxyOf(shape, 0);
    for (PhysicsWorld* w : worlds) {
        for (b2Fixture* f : Candidates(*w, box, mask)) {
            Collider2D* c = ColliderOf(f);
            if (std::find(out.begin(), out.end(), c) != out.end()) continue;
            const b2Shape* s = f->GetShape();
            const b2Transform& fxf = f->GetBody()->GetTransform();
            for (int32 child = 0; child < s->GetChildCount(); ++child) {
                b2DistanceInput in;
                in.proxyA = ProxyOf(*s, child);
                in.proxyB = probe;
                in.transformA = fxf;
                in.transformB = xf;
                in.useRadii = true;
                b2SimplexCache cache;
                cache.count = 0;
                b2DistanceOutput o;
                b2Distance(&o, &cache, &in);
                if (o.distance < 10.0f * b2_epsilon) {
                    out.push_back(c);
                    break;
                }
            }
        }
    }
    return out;
}

std::vector<Collider2D*> OverlapPointIn(const WorldList& worlds, Vec2 point, uint32_t mask) {
    std::vector<Collider2D*> out;
    if (!std::isfinite(point.x) || !std::isfinite(point.y)) return out;
    b2Vec2 p(point.x, point.y);
    for (PhysicsWorld* w : worlds)
        for (b2Fixture* f : Candidates(*w, PointBox(p), mask)) {
            Collider2D* c = ColliderOf(f);
            if (f->TestPoint(p) && std::find(out.begin(), out.end(), c) == out.end())
                out.push_back(c);
        }
    return out;
}

std::vector<Collider2D*> OverlapCircleIn(const WorldList& worlds, Vec2 center, float radius,
                                         uint32_t mask) {
    if (!(radius > 0.0f) || !std::isfinite(center.x) || !std::isfinite(center.y)) return {};
    b2CircleShape circle;
    circle.m_radius = radius;
    return OverlapIn(worlds, circle, b2Transform(b2Vec2(center.x, center.y), b2Rot(0.0f)), mask);
}

std::vector<Collider2D*> OverlapBoxIn(const WorldList& worlds, Vec2 center, Vec2 size, float angle,
                                      uint32_t mask) {
    float hx = std::fabs(size.x) * 0.5f, hy = std::fabs(size.y) * 0.5f;
    if (!(hx > 1e-4f) || !(hy > 1e-4f) || !std::isfinite(center.x) || !std::isfinite(center.y) ||
        !std::isfinite(angle))
        return {};
    b2PolygonShape box;
    box.SetAsBox(hx, hy);
    return OverlapIn(worlds, box,
                     b2Transform(b2Vec2(center.x, center.y), b2Rot(angle * b2_pi / 180.0f)), mask);
}

RaycastHit2D First(const std::vector<RaycastHit2D>& v) {
    return v.empty() ? RaycastHit2D{} : v.front();
}

Collider2D* First(const std::vector<Collider2D*>& v) {
    return v.empty() ? nullptr : v.front();
}

}  // namespace

// --- settings --------------------------------------------------------------------------

Vec2 Physics2D::gravity() {
    return S().gravity;
}

void Physics2D::SetGravity(Vec2 gravity) {
    if (!std::isfinite(gravity.x) || !std::isfinite(gravity.y)) return;
    S().gravity = gravity;
    for (PhysicsWorld* w : PhysicsWorld::All())
        w->SetGravity(gravity);
}

int Physics2D::velocityIterations() {
    return S().velocityIterations;
}

int Physics2D::positionIterations() {
    return S().positionIterations;
}

void Physics2D::SetIterations(int velocity, int position) {
    S().velocityIterations = std::clamp(velocity, 1, 100);
    S().positionIterations = std::clamp(position, 1, 100);
}

bool Physics2D::queriesHitTriggers() {
    return S().hitTriggers;
}

void Physics2D::SetQueriesHitTriggers(bool hit) {
    S().hitTriggers = hit;
}

bool Physics2D::queriesStartInColliders() {
    return S().startInColliders;
}

void Physics2D::SetQueriesStartInColliders(bool hit) {
    S().startInColliders = hit;
}

void Physics2D::SetLayerCollision(int a, int b, bool collide) {
    if (!ValidLayer(a) || !ValidLayer(b)) return;
    auto& m = S().matrix;
    uint32_t before = m[static_cast<size_t>(a)];
    if (collide) {
        m[static_cast<size_t>(a)] |= 1u << b;
        m[static_cast<size_t>(b)] |= 1u << a;
    } else {
        m[static_cast<size_t>(a)] &= ~(1u << b);
        m[static_cast<size_t>(b)] &= ~(1u << a);
    }
    if (m[static_cast<size_t>(a)] != before) ++S().version;
}

bool Physics2D::GetLayerCollision(int a, int b) {
    if (!ValidLayer(a) || !ValidLayer(b)) return false;
    return (S().matrix[static_cast<size_t>(a)] & (1u << b)) != 0;
}

uint32_t Physics2D::GetLayerCollisionMask(int layer) {
    return ValidLayer(layer) ? S().matrix[static_cast<size_t>(layer)] : 0u;
}

uint64_t Physics2D::collisionMatrixVersion() {
    return S().version;
}

void Physics2D::ResetSettings() {
    uint64_t version = S().version + 1;
    S() = Settings{};
    S().version = version;
    for (PhysicsWorld* w : PhysicsWorld::All())
        w->SetGravity(S().gravity);
}

// --- queries ---------------------------------------------------------------------------

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t mask) {
    return First(RayCastIn(Worlds(), origin, direction, distance, mask, false));
}

bool Physics2D::RaycastAny(Vec2 origin, Vec2 direction, float distance, uint32_t mask) {
    return RayMeetsIn(Worlds(), origin, direction, distance, mask);
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vec2 origin, Vec2 direction, float distance,
                                                uint32_t mask) {
    return RayCastIn(Worlds(), origin, direction, distance, mask, true);
}

RaycastHit2D Physics2D::BoxCast(Vec2 origin, Vec2 size, float angle, Vec2 direction, float distance,
                                uint32_t mask) {
    return First(BoxCastIn(Worlds(), origin, size, angle, direction, distance, mask, false));
}

std::vector<RaycastHit2D> Physics2D::BoxCastAll(Vec2 origin, Vec2 size, float angle, Vec2 direction,
                                                float distance, uint32_t mask) {
    return BoxCastIn(Worlds(), origin, size, angle, direction, distance, mask, true);
}

RaycastHit2D Physics2D::CircleCast(Vec2 origin, float radius, Vec2 direction, float distance,
                                   uint32_t mask) {
    Vec2 dir;
    if (!Direction(direction, &dir) || !(radius > 0.0f) || !std::isfinite(origin.x) ||
        !std::isfinite(origin.y))
        return {};
    b2CircleShape circle;
    circle.m_radius = radius;
    b2Transform xf(b2Vec2(origin.x, origin.y), b2Rot(0.0f));
    return First(ShapeCastIn(Worlds(), circle, xf, dir, ClampDistance(distance), mask, false));
}

Collider2D* Physics2D::OverlapPoint(Vec2 point, uint32_t mask) {
    return First(OverlapPointIn(Worlds(), point, mask));
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 point, uint32_t mask) {
    return OverlapPointIn(Worlds(), point, mask);
}

Collider2D* Physics2D::OverlapCircle(Vec2 center, float radius, uint32_t mask) {
    return First(OverlapCircleIn(Worlds(), center, radius, mask));
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vec2 center, float radius, uint32_t mask) {
    return OverlapCircleIn(Worlds(), center, radius, mask);
}

Collider2D* Physics2D::OverlapBox(Vec2 center, Vec2 size, float angle, uint32_t mask) {
    return First(OverlapBoxIn(Worlds(), center, size, angle, mask));
}

std::vector<Collider2D*> Physics2D::OverlapBoxAll(Vec2 center, Vec2 size, float angle,
                                                  uint32_t mask) {
    return OverlapBoxIn(Worlds(), center, size, angle, mask);
}

RaycastHit2D Physics2D::Raycast(Scene& scene, Vec2 origin, Vec2 direction, float distance,
                                uint32_t mask) {
    return First(RayCastIn(WorldsOf(scene), origin, direction, distance, mask, false));
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Scene& scene, Vec2 origin, Vec2 direction,
                                                float distance, uint32_t mask) {
    return RayCastIn(WorldsOf(scene), origin, direction, distance, mask, true);
}

RaycastHit2D Physics2D::BoxCast(Scene& scene, Vec2 origin, Vec2 size, float angle, Vec2 direction,
                                float distance, uint32_t mask) {
    return First(BoxCastIn(WorldsOf(scene), origin, size, angle, direction, distance, mask, false));
}

std::vector<RaycastHit2D> Physics2D::BoxCastAll(Scene& scene, Vec2 origin, Vec2 size, float angle,
                                                Vec2 direction, float distance, uint32_t mask) {
    return BoxCastIn(WorldsOf(scene), origin, size, angle, direction, distance, mask, true);
}

std::vector<Collider2D*> Physics2D::OverlapBoxAll(Scene& scene, Vec2 center, Vec2 size, float angle,
                                                  uint32_t mask) {
    return OverlapBoxIn(WorldsOf(scene), center, size, angle, mask);
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Scene& scene, Vec2 center, float radius,
                                                     uint32_t mask) {
    return OverlapCircleIn(WorldsOf(scene), center, radius, mask);
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Scene& scene, Vec2 point, uint32_t mask) {
    return OverlapPointIn(WorldsOf(scene), point, mask);
}

}  // namespace engine
