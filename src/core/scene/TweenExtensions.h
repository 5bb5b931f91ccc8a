#pragma once

#include "engine/tween/Tween.h"

namespace VT::Common::Scripts::Utils {

// Tween operations that are safe on null, finished or killed tweens.
class TweenExtensions {
public:
    // Kills an active tween, first jumping to its end when complete is set; nothing otherwise.
    static void KillIfValid(const Engine::TweenPtr& tween, bool complete = false) {
        if (tween && tween->IsActive()) {
            tween->Kill(complete);
        }
    }
    // Pauses an active tween; complete is not used.
    static void PauseIfValid(const Engine::TweenPtr& tween, bool /*complete*/ = false) {
        if (tween && tween->IsActive()) {
            tween->Pause();
        }
    }
};

} // namespace VT::Common::Scripts::Utils
