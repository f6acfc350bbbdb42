#include "engine/platform/desktop_services.h"

#include "engine/platform/desktop_analytics_sdk.h"
#include "engine/platform/desktop_notifications_sdk.h"
#include "engine/platform/desktop_remote_config_client.h"
#include "engine/platform/desktop_social_sdk.h"
#include "engine/platform/services.h"

namespace engine::platform {

DesktopServices::DesktopServices(const DesktopServicesDef& def) {
    DesktopAdsDef ads;
    ads.fill = def.adsFill;
    m_ads = std::make_unique<DesktopAdsSdk>(ads);
    DesktopRemoteConfigDef remote;
    remote.source = def.remoteConfigSource;
    remote.dataDir = def.dataDir;
    m_remoteConfig = std::make_unique<DesktopRemoteConfigClient>(remote);
    m_analytics = std::make_unique<DesktopAnalyticsSdk>(def.dataDir);
    m_social = std::make_unique<DesktopSocialSdk>(def.dataDir);
    DesktopNotificationsDef notifications;
    notifications.dataDir = def.dataDir;
    m_notifications = std::make_unique<DesktopNotificationsSdk>(notifications);
    PlatformDef platform;
    platform.language = def.language;
    platform.kind = def.platformKind;
    platform.dataDir = def.dataDir;
    platform.openUrlsInBrowser = def.openUrlsInBrowser;
    m_platform = std::make_unique<PlatformServices>(platform);
}

DesktopServices::~DesktopServices() = default;

void DesktopServices::Install() const {
    Services s;
    s.ads = m_ads.get();
    s.remoteConfig = m_remoteConfig.get();
    s.analytics = m_analytics.get();
    s.social = m_social.get();
    s.notifications = m_notifications.get();
    s.platform = m_platform.get();
    Services::Install(s);
}

}  // namespace engine::platform
