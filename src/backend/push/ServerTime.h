#pragma once

#include "backend/client/AService.h"
#include "core/util/DateTime.h"
#include "data/backend/AsyncOperation.h"
#include "engine/tasks/Task.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace VT {

// The server's answer to "/profile/v1/time": Unix seconds as decimal text (surrounding white space and a
// sign allowed), read as 64 bits. Nothing for any other text or a time outside the calendar.
std::optional<DateTime> ParseServerTime(std::string_view body);

// Sends the server-time request (GET "/profile/v1/time": no body, no "X-Profile-Id", cookies sent, no
// signature). False when the request manager's ban gate refuses it; otherwise `done` runs later on the main
// thread with whether the answer was a success and its body.
class IServerTimeRequests {
public:
    virtual ~IServerTimeRequests() = default;
    virtual bool SendServerTimeRequest(std::function<void(bool success, std::string body)> done) = 0;
};

namespace Push {

// The registry's TimeService: the client library cannot see this library, so the registry makes it through
// the factory InstallPushServiceFactories installs (PushServices.h).
class TimeService : public AService {
public:
    static constexpr std::string_view TimePath = "/profile/v1/time";
    using ServerTimeReceivedDelegate = std::function<void(bool success, DateTime time)>;

    explicit TimeService(IServerTimeRequests& requests) : _requests(requests) {}
    // Keeps `requests` for its own life.
    explicit TimeService(std::unique_ptr<IServerTimeRequests> requests)
        : _ownRequests(std::move(requests)), _requests(*_ownRequests) {}

    // Completes with the server UTC time (the Unix epoch on failure); null when the request is refused.
    std::shared_ptr<AsyncOperation<DateTime>> GetServerTime(ServerTimeReceivedDelegate callback);

private:
    std::unique_ptr<IServerTimeRequests> _ownRequests;
    IServerTimeRequests& _requests;
};

} // namespace Push

// What the server-time tasks read beside the service: whether the service registry is ready, whether the
// profile holder holds a current profile, and that profile's DeltaLocalTime (milliseconds).
class IServerTimeContext {
public:
    virtual ~IServerTimeContext() = default;
    virtual bool IsReady() const = 0;
    virtual bool HasCurrentProfile() const = 0;
    virtual double DeltaLocalTime() const = 0;
};

// Tasks that fetch the server time, converted to server "local" time by the profile's DeltaLocalTime.
// The retrying forms never give up; their attempts back off (0.5 s doubling to 30 s of game time).
class ServerTime {
public:
    static constexpr double FirstBackoffSeconds = 0.5;
    static constexpr double MaxBackoffSeconds = 30;

    using UtcAndLocalCallback = std::function<void(DateTime utc, DateTime local)>;
    using LocalCallback = std::function<void(DateTime local)>;
    using ResultCallback = std::function<void(bool success, DateTime local)>;

    ServerTime(Push::TimeService& service, IServerTimeContext& context) : _service(service), _context(context) {}

    Engine::Task<> GetNowDateTime(UtcAndLocalCallback callback);
    Engine::Task<> GetNowDateTime(LocalCallback callback);
    Engine::Task<> GetNowDateTime(ResultCallback callback);
    Engine::Task<> GetToday(std::function<void(DateTime)> callback);
    Engine::Task<> GetTomorrow(std::function<void(DateTime)> callback);

    DateTime ServerUTCToLocalTime(DateTime utc) const;

    // The pause after `failures` failed attempts in a row.
    static double BackoffSeconds(int failures);

private:
    // One request: the server UTC time, or nothing when it failed or was refused.
    Engine::Task<std::optional<DateTime>> Attempt();

    Push::TimeService& _service;
    IServerTimeContext& _context;
};

} // namespace VT
