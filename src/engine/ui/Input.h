#pragma once

#include "engine/math/Vector2.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class TouchPhase : int { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
    int fingerId = 0;
    // Screen pixels from the lower-left corner.
    Vector2 position;
    Vector2 deltaPosition;
    float deltaTime = 0.0F;
    int tapCount = 1;
    TouchPhase phase = TouchPhase::Began;
    float pressure = 1.0F;
    float maximumPossiblePressure = 1.0F;
};

// Keys the game reads; the Android back button arrives as Escape.
enum class KeyCode : int {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    Minus = 45,
    Alpha0 = 48,
    Alpha1 = 49,
    Alpha2 = 50,
    Alpha3 = 51,
    Alpha4 = 52,
    Alpha5 = 53,
    Alpha6 = 54,
    Alpha7 = 55,
    Alpha8 = 56,
    Alpha9 = 57,
    Equals = 61,
    C = 99,
    V = 118,
};

// A named axis that code writes (an on-screen joystick) and reads (movement), like "Horizontal".
class VirtualAxis {
public:
    explicit VirtualAxis(std::string name) : _name(std::move(name)) {}
    const std::string& name() const { return _name; }
    float GetValue() const { return _value; }
    void Update(float value) { _value = value; }

private:
    std::string _name;
    float _value = 0.0F;
};

// The registry of virtual axes by name.
class VirtualAxes {
public:
    static bool AxisExists(std::string_view name);
    // A second axis of the same name is refused (logged, false).
    static bool Register(std::shared_ptr<VirtualAxis> axis);
    static void Unregister(std::string_view name);
    // Null when none is registered under the name.
    static std::shared_ptr<VirtualAxis> Get(std::string_view name);
    static void Clear();
};

// Touches, keys and typed text of the current frame, plus the virtual axes. Input is sampled at the start
// of each frame: what the platform (or a test) reports between frames shows in the next frame. A finger
// changes phase once per frame: a touch that begins and ends before a frame is seen as Began, then Ended.
class Input {
public:
    static int touchCount();
    // A default touch (logged) for an index out of range.
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();
    static bool touchPressureSupported();
    // Whether several fingers are reported at once; a device setting, kept across Reset.
    static bool multiTouchEnabled();
    static void setMultiTouchEnabled(bool enabled);

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // Characters typed this frame (UTF-8); "\b" is a backspace, "\n" the enter key.
    static const std::string& inputString();

    // The virtual axis's value; 0 for an axis that is not registered (logged once per name).
    static float GetAxis(std::string_view name);

    // What the device reports; seen from the next frame.
    static void BeginTouch(int fingerId, const Vector2& position, float pressure = 1.0F,
                           float maximumPossiblePressure = 1.0F);
    static void MoveTouch(int fingerId, const Vector2& position, float pressure = 1.0F);
    static void EndTouch(int fingerId);
    static void CancelTouch(int fingerId);
    // Down in the next frame, up in the one after.
    static void PressKey(KeyCode key);
    static void TypeText(std::string_view text);
    static void setTouchPressureSupported(bool supported);

    // Forgets every touch, key, pending report and axis warning (a new frame loop does so by itself).
    static void Reset();
};

} // namespace Engine
