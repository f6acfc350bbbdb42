#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/draw_list.h"
#include "engine/render/software_backend.h"
#include "engine/render/text_renderer.h"
#include "engine/render/texture_store.h"
#include "engine/ui/label.h"
#include "tests/engine/ui/ui_test_support.h"

namespace {

using engine::GameObject;
using engine::ui::Label;

class LabelTest : public uitest::UiTest {
  protected:
    // The canvas drawn alone on a white target of w x h pixels.
    engine::Image Draw(GameObject* canvas, int w, int h) {
        engine::DrawList list;
        engine::RenderContext ctx;
        ctx.list = &list;
        ctx.textures = &store;
        ctx.text = &text;
        ctx.width = w;
        ctx.height = h;
        canvas->GetComponent<engine::ui::Canvas>()->Draw(ctx);
        engine::SoftwareBackend backend(&store);
        backend.BeginFrame(w, h, engine::Color::White());
        backend.Submit(list);
        backend.EndFrame();
        return backend.frame();
    }
    engine::TextureStore store;
    engine::TextRenderer text{store};
};

TEST_F(LabelTest, TextIsAlignedInItsRectAtTheCanvasScale) {
    // A 200 x 100 canvas on a 400 x 200 target: two pixels per unit.
    GameObject* canvas = MakeCanvas("canvas", {200, 100});
    GameObject* o = MakeRect(canvas, "label", {0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* label = o->AddComponent<Label>();
    label->m_text = "H<color=#0000FF>H</color>";
    label->m_fontSize = 20;
    label->m_color = engine::Color::Rgb(1, 0, 0);
    label->m_alignment = engine::ui::TextAnchor::MiddleRight;

    const engine::Image frame = Draw(canvas, 400, 200);
    ASSERT_TRUE(text.error().empty()) << text.error();

    int x0 = 400, x1 = -1, y0 = 200, y1 = -1, red = 0, blue = 0;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 400; ++x) {
            const engine::Rgba8 p = frame.Get(x, y);
            if (p.r > 200 && p.g < 60 && p.b < 60) ++red;
            if (p.b > 200 && p.r < 60 && p.g < 60) ++blue;
            if (p.r == 255 && p.g == 255 && p.b == 255) continue;
            x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    }
    ASSERT_GE(x1, 0) << "nothing drawn";
    EXPECT_GT(x0, 300);  // right-aligned in the right half
    EXPECT_GT(x1, 385);
    EXPECT_GT(y1 - y0, 24);  // a 40 px font: capitals about 29 px tall
    EXPECT_NEAR((y0 + y1) / 2, 100, 12);
    EXPECT_GT(red, 0);   // the label colour
    EXPECT_GT(blue, 0);  // and the tagged run's own
}

// A label keeps its layout between frames; a change of text or colour must still show on the
// next frame.
TEST_F(LabelTest, ChangedTextAndColourShowOnTheNextFrame) {
    GameObject* canvas = MakeCanvas("canvas", {200, 100});
    GameObject* o = MakeRect(canvas, "label", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* label = o->AddComponent<Label>();
    label->m_text = "H";
    label->m_fontSize = 20;
    label->m_color = engine::Color::Rgb(1, 0, 0);
    label->m_alignment = engine::ui::TextAnchor::MiddleLeft;

    struct Seen {
        int right = -1, red = 0, blue = 0;
    };
    auto frame = [&] {
        const engine::Image image = Draw(canvas, 200, 100);
        Seen s;
        for (int y = 0; y < 100; ++y) {
            for (int x = 0; x < 200; ++x) {
                const engine::Rgba8 p = image.Get(x, y);
                if (p.r > 200 && p.g < 60 && p.b < 60) ++s.red;
                if (p.b > 200 && p.r < 60 && p.g < 60) ++s.blue;
                if (p.r != 255 || p.g != 255 || p.b != 255) s.right = std::max(s.right, x);
            }
        }
        return s;
    };
    const Seen first = frame();
    ASSERT_TRUE(text.error().empty()) << text.error();
    EXPECT_GT(first.red, 0);
    EXPECT_EQ(frame().right, first.right);  // unchanged: the same picture again

    label->m_text = "HHHH";
    label->m_color = engine::Color::Rgb(0, 0, 1);
    const Seen second = frame();
    EXPECT_GT(second.right, first.right + 20);
    EXPECT_EQ(second.red, 0);
    EXPECT_GT(second.blue, 0);
}

TEST(LabelSizeTags, ScaleWithTheCanvasAndLeaveMalformedTagsAlone) {
    struct Case {
        const char* in;
        float scale;
        const char* out;
    };
    const Case cases[] = {
        {"<size=10>a</size>", 2.0f, "<size=20>a</size>"},
        {"<SIZE='7'>a</SIZE>", 2.0f, "<SIZE='14'>a</SIZE>"},
        {"<size=9>a</size>", 0.5f, "<size=5>a</size>"},
        {"<size=300>a</size>", 2.0f, "<size=512>a</size>"},
        {"<size=0>a</size>", 2.0f, "<size=0>a</size>"},
        {"<size=600>a</size>", 0.5f, "<size=600>a</size>"},
        {"<size=x>a <siz", 2.0f, "<size=x>a <siz"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Label::ScaleSizeTags(c.in, c.scale), c.out) << c.in;
}

}  // namespace
