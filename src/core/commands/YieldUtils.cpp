#include "core/commands/YieldUtils.h"

#include "engine/perworld/PerWorld.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>

namespace VT {

namespace {

std::map<std::int32_t, std::unique_ptr<Engine::WaitForSeconds>>& Cache() {
    static Engine::PerWorld<std::map<std::int32_t, std::unique_ptr<Engine::WaitForSeconds>>> cache;
    return cache.Get();
}

} // namespace

const Engine::WaitForSeconds& YieldUtils::WaitForMilliseconds(std::int32_t milliseconds) {
    auto& slot = Cache()[milliseconds];
    if (!slot) {
        slot = std::make_unique<Engine::WaitForSeconds>(static_cast<double>(milliseconds) / 1000.0);
    }
    return *slot;
}

const Engine::WaitForSeconds& YieldUtils::WaitForSeconds(float seconds) {
    // In single precision, as the durations are written: 0.7 s is 700 ms, not 699.
    const float milliseconds = seconds * 1000.0F;
    if (std::isnan(milliseconds)) {
        return WaitForMilliseconds(0);
    }
    constexpr double lowest = std::numeric_limits<std::int32_t>::min();
    constexpr double highest = std::numeric_limits<std::int32_t>::max();
    const double truncated = std::trunc(static_cast<double>(milliseconds));
    return WaitForMilliseconds(static_cast<std::int32_t>(std::clamp(truncated, lowest, highest)));
}

} // namespace VT
