/*
 * Builds the two timed waits, passing each duration through one shared check before the base class
 * stores it.
 */
#include "engine/tasks/YieldInstruction.h"

#include "engine/log/Log.h"

#include <cmath>
#include <string>

namespace Engine {
namespace {

double CheckedSeconds(const char* type, double seconds) {
    if (std::isnan(seconds)) {
        Log::Error(std::string(type) + ": the duration is not a number; waiting one frame");
        // Comparisons with NaN are false, so no time would reach such an end; zero waits one
        // frame.
        return 0;
    }
    return seconds;
}

} // namespace

WaitForSeconds::WaitForSeconds(double seconds)
    : YieldInstruction(WaitKind::ScaledTime, CheckedSeconds("WaitForSeconds", seconds)) {}

WaitForSecondsRealtime::WaitForSecondsRealtime(double seconds)
    : YieldInstruction(WaitKind::RealTime, CheckedSeconds("WaitForSecondsRealtime", seconds)) {}

} // namespace Engine
