/*
 * Plays touches, text and keys into Input, each report made inside World::Run and followed by
 * frames so that it is processed before the next one. Tap and Drag are built from Press, MoveTo
 * and Release, and time passes only through Frames. Nothing here remembers which fingers are down,
 * so a caller of Press must end it with Release for the same finger id.
 */
#include "engine/ui/PointerDriver.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace Engine {

PointerDriver::PointerDriver(World& world, double frameTime) : _world(world), _frameTime(frameTime) {}

PointerDriver::PointerDriver(World& world, double frameTime, std::function<void(int frames)> step)
    : _world(world), _frameTime(frameTime), _step(std::move(step)) {}

// An injected step replaces the world's own run. It receives only the frame count, so it must use
// the same frame time for Hold to last as long as asked.
void PointerDriver::Frames(int count) {
    if (_step) {
        _step(count);
        return;
    }
    _world.RunFrames(count, _frameTime);
}

void PointerDriver::Tap(const Vector2& screenPoint, int fingerId) {
    Press(screenPoint, fingerId);
    Release(fingerId);
}

void PointerDriver::TapOn(const GameObject& target, int fingerId) {
    Tap(ScreenPointOf(target), fingerId);
}

void PointerDriver::Press(const Vector2& screenPoint, int fingerId, float pressure, float maximumPossiblePressure) {
    _world.Run([&] { Input::BeginTouch(fingerId, screenPoint, pressure, maximumPossiblePressure); });
    Frames();
}

void PointerDriver::MoveTo(const Vector2& screenPoint, int fingerId, float pressure) {
    _world.Run([&] { Input::MoveTouch(fingerId, screenPoint, pressure); });
    Frames();
}

void PointerDriver::Release(int fingerId) {
    _world.Run([&] { Input::EndTouch(fingerId); });
    Frames();
}

void PointerDriver::Hold(double seconds) {
    // Rounds up to whole frames. The 1e-9 absorbs division error, so 0.5 s at 1/60 stays 30
    // frames, while 0.51 s (30.6) becomes 31.
    const int frames = static_cast<int>(std::ceil(seconds / _frameTime - 1e-9));
    Frames(frames > 0 ? frames : 0);
}

void PointerDriver::Drag(const Vector2& from, const Vector2& to, int steps, int fingerId) {
    Press(from, fingerId);
    const int count = steps > 0 ? steps : 1;
    for (int i = 1; i <= count; ++i) {
        // Starts at i = 1 because Press already reported the start. With 10 steps the moves fall
        // at 0.1, 0.2 and so on up to exactly 1.
        MoveTo(Vector2::LerpUnclamped(from, to, static_cast<float>(i) / static_cast<float>(count)), fingerId);
    }
    Release(fingerId);
}

void PointerDriver::Type(std::string_view text) {
    _world.Run([&] { Input::TypeText(text); });
    Frames();
}

void PointerDriver::PressBack() {
    _world.Run([] { Input::PressKey(KeyCode::Escape); });
    Frames();
}

Vector2 PointerDriver::ScreenPointOf(const GameObject& target) {
    // Layout has to be current before the rect is read, or the point would come from an outdated
    // placement.
    Canvas::ForceUpdateCanvases();
    const auto* rect = dynamic_cast<const RectTransform*>(&target.transform());
    if (!rect) {
        Log::Error("PointerDriver: " + target.name() + " has no RectTransform");
        return Vector2::zero;
    }
    const Rect local = rect->rect();
    const Vector3 center = rect->TransformPoint({local.center().x, local.center().y, 0.0F});
    const Canvas* canvas = Canvas::Of(target);
    const Camera* camera = nullptr;
    if (canvas && canvas->renderMode() != RenderMode::ScreenSpaceOverlay) {
        camera = canvas->rootCanvas().worldCamera();
    }
    return RectTransformUtility::WorldToScreenPoint(camera, center);
}

} // namespace Engine
