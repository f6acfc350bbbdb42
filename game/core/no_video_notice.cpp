/*
 * Chains two tweens on one object: the first one's completion starts the second, and the second's
 * completion hides the object. A handle carries the object between the steps, since it may be
 * destroyed in the meantime.
 */
#include "game/core/no_video_notice.h"

#include "engine/anim/tweens.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"

namespace ballrun {

void NoVideoNotice::Show(engine::GameObject* notice, engine::Vec2 homePosition) {
    if (!notice) return;
    // Earlier tweens go first, since one left running would keep moving the notice after its
    // position is reset.
    engine::Tweens::Kill(notice);
    notice->SetLocalPosition(homePosition);
    notice->SetActive(true);
    engine::Handle<engine::GameObject> shown(notice);
    const float startY = homePosition.y;
    // In wall-clock time: the pause panel, which stops game time, asks for videos too.
    engine::Tweens::LocalMoveYTo(notice, startY - 400.0f, 0.5f)
        .SetUpdate(true)
        .OnComplete([shown, startY] {
            engine::GameObject* n = shown.get();
            if (!n) return;
            engine::Tweens::LocalMoveYTo(n, startY, 0.5f)
                .SetDelay(2.0f)
                .SetUpdate(true)
                .OnComplete([shown] {
                    if (auto* o = shown.get()) o->SetActive(false);
                });
        });
}

}  // namespace ballrun
