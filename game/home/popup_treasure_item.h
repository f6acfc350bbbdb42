#pragma once
// One chest of the treasure popup: a closed cover (a skeleton with "idle" and "open") over its
// gift ("fx": a picture and a "+N" text), revealed when the cover's "open" animation ends. The
// gift itself is decided and paid by PopupTreasure at the tap; the chest only shows it.

#include <string>

#include "engine/anim/skeleton_graphic.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"

namespace engine {
class TrackEntry;
}

namespace ballrun {

class PopupTreasureItem : public engine::Component {
  public:
    engine::Handle<engine::SkeletonGraphic> m_cover;  // child "cover"
    engine::Handle<engine::GameObject> m_gift;        // child "fx"
    engine::Handle<engine::ui::Image> m_giftIcon;     // "fx/icon"
    engine::Handle<engine::ui::Label> m_text;         // "fx/text"

    // Closed again, with nothing shown: at every opening of the popup.
    void Init();
    // Shows the gift (a named picture, or a picture already made, like the skin's avatar) and
    // "+quantity" when quantity > 0, and plays the cover's "open".
    void Open(const std::string& sprite, int quantity);
    void Open(const engine::ui::Sprite& sprite, int quantity);
    void OnComplete(engine::TrackEntry& entry);
    void OnDestroy() override;

    // The cover has played "open" to its end and the gift shows.
    bool revealed() const;

  private:
    void Find();
    void StartOpening(int quantity);
    engine::Routine Idle();
    engine::Subscription m_complete;
};

}  // namespace ballrun
