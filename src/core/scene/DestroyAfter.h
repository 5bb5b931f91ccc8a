#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/UIEvent.h"

// Announces the end of its object's life a set time after it starts; it destroys nothing itself.
class DestroyAfter : public Engine::MonoBehaviour {
    VT_REFLECTABLE(DestroyAfter);

public:
    Engine::UIEvent<> OnBeforeDestroy;

    // Set with the scene, in seconds of game time.
    void SetLifetime(float seconds) { _lifetime = seconds; }

protected:
    void Start() override;

private:
    void RaiseBeforeDestroy() { OnBeforeDestroy.Invoke(); }

    float _lifetime = 4.0F;
};
