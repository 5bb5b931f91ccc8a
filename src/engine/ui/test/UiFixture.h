#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Screen.h"
#include "engine/time/Clock.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerDriver.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Engine::Testing {

// A runtime on a manual clock (60 frames a second), a 1920 x 1080 screen, an event system and an overlay
// canvas at scale 1 whose world coordinates are screen pixels.
struct UiFixture : ::testing::Test {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    Runtime runtime{clock};
    PointerDriver driver{runtime};
    EventSystem* events = nullptr;
    Canvas* canvas = nullptr;

    UiFixture() {
        Screen::SetResolution(1920, 1080);
        events = GameObject::Create("EventSystem").AddComponent<EventSystem>();
        GameObject& root = CreateUIObject("Canvas");
        canvas = root.AddComponent<Canvas>();
        root.AddComponent<GraphicRaycaster>();
        driver.Frames();
    }
    ~UiFixture() override { Screen::SetResolution(1920, 1080); }

    Transform& Root() const { return canvas->transform(); }
    static RectTransform& Rect(GameObject& gameObject) { return static_cast<RectTransform&>(gameObject.transform()); }

    // An element with an image (a raycast target) at an anchored position with a size, under the parent.
    GameObject& Panel(const std::string& name, Transform& parent, const Vector2& position, const Vector2& size) {
        GameObject& go = CreateUIObject(name, &parent);
        Rect(go).setAnchoredPosition(position);
        Rect(go).setSizeDelta(size);
        go.AddComponent<Image>();
        return go;
    }
    // The canvas centre is (960, 540).
    static Vector2 Screen(const Vector2& fromCentre) { return Vector2{960.0F, 540.0F} + fromCentre; }
};

} // namespace Engine::Testing
