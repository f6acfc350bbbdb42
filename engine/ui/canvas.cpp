#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/skeleton_graphic.h"
#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/mask.h"

namespace engine::ui {

void Canvas::SetTargetSize(int width, int height) {
    m_targetWidth = width;
    m_targetHeight = height;
}

int Canvas::targetWidth() const {
    return m_targetWidth > 0 ? m_targetWidth
                             : std::max(1, static_cast<int>(std::lround(m_referenceResolution.x)));
}

int Canvas::targetHeight() const {
    return m_targetHeight > 0 ? m_targetHeight
                              : std::max(1, static_cast<int>(std::lround(m_referenceResolution.y)));
}

float Canvas::scaleFactor() const {
    if (m_uiScaleMode == ScaleMode::ConstantPixelSize)
        return m_scaleFactor > 1e-4f ? m_scaleFactor : 1.0f;
    const float refW = m_referenceResolution.x > 1.0f ? m_referenceResolution.x : 1.0f;
    const float refH = m_referenceResolution.y > 1.0f ? m_referenceResolution.y : 1.0f;
    const float match = std::clamp(m_matchWidthOrHeight, 0.0f, 1.0f);
    const float logW = std::log2(static_cast<float>(targetWidth()) / refW);
    const float logH = std::log2(static_cast<float>(targetHeight()) / refH);
    return std::exp2(logW + (logH - logW) * match);
}

Vec2 Canvas::size() const {
    const float s = scaleFactor();
    return {static_cast<float>(targetWidth()) / s, static_cast<float>(targetHeight()) / s};
}

Transform2D Canvas::CanvasToPixels() const {
    const float s = scaleFactor();
    return Transform2D{s, 0.0f, 0.0f, -s, 0.0f, static_cast<float>(targetHeight())};
}

RectTransform::Node Canvas::RootNode() const {
    const Vec2 sz = size();
    return {RectF{0.0f, 0.0f, sz.x, sz.y}, Transform2D{}};
}

void Canvas::Collect(std::vector<Item>& out) const {
    out.clear();
    if (!gameObject()) return;
    Walk(*gameObject(), RootNode(), false, {}, CanvasToPixels(), out);
}

void Canvas::Walk(const GameObject& object, const RectTransform::Node& node, bool clipped,
                  RectF clip, const Transform2D& toPixels, std::vector<Item>& out) const {
    const Transform2D rectToPixels = toPixels * node.toCanvas;
    const Transform2D model = RectTransform::BoxTransform(node.rect, rectToPixels);
    const Mask* mask = nullptr;
    auto itemHere = [&] {
        Item item;
        item.object = const_cast<GameObject*>(&object);
        item.model = model;
        item.width = node.rect.w;
        item.height = node.rect.h;
        item.clipped = clipped;
        item.clip = clip;
        return item;
    };
    for (const auto& c : object.components()) {
        if (c->destroying() || !c->enabled()) continue;
        if (auto* g = dynamic_cast<Graphic*>(c.get())) {
            Item item = itemHere();
            item.graphic = g;
            out.push_back(item);
        } else if (auto* sk = dynamic_cast<SkeletonGraphic*>(c.get())) {
            Item item = itemHere();
            item.skeleton = sk;
            out.push_back(item);
        } else if (auto* m = dynamic_cast<const Mask*>(c.get()); m && !mask) {
            mask = m;
        }
    }
    if (mask) {
        const RectF bounds = RectTransform::Bounds(node.rect, rectToPixels);
        clip = clipped ? RectF::Intersect(clip, bounds) : bounds;
        clipped = true;
        if (clip.Empty()) return;  // nothing below can show or be hit
        if (mask->m_mode == MaskMode::Iris) {
            Item item = itemHere();  // clipped by the mask itself now
            item.iris = mask;
            mask->HolePixels(&item.holeCenter, &item.holeRadius);
            out.push_back(item);
        }
    }
    for (const GameObject* child : object.children()) {
        if (!child->activeSelf() || child->destroying()) continue;
        if (child->GetComponent<Canvas>()) continue;
        Walk(*child, RectTransform::ChildNode(node, *child), clipped, clip, toPixels, out);
    }
}

void Canvas::Draw(const RenderContext& context) {
    if (!context.list) return;
    if (context.width > 0 && context.height > 0) SetTargetSize(context.width, context.height);
    m_worldToPixels = context.worldToPixels;
    Collect(m_items);
    DrawList& list = *context.list;
    const Transform2D savedView = list.view();
    list.SetView({});
    const float scale = scaleFactor();
    for (const Item& item : m_items) {
        if (item.iris) {
            item.iris->DrawCover(list, item.clip, item.holeCenter, item.holeRadius);
            continue;
        }
        if (item.clipped) list.PushClipRect(item.clip, false);
        if (item.skeleton) {
            item.skeleton->DrawInRect(list, RectF{0.0f, 0.0f, item.width, item.height},
                                      Color::White(), item.model, context.text);
            if (item.clipped) list.PopClipRect();
            continue;
        }
        GraphicContext g;
        g.list = &list;
        g.render = &context;
        g.model = item.model;
        g.width = item.width;
        g.height = item.height;
        g.scale = scale;
        item.graphic->DrawGraphic(g);
        if (item.clipped) list.PopClipRect();
    }
    list.SetView(savedView);
}

bool Canvas::ItemContains(const Item& item, Point2 pixel) {
    if (item.clipped && !item.clip.Contains(pixel.x, pixel.y)) return false;
    auto inverse = item.model.Inverse();
    if (!inverse) return false;
    const Point2 p = inverse->Apply(pixel);
    if (!(p.x >= 0.0f && p.y >= 0.0f && p.x < item.width && p.y < item.height)) return false;
    if (item.iris) {
        const float dx = pixel.x - item.holeCenter.x, dy = pixel.y - item.holeCenter.y;
        return dx * dx + dy * dy >= item.holeRadius * item.holeRadius;
    }
    return true;
}

Canvas::Hit Canvas::Raycast(Point2 pixel) const {
    Collect(m_items);
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it) {
        if (it->skeleton || (it->graphic && !it->graphic->m_raycastTarget)) continue;
        if (ItemContains(*it, pixel)) return {it->object, it->graphic};
    }
    return {};
}

}  // namespace engine::ui
