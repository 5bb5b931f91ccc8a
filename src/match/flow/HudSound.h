#pragma once

// How the HUD's screens make sounds: audio events by path (through the scene's one-shot player when there
// is one, else straight through the audio system when the event is known), and the match sounds by id.

#include "engine/math/Vector3.h"

#include <string>

namespace VT::HudSound {

void PlayOneShot(const std::string& path, Engine::Vector3 position = Engine::Vector3{0, 0, 0});
// A match sound by its id ("interface_banner_app_flash").
void PlaySound(const std::string& soundId);

} // namespace VT::HudSound
