/*
 * Sorts screen points into quadrants by the signs of their offset from the centre; a world point
 * is first turned into a screen point and shifted by half the screen size.
 */
#include "core/lifetime/ScreenUtility.h"

#include "core/lifetime/ResetUtility.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"

Engine::PerWorld<Engine::Ref<ScreenUtility>> ScreenUtility::_instance{
    VT::ResetUtility::Register<ScreenUtility, ScreenUtility*>("Instance",
                                                              [] { return static_cast<ScreenUtility*>(nullptr); })};

VT_DESCRIBE(ScreenUtility) {
    VT_PROPERTY(Instance, GetInstance, SetInstance).Private();
}

ScreenArea ScreenUtility::GetArea(const Engine::Vector2& point) {
    if (point.x > 0.0F && point.y > 0.0F) {
        return ScreenArea::TopRight;
    }
    if (point.x < 0.0F && point.y < 0.0F) {
        return ScreenArea::BottomLeft;
    }
    if (point.x < 0.0F && point.y > 0.0F) {
        return ScreenArea::TopLeft;
    }
    return ScreenArea::BottomRight;
}

ScreenArea ScreenUtility::GetAreaOnScreen(const Engine::GameObject& uiObject, const Engine::Vector3& worldPoint) {
    // An object without a canvas, or under an overlay one, is projected with a null camera; the
    // other modes use the root canvas's camera.
    const Engine::Canvas* canvas = Engine::Canvas::Of(uiObject);
    const Engine::Camera* camera = canvas && canvas->renderMode() != Engine::RenderMode::ScreenSpaceOverlay
                                       ? canvas->rootCanvas().worldCamera()
                                       : nullptr;
    const Engine::Vector2 point = Engine::RectTransformUtility::WorldToScreenPoint(camera, worldPoint);
    // On a 1920 by 1080 screen the point (1000, 500) becomes (40, -40), which is BottomRight.
    return GetArea({point.x - static_cast<float>(Engine::Screen::width()) / 2,
                    point.y - static_cast<float>(Engine::Screen::height()) / 2});
}

void ScreenUtility::Awake() {
    _instance = this;
}

void ScreenUtility::OnDestroy() {
    // A component that woke later has already taken the place, and must keep it when an earlier
    // one is destroyed.
    if (_instance->Get() == this) {
        _instance = nullptr;
    }
}
