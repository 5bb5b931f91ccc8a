#pragma once

// The switch between the tutorial's stages: a menu stage hands its step to the menu tutorial; a battle stage
// saves the new big state and, once the save is applied, starts the local battle on its scene.

#include "engine/core/MonoBehaviour.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/Reflect.h"
#include "engine/tasks/Task.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace VT::Tutorial {

class NextTutorial : public Engine::MonoBehaviour {
    VT_REFLECTABLE(NextTutorial);

public:
    enum class type : std::int32_t { gameplay = 0, ui = 1 };
    struct Pair {
        type Type = type::gameplay;
        // ui: the menu tutorial's step id; gameplay: the big state to store, in decimal digits.
        std::string Key;
    };

    std::vector<Pair> Pairs;
    // The scene a battle stage loads as the local host's online scene.
    std::string sceneId;

    // The menu tutorial's entry for a menu stage (its presenter's RunUIStep).
    void SetTutorialSystem(std::function<void(const std::string& stepId)> runUIStep) {
        _runUIStep = std::move(runUIStep);
    }

    // Position of the last stage started; -1 until the first, back to -1 only on a soft reset.
    static std::int32_t& index() { return *_index; }

    void Next();

private:
    // Starts the battle only once the save is applied: the menu-to-battle transition reads the big state to
    // choose the battle, and a failed save must start nothing.
    Engine::Task<> SaveThenBattle(std::int32_t bigState);

    std::function<void(const std::string&)> _runUIStep;
    static Engine::PerWorld<std::int32_t> _index;
};

} // namespace VT::Tutorial
