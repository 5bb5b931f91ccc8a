#pragma once

// A screen's sound events played as interface sounds: the client's sound table decides what each id plays.

#include "app/audio/UISound.h"
#include "engine/reflect/HandlerList.h"
#include "engine/ui/UIEvent.h"

#include <string>
#include <utility>

namespace VT::MainMenuClasses::View::BaseItemClasses {

inline void PlaySound(const std::string& id) {
    if (UISound* sounds = UISound::Instance()) {
        sounds->PlayOneShot(id);
    }
}

inline void PlayOnEvent(Engine::Event<void()>& event, std::string id) {
    event += [id = std::move(id)] { PlaySound(id); };
}

inline void PlayOnEvent(Engine::UIEvent<>& event, std::string id) {
    event.AddListener([id = std::move(id)] { PlaySound(id); });
}

} // namespace VT::MainMenuClasses::View::BaseItemClasses
