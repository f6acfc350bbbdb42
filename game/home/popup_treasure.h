#pragma once
// The treasure chest popup: one chest opens per treasure key. Every opening deals a fresh,
// hidden set of gifts, one per chest: exactly one premium skin the player lacks (while any is
// missing; the first premium skin again once all are owned), hearts or coins in the others.
// What a chest holds is drawn at the tap and paid at once; its cover only reveals it. With no
// key left the player leaves, or, while gifts remain, gets three keys for a rewarded video.
// Every draw comes from the game's seeded random source.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/ui/image.h"

namespace ballrun {

class PopupTreasure : public engine::Component {
  public:
    // Gifts: the skin prize, a few hearts, some coins.
    static constexpr int kGiftSkin = 1;
    static constexpr int kGiftHearts = 2;
    static constexpr int kGiftCoins = 3;

    engine::Handle<engine::ui::Image> m_imageSkin;    // the skin prize of this opening
    engine::Handle<engine::GameObject> m_buttonGet;   // three keys for a video
    engine::Handle<engine::GameObject> m_buttonBack;  // leave
    std::vector<engine::Handle<engine::GameObject>> m_objectItems;  // chests, with their buttons
    std::vector<engine::Handle<engine::ui::Image>> m_imageKeys;     // key indicator, one parent
    std::vector<std::string> m_spriteKeys;   // [held key, empty slot] texture names
    std::vector<std::string> m_spriteGifts;  // [one heart, hearts, coins] texture names
    int m_skin = -1;                         // -1: the catalogue has no premium skin to give
    std::vector<int> m_gifts;                // gifts not found yet
    bool m_canGetAds = true;

    static void Reflect(engine::ComponentType<PopupTreasure>& t);
    void OnEnable() override;
    void OnDisable() override;

    void ItemOnclick(engine::GameObject* go);
    void GetKeyOnclick();
    void BackOnclick();
    void OnUpdateKey();

    // The skin prize for a catalogue and the skins owned: a premium skin not owned, drawn
    // uniformly; the first premium skin when all are owned; -1 for a catalogue without any.
    static int ChooseSkin(const std::string& storeConfig, const std::vector<int>& owned);
    // One gift per chest: the skin first (when there is one), then hearts or coins.
    static std::vector<int> DealGifts(int chests, bool withSkin);

  private:
    engine::Subscription m_updateKey;
};

}  // namespace ballrun
