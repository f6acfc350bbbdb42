#pragma once
// DesktopServices: the desktop implementation of every platform service, built from one
// definition and installed in the Services registry. It owns what it installs; whoever
// holds it calls Services::ResetToFakes() before letting it go.

#include <filesystem>
#include <memory>
#include <string>

#include "engine/platform/desktop_ads_sdk.h"
#include "engine/platform/platform_services.h"

namespace engine::platform {

class DesktopRemoteConfigClient;
class DesktopAnalyticsSdk;
class DesktopSocialSdk;
class DesktopNotificationsSdk;

struct DesktopServicesDef {
    std::filesystem::path dataDir;  // where every service keeps its files
    AdsFillMode adsFill = AdsFillMode::Full;
    std::string remoteConfigSource;  // address or file; empty: every fetch fails
    std::string language;            // as PlatformDef::language
    PlatformKind platformKind = PlatformKind::Desktop;
    bool openUrlsInBrowser = false;
};

class DesktopServices {
  public:
    explicit DesktopServices(const DesktopServicesDef& def);
    ~DesktopServices();
    DesktopServices(const DesktopServices&) = delete;
    DesktopServices& operator=(const DesktopServices&) = delete;

    void Install() const;

    const DesktopAnalyticsSdk& analytics() const { return *m_analytics; }
    const DesktopSocialSdk& social() const { return *m_social; }
    const DesktopNotificationsSdk& notifications() const { return *m_notifications; }

  private:
    std::unique_ptr<DesktopAdsSdk> m_ads;
    std::unique_ptr<DesktopRemoteConfigClient> m_remoteConfig;
    std::unique_ptr<DesktopAnalyticsSdk> m_analytics;
    std::unique_ptr<DesktopSocialSdk> m_social;
    std::unique_ptr<DesktopNotificationsSdk> m_notifications;
    std::unique_ptr<PlatformServices> m_platform;
};

}  // namespace engine::platform
