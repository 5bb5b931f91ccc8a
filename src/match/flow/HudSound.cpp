#include "match/flow/HudSound.h"

#include "engine/audio/AudioSystem.h"
#include "match/hud/controls/ControlsNotices.h"
#include "match/spells/PresentationStandIns.h"

namespace VT::HudSound {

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

} // namespace VT::HudSound
