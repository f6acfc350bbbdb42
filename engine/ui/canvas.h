#pragma once
// The root of an interface tree, drawn in screen space after the world.
//
// Scaling: with ScaleWithScreenSize (default) the canvas is `referenceResolution` units
// across, blended between matching the target's width (match 0) and height (match 1) as
// s = 2^lerp(log2(W / refW), log2(H / refH), match), so the canvas is W / s by H / s units.
// ConstantPixelSize uses m_scaleFactor as s. Canvas units are y up from the bottom-left
// corner; target pixels are y down from the top-left.
//
// Render modes: ScreenSpaceOverlay and ScreenSpaceCamera both draw over the whole target;
// in camera mode the canvas also remembers the world camera of the frame it was drawn in
// (WorldToPixels), so interface objects can follow world objects.
//
// Draw walks the child tree in sibling order, skipping inactive objects, disabled graphics
// and child objects that have a Canvas of their own (those draw themselves). A rect Mask
// clips its subtree to its rect; an iris Mask draws its cover after its object's own
// graphics and before its children. Collect/Raycast walk the same tree in the same order,
// so hit testing matches what is on screen. A SkeletonGraphic draws in its object's rect
// between the graphics around it and is never hit. Draw runs in the render phase; the rest may
// run any time on the main thread.

#include <vector>

#include "engine/core/vec2.h"
#include "engine/render/renderer.h"
#include "engine/ui/rect_transform.h"

namespace engine {
class SkeletonGraphic;
}

namespace engine::ui {

class Graphic;
class Mask;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1 };
enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

class Canvas : public Renderer {
  public:
    RenderMode m_renderMode = RenderMode::ScreenSpaceOverlay;
    ScaleMode m_uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vec2 m_referenceResolution{1080.0f, 1920.0f};
    float m_matchWidthOrHeight = 0.0f;
    float m_scaleFactor = 1.0f;  // ConstantPixelSize only

    // One thing to draw (a graphic, or an iris mask's cover), in draw order.
    struct Item {
        GameObject* object = nullptr;
        Graphic* graphic = nullptr;
        const Mask* iris = nullptr;
        SkeletonGraphic* skeleton = nullptr;  // drawn only, never hit
        Transform2D model;                    // box to target pixels, see GraphicContext
        float width = 0.0f;
        float height = 0.0f;
        bool clipped = false;
        RectF clip;         // target pixels
        Point2 holeCenter;  // iris only, target pixels
        float holeRadius = 0.0f;
    };
    struct Hit {
        GameObject* object = nullptr;  // null: nothing under the point
        Graphic* graphic = nullptr;    // null when an iris cover was hit
    };

    RenderSpace space() const override { return RenderSpace::Screen; }
    void Draw(const RenderContext& context) override;

    void SetRenderMode(RenderMode mode) { m_renderMode = mode; }
    // The size laid out for; Draw sets it from the target. Before the first Draw it is the
    // reference resolution.
    void SetTargetSize(int width, int height);
    int targetWidth() const;
    int targetHeight() const;
    float scaleFactor() const;
    Vec2 size() const;  // canvas units
    Transform2D CanvasToPixels() const;
    RectTransform::Node RootNode() const;
    // Through the camera of the last frame drawn (identity before any).
    Point2 WorldToPixels(Vec2 world) const { return m_worldToPixels.Apply({world.x, world.y}); }

    void Collect(std::vector<Item>& out) const;
    // The topmost raycast target (or iris cover outside its hole) under `pixel`.
    Hit Raycast(Point2 pixel) const;
    static bool ItemContains(const Item& item, Point2 pixel);

  private:
    void Walk(const GameObject& object, const RectTransform::Node& node, bool clipped, RectF clip,
              const Transform2D& toPixels, std::vector<Item>& out) const;

    int m_targetWidth = 0;
    int m_targetHeight = 0;
    Transform2D m_worldToPixels;
    mutable std::vector<Item> m_items;  // reused between frames
};

}  // namespace engine::ui
