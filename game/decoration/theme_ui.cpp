/*
 * Runs the ball's room: draws the chosen item of each slot and lets the player try on, unlock, buy
 * and store others. Settings keep the stored choice and the owned items per slot, while m_selected
 * holds what is being tried on and returns to the stored choice on opening and leaving. A menu
 * click sets m_currentItem, whose object name is the slot, and BuildItemsDetail lists that slot's
 * pictures. A click on a picture changes m_selected, then the drawn object, the notices and the
 * buttons follow from it.
 */
#include "game/decoration/theme_ui.h"

#include <algorithm>

#include "engine/anim/tweens.h"
#include "engine/content/object_builder.h"
#include "engine/content/settings.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "game/core/game_constant.h"
#include "game/core/game_utils.h"
#include "game/core/main_controller.h"
#include "game/core/main_model.h"
#include "game/core/sound_manager.h"
#include "game/services/ads_manager.h"
#include "game/services/tracking_manager.h"

namespace ballrun {
namespace {

using engine::GameObject;
using engine::Settings;

void Click() {
    SoundManager::PlaySound(GameConstant::AUDIO_CLICK);
}

void SetActive(GameObject* o, bool active) {
    if (o) o->SetActive(active);
}

void SetAlpha(engine::ui::Graphic* graphic, float alpha) {
    if (!graphic) return;
    engine::Color c = graphic->m_color;
    c.a = alpha;
    graphic->SetColor(c);
}

// Always returns at least one element: "a,b" gives "a" and "b", and an empty text gives one empty
// name. LoadData relies on that to count "nothing" as owned.
std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        out.push_back(
            text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) return out;
        start = comma + 1;
    }
}

bool Contains(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// Puts `picture` on `image` (nothing when absent or not found): opaque with a picture,
// transparent without. Returns the picture's sprite, invalid when there is none.
engine::ui::Sprite Dress(engine::ui::Image* image, const std::optional<std::string>& picture) {
    if (!image) return {};
    image->SetSprite({});
    engine::ui::Sprite sprite;
    if (picture) {
        image->m_sprite = *picture;
        sprite = image->ResolvedSprite();
    }
    SetAlpha(image, sprite.valid() ? 1.0f : 0.0f);
    return sprite;
}

}  // namespace

// Each row gives the slot name, its list key in the catalogue, its picture list, whether it may be
// left empty, and its default item. The slot name is also the name of the scene objects and the
// end of the settings keys, so renaming one orphans stored data. The table is static, so pointers
// from FindSlot stay valid.
const std::vector<ThemeUI::Slot>& ThemeUI::Slots() {
    static const std::vector<Slot> kSlots = {
        {ITEM_WALL, "wall", &ThemeUI::m_spritesWall, false, "Tuong0"},
        {ITEM_BED, "bed", &ThemeUI::m_spritesBed, false, "Giuong0"},
        {ITEM_CURTAINS, "curtains", &ThemeUI::m_spritesCurtains, true, ""},
        {ITEM_DECO, "deco", &ThemeUI::m_spritesDeco, true, ""},
        {ITEM_DECO_LEFT, "deco_left", &ThemeUI::m_spritesDecoLeft, true, ""},
        {ITEM_DECO_RIGHT, "deco_right", &ThemeUI::m_spritesDecoRight, true, ""},
        {ITEM_PAINT, "paint", &ThemeUI::m_spritesPaint, true, ""},
    };
    return kSlots;
}

const ThemeUI::Slot* ThemeUI::FindSlot(const std::string& name) {
    for (const Slot& s : Slots())
        if (name == s.name) return &s;
    return nullptr;
}

void ThemeUI::Reflect(engine::ComponentType<ThemeUI>& t) {
    t.Field("m_configText", &ThemeUI::m_configText)
        .Field("m_container", &ThemeUI::m_container)
        .Field("m_notice", &ThemeUI::m_notice)
        .Field("m_control", &ThemeUI::m_control)
        .Field("m_panelItems", &ThemeUI::m_panelItems)
        .Field("m_panelItemsDetail", &ThemeUI::m_panelItemsDetail)
        .Field("m_itemsDetailContent", &ThemeUI::m_itemsDetailContent)
        .Field("m_showItemArrow", &ThemeUI::m_showItemArrow)
        .Field("m_showItemDetailArrow", &ThemeUI::m_showItemDetailArrow)
        .Field("m_buttonNothing", &ThemeUI::m_buttonNothing)
        .Field("m_items", &ThemeUI::m_items)
        .Field("m_decoObjects", &ThemeUI::m_decoObjects)
        .Field("m_itemsPrefab", &ThemeUI::m_itemsPrefab)
        .Field("m_spritesWall", &ThemeUI::m_spritesWall)
        .Field("m_spritesBed", &ThemeUI::m_spritesBed)
        .Field("m_spritesCurtains", &ThemeUI::m_spritesCurtains)
        .Field("m_spritesDeco", &ThemeUI::m_spritesDeco)
        .Field("m_spritesDecoLeft", &ThemeUI::m_spritesDecoLeft)
        .Field("m_spritesDecoRight", &ThemeUI::m_spritesDecoRight)
        .Field("m_spritesPaint", &ThemeUI::m_spritesPaint);
}

// --- lifecycle ------------------------------------------------------------------------------

void ThemeUI::Awake() {
    // The handlers capture `this` and must not outlive the component, which is why OnDestroy
    // clears m_subs.
    m_subs += MainController::editThemeEvent.Subscribe([this](bool show) { OnShow(show); });
    m_subs += MainController::unlockThemeEvent.Subscribe([this] { OnUnlock(); });
    OnShow(false);
}

// The order matters: the drawing at the end reads m_selected, which ResetSelectedData fills from
// the settings.
void ThemeUI::Start() {
    m_config = ThemeInfo::Parse(m_configText.text, m_configText.path);
    LoadData();
    ResetSelectedData();
    ResetDecoObjects(true);
    // If edit mode was opened before Start ran, the panels are already sliding in and their flags
    // must stay set.
    if (!editing()) m_isShowPanelItems = m_isShowPanelDetail = false;
}

void ThemeUI::OnDestroy() {
    // The panel tweens are made with SetAutoKill(false), so they do not go away when they finish
    // and have to be killed here.
    m_subs.clear();
    m_tweenItems.Kill();
    m_tweenItemsDetail.Kill();
}

// --- stored data ----------------------------------------------------------------------------

std::string ThemeUI::StoredChoice(const Slot& slot) {
    return Settings::GetString(std::string(PREFIX_DATA) + slot.name, slot.defaultItem);
}

// With nothing stored, the default item is what the player owns: "Tuong0" for the wall, and the
// empty name for a slot that starts empty.
void ThemeUI::LoadData() {
    for (const Slot& s : Slots())
        m_unlocked[s.name] =
            Split(Settings::GetString(std::string(PREFIX_DATA_UNLOCK) + s.name, s.defaultItem));
}

// Throws away whatever was tried on but not stored, in all slots.
void ThemeUI::ResetSelectedData() {
    for (const Slot& s : Slots())
        m_selected[s.name] = StoredChoice(s);
}

// Writes the format Split reads back: an owned list of "" and "a" becomes ",a" and splits into the
// same two names. A picture name must therefore hold no comma. Callers flush the settings
// themselves.
void ThemeUI::WriteUnlocked(const std::string& slot) {
    std::string text;
    const auto& owned = m_unlocked[slot];
    for (size_t i = 0; i < owned.size(); ++i)
        text += (i ? "," : "") + owned[i];
    Settings::SetString(std::string(PREFIX_DATA_UNLOCK) + slot, text);
}

// --- the room -------------------------------------------------------------------------------

GameObject* ThemeUI::DecoObject(const std::string& slot) const {
    // The scene object is matched by its name, which must equal the slot name; null means the room
    // has no object for the slot.
    for (const auto& o : m_decoObjects)
        if (o && o->name() == slot) return o.get();
    return nullptr;
}

GameObject* ThemeUI::MenuEntry(const std::string& slot) const {
    for (const auto& o : m_items)
        if (o && o->name() == slot) return o.get();
    return nullptr;
}

void ThemeUI::ResetDecoObjects(bool reset) {
    for (const Slot& s : Slots())
        InitDecoObject(s.name, m_selected[s.name], reset);
}

// Draws `item` on the slot's object, or nothing when the name is empty or not among the slot's
// pictures. Curtains are two images under one object, the other slots a single image. It changes
// neither m_selected nor the settings.
void ThemeUI::InitDecoObject(const std::string& slot, const std::string& item, bool reset) {
    const Slot* s = FindSlot(slot);
    GameObject* object = DecoObject(slot);
    if (!s || !object) return;
    std::optional<std::string> picture;
    if (!item.empty() && Contains(this->*(s->sprites), item)) picture = item;
    if (slot == ITEM_CURTAINS) {
        for (const char* side : {"curtains-left", "curtains-right"}) {
            GameObject* half = object->FindChild(side);
            auto* image = half ? half->GetComponent<engine::ui::Image>() : nullptr;
            const engine::ui::Sprite sprite = Dress(image, picture);
            // Each half is as wide as the picture and as tall as its anchors make it.
            if (auto* rt = half ? half->GetComponent<engine::ui::RectTransform>() : nullptr;
                rt && sprite.valid())
                rt->m_sizeDelta = {static_cast<float>(sprite.width), 0.0f};
        }
    } else {
        auto* image = object->GetComponent<engine::ui::Image>();
        // The wall keeps the size it has in the scene; the other single images take their
        // picture's size.
        if (Dress(image, picture).valid() && slot != ITEM_WALL) image->SetNativeSize();
    }
    // A change of item may have been stopped halfway with the object flattened, so a reset ends
    // its tweens and restores full scale.
    if (reset) {
        engine::Tweens::Kill(object);
        object->SetLocalScale({1.0f, 1.0f});
    }
}

// --- edit mode ------------------------------------------------------------------------------

bool ThemeUI::editing() const {
    // The container's own active flag is the edit mode state; there is no second flag to keep in
    // step.
    GameObject* container = m_container.get();
    return container && container->activeSelf();
}

std::string ThemeUI::currentSlot() const {
    GameObject* entry = m_currentItem.get();
    return entry ? entry->name() : std::string();
}

// Hiding also brings back the main UI. Showing starts from the stored choices and leaves the lists
// and buttons to EnterEditMode.
void ThemeUI::OnShow(bool show) {
    if (!show) {
        SetActive(m_container.get(), false);
        MainController::ShowMainUI();
        return;
    }
    SetActive(m_container.get(), true);
    // Clearing the flags first makes the two calls below count as a change; otherwise they would
    // return early and the panels would not slide in.
    m_isShowPanelItems = m_isShowPanelDetail = false;
    ShowDetailPanel(true);
    ShowItemPanel(true);
    ResetSelectedData();
    // The first opening starts at the ITEM_DECO entry; later ones keep the entry the player used
    // last.
    if (!m_currentItem) m_currentItem = MenuEntry(ITEM_DECO);
    StartRoutine(EnterEditMode());
}

engine::Routine ThemeUI::EnterEditMode() {
    for (int i = 0; i < 3; ++i)
        co_await engine::WaitFrame();
    SetActive(m_notice.get(), false);
    // This and the steps below read m_currentItem and m_selected, both set by OnShow before the
    // routine starts.
    RefreshMenu();
    HideMenuNotices();
    BuildItemsDetail();
    ResetDecoObjects(true);
    InitControl();
}

// Builds the tween that brings a panel from where it stands to 0 on one axis in half a second. The
// panel's place in the scene is thus its hidden position: one placed at x -300 slides to 0, and
// back to -300 when played backwards.
engine::TweenHandle ThemeUI::SlidePanel(GameObject* panel, bool horizontal) {
    auto* rt = panel ? panel->GetComponent<engine::ui::RectTransform>() : nullptr;
    if (!rt) return {};
    // The tween outlives this call, so it holds a handle and looks the panel up on each access
    // instead of keeping a raw pointer.
    engine::Handle<engine::ui::RectTransform> handle(rt);
    auto get = [handle, horizontal] {
        auto* r = handle.get();
        const engine::Vec2 p = r ? r->anchoredPosition() : engine::Vec2{};
        return horizontal ? p.x : p.y;
    };
    auto set = [handle, horizontal](float v) {
        auto* r = handle.get();
        if (!r) return;
        engine::Vec2 p = r->anchoredPosition();
        (horizontal ? p.x : p.y) = v;
        r->SetAnchoredPosition(p);
    };
    // Without SetAutoKill(false) the finished tween would be gone and could not be replayed in
    // either direction.
    return engine::Tweens::To(get, set, 0.0f, 0.5f).SetAutoKill(false).SetTarget(panel);
}

void ThemeUI::ShowItemPanel(bool show) {
    // Asking for the current state does nothing, so callers can request a panel without knowing
    // whether it is open.
    if (show == m_isShowPanelItems) return;
    m_isShowPanelItems = show;
    if (auto* arrow = m_showItemArrow.get()) arrow->SetLocalScale({1.0f, show ? 1.0f : -1.0f});
    // The tween is made at the first showing, while the panel is still at its hidden position, and
    // reused from then on.
    if (show && !m_tweenItems)
        m_tweenItems = SlidePanel(m_panelItems.get(), true);
    else if (show)
        m_tweenItems.PlayForward();
    else
        m_tweenItems.PlayBackwards();
}

// Works like ShowItemPanel with its own flag and tween, but slides along the vertical axis.
void ThemeUI::ShowDetailPanel(bool show) {
    if (show == m_isShowPanelDetail) return;
    m_isShowPanelDetail = show;
    if (auto* arrow = m_showItemDetailArrow.get())
        arrow->SetLocalScale({1.0f, show ? 1.0f : -1.0f});
    if (show && !m_tweenItemsDetail)
        m_tweenItemsDetail = SlidePanel(m_panelItemsDetail.get(), false);
    else if (show)
        m_tweenItemsDetail.PlayForward();
    else
        m_tweenItemsDetail.PlayBackwards();
}

void ThemeUI::ShowItemOnclick(GameObject*) {
    Click();
    ShowItemPanel(!m_isShowPanelItems);
}

void ThemeUI::ShowPanelDetailOnclick() {
    Click();
    ShowDetailPanel(!m_isShowPanelDetail);
}

// The current entry is drawn opaque and the others at half opacity.
void ThemeUI::RefreshMenu() {
    GameObject* current = m_currentItem.get();
    for (const auto& entry : m_items)
        if (GameObject* e = entry.get())
            SetAlpha(e->GetComponent<engine::ui::Image>(), e == current ? 1.0f : 0.5f);
}

void ThemeUI::HideMenuNotices() {
    for (const auto& entry : m_items)
        if (GameObject* e = entry.get()) SetActive(e->FindChild("notice"), false);
}

// Switches to another slot. A choice tried on in the slot being left stays in m_selected, so it
// can still be stored after coming back.
void ThemeUI::ItemOnclick(GameObject* go) {
    Click();
    if (!go || go == m_currentItem.get()) return;
    ShowDetailPanel(true);
    // Must be set before the two calls below, which take the slot from it.
    m_currentItem = go;
    RefreshMenu();
    BuildItemsDetail();
    if (GameObject* object = DecoObject(go->name()))
        engine::Tweens::ShakeScale(object, 0.2f, 1.0f, 10, 90.0f, true);
}

// Rebuilds the item list for the current slot: clears the old entries, loads the slot's price
// records, makes one entry per picture and sets the buttons. An unknown slot leaves the list
// empty.
void ThemeUI::BuildItemsDetail() {
    GameObject* content = m_itemsDetailContent.get();
    const std::string slot = currentSlot();
    const Slot* s = FindSlot(slot);
    // The "nothing" button lives in the same content and is kept; it is shown or hidden per slot
    // below.
    if (content)
        for (GameObject* child : content->children())
            if (child->name() != "nothing") GameObject::Destroy(child);
    m_currentItemsDetail.clear();
    const std::string choice = m_selected[slot];
    if (GameObject* nothing = m_buttonNothing.get()) {
        SetActive(nothing->FindChild("check"), choice.empty());
        nothing->SetActive(s && s->emptyAllowed);
    }
    // CurrentRecord searches these records, so they must belong to the current slot before
    // InitControl runs at the end.
    m_decoInfoSelected = s ? m_config.List(s->list) : std::vector<DecoInfo>{};
    const std::string prefab = std::string(PREFIX_ITEM_PREFAB) + slot;
    // Entries are made only when the slot's prefab name is listed in m_itemsPrefab.
    const bool hasTemplate =
        std::any_of(m_itemsPrefab.begin(), m_itemsPrefab.end(),
                    [&prefab](const engine::PrefabRef& p) { return p.name == prefab; });
    if (s && content && hasTemplate) {
        for (const std::string& picture : this->*(s->sprites)) {
            GameObject* entry = engine::ObjectBuilder::InstantiatePrefab(prefab, content, {});
            if (!entry) break;
            entry->SetLocalScale({1.0f, 1.0f});
            entry->SetActive(true);
            // ItemDetailOnclick reads the chosen picture back from this name.
            entry->SetName(picture);
            const bool curtains = slot == ITEM_CURTAINS;
            for (const char* part : curtains ? std::vector<const char*>{"Image-left", "Image-right"}
                                             : std::vector<const char*>{"Image"}) {
                GameObject* o = entry->FindChild(part);
                auto* image = o ? o->GetComponent<engine::ui::Image>() : nullptr;
                if (Dress(image, picture).valid() && !curtains) image->SetNativeSize();
            }
            GameObject* check = entry->FindChild("check");
            SetActive(check, picture == choice);
            m_currentItemsDetail[picture] = check;
            // The entry is the argument: one handler serves every entry.
            if (auto* button = entry->GetComponent<engine::ui::Button>())
                button->m_onClick.push_back({gameObject(), "ThemeUI", "ItemDetailOnclick", entry});
        }
    }
    InitControl();
}

// Tries on an item: moves the check mark, records the choice and swaps the picture with a short
// squash. A null `go` means "nothing". Neither the settings nor the owned items change here.
void ThemeUI::ItemDetailOnclick(GameObject* go) {
    Click();
    const std::string slot = currentSlot();
    GameObject* object = DecoObject(slot);
    if (!object) return;
    // A reference into m_selected, so assigning to it below is what records the choice for the
    // notices and buttons.
    std::string& choice = m_selected[slot];
    if (!choice.empty())
        if (auto it = m_currentItemsDetail.find(choice); it != m_currentItemsDetail.end())
            SetActive(it->second.get(), false);
    choice = go ? go->name() : std::string();
    GameObject* nothingCheck = m_buttonNothing ? m_buttonNothing->FindChild("check") : nullptr;
    // One mark at a time: "nothing" loses its mark to the item that replaces it.
    SetActive(nothingCheck, choice.empty());
    if (!choice.empty())
        if (auto it = m_currentItemsDetail.find(choice); it != m_currentItemsDetail.end())
            SetActive(it->second.get(), true);
    // The callback runs 0.1 s later, when the player may have chosen something else or the objects
    // may be gone, so it carries copies and handles.
    const std::string item = choice;
    engine::Handle<ThemeUI> self(this);
    engine::Handle<GameObject> target(object);
    // Ends a change still running, so that two tweens do not drive the scale of one object.
    engine::Tweens::Kill(object);
    engine::Tweens::ScaleYTo(object, 0.0f, 0.1f).OnComplete([self, target, slot, item] {
        ThemeUI* s = self.get();
        GameObject* o = target.get();
        if (!s || !o) return;
        // The picture is swapped while the object is flat. Passing true for reset would restore
        // full height at once and leave nothing for the growing tween to do.
        s->InitDecoObject(slot, item, false);
        engine::Tweens::ScaleYTo(o, 1.0f, 0.1f);
    });
    UpdateNotices();
    InitControl();
}

void ThemeUI::NoneOnclick() {
    ItemDetailOnclick(nullptr);
}

// An entry's notice is shown while the slot's tried-on item differs from the stored one.
void ThemeUI::CheckNotice(const std::string& slot) {
    const Slot* s = FindSlot(slot);
    if (!s) return;
    if (GameObject* entry = MenuEntry(slot))
        SetActive(entry->FindChild("notice"), m_selected[slot] != StoredChoice(*s));
}

// Updates the current entry's notice, then the room's common notice, which stays on while at least
// one slot has a choice that is not stored.
void ThemeUI::UpdateNotices() {
    CheckNotice(currentSlot());
    bool changed = false;
    for (const Slot& s : Slots())
        changed = changed || m_selected[s.name] != StoredChoice(s);
    SetActive(m_notice.get(), changed);
}

// --- controls -------------------------------------------------------------------------------

GameObject* ThemeUI::ControlPart(const char* path) const {
    // Null when the control or the part is absent; the SetActive helper accepts that, so a button
    // may be left out of the content.
    GameObject* control = m_control.get();
    return control ? control->FindChild(path) : nullptr;
}

// Finds the price record of the item being tried on. It is empty when no slot is current, nothing
// is chosen, or the catalogue does not list the item.
std::optional<DecoInfo> ThemeUI::CurrentRecord() const {
    const std::string slot = currentSlot();
    if (slot.empty()) return std::nullopt;
    auto it = m_selected.find(slot);
    const std::string choice = it == m_selected.end() ? std::string() : it->second;
    for (const DecoInfo& d : m_decoInfoSelected)
        if (d.sprite_name == choice) return d;
    return std::nullopt;
}

// Picks the buttons for the item being tried on. An owned item shows select alone; one not owned
// shows get, and also buy if its price is above 0. At price 500 with 300 coins, buy is visible but
// cannot be pressed.
void ThemeUI::InitControl() {
    GameObject* select = ControlPart("button-select");
    GameObject* get = ControlPart("button-get");
    GameObject* buy = ControlPart("button-buy");
    const std::optional<DecoInfo> record = CurrentRecord();
    // With no record there is nothing to pay for, so the choice can be stored straight away.
    if (!record) {
        SetActive(select, true);
        SetActive(get, false);
        SetActive(buy, false);
        return;
    }
    const bool owned = Contains(m_unlocked[currentSlot()], record->sprite_name);
    SetActive(select, owned);
    SetActive(get, !owned);
    SetActive(buy, !owned && record->price > 0);
    if (auto* button = buy ? buy->GetComponent<engine::ui::Button>() : nullptr)
        button->SetInteractable(MainModel::totalCoin >= record->price);
    if (GameObject* text = ControlPart("button-buy/text"))
        if (auto* label = text->GetComponent<engine::ui::Label>())
            label->SetText(GameUtils::CoinToString(record->price));
}

// Makes the tried-on item the stored choice. The select button then stays hidden until InitControl
// runs again.
void ThemeUI::SelectDecoOnclick() {
    Click();
    const std::string slot = currentSlot();
    if (slot.empty()) return;
    Settings::SetString(std::string(PREFIX_DATA) + slot, m_selected[slot]);
    Settings::Flush();
    SetActive(ControlPart("button-select"), false);
    // Must follow the write: the stored choice now equals the selected one, which turns this
    // slot's notice off.
    UpdateNotices();
}

// Asks for the rewarded video and reports it. Nothing is unlocked here; OnUnlock does that when
// unlockThemeEvent is raised.
void ThemeUI::GetDecoOnclick() {
    Click();
    if (AdsManager::Instance) AdsManager::Instance->ShowVideoReward(GameConstant::ADS_UNLOCK_THEME);
    const std::string slot = currentSlot();
    TrackingManager::GetAdsTheme(slot, m_selected[slot]);
}

void ThemeUI::BuyDecoOnclick() {
    Click();
    const std::string slot = currentSlot();
    const std::optional<DecoInfo> record = CurrentRecord();
    // The balance is checked again at the click, so a price above the coins held changes nothing.
    if (!record || MainModel::totalCoin < record->price) return;
    // The item is written first, so the save that takes the coins also keeps the item.
    auto& owned = m_unlocked[slot];
    if (!Contains(owned, record->sprite_name)) owned.push_back(record->sprite_name);
    WriteUnlocked(slot);
    MainController::UpdateCoin(-record->price);
    // The item is already in the owned list, so this adds no duplicate; it flushes the settings
    // and swaps the buy button for select.
    OnUnlock();
    TrackingManager::BuyTheme(slot, record->sprite_name);
}

// Adds the item being tried on in the current slot to the owned ones, for both a purchase and
// unlockThemeEvent. It does not store the item as the room's choice; the player still has to press
// select.
void ThemeUI::OnUnlock() {
    const std::string slot = currentSlot();
    if (slot.empty()) return;
    auto& owned = m_unlocked[slot];
    const std::string& choice = m_selected[slot];
    if (!Contains(owned, choice)) owned.push_back(choice);
    WriteUnlocked(slot);
    Settings::Flush();
    InitControl();
}

void ThemeUI::ExitOnclick() {
    Click();
    // Leaving takes half a second when a panel is open; the flag keeps further clicks from
    // starting a second Leave meanwhile.
    if (m_leaving) return;
    m_leaving = true;
    StartRoutine(Leave());
}

engine::Routine ThemeUI::Leave() {
    if (m_isShowPanelItems || m_isShowPanelDetail) {
        ShowItemPanel(false);
        ShowDetailPanel(false);
        // As long as the slide in SlidePanel, so the panels are out before the container is
        // hidden; change both together.
        co_await engine::WaitSeconds(0.5f);
    } else {
        co_await engine::WaitFrame();
    }
    // Choices that were not stored are dropped, and the room is redrawn from the settings before
    // the main UI returns.
    ResetSelectedData();
    ResetDecoObjects(true);
    HideMenuNotices();
    // Cleared so that the exit button works the next time the room is opened.
    m_leaving = false;
    OnShow(false);
}

}  // namespace ballrun
