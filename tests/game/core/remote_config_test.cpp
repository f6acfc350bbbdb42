/*
 * Drives the RemoteConfig component through a fetch against a fake client and checks the MainModel
 * fields it fills. The fake holds back its answer until CompleteFetches, so a test controls
 * whether the answer arrives, fails or comes after the component has gone. One frame sends the
 * request and a second lets the waiting routine parse the answer. Missing or unusable values fall
 * back to built-in defaults, and values activated earlier outlive a failed fetch.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/settings.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/platform/fake_remote_config_client.h"
#include "engine/platform/services.h"
#include "game/core/main_model.h"
#include "game/core/remote_config.h"
#include "tests/test_support.h"

namespace {

using ballrun::MainModel;
using ballrun::RemoteConfig;
using engine::platform::FakeRemoteConfigClient;
using nlohmann::json;

class RemoteConfigTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Settings::Open(tmp.path());
        engine::platform::Services::ResetToFakes();
        MainModel::ResetForTests();
        // Set by hand instead of calling LoadConfig, so the model counts as loaded while it keeps
        // its reset values.
        MainModel::configLoaded = true;
        // Looked up after ResetToFakes because the reset may replace the client. The pointer is
        // only borrowed from the services.
        client =
            dynamic_cast<FakeRemoteConfigClient*>(engine::platform::Services::Get().remoteConfig);
        ASSERT_NE(client, nullptr);
        // Gives the object that Run creates a scene to live in.
        engine::SceneManager::CreateEmptyScene("Loading");
    }
    void TearDown() override {
        // Ends the scene first, so the component is gone before the client it uses is reset.
        engine::SceneManager::Shutdown();
        engine::Settings::Close();
        engine::platform::Services::ResetToFakes();
        MainModel::ResetForTests();
    }
    // A RemoteConfig that has fetched, with the server's answer delivered.
    void Run(json server, bool succeeds = true) {
        // The answer has to be in place before CompleteFetches delivers it.
        client->serverValues = std::move(server);
        client->fetchSucceeds = succeeds;
        engine::GameObject::Create("Services")->AddComponent<RemoteConfig>();
        eng.RunFrame(1.0 / 60);  // Start: the fetch goes out
        // Until this call the fetch stays pending and no field is filled.
        client->CompleteFetches();
        eng.RunFrame(1.0 / 60);  // the routine goes on with the answer
    }
    test_support::TempDir tmp;
    engine::Engine eng;
    FakeRemoteConfigClient* client = nullptr;
};

TEST_F(RemoteConfigTest, AFirstRunWithoutNetworkParsesTheBuiltInDefaults) {
    engine::LogCapture log;
    Run(json::object(), false);
    EXPECT_EQ(client->fetchLifetimes, std::vector<double>{0.0}) << "always asks the server";
    // The activation takes place even though the fetch failed, which is how values from an earlier
    // run come into use.
    EXPECT_EQ(client->activateCalls, 1);
    // The model starts with this flag off, so seeing it on proves that the defaults were parsed
    // and not merely left alone.
    EXPECT_TRUE(MainModel::forcePlayBegin);
    EXPECT_EQ(MainModel::timeDelayNothanks, 2);
    EXPECT_EQ(MainModel::levelShowInterstitial, 1);
    EXPECT_EQ(MainModel::levelShowPopupRemoveAds, -1);
    EXPECT_EQ(MainModel::levelShowPopupRateUs, -1);
    EXPECT_EQ(MainModel::levelShowLuckySpin, 5);
    EXPECT_EQ(MainModel::levelShowX2Reward, 5);
    EXPECT_EQ(MainModel::levelShowInterstitialResume, 5);
    EXPECT_FALSE(MainModel::showAdBanner);
    EXPECT_TRUE(MainModel::mapSortOrder.empty());
    EXPECT_TRUE(MainModel::levelsSpecialShop.empty());
    // The decoration keys have no default and are never read.
    EXPECT_EQ(MainModel::levelShowDecor, -100);
    EXPECT_FALSE(MainModel::showDecor);
    const std::string& text = log.text();
    size_t at = 0;
    for (const char* line :
         {"FETCH DATA...", "FETCH DATA COMPLETED", "PARSE DATA...", "PARSE DATA SUCCESS"}) {
        // Each search starts where the previous line was found, so lines logged out of order fail
        // as well as missing ones.
        at = text.find(std::string("=========REMOTE CONFIG: ") + line, at);
        ASSERT_NE(at, std::string::npos) << line << " missing or out of order in:\n" << text;
    }
}

TEST_F(RemoteConfigTest, ServerValuesLandInTheirFieldsAndTheBossLookAheadFollowsTheOrder) {
    // The values that are read all differ from their defaults, so a key that was ignored or sent
    // to the wrong field shows up.
    Run({{"SHOW_INTER_AT_LEVEL", 3},
         {"MAP_SORT_ORDER", "0,1,boss-a,2"},
         {"TIME_DELAY_NOTHANKS", 1500},
         {"FORCE_PLAY_BEGIN", false},
         {"LEVEL_SHOW_POPUP_REMOVE_ADS", 7},
         {"LEVEL_SHOW_POPUP_RATE_US", 4},
         {"LEVEL_SHOW_LUCKY_SPIN", 6},
         {"LEVEL_SHOW_X2_LEVEL_REWARD", 8},
         {"SHOW_SPECIAL_SHOP", "3, 7"},
         {"SHOW_ADS_BANNER", true},
         {"SHOW_INTER_ON_RESUME_AT_LEVEL", 9},
         {"SHOW_DECOR", true}});
    EXPECT_EQ(MainModel::levelShowInterstitial, 3);
    EXPECT_EQ(MainModel::mapSortOrder, (std::vector<std::string>{"0", "1", "boss-a", "2"}));
    EXPECT_EQ(MainModel::timeDelayNothanks, 1500);
    EXPECT_FALSE(MainModel::forcePlayBegin);
    EXPECT_EQ(MainModel::levelShowPopupRemoveAds, 7);
    EXPECT_EQ(MainModel::levelShowPopupRateUs, 4);
    EXPECT_EQ(MainModel::levelShowLuckySpin, 6);
    EXPECT_EQ(MainModel::levelShowX2Reward, 8);
    EXPECT_EQ(MainModel::levelsSpecialShop, (std::vector<std::string>{"3", " 7"}));
    EXPECT_TRUE(MainModel::showAdBanner);
    EXPECT_EQ(MainModel::levelShowInterstitialResume, 9);
    EXPECT_FALSE(MainModel::showDecor) << "read by nothing";
    EXPECT_EQ(MainModel::nextBossName, "boss-a");
    // The search starts at map level 0 and meets \"boss-a\" at entry 2, so the new order must be
    // stored before the boss is looked up.
    EXPECT_EQ(MainModel::nexMapBoss, 2);
}

TEST_F(RemoteConfigTest, ABadValueKeepsTheDefaultAndNamesItsKeyOnce) {
    struct Case {
        const char* key;
        json value;
    } cases[] = {
        {"SHOW_INTER_AT_LEVEL", "3"},        // text, not an integer
        {"SHOW_INTER_AT_LEVEL", 2.5},        // not a whole number
        {"SHOW_INTER_AT_LEVEL", 1LL << 40},  // beyond any map level
        {"TIME_DELAY_NOTHANKS", -20},        // a delay cannot be negative
        {"FORCE_PLAY_BEGIN", 0},             // an integer, not a flag
        {"SHOW_ADS_BANNER", "true"},
        {"MAP_SORT_ORDER", json::array({"0", "1"})},
        {"LEVEL_SHOW_LUCKY_SPIN", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.value.dump());
        // A fresh client and model for each case, because values activated by one case would
        // otherwise still be there in the next. SetUp also renews the client pointer that Run
        // uses.
        TearDown();
        SetUp();
        engine::LogCapture log;
        Run({{c.key, c.value}});
        // The same defaults are checked whichever key is bad, so one bad value must not disturb
        // the others.
        EXPECT_EQ(MainModel::levelShowInterstitial, 1);
        EXPECT_EQ(MainModel::timeDelayNothanks, 2);
        EXPECT_TRUE(MainModel::forcePlayBegin);
        EXPECT_FALSE(MainModel::showAdBanner);
        EXPECT_TRUE(MainModel::mapSortOrder.empty());
        EXPECT_EQ(MainModel::levelShowLuckySpin, 5);
        const std::string& text = log.text();
        size_t named = 0;
        // Counts every mention of the key in the log, so a second warning for the same value would
        // fail.
        for (size_t at = text.find(c.key); at != std::string::npos; at = text.find(c.key, at + 1))
            ++named;
        EXPECT_EQ(named, 1u) << text;
        EXPECT_NE(text.find(std::string("=========REMOTE CONFIG: ") + c.key), std::string::npos)
            << text;
    }
}

TEST_F(RemoteConfigTest, ANewFetchThatFailsKeepsTheValuesActivatedBefore) {
    Run({{"SHOW_INTER_AT_LEVEL", 4}});
    ASSERT_EQ(MainModel::levelShowInterstitial, 4);
    // Puts the field back to 1, so the 4 expected below cannot be left over from the first run.
    MainModel::ResetForTests();
    // The next start: the server cannot be reached; the client still holds the last values.
    engine::SceneManager::CreateEmptyScene("Loading");
    // The fake server now has no values and the fetch fails, which leaves the client's activated
    // values as the only source of the 4.
    Run(json::object(), false);
    EXPECT_EQ(MainModel::levelShowInterstitial, 4);
}

// Text that is empty or blank gives no pieces. Otherwise there is one piece more than there are
// commas, so two commas alone give three empty ones. Spaces are kept, so \" 7\" does not equal
// \"7\".
TEST(RemoteConfigList, CommaListsKeepEveryPieceAsItIs) {
    struct Case {
        const char* text;
        std::vector<std::string> list;
    } cases[] = {
        {"", {}},     {"  \t ", {}},        {"3, 7", {"3", " 7"}},
        {"a", {"a"}}, {",,", {"", "", ""}}, {" 1,2 ", {" 1", "2 "}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RemoteConfig::ParseList(c.text), c.list) << '"' << c.text << '"';
}

TEST_F(RemoteConfigTest, AnAnswerAfterTheComponentIsGoneChangesNothing) {
    client->serverValues = {{"SHOW_INTER_AT_LEVEL", 9}};
    auto* o = engine::GameObject::Create("Services");
    o->AddComponent<RemoteConfig>();
    eng.RunFrame(1.0 / 60);
    // Destroys the component while its fetch is pending. The answer delivered next must not reach
    // the destroyed object. TearDown calls Shutdown again, so a second call has to be harmless.
    engine::SceneManager::Shutdown();  // the services go with the process
    client->CompleteFetches();
    eng.RunFrame(1.0 / 60);
    // Still the reset value of 1, not the 9 in the answer.
    EXPECT_EQ(MainModel::levelShowInterstitial, 1);
}

}  // namespace
