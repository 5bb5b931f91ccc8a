#pragma once

namespace Engine {

// The standard Penner easings, addressable by number: 0 linear; 1-10 the ease-in forms of back, bounce,
// circular, cubic, elastic, exponential, quadratic, quartic, quintic and sine; 11-20 the ease-out forms and
// 21-30 the ease-in-out forms in the same order. 31-34 are the flash easings: the value goes back and forth
// between start and end, once per flash.
enum class Ease : int {
    Linear = 0,
    InBack = 1,
    InBounce = 2,
    InCirc = 3,
    InCubic = 4,
    InElastic = 5,
    InExpo = 6,
    InQuad = 7,
    InQuart = 8,
    InQuint = 9,
    InSine = 10,
    OutBack = 11,
    OutBounce = 12,
    OutCirc = 13,
    OutCubic = 14,
    OutElastic = 15,
    OutExpo = 16,
    OutQuad = 17,
    OutQuart = 18,
    OutQuint = 19,
    OutSine = 20,
    InOutBack = 21,
    InOutBounce = 22,
    InOutCirc = 23,
    InOutCubic = 24,
    InOutElastic = 25,
    InOutExpo = 26,
    InOutQuad = 27,
    InOutQuart = 28,
    InOutQuint = 29,
    InOutSine = 30,
    Flash = 31,
    InFlash = 32,
    OutFlash = 33,
    InOutFlash = 34,
};

// The eased value of t (0..1; values outside are passed on, clamped only where a formula needs it). The
// parameter is the overshoot of the back easings (1.70158 by default), the amplitude of the elastic ones
// (1) and the number of flashes (1, rounded, at least 1); period is the elastic period (0: 0.3, or 0.45 for
// in-out). A negative parameter means the easing's default. Numbers outside the list give t.
float EvaluateEase(Ease ease, float t, float parameter = -1.0F, float period = 0.0F);

} // namespace Engine
