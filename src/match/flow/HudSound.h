#pragma once

// How the HUD's screens make sounds: audio events by path (through the scene's one-shot player when there
// is one, else straight through the audio system when the event is known), and the match sounds by id.

#include "engine/math/Vector3.h"

#include <functional>
#include <string>

namespace VT::HudSound {

void PlayOneShot(const std::string& path, Engine::Vector3 position = Engine::Vector3{0, 0, 0});
// A match sound by its id ("interface_banner_app_flash").
void PlaySound(const std::string& soundId);
// The battle-begin sound, when the lobby closes: the match sound player's, which the scene hands over here.
void PlayStart();
void SetStartHandler(std::function<void()> handler);

} // namespace VT::HudSound
