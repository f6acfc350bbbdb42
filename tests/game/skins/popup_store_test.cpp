/*
 * Drives the skin store through its toggles and row handlers and compares what the rows show with
 * the player data in memory and on disk. SetUp provides a ball with known skins, a row template
 * per tab and a small catalogue; Make builds the closed popup; Open hands it the catalogue and
 * runs frames until the premium tab is up. Rows and RowOf then read the result, seeing just the
 * rows that are visible. MainModel is static and shared, so a test sets its starting values before
 * it opens the popup.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/ui/label.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "game/core/game_constant.h"
#include "game/game_components.h"
#include "game/skins/popup_store.h"
#include "game/skins/store_coin_skin_item.h"
#include "game/skins/store_rescue_skin_item.h"
#include "game/skins/tab_store_coin_skins.h"
#include "game/skins/tab_store_premium_skins.h"
#include "game/skins/tab_store_rescue_skins.h"
#include "tests/game/meta_fixture.h"

namespace {

using ballrun::MainController;
using ballrun::MainModel;
using ballrun::PopupStore;
using ballrun::StoreSkinItem;
using engine::GameObject;
using nlohmann::json;
using Parts = std::vector<std::string>;

// In each record the id differs from the skin, so code that takes one for the other shows up in
// the tests. Skin 4 alone has a coin_ads of 1500, which the label check uses.
constexpr const char* kCatalogue = R"({
  "premium_skins": [{"id": 1, "skin": 10, "coin_ads": 500}, {"id": 2, "skin": 11, "coin_ads": 500}],
  "coin_skins": [{"id": 5, "price": 0, "skin": 3, "coin_ads": 500},
                 {"id": 6, "price": 1000, "skin": 4, "coin_ads": 1500},
                 {"id": 7, "price": 2000, "skin": 5, "coin_ads": 500}],
  "rescue_skins": [{"id": 10, "skin": 20, "level": 4, "coin_ads": 500}]
})";

// A row template: the item component on the root, one child per part, each control's
// action bound to the row.
json Row(const char* type, std::initializer_list<const char*> extra) {
    json fields = {{"type", type}};
    json children = json::array();
    // Adds one child object and, in the row component's fields, a reference to it by id. A Button
    // also gets a click action aimed at the object with id "row", the root; an empty component
    // name leaves the child bare.
    auto part = [&](const char* field, const char* id, const char* component, const char* method) {
        fields[field] = {{"ref", id}};
        json c = {{"id", id}, {"name", id}, {"components", json::array()}};
        if (std::string(component) == "Button")
            c["components"].push_back(
                {{"type", "Button"},
                 {"m_onClick", {{{"target", {{"ref", "row"}}}, {"method", method}}}}});
        else if (*component)
            c["components"].push_back({{"type", component}});
        children.push_back(c);
    };
    part("m_preview", "preview", "", "");
    // children.back() is the preview only as long as no other part is added in between.
    children.back()["components"].push_back({{"type", "SkeletonGraphic"}, {"m_skeleton", "ball"}});
    part("m_check", "check", "", "");
    part("m_buttonSelect", "select", "Button", "OnclickSelect");
    part("m_buttonTry", "try", "Button", "OnclickTry");
    part("m_buttnAds", "ads", "Button", "OnclickAds");
    part("m_textAds", "adsText", "Label", "");
    // The row types share the parts above and differ in these: premium and coin rows get "buy" and
    // "price", rescue rows "get" and "unlock". A word not listed here adds nothing.
    for (std::string e : extra) {
        if (e == "buy") part("m_buttonBuy", "buy", "Button", "OnClickBuy");
        if (e == "price") part("m_textPrice", "price", "Label", "");
        if (e == "get") part("m_buttonGetFree", "get", "Button", "OnClickGetFree");
        if (e == "unlock") part("m_textUnlock", "unlock", "Label", "");
    }
    return {{"id", "row"}, {"name", "row"}, {"components", {fields}}, {"children", children}};
}

class PopupStoreTest : public meta_test::MetaFixture {
  protected:
    void SetUp() override {
        MetaFixture::SetUp();
        ballrun::RegisterGameComponents();
        // The skins the ball has. 99 is not among them, which the test of bad catalogue entries
        // relies on.
        PutBall({3, 4, 5, 10, 11, 20});
        engine::PrefabLibrary::Put("row-premium", Row("StorePremiumSkinItem", {"buy", "price"}));
        engine::PrefabLibrary::Put("row-coin", Row("StoreCoinSkinItem", {"buy", "price"}));
        engine::PrefabLibrary::Put("row-rescue", Row("StoreRescueSkinItem", {"get", "unlock"}));
        MainModel::storeConfig = kCatalogue;
    }
    template <class Tab>
    GameObject* MakeTab(GameObject* parent, const char* name, const char* row) {
        GameObject* container = Child(parent, name);
        auto* tab = container->AddComponent<Tab>();
        tab->m_item = {row};
        tab->m_content = Child(container, "list");
        return container;
    }
    // The popup, inactive, as the popup manager finds it.
    void Make() {
        root = GameObject::Create("store");
        root->SetActive(false);
        store = root->AddComponent<PopupStore>();
        auto* group = Part<engine::ui::ToggleGroup>(root, "tabs");
        auto toggle = [&](const char* name, const char* method) {
            auto* t = Part<engine::ui::Toggle>(group->gameObject(), name);
            t->m_isOn = false;
            t->m_group = group;
            // The handler is named as text and aimed at the root, where the store component sits,
            // so renaming one of the store's tab handlers means changing the name passed in below.
            t->m_onValueChanged.push_back({root, "", method, {}});
            return t;
        };
        store->m_togglePremium = toggle("premium", "TabPremiumSkinOnclick");
        coinToggle = toggle("coin", "TabCoinSkinOnclick");
        rescueToggle = toggle("rescue", "TabRescueSkinOnclick");
        store->m_tabPremiumSkins = MakeTab<ballrun::TabStorePremiumSkins>(root, "p", "row-premium");
        store->m_tabCoinSkins = MakeTab<ballrun::TabStoreCoinSkins>(root, "c", "row-coin");
        store->m_tabRescueSkin = MakeTab<ballrun::TabStoreRescueSkins>(root, "r", "row-rescue");
        store->m_textCoin = Part<engine::ui::Label>(root, "coins");
        Frames(1);
    }
    void Open() {
        store->Init(MainModel::storeConfig);
        root->SetActive(true);
        // Three frames carry the popup past its delayed switch to the premium tab. A test that
        // picked another tab sooner would see it switched away again.
        Frames(3);
    }
    // Each visible row: skin, state and the parts it shows.
    struct RowView {
        int skin;
        std::string state;
        Parts parts;
        bool operator==(const RowView&) const = default;
        // googletest looks for PrintTo when a comparison fails; without it the report would show
        // the raw bytes of the struct.
        friend void PrintTo(const RowView& r, std::ostream* os) {
            *os << "{" << r.skin << " " << r.state;
            for (const auto& p : r.parts)
                *os << " " << p;
            *os << "}";
        }
    };
    std::vector<RowView> Rows() const {
        std::vector<RowView> out;
        for (StoreSkinItem* item : store->visibleItems())
            out.push_back({item->skin(), item->state(), item->shownParts()});
        return out;
    }
    // Gives null when no visible row has the skin or the row is of another type. The tests use the
    // result unchecked, so the right tab must be open first.
    template <class Item>
    Item* RowOf(int skin) const {
        for (StoreSkinItem* item : store->visibleItems())
            if (item->skin() == skin) return dynamic_cast<Item*>(item);
        return nullptr;
    }

    GameObject* root = nullptr;
    PopupStore* store = nullptr;
    engine::ui::Toggle* coinToggle = nullptr;
    engine::ui::Toggle* rescueToggle = nullptr;
};

TEST_F(PopupStoreTest, EveryOpeningLandsOnThePremiumTabAndKeepsItsRows) {
    MainModel::unlockSkins = {3, 11};
    MainModel::totalCoin = 1234;
    Make();
    store->Init(MainModel::storeConfig);
    root->SetActive(true);
    Frames(3);
    EXPECT_EQ(store->openTab(), "premium");
    EXPECT_EQ(store->m_textCoin->text(), "1,234");
    EXPECT_EQ(Rows(),
              (std::vector<RowView>{{10, "try", {"try"}}, {11, "owned", {"select", "ads"}}}));
    // A list of item pointers: equal lists after reopening mean the very same row objects, not new
    // ones with the same content.
    const auto rows = store->visibleItems();
    root->SetActive(false);
    Open();
    EXPECT_EQ(store->visibleItems(), rows) << "reopened on the premium tab: the rows stay";

    // Closing on the coin tab gives the next opening something to prove: it has to leave that tab
    // by itself. The steps of Open are written out below so that the state after one frame can be
    // seen.
    coinToggle->SetIsOn(true);
    root->SetActive(false);
    MainController::SubscribeVip(true);
    store->Init(MainModel::storeConfig);
    root->SetActive(true);
    Frames(1);
    EXPECT_EQ(store->openTab(), "coin") << "the premium tab comes two frames after opening";
    Frames(2);
    EXPECT_EQ(store->openTab(), "premium");
    EXPECT_EQ(Rows(), (std::vector<RowView>{{10, "owned", {"select", "ads"}},
                                            {11, "owned", {"select", "ads"}}}))
        << "with the subscription every premium skin counts as owned";
}

TEST_F(PopupStoreTest, BuyingACoinSkinSavesItBeforeItShowsAndWearingItMovesTheMark) {
    // Enough for skin 4 at 1,000 but not for skin 5 at 2,000; the purchase leaves 500.
    MainModel::totalCoin = 1500;
    Make();
    Open();
    coinToggle->SetIsOn(true);
    EXPECT_EQ(Rows(), (std::vector<RowView>{{3, "selected", {"check", "ads"}},
                                            {4, "price", {"buy", "try"}},
                                            {5, "price", {"buy", "try"}}}));
    auto* four = RowOf<ballrun::StoreCoinSkinItem>(4);
    auto* five = RowOf<ballrun::StoreCoinSkinItem>(5);
    EXPECT_TRUE(four->canBuy());
    EXPECT_FALSE(five->canBuy());
    EXPECT_EQ(five->m_textPrice->text(), "2,000");
    EXPECT_EQ(four->m_textAds->text(), "1,500") << "the label shows the catalogue's number";

    // What is on disk when the row first shows the skin as owned.
    std::string storedSkins;
    int storedCoins = 0;
    // Reads the stored values during the event itself, so values saved only afterwards would show
    // up here as the old ones. If the event never came, the text would stay empty and the coins 0,
    // and the checks below would fail.
    auto probe = MainController::updateStoreSkinEvent.Subscribe([&](int) {
        storedSkins = StoredText(ballrun::GameConstant::PLAYER_PREF_UNLOCK_SKINS);
        storedCoins = StoredInt(ballrun::GameConstant::PLAYER_PREF_USER_COIN);
    });
    four->OnClickBuy();
    probe.reset();
    EXPECT_EQ(storedSkins, "3,4");
    EXPECT_EQ(storedCoins, 500);
    EXPECT_EQ(store->m_textCoin->text(), "500");
    EXPECT_EQ(RowOf<StoreSkinItem>(4)->state(), "owned") << "buying does not wear it";
    EXPECT_FALSE(five->canBuy());

    // Calls the handler directly, whatever the button would allow, so the handler itself has to
    // refuse and leave skins and coins as they were.
    five->OnClickBuy();  // 500 coins for a 2,000-coin skin
    EXPECT_EQ(MainModel::unlockSkins, (std::vector<int>{3, 4}));
    EXPECT_EQ(MainModel::totalCoin, 500);

    RowOf<StoreSkinItem>(4)->OnclickSelect();
    EXPECT_EQ(MainModel::currentSkin, 4);
    EXPECT_EQ(Rows(), (std::vector<RowView>{{3, "owned", {"select", "ads"}},
                                            {4, "selected", {"check", "ads"}},
                                            {5, "price", {"buy", "try"}}}));
}

TEST_F(PopupStoreTest, ATriedSkinIsWornWithoutBeingOwnedUntilAnotherIsChosen) {
    MainModel::totalCoin = 3000;
    Make();
    Open();
    coinToggle->SetIsOn(true);
    // 3,000 coins would pay for skin 5, yet the try leaves ownership alone: currentSkin becomes 5
    // while unlockSkins still holds just 3, and the row keeps its buy button.
    RowOf<StoreSkinItem>(5)->OnclickTry();
    EXPECT_EQ(MainModel::currentSkin, 3) << "nothing before the video is watched";
    WatchVideo();
    EXPECT_EQ(MainModel::currentSkin, 5);
    EXPECT_EQ(MainModel::unlockSkins, std::vector<int>{3});
    EXPECT_EQ(Rows(), (std::vector<RowView>{{3, "owned", {"select", "ads"}},
                                            {4, "price", {"buy", "try"}},
                                            {5, "tried", {"check", "buy", "try"}}}));
    RowOf<StoreSkinItem>(3)->OnclickSelect();
    EXPECT_EQ(RowOf<StoreSkinItem>(5)->state(), "price") << "the try ends with another choice";
    EXPECT_EQ(MainModel::unlockSkins, std::vector<int>{3});

    store->m_togglePremium->SetIsOn(true);
    RowOf<StoreSkinItem>(10)->OnclickTry();
    WatchVideo(false);  // closed early: no reward
    EXPECT_EQ(MainModel::currentSkin, 3);
    RowOf<StoreSkinItem>(10)->OnclickTry();
    WatchVideo();
    EXPECT_EQ(Rows()[0], (RowView{10, "tried", {"check", "ads"}}));
}

TEST_F(PopupStoreTest, ARescueSkinWaitsUntilItsLevelIsPassedThenComesForAVideo) {
    // The map level is one more than the last finished one and has to be above the record's level.
    // Finishing 3 gives 4, which is not above 4, so the row stays locked; finishing 4 gives 5 and
    // the video is offered.
    struct Case {
        int lastFinished;  // "map-level"
        RowView row;
    } cases[] = {
        {2, {20, "locked", {"unlock", "try"}}},
        {3, {20, "locked", {"unlock", "try"}}},  // map level 4 equals the record's level
        {4, {20, "video", {"get", "try"}}},
    };
    Make();
    for (const Case& c : cases) {
        engine::Settings::SetInt(ballrun::GameConstant::PLAYER_PREF_MAP_LEVEL, c.lastFinished);
        Open();
        rescueToggle->SetIsOn(true);
        EXPECT_EQ(Rows(), std::vector<RowView>{c.row}) << "last finished " << c.lastFinished;
        if (c.row.state == "locked") {
            EXPECT_EQ(RowOf<ballrun::StoreRescueSkinItem>(20)->m_textUnlock->text(),
                      "UNLOCK AT LEVEL 4");
        }
        // Closed at the end of each round so that the next Open is a real reopening, after which
        // the row must show the new level.
        root->SetActive(false);
    }
    Open();
    rescueToggle->SetIsOn(true);
    RowOf<ballrun::StoreRescueSkinItem>(20)->OnClickGetFree();
    WatchVideo();
    EXPECT_EQ(MainModel::unlockSkins, (std::vector<int>{3, 20}));
    EXPECT_EQ(StoredText(ballrun::GameConstant::PLAYER_PREF_UNLOCK_SKINS), "3,20");
    EXPECT_EQ(Rows(), (std::vector<RowView>{{20, "owned", {"select", "ads"}}}));
}

TEST_F(PopupStoreTest, BadCatalogueEntriesAreLeftOutByNameAndTheRestIsListed) {
    // Entries count from 0 in the log: 1 falls to its price, 2 to the repeat of skin 4, 3 to the
    // unknown skin 99. Entries 0 and 4 remain and are listed as 4 then 3, in the catalogue's order
    // and not sorted. Having no id or coin_ads does not keep them out.
    MainModel::storeConfig = R"({"coin_skins": [
        {"price": 100, "skin": 4}, {"price": -50, "skin": 5}, {"price": 300, "skin": 4},
        {"price": 10, "skin": 99}, {"price": 200, "skin": 3}]})";
    Make();
    // Has to exist before Open, which hands the catalogue over, or messages logged at that point
    // would be missed.
    engine::LogCapture log;
    Open();
    coinToggle->SetIsOn(true);
    std::vector<int> listed;
    for (const RowView& r : Rows())
        listed.push_back(r.skin);
    EXPECT_EQ(listed, (std::vector<int>{4, 3}));
    EXPECT_TRUE(log.Contains("coin_skins[1] (skin 5) has a negative price")) << log.text();
    EXPECT_TRUE(log.Contains("coin_skins[2] repeats skin 4")) << log.text();
    EXPECT_TRUE(log.Contains("coin_skins[3] names skin 99, which the ball has no skin for"))
        << log.text();
    store->m_togglePremium->SetIsOn(true);
    EXPECT_TRUE(Rows().empty()) << "a catalogue without premium skins lists none";
}

}  // namespace
