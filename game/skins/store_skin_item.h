#pragma once
// What the three kinds of store row share: the ball preview, the "selected" mark, the select,
// try and coins-for-a-video controls, and keeping itself current. A row listens to the hub's
// skin events from its creation to its destruction, so rows of hidden tabs (and of a closed
// store) stay current until their tab is rebuilt. Controls whose part is absent are skipped.

#include <string>
#include <vector>

#include "engine/anim/skeleton_graphic.h"
#include "engine/content/component_registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/ui/label.h"

namespace ballrun {

class StoreSkinItem : public engine::Component {
  public:
    engine::Handle<engine::SkeletonGraphic> m_preview;  // optional
    engine::Handle<engine::GameObject> m_check;         // optional
    engine::Handle<engine::GameObject> m_buttonSelect;
    engine::Handle<engine::GameObject> m_buttonTry;
    engine::Handle<engine::GameObject> m_buttnAds;  // optional
    engine::Handle<engine::ui::Label> m_textAds;    // optional

    void Awake() override;
    void OnDestroy() override;

    void OnUpdate(int skin);
    void OnSelect(int oldSkin, int newSkin);

    void OnclickSelect();
    void OnclickTry();
    void OnclickAds();

    virtual int skin() const = 0;
    // One word for what the row offers now: "selected", "tried" (worn, not owned), "owned",
    // and for a skin not owned "price", "try", "video" or "locked" (see each kind).
    virtual std::string state() const = 0;
    // The names of the parts shown now, in this order: "check", "select", then the kind's own
    // ("buy"; "get", "unlock"), "try", "ads".
    std::vector<std::string> shownParts() const;

    // False, with a log line naming `where`, when the preview's skeleton has no skin for
    // `skin`; without a preview there is nothing to check.
    bool CanWear(int skin, const std::string& where);

    // The skin is in the owned list; the skin is the one worn.
    static bool Owned(int skin);
    static bool Worn(int skin);

    template <class T>
    static void ReflectCommon(engine::ComponentType<T>& t) {
        t.Field("m_preview", &T::m_preview)
            .Field("m_check", &T::m_check)
            .Field("m_buttonSelect", &T::m_buttonSelect)
            .Field("m_buttonTry", &T::m_buttonTry)
            .Field("m_buttnAds", &T::m_buttnAds)
            .Field("m_textAds", &T::m_textAds);
    }

  protected:
    // Init again with the flags as the player's data holds them now.
    virtual void Refresh() = 0;
    // The coins label and the preview, shared by every kind's Init.
    void ShowCommon(int skin, int coinAds);
    virtual void AddShownParts(std::vector<std::string>& parts) const { (void)parts; }

    static void Show(const engine::Handle<engine::GameObject>& part, bool shown);
    static bool Shown(const engine::Handle<engine::GameObject>& part);

  private:
    engine::Subscriptions m_subs;
};

}  // namespace ballrun
