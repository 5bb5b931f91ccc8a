/*
 * Filters, stamps and forwards events to the collector's client. The public LogEvent methods check
 * the blocked set first, and what passes reaches the sink's own LogAnalyticEvent. The collector
 * sink copies the properties into its one reused buffer, adds device and version members there and
 * hands that buffer to the client. The device identifiers come from state kept per world, and the
 * constructor asks for the advertising one so that later events can carry it.
 */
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

namespace {

// A text into a text keeps the room the target has; anything else is copied.
void AssignValue(Engine::Any& to, const Engine::Any& from) {
    const std::string* text = from.As<std::string>();
    if (std::string* room = to.As<std::string>(); text && room) {
        room->assign(*text);
    } else {
        to = from;
    }
}

} // namespace

// Surplus members move to the spares from the back, so Append later takes them in their old order.
// Going from members a b c d e to three leaves the spares as e, d; the next two appended members
// get d's storage, then e's. Events of a repeated shape therefore meet a value of the same type in
// each place, and its text room can be reused.
void ReusedProperties::Assign(const AnalyticsProperties& from) {
    while (_properties.size() > from.size()) {
        _spare.push_back(std::move(_properties.back()));
        _properties.pop_back();
    }
    for (std::size_t i = 0; i < _properties.size(); ++i) {
        _properties[i].first.assign(from[i].first);
        AssignValue(_properties[i].second, from[i].second);
    }
    for (std::size_t i = _properties.size(); i < from.size(); ++i) {
        AssignValue(Append(from[i].first), from[i].second);
    }
}

// A present member keeps its place and only its value changes; an absent one goes to the end.
void ReusedProperties::Set(std::string_view name, Engine::Any value) {
    Engine::Any* present = _properties.Find(name);
    *(present ? present : &Append(name)) = std::move(value);
}

// The first value wins: a member already present stays untouched and the result is false.
bool ReusedProperties::Add(std::string_view name, Engine::Any value) {
    if (_properties.Contains(name)) {
        return false;
    }
    Append(name) = std::move(value);
    return true;
}

void ReusedProperties::SetText(std::string_view name, std::string_view text) {
    Engine::Any* present = _properties.Find(name);
    Engine::Any& value = present ? *present : Append(name);
    // A member recycled from the spares still holds its old value, so an earlier text is found
    // here and overwritten in place. A new member, or one holding another type, gets a fresh
    // string.
    if (std::string* room = value.As<std::string>()) {
        room->assign(text);
    } else {
        value = std::string(text);
    }
}

// The new last member, made from a spare one when there is one (its value as it was).
Engine::Any& ReusedProperties::Append(std::string_view name) {
    // The caller must overwrite the returned value, since a recycled member still carries the one
    // from an earlier event.
    if (_spare.empty()) {
        _properties.emplace_back(std::string(name), Engine::Any());
    } else {
        _properties.push_back(std::move(_spare.back()));
        _spare.pop_back();
        _properties.back().first.assign(name);
    }
    return _properties.back().second;
}

// The three logging methods are final, so a derived sink supplies only the LogAnalytic methods and
// cannot skip the blocked check.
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

// The prefix is part of the hashed text, so changing it would give every device a new identifier
// in the analytics.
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
    // Set before asking, so a request that fails or never starts is not repeated in this world.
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

// The vendor digest is computed once and kept, so logging an event hashes nothing. The advertising
// identifier is only requested here; events logged before the answer carry an empty text for it.
KStats::KStats(std::string serverType, std::string storeName, std::int32_t eventsPerChunk, float sendInterval,
               std::optional<std::string> subDirectory)
    : _client(std::make_unique<kstats::KStats>(std::move(serverType), std::string(Project), std::move(storeName),
                                               sendInterval, std::move(subDirectory))),
      _vendorId(AnalyticsDeviceIds::VendorId()) {
    _client->MaxEventsPerChunk = eventsPerChunk;
    AnalyticsDeviceIds::RequestAdvertisingId();
}

// Goes back through the base with empty properties, so an event without properties gets the same
// stamps as the others.
void KStats::LogAnalyticEvent(std::string_view eventId) {
    AAnalyticsService::LogEvent(eventId, AnalyticsProperties{});
}

// The stamps differ in who wins: both device identifiers replace whatever the caller passed, while
// a client_version from the caller is kept. start_version is replaced only when there is a
// profile. The next event overwrites _stamped.
void KStats::LogAnalyticEvent(std::string_view eventId, const AnalyticsProperties& properties) {
    _stamped.Assign(properties);
    _stamped.SetText("device_id_vendor", _vendorId);
    _stamped.SetText("device_id_ad", AnalyticsDeviceIds::AdvertisingId());
    _stamped.Add("client_version", ApplicationVersion());
    if (const std::shared_ptr<ProfileModel> profile = Profile::Current()) {
        _stamped.Set("start_version", profile->Analytics().FirstClientVersion);
    }
    _client->LogEvent(eventId, _stamped.Properties());
}

void KStats::LogAnalyticEventImmediately(std::string_view eventId, const AnalyticsProperties& properties) {
    _client->LogEventImmediately(eventId, properties, ImmediateRetries);
}

} // namespace VT::AnalyticsClasses
