#include "engine/physics/convex_decomposition.h"

#include <box2d/b2_common.h>
#include <box2d/b2_settings.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "engine/core/outline.h"
#include "engine/physics/shape_rules.h"

namespace engine {
namespace {

// Points closer than this are one point to Box2D's hull builder (it welds at half a slop).
constexpr float kWeld = 2.0f * b2_linearSlop;
// A point this close to the line through its neighbours adds nothing but a sliver.
constexpr double kStraight = 0.5 * b2_linearSlop;

double Cross(Vec2 o, Vec2 a, Vec2 b) {
    return (static_cast<double>(a.x) - o.x) * (static_cast<double>(b.y) - o.y) -
           (static_cast<double>(a.y) - o.y) * (static_cast<double>(b.x) - o.x);
}

// Distance of b from the line through a and c.
double OffLine(Vec2 a, Vec2 b, Vec2 c) {
    const double len = std::hypot(static_cast<double>(c.x) - a.x, static_cast<double>(c.y) - a.y);
    if (len == 0.0) return 0.0;
    return std::fabs(Cross(a, b, c)) / len;
}

// Welds near points and drops near-straight ones, in one pass with a stack so that a run
// of them goes in linear time.
std::vector<Vec2> Clean(const std::vector<Vec2>& outline) {
    std::vector<Vec2> p;
    p.reserve(outline.size());
    for (Vec2 v : outline) {
        if (!p.empty() && (v - p.back()).LengthSquared() < kWeld * kWeld) continue;
        while (p.size() >= 2 && OffLine(p[p.size() - 2], p.back(), v) < kStraight)
            p.pop_back();
        p.push_back(v);
    }
    // The seam where the outline closes.
    bool changed = true;
    while (changed && p.size() >= 3) {
        changed = false;
        if ((p.front() - p.back()).LengthSquared() < kWeld * kWeld) {
            p.pop_back();
            changed = true;
        } else if (OffLine(p[p.size() - 2], p.back(), p.front()) < kStraight) {
            p.pop_back();
            changed = true;
        } else if (OffLine(p.back(), p.front(), p[1]) < kStraight) {
            p.erase(p.begin());
            changed = true;
        }
    }
    return p;
}

bool Convex(const std::vector<Vec2>& p) {
    for (size_t i = 0, n = p.size(); i < n; ++i)
        if (Cross(p[i], p[(i + 1) % n], p[(i + 2) % n]) <= 0.0) return false;
    return true;
}

// Greedy merge of triangles across their shared edges while the union stays convex and
// within Box2D's vertex limit.
std::vector<std::vector<uint32_t>> Merge(const std::vector<Vec2>& pts,
                                         const std::vector<uint32_t>& tris) {
    std::vector<std::vector<uint32_t>> pieces;
    pieces.reserve(tris.size() / 3);
    for (size_t i = 0; i + 2 < tris.size(); i += 3)
        pieces.push_back({tris[i], tris[i + 1], tris[i + 2]});
    std::vector<char> alive(pieces.size(), 1);
    auto key = [](uint32_t a, uint32_t b) { return (static_cast<uint64_t>(a) << 32) | b; };
    std::unordered_map<uint64_t, uint32_t> owner;  // directed edge -> piece
    owner.reserve(tris.size());
    for (uint32_t k = 0; k < pieces.size(); ++k)
        for (size_t i = 0; i < 3; ++i)
            owner[key(pieces[k][i], pieces[k][(i + 1) % 3])] = k;
    auto turnsLeft = [&](uint32_t a, uint32_t b, uint32_t c) {
        return Cross(pts[a], pts[b], pts[c]) > 0.0;
    };
    for (uint32_t k = 0; k < pieces.size(); ++k) {
        if (!alive[k]) continue;
        bool merged = true;
        while (merged) {
            merged = false;
            std::vector<uint32_t>& P = pieces[k];
            const size_t m = P.size();
            for (size_t i = 0; i < m && !merged; ++i) {
                const uint32_t a = P[i], b = P[(i + 1) % m];
                auto it = owner.find(key(b, a));
                if (it == owner.end() || it->second == k || !alive[it->second]) continue;
                const std::vector<uint32_t>& Q = pieces[it->second];
                if (m + Q.size() - 2 > static_cast<size_t>(b2_maxPolygonVertices)) continue;
                // Q holds b -> a; the union runs P from b round to a, then Q from a round to b.
                const size_t qa = static_cast<size_t>(std::find(Q.begin(), Q.end(), a) - Q.begin());
                std::vector<uint32_t> U;
                for (size_t s = 0; s < m; ++s)
                    U.push_back(P[(i + 1 + s) % m]);  // b ... a
                for (size_t s = 1; s + 1 < Q.size(); ++s)
                    U.push_back(Q[(qa + s) % Q.size()]);  // after a ... before b
                const size_t u = U.size();
                // Only the corners at a and b change.
                const size_t ia = m - 1, ib = 0;
                if (!turnsLeft(U[(ia + u - 1) % u], U[ia], U[(ia + 1) % u]) ||
                    !turnsLeft(U[(ib + u - 1) % u], U[ib], U[(ib + 1) % u]))
                    continue;
                const uint32_t q = it->second;
                alive[q] = 0;
                owner.erase(key(a, b));
                owner.erase(key(b, a));
                for (size_t s = 0; s < u; ++s)
                    owner[key(U[s], U[(s + 1) % u])] = k;
                P = std::move(U);
                merged = true;
            }
        }
    }
    std::vector<std::vector<uint32_t>> out;
    for (uint32_t k = 0; k < pieces.size(); ++k)
        if (alive[k]) out.push_back(std::move(pieces[k]));
    return out;
}

}  // namespace

ConvexDecomposition ConvexDecomposition::Of(const std::vector<Vec2>& outline) {
    ConvexDecomposition out;
    if (outline.size() > kMaxPoints) {
        out.problem = "an outline of " + std::to_string(outline.size()) + " points (at most " +
                      std::to_string(kMaxPoints) + ")";
        return out;
    }
    for (Vec2 v : outline) {
        if (!std::isfinite(v.x) || !std::isfinite(v.y)) {
            out.problem = "a point that is not a number";
            return out;
        }
    }
    std::vector<Vec2> p = Clean(outline);
    const double area2 = p.size() >= 3 ? Outline::SignedArea2(p) : 0.0;
    if (p.size() < 3 || !(std::fabs(area2) > 2e-6)) {
        out.problem = "an outline of no area";
        return out;
    }
    if (area2 < 0.0) std::reverse(p.begin(), p.end());
    if (Outline::CrossesItself(p)) out.problem = "an outline that crosses or touches itself";

    std::vector<std::vector<Vec2>> candidates;
    if (out.problem.empty() && p.size() <= static_cast<size_t>(b2_maxPolygonVertices) &&
        Convex(p)) {
        candidates.push_back(p);
    } else {
        OutlineTriangles t = Outline::Triangulate(p);
        if (!t.simple && out.problem.empty())
            out.problem = "an outline that crosses or touches itself";
        for (const auto& piece : Merge(p, t.indices)) {
            std::vector<Vec2> v;
            v.reserve(piece.size());
            for (uint32_t i : piece)
                v.push_back(p[i]);
            candidates.push_back(std::move(v));
        }
    }
    for (auto& piece : candidates) {
        if (std::string why = ShapeRules::PolygonProblem(piece); !why.empty()) {
            if (out.problem.empty()) out.problem = "a part too thin for the physics (" + why + ")";
            continue;
        }
        out.pieces.push_back(std::move(piece));
    }
    return out;
}

}  // namespace engine
