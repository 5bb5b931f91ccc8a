#pragma once

#include "engine/reflect/HandlerList.h"

#include <string>

namespace Engine::AudioStarts {

// Sounds that start without an instance of the caller's own, each with its event's path, in the current
// world: an emitter's play, and a one-shot (placed or attached).
Event<void(std::string path)>& OfEmitters();
Event<void(std::string path)>& OfOneShots();

} // namespace Engine::AudioStarts
