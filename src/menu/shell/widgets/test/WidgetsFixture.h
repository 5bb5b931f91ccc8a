#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/di/DiContext.h"
#include "engine/di/MonoInstaller.h"
#include "engine/render/Screen.h"
#include "engine/time/Clock.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerDriver.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace VT::Testing {

// A runtime on a manual clock at 60 frames a second with an event system and an overlay canvas at scale 1
// (world coordinates are screen pixels, the canvas centre is (960, 540)).
struct WidgetsFixture : ::testing::Test {
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime{clock};
    Engine::PointerDriver driver{runtime};
    Engine::Canvas* canvas = nullptr;

    WidgetsFixture() {
        Engine::Screen::SetResolution(1920, 1080);
        Engine::GameObject::Create("EventSystem").AddComponent<Engine::EventSystem>();
        Engine::GameObject& root = Engine::CreateUIObject("Canvas");
        canvas = root.AddComponent<Engine::Canvas>();
        root.AddComponent<Engine::GraphicRaycaster>();
        driver.Frames();
    }

    Engine::GameObject& Element(const std::string& name, const Engine::Vector2& size,
                                Engine::Transform* parent = nullptr) {
        Engine::GameObject& go = Engine::CreateUIObject(name, parent ? parent : &canvas->transform());
        static_cast<Engine::RectTransform&>(go.transform()).setSizeDelta(size);
        return go;
    }
    // A unit root (built asleep by the caller) with its installer, injected by a scene context made after
    // it, then woken.
    static void InjectUnit(Engine::GameObject& unit, Engine::MonoInstaller& installer) {
        unit.AddComponent<Engine::UnitContext>()->AddInstaller(installer);
        Engine::GameObject::Create("Context").AddComponent<Engine::SceneContext>();
        unit.SetActive(true);
    }
    // A pointer event at a point given from the canvas centre.
    static Engine::PointerEventData Pointer(const Engine::Vector2& fromCentre, const Engine::Vector2& delta,
                                            Engine::PointerButton button = Engine::PointerButton::Left) {
        Engine::PointerEventData data;
        data.position = Engine::Vector2{960.0F, 540.0F} + fromCentre;
        data.delta = delta;
        data.button = button;
        return data;
    }
};

} // namespace VT::Testing
