#pragma once
// The first scene's driver: loads the store catalogue and the player data, runs the fixed
// five-second bar, waits for the content bundles and then opens the forced first level or
// the home screen. Content that can never load is named on screen (and in the log) instead
// of leaving a full bar forever.

#include <string>

#include "engine/content/text_asset.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/ui/slider.h"

namespace ballrun {

class LoadingScene : public engine::Component {
  public:
    engine::Handle<engine::ui::Slider> m_process;
    engine::TextAsset m_storeConfig;
    // Hidden until the content fails to load; then its label says what failed.
    engine::Handle<engine::GameObject> m_message;

    // Seconds the bar takes from empty to full, whatever the real loading does.
    static constexpr float kBarSeconds = 5.0f;

    static void Reflect(engine::ComponentType<LoadingScene>& t);

    void Start() override;
    void OnDestroy() override;
    void OnLoadResourceComplete();
    void OnProcessUpdate(float process);
    void OnLoadResourceFailed(const std::string& what);

    // The catalogue text to hand on: the resource's text when it is a JSON object, else an
    // empty catalogue (with one error naming the resource).
    static std::string CheckedStoreConfig(const engine::TextAsset& asset);

  private:
    engine::Subscriptions m_subs;
};

}  // namespace ballrun
