#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/Reflect.h"

#include <cstdint>

namespace Engine {
class GameObject;
}

enum class ScreenArea : std::int32_t { TopLeft = 0, TopRight = 1, BottomLeft = 2, BottomRight = 3 };

// Classifies points of the screen into quadrants. The component that wakes is the Instance (a soft-reset
// static) until it is destroyed.
class ScreenUtility : public Engine::MonoBehaviour {
    VT_REFLECTABLE(ScreenUtility);

public:
    static ScreenUtility* Instance() { return _instance->Get(); }

    // The quadrant of a point given relative to the screen centre: x and y above 0 is TopRight, both
    // below BottomLeft, x below and y above TopLeft; everything else (a point on an axis included)
    // BottomRight.
    static ScreenArea GetArea(const Engine::Vector2& point);
    // The quadrant where a world point of a UI object shows on the screen, told from the screen's centre
    // wherever the object's canvas puts its world.
    static ScreenArea GetAreaOnScreen(const Engine::GameObject& uiObject, const Engine::Vector3& worldPoint);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static ScreenUtility* GetInstance() { return _instance->Get(); }
    static void SetInstance(ScreenUtility* instance) { _instance = instance; }

    static Engine::PerWorld<Engine::Ref<ScreenUtility>> _instance;
};
