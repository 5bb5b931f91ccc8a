/*
 * Works out the analytics timestamp afresh at each request, from state kept per world. The state
 * is set up on first use from the stored backup or the device clock; after that an update either
 * reads the server time keeper or adds the real time passed since the last reading. Until one
 * reading has been made, the device clock replaces the result.
 */
#include "analytics/hub/TimeMaster.h"

#include "backend/push/ServerTimeInformer.h"
#include "core/preferences/PreferencesKeys.h"
#include "core/util/TimeUtils.h"
#include "engine/perworld/PerWorld.h"
#include "engine/resources/PlayerPrefs.h"
#include "engine/time/Time.h"

#include <charconv>
#include <cmath>
#include <string>
#include <utility>

namespace VT::AnalyticsClasses {

namespace {

struct ClockState {
    bool Initialized = false;
    bool Synced = false;
    std::int64_t Timestamp = 0;
    std::int64_t LastServerTimestamp = 0;
    std::int64_t RestoredServerTime = 0;
    // Real time of the last server reading, or of the first use before there is one; elapsed time
    // counts from here.
    double LastUpdateMark = 0;
    TimeMaster::DeviceClock Device;
};

Engine::PerWorld<ClockState> s_clock;

std::int64_t DeviceSeconds(const ClockState& state) {
    return TimeUtils::UtcToUnixSeconds(state.Device ? state.Device() : DateTime::UtcNow());
}

// A backup that is no decimal 64-bit integer counts as none.
std::optional<std::int64_t> StoredBackup() {
    const std::string_view key = PreferencesKeys::KSTATS_LAST_TIMESTAMP;
    if (!Engine::PlayerPrefs::HasKey(key)) {
        return std::nullopt;
    }
    const std::string text = Engine::PlayerPrefs::GetString(key);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first bad character, so the end is checked too: "12x" would
    // otherwise pass as 12.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

ClockState& Initialized() {
    ClockState& state = *s_clock;
    if (!state.Initialized) {
        // The backup is read before Update can overwrite it, so the restored time stays that of
        // the earlier run.
        state.LastServerTimestamp = StoredBackup().value_or(DeviceSeconds(state));
        state.RestoredServerTime = state.LastServerTimestamp;
        state.Timestamp = DeviceSeconds(state);
        state.LastUpdateMark = Engine::Time::realtimeSinceStartupAsDouble();
        state.Initialized = true;
    }
    return state;
}

// Halves to even, as the clock rounds its elapsed time.
std::int64_t RoundedSeconds(double seconds) {
    return static_cast<std::int64_t>(std::nearbyint(seconds));
}

void Update() {
    ClockState& state = Initialized();
    const double now = Engine::Time::realtimeSinceStartupAsDouble();
    const double elapsed = now - state.LastUpdateMark;
    const ServerTimeInformer* keeper = ServerTimeInformer::Instance();
    std::int64_t value = 0;
    if (keeper && keeper->IsInitialized()) {
        // A reading also moves the mark. With 1000 read at mark 16, a call at 16.75 gives 1001,
        // and one at 17 reads the keeper again.
        if (elapsed >= TimeMaster::SYNC_UPDATE_RATE) {
            state.LastServerTimestamp = TimeUtils::UtcToUnixSeconds(keeper->UtcNow());
            state.Synced = true;
            Engine::PlayerPrefs::SetString(PreferencesKeys::KSTATS_LAST_TIMESTAMP,
                                           std::to_string(state.LastServerTimestamp));
            Engine::PlayerPrefs::Save();
            state.LastUpdateMark = now;
            value = state.LastServerTimestamp;
        } else {
            value = state.LastServerTimestamp + RoundedSeconds(elapsed);
        }
    } else {
        // The mark stays put without a keeper, so the whole span is rounded once and rounding
        // errors do not add up.
        value = state.LastServerTimestamp + RoundedSeconds(elapsed);
    }
    // A value run on from a backup leaves out the time between the runs, so it is not used before
    // the first reading.
    if (!state.Synced) {
        value = DeviceSeconds(state);
    }
    state.Timestamp = value;
}

} // namespace

std::int64_t TimeMaster::ServerTimestamp() {
    Update();
    return s_clock->Timestamp;
}

std::int64_t TimeMaster::RestoredServerTime() {
    return Initialized().RestoredServerTime;
}

bool TimeMaster::Synced() {
    return s_clock->Synced;
}

void TimeMaster::SetDeviceClock(DeviceClock clock) {
    s_clock->Device = std::move(clock);
}

std::int64_t TimeMaster::DeviceUnixSeconds() {
    return DeviceSeconds(*s_clock);
}

} // namespace VT::AnalyticsClasses
