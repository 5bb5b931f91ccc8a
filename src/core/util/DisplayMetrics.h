#pragma once

namespace VT {

// The physical screen for analytics. Only an Android device measures its screen; elsewhere the pixel
// figures stay 1 and the diagonal -1. The first use writes "DisplayMetrics" to the log.
class DisplayMetrics {
public:
    static int DensityDPI();
    static int HeightPixels();
    static int WidthPixels();
    // The screen diagonal in inches; -1 when not measured (measured again while it is -1).
    static float INCH();
};

} // namespace VT
