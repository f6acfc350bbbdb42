/*
 * Draws the ads that the installed ads SDK simulates: a full-screen cover with a countdown and
 * close button, and a banner strip. Create builds the objects once, hidden, and LateUpdate then
 * copies the SDK's state onto them every frame. Control goes the other way only through the close
 * button, which tells the SDK to close; the cover disappears when the SDK's state says so.
 */
#include "app/ballrun/simulated_ad_screen.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/platform/ads_sdk.h"
#include "engine/platform/services.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace ballrun {
namespace {

// Adds the layout component to a new object. Anchors from {0, 0} to {1, 1} with zero size fill the
// parent; equal anchors pin a box of the given size to that point, with the position as its
// offset.
engine::ui::RectTransform* Rect(engine::GameObject* o, engine::Vec2 anchorMin,
                                engine::Vec2 anchorMax, engine::Vec2 size,
                                engine::Vec2 position = {}) {
    auto* r = o->AddComponent<engine::ui::RectTransform>();
    r->m_anchorMin = anchorMin;
    r->m_anchorMax = anchorMax;
    r->m_sizeDelta = size;
    o->SetLocalPosition(position);
    return r;
}

}  // namespace

engine::GameObject* SimulatedAdScreen::Create() {
    // The persistent scene outlives the game's scene changes, so an ad stays up while the scene
    // under it is replaced.
    engine::Scene* scene = engine::SceneManager::persistentScene();
    engine::GameObject* root = scene->CreateObject("SimulatedAd");
    auto* canvas = root->AddComponent<engine::ui::Canvas>();
    canvas->m_referenceResolution = {1280, 720};
    // Scaling follows the height alone: the screen is 720 units high whatever its width, so the
    // sizes below keep their proportions.
    canvas->m_matchWidthOrHeight = 1.0f;
    // A high order draws the ad over canvases with a lower one.
    canvas->sortingOrder = 1000;
    auto* screen = root->AddComponent<SimulatedAdScreen>();

    engine::GameObject* cover = scene->CreateObject("Cover", root);
    Rect(cover, {0, 0}, {1, 1}, {0, 0});
    cover->AddComponent<engine::ui::Image>()->SetColor(engine::Color{0.05f, 0.05f, 0.1f, 0.92f});
    engine::GameObject* text = scene->CreateObject("Text", cover);
    Rect(text, {0, 0}, {1, 1}, {0, 0});
    auto* label = text->AddComponent<engine::ui::Label>();
    label->m_fontSize = 40;
    label->m_alignment = engine::ui::TextAnchor::MiddleCenter;
    label->SetColor(engine::Color::White());
    engine::GameObject* close = scene->CreateObject("Close", cover);
    Rect(close, {1, 1}, {1, 1}, {80, 80}, {-60, -60});
    close->AddComponent<engine::ui::Image>()->SetColor(engine::Color{1, 1, 1, 0.25f});
    auto* button = close->AddComponent<engine::ui::Button>();
    engine::GameObject* x = scene->CreateObject("X", close);
    Rect(x, {0, 0}, {1, 1}, {0, 0});
    auto* xl = x->AddComponent<engine::ui::Label>();
    xl->SetText("<b>X</b>");
    xl->m_fontSize = 40;
    xl->m_alignment = engine::ui::TextAnchor::MiddleCenter;
    xl->SetColor(engine::Color::White());

    // The standard banner is 320 by 50; it takes no taps, so the game under it still does.
    engine::GameObject* banner = scene->CreateObject("Banner", root);
    // The offset of 25 is half the strip's height, which rests it on the bottom edge.
    Rect(banner, {0.5f, 0}, {0.5f, 0}, {320, 50}, {0, 25});
    auto* strip = banner->AddComponent<engine::ui::Image>();
    strip->SetColor(engine::Color{0.95f, 0.8f, 0.2f, 1.0f});
    strip->m_raycastTarget = false;
    engine::GameObject* bannerText = scene->CreateObject("Text", banner);
    Rect(bannerText, {0, 0}, {1, 1}, {0, 0});
    auto* bl = bannerText->AddComponent<engine::ui::Label>();
    bl->SetText("<b>BANNER AD</b>");
    bl->m_fontSize = 24;
    bl->m_alignment = engine::ui::TextAnchor::MiddleCenter;
    bl->m_raycastTarget = false;
    bl->SetColor(engine::Color{0.1f, 0.1f, 0.15f, 1.0f});
    banner->SetActive(false);

    screen->m_banner = banner;
    screen->m_cover = cover;
    screen->m_text = label;
    // The SDK is looked up at the press, not captured now, so the press reaches whichever one is
    // installed then.
    screen->m_closeSub =
        button->onClick.Subscribe([] { engine::platform::Services::Get().ads->Close(); });
    // Only the children are switched off. The root stays active, or LateUpdate would not run to
    // show them again.
    cover->SetActive(false);
    return root;
}

void SimulatedAdScreen::LateUpdate() {
    engine::platform::AdsSdk& sdk = *engine::platform::Services::Get().ads;
    if (engine::GameObject* banner = m_banner.get()) {
        const engine::platform::BannerState b = sdk.simulatedBanner();
        // Switched only on a change, so an unchanged banner is not set again every frame.
        if (banner->activeSelf() != b.visible) banner->SetActive(b.visible);
        if (auto* r = banner->GetComponent<engine::ui::RectTransform>()) {
            const bool top = b.position == engine::platform::BannerPosition::Top;
            // Both anchors move together to keep the strip's fixed size, and the offset changes
            // sign with the edge so that it stays on screen.
            r->m_anchorMin = r->m_anchorMax = {0.5f, top ? 1.0f : 0.0f};
            banner->SetLocalPosition(engine::Vec2{0, top ? -25.0f : 25.0f});
        }
    }
    engine::platform::SimulatedAdState ad = sdk.simulatedAd();
    engine::GameObject* cover = m_cover.get();
    if (!cover) return;
    if (cover->activeSelf() != ad.showing) cover->SetActive(ad.showing);
    // The label is left alone while hidden; its text is rebuilt on each frame that an ad shows.
    if (!ad.showing) return;
    if (auto* label = m_text.get()) {
        const char* kind =
            ad.kind == engine::platform::AdKind::RewardedVideo ? "VIDEO AD" : "INTERSTITIAL AD";
        // Rounded up so the count reads 1 until the time is over: 4.2 seconds left shows 5, and
        // 0.3 shows 1.
        label->SetText(std::string("<b>") + kind + "</b>\n<size=28>" + ad.placement + "</size>\n" +
                       std::to_string(static_cast<int>(std::ceil(ad.secondsLeft))));
    }
}

}  // namespace ballrun
