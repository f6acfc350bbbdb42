#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/anim/tween_manager.h"
#include "engine/content/engine_components.h"
#include "engine/content/object_builder.h"
#include "engine/content/prefab_library.h"
#include "engine/core/engine.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/render/shape_renderer.h"
#include "game/core/main_model.h"
#include "game/level/background_parallax.h"
#include "game/level/camera_border.h"
#include "game/level/camera_components.h"
#include "game/level/camera_movement.h"
#include "game/level/game_controller.h"
#include "game/objects/object_zoom_camera.h"
#include "tests/test_support.h"

namespace {

using ballrun::BackgroundParallax;
using ballrun::CameraMovement;
using ballrun::GameController;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

constexpr int kBorderLayer = ballrun::CameraBorder::kLayer;

// A camera rig as the level scene has it: camera + movement, a background under the camera
// with one layer.
class CameraTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Time::Reset();
        ballrun::RegisterCameraComponents();
        eng.AddSystem(std::make_unique<engine::PhysicsSystem>());
        eng.AddSystem(std::make_unique<engine::TweenManager>());
        engine::SceneManager::CreateEmptyScene("camera");
    }
    void TearDown() override {
        engine::PrefabLibrary::Clear();
        engine::SceneManager::Shutdown();
        engine::Time::Reset();
        ballrun::MainModel::ResetForTests();
    }
    CameraMovement* Rig(float parallax = 0.5f, float length = 0.0f) {
        cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->SetLocalPosition(Vec3{0, 0, -10});
        cam->AddComponent<engine::Camera>()->orthographicSize = 7.5f;
        GameObject* background = GameObject::Create("Background", cam);
        layer = GameObject::Create("Hills", background);
        layer->SetLocalPosition(Vec2{0, -3});
        auto* shape = layer->AddComponent<engine::ShapeRenderer>();
        shape->size = {40, 6};
        parallaxLayer = layer->AddComponent<BackgroundParallax>();
        parallaxLayer->m_parallaxEffect = parallax;
        parallaxLayer->m_length = length;
        move = cam->AddComponent<CameraMovement>();
        move->m_background = background;
        move->m_borderLayerMask = 1u << kBorderLayer;
        return move;
    }
    // The level's own border piece, as a level file makes it.
    GameObject* Border(Vec2 at, Vec2 size) {
        GameObject* o = GameObject::Create("border");
        o->SetActive(false);
        o->SetPosition(at);
        o->AddComponent<ballrun::CameraBorder>()->m_size = size;
        o->SetActive(true);
        return o;
    }
    // The motor reports every physics step; one frame here is one step.
    void Follow(Vec2 p, int direction, int frames) {
        for (int i = 0; i < frames; ++i) {
            GameController::UpdateCameraTarget({p.x, p.y, 0}, direction);
            eng.RunFrame(0.02);
        }
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            eng.RunFrame(0.02);
    }
    Vec2 CamPos() const { return cam->position(); }
    float Size() const { return cam->GetComponent<engine::Camera>()->orthographicSize; }

    engine::Engine eng;
    GameObject* cam = nullptr;
    GameObject* layer = nullptr;
    CameraMovement* move = nullptr;
    BackgroundParallax* parallaxLayer = nullptr;
};

TEST_F(CameraTest, FirstReportSnapsOnTheBallThenLeadsInTheRunningDirection) {
    Rig();
    Frames(1);
    GameController::UpdateTargetYCamera(2.0f);
    GameController::UpdateCameraTarget({5, 2, 0}, 1);
    EXPECT_EQ(CamPos(), (Vec2{5, 2})) << "first report: at once, no lead";

    struct Case {
        float size;
        int direction;
        float x;
    };
    // The lead is 3 units at the designed size and grows with the zoom.
    for (Case c : {Case{7.5f, 1, 8.0f}, Case{7.5f, -1, 2.0f}, Case{15.0f, 1, 11.0f}}) {
        cam->GetComponent<engine::Camera>()->orthographicSize = c.size;
        Follow({5, 2}, c.direction, 400);
        EXPECT_NEAR(CamPos().x, c.x, 0.01f) << "size " << c.size << " dir " << c.direction;
        EXPECT_NEAR(CamPos().y, 3.0f, 0.01f) << "one above the ground level";
    }
}

TEST_F(CameraTest, HeightHoldsOnTheGroundLevelUnlessTheBallFallsOrClimbsFar) {
    Rig();
    struct Case {
        float ballY;
        float cameraY;
    };
    for (Case c : {Case{3.9f, 1.0f}, Case{4.0f, 5.0f}, Case{-3.0f, -2.0f}}) {
        GameController::UpdateTargetYCamera(0.0f);
        Follow({0, c.ballY}, 0, 300);
        EXPECT_NEAR(CamPos().y, c.cameraY, 0.01f) << "ball at " << c.ballY;
    }
}

TEST_F(CameraTest, SmoothingStiffensAtOnceAndRelaxesHalfASecondAfterTheLastWallContact) {
    Rig();
    Frames(1);
    GameController::UpdateSmoothCamera(0.5f, true);  // at a wall: forced
    EXPECT_FLOAT_EQ(move->m_smoothTime, 0.5f);

    // Running free: the motor reports the running value every step; repeats must not
    // restart the wait.
    for (int i = 0; i < 20; ++i) {
        GameController::UpdateSmoothCamera(0.1f, false);
        eng.RunFrame(0.02);
    }
    EXPECT_FLOAT_EQ(move->m_smoothTime, 0.5f) << "0.4 s in";
    for (int i = 0; i < 6; ++i) {
        GameController::UpdateSmoothCamera(0.1f, false);
        eng.RunFrame(0.02);
    }
    EXPECT_FLOAT_EQ(move->m_smoothTime, 0.1f) << "after 0.5 s";

    // A wall touched again before the wait ends cancels the pending relax.
    GameController::UpdateSmoothCamera(0.5f, true);
    GameController::UpdateSmoothCamera(0.1f, false);
    Frames(10);
    GameController::UpdateSmoothCamera(0.5f, false);
    Frames(40);
    EXPECT_FLOAT_EQ(move->m_smoothTime, 0.5f);
}

TEST_F(CameraTest, BorderCollidersStopTheCameraWhereTheyWouldShow) {
    Rig();
    Border({-10.5f, 0}, {1, 40});  // a left edge whose face is at x = -10
    Border({0, -8.5f}, {200, 1});  // a floor whose top is at y = -8
    Border({60, 0}, {1, 40});      // right edge, face at x = 59.5
    Frames(1);
    float halfWidth = 7.5f * engine::Camera::aspect();
    GameController::UpdateTargetYCamera(-7.0f);

    Follow({-5, -7}, 0, 300);
    EXPECT_NEAR(CamPos().x, -10.0f + halfWidth, 0.01f);
    EXPECT_NEAR(CamPos().y, -8.0f + 7.5f, 0.01f) << "no view below the floor";
    EXPECT_FLOAT_EQ(move->m_lockMaxY, CameraMovement::kOpen) << "no ceiling: open";

    Follow({70, -7}, 0, 300);
    EXPECT_NEAR(CamPos().x, 59.5f - halfWidth, 0.01f);
}

TEST_F(CameraTest, NoBorderOnTheLeftLetsTheCameraGoOnWithoutLimit) {
    Rig();
    Frames(1);
    Follow({-500, 0}, 0, 300);
    EXPECT_NEAR(CamPos().x, -500.0f, 0.01f);
    EXPECT_FLOAT_EQ(move->m_lockMinX, -CameraMovement::kOpen);
}

TEST_F(CameraTest, ZoomAreaWidensTheViewAndScalesTheBackgroundThroughTheHub) {
    Rig();
    GameObject* area = GameObject::Create("zoom");
    auto* zoom = area->AddComponent<ballrun::ObjectZoomCamera>();
    ASSERT_EQ(zoom->m_ratio, 1.5f);
    ASSERT_EQ(zoom->m_time, 2.0f);

    GameObject* ball = GameObject::Create("ball");
    ball->SetTag("Player");
    ball->SetPosition({-6, 0});
    engine::Rigidbody2D::Def def;
    def.gravityScale = 0;
    auto* body = ball->AddComponent<engine::Rigidbody2D>(def);
    ball->AddComponent<engine::CircleCollider2D>(engine::CircleCollider2D::Def{0.5f, {}});
    Frames(2);
    body->MovePosition({0, 0});
    Frames(51);  // inside the area, about 1 s of the 2 s zoom
    EXPECT_GT(Size(), 8.0f);
    EXPECT_LT(Size(), 11.0f);
    Frames(60);
    EXPECT_NEAR(Size(), 11.25f, 1e-4f);
    EXPECT_NEAR(layer->localScale().x, 1.5f, 1e-4f);

    body->MovePosition({-6, 0});
    Frames(110);
    EXPECT_NEAR(Size(), 7.5f, 1e-4f);
    EXPECT_NEAR(layer->localScale().x, 1.0f, 1e-4f);
}

TEST_F(CameraTest, ShakesReturnTheCameraUprightEvenWhenTheyOverlap) {
    Rig();
    Frames(1);
    GameController::ShakeCamera();
    Frames(3);
    bool moved = cam->rotation() != 0.0f;
    GameController::ShakeCamera();  // a second one while the first runs
    for (int i = 0; i < 5; ++i) {
        eng.RunFrame(0.02);
        moved = moved || cam->rotation() != 0.0f;
    }
    EXPECT_TRUE(moved);
    Frames(20);
    EXPECT_FLOAT_EQ(cam->rotation(), 0.0f);
}

TEST_F(CameraTest, BackgroundLayerMovesWithItsShareOfTheCameraAndRepeats) {
    Rig(0.75f);
    Frames(1);  // the layers are taken up at the camera's first update, camera at y = 0
    float startY = layer->position().y;
    GameController::UpdateTargetYCamera(0.0f);
    GameController::UpdateCameraTarget({0, -1, 0}, 0);
    for (float y : {4.0f, 8.0f}) {
        GameController::UpdateTargetYCamera(y);
        Follow({0, y}, 0, 30);  // mid-glide too
        EXPECT_NEAR(layer->position().y - startY, 0.75f * CamPos().y, 1e-3f);
    }
    EXPECT_FLOAT_EQ(parallaxLayer->m_length, 6.0f) << "measured from the layer's shape";
}

TEST_F(CameraTest, BackgroundLayerRepeatsSoTheCameraNeverLeavesItBehind) {
    Rig(0.0f, 6.0f);
    Frames(1);
    for (float y = 4; y <= 80; y += 4) {
        GameController::UpdateTargetYCamera(y);
        Follow({0, y}, 0, 40);
    }
    float gap = std::fabs(layer->position().y - CamPos().y);
    EXPECT_LE(gap, 7.5f + 6.0f);
}

// The shipped camera content: the level scene's camera object as the level scene carries it,
// with the background prefab under it and a zoom area.
TEST_F(CameraTest, ShippedBackgroundAndZoomAreaBuildAndFollowTheCamera) {
    engine::RegisterEngineComponents();
    ballrun::RegisterCameraComponents();
    ASSERT_TRUE(test_support::PutShippedPrefabs({"Background", "ZoomCamera"}));
    auto scene = nlohmann::json::parse(R"({"scene": "camera", "objects": [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 4, -10],
         "components": [
           {"type": "Camera", "m_orthographicSize": 7.5, "m_backgroundColor": "#8FD3F4"},
           {"type": "CameraMovement", "m_borderLayerMask": 512,
            "m_background": {"ref": "background"}}],
         "children": [{"prefab": "Background", "id": "background"}]},
        {"prefab": "ZoomCamera", "position": [20, 5]}]})");
    std::string error;
    ASSERT_TRUE(engine::ObjectBuilder::BuildScene(scene, *engine::SceneManager::activeScene(),
                                                  "camera", &error))
        << error;
    Frames(1);
    GameObject* camera = engine::SceneManager::activeScene()->Find("Main Camera");
    ASSERT_NE(camera, nullptr);
    auto* movement = camera->GetComponent<CameraMovement>();
    ASSERT_EQ(movement->m_parallax.size(), 3u);
    for (auto& l : movement->m_parallax)
        EXPECT_GT(l->m_length, 0.0f) << l->gameObject()->name();
    GameController::UpdateTargetYCamera(10.0f);
    Follow({30, 10}, 1, 200);
    EXPECT_NEAR(camera->position().y, 11.0f, 0.01f);
}

}  // namespace
