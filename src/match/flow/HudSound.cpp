/*
 * Passes each of the HUD's sound requests on to whichever player can serve it, keeping no state
 * but the start handler.
 */
#include "match/flow/HudSound.h"

#include "engine/audio/AudioSystem.h"
#include "engine/perworld/PerWorld.h"
#include "match/hud/controls/ControlsNotices.h"
#include "match/spells/PresentationStandIns.h"

namespace VT::HudSound {

namespace {
Engine::PerWorld<std::function<void()>> startHandler;
} // namespace

void PlayOneShot(const std::string& path, Engine::Vector3 position) {
    if (AOneShotPlayer::Instance()) {
        AOneShotPlayer::PlayOneShot(path, position);
        return;
    }
    if (Engine::AudioSystem::HasEvent(path)) {
        Engine::AudioSystem::PlayOneShot(path, position);
    }
}

void PlaySound(const std::string& soundId) {
    Hud::ControlsNotices::PlaySound(soundId);
}

void PlayStart() {
    // Until a handler is set the start sound is skipped, since calling an empty std::function
    // would throw.
    if (const std::function<void()>& handler = *startHandler) {
        handler();
    }
}

void SetStartHandler(std::function<void()> handler) {
    *startHandler = std::move(handler);
}

} // namespace VT::HudSound
