/*
 * Holds one set of screen values for the whole process, which the static getters read and the
 * setters overwrite.
 */
#include "engine/render/Screen.h"

#include "engine/log/Log.h"

#include <cmath>
#include <string>

namespace Engine {

namespace {
struct ScreenState {
    int Width = 1920;
    int Height = 1080;
    float Dpi = 160.0F;
    int SleepTimeout = -2;
};
ScreenState& State() {
    static ScreenState state;
    return state;
}
} // namespace

int Screen::width() {
    return State().Width;
}
int Screen::height() {
    return State().Height;
}
float Screen::dpi() {
    return State().Dpi;
}

void Screen::SetResolution(int width, int height) {
    // Both sides are checked before either is stored, so a refused call cannot leave a mix of old
    // and new sizes.
    if (width <= 0 || height <= 0) {
        Log::Error("Screen.SetResolution: " + std::to_string(width) + " x " + std::to_string(height) +
                   " is not a valid size");
        return;
    }
    State().Width = width;
    State().Height = height;
}

void Screen::setDpi(float dpi) {
    // NaN would pass the comparison alone, hence isfinite; 0 is accepted as an unknown density.
    if (!std::isfinite(dpi) || dpi < 0.0F) {
        Log::Error("Screen.dpi: " + std::to_string(dpi) + " is not a valid density");
        return;
    }
    State().Dpi = dpi;
}

int Screen::sleepTimeout() {
    return State().SleepTimeout;
}

void Screen::setSleepTimeout(int seconds) {
    State().SleepTimeout = seconds;
}

} // namespace Engine
