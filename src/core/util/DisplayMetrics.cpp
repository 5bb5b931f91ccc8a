/*
 * Serves one shared set of display numbers, built and logged once by whichever getter runs first;
 * as Measure changes nothing, the getters return the defaults set in Metrics.
 */
#include "core/util/DisplayMetrics.h"

#include "core/util/CommonExtensions.h"
#include "core/util/KLogger.h"

namespace VT {

namespace {

struct Metrics {
    int densityDpi = 1;
    int heightPixels = 1;
    int widthPixels = 1;
    float inch = -1.0F;
};

// Nothing to measure on the platforms this build runs on (no Android display).
void Measure(Metrics&) {}

Metrics& GetMetrics() {
    static Metrics metrics = [] {
        KLogger::Log("DisplayMetrics");
        Metrics measured;
        Measure(measured);
        return measured;
    }();
    return metrics;
}

} // namespace

int DisplayMetrics::DensityDPI() {
    return GetMetrics().densityDpi;
}
int DisplayMetrics::HeightPixels() {
    return GetMetrics().heightPixels;
}
int DisplayMetrics::WidthPixels() {
    return GetMetrics().widthPixels;
}

float DisplayMetrics::INCH() {
    Metrics& metrics = GetMetrics();
    // An inch still at -1 counts as not yet measured, so every such call runs Measure again.
    if (CommonExtensions::Approximately(metrics.inch, -1.0F)) {
        Measure(metrics);
    }
    return metrics.inch;
}

} // namespace VT
