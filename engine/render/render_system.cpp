#include "engine/render/render_system.h"

#include <algorithm>
#include <vector>

#include "engine/content/asset_bundle.h"
#include "engine/content/resources.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/render/camera.h"
#include "engine/render/null_backend.h"
#include "engine/render/png_io.h"
#include "engine/render/renderer.h"
#include "engine/render/software_backend.h"
#include "engine/render/sprite_mask.h"

namespace engine {
namespace {

struct Entry {
    Renderer* renderer = nullptr;
    float z = 0.0f;
};

}  // namespace

RenderSystem::RenderSystem(RenderSystemDef def) : m_def(std::move(def)) {
    m_def.width = std::max(m_def.width, 1);
    m_def.height = std::max(m_def.height, 1);
    Camera::SetTargetSize(m_def.width, m_def.height);
    m_text = std::make_unique<TextRenderer>(m_textures, m_def.text);
    m_output = m_def.output;
    if (m_output == RenderOutput::Window) {
        std::string error;
        if (auto window = SdlBackend::Create(m_def.window, &m_textures, &error)) {
            m_window = window.get();
            m_backend = std::move(window);
        } else {
            Log::Error("[render] no window (", error, "); drawing off-screen instead");
            m_output = RenderOutput::Software;
        }
    }
    if (m_output == RenderOutput::Software) {
        auto software = std::make_unique<SoftwareBackend>(&m_textures);
        m_software = software.get();
        m_backend = std::move(software);
    } else if (m_output == RenderOutput::None) {
        m_backend = std::make_unique<NullBackend>();
    }
}

RenderSystem::~RenderSystem() = default;

RenderSystem* RenderSystem::Current() {
    Engine* engine = Engine::Get();
    return engine ? engine->GetSystem<RenderSystem>() : nullptr;
}

void RenderSystem::Render() {
    if (m_output == RenderOutput::None) return;
    RenderFrame();
}

void RenderSystem::RenderFrame() {
    BuildFrame();
    if (m_output != RenderOutput::None) Present(*m_backend, nullptr);
    m_haveFrame = true;
}

void RenderSystem::BuildFrame() {
    m_inRender = true;
    m_list.Clear();
    m_stats = {};
    Camera* camera = Camera::main();
    m_clear = camera ? camera->backgroundColor : m_def.clearWithoutCamera;

    // The world the camera shows, a couple of pixels wider for anti-aliased edges.
    std::optional<RectF> shown;
    if (camera) {
        if (auto toWorld = camera->WorldToPixels().Inverse()) {
            constexpr float kEdgePixels = 2.0f;
            shown = toWorld->ApplyToBox(
                RectF{0.0f, 0.0f, static_cast<float>(m_def.width), static_cast<float>(m_def.height)}
                    .Inflated(kEdgePixels));
        }
    }
    std::vector<Entry> world;
    std::vector<Entry> screen;
    for (Scene* scene : SceneManager::loadedScenes()) {
        for (Renderer* r : scene->FindObjectsOfType<Renderer>()) {
            if (!r->enabled() || !r->visible) continue;
            if (r->space() == RenderSpace::Screen) {
                screen.push_back({r, 0.0f});
            } else if (camera) {
                RectF box;
                if (shown && r->WorldBounds(&box) && !RectF::Overlap(box, *shown)) {
                    ++m_stats.culled;
                    continue;
                }
                world.push_back({r, r->gameObject()->z()});
            }
        }
    }
    // Stable sorts: equal keys keep creation order (the scenes' component order).
    std::stable_sort(world.begin(), world.end(), [](const Entry& a, const Entry& b) {
        if (a.renderer->sortingLayer != b.renderer->sortingLayer)
            return a.renderer->sortingLayer < b.renderer->sortingLayer;
        if (a.renderer->sortingOrder != b.renderer->sortingOrder)
            return a.renderer->sortingOrder < b.renderer->sortingOrder;
        return a.z > b.z;
    });
    std::stable_sort(screen.begin(), screen.end(), [](const Entry& a, const Entry& b) {
        if (a.renderer->sortingLayer != b.renderer->sortingLayer)
            return a.renderer->sortingLayer < b.renderer->sortingLayer;
        return a.renderer->sortingOrder < b.renderer->sortingOrder;
    });

    RenderContext context;
    context.list = &m_list;
    context.textures = &m_textures;
    context.text = m_text.get();
    context.width = m_def.width;
    context.height = m_def.height;
    if (camera) {
        context.worldToPixels = camera->WorldToPixels();
        context.pixelsPerUnit = camera->pixelsPerUnit();
        context.cameraPosition = camera->center();
        context.cameraSize = camera->orthographicSize;
    }

    auto draw = [&](const std::vector<Entry>& entries, const Transform2D& view) {
        for (const Entry& e : entries) {
            m_list.SetView(view);
            const std::size_t depth = m_list.clip_depth();
            if (const SpriteMask* mask = SpriteMask::For(*e.renderer))
                m_list.PushClipRect(mask->PixelRect(view));
            e.renderer->Draw(context);
            while (m_list.clip_depth() > depth)
                m_list.PopClipRect();
        }
    };
    draw(world, context.worldToPixels);
    draw(screen, Transform2D{});
    m_list.SetView(Transform2D{});
    m_stats.worldRenderers = static_cast<int>(world.size());
    m_stats.screenRenderers = static_cast<int>(screen.size());
    m_stats.commands = static_cast<int>(m_list.commands().size());
    m_inRender = false;
}

void RenderSystem::Present(RenderBackend& backend, Image* readBack) {
    backend.BeginFrame(m_def.width, m_def.height, m_clear);
    backend.Submit(m_list);
    if (readBack && &backend == m_window) {
        std::string error;
        if (!m_window->ReadPixels(readBack, &error)) Log::Error("[render] read back: ", error);
    }
    backend.EndFrame();
}

bool RenderSystem::Screenshot(const std::string& path, std::string* error) {
    if (m_inRender) {
        if (error) *error = "Screenshot called while drawing";
        return false;
    }
    Image shot;
    if (m_output == RenderOutput::Software) {
        if (!m_haveFrame) RenderFrame();
        return WritePng(m_software->frame(), path, error);
    }
    if (m_output == RenderOutput::Window) {
        if (!m_haveFrame) BuildFrame();
        m_haveFrame = true;
        Present(*m_window, &shot);
        return WritePng(shot, path, error);
    }
    BuildFrame();
    SoftwareBackend software(&m_textures);
    Present(software, nullptr);
    return WritePng(software.frame(), path, error);
}

TextureId RenderSystem::Texture(std::string_view name) {
    if (name.empty()) return kNoTexture;
    if (TextureId id = m_textures.Find(name)) return id;
    if (m_missingTextures.count(name)) return kNoTexture;
    const std::string path = "textures/" + std::string(name) + ".png";
    std::string error = "no resource " + path;
    if (auto bytes = AssetBundle::LoadFromBundlesOrFile(path)) {
        const auto* data = reinterpret_cast<const std::uint8_t*>(bytes->data());
        if (auto image = DecodePng({data, bytes->size()}, &error))
            return m_textures.Add(std::move(*image), std::string(name));
    }
    Log::Warn("[render] texture '", name, "': ", error);
    m_missingTextures.emplace(name);
    return kNoTexture;
}

const Image* RenderSystem::frame() const {
    return m_software && m_haveFrame ? &m_software->frame() : nullptr;
}

Point2 RenderSystem::WindowToTarget(float windowX, float windowY) const {
    if (m_window) return m_window->WindowToDesign(windowX, windowY);
    return {windowX, windowY};
}

Point2 RenderSystem::NormalizedToTarget(float nx, float ny) const {
    if (m_window) return m_window->NormalizedToDesign(nx, ny);
    return {nx * static_cast<float>(m_def.width), ny * static_cast<float>(m_def.height)};
}

}  // namespace engine
