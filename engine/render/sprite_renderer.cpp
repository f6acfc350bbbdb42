#include "engine/render/sprite_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/object_transform.h"
#include "engine/render/render_system.h"
#include "engine/render/texture_store.h"

namespace engine {

TextureId SpriteRenderer::Resolve(const RenderContext& context) {
    if (!context.textures) return kNoTexture;
    // Ids are never reused, so a cached id is right until its texture is removed.
    if (m_texture != kNoTexture && m_resolvedName == sprite &&
        context.textures->revision(m_texture))
        return m_texture;
    m_resolvedName = sprite;
    m_texture = context.textures->Find(sprite);
    if (m_texture == kNoTexture)
        if (RenderSystem* system = RenderSystem::Current()) m_texture = system->Texture(sprite);
    if (m_texture == kNoTexture && !m_warned) {
        m_warned = true;
        Log::Warn("SpriteRenderer on '", gameObject()->name(), "': no texture named '", sprite,
                  "'");
    }
    return m_texture;
}

bool SpriteRenderer::WorldBounds(RectF* out) {
    if (!gameObject()) return false;
    // A sliced sprite mirrors about its pivot: the box holds both sides of it.
    const float w =
        std::max(size.x, 0.0f) * std::max(std::fabs(pivot.x), std::fabs(1.0f - pivot.x));
    const float h =
        std::max(size.y, 0.0f) * std::max(std::fabs(pivot.y), std::fabs(1.0f - pivot.y));
    const RectF rect{-w, -h, 2.0f * w, 2.0f * h};
    *out = ObjectToWorld(*gameObject()).ApplyToBox(rect);
    return true;
}

void SpriteRenderer::Draw(const RenderContext& context) {
    if (!context.list || !gameObject()) return;
    const float w = size.x, h = size.y;
    if (!(w > 0.0f && h > 0.0f)) return;
    // The texture's rows run top to bottom while the world's y runs up, so the quad is laid
    // out in a y-down local frame: its top edge at the smaller y.
    const Transform2D model = ObjectToWorld(*gameObject()) * Transform2D::Scale(1.0f, -1.0f);
    const RectF rect{-pivot.x * w, -(1.0f - pivot.y) * h, w, h};

    if (sprite.empty()) {
        context.list->FillRect(rect, color, model);
        return;
    }
    const TextureId texture = Resolve(context);
    if (texture == kNoTexture) return;
    const Image* image = context.textures->Get(texture);
    if (!image || image->empty()) return;
    const float tw = static_cast<float>(image->width());
    const float th = static_cast<float>(image->height());
    RectF uv{0.0f, 0.0f, 1.0f, 1.0f};
    if (!region.Empty()) uv = {region.x / tw, region.y / th, region.w / tw, region.h / th};

    if (drawMode == SpriteDrawMode::Sliced) {
        NineSliceDef slice;
        slice.texture = texture;
        slice.rect = rect;
        slice.uv = uv;
        slice.border_uv = {border.left / tw, border.top / th, border.right / tw,
                           border.bottom / th};
        const float ppu = std::max(pixelsPerUnit, 1e-3f);
        slice.border = {border.left / ppu, border.top / ppu, border.right / ppu,
                        border.bottom / ppu};
        slice.tint = color;
        slice.fill_center = fillCenter;
        // Nine-slice has no flip of its own: mirror the quad about the pivot instead.
        const Transform2D flip = Transform2D::Scale(flipX ? -1.0f : 1.0f, flipY ? -1.0f : 1.0f);
        context.list->DrawNineSlice(slice, model * flip);
        return;
    }
    SpriteDef def;
    def.texture = texture;
    def.rect = rect;
    def.uv = uv;
    def.flip_x = flipX;
    def.flip_y = flipY;
    def.tint = color;
    context.list->DrawSprite(def, model);
}

}  // namespace engine
