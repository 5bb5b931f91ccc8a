#pragma once

// The tutorial battle's arena set-up: the variant of the battle being played (the big state halved) with its
// layout and colliders switched on, its first fallen ring and its lava height; and the ring timer the scripts
// switch on when a battle needs it.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/Reflect.h"
#include "engine/tasks/Task.h"

#include <cstdint>
#include <vector>

namespace Engine {
class GameObject;
}

namespace VT {
class BaseLava;
class RingHexSystemModel;
} // namespace VT

namespace VT::Tutorial {

class ArenaInitializer : public Engine::MonoBehaviour {
    VT_REFLECTABLE(ArenaInitializer);

public:
    // The arena the scene asked for last; the variant choice does not read it.
    static std::int32_t& Index() { return *_index; }
    // The variant of a big state: the first battle's states show variant 0, the second battle's variant 1.
    static std::int32_t VariantOf(std::int32_t bigState) { return bigState < 0 ? 0 : bigState / 2; }

    // Per variant; the scene keeps every layout and collider object off until its variant is shown.
    std::vector<Engine::Ref<Engine::GameObject>> Layouts;
    std::vector<Engine::Ref<Engine::GameObject>> Colliders;
    // The ring index that has fallen at the start, and the lava's starting height.
    std::vector<std::int32_t> Grounds;
    std::vector<float> Positions;
    // The arena's rings and lava; the ones the match spawns when unset.
    Engine::Ref<RingHexSystemModel> RingHexSystem;
    Engine::Ref<BaseLava> Lava;

    // Shows the variant: an index past the end shows the last one, a negative one the first.
    void Initialize(std::int32_t index);
    // A variant has been shown: the rings stand where it puts them.
    bool Initialized() const { return _initialized; }

protected:
    void Start() override;

private:
    Engine::Task<> InitializeOnceTheArenaIsUp();

    static Engine::PerWorld<std::int32_t> _index;
    bool _initialized = false;
};

class SetArena : public Engine::MonoBehaviour {
    VT_REFLECTABLE(SetArena);

public:
    void Arena(std::int32_t id) { ArenaInitializer::Index() = id; }
};

// The ring timer, reached through the scene's link container.
class ShowTimer : public Engine::MonoBehaviour {
    VT_REFLECTABLE(ShowTimer);

public:
    static constexpr std::int32_t TimerRing = 1;
    static constexpr float DefaultTime = 5;

    // The next ring counts down from 5 s, as a reduction.
    void Show();
    // The same from time seconds, then the rings' own set-up.
    void Show(std::int32_t time);
    // The rings run, their own first countdown skipped.
    void Enable();
    void EnableWithoutSkip();
};

} // namespace VT::Tutorial
