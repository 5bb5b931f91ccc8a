/*
 * Fetches the server time and turns it into the profile's local time. TimeService sends one
 * request and parses the answer; ServerTime::Attempt wraps that as an awaitable try, and the
 * GetNowDateTime forms add waiting, retries and conversion on top. GetToday and GetTomorrow build
 * on the retrying local form, so they too finish only once the server has answered properly.
 */
#include "backend/push/ServerTime.h"

#include "core/util/TimeUtils.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <utility>

namespace VT {

// Trims by hand because from_chars accepts neither leading white space nor a plus sign. The whole
// remaining text must be the number: " 1700000000\n" is read as 1700000000, while "12.5" stops at
// the point and gives nothing.
std::optional<DateTime> ParseServerTime(std::string_view body) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!body.empty() && isSpace(body.front())) {
        body.remove_prefix(1);
    }
    while (!body.empty() && isSpace(body.back())) {
        body.remove_suffix(1);
    }
    if (!body.empty() && body.front() == '+') {
        body.remove_prefix(1);
    }
    std::int64_t seconds = 0;
    const auto [end, error] = std::from_chars(body.data(), body.data() + body.size(), seconds);
    // Covers empty text, text that is no number, a value too large for 64 bits and trailing
    // characters.
    if (body.empty() || error != std::errc{} || end != body.data() + body.size()) {
        return std::nullopt;
    }
    if (seconds < TimeUtils::MIN_TIME || seconds > TimeUtils::MAX_TIME) {
        return std::nullopt;
    }
    return TimeUtils::UnixSecondsToUtc(seconds);
}

// The callback runs before the operation completes, so whoever awaits the operation finds the
// callback's effects in place. A refused request returns null and never calls the callback.
std::shared_ptr<AsyncOperation<DateTime>> Push::TimeService::GetServerTime(ServerTimeReceivedDelegate callback) {
    auto operation = std::make_shared<AsyncOperation<DateTime>>();
    const bool sent = _requests.SendServerTimeRequest(
        [operation, callback = std::move(callback)](bool success, const std::string& body) {
            const std::optional<DateTime> time = success ? ParseServerTime(body) : std::nullopt;
            // The operation carries only a time, so a failure looks like the epoch there; the
            // callback's flag is what tells the two apart.
            const DateTime result = time.value_or(TimeUtils::Epoch());
            if (callback) {
                callback(time.has_value(), result);
            }
            operation->CompleteWithData(result);
        });
    return sent ? operation : nullptr;
}

// The pause doubles with each failure: 1 gives 0.5 s, 2 gives 1 s, 6 gives 16 s, and 7 would give
// 32 s but is cut to 30. The exponent stops at 16 so that a long outage cannot make it grow
// without end.
double ServerTime::BackoffSeconds(int failures) {
    if (failures <= 0) {
        return 0;
    }
    return std::min(FirstBackoffSeconds * std::ldexp(1.0, std::min(failures - 1, 16)), MaxBackoffSeconds);
}

// A DeltaLocalTime of 3600000 turns 12:00 UTC into 13:00.
DateTime ServerTime::ServerUTCToLocalTime(DateTime utc) const {
    return utc.AddMilliseconds(_context.DeltaLocalTime());
}

Engine::Task<std::optional<DateTime>> ServerTime::Attempt() {
    // The answer lands in shared state: a task stopped meanwhile leaves nothing behind to write into.
    auto answer = std::make_shared<std::optional<DateTime>>();
    auto operation = _service.GetServerTime([answer](bool success, DateTime time) {
        if (success) {
            *answer = time;
        }
    });
    if (!operation) {
        // Gives up one frame, so a refused attempt does not finish in the same frame it began.
        co_await Engine::NextFrame();
        co_return std::nullopt;
    }
    co_await *operation;
    co_return *answer;
}

Engine::Task<> ServerTime::GetNowDateTime(UtcAndLocalCallback callback) {
    for (int failures = 0;; ++failures) {
        if (failures > 0) {
            co_await Engine::WaitForSeconds(BackoffSeconds(failures));
        }
        // Both waits are repeated before each attempt, since the registry or the profile may have
        // gone during the pause.
        Engine::WaitUntil ready([this] { return _context.IsReady(); });
        co_await ready;
        // The conversion below reads the profile's DeltaLocalTime, so this form also waits for a
        // profile; the local-only form does not.
        Engine::WaitUntil profiled([this] { return _context.HasCurrentProfile(); });
        co_await profiled;
        if (const std::optional<DateTime> utc = co_await Attempt()) {
            if (callback) {
                callback(*utc, ServerUTCToLocalTime(*utc));
            }
            co_return;
        }
    }
}

Engine::Task<> ServerTime::GetNowDateTime(LocalCallback callback) {
    for (int failures = 0;; ++failures) {
        if (failures > 0) {
            co_await Engine::WaitForSeconds(BackoffSeconds(failures));
        }
        Engine::WaitUntil ready([this] { return _context.IsReady(); });
        co_await ready;
        if (const std::optional<DateTime> utc = co_await Attempt()) {
            if (callback) {
                callback(ServerUTCToLocalTime(*utc));
            }
            co_return;
        }
    }
}

// A single attempt with no waits and no retry; a failure reaches the callback as false with the
// epoch.
Engine::Task<> ServerTime::GetNowDateTime(ResultCallback callback) {
    const std::optional<DateTime> utc = co_await Attempt();
    if (callback) {
        callback(utc.has_value(), utc ? ServerUTCToLocalTime(*utc) : TimeUtils::Epoch());
    }
}

Engine::Task<> ServerTime::GetToday(std::function<void(DateTime)> callback) {
    DateTime local = DateTime::UtcNow();
    // Capturing a local by reference works because this coroutine stays suspended, with its frame
    // alive, until the inner task ends. The retrying form ends after its callback has run, so the
    // starting value is replaced.
    co_await GetNowDateTime(LocalCallback([&](DateTime time) { local = time; }));
    // The fraction of the second stays, as the backend's own day arithmetic expects.
    const DateTime today = local.Add(-TimeSpan::FromHours(local.Hour()))
                               .Add(-TimeSpan::FromMinutes(local.Minute()))
                               .Add(-TimeSpan::FromSeconds(local.Second()));
    if (callback) {
        callback(today);
    }
}

Engine::Task<> ServerTime::GetTomorrow(std::function<void(DateTime)> callback) {
    DateTime today = DateTime::Now().Date();
    co_await GetToday([&](DateTime day) { today = day; });
    if (callback) {
        // Inherits the fraction from GetToday: 00:00:00.250 today becomes 00:00:00.250 tomorrow.
        callback(today.Add(TimeSpan::FromDays(1)));
    }
}

} // namespace VT
