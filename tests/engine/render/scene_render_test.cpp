#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/content/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/png_io.h"
#include "engine/render/render_components.h"
#include "engine/render/render_system.h"
#include "engine/render/shape_renderer.h"
#include "engine/render/sprite_mask.h"
#include "engine/render/sprite_renderer.h"
#include "tests/test_support.h"

namespace engine {
namespace {

constexpr Rgba8 kRed{255, 0, 0, 255};
constexpr Rgba8 kBlue{0, 0, 255, 255};
constexpr Rgba8 kGreen{0, 255, 0, 255};
constexpr Rgba8 kWhite{255, 255, 255, 255};

// A screen-space renderer filling the top-left 8×8 target pixels.
struct ScreenPatch : Renderer {
    Color color;
    RenderSpace space() const override { return RenderSpace::Screen; }
    void Draw(const RenderContext& context) override {
        context.list->FillRect({0.0f, 0.0f, 8.0f, 8.0f}, color);
    }
};

class SceneRenderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RenderSystemDef def;
        def.output = RenderOutput::Software;
        def.width = 64;
        def.height = 64;
        render = eng.AddSystem(std::make_unique<RenderSystem>(def));
        SceneManager::CreateEmptyScene("render");
        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        camera = cam->AddComponent<Camera>();
        camera->orthographicSize = 1.0f;  // 32 target pixels per unit
        camera->backgroundColor = Color::Black();
    }
    void TearDown() override {
        SceneManager::Shutdown();
        Time::Reset();
        Camera::SetTargetSize(1280, 720);
    }
    ShapeRenderer* Rect(Color color, int order, float z = 0.0f, Vec2 size = {1.0f, 1.0f}) {
        GameObject* o = GameObject::Create("rect");
        o->SetLocalZ(z);
        auto* r = o->AddComponent<ShapeRenderer>();
        r->size = size;
        r->color = color;
        r->sortingOrder = order;
        return r;
    }
    Rgba8 Pixel(int x, int y) {
        eng.RunFrame(1.0 / 60.0);
        EXPECT_NE(render->frame(), nullptr);
        return render->frame() ? render->frame()->Get(x, y) : Rgba8{};
    }

    Engine eng;
    RenderSystem* render = nullptr;
    Camera* camera = nullptr;
};

TEST_F(SceneRenderTest, CameraMapsWorldToTargetPixelsAndBack) {
    Camera::SetTargetSize(1280, 720);
    struct Case {
        Vec2 position;
        float rotation;
        float size;
    };
    const Case cases[] = {{{0, 0}, 0, 5}, {{12.5f, -3}, 0, 7.5f}, {{-4, 2}, 30, 2}};
    for (const Case& c : cases) {
        camera->gameObject()->SetPosition(c.position);
        camera->gameObject()->SetRotation(c.rotation);
        camera->orthographicSize = c.size;
        EXPECT_FLOAT_EQ(camera->pixelsPerUnit(), 720.0f / (2.0f * c.size));
        EXPECT_FLOAT_EQ(camera->halfExtents().x, c.size * 1280.0f / 720.0f);
        const Vec2 centre = camera->WorldToScreenPoint(c.position);
        EXPECT_NEAR(centre.x, 640.0f, 1e-3f);
        EXPECT_NEAR(centre.y, 360.0f, 1e-3f);
        for (Vec2 p : {Vec2{1, 2}, Vec2{-30, 7}, Vec2{0.25f, -9}}) {
            const Vec2 back = camera->ScreenToWorldPoint(camera->WorldToScreenPoint(p));
            EXPECT_NEAR(back.x, p.x, 1e-3f);
            EXPECT_NEAR(back.y, p.y, 1e-3f);
        }
    }
    // Upright camera: the top edge of the view is y = 0 on the target, world y runs up.
    camera->gameObject()->SetRotation(0);
    camera->gameObject()->SetPosition({0, 0});
    camera->orthographicSize = 5;
    const Vec2 top = camera->WorldToScreenPoint({-5.0f * 1280.0f / 720.0f, 5.0f});
    EXPECT_NEAR(top.x, 0.0f, 1e-3f);
    EXPECT_NEAR(top.y, 0.0f, 1e-3f);
    // Rolled 90° counter-clockwise, the world's +x shows below the centre.
    camera->gameObject()->SetRotation(90);
    EXPECT_GT(camera->WorldToScreenPoint({1, 0}).y, 360.0f);
}

TEST_F(SceneRenderTest, MainCameraPrefersTheTagAndSkipsDisabledCameras) {
    camera->gameObject()->SetTag("Untagged");
    Camera* second = GameObject::Create("second")->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), camera);  // first created wins without a tag
    second->gameObject()->SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), second);
    second->SetEnabled(false);
    EXPECT_EQ(Camera::main(), camera);
    camera->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(SceneRenderTest, SortingOrderThenDepthThenCreationDecideWhatIsOnTop) {
    camera->backgroundColor = Color::Rgb(0, 1, 0);
    ShapeRenderer* red = Rect(Color::Rgb(1, 0, 0), 1);
    ShapeRenderer* blue = Rect(Color::Rgb(0, 0, 1), 0);
    EXPECT_EQ(Pixel(32, 32), kRed);  // higher order covers, though created first
    EXPECT_EQ(Pixel(2, 2), kGreen);  // the camera's background elsewhere

    blue->sortingOrder = 1;
    red->gameObject()->SetLocalZ(-1.0f);  // nearer the camera
    EXPECT_EQ(Pixel(32, 32), kRed);
    red->gameObject()->SetLocalZ(0.0f);
    EXPECT_EQ(Pixel(32, 32), kBlue);  // equal keys: the later one on top

    blue->SetEnabled(false);
    EXPECT_EQ(Pixel(32, 32), kRed);
    red->gameObject()->SetActive(false);
    EXPECT_EQ(Pixel(32, 32), kGreen);

    // Screen space draws after the world whatever the orders.
    Rect(Color::Rgb(0, 0, 1), 100, 0.0f, {4, 4});
    GameObject::Create("hud")->AddComponent<ScreenPatch>()->color = Color::White();
    EXPECT_EQ(Pixel(2, 2), kWhite);
    EXPECT_EQ(Pixel(32, 32), kBlue);
}

// The view is x, y in [-1, 1]: what lies wholly outside it is not drawn, what reaches into it
// (by its outline, or past a turned camera's corner) is.
TEST_F(SceneRenderTest, WorldRenderersOutsideTheViewAreLeftOut) {
    camera->backgroundColor = Color::Rgb(0, 1, 0);
    auto at = [](ShapeRenderer* r, Vec2 p) {
        r->gameObject()->SetPosition(p);
        return r;
    };
    at(Rect(Color::Rgb(1, 0, 0), 0), {0.0f, 0.0f});
    at(Rect(Color::Rgb(1, 0, 0), 0), {3.0f, 0.0f});
    at(Rect(Color::Rgb(1, 0, 0), 0), {0.0f, -2.6f});
    at(Rect(Color::Rgb(0, 0, 1), 0), {1.4f, 0.0f});  // 0.9 .. 1.9
    ShapeRenderer* outlined = at(Rect(Color::Rgb(1, 0, 0), 0, 0.0f, {0.4f, 0.4f}), {-1.3f, 0.0f});
    outlined->outlineColor = Color::White();
    outlined->outlineWidth = 0.5f;  // reaches x = -0.85

    EXPECT_EQ(Pixel(32, 32), kRed);
    EXPECT_EQ(Pixel(62, 32), kBlue);
    EXPECT_EQ(Pixel(1, 32), kWhite);
    EXPECT_EQ(render->lastStats().culled, 2);
    EXPECT_EQ(render->lastStats().worldRenderers, 3);

    // Turned by 45 degrees the view reaches 1.41 along the axes: the square at 1.4 is in it
    // still, and the one below at -2.6 (its top edge at -2.1) stays out.
    camera->gameObject()->SetRotation(45.0f);
    Pixel(0, 0);
    EXPECT_EQ(render->lastStats().culled, 2);
    camera->orthographicSize = 2.0f;
    Pixel(0, 0);
    EXPECT_EQ(render->lastStats().culled, 0) << "a wider view takes every one in";
}

TEST_F(SceneRenderTest, SpritesKeepTheirTextureUpright) {
    Image texture(2, 2);
    texture.Set(0, 0, kRed);
    texture.Set(1, 0, kGreen);
    texture.Set(0, 1, kBlue);
    texture.Set(1, 1, kWhite);
    render->textures().Add(std::move(texture), "quad");
    auto* sprite = GameObject::Create("sprite")->AddComponent<SpriteRenderer>();
    sprite->sprite = "quad";
    sprite->size = {2, 2};  // the whole view
    EXPECT_EQ(Pixel(8, 8), kRed);
    EXPECT_EQ(Pixel(56, 8), kGreen);
    EXPECT_EQ(Pixel(8, 56), kBlue);
    sprite->flipX = true;
    EXPECT_EQ(Pixel(8, 8), kGreen);
    sprite->sprite = "missing";
    EXPECT_EQ(Pixel(8, 8), (Rgba8{0, 0, 0, 255}));  // nothing drawn
}

// A panel told to draw inside its mask shows only within the mask's window on its parent,
// wherever the panel moves; without the interaction, or without a mask above, it draws whole.
TEST_F(SceneRenderTest, AMaskedRendererDrawsOnlyInsideTheNearestMaskAbove) {
    GameObject* door = GameObject::Create("door");
    door->SetPosition({-0.5f, 0.0f});
    auto* mask = door->AddComponent<SpriteMask>();
    mask->size = {1.0f, 1.0f};  // target pixels 16..48 across, 16..48 down
    ShapeRenderer* panel = Rect(Color::Rgb(1, 0, 0), 0, 0.0f, {1.0f, 2.0f});
    panel->gameObject()->SetParent(door, false);
    panel->maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
    EXPECT_EQ(Pixel(10, 32), kRed);
    EXPECT_EQ(Pixel(10, 10), (Rgba8{0, 0, 0, 255})) << "above the window";
    EXPECT_EQ(Pixel(10, 54), (Rgba8{0, 0, 0, 255})) << "below the window";
    panel->gameObject()->SetLocalPosition(Vec2{0.0f, 0.75f});  // slid half way up into its slot
    EXPECT_EQ(Pixel(10, 36), kRed);
    EXPECT_EQ(Pixel(10, 44), (Rgba8{0, 0, 0, 255})) << "the panel has left the bottom";
    EXPECT_EQ(Pixel(10, 8), (Rgba8{0, 0, 0, 255}));
    panel->maskInteraction = SpriteMaskInteraction::None;
    EXPECT_EQ(Pixel(10, 8), kRed);
    panel->maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
    mask->SetEnabled(false);
    EXPECT_EQ(Pixel(10, 8), kRed) << "no mask above: drawn whole";
    mask->SetEnabled(true);
    // The clip ends with the masked renderer: what draws after it is whole.
    Rect(Color::Rgb(0, 0, 1), 5, 0.0f, {0.25f, 2.0f})->gameObject()->SetPosition({0.75f, 0});
    EXPECT_EQ(Pixel(56, 4), kBlue);
}

TEST_F(SceneRenderTest, ScreenshotWritesThePngOfTheFrame) {
    Rect(Color::Rgb(1, 0, 0), 0);
    const test_support::TempDir tmp;
    const auto path = tmp.path() / "shot.png";
    std::string error;
    // No frame drawn yet: the screenshot draws one.
    ASSERT_TRUE(render->Screenshot(path.string(), &error)) << error;
    auto shot = ReadPng(path.string(), &error);
    ASSERT_TRUE(shot) << error;
    EXPECT_EQ(shot->width(), 64);
    EXPECT_EQ(shot->height(), 64);
    EXPECT_EQ(shot->Get(32, 32), kRed);
    EXPECT_EQ(*shot, *render->frame());

    // Without an output the frame is rasterised just for the file.
    RenderSystemDef none;
    none.output = RenderOutput::None;
    none.width = 64;
    none.height = 64;
    RenderSystem quiet(none);
    ASSERT_TRUE(quiet.Screenshot(path.string(), &error)) << error;
    shot = ReadPng(path.string(), &error);
    ASSERT_TRUE(shot) << error;
    EXPECT_EQ(shot->Get(32, 32), kRed);
    EXPECT_EQ(quiet.frame(), nullptr);
}

TEST(RenderComponentsTest, ContentFieldsAcceptNamesAndRejectBadValues) {
    RegisterRenderComponents();
    struct Case {
        const char* type;
        const char* field;
        nlohmann::json value;
        bool ok;
    };
    const Case cases[] = {
        {"ShapeRenderer", "m_shape", "roundrect", true},
        {"ShapeRenderer", "m_shape", "hexagon", false},
        {"ShapeRenderer", "m_points", nlohmann::json::parse("[[0,0],[1,0],[0,1]]"), true},
        {"ShapeRenderer", "m_lineCap", "square", true},
        {"SpriteRenderer", "m_drawMode", "sliced", true},
        {"SpriteRenderer", "m_region", nlohmann::json::parse("[0, 0, 16]"), false},
        {"TextMeshRenderer", "m_alignment", "right", true},
        {"TextMeshRenderer", "m_verticalAlignment", 7, false},
        {"Camera", "m_orthographicSize", 7.5, true},
    };
    for (const Case& c : cases) {
        const ComponentTypeInfo* info = ComponentRegistry::Find(c.type);
        ASSERT_NE(info, nullptr) << c.type;
        const FieldInfo* field = info->FindField(c.field);
        ASSERT_NE(field, nullptr) << c.type << "." << c.field;
        auto component = info->create();
        std::string error;
        EXPECT_EQ(field->read(*component, c.value, FieldContext{}, &error), c.ok)
            << c.type << "." << c.field << " " << c.value.dump() << ": " << error;
    }
    auto shape = ComponentRegistry::Create("ShapeRenderer");
    std::string error;
    ComponentRegistry::Find("ShapeRenderer")
        ->FindField("m_shape")
        ->read(*shape, "ring", FieldContext{}, &error);
    EXPECT_EQ(static_cast<ShapeRenderer&>(*shape).shape, ShapeKind::Ring);
}

}  // namespace
}  // namespace engine
