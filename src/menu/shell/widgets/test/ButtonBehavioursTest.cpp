#include "menu/shell/widgets/ButtonBehaviours.h"
#include "core/scene/ExtendedButton.h"
#include "data/records/ViewRecords.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "menu/shell/widgets/test/WidgetsFixture.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace VT {
namespace {

using Engine::Vector3;

struct Refusing : Engine::MonoBehaviour, IAnimationPermitter {
    bool IsButtonAnimationAllowed() override { return false; }
};

struct ButtonBehavioursTest : Testing::WidgetsFixture {
    ExtendedButton* button = nullptr;
    ButtonSizeChangeBehavior* behaviour = nullptr;
    std::vector<std::string> log;

    // Down 0.1 s to 0.5, up 0.1 s back to 1.
    void Make(Engine::GameObject* permitter = nullptr) {
        Engine::GameObject& go = Element("Button", {200.0F, 100.0F});
        go.SetActive(false);
        go.AddComponent<Engine::Image>();
        button = go.AddComponent<ExtendedButton>();
        behaviour = go.AddComponent<ButtonSizeChangeBehavior>();
        auto settings = std::make_shared<DataContainers::ExtendedButtonSettings>();
        settings->ButtonSizeSettings.DownAnimationDuration = 0.1F;
        settings->ButtonSizeSettings.UpAnimationDuration = 0.1F;
        settings->ButtonSizeSettings.DownAnimationValue = {0.5F, 0.5F, 1.0F};
        settings->ButtonSizeSettings.UpAnimationValue = {1.0F, 1.0F, 1.0F};
        settings->ButtonColorSettings.SpritePressedColor = {10, 20, 30, 255};
        behaviour->_settings = settings;
        behaviour->_animationPermitionObject = permitter;
        behaviour->Pressed = [this] { log.push_back("pressed"); };
        behaviour->UnPressed = [this] { log.push_back("unpressed"); };
        go.SetActive(true);
        driver.Frames();
    }
    float Scale() const { return button->transform().localScale().x; }
};

TEST_F(ButtonBehavioursTest, AQuickTapShowsTheWholePressThenTheRelease) {
    Make();
    EXPECT_EQ(Engine::Color32(button->colors().pressedColor), (Engine::Color32{10, 20, 30, 255}));
    EXPECT_EQ(Engine::Color32(button->colors().disabledColor), (Engine::Color32{10, 20, 30, 255}));
    button->OnPointerDownEvent.Invoke();
    driver.Frames(2);
    button->OnPointerUpEvent.Invoke();
    EXPECT_EQ(log, (std::vector<std::string>{"pressed", "unpressed"}));
    float smallest = Scale();
    for (int frame = 0; frame < 20; ++frame) {
        driver.Frames();
        smallest = std::min(smallest, Scale());
    }
    EXPECT_NEAR(smallest, 0.5F, 0.01F);
    EXPECT_FLOAT_EQ(Scale(), 1.0F);
}

TEST_F(ButtonBehavioursTest, DraggingOffReleasesButReportsOnlyOnPointerUp) {
    Make();
    button->OnPointerDownEvent.Invoke();
    driver.Frames(10);
    EXPECT_FLOAT_EQ(Scale(), 0.5F);
    button->OnPointerExitEvent.Invoke();
    driver.Frames(10);
    EXPECT_FLOAT_EQ(Scale(), 1.0F);
    EXPECT_EQ(log, std::vector<std::string>{"pressed"});
    button->OnPointerUpEvent.Invoke();
    EXPECT_EQ(log, (std::vector<std::string>{"pressed", "unpressed"}));
}

TEST_F(ButtonBehavioursTest, ARefusingPermitterStopsThePressButNotTheRelease) {
    Engine::GameObject& permitter = Engine::GameObject::Create("Permitter");
    permitter.AddComponent<Refusing>();
    Make(&permitter);
    button->transform().setLocalScale({0.8F, 0.8F, 1.0F});
    button->OnPointerDownEvent.Invoke();
    driver.Frames(10);
    EXPECT_FLOAT_EQ(Scale(), 0.8F);
    button->OnPointerUpEvent.Invoke();
    driver.Frames(10);
    EXPECT_FLOAT_EQ(Scale(), 1.0F);
}

TEST_F(ButtonBehavioursTest, TheScaleControllerFollowsTheButtonsStates) {
    Engine::GameObject& go = Element("Scaled", {100.0F, 100.0F});
    auto* controller = go.AddComponent<ChangeScaleController>();
    controller->DownAnimationDuration = 0.1F;
    controller->DownAnimationValue = {0.5F, 0.5F, 1.0F};
    driver.Frames();
    controller->OnButtonStateChanged(ExtendedButtonSelectionState::Highlighted);
    driver.Frames(10);
    EXPECT_FLOAT_EQ(go.transform().localScale().x, 1.0F);
    controller->OnButtonStateChanged(ExtendedButtonSelectionState::Pressed);
    driver.Frames(10);
    EXPECT_FLOAT_EQ(go.transform().localScale().x, 0.5F);
    controller->OnButtonStateChanged(ExtendedButtonSelectionState::Normal);
    driver.Frames(10);
    EXPECT_FLOAT_EQ(go.transform().localScale().x, 1.0F);
}

} // namespace
} // namespace VT
