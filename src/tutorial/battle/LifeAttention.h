#pragma once

// Keeps the local avatar of a tutorial battle alive: once attached and five seconds into the match, the avatar is
// immune while below a fifth of its health, and its shield effect follows.

#include "engine/core/MonoBehaviour.h"
#include "engine/reflect/Reflect.h"
#include "engine/tasks/Task.h"
#include "engine/ui/UIEvent.h"

#include <cstdint>

namespace VT::Tutorial {

class LifeAttention : public Engine::MonoBehaviour {
    VT_REFLECTABLE(LifeAttention);

public:
    static constexpr const char* ShieldModifier = "300002";

    // Starts the protection once the avatar exists, the session has left Created and five seconds have passed.
    void Attach();
    // Whether the health left is below a fifth of the full health.
    static bool IsInDanger(std::int32_t remain, std::int32_t full);

    bool _active = false;
    bool _barrierIsActive = false;
    // The hero's shield line is said the first time only.
    bool _messageShowed = false;
    Engine::UIEvent<> OnShieldActivated;

protected:
    void Update() override;

private:
    Engine::Task<> AttachRoutine();
};

} // namespace VT::Tutorial
