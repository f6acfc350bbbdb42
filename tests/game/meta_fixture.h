#pragma once
// What the home screen's popup and room tests share: an engine with tweens and physics, a
// fresh data directory whose player data is loaded (so purchases save), the fake services
// with an ad manager over them, and helpers that build interface objects in code.

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/anim/skeleton_data.h"
#include "engine/anim/skeleton_library.h"
#include "engine/anim/tween_manager.h"
#include "engine/content/prefab_library.h"
#include "engine/content/settings.h"
#include "engine/content/settings_store.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/physics/physics_system.h"
#include "engine/platform/fake_ads_sdk.h"
#include "engine/platform/services.h"
#include "game/core/main_controller.h"
#include "game/core/main_model.h"
#include "game/services/ads_manager.h"
#include "tests/test_support.h"

namespace meta_test {

class MetaFixture : public ::testing::Test {
  protected:
    MetaFixture() {
        eng.AddSystem(std::make_unique<engine::PhysicsSystem>());
        eng.AddSystem(std::make_unique<engine::TweenManager>());
    }
    void SetUp() override {
        engine::Time::Reset();
        engine::Settings::Open(tmp.path());
        engine::platform::Services::ResetToFakes();
        ballrun::MainModel::ResetForTests();
        ballrun::MainModel::configLoaded = true;
        ballrun::MainModel::LoadUserInfo();
        engine::SceneManager::CreateEmptyScene("Home");
        ads = engine::GameObject::Create("Services")->AddComponent<ballrun::AdsManager>();
    }
    void TearDown() override {
        engine::SceneManager::Shutdown();
        engine::PrefabLibrary::Clear();
        engine::SkeletonLibrary::Clear();
        engine::Settings::Close();
        ballrun::MainModel::ResetForTests();
        engine::platform::Services::ResetToFakes();
        engine::Time::Reset();
    }

    engine::platform::FakeAdsSdk& Sdk() {
        return *dynamic_cast<engine::platform::FakeAdsSdk*>(engine::platform::Services::Get().ads);
    }
    // Asks nothing: watches the video the game asked for to its end (or not).
    void WatchVideo(bool toTheEnd = true) { Sdk().WatchRewardedVideo(toTheEnd); }

    // A value as the data directory holds it now (what a crash would leave).
    std::string StoredText(const char* key) {
        engine::SettingsStore disk(tmp.path() / engine::Settings::kFileName,
                                   engine::SettingsStore::Access::ReadOnly);
        return disk.GetString(key, "<absent>");
    }
    int StoredInt(const char* key) {
        engine::SettingsStore disk(tmp.path() / engine::Settings::kFileName,
                                   engine::SettingsStore::Access::ReadOnly);
        return disk.GetInt(key, -12345);
    }

    static engine::GameObject* Child(engine::GameObject* parent, const char* name) {
        engine::GameObject* o = engine::GameObject::Create(name);
        o->SetParent(parent, false);
        return o;
    }
    template <class T>
    static T* Part(engine::GameObject* parent, const char* name) {
        return Child(parent, name)->AddComponent<T>();
    }

    // A ball skeleton with one skin per number in `skins`.
    static void PutBall(std::initializer_list<int> skins) {
        nlohmann::json doc = {
            {"name", "ball"},
            {"bones", {{{"name", "root"}}}},
            {"slots", {{{"name", "body"}, {"bone", "root"}, {"attachment", "body"}}}}};
        auto body = [](const char* color) {
            return nlohmann::json{
                {"body",
                 {{"body",
                   {{"kind", "circle"}, {"params", {{"radius", 0.5}}}, {"colors", {color}}}}}}};
        };
        doc["skins"]["default"] = body("#FFFFFF");
        for (int s : skins)
            doc["skins"][std::to_string(s)] = body("#FF0000");
        auto parsed = engine::SkeletonData::Parse(doc.dump());
        ASSERT_TRUE(parsed.data) << parsed.error;
        engine::SkeletonLibrary::Put("ball", parsed.data);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            eng.RunFrame(1.0 / 60);
    }
    void Seconds(float s) { Frames(static_cast<int>(std::lround(s * 60.0f))); }

    test_support::TempDir tmp;
    engine::Engine eng;
    ballrun::AdsManager* ads = nullptr;
};

}  // namespace meta_test
