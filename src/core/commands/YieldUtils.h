#pragma once

#include "engine/tasks/YieldInstruction.h"

#include <cstdint>

namespace VT {

// Shared fixed-delay waits (scaled game time), so that the many pauses of menus, spells and match flow do
// not each make a wait object: every caller with the same whole number of milliseconds gets the same
// immutable wait, made on first use and kept for the life of the process (a soft reset leaves it).
//
//   co_await YieldUtils::WaitForSeconds(0.5F);
class YieldUtils {
public:
    static const Engine::WaitForSeconds& WaitForMilliseconds(std::int32_t milliseconds);
    // The wait of seconds x 1000 whole milliseconds, truncated toward zero (0.0015 s: 1 ms; 2.9999 s:
    // 2999 ms). Values beyond the 32-bit range are clamped to it and NaN counts as 0.
    static const Engine::WaitForSeconds& WaitForSeconds(float seconds);
};

} // namespace VT
