#pragma once
// An interface picture: a flat colour (optionally a rounded rectangle, for flat vector art)
// or a sprite tinted by the colour.
//
// Types: Simple stretches the sprite over the rect (preserveAspect fits it, centred);
// Sliced keeps m_border (sprite pixels, [left, bottom, right, top]) at one canvas unit per
// sprite pixel and stretches the middle; Filled shows the fraction m_fillAmount (0..1) of
// the picture: Horizontal from the left (origin 0) or right (1), Vertical from the bottom
// (0) or top (1), Radial90 from a corner (0 bottom-left, 1 top-left, 2 top-right,
// 3 bottom-right), Radial180 from an edge's middle (0 bottom, 1 left, 2 top, 3 right),
// Radial360 around the centre starting at the bottom (0), right (1), top (2) or left (3),
// clockwise on screen unless m_fillClockwise is false. Tiled draws as Simple.
//
// Sprites come from textures by name (m_sprite), resolved at Awake (and again at draws
// until found) through the store given to SetTextureSource, the engine's RenderSystem
// (which also loads "textures/NAME.png" resources) or the render context's store.
// Corner radii apply to sprite-less images only.

#include <string>
#include <vector>

#include "engine/render/texture_store.h"
#include "engine/ui/graphic.h"
#include "engine/ui/sprite.h"

namespace engine::ui {

enum class ImageType { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

class Image : public Graphic {
  public:
    std::string m_sprite;  // texture name in the TextureStore
    ImageType m_type = ImageType::Simple;
    FillMethod m_fillMethod = FillMethod::Radial360;
    int m_fillOrigin = 0;
    float m_fillAmount = 1.0f;
    bool m_fillClockwise = true;
    bool m_preserveAspect = false;
    float m_cornerRadius = 0.0f;  // canvas units
    std::vector<float> m_border;  // sliced borders in sprite pixels: left, bottom, right, top

    const Sprite& sprite() const { return m_spriteData; }
    // The sprite m_sprite names, looked up now if it changed (invalid when not found).
    const Sprite& ResolvedSprite() {
        Resolve(s_textures);
        return m_spriteData;
    }
    void SetSprite(const Sprite& sprite);
    void SetFillAmount(float amount);
    float fillAmount() const { return m_fillAmount; }
    // Sizes the rect to the sprite's pixel size (anchors collapse onto anchorMin), adding a
    // RectTransform when the object has none. Nothing happens without a valid sprite.
    void SetNativeSize();

    // A store to look sprite names up in before the render system's (tools, tests). May be
    // null; must outlive the images or be reset.
    static void SetTextureSource(TextureStore* store) { s_textures = store; }
    static TextureStore* textureSource() { return s_textures; }

    void Awake() override;
    void DrawGraphic(const GraphicContext& context) override;

  private:
    bool Resolve(const TextureStore* store);
    void DrawFilled(const GraphicContext& g, const RectF& rect, Color color) const;
    void DrawPart(const GraphicContext& g, const RectF& full, const RectF& part, Color color) const;

    Sprite m_spriteData;
    std::string m_resolvedName;
    static inline TextureStore* s_textures = nullptr;
};

}  // namespace engine::ui
