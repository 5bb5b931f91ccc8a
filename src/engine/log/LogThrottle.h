#pragma once

#include <cstdint>
#include <string>

namespace Engine {

// Lets one report of a recurring trouble through per interval and counts the ones held back, so that a
// flood (a peer sending garbage every frame) is logged about once a second instead of once per event.
// Times are seconds on any monotonic scale the caller chooses.
class LogThrottle {
public:
    explicit LogThrottle(double interval = 1.0) : _interval(interval) {}

    // True when a line may be written at `now`; then `held` is how many were held back since the last one.
    bool Allow(double now, std::uint64_t& held) {
        if (_reported && now - _last < _interval) {
            ++_held;
            return false;
        }
        held = _held;
        _held = 0;
        _last = now;
        _reported = true;
        return true;
    }

    // " (N more since the last report)" when some were held back, else nothing: for the end of the line.
    static std::string HeldText(std::uint64_t held) {
        return held == 0 ? std::string() : " (" + std::to_string(held) + " more since the last report)";
    }

private:
    double _interval;
    double _last = 0;
    std::uint64_t _held = 0;
    bool _reported = false;
};

} // namespace Engine
