/*
 * Builds a decorated room with its editor and checks what ThemeUI shows, sells, stores and
 * restores. A visit goes from Make to Enter, then through the click handlers for a slot, an item
 * and a purchase or selection, and ends with Leave. Previewing, owning and choosing are separate
 * states: a preview changes only the picture, a purchase or video adds to the owned list, and only
 * selecting stores the choice. The helpers read the result from the scene objects and from the
 * stored settings.
 */
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/texture_store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "game/decoration/theme_ui.h"
#include "game/game_components.h"
#include "game/home/main_scene.h"
#include "tests/game/meta_fixture.h"

namespace {

using ballrun::MainController;
using ballrun::MainModel;
using ballrun::ThemeUI;
using engine::GameObject;
using nlohmann::json;

// Only wall, bed, curtains and deco have items. The lists use underscores, as in deco_left, while
// the slot is called \"deco-left\".
constexpr const char* kCatalogue = R"({
  "wall": [{"sprite_name": "Tuong0", "price": 0}, {"sprite_name": "Tuong1", "price": 800}],
  "bed": [{"sprite_name": "Giuong0", "price": 0}, {"sprite_name": "Giuong1", "price": 1000}],
  "curtains": [{"sprite_name": "Rem0", "price": 0}, {"sprite_name": "Rem1", "price": 300}],
  "deco": [{"sprite_name": "Den0", "price": 100}],
  "deco_left": [], "deco_right": [], "paint": []
})";

// Picture sizes, in pixels.
const std::map<std::string, std::pair<int, int>> kPictures = {
    {"Tuong0", {32, 18}}, {"Tuong1", {32, 18}}, {"Giuong0", {20, 10}}, {"Giuong1", {24, 12}},
    {"Rem0", {6, 30}},    {"Rem1", {8, 30}},    {"Den0", {5, 5}}};

// Builds the prefab for one entry of the item list. Curtains get a left and a right picture, the
// other slots a single one.
json EntryTemplate(bool curtains) {
    // The outer braces make this an array holding one object. With one pair fewer it would be a
    // plain object, and push_back could not append to it.
    json children = {{{"name", "check"}}};
    for (const char* name : curtains ? std::vector<const char*>{"Image-left", "Image-right"}
                                     : std::vector<const char*>{"Image"})
        children.push_back({{"name", name}, {"components", {{{"type", "Image"}}}}});
    return {{"name", "entry"}, {"components", {{{"type", "Button"}}}}, {"children", children}};
}

class ThemeUITest : public meta_test::MetaFixture {
  protected:
    void SetUp() override {
        // The base fixture comes first here and last in TearDown, so its set-up surrounds
        // everything added by this class.
        MetaFixture::SetUp();
        ballrun::RegisterGameComponents();
        // The pictures are plain white; only their names and sizes matter to the tests.
        for (const auto& [name, size] : kPictures)
            textures.Add(engine::Image(size.first, size.second, {255, 255, 255, 255}), name);
        engine::ui::Image::SetTextureSource(&textures);
        for (const ThemeUI::Slot& s : ThemeUI::Slots())
            engine::PrefabLibrary::Put(
                std::string(ThemeUI::PREFIX_ITEM_PREFAB) + s.name,
                EntryTemplate(std::string(s.name) == ThemeUI::ITEM_CURTAINS));
    }
    void TearDown() override {
        // The texture source is static and points at a member of this fixture, so it is cleared
        // before that member is destroyed.
        engine::ui::Image::SetTextureSource(nullptr);
        MetaFixture::TearDown();
    }
    static engine::ui::Image* Picture(GameObject* parent, const char* name) {
        GameObject* o = Child(parent, name);
        o->AddComponent<engine::ui::RectTransform>();
        return o->AddComponent<engine::ui::Image>();
    }
    // The room and its editor, as the home scene holds them; awake at once.
    void Make(const std::string& catalogue = kCatalogue) {
        root = GameObject::Create("room");
        // Kept inactive while the fields are filled in, so that the component wakes at the end
        // with all its references set.
        root->SetActive(false);
        room = root->AddComponent<ThemeUI>();
        room->m_configText = {"catalogue/theme.json", catalogue};
        // The room objects, the prefab names and later the menu entries are all added in the order
        // of Slots(), which keeps the three lists in step.
        for (const ThemeUI::Slot& s : ThemeUI::Slots()) {
            // This slot is a parent with two halves and has no picture of its own, so it is
            // handled apart here and in Shown.
            if (std::string(s.name) == ThemeUI::ITEM_CURTAINS) {
                GameObject* curtains = Child(root, s.name);
                Picture(curtains, "curtains-left");
                Picture(curtains, "curtains-right");
                room->m_decoObjects.push_back(curtains);
            } else {
                room->m_decoObjects.push_back(Picture(root, s.name)->gameObject());
            }
            room->m_itemsPrefab.push_back({std::string(ThemeUI::PREFIX_ITEM_PREFAB) + s.name});
        }
        room->m_spritesWall = {"Tuong0", "Tuong1"};
        room->m_spritesBed = {"Giuong0", "Giuong1"};
        room->m_spritesCurtains = {"Rem0", "Rem1"};
        room->m_spritesDeco = {"Den0"};
        GameObject* container = Child(root, "editor");
        room->m_container = container;
        room->m_notice = Child(container, "notice");
        GameObject* control = Child(container, "control");
        room->m_control = control;
        Child(control, "button-select");
        Child(control, "button-get");
        GameObject* buy = Child(control, "button-buy");
        buy->AddComponent<engine::ui::Button>();
        Part<engine::ui::Label>(buy, "text");
        GameObject* menu = Child(container, "menu");
        menu->AddComponent<engine::ui::RectTransform>()->SetAnchoredPosition({-300.0f, 0.0f});
        room->m_panelItems = menu;
        // Menu entries carry the slot's own name, which is how Entry finds them.
        for (const ThemeUI::Slot& s : ThemeUI::Slots()) {
            GameObject* entry = Child(menu, s.name);
            entry->AddComponent<engine::ui::Image>();
            Child(entry, "notice");
            room->m_items.push_back(entry);
        }
        GameObject* detail = Child(container, "detail");
        detail->AddComponent<engine::ui::RectTransform>()->SetAnchoredPosition({0.0f, -200.0f});
        room->m_panelItemsDetail = detail;
        GameObject* list = Child(detail, "list");
        room->m_itemsDetailContent = list;
        // The entry for leaving a slot empty is part of the list from the start and does not come
        // from a prefab.
        GameObject* nothing = Child(list, "nothing");
        Child(nothing, "check");
        room->m_buttonNothing = nothing;
        root->SetActive(true);
        Frames(1);
    }
    void Enter() {
        // Opens the editor through the controller's event, as other code would, not by calling the
        // room directly.
        MainController::EditTheme(true);
        Frames(3);
    }
    void Leave() {
        room->ExitOnclick();
        // Leaving takes time, so the wait lets it finish before a test looks at the room.
        Seconds(0.6f);
    }
    GameObject* Entry(const char* slot) const {
        for (const auto& e : room->m_items)
            if (e->name() == slot) return e.get();
        return nullptr;
    }
    // Item entries are found by their sprite name, so the slot has to be opened first.
    GameObject* ItemEntry(const char* item) const {
        return room->m_itemsDetailContent->FindChild(item);
    }
    // Slot by slot, the picture the room shows ("" for none).
    std::string Shown(const char* slot) const {
        GameObject* o = root->FindChild(slot);
        // The left half stands for the pair; a test that cares about the right half looks at it
        // separately.
        if (std::string(slot) == ThemeUI::ITEM_CURTAINS) o = o->FindChild("curtains-left");
        auto* image = o->GetComponent<engine::ui::Image>();
        // A slot counts as empty when its picture is fully transparent, whatever sprite it still
        // holds.
        return image->m_color.a > 0.0f ? image->m_sprite : std::string();
    }
    std::vector<std::string> Controls() const {
        std::vector<std::string> shown;
        // The result follows this fixed order, so expected lists must name select before get and
        // get before buy.
        for (const char* c : {"button-select", "button-get", "button-buy"})
            if (room->m_control->FindChild(c)->activeSelf()) shown.push_back(c);
        return shown;
    }
    bool Notice(const char* slot) const { return Entry(slot)->FindChild("notice")->activeSelf(); }

    engine::TextureStore textures;
    GameObject* root = nullptr;
    ThemeUI* room = nullptr;
};

TEST_F(ThemeUITest, AFirstRunShowsTheDefaultWallAndBedAndNothingElse) {
    Make();
    EXPECT_EQ(Shown("wall"), "Tuong0");
    EXPECT_EQ(Shown("bed"), "Giuong0");
    for (const char* slot : {"curtains", "deco", "deco-left", "deco-right", "paint"}) {
        EXPECT_EQ(Shown(slot), "") << slot;
        // Owning nothing is a list with one empty name, not an empty list. The empty name is the
        // choice of leaving the slot bare, and it keeps its place when items are added.
        EXPECT_EQ(room->m_unlocked[slot], std::vector<std::string>{""}) << "nothing is owned";
    }
    // 20 by 10 is the size registered for Giuong0.
    EXPECT_EQ(root->FindChild("bed")->GetComponent<engine::ui::RectTransform>()->m_sizeDelta,
              (engine::Vec2{20.0f, 10.0f}))
        << "the bed takes its picture's size";
    EXPECT_FALSE(room->editing());
}

TEST_F(ThemeUITest, AFurnishedSlotIsPaidSavedAndKeptAcrossVisits) {
    // Set before the room wakes, and enough for one bed at 1000 with 500 left over.
    MainModel::totalCoin = 1500;
    Make();
    Enter();
    EXPECT_EQ(room->currentSlot(), "deco") << "the editor opens on the central decoration";
    room->ItemOnclick(Entry("bed"));
    ASSERT_NE(ItemEntry("Giuong1"), nullptr);
    EXPECT_FALSE(room->m_buttonNothing->activeSelf()) << "a bed is never empty";
    room->ItemDetailOnclick(ItemEntry("Giuong1"));
    // Gives the change of picture time to finish before it is read.
    Seconds(0.25f);
    EXPECT_EQ(Shown("bed"), "Giuong1") << "previewed in the room";
    // The item is not owned and has a price, so both the video and the purchase are offered, but
    // it cannot be selected yet.
    EXPECT_EQ(Controls(), (std::vector<std::string>{"button-get", "button-buy"}));
    EXPECT_EQ(
        room->m_control->FindChild("button-buy/text")->GetComponent<engine::ui::Label>()->text(),
        "1,000");
    // The notices on the slot and on the editor are shown while the preview differs from the
    // stored choice.
    EXPECT_TRUE(Notice("bed"));
    EXPECT_TRUE(room->m_notice->activeSelf());

    // The save that takes the coins already holds the item.
    std::string storedItems;
    // Reads the stored list from inside the coin event, so it captures what had been saved by the
    // time the new total was announced. If the item were stored only afterwards, the captured text
    // would lack it.
    auto probe = MainController::updateCoinEvent.Subscribe(
        [&](int) { storedItems = StoredText("theme-unlock-bed"); });
    room->BuyDecoOnclick();
    // Ends the subscription, so later coin events cannot overwrite the captured text.
    probe.reset();
    EXPECT_EQ(storedItems, "Giuong0,Giuong1");
    EXPECT_EQ(StoredInt("user-coin"), 500);
    EXPECT_EQ(Controls(), std::vector<std::string>{"button-select"});
    // The marker means that the key does not exist, which differs from an empty text, the stored
    // form of choosing nothing.
    EXPECT_EQ(StoredText("theme-bed"), "<absent>") << "buying does not choose";

    room->SelectDecoOnclick();
    EXPECT_EQ(StoredText("theme-bed"), "Giuong1");
    EXPECT_FALSE(Notice("bed"));
    Leave();
    EXPECT_FALSE(room->editing());
    EXPECT_EQ(Shown("bed"), "Giuong1");

    // The next visit of the home screen dresses the room from the stored choice.
    GameObject::Destroy(root);
    // Lets the old room finish being destroyed before a second one is built.
    Frames(1);
    Make();
    EXPECT_EQ(Shown("bed"), "Giuong1");
    // The owned list comes back as well as the choice, with the free bed still first.
    EXPECT_EQ(room->m_unlocked["bed"], (std::vector<std::string>{"Giuong0", "Giuong1"}));
}

TEST_F(ThemeUITest, APreviewThatIsNotSelectedIsDroppedOnLeaving) {
    MainModel::totalCoin = 100;
    Make();
    Enter();
    room->ItemOnclick(Entry("wall"));
    room->ItemDetailOnclick(ItemEntry("Tuong1"));
    Seconds(0.25f);
    EXPECT_EQ(Shown("wall"), "Tuong1");
    EXPECT_TRUE(Notice("wall"));
    room->BuyDecoOnclick();  // 100 coins for an 800-coin wall
    // The refused purchase leaves both the coins and the owned list as they were.
    EXPECT_EQ(MainModel::totalCoin, 100);
    EXPECT_EQ(room->m_unlocked["wall"], std::vector<std::string>{"Tuong0"});
    Leave();
    // Leaving puts back the chosen wall; the preview was never stored, so the key is still absent
    // below.
    EXPECT_EQ(Shown("wall"), "Tuong0");
    EXPECT_FALSE(Notice("wall"));
    EXPECT_EQ(StoredText("theme-wall"), "<absent>");
}

TEST_F(ThemeUITest, AFreeItemComesForAVideoOnceAndNothingEmptiesTheCurtains) {
    Make();
    Enter();
    room->ItemOnclick(Entry("curtains"));
    EXPECT_TRUE(room->m_buttonNothing->activeSelf());
    // With no curtains chosen, the empty choice carries the check mark until an item is picked.
    EXPECT_TRUE(room->m_buttonNothing->FindChild("check")->activeSelf());
    room->ItemDetailOnclick(ItemEntry("Rem0"));
    EXPECT_EQ(Controls(), std::vector<std::string>{"button-get"}) << "priced 0: only the video";
    EXPECT_FALSE(room->m_buttonNothing->FindChild("check")->activeSelf());
    // This click only asks for the video; the item becomes owned once WatchVideo has played it
    // through.
    room->GetDecoOnclick();
    WatchVideo();
    EXPECT_EQ(room->m_unlocked["curtains"], (std::vector<std::string>{"", "Rem0"}));
    // The leading comma is the empty name joined with Rem0, so loading must keep empty pieces in
    // this list.
    EXPECT_EQ(StoredText("theme-unlock-curtains"), ",Rem0");
    MainController::UnlockTheme();  // a second reward adds no second entry
    EXPECT_EQ(room->m_unlocked["curtains"].size(), 2u);
    room->SelectDecoOnclick();
    Seconds(0.25f);
    EXPECT_EQ(Shown("curtains"), "Rem0");
    // The width of 6 comes from the 6 by 30 picture, but the height stays 0 and is not taken from
    // it.
    EXPECT_EQ(root->FindChild("curtains/curtains-right")
                  ->GetComponent<engine::ui::RectTransform>()
                  ->m_sizeDelta,
              (engine::Vec2{6.0f, 0.0f}))
        << "each half is as wide as the picture";

    // Picking nothing is a preview like any other and needs the select click to be stored.
    room->NoneOnclick();
    room->SelectDecoOnclick();
    Seconds(0.25f);
    // An empty text is stored, so the bare window is a recorded choice and not a missing key.
    EXPECT_EQ(StoredText("theme-curtains"), "");
    EXPECT_EQ(Shown("curtains"), "");
    // Shown reads only the left half, so the right one is checked here.
    EXPECT_EQ(
        root->FindChild("curtains/curtains-right")->GetComponent<engine::ui::Image>()->m_color.a,
        0.0f);
}

// Covers text that cannot be parsed, a missing list and a negative price. The default wall and bed
// must appear in each case, even in the last, whose bed list does not contain Giuong0.
TEST_F(ThemeUITest, ADamagedCatalogueIsNamedAndTheRoomStillDresses) {
    struct Case {
        const char* catalogue;
        const char* logged;
    } cases[] = {
        {"not json", "catalogue/theme.json: not a JSON object"},
        {R"({"wall": [], "curtains": [], "deco": [], "deco_left": [], "deco_right": [],
             "paint": []})",
         "no list \"bed\""},
        {R"({"bed": [{"sprite_name": "Giuong1", "price": -5}]})", "bed[0] (Giuong1) has a price"},
    };
    for (const Case& c : cases) {
        // Starts before Make, because the catalogue is read while the room wakes.
        engine::LogCapture log;
        Make(c.catalogue);
        EXPECT_TRUE(log.Contains(c.logged)) << log.text();
        EXPECT_EQ(Shown("wall"), "Tuong0");
        EXPECT_EQ(Shown("bed"), "Giuong0");
        // Clears this room away, so the next case finds a single one.
        GameObject::Destroy(root);
        Frames(1);
    }
}

TEST_F(ThemeUITest, TheHomeScreenOpensTheEditorByItselfOnceAtTheDecorationLevel) {
    MainModel::levelShowDecor = -1;  // the map level before the first: a first visit
    GameObject* home = GameObject::Create("home");
    // The panel belongs to the home scene and is hidden while the editor is open, then shown again
    // after leaving.
    home->AddComponent<ballrun::MainScene>()->m_mainPanel = Child(home, "panel");
    Make();
    // Nothing here calls Enter, so within these frames the editor has to open by itself.
    Frames(4);
    EXPECT_TRUE(room->editing());
    EXPECT_FALSE(home->FindChild("panel")->activeSelf());
    Leave();
    // The condition on the level still holds at this point, so something other than the level must
    // keep the editor from opening again.
    EXPECT_FALSE(room->editing()) << "once a visit";
    EXPECT_TRUE(home->FindChild("panel")->activeSelf());
}

}  // namespace
