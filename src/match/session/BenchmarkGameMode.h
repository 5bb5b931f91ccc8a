#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/perworld/PerWorld.h"
#include "engine/tasks/Task.h"

#include <functional>

namespace Engine {
class Text;
}

namespace VT {

// The performance-measurement set-up: once the match runs on the server, the human avatars step aside (out
// of the fight) and the closing ring is switched off, so the bots alone load the server.
class BenchmarkGameMode : public Engine::MonoBehaviour {
public:
    static inline const Engine::Vector3 AsidePosition{-100, 1.44F, -1.5F};

    // Switches the arena's closing ring off; set by the arena.
    static std::function<void()>& DisableRingSystem() { return *_disableRingSystem; }

protected:
    void Start() override;

private:
    Engine::Task<> Run();

    static inline Engine::PerWorld<std::function<void()>> _disableRingSystem;
};

// Shows the whole seconds the match has been in progress.
class BenchmarkTimer : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::Text> _text;
    float _timer = 0;

protected:
    void Start() override { _timer = 0; }
    void Update() override;
};

} // namespace VT
