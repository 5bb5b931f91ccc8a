#include "analytics/hub/AnalyticsServices.h"

#include "analytics/hub/AnalyticsVersions.h"
#include "core/lifetime/ResetUtility.h"
#include "core/util/KLogger.h"
#include "data/balance/BalanceRecords.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tls/Md5.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "sdk/attribution/InstallAttribution.h"
#include "sdk/signin/SignIn.h"

#include <utility>

namespace VT::AnalyticsClasses {

void AAnalyticsService::ApplyConfig(const DataContainers::AnalyticsServerData& config) {
    _blocked.clear();
    _blocked.insert(config.DisabledEvents.begin(), config.DisabledEvents.end());
}

void AAnalyticsService::LogEvent(std::string_view eventId) {
    if (!IsBlocked(eventId)) {
        LogAnalyticEvent(eventId);
    }
}

void AAnalyticsService::LogEvent(std::string_view eventId, const AnalyticsProperties& properties) {
    if (!IsBlocked(eventId)) {
        LogAnalyticEvent(eventId, properties);
    }
}

void AAnalyticsService::LogEventImmediately(std::string_view eventId, const AnalyticsProperties& properties) {
    if (!IsBlocked(eventId)) {
        LogAnalyticEventImmediately(eventId, properties);
    }
}

namespace {

struct DeviceIdState {
    bool Requested = false;
    std::string AdvertisingId;
};

Engine::PerWorld<DeviceIdState> s_deviceIds;

} // namespace

std::string AnalyticsDeviceIds::VendorId() {
    return Engine::Sha256Hex("kstats-device:" + Sdk::DeviceIdentifier::DeviceUniqueIdentifier());
}

const std::string& AnalyticsDeviceIds::AdvertisingId() {
    return s_deviceIds->AdvertisingId;
}

void AnalyticsDeviceIds::RequestAdvertisingId() {
    if (s_deviceIds->Requested) {
        return;
    }
    s_deviceIds->Requested = true;
    const bool asked =
        Sdk::InstallAttribution::RequestAdvertisingId([](const std::string& id, const std::string& error) {
            if (!error.empty()) {
                KLogger::LogErrorFormat("[AdIdRequest] got an error - {0}", error);
            }
            s_deviceIds->AdvertisingId = id;
        });
    if (!asked) {
        KLogger::LogError("[AdIdRequest] Error!");
    }
}

KStats::KStats(std::string serverType, std::string storeName, std::int32_t eventsPerChunk, float sendInterval,
               std::optional<std::string> subDirectory)
    : _client(std::make_unique<kstats::KStats>(std::move(serverType), std::string(Project), std::move(storeName),
                                               sendInterval, std::move(subDirectory))),
      _vendorId(AnalyticsDeviceIds::VendorId()) {
    _client->MaxEventsPerChunk = eventsPerChunk;
    AnalyticsDeviceIds::RequestAdvertisingId();
}

void KStats::LogAnalyticEvent(std::string_view eventId) {
    AAnalyticsService::LogEvent(eventId, AnalyticsProperties{});
}

void KStats::LogAnalyticEvent(std::string_view eventId, const AnalyticsProperties& properties) {
    AnalyticsProperties stamped = properties;
    stamped.Set("device_id_vendor", _vendorId);
    stamped.Set("device_id_ad", AnalyticsDeviceIds::AdvertisingId());
    stamped.Add("client_version", ApplicationVersion());
    if (const std::shared_ptr<ProfileModel> profile = Profile::Current()) {
        stamped.Set("start_version", profile->Analytics().FirstClientVersion);
    }
    _client->LogEvent(eventId, stamped);
}

void KStats::LogAnalyticEventImmediately(std::string_view eventId, const AnalyticsProperties& properties) {
    _client->LogEventImmediately(eventId, properties, ImmediateRetries);
}

} // namespace VT::AnalyticsClasses
