#include "game/home/popup_treasure_item.h"

#include "engine/anim/animation_state.h"
#include "engine/core/game_object.h"
#include "game/core/game_constant.h"
#include "game/core/sound_manager.h"

namespace ballrun {

void PopupTreasureItem::Find() {
    engine::GameObject* self = gameObject();
    engine::GameObject* cover = self->FindChild("cover");
    engine::GameObject* fx = self->FindChild("fx");
    m_cover = cover ? cover->GetComponent<engine::SkeletonGraphic>() : nullptr;
    m_gift = fx;
    engine::GameObject* icon = fx ? fx->FindChild("icon") : nullptr;
    engine::GameObject* text = fx ? fx->FindChild("text") : nullptr;
    m_giftIcon = icon ? icon->GetComponent<engine::ui::Image>() : nullptr;
    m_text = text ? text->GetComponent<engine::ui::Label>() : nullptr;
}

void PopupTreasureItem::Init() {
    Find();
    if (auto* cover = m_cover.get()) {
        cover->gameObject()->SetActive(true);
        // One handler however often the popup opens; a cover without a skeleton never opens.
        m_complete.reset();
        if (cover->Initialize())
            m_complete = cover->instance().onComplete.Subscribe(
                [this](engine::TrackEntry& entry) { OnComplete(entry); });
    }
    if (auto* fx = m_gift.get()) fx->SetActive(false);
    StopAllRoutines();
    StartRoutine(Idle());
}

engine::Routine PopupTreasureItem::Idle() {
    co_await engine::WaitFrame();
    co_await engine::WaitFrame();
    if (auto* cover = m_cover.get())
        if (auto* state = cover->state()) state->SetAnimation(0, "idle", true);
}

void PopupTreasureItem::Open(const std::string& sprite, int quantity) {
    if (auto* icon = m_giftIcon.get()) {
        icon->m_sprite = sprite;
        icon->SetNativeSize();
    }
    StartOpening(quantity);
}

void PopupTreasureItem::Open(const engine::ui::Sprite& sprite, int quantity) {
    if (auto* icon = m_giftIcon.get()) {
        icon->SetSprite(sprite);
        icon->SetNativeSize();
    }
    StartOpening(quantity);
}

void PopupTreasureItem::StartOpening(int quantity) {
    if (auto* text = m_text.get())
        text->SetText(quantity > 0 ? "+" + std::to_string(quantity) : "");
    // The idle that has not started yet must not replace the opening.
    StopAllRoutines();
    engine::SkeletonGraphic* cover = m_cover.get();
    engine::AnimationState* state = cover ? cover->state() : nullptr;
    if (!state || !state->SetAnimation(0, "open", false)) {
        // Nothing to wait for: the gift shows at once.
        if (cover) cover->gameObject()->SetActive(false);
        if (auto* fx = m_gift.get()) fx->SetActive(true);
    }
}

void PopupTreasureItem::OnComplete(engine::TrackEntry& entry) {
    if (entry.AnimationName() != "open") return;
    if (auto* cover = m_cover.get()) cover->gameObject()->SetActive(false);
    if (auto* fx = m_gift.get()) fx->SetActive(true);
    SoundManager::PlaySound(GameConstant::AUDIO_SPIN_WIN);
}

bool PopupTreasureItem::revealed() const {
    const engine::GameObject* fx = m_gift.get();
    return fx && fx->activeSelf();
}

void PopupTreasureItem::OnDestroy() {
    m_complete.reset();
}

}  // namespace ballrun
