#pragma once

// Draws DrawLists into an SDL2 window through SDL_Renderer (SDL_RenderGeometryRaw, straight
// from the list's own vertex and index arrays; see sdl_batch_plan.h).
//
// The game is laid out in a fixed design resolution (the size passed to BeginFrame). The
// window may be any size: the design viewport is scaled uniformly to fit and centred, with
// black bars on the remaining sides (letterboxing). Resizing needs no call: every BeginFrame
// re-reads the drawable size. Pointer input must go through WindowToDesign /
// NormalizedToDesign so taps land where the player sees things.
//
// Textures are uploaded from the TextureStore the first time a command uses them and again
// when their revision changes; GPU copies of removed textures are freed at EndFrame.
// SDL_Renderer draws no edge anti-aliasing of its own; we ask for multisampling where the
// driver offers it.
//
// Main thread only (SDL's rule). Create after nothing else; SDL's video subsystem is
// initialised and released by this class (reference counted by SDL, so other users of SDL
// keep working). Not used by tests: it needs a display.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/image.h"
#include "engine/render/point2.h"
#include "engine/render/rect_f.h"
#include "engine/render/render_backend.h"
#include "engine/render/texture_store.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

struct SdlBackendDef {
    std::string title = "ballrun";
    int window_width = 1280;  // Window size in screen coordinates.
    int window_height = 720;
    bool resizable = true;
    bool vsync = true;
    bool high_dpi = true;  // Render at the display's pixel density.
    // Samples per pixel asked of OpenGL-based renderers; 0 turns multisampling off. Two by
    // default: a low-end phone's GPU pays four in fill rate at full resolution.
    int msaa_samples = 2;
    bool hidden = false;  // For screenshot tools.
};

class SdlBackend final : public RenderBackend {
  public:
    // nullptr (and `error`) when no window or renderer can be made. `textures` may be null
    // and must outlive the backend.
    static std::unique_ptr<SdlBackend> Create(const SdlBackendDef& def,
                                              const TextureStore* textures,
                                              std::string* error = nullptr);
    ~SdlBackend() override;

    void BeginFrame(int width, int height, Color clear) override;
    void Submit(const DrawList& list) override;
    void EndFrame() override;
    bool IsWindowed() const override { return true; }

    SDL_Window* window() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }

    // The design viewport inside the drawable, in output pixels (as of the last BeginFrame).
    RectF viewport() const { return viewport_; }
    // Window coordinates (SDL mouse events) to design pixels. Points in the bars map outside
    // 0..design size, so callers can ignore them.
    Point2 WindowToDesign(float window_x, float window_y) const;
    // SDL finger events report 0..1 across the window.
    Point2 NormalizedToDesign(float nx, float ny) const;

    // Copies the design viewport of the frame being drawn, at output resolution. Call after
    // the last Submit and before EndFrame (after presenting, the back buffer is undefined).
    bool ReadPixels(Image* out, std::string* error = nullptr);

    void SetVsync(bool on);
    // Drops every GPU texture (after the graphics context was lost); they re-upload lazily.
    void ReleaseTextures();

  private:
    struct GpuTexture {
        SDL_Texture* texture = nullptr;
        std::uint64_t revision = 0;
        int width = 0;
        int height = 0;
    };

    SdlBackend(SDL_Window* window, SDL_Renderer* renderer, const TextureStore* textures);
    SDL_Texture* Texture(TextureId id);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    const TextureStore* textures_ = nullptr;
    std::unordered_map<TextureId, GpuTexture> gpu_textures_;
    RectF viewport_;
    float scale_ = 1.0f;
    int design_width_ = 0;
    int design_height_ = 0;
    float pixels_per_point_x_ = 1.0f;
    float pixels_per_point_y_ = 1.0f;
    int window_w_ = 1;
    int window_h_ = 1;
    struct Buffers;  // the batch plan, kept between frames
    std::unique_ptr<Buffers> buffers_;
};

}  // namespace engine
