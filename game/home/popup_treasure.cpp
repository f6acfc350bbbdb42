#include "game/home/popup_treasure.h"

#include <algorithm>

#include "engine/content/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/ui/button.h"
#include "game/core/game_asset_manager.h"
#include "game/core/game_constant.h"
#include "game/core/main_controller.h"
#include "game/core/main_model.h"
#include "game/core/sound_manager.h"
#include "game/core/store_config.h"
#include "game/home/popup_treasure_item.h"
#include "game/services/ads_manager.h"
#include "game/services/tracking_manager.h"

namespace ballrun {

void PopupTreasure::Reflect(engine::ComponentType<PopupTreasure>& t) {
    t.Field("m_imageSkin", &PopupTreasure::m_imageSkin)
        .Field("m_buttonGet", &PopupTreasure::m_buttonGet)
        .Field("m_buttonBack", &PopupTreasure::m_buttonBack)
        .Field("m_objectItems", &PopupTreasure::m_objectItems)
        .Field("m_imageKeys", &PopupTreasure::m_imageKeys)
        .Field("m_spriteKeys", &PopupTreasure::m_spriteKeys)
        .Field("m_spriteGifts", &PopupTreasure::m_spriteGifts);
}

int PopupTreasure::ChooseSkin(const std::string& storeConfig, const std::vector<int>& owned) {
    const StoreConfig config = StoreConfig::Parse(storeConfig);
    if (config.premium_skins.empty()) return -1;
    std::vector<int> missing;
    for (const PremiumSkinConfig& p : config.premium_skins)
        if (std::find(owned.begin(), owned.end(), p.skin) == owned.end()) missing.push_back(p.skin);
    if (missing.empty()) return config.premium_skins.front().skin;
    return missing[static_cast<std::size_t>(
        engine::Random::Range(0, static_cast<int>(missing.size())))];
}

std::vector<int> PopupTreasure::DealGifts(int chests, bool withSkin) {
    std::vector<int> gifts;
    if (withSkin) gifts.push_back(kGiftSkin);
    while (static_cast<int>(gifts.size()) < chests)
        gifts.push_back(engine::Random::Range(0, 10) < 5 ? kGiftHearts : kGiftCoins);
    return gifts;
}

void PopupTreasure::OnEnable() {
    m_skin = ChooseSkin(MainModel::storeConfig, MainModel::unlockSkins);
    if (m_skin < 0)
        engine::Log::Warn(
            "treasure: the catalogue has no premium skin; the chests hold hearts "
            "and coins only");
    m_gifts = DealGifts(static_cast<int>(m_objectItems.size()), m_skin >= 0);
    m_canGetAds = true;
    if (auto* back = m_buttonBack.get()) back->SetActive(false);
    OnUpdateKey();
    if (auto* image = m_imageSkin.get()) {
        image->gameObject()->SetActive(m_skin >= 0);
        if (m_skin >= 0 && GameAssetManager::api)
            GameAssetManager::api->GetAvatar(m_skin, image, true);
    }
    for (const auto& chest : m_objectItems) {
        engine::GameObject* object = chest.get();
        if (!object) continue;
        if (auto* item = object->GetComponent<PopupTreasureItem>()) item->Init();
        if (auto* button = object->GetComponent<engine::ui::Button>())
            button->SetInteractable(true);
    }
    m_updateKey = MainController::updateKeyTreasureEvent.Subscribe([this] { OnUpdateKey(); });
    TrackingManager::TreasureOpen();
}

void PopupTreasure::OnDisable() {
    m_updateKey.reset();
}

void PopupTreasure::OnUpdateKey() {
    const int keys = MainModel::keyQuantity;
    m_canGetAds = !m_gifts.empty();
    // Keys left over with every chest open would leave no way out.
    if (auto* back = m_buttonBack.get(); back && !back->activeSelf())
        back->SetActive(keys <= 0 || m_gifts.empty());
    if (auto* get = m_buttonGet.get()) get->SetActive(keys <= 0 && m_canGetAds);
    for (std::size_t i = 0; i < m_imageKeys.size(); ++i) {
        engine::ui::Image* image = m_imageKeys[i].get();
        if (!image) continue;
        if (i == 0)
            if (auto* indicator = image->gameObject()->parent()) indicator->SetActive(keys > 0);
        const std::size_t picture = static_cast<int>(i) < keys ? 0 : 1;
        if (picture < m_spriteKeys.size()) image->m_sprite = m_spriteKeys[picture];
    }
}

void PopupTreasure::ItemOnclick(engine::GameObject* go) {
    SoundManager::PlaySound(GameConstant::AUDIO_CLICK);
    if (MainModel::keyQuantity <= 0 || !go || m_gifts.empty()) return;
    auto* button = go->GetComponent<engine::ui::Button>();
    // A chest opens once per deal.
    if (button && !button->interactable()) return;
    if (button) button->SetInteractable(false);
    const auto pick =
        static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(m_gifts.size())));
    const int gift = m_gifts[pick];
    m_gifts.erase(m_gifts.begin() + static_cast<std::ptrdiff_t>(pick));
    MainController::UpdateKeyTreasure(-1);
    auto* item = go->GetComponent<PopupTreasureItem>();
    auto sprite = [this](std::size_t i) {
        return i < m_spriteGifts.size() ? m_spriteGifts[i] : "";
    };
    if (gift == kGiftSkin) {
        MainController::BuyCoinSkin(0, m_skin);
        if (item) {
            if (auto* image = m_imageSkin.get())
                item->Open(image->sprite(), 0);
            else
                item->Open(std::string(), 0);
        }
    } else if (gift == kGiftHearts) {
        const int hearts = engine::Random::Range(1, 4);
        MainController::UpdateHeart(hearts);
        if (item) item->Open(sprite(hearts == 1 ? 0 : 1), hearts);
    } else {
        const int coins = engine::Random::Range(100, 501) / 100 * 100;
        MainController::UpdateCoin(coins);
        if (item) item->Open(sprite(2), coins);
    }
}

void PopupTreasure::GetKeyOnclick() {
    if (!m_canGetAds) return;
    SoundManager::PlaySound(GameConstant::AUDIO_CLICK);
    if (AdsManager::Instance)
        AdsManager::Instance->ShowVideoReward(GameConstant::ADS_GET_KEY_TREASURE);
    TrackingManager::KeyTreasure();
}

void PopupTreasure::BackOnclick() {
    SoundManager::PlaySound(GameConstant::AUDIO_CLICK);
    MainController::ClosePopup(PopupType::Treasure);
}

}  // namespace ballrun
