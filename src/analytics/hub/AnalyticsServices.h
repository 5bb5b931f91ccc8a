#pragma once

// What the hub hands events to: a sink, with its own set of blocked events from the remote analytics
// configuration ("kstats_analytics"); the collector sink, which stamps the device's identifiers and the
// client's versions on every event before its client writes it; the null sink of unknown ids.

#include "analytics/hub/KStatsClient.h"
#include "app/AnalyticsHub.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/reflect/Reflect.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace VT::DataContainers {
class AnalyticsServerData;
}

namespace VT::AnalyticsClasses {

// An event's copy that keeps its storage from one event to the next: once it has held an event of a shape,
// copying and stamping another of that shape allocates nothing (the match server logs during its frames).
class ReusedProperties {
public:
    const AnalyticsProperties& Properties() const { return _properties; }

    // Makes the copy the event's members.
    void Assign(const AnalyticsProperties& from);
    bool Contains(std::string_view name) const { return _properties.Contains(name); }
    std::string Text(std::string_view name) const { return _properties.Text(name); }
    // As AnalyticsProperties' Set and Add.
    void Set(std::string_view name, Engine::Any value);
    bool Add(std::string_view name, Engine::Any value);
    // Set for a text, written into the room the member's earlier text had.
    void SetText(std::string_view name, std::string_view text);

private:
    Engine::Any& Append(std::string_view name);

    AnalyticsProperties _properties;
    // Members of earlier events the current one did not need, their texts' room kept.
    AnalyticsProperties _spare;
};

class IAnalyticsService {
public:
    virtual ~IAnalyticsService() = default;
    virtual bool Logging() const = 0;
    virtual void Logging(bool value) = 0;
    virtual void SubscribeToIAP() = 0;
    virtual void LogEvent(std::string_view eventId) = 0;
    virtual void LogEvent(std::string_view eventId, const AnalyticsProperties& properties) = 0;
    virtual void LogEventImmediately(std::string_view eventId, const AnalyticsProperties& properties) = 0;
    virtual void LogRevenue(std::string_view productId, std::int32_t quantity, double price) = 0;
    virtual void LogRevenue(std::string_view productId, std::int32_t quantity, double price, std::string_view receipt,
                            std::string_view receiptSignature) = 0;
};

// The blocked events: LogEvent and LogEventImmediately drop an event that is blocked.
class AAnalyticsService : public IAnalyticsService {
public:
    bool Logging() const override { return _logging; }
    void Logging(bool value) override { _logging = value; }
    // The blocked events become exactly the record's list.
    void ApplyConfig(const DataContainers::AnalyticsServerData& config);
    bool IsBlocked(std::string_view eventId) const { return _blocked.contains(std::string(eventId)); }

    void LogEvent(std::string_view eventId) final;
    void LogEvent(std::string_view eventId, const AnalyticsProperties& properties) final;
    void LogEventImmediately(std::string_view eventId, const AnalyticsProperties& properties) final;

protected:
    virtual void LogAnalyticEventImmediately(std::string_view, const AnalyticsProperties&) {}
    virtual void LogAnalyticEvent(std::string_view eventId) = 0;
    virtual void LogAnalyticEvent(std::string_view eventId, const AnalyticsProperties& properties) = 0;

private:
    bool _logging = false;
    std::set<std::string, std::less<>> _blocked;
};

// Does nothing.
class NullAnalyticsService final : public AAnalyticsService {
public:
    void SubscribeToIAP() override {}
    void LogRevenue(std::string_view, std::int32_t, double) override {}
    void LogRevenue(std::string_view, std::int32_t, double, std::string_view, std::string_view) override {}

protected:
    void LogAnalyticEvent(std::string_view) override {}
    void LogAnalyticEvent(std::string_view, const AnalyticsProperties&) override {}
};

// The device's identifiers as the analytics sinks send them. The device's own unique identifier is the
// player's device credential at login, so it never leaves the device: analytics carry a one-way digest of it,
// which identifies the device as steadily and cannot sign in.
struct AnalyticsDeviceIds {
    static std::string VendorId();
    // The advertising identifier the platform last gave; empty until it answered.
    static const std::string& AdvertisingId();
    // Asks the platform once per world; later calls keep the answer.
    static void RequestAdvertisingId();
};

// The collector sink.
class KStats final : public AAnalyticsService {
public:
    static constexpr std::string_view Project = "vtg";
    static constexpr int ImmediateRetries = 3;

    KStats(std::string serverType, std::string storeName, std::int32_t eventsPerChunk, float sendInterval,
           std::optional<std::string> subDirectory = std::nullopt);

    void SetAutoSendTimer(std::int32_t seconds) { _client->SendTimerMax(static_cast<float>(seconds)); }
    void SetBufferCapacity(std::int32_t count) { _client->MaxEventsPerChunk = count; }
    void Send() { _client->ForceSend(); }
    void Cleanup() { _client->Cleanup(); }
    kstats::KStats& Client() { return *_client; }

    void SubscribeToIAP() override {}
    void LogRevenue(std::string_view, std::int32_t, double) override {}
    void LogRevenue(std::string_view, std::int32_t, double, std::string_view, std::string_view) override {}

protected:
    void LogAnalyticEvent(std::string_view eventId) override;
    void LogAnalyticEvent(std::string_view eventId, const AnalyticsProperties& properties) override;
    void LogAnalyticEventImmediately(std::string_view eventId, const AnalyticsProperties& properties) override;

private:
    std::unique_ptr<kstats::KStats> _client;
    std::string _vendorId;
    ReusedProperties _stamped;
};

} // namespace VT::AnalyticsClasses
