#pragma once
// Draws the loaded scenes every frame (EngineSystem::Render, after LateUpdate).
//
// Owns the TextureStore, the TextRenderer and the backend the app chose:
//   Software  draws into an Image (headless runs, tests, screenshots without a window)
//   Window    an SDL window (SdlBackend); if it cannot be made, Software is used instead
//   None      builds nothing and draws nothing (simulation, replays); Screenshot still works
// The target is the design resolution (`width` × `height`); the window letterboxes it and
// Camera::SetTargetSize is told about it, so every camera's maths uses the same frame.
//
// A frame: clear to Camera::main()'s background (the def's colour when there is no camera);
// world renderers of all loaded scenes through the main camera's view (none without a
// camera), sorted by (sortingLayer, sortingOrder, z farther first, creation order); then
// screen renderers in target pixels sorted by (sortingLayer, sortingOrder, creation order).
// Only active, enabled renderers draw. Each renderer starts with its pass's view and no clip
// left over from the one before.
//
// Input mapping: WindowToTarget / NormalizedToTarget turn SDL window or finger coordinates
// into target pixels (identity-like without a window), for the input system.
//
// Main thread only. Textures and text must not be used after the system is destroyed.

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/engine_system.h"
#include "engine/render/color.h"
#include "engine/render/draw_list.h"
#include "engine/render/image.h"
#include "engine/render/point2.h"
#include "engine/render/render_backend.h"
#include "engine/render/sdl_backend.h"
#include "engine/render/text_renderer.h"
#include "engine/render/texture_store.h"

namespace engine {

class Camera;
class SoftwareBackend;

enum class RenderOutput { None, Software, Window };

struct RenderSystemDef {
    RenderOutput output = RenderOutput::Software;
    int width = 1280;  // target (design) pixels
    int height = 720;
    Color clearWithoutCamera = Color::Black();
    SdlBackendDef window;  // Window only; its size is the initial window size
    TextRendererDef text;
};

struct RenderStats {
    int worldRenderers = 0;
    int screenRenderers = 0;
    int culled = 0;  // world renderers left out: their box lies outside the view
    int commands = 0;
};

class RenderSystem : public EngineSystem {
  public:
    explicit RenderSystem(RenderSystemDef def = {});
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    // The current Engine's render system, or null.
    static RenderSystem* Current();

    void Render() override;
    // Builds and presents one frame now (what Render does; tools and tests without an Engine).
    void RenderFrame();

    // Writes the current frame as a PNG: the last frame drawn (one is drawn first if none
    // was yet). Window: the frame is presented once more to read it back, at the window's
    // output resolution. None: the frame is rasterised in software. Do not call from inside
    // the render phase.
    bool Screenshot(const std::string& path, std::string* error = nullptr);

    // A texture by name: the store's, else the PNG resource "textures/NAME.png" loaded once
    // (a failure is remembered and logged once). kNoTexture when there is none.
    TextureId Texture(std::string_view name);

    TextureStore& textures() { return m_textures; }
    TextRenderer& text() { return *m_text; }
    RenderBackend* backend() { return m_backend.get(); }
    RenderOutput output() const { return m_output; }
    int width() const { return m_def.width; }
    int height() const { return m_def.height; }
    // The software backend's last frame; null for other outputs or before the first frame.
    const Image* frame() const;
    const RenderStats& lastStats() const { return m_stats; }
    // The last frame's draw list (what a backend is handed).
    const DrawList& drawList() const { return m_list; }

    Point2 WindowToTarget(float windowX, float windowY) const;
    Point2 NormalizedToTarget(float nx, float ny) const;

  private:
    void BuildFrame();
    void Present(RenderBackend& backend, Image* readBack);

    RenderSystemDef m_def;
    RenderOutput m_output = RenderOutput::Software;
    TextureStore m_textures;
    std::unique_ptr<TextRenderer> m_text;
    std::unique_ptr<RenderBackend> m_backend;
    SoftwareBackend* m_software = nullptr;
    SdlBackend* m_window = nullptr;
    DrawList m_list;
    Color m_clear;
    bool m_haveFrame = false;
    bool m_inRender = false;
    RenderStats m_stats;
    std::set<std::string, std::less<>> m_missingTextures;
};

}  // namespace engine
