#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/set_skin.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/anim/skeleton_graphic.h"
#include "engine/anim/skeleton_library.h"
#include "engine/content/resources.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/software_backend.h"
#include "tests/test_support.h"

namespace engine {
namespace {

using test_support::ReadSource;

class SkeletonAnimationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Resources::Put("skeletons/sandbox-ball.json",
                       ReadSource("content/skeletons/sandbox-ball.json"));
        RenderSystemDef def;
        def.width = 64;
        def.height = 64;
        render = eng.AddSystem(std::make_unique<RenderSystem>(def));
        SceneManager::CreateEmptyScene("anim");
        Camera* camera = GameObject::Create("camera")->AddComponent<Camera>();
        camera->orthographicSize = 1.0f;
        camera->backgroundColor = Color::Black();
    }
    void TearDown() override {
        SceneManager::Shutdown();
        Time::Reset();
        SkeletonLibrary::Clear();
        Resources::ClearPut();
        Camera::SetTargetSize(1280, 720);
    }
    SkeletonAnimation* Ball(const std::string& animation, bool loop) {
        auto* ball = GameObject::Create("ball")->AddComponent<SkeletonAnimation>();
        ball->skeletonName = "sandbox-ball";
        ball->animationName = animation;
        ball->loop = loop;
        ball->scale = 1.5f;
        return ball;
    }
    Image Frame() {
        render->RenderFrame();
        return *render->frame();
    }

    Engine eng;
    RenderSystem* render = nullptr;
};

TEST_F(SkeletonAnimationTest, CompletesAndFiresEventsInTheFrameLoop) {
    // "jump" lasts 0.6 s with events at 0.12 ("takeoff") and 0.6 ("land", int 1); frames of
    // 0.035 s never land on a key exactly.
    struct Case {
        float componentScale;
        float gameScale;
        int takeoffFrame;
        int completeFrame;
    };
    for (const Case c : {Case{1, 1, 4, 18}, Case{2, 1, 2, 9}, Case{1, 0.5f, 7, 35}}) {
        SceneManager::CreateEmptyScene("anim");
        Time::Reset();
        Time::SetTimeScale(c.gameScale);
        SkeletonAnimation* ball = Ball("jump", false);
        ball->timeScale = c.componentScale;
        std::vector<std::string> log;
        int frame = 0;
        Subscriptions subs;
        subs += ball->instance().onEvent.Subscribe([&](TrackEntry&, const EventData& e) {
            log.push_back(e.name + "@" + std::to_string(frame) + ":" + std::to_string(e.intValue));
        });
        subs += ball->instance().onComplete.Subscribe([&](TrackEntry& e) {
            log.push_back("complete@" + std::to_string(frame) + ":" + e.AnimationName());
        });
        for (frame = 1; frame <= 40; ++frame)
            eng.RunFrame(0.035);
        const std::vector<std::string> expected = {
            "takeoff@" + std::to_string(c.takeoffFrame) + ":0",
            "land@" + std::to_string(c.completeFrame) + ":1",
            "complete@" + std::to_string(c.completeFrame) + ":jump"};
        EXPECT_EQ(log, expected) << "scale " << c.componentScale << " × " << c.gameScale;
        ASSERT_NE(ball->state()->GetCurrent(0), nullptr);
        EXPECT_TRUE(ball->state()->GetCurrent(0)->IsComplete());
    }
}

// Everything a pose shows: bone world transforms, slot attachments and colours, channels.
std::vector<float> PoseOf(SkeletonInstance& instance) {
    SkeletonPose& pose = *instance.pose();
    std::vector<float> out;
    for (const BonePose& b : pose.Bones())
        out.insert(out.end(), {b.a, b.b, b.c, b.d, b.worldX, b.worldY});
    for (std::size_t i = 0; i < pose.Slots().size(); ++i) {
        const Color c = pose.Slots()[i].color;
        out.insert(out.end(),
                   {c.r, c.g, c.b, c.a, pose.GetAttachment(static_cast<int>(i)) ? 1.0f : 0.0f});
    }
    for (const char* channel : {"eyeOpen", "look", "mouth", "squashX", "squashY"})
        out.push_back(pose.Channel(channel, -1.0f));
    return out;
}

// A skeleton nobody looks at (off screen) poses itself only when looked at again, and then
// shows what one posed every frame shows, a track change made after the last frame included.
TEST_F(SkeletonAnimationTest, AnUnwatchedSkeletonShowsTheStateItReachedWhenLookedAt) {
    SkeletonInstance watched, unwatched;
    ASSERT_TRUE(watched.Start("sandbox-ball", "", "jump", false));
    ASSERT_TRUE(unwatched.Start("sandbox-ball", "", "jump", false));
    for (SkeletonInstance* s : {&watched, &unwatched})
        s->state()->AddAnimation(0, "idle", true, 0.1f);
    for (int frame = 0; frame < 40; ++frame) {
        watched.Advance(0.035f);
        unwatched.Advance(0.035f);
        PoseOf(watched);
        if (frame == 17) {
            EXPECT_EQ(PoseOf(unwatched), PoseOf(watched)) << "mid-jump";
        }
    }
    EXPECT_EQ(PoseOf(unwatched), PoseOf(watched)) << "idle, after the queued change";

    // A change after the frame's advance: the pose stays the advanced one until the next.
    watched.Advance(0.035f);
    unwatched.Advance(0.035f);
    PoseOf(watched);
    for (SkeletonInstance* s : {&watched, &unwatched})
        s->state()->SetAnimation(0, "jump", false);
    EXPECT_EQ(PoseOf(unwatched), PoseOf(watched));
    watched.Advance(0.2f);
    unwatched.Advance(0.2f);
    EXPECT_EQ(PoseOf(unwatched), PoseOf(watched));
}

TEST_F(SkeletonAnimationTest, SetSkinChangesTheLookAtOnceAndUnknownNamesChangeNothing) {
    SkeletonAnimation* ball = Ball("idle", true);
    eng.RunFrame(0.035);
    const Image yellow = Frame();
    const Rgba8 body = yellow.Get(32, 14);  // on the body, clear of the face
    EXPECT_GT(body.r, 200);
    EXPECT_GT(body.g, 150);
    const Skin* before = ball->skeleton()->CurrentSkin();

    {
        LogCapture log;
        EXPECT_FALSE(SetSkin(*ball, "99"));
        EXPECT_TRUE(log.Contains("99"));
    }
    EXPECT_EQ(ball->skeleton()->CurrentSkin(), before);
    EXPECT_EQ(Frame(), yellow);

    ASSERT_TRUE(SetSkin(*ball, "4"));
    ASSERT_NE(ball->skeleton()->CurrentSkin(), nullptr);
    EXPECT_EQ(ball->skeleton()->CurrentSkin()->Name(), "new-skin");
    const Rgba8 red = Frame().Get(32, 14);  // no Update in between
    EXPECT_GT(red.r, 200);
    EXPECT_LT(red.g, 120);

    // The initial skin of the content takes the same path.
    SkeletonAnimation* dressed = Ball("idle", true);
    dressed->initialSkinName = "4";
    ball->SetEnabled(false);
    eng.RunFrame(0.035);
    EXPECT_EQ(dressed->skeleton()->CurrentSkin()->Name(), "new-skin");
    EXPECT_LT(Frame().Get(32, 14).g, 120);
}

TEST_F(SkeletonAnimationTest, GraphicDrawsAtItsRectAndKeepsMovingAtTimeScaleZero) {
    auto* graphic = GameObject::Create("preview")->AddComponent<SkeletonGraphic>();
    graphic->skeletonName = "sandbox-ball";
    graphic->animationName = "idle";
    graphic->pixelsPerUnit = 20.0f;  // the ball is 20 px across
    graphic->unscaledTime = true;
    Time::SetTimeScale(0.0f);
    eng.RunFrame(0.5);
    EXPECT_NEAR(graphic->state()->GetCurrent(0)->TrackTime(), 0.5f, 1e-5f);

    EXPECT_FALSE(SetSkin(*graphic, "nope"));
    ASSERT_TRUE(SetSkin(*graphic, "4"));
    DrawList list;
    graphic->DrawInRect(list, {40.0f, 4.0f, 20.0f, 20.0f});
    SoftwareBackend backend;
    backend.BeginFrame(64, 64, Color::Black());
    backend.Submit(list);
    backend.EndFrame();
    EXPECT_GT(backend.frame().Get(50, 8).r, 200);                   // inside the rect: the body
    EXPECT_EQ(backend.frame().Get(20, 40), (Rgba8{0, 0, 0, 255}));  // elsewhere nothing
}

TEST_F(SkeletonAnimationTest, MissingSkeletonLogsAndDrawsNothing) {
    LogCapture log;
    auto* ghost = GameObject::Create("ghost")->AddComponent<SkeletonAnimation>();
    ghost->skeletonName = "no-such-skeleton";
    EXPECT_EQ(ghost->state(), nullptr);
    EXPECT_TRUE(log.Contains("ghost"));
    EXPECT_FALSE(SetSkin(*ghost, "4"));
    eng.RunFrame(0.035);
    EXPECT_EQ(Frame().Get(32, 32), (Rgba8{0, 0, 0, 255}));
}

}  // namespace
}  // namespace engine
