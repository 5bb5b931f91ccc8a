#pragma once

#include "engine/math/Vector2.h"

#include <functional>
#include <string_view>

namespace Engine {

class GameObject;
class World;

// Drives the interface the way a player's finger does, for tests and tools: each action reports touches,
// keys or text to Input and runs frames on the runtime's manual clock, so the event system sees them as it
// would on a device.
class PointerDriver {
public:
    explicit PointerDriver(World& world, double frameTime = 1.0 / 60.0);
    // For several worlds stepped together (a server and a client): the touches go to the world, and each
    // frame is the step.
    PointerDriver(World& world, double frameTime, std::function<void(int frames)> step);

    void Frames(int count = 1);
    // Down for one frame, up the next.
    void Tap(const Vector2& screenPoint, int fingerId = 0);
    void TapOn(const GameObject& target, int fingerId = 0);
    // Each runs one frame.
    void Press(const Vector2& screenPoint, int fingerId = 0, float pressure = 1.0F,
               float maximumPossiblePressure = 1.0F);
    void MoveTo(const Vector2& screenPoint, int fingerId = 0, float pressure = 1.0F);
    void Release(int fingerId = 0);
    // Keeps the fingers where they are for that long.
    void Hold(double seconds);
    // Press at from, steps moves of one frame each to to, release.
    void Drag(const Vector2& from, const Vector2& to, int steps = 10, int fingerId = 0);
    // The characters arrive in the next frame.
    void Type(std::string_view text);
    // The Android back button (the Escape key) for one frame.
    void PressBack();

    // The screen point at the centre of the object's rect, through its canvas's camera.
    static Vector2 ScreenPointOf(const GameObject& target);

private:
    World& _world;
    double _frameTime;
    std::function<void(int frames)> _step;
};

} // namespace Engine
