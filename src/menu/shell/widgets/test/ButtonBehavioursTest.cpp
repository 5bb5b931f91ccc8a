/*
 * Checks how the button behaviours turn pointer events and selection states into scale, colour,
 * sprites, label colour and callbacks. Two fixtures supply the settings: one builds a complete
 * button with a size behaviour, the other only prepares a settings object, and its tests assemble
 * the components they need. Most tests raise an event on the button or pass a state to a
 * behaviour, run frames so that animations and waits can advance, and then read the visible
 * result. Where start-up matters, the object stays inactive until its fields are filled in.
 */
#include "menu/shell/widgets/ButtonBehaviours.h"
#include "core/scene/ExtendedButton.h"
#include "data/records/ViewRecords.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menu/shell/widgets/test/WidgetsFixture.h"
#include "testing/SoftReset.h"
#include "testing/TempDir.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace VT {
namespace {

using Engine::Vector3;

// Answers no to every request, so a press that asks it for permission gets no animation.
struct Refusing : Engine::MonoBehaviour, IAnimationPermitter {
    bool IsButtonAnimationAllowed() override { return false; }
};

// Builds a button whose scale shows the progress of the press animation, while the log records the
// two callbacks. Both can then be compared, since the callbacks and the animation do not run in
// step.
struct ButtonBehavioursTest : Testing::WidgetsFixture {
    ExtendedButton* button = nullptr;
    ButtonSizeChangeBehavior* behaviour = nullptr;
    std::vector<std::string> log;

    // Down 0.1 s to 0.5, up 0.1 s back to 1.
    void Make(Engine::GameObject* permitter = nullptr) {
        Engine::GameObject& go = Element("Button", {200.0F, 100.0F});
        // The object is activated only after settings, permitter and callbacks are set, so the
        // behaviour finds them in place when it starts.
        go.SetActive(false);
        go.AddComponent<Engine::Image>();
        button = go.AddComponent<ExtendedButton>();
        behaviour = go.AddComponent<ButtonSizeChangeBehavior>();
        auto settings = std::make_shared<DataContainers::ExtendedButtonSettings>();
        settings->ButtonSizeSettings.DownAnimationDuration = 0.1F;
        settings->ButtonSizeSettings.UpAnimationDuration = 0.1F;
        settings->ButtonSizeSettings.DownAnimationValue = {0.5F, 0.5F, 1.0F};
        settings->ButtonSizeSettings.UpAnimationValue = {1.0F, 1.0F, 1.0F};
        // Only the pressed colour is given here; the button takes it for its disabled colour as
        // well.
        settings->ButtonColorSettings.SpritePressedColor = {10, 20, 30, 255};
        behaviour->_settings = settings;
        behaviour->_animationPermitionObject = permitter;
        behaviour->Pressed = [this] { log.push_back("pressed"); };
        behaviour->UnPressed = [this] { log.push_back("unpressed"); };
        go.SetActive(true);
        driver.Frames();
    }
    // The x value is enough, because the settings scale x and y alike.
    float Scale() const { return button->transform().localScale().x; }
};

// The release comes two frames into a press animation of 0.1 s. The callbacks report both events
// at once, but the scale must still go all the way down to 0.5 before it returns to 1, so that
// even a short tap is seen.
TEST_F(ButtonBehavioursTest, AQuickTapShowsTheWholePressThenTheRelease) {
    Make();
    EXPECT_EQ(Engine::Color32(button->colors().pressedColor), (Engine::Color32{10, 20, 30, 255}));
    EXPECT_EQ(Engine::Color32(button->colors().disabledColor), (Engine::Color32{10, 20, 30, 255}));
    button->OnPointerDownEvent.Invoke();
    driver.Frames(2);
    button->OnPointerUpEvent.Invoke();
    EXPECT_EQ(log, (std::vector<std::string>{"pressed", "unpressed"}));
    float smallest = Scale();
    // Twenty frames, about 0.33 s at 60 frames a second, leave room for 0.1 s down and 0.1 s up.
    // The smallest value is collected on the way, with some tolerance, because a frame need not
    // fall exactly on the lowest point.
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
    // Leaving the button plays the release animation but does not call UnPressed. That waits for
    // the pointer to go up, so each press is still answered by one release.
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
    // A start at 0.8 tells the outcomes apart: an allowed press would end at 0.5, a refused one
    // stays at 0.8, and the release goes to 1.0. From a scale of 1.0 the release would show
    // nothing.
    button->transform().setLocalScale({0.8F, 0.8F, 1.0F});
    button->OnPointerDownEvent.Invoke();
    driver.Frames(10);
    EXPECT_FLOAT_EQ(Scale(), 0.8F);
    button->OnPointerUpEvent.Invoke();
    driver.Frames(10);
    EXPECT_FLOAT_EQ(Scale(), 1.0F);
}

// The states are passed in directly, without a button. Highlighted leaves the scale at 1, Pressed
// takes it to 0.5 and Normal brings it back.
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

namespace VT {
namespace {

// Holds settings that each test can still change before handing them to a behaviour. The way up
// takes 0.2 s and the way down 0.1 s, so a test can tell which duration an animation used.
struct PressFeelTest : Testing::WidgetsFixture {
    std::shared_ptr<DataContainers::ExtendedButtonSettings> settings =
        std::make_shared<DataContainers::ExtendedButtonSettings>();
    PressFeelTest() {
        settings->ButtonSizeSettings.DownAnimationDuration = 0.1F;
        settings->ButtonSizeSettings.UpAnimationDuration = 0.2F;
        settings->ButtonSizeSettings.DownAnimationValue = {0.5F, 0.5F, 1.0F};
        settings->ButtonSizeSettings.UpAnimationValue = {1.0F, 1.0F, 1.0F};
        settings->ButtonColorSettings.SpritePressedColor = {10, 20, 30, 255};
        settings->ButtonColorSettings.SpriteNormalColor = {255, 255, 255, 255};
    }
};

TEST_F(PressFeelTest, TheClickBehaviourShrinksAndTintsItsImagesAndRestoresOnlyPressedOnes) {
    Engine::GameObject& go = Element("Button", {200, 100});
    go.SetActive(false);
    auto* button = go.AddComponent<ExtendedButton>();
    auto* behaviour = go.AddComponent<ButtonClickBehavior>();
    auto* icon = Element("Icon", {50, 50}, &go.transform()).AddComponent<Engine::Image>();
    behaviour->_settings = settings;
    behaviour->_targetList.push_back({icon, false});
    go.SetActive(true);
    driver.Frames();

    // A release without a press before it must start no animation, which is why the tween is
    // checked as well as the scale.
    button->OnPointerUpEvent.Invoke();
    driver.Frames(20);
    EXPECT_EQ(icon->transform().localScale(), Engine::Vector3(1, 1, 1)) << "never pressed: nothing changes";
    EXPECT_FALSE(Engine::Tweens::IsTweening(icon));

    button->OnPointerDownEvent.Invoke();
    driver.Frames(12);
    EXPECT_NEAR(icon->transform().localScale().x, 0.5F, 1e-4F);
    EXPECT_EQ(Engine::Color32(icon->color()), (Engine::Color32{10, 20, 30, 255}));
    button->OnPointerExitEvent.Invoke();
    // Seven frames are about 0.117 s: past the 0.1 s of the colour but short of the 0.2 s of the
    // scale. Seven more make about 0.233 s, and the scale has arrived too.
    driver.Frames(7);
    EXPECT_EQ(Engine::Color32(icon->color()), (Engine::Color32{255, 255, 255, 255})) << "the colour takes 0.1 s";
    EXPECT_LT(icon->transform().localScale().x, 1.0F) << "the scale takes 0.2 s";
    driver.Frames(7);
    EXPECT_NEAR(icon->transform().localScale().x, 1.0F, 1e-4F);
}

// A press reaches the listener only if it lasts for the configured 0.5 s, whereas a release is
// passed on at once. The three rounds cover a press that is too short, one that ends exactly on
// the limit and one that passes it in ordinary frames.
TEST_F(PressFeelTest, ThePressedStateIsForwardedOnlyAfterTheWait) {
    Engine::Testing::TempDir data;
    data.Write(
        "DataContainers/Application/PlayerApplicationData.json",
        R"({"$type": "VT.DataContainers.PlayerApplicationData, VT.DataContainer", "StoreItem_PressedWaitTime": 0.5})");
    Engine::Resources::SetRoot(data.Path().string());
    // The reset comes after the new resource root is set, so that the wait time is read from the
    // file just written and not from data loaded earlier. The reset at the end keeps this value
    // from reaching later tests.
    Testing::SimulateSoftReset();
    auto* invoker = Engine::GameObject::Create("Item").AddComponent<ButtonChangeStateInvoker>();
    std::vector<ExtendedButtonSelectionState> forwarded;
    invoker->_selectionStateEvent = [&](ExtendedButtonSelectionState state) { forwarded.push_back(state); };
    driver.Frames();
    // Drops whatever was forwarded during start-up, so that the lists below hold only what the
    // test causes.
    forwarded.clear();

    using State = ExtendedButtonSelectionState;
    invoker->OnButtonStateChanged(State::Pressed);
    driver.Frames(12);
    invoker->OnButtonStateChanged(State::Normal);
    // A full second passes after the release, so a press that had merely been delayed would show
    // up here.
    driver.Frames(60);
    EXPECT_EQ(forwarded, (std::vector<State>{State::Normal})) << "released after 0.2 s";

    // Quarter-second frames land on the end of the wait exactly: the press is forwarded in that frame.
    forwarded.clear();
    invoker->OnButtonStateChanged(State::Pressed);
    // 0.25 has an exact binary form, so two frames add up to 0.5 without rounding, and reaching
    // the limit is enough.
    runtime.RunFrames(1, 0.25);
    EXPECT_TRUE(forwarded.empty());
    runtime.RunFrames(1, 0.25);
    EXPECT_EQ(forwarded, (std::vector<State>{State::Pressed}));
    invoker->OnButtonStateChanged(State::Normal);

    forwarded.clear();
    invoker->OnButtonStateChanged(State::Pressed);
    // 29 frames are about 0.483 s and 31 about 0.517 s, one on each side of the wait.
    driver.Frames(29);
    EXPECT_TRUE(forwarded.empty());
    driver.Frames(2);
    EXPECT_EQ(forwarded, (std::vector<State>{State::Pressed})) << "at 0.5 s";
    driver.Frames(5);
    invoker->OnButtonStateChanged(State::Normal);
    EXPECT_EQ(forwarded, (std::vector<State>{State::Pressed, State::Normal}));
    Testing::SimulateSoftReset();
}

TEST_F(ButtonBehavioursTest, WithoutItsSettingsAssetTheButtonKeepsItsSizeAndStillReportsItsPresses) {
    Make();
    // The settings are taken away after start-up, so the press and release handlers themselves
    // have to cope with null: no scaling, but both callbacks.
    behaviour->_settings = nullptr;
    button->OnPointerDownEvent.Invoke();
    driver.Frames(10);
    button->OnPointerExitEvent.Invoke();
    button->OnPointerUpEvent.Invoke();
    driver.Frames(10);
    EXPECT_EQ(Scale(), 1.0F);
    EXPECT_EQ(log, (std::vector<std::string>{"pressed", "unpressed"}));
}

TEST_F(PressFeelTest, TheSpriteSwapShowsEachStatesSpriteAndLeavesItForOtherValues) {
    Engine::GameObject& go = Element("Button", {200, 100});
    go.SetActive(false);
    auto* button = go.AddComponent<ExtendedButton>();
    auto* swap = go.AddComponent<ButtonSpriteSwapBehavior>();
    auto* icon = Element("Icon", {50, 50}, &go.transform()).AddComponent<Engine::Image>();
    // The order matches the numbers of the states, from 0 for normal to 3 for disabled.
    const char* names[] = {"normal", "highlighted", "pressed", "disabled"};
    std::vector<std::shared_ptr<Engine::Sprite>> sprites;
    for (const char* name : names) {
        sprites.push_back(Engine::Sprite::Create(name, {10.0F, 10.0F}));
    }
    // An entry whose image is missing is passed over.
    swap->_settingsLists = {{icon, sprites[0], sprites[1], sprites[2], sprites[3]},
                            {nullptr, sprites[0], sprites[1], sprites[2], sprites[3]}};
    go.SetActive(true);
    driver.Frames();
    EXPECT_EQ(icon->sprite(), sprites[0]) << "normal from the start";
    // 4 and -1 are no states, so the sprite of the step before must remain: "pressed" after 4 and
    // "highlighted" after -1. The states go through the button's own event, which the swap
    // behaviour has to be listening to.
    const std::pair<int, const char*> steps[] = {{2, "pressed"},      {4, "pressed"},  {1, "highlighted"},
                                                 {-1, "highlighted"}, {3, "disabled"}, {0, "normal"}};
    for (const auto& [state, name] : steps) {
        button->OnButtonStateChanged.Invoke(static_cast<ExtendedButtonSelectionState>(state));
        ASSERT_NE(icon->sprite(), nullptr) << state;
        EXPECT_EQ(icon->sprite()->name(), name) << state;
    }
}

// No label is assigned and no frame is run: SetSettings alone has to fill the button's sprite
// state and must accept the missing text. With no normal sprite in the settings, the image ends up
// with the disabled one.
TEST_F(PressFeelTest, TheFontBehaviourGivesTheButtonItsSpriteStatesWithOrWithoutALabel) {
    Engine::GameObject& go = Element("Button", {200, 100});
    auto* image = go.AddComponent<Engine::Image>();
    auto* button = go.AddComponent<ExtendedButton>();
    auto* font = go.AddComponent<ButtonFontChangeBehavior>();
    font->_extendedButton = button;
    auto& sprites = settings->ButtonSpriteSettings;
    sprites.PressedSprite = Engine::Sprite::Create("pressed", {10.0F, 10.0F});
    sprites.DisabledSprite = Engine::Sprite::Create("disabled", {10.0F, 10.0F});
    sprites.HighlightedSprite = Engine::Sprite::Create("highlighted", {10.0F, 10.0F});
    font->SetSettings(settings);
    EXPECT_EQ(button->spriteState().pressedSprite, sprites.PressedSprite);
    EXPECT_EQ(button->spriteState().highlightedSprite, sprites.HighlightedSprite);
    EXPECT_EQ(button->spriteState().disabledSprite, sprites.DisabledSprite);
    EXPECT_EQ(image->sprite(), sprites.DisabledSprite) << "the asset has no normal sprite";
}

// The button starts on. The first click gives "off", SetIsOn(false) gives "off" again although
// nothing changes, and the second click gives "on". Setting the value therefore raises the event
// even when it is the same.
TEST(SwitchBehaviours, OnOffButtonsAndTogglesRaiseTheirEvents) {
    OnOffButton onOff;
    std::vector<std::string> heard;
    onOff.OnEnableAction = [&] { heard.push_back("on"); };
    onOff.OnDisableAction = [&] { heard.push_back("off"); };
    onOff.OnClick();
    EXPECT_FALSE(onOff.IsOn()) << "starting on, the first click turns it off";
    onOff.SetIsOn(false);
    onOff.OnClick();
    EXPECT_EQ(heard, (std::vector<std::string>{"off", "off", "on"}));
}

TEST_F(PressFeelTest, TheFontBehaviourIgnoresStatesPastDisabled) {
    Engine::GameObject& go = Element("Button", {200, 100});
    go.SetActive(false);
    go.AddComponent<Engine::Image>();
    auto* button = go.AddComponent<ExtendedButton>();
    auto* label = Element("Label", {200, 100}, &go.transform()).AddComponent<Engine::Text>();
    auto* font = go.AddComponent<ButtonFontChangeBehavior>();
    font->_extendedButton = button;
    font->_buttonText = label;
    settings->ButtonColorSettings.FontNormalColor = {1, 2, 3, 255};
    settings->ButtonColorSettings.FontPressedColor = {4, 5, 6, 255};
    font->SetSettings(settings);
    go.SetActive(true);
    driver.Frames();
    EXPECT_EQ(Engine::Color32(label->color()), (Engine::Color32{1, 2, 3, 255}));
    // The states in turn: a value outside Normal 0 to Disabled 3 leaves the colour as it is.
    const Engine::Color32 normal{1, 2, 3, 255};
    const Engine::Color32 pressed{4, 5, 6, 255};
    // Highlighted and Disabled both show the normal colour. Each follows a pressed step, so the
    // change back is visible, and the two values outside the range also come after pressed, where
    // an unwanted reset to normal would be noticed.
    const std::pair<int, Engine::Color32> steps[] = {{2, pressed},  {4, pressed}, {0, normal},  {2, pressed},
                                                     {-1, pressed}, {3, normal},  {2, pressed}, {1, normal}};
    for (const auto& [state, color] : steps) {
        font->OnButtonStateChanged(static_cast<ExtendedButtonSelectionState>(state));
        EXPECT_EQ(Engine::Color32(label->color()), color) << state;
    }
}

} // namespace
} // namespace VT
