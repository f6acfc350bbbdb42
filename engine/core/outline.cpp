#include "engine/core/outline.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

struct P {
    double x, y;
    bool operator==(const P&) const = default;
};

double Cross(P o, P a, P b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Inclusive of the boundary: a reflex point touching a candidate ear blocks it, which keeps
// the result valid for outlines that touch themselves at a point.
bool InTriangle(P p, P a, P b, P c) {
    return Cross(a, b, p) >= 0.0 && Cross(b, c, p) >= 0.0 && Cross(c, a, p) >= 0.0;
}

// A uniform grid over the outline's box; each cell lists what was put in it by index.
class Grid {
  public:
    Grid(const std::vector<P>& pts, size_t items) {
        double minX = pts[0].x, maxX = minX, minY = pts[0].y, maxY = minY;
        for (const P& p : pts) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
        m_side = std::max<int>(1, static_cast<int>(std::sqrt(static_cast<double>(items) / 2.0)));
        m_x0 = minX;
        m_y0 = minY;
        m_cellW = std::max((maxX - minX) / m_side, 1e-12);
        m_cellH = std::max((maxY - minY) / m_side, 1e-12);
        m_cells.resize(static_cast<size_t>(m_side) * static_cast<size_t>(m_side));
    }
    int CellX(double x) const {
        return std::clamp(static_cast<int>((x - m_x0) / m_cellW), 0, m_side - 1);
    }
    int CellY(double y) const {
        return std::clamp(static_cast<int>((y - m_y0) / m_cellH), 0, m_side - 1);
    }
    std::vector<uint32_t>& Cell(int cx, int cy) {
        return m_cells[static_cast<size_t>(cy) * static_cast<size_t>(m_side) +
                       static_cast<size_t>(cx)];
    }
    // Calls `visit` with every item of the cells the box touches; stops when it returns true.
    template <class F>
    bool AnyIn(double x0, double y0, double x1, double y1, F&& visit) {
        const int ax = CellX(x0), bx = CellX(x1), ay = CellY(y0), by = CellY(y1);
        for (int cy = ay; cy <= by; ++cy)
            for (int cx = ax; cx <= bx; ++cx)
                for (uint32_t item : Cell(cx, cy))
                    if (visit(item)) return true;
        return false;
    }
    void Add(uint32_t item, double x0, double y0, double x1, double y1) {
        const int ax = CellX(x0), bx = CellX(x1), ay = CellY(y0), by = CellY(y1);
        for (int cy = ay; cy <= by; ++cy)
            for (int cx = ax; cx <= bx; ++cx)
                Cell(cx, cy).push_back(item);
    }

  private:
    int m_side = 1;
    double m_x0 = 0, m_y0 = 0, m_cellW = 1, m_cellH = 1;
    std::vector<std::vector<uint32_t>> m_cells;
};

bool ToPoints(std::span<const Vec2> in, std::vector<P>& out) {
    out.reserve(in.size());
    for (const Vec2& v : in) {
        if (!std::isfinite(v.x) || !std::isfinite(v.y)) return false;
        out.push_back({v.x, v.y});
    }
    return true;
}

int Sign(double v) {
    return (v > 0.0) - (v < 0.0);
}

bool OnSegment(P a, P b, P p) {
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
           p.y <= std::max(a.y, b.y);
}

bool SegmentsMeet(P a, P b, P c, P d) {
    const int d1 = Sign(Cross(a, b, c)), d2 = Sign(Cross(a, b, d));
    const int d3 = Sign(Cross(c, d, a)), d4 = Sign(Cross(c, d, b));
    if (d1 * d2 < 0 && d3 * d4 < 0) return true;
    return (d1 == 0 && OnSegment(a, b, c)) || (d2 == 0 && OnSegment(a, b, d)) ||
           (d3 == 0 && OnSegment(c, d, a)) || (d4 == 0 && OnSegment(c, d, b));
}

}  // namespace

double Outline::SignedArea2(std::span<const Vec2> points) {
    double sum = 0.0;
    const size_t n = points.size();
    for (size_t i = 0; i < n; ++i) {
        const Vec2 a = points[i], b = points[(i + 1) % n];
        sum += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    return sum;
}

OutlineTriangles Outline::Triangulate(std::span<const Vec2> points) {
    OutlineTriangles out;
    const size_t n = points.size();
    std::vector<P> pts;
    if (n < 3 || !ToPoints(points, pts)) return out;
    const double area = SignedArea2(points);
    if (!(std::fabs(area) > 0.0)) return out;

    // A ring of the points, counter-clockwise whatever the input's winding.
    std::vector<uint32_t> prev(n), next(n);
    for (size_t i = 0; i < n; ++i) {
        const size_t after = area > 0.0 ? (i + 1) % n : (i + n - 1) % n;
        next[i] = static_cast<uint32_t>(after);
        prev[after] = static_cast<uint32_t>(i);
    }
    auto turn = [&](uint32_t v) { return Cross(pts[prev[v]], pts[v], pts[next[v]]); };
    // Only reflex (or straight) points can lie inside a candidate ear; they sit in a grid,
    // and such a point only ever turns convex as ears go, so the grid needs marks, not
    // removals.
    std::vector<char> reflex(n, 0);
    size_t reflexCount = 0;
    for (uint32_t v = 0; v < n; ++v)
        if (turn(v) <= 0.0) reflex[v] = 1, ++reflexCount;
    Grid grid(pts, std::max<size_t>(reflexCount, 1));
    for (uint32_t v = 0; v < n; ++v)
        if (reflex[v]) grid.Add(v, pts[v].x, pts[v].y, pts[v].x, pts[v].y);

    out.indices.reserve((n - 2) * 3);
    size_t remaining = n;
    uint32_t v = 0;
    size_t misses = 0;
    auto removeVertex = [&](uint32_t b) {
        next[prev[b]] = next[b];
        prev[next[b]] = prev[b];
        --remaining;
        for (uint32_t side : {prev[b], next[b]})
            if (reflex[side] && turn(side) > 0.0) reflex[side] = 0;
    };
    while (remaining > 3) {
        const uint32_t a = prev[v], c = next[v];
        const P pa = pts[a], pb = pts[v], pc = pts[c];
        const double t = Cross(pa, pb, pc);
        if (t == 0.0) {
            // On a line with its neighbours, or a repeated point: no area to lose.
            removeVertex(v);
            v = a;
            misses = 0;
            continue;
        }
        bool ear = false;
        if (t > 0.0) {
            ear = !grid.AnyIn(std::min({pa.x, pb.x, pc.x}), std::min({pa.y, pb.y, pc.y}),
                              std::max({pa.x, pb.x, pc.x}), std::max({pa.y, pb.y, pc.y}),
                              [&](uint32_t k) {
                                  if (!reflex[k] || k == a || k == v || k == c) return false;
                                  const P p = pts[k];
                                  if (p == pa || p == pb || p == pc) return false;
                                  return InTriangle(p, pa, pb, pc);
                              });
        }
        // A whole lap without an ear: the outline is not simple. Clip anyway so that this
        // ends and still covers about the right area.
        if (ear || misses > remaining) {
            if (!ear) out.simple = false;
            if (t > 0.0) {
                out.indices.push_back(a);
                out.indices.push_back(v);
                out.indices.push_back(c);
            }
            removeVertex(v);
            v = a;
            misses = 0;
        } else {
            ++misses;
            v = c;
        }
    }
    const uint32_t a = prev[v], c = next[v];
    if (Cross(pts[a], pts[v], pts[c]) > 0.0) {
        out.indices.push_back(a);
        out.indices.push_back(v);
        out.indices.push_back(c);
    }
    return out;
}

bool Outline::CrossesItself(std::span<const Vec2> points) {
    const size_t n = points.size();
    std::vector<P> pts;
    if (n < 3 || !ToPoints(points, pts)) return false;
    Grid grid(pts, n);
    for (uint32_t e = 0; e < n; ++e) {
        const P a = pts[e], b = pts[(e + 1) % n];
        const double x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
        const double y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
        const bool meets = grid.AnyIn(x0, y0, x1, y1, [&](uint32_t f) {
            // Neighbouring edges share a point by construction.
            if ((f + 1) % n == e || (e + 1) % n == f) return false;
            return SegmentsMeet(a, b, pts[f], pts[(f + 1) % n]);
        });
        if (meets) return true;
        grid.Add(e, x0, y0, x1, y1);
    }
    return false;
}

}  // namespace engine
