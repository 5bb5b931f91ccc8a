#include "core/lifetime/ScreenUtility.h"

#include "core/lifetime/ResetUtility.h"
#include "engine/reflect/TypeBuilder.h"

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

void ScreenUtility::Awake() {
    _instance = this;
}

void ScreenUtility::OnDestroy() {
    if (_instance->Get() == this) {
        _instance = nullptr;
    }
}
