#include "engine/render/sdl_backend.h"

#include "engine/render/sdl_batch_plan.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {
namespace {

void SetError(std::string* error, std::string message) {
    if (error) *error = std::move(message);
}

SDL_Color ToSdl(Color c) {
    const Rgba8 p = c.ToRGBA8();
    return SDL_Color{p.r, p.g, p.b, p.a};
}

}  // namespace

struct SdlBackend::Buffers {
    std::vector<SdlBatch> batches;
};

std::unique_ptr<SdlBackend> SdlBackend::Create(const SdlBackendDef& def,
                                               const TextureStore* textures, std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        SetError(error, std::string("SDL video init failed: ") + SDL_GetError());
        return nullptr;
    }
    Uint32 flags = 0;
    if (def.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (def.high_dpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    if (def.hidden) flags |= SDL_WINDOW_HIDDEN;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");

    // Multisampling is a property of the GL context, fixed when the window's renderer is
    // made; if the driver refuses it we try again without.
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::string last_error;
    for (int attempt = 0; attempt < 2 && !renderer; ++attempt) {
        const int samples = attempt == 0 ? std::max(def.msaa_samples, 0) : 0;
        if (attempt == 1 && def.msaa_samples <= 0) break;
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
        window =
            SDL_CreateWindow(def.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             std::max(def.window_width, 1), std::max(def.window_height, 1), flags);
        if (!window) {
            last_error = std::string("cannot create window: ") + SDL_GetError();
            continue;
        }
        const Uint32 accel = SDL_RENDERER_ACCELERATED | (def.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
        renderer = SDL_CreateRenderer(window, -1, accel);
        if (!renderer) {
            last_error = std::string("cannot create renderer: ") + SDL_GetError();
            SDL_DestroyWindow(window);
            window = nullptr;
        }
    }
    if (!renderer) {
        // No GPU path at all (remote desktops, bare X servers): SDL's software renderer still
        // gives a working, if slower, game.
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
        window =
            SDL_CreateWindow(def.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             std::max(def.window_width, 1), std::max(def.window_height, 1), flags);
        renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
        if (!renderer) {
            if (window) SDL_DestroyWindow(window);
            SetError(error, last_error.empty() ? std::string(SDL_GetError()) : last_error);
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return nullptr;
        }
    }
    return std::unique_ptr<SdlBackend>(new SdlBackend(window, renderer, textures));
}

SdlBackend::SdlBackend(SDL_Window* window, SDL_Renderer* renderer, const TextureStore* textures)
    : window_(window),
      renderer_(renderer),
      textures_(textures),
      buffers_(std::make_unique<Buffers>()) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SdlBackend::~SdlBackend() {
    ReleaseTextures();
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlBackend::ReleaseTextures() {
    for (auto& [id, gpu] : gpu_textures_)
        SDL_DestroyTexture(gpu.texture);
    gpu_textures_.clear();
}

void SdlBackend::SetVsync(bool on) {
    SDL_RenderSetVSync(renderer_, on ? 1 : 0);
}

void SdlBackend::BeginFrame(int width, int height, Color clear) {
    design_width_ = std::max(width, 1);
    design_height_ = std::max(height, 1);
    int out_w = 1;
    int out_h = 1;
    if (SDL_GetRendererOutputSize(renderer_, &out_w, &out_h) != 0 || out_w <= 0 || out_h <= 0) {
        out_w = design_width_;
        out_h = design_height_;
    }
    SDL_GetWindowSize(window_, &window_w_, &window_h_);
    window_w_ = std::max(window_w_, 1);
    window_h_ = std::max(window_h_, 1);
    pixels_per_point_x_ = static_cast<float>(out_w) / static_cast<float>(window_w_);
    pixels_per_point_y_ = static_cast<float>(out_h) / static_cast<float>(window_h_);

    scale_ = std::min(static_cast<float>(out_w) / static_cast<float>(design_width_),
                      static_cast<float>(out_h) / static_cast<float>(design_height_));
    const float vw = static_cast<float>(design_width_) * scale_;
    const float vh = static_cast<float>(design_height_) * scale_;
    // Whole-pixel offsets keep the bars' edges crisp.
    viewport_ = RectF{std::floor((static_cast<float>(out_w) - vw) * 0.5f),
                      std::floor((static_cast<float>(out_h) - vh) * 0.5f), vw, vh};

    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const SDL_Color c = ToSdl(clear);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    const SDL_FRect area{viewport_.x, viewport_.y, viewport_.w, viewport_.h};
    SDL_RenderFillRectF(renderer_, &area);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SDL_Texture* SdlBackend::Texture(TextureId id) {
    if (id == kNoTexture || !textures_) return nullptr;
    const Image* image = textures_->Get(id);
    if (!image || image->empty()) return nullptr;
    const std::uint64_t revision = textures_->revision(id);
    GpuTexture& gpu = gpu_textures_[id];
    if (gpu.texture && gpu.revision == revision) return gpu.texture;
    if (gpu.texture && (gpu.width != image->width() || gpu.height != image->height())) {
        SDL_DestroyTexture(gpu.texture);
        gpu.texture = nullptr;
    }
    if (!gpu.texture) {
        gpu.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                        image->width(), image->height());
        if (!gpu.texture) {
            gpu_textures_.erase(id);
            return nullptr;
        }
        SDL_SetTextureBlendMode(gpu.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(gpu.texture, SDL_ScaleModeLinear);
        gpu.width = image->width();
        gpu.height = image->height();
    }
    SDL_UpdateTexture(gpu.texture, nullptr, image->pixels().data(), image->width() * 4);
    gpu.revision = revision;
    return gpu.texture;
}

void SdlBackend::Submit(const DrawList& list) {
    const std::vector<DrawVertex>& verts = list.vertices();
    if (list.commands().empty() || verts.empty()) return;
    SdlBatchPlan::Build(list, buffers_->batches);

    // The list stays in design pixels: SDL's viewport and scale put them in the window.
    SDL_RenderSetScale(renderer_, 1.0f, 1.0f);
    const SDL_Rect port{static_cast<int>(viewport_.x), static_cast<int>(viewport_.y),
                        static_cast<int>(std::ceil(viewport_.w)),
                        static_cast<int>(std::ceil(viewport_.h))};
    SDL_RenderSetViewport(renderer_, &port);
    SDL_RenderSetScale(renderer_, scale_, scale_);
    static_assert(sizeof(Rgba8) == sizeof(SDL_Color));
    const DrawVertex& first = verts.front();
    const auto stride = static_cast<int>(sizeof(DrawVertex));
    const auto* color = reinterpret_cast<const SDL_Color*>(&first.rgba);
    const int vertexCount = static_cast<int>(verts.size());
    const std::uint32_t* indices = list.indices().data();
    for (const SdlBatch& b : buffers_->batches) {
        if (b.clipped) {
            const int x0 = static_cast<int>(std::lround(b.clip.x));
            const int y0 = static_cast<int>(std::lround(b.clip.y));
            const SDL_Rect clip{x0, y0,
                                std::max(static_cast<int>(std::lround(b.clip.Right())) - x0, 0),
                                std::max(static_cast<int>(std::lround(b.clip.Bottom())) - y0, 0)};
            if (clip.w == 0 || clip.h == 0) continue;
            SDL_RenderSetClipRect(renderer_, &clip);
        } else {
            SDL_RenderSetClipRect(renderer_, nullptr);
        }
        SDL_RenderGeometryRaw(renderer_, Texture(b.texture), &first.x, stride, color, stride,
                              &first.u, stride, vertexCount, indices + b.first_index,
                              static_cast<int>(b.index_count), sizeof(std::uint32_t));
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderSetScale(renderer_, 1.0f, 1.0f);
    SDL_RenderSetViewport(renderer_, nullptr);
}

bool SdlBackend::ReadPixels(Image* out, std::string* error) {
    if (!out) return false;
    const SDL_Rect rect{static_cast<int>(viewport_.x), static_cast<int>(viewport_.y),
                        static_cast<int>(std::lround(viewport_.w)),
                        static_cast<int>(std::lround(viewport_.h))};
    if (rect.w <= 0 || rect.h <= 0) {
        SetError(error, "no frame to read");
        return false;
    }
    Image image(rect.w, rect.h);
    if (SDL_RenderReadPixels(renderer_, &rect, SDL_PIXELFORMAT_RGBA32, image.pixels().data(),
                             rect.w * 4) != 0) {
        SetError(error, std::string("cannot read pixels: ") + SDL_GetError());
        return false;
    }
    *out = std::move(image);
    return true;
}

void SdlBackend::EndFrame() {
    SDL_RenderPresent(renderer_);
    for (auto it = gpu_textures_.begin(); it != gpu_textures_.end();) {
        if (!textures_ || !textures_->Get(it->first)) {
            SDL_DestroyTexture(it->second.texture);
            it = gpu_textures_.erase(it);
        } else {
            ++it;
        }
    }
}

Point2 SdlBackend::WindowToDesign(float window_x, float window_y) const {
    const float px = window_x * pixels_per_point_x_;
    const float py = window_y * pixels_per_point_y_;
    return Point2{(px - viewport_.x) / scale_, (py - viewport_.y) / scale_};
}

Point2 SdlBackend::NormalizedToDesign(float nx, float ny) const {
    return WindowToDesign(nx * static_cast<float>(window_w_), ny * static_cast<float>(window_h_));
}

}  // namespace engine
