#pragma once
// The ball's room on the home screen and its editor. The room always wears the stored
// choice of each of its seven slots; in edit mode (the hub's editThemeEvent) a menu of the
// slots and a list of the chosen slot's items let the player preview items in the room,
// unlock them for coins or a video, and keep one with the select control. Ownership is
// saved at once, a slot's choice only by select; whatever was previewed and not selected is
// dropped when the editor is left.
//
// Slot names name the menu entries (m_items), the room objects (m_decoObjects) and, as
// "theme-item-" + name, the item entry prefabs (m_itemsPrefab). Items are picture names.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/tween_handle.h"
#include "engine/content/component_registry.h"
#include "engine/content/field_reader.h"
#include "engine/content/text_asset.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "game/decoration/theme_info.h"

namespace ballrun {

class ThemeUI : public engine::Component {
  public:
    static constexpr const char* ITEM_WALL = "wall";
    static constexpr const char* ITEM_BED = "bed";
    static constexpr const char* ITEM_CURTAINS = "curtains";
    static constexpr const char* ITEM_DECO = "deco";
    static constexpr const char* ITEM_DECO_LEFT = "deco-left";
    static constexpr const char* ITEM_DECO_RIGHT = "deco-right";
    static constexpr const char* ITEM_PAINT = "paint";
    static constexpr const char* PREFIX_DATA = "theme-";
    static constexpr const char* PREFIX_DATA_UNLOCK = "theme-unlock-";
    static constexpr const char* PREFIX_ITEM_PREFAB = "theme-item-";

    engine::TextAsset m_configText;
    engine::Handle<engine::GameObject> m_container;
    engine::Handle<engine::GameObject> m_notice;
    engine::Handle<engine::GameObject> m_control;
    engine::Handle<engine::GameObject> m_panelItems;
    engine::Handle<engine::GameObject> m_panelItemsDetail;
    engine::Handle<engine::GameObject> m_itemsDetailContent;
    engine::Handle<engine::GameObject> m_showItemArrow;
    engine::Handle<engine::GameObject> m_showItemDetailArrow;
    engine::Handle<engine::GameObject> m_buttonNothing;
    std::vector<engine::Handle<engine::GameObject>> m_items;
    std::vector<engine::Handle<engine::GameObject>> m_decoObjects;
    std::vector<engine::PrefabRef> m_itemsPrefab;
    std::vector<std::string> m_spritesWall;
    std::vector<std::string> m_spritesBed;
    std::vector<std::string> m_spritesCurtains;
    std::vector<std::string> m_spritesDeco;
    std::vector<std::string> m_spritesDecoLeft;
    std::vector<std::string> m_spritesDecoRight;
    std::vector<std::string> m_spritesPaint;

    ThemeInfo m_config;
    std::map<std::string, std::vector<std::string>> m_unlocked;
    std::map<std::string, std::string> m_selected;
    engine::Handle<engine::GameObject> m_currentItem;
    std::vector<DecoInfo> m_decoInfoSelected;
    std::map<std::string, engine::Handle<engine::GameObject>> m_currentItemsDetail;
    bool m_isShowPanelItems = false;
    bool m_isShowPanelDetail = false;
    engine::TweenHandle m_tweenItems;
    engine::TweenHandle m_tweenItemsDetail;

    // The seven slots in the order the room is dressed.
    struct Slot {
        const char* name;
        const char* list;  // the catalogue list
        std::vector<std::string> ThemeUI::*sprites;
        bool emptyAllowed;
        const char* defaultItem;
    };
    static const std::vector<Slot>& Slots();
    static const Slot* FindSlot(const std::string& name);

    static void Reflect(engine::ComponentType<ThemeUI>& t);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void OnShow(bool show);
    void OnUnlock();

    void ItemOnclick(engine::GameObject* go);
    void ItemDetailOnclick(engine::GameObject* go);
    void NoneOnclick();
    void SelectDecoOnclick();
    void GetDecoOnclick();
    void BuyDecoOnclick();
    void ShowItemOnclick(engine::GameObject* arrow);
    void ShowPanelDetailOnclick();
    void ExitOnclick();

    void LoadData();
    void ResetSelectedData();
    void ResetDecoObjects(bool reset);
    void InitDecoObject(const std::string& slot, const std::string& item, bool reset);
    void ShowItemPanel(bool show);
    void ShowDetailPanel(bool show);
    void InitControl();

    // The slot being edited; empty when none.
    std::string currentSlot() const;
    // The stored choice of `slot` (its default when none is stored).
    static std::string StoredChoice(const Slot& slot);
    bool editing() const;

  private:
    engine::Routine EnterEditMode();
    engine::Routine Leave();
    void RefreshMenu();
    void HideMenuNotices();
    void BuildItemsDetail();
    void CheckNotice(const std::string& slot);
    void UpdateNotices();
    std::optional<DecoInfo> CurrentRecord() const;
    void WriteUnlocked(const std::string& slot);
    engine::GameObject* DecoObject(const std::string& slot) const;
    engine::GameObject* MenuEntry(const std::string& slot) const;
    engine::GameObject* ControlPart(const char* path) const;
    engine::TweenHandle SlidePanel(engine::GameObject* panel, bool horizontal);

    engine::Subscriptions m_subs;
    bool m_leaving = false;  // the exit is under way: a second tap leaves once
};

}  // namespace ballrun
