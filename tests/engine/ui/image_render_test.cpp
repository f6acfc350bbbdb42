#include <gtest/gtest.h>

#include "engine/anim/skeleton_data.h"
#include "engine/anim/skeleton_graphic.h"
#include "engine/anim/skeleton_library.h"
#include "engine/render/draw_list.h"
#include "engine/render/render_system.h"
#include "engine/render/software_backend.h"
#include "engine/render/texture_store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "tests/engine/ui/ui_test_support.h"

namespace {

using engine::GameObject;

using engine::Color;
using engine::ui::FillMethod;
using engine::ui::Image;
using engine::ui::ImageType;

constexpr engine::Rgba8 kRed{255, 0, 0, 255};
constexpr engine::Rgba8 kWhite{255, 255, 255, 255};
constexpr engine::Rgba8 kBlack{0, 0, 0, 255};

// A 40 x 20 canvas drawn 1:1 into a 40 x 20 software frame.
class ImageRenderTest : public uitest::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas("canvas", {40, 20});
    }
    Image* FullImage(GameObject* parent, Color color) {
        GameObject* o = MakeRect(parent, "image", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        auto* image = o->AddComponent<Image>();
        image->m_color = color;
        return image;
    }
    const engine::Image& Render(Color clear = Color::White()) {
        engine::DrawList list;
        engine::RenderContext ctx;
        ctx.list = &list;
        ctx.textures = &store;
        ctx.width = 40;
        ctx.height = 20;
        canvas->GetComponent<engine::ui::Canvas>()->Draw(ctx);
        backend.BeginFrame(40, 20, clear);
        backend.Submit(list);
        backend.EndFrame();
        return backend.frame();
    }
    GameObject* canvas = nullptr;
    engine::TextureStore store;
    engine::SoftwareBackend backend{&store};
};

TEST_F(ImageRenderTest, FilledImagesCoverTheirFraction) {
    struct Case {
        const char* name;
        FillMethod method;
        int origin;
        float amount;
        int x, y;
        bool red;
    };
    const Case cases[] = {
        {"horizontal left half, inside", FillMethod::Horizontal, 0, 0.5f, 19, 10, true},
        {"horizontal left half, outside", FillMethod::Horizontal, 0, 0.5f, 20, 10, false},
        {"horizontal from the right", FillMethod::Horizontal, 1, 0.25f, 31, 3, true},
        {"horizontal from the right, outside", FillMethod::Horizontal, 1, 0.25f, 28, 3, false},
        {"vertical from the bottom", FillMethod::Vertical, 0, 0.25f, 5, 16, true},
        {"vertical from the bottom, outside", FillMethod::Vertical, 0, 0.25f, 5, 13, false},
        {"vertical from the top", FillMethod::Vertical, 1, 0.5f, 5, 8, true},
        {"radial from the top, quarter: top right", FillMethod::Radial360, 2, 0.25f, 35, 4, true},
        {"radial from the top, quarter: top left", FillMethod::Radial360, 2, 0.25f, 5, 4, false},
        {"radial from the top, quarter: bottom right", FillMethod::Radial360, 2, 0.25f, 35, 16,
         false},
        {"radial from the bottom, three quarters", FillMethod::Radial360, 0, 0.75f, 35, 16, false},
        {"radial from the bottom, three quarters: top right", FillMethod::Radial360, 0, 0.75f, 35,
         4, true},
        {"empty", FillMethod::Horizontal, 0, 0.0f, 1, 1, false},
    };
    Image* image = FullImage(canvas, Color::Rgb(1, 0, 0));
    image->m_type = ImageType::Filled;
    for (const Case& c : cases) {
        image->m_fillMethod = c.method;
        image->m_fillOrigin = c.origin;
        image->SetFillAmount(c.amount);
        EXPECT_EQ(Render().Get(c.x, c.y), c.red ? kRed : kWhite) << c.name;
    }
    // Half of the pixels, exactly, for a half horizontal fill.
    image->m_fillMethod = FillMethod::Horizontal;
    image->m_fillOrigin = 0;
    image->SetFillAmount(0.5f);
    const engine::Image& frame = Render();
    int red = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            red += frame.Get(x, y) == kRed;
    EXPECT_EQ(red, 400);
}

TEST_F(ImageRenderTest, SpritesAreTintedAndCutWithTheirFill) {
    // Left half green, right half blue: a horizontal fill of 0.5 shows only the green.
    engine::Image pixels(4, 2, {0, 255, 0, 255});
    for (int y = 0; y < 2; ++y)
        for (int x = 2; x < 4; ++x)
            pixels.Set(x, y, {0, 0, 255, 255});
    store.Add(pixels, "split");
    Image* image = FullImage(canvas, Color::White());
    image->m_sprite = "split";
    EXPECT_EQ(Render().Get(35, 10), (engine::Rgba8{0, 0, 255, 255}));
    image->m_type = ImageType::Filled;
    image->m_fillMethod = FillMethod::Horizontal;
    image->SetFillAmount(0.5f);
    const engine::Image& frame = Render();
    EXPECT_EQ(frame.Get(5, 10), (engine::Rgba8{0, 255, 0, 255}));
    EXPECT_EQ(frame.Get(35, 10), kWhite);
}

TEST_F(ImageRenderTest, RectMaskClipsChildrenAndIrisCutsAHole) {
    GameObject* left = MakeRect(canvas, "mask", {0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    left->AddComponent<engine::ui::Mask>();
    // The child is twice as wide as the mask.
    FullImage(left, Color::Rgb(1, 0, 0))
        ->gameObject()
        ->GetComponent<engine::ui::RectTransform>()
        ->m_sizeDelta = {40, 0};
    {
        const engine::Image& frame = Render();
        EXPECT_EQ(frame.Get(10, 10), kRed);
        EXPECT_EQ(frame.Get(30, 10), kWhite);
    }
    // An iris over everything drawn before it: the red shows through the hole only.
    left->SetActive(false);
    FullImage(canvas, Color::Rgb(1, 0, 0));
    GameObject* cover = MakeRect(canvas, "iris", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* iris = cover->AddComponent<engine::ui::Mask>();
    iris->m_mode = engine::ui::MaskMode::Iris;
    iris->SetHole({20, 10}, 6);
    const engine::Image& frame = Render();
    EXPECT_EQ(frame.Get(20, 10), kRed);
    EXPECT_EQ(frame.Get(24, 12), kRed);
    EXPECT_EQ(frame.Get(2, 2), kBlack);
    EXPECT_EQ(frame.Get(20, 18), kBlack);
    EXPECT_EQ(frame.Get(28, 10), kBlack);
}

// Through the engine: the render system draws the canvas over the world and the sprite's
// name resolves in its texture store.
TEST_F(ImageRenderTest, RenderSystemDrawsCanvasesAndResolvesSpriteNames) {
    engine::RenderSystemDef def;
    def.width = 40;
    def.height = 20;
    auto* rs = eng.AddSystem(std::make_unique<engine::RenderSystem>(def));
    rs->textures().Add(engine::Image(2, 2, {0, 0, 255, 255}), "blue");
    GameObject* left = MakeRect(canvas, "left", {0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    left->AddComponent<Image>()->m_sprite = "blue";
    Frame();
    ASSERT_NE(rs->frame(), nullptr);
    EXPECT_EQ(rs->frame()->Get(5, 10), (engine::Rgba8{0, 0, 255, 255}));
    EXPECT_EQ(rs->frame()->Get(35, 10), kBlack);  // the clear colour without a camera
}

}  // namespace

// An interface skeleton draws in its element's rect, among the graphics, and never takes a tap.
TEST_F(ImageRenderTest, SkeletonsDrawInTheirRectAndAreNotHit) {
    auto parsed = engine::SkeletonData::Parse(R"({"name": "dot",
        "bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root", "attachment": "a"}],
        "skins": {"default": {"s": {"a": {"kind": "circle", "params": {"radius": 0.4},
                                          "colors": ["#FF0000"]}}}}})");
    ASSERT_TRUE(parsed.data) << parsed.error;
    engine::SkeletonLibrary::Put("dot", parsed.data);
    GameObject* right = MakeRect(canvas, "right", {0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* skeleton = right->AddComponent<engine::SkeletonGraphic>();
    skeleton->skeletonName = "dot";
    skeleton->pixelsPerUnit = 20.0f;
    ASSERT_TRUE(skeleton->Initialize());
    const engine::Image& frame = Render();
    EXPECT_EQ(frame.Get(30, 10), kRed);
    EXPECT_EQ(frame.Get(10, 10), kWhite);
    EXPECT_EQ(canvas->GetComponent<engine::ui::Canvas>()->Raycast({30, 10}).object, nullptr);
    engine::SkeletonLibrary::Clear();
}
