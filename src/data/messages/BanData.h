#pragma once

// Bans, the build manifest, the backend's service status and the player's country.

#include "data/profile/RecordView.h"
#include "engine/json/DataAsset.h"
#include "engine/reflect/Reflect.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace VT::DataContainers {

class IBanData {
public:
    virtual ~IBanData() = default;
    VT_VIEW(const std::optional<std::int64_t>&, Expires);
    VT_VIEW(const std::string&, BanId);
    VT_VIEW(const NullableList<std::string>&, Services);
};

// The details of a ban (GET "/blacklist/v1/history/{0}").
class BanData : public IBanData {
    VT_REFLECTABLE(BanData);

public:
    // The end of the ban in Unix milliseconds; none for a ban without end.
    std::optional<std::int64_t> Expires;
    std::string BanId;
    // The services the ban covers.
    NullableList<std::string> Services;

    VT_VIEW_OF(Expires)
    VT_VIEW_OF(BanId)
    VT_VIEW_OF(Services)
};

class IBuildVersionData {
public:
    virtual ~IBuildVersionData() = default;
    VT_VIEW(const std::string&, Type);
    VT_VIEW(const std::string&, Version);
    VT_VIEW(const std::string&, Environment);
    VT_VIEW(bool, SandboxAnalytics);
};

// One build entry of the build manifest.
class BuildVersionData : public IBuildVersionData {
    VT_REFLECTABLE(BuildVersionData);

public:
    std::string Type;
    std::string Version;
    std::string Environment;
    bool SandboxAnalytics = false;

    VT_VIEW_OF(Type)
    VT_VIEW_OF(Version)
    VT_VIEW_OF(Environment)
    VT_VIEW_OF(SandboxAnalytics)
};

class IBuildsStatusData {
public:
    virtual ~IBuildsStatusData() = default;
    VT_VIEW(std::int32_t, ActualPptosTextVersion);
    VT_VIEW(ViewList<IBuildVersionData>, Versions);
};

// The build manifest ("builds.json").
class BuildsStatusData : public Engine::DataAsset, public IBuildsStatusData {
    VT_REFLECTABLE(BuildsStatusData);

public:
    // The current version of the privacy and terms texts.
    std::int32_t ActualPptosTextVersion = 1;
    NullableList<BuildVersionData> Versions;

    VT_VIEW_OF(ActualPptosTextVersion)
    ViewList<IBuildVersionData> GetVersions() const override { return Versions; }
};

class IServiceStatusData {
public:
    virtual ~IServiceStatusData() = default;
    VT_VIEW(const std::string&, Status);
    VT_VIEW(const std::string&, Reason);
    VT_VIEW(std::int64_t, StartTime);
    VT_VIEW(std::int64_t, Duration);
};

// The backend's service status (GET "/status"); the last three describe a maintenance window.
class ServiceStatusData : public IServiceStatusData {
    VT_REFLECTABLE(ServiceStatusData);

public:
    std::string Status;
    std::string Reason;
    std::int64_t StartTime = 0;
    std::int64_t Duration = 0;

    VT_VIEW_OF(Status)
    VT_VIEW_OF(Reason)
    VT_VIEW_OF(StartTime)
    VT_VIEW_OF(Duration)
};

class IGeoLocData {
public:
    virtual ~IGeoLocData() = default;
    VT_VIEW(const std::string&, Country);
};

// The geo-location service's answer.
class GeoLocData : public IGeoLocData {
    VT_REFLECTABLE(GeoLocData);

public:
    std::string Country;

    VT_VIEW_OF(Country)
};

// Set by the application's full reset just before it restarts the application; false when the program
// starts. It must outlive the soft reset, so it is not registered with it.
class GooglePlayRetakeHack {
public:
    static inline bool Retake = false;
};

} // namespace VT::DataContainers
