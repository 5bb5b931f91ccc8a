/*
 * Drives buttons, toggles, a slider, input fields and a dropdown through simulated pointer and
 * keyboard input and through their setters. A press, move, release or typed string has changed the
 * widget and called its listeners by the time the driver returns, so values are read right after
 * it. Colour fades take time, so their end is checked after a number of frames. Listeners append
 * to local lists, which lets a test check both the order and the number of calls.
 */
#include "UiFixture.h"

#include "engine/render/Sprite.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace Engine::Testing {
namespace {

using ::testing::ElementsAre;

struct WidgetsTest : UiFixture {
    int clicks = 0;
    void OnClick() { ++clicks; }

    // Makes a panel directly under the canvas, whose image takes the pointer, and adds the widget
    // to it. The position is an offset from the canvas centre.
    template <class W> W& Widget(const char* name, const Vector2& position, const Vector2& size = {200, 80}) {
        return *Panel(name, Root(), position, size).AddComponent<W>();
    }
};

TEST_F(WidgetsTest, ButtonClicksOnlyWhileInteractable) {
    auto& button = Widget<Button>("Play", {0, 0});
    // Named by object and method, not given as a lambda, so that RemoveListener can name the same
    // entry later.
    button.onClick().AddListener({this, &WidgetsTest::OnClick});
    driver.TapOn(button.gameObject());
    EXPECT_EQ(clicks, 1);

    button.setInteractable(false);
    driver.TapOn(button.gameObject());
    EXPECT_EQ(clicks, 1);
    // The button's own switch goes back on first, so the group alone can stop the next tap.
    button.setInteractable(true);
    auto* group = button.gameObject().AddComponent<CanvasGroup>();
    group->setInteractable(false);
    driver.TapOn(button.gameObject());
    EXPECT_EQ(clicks, 1) << "a group that is not interactable disables it too";
    // Back on before the listener is removed; otherwise the last tap would not count even with the
    // listener still in place.
    group->setInteractable(true);

    EXPECT_TRUE(button.onClick().RemoveListener({this, &WidgetsTest::OnClick})) << "removed by naming it again";
    driver.TapOn(button.gameObject());
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetsTest, ColourTintFollowsTheStateWithItsFade) {
    auto& button = Widget<Button>("Tinted", {0, 0});
    ColorBlock colors;
    colors.pressedColor = Color(0.5F, 0.5F, 0.5F, 1.0F);
    colors.disabledColor = Color(1, 1, 1, 0.25F);
    colors.fadeDuration = 0.1F;
    button.setColors(colors);
    Graphic& graphic = *button.targetGraphic();
    EXPECT_EQ(graphic.tintColor(), Color::white);

    driver.Press(PointerDriver::ScreenPointOf(button.gameObject()));
    EXPECT_EQ(button.currentSelectionState(), Selectable::SelectionState::Pressed);
    EXPECT_GT(graphic.tintColor().r, 0.5F) << "the fade has only begun";
    // At 60 frames a second, a fade of 0.1 seconds takes six frames.
    driver.Frames(6);
    EXPECT_EQ(graphic.tintColor(), colors.pressedColor);
    driver.Release();
    EXPECT_EQ(button.currentSelectionState(), Selectable::SelectionState::Selected) << "a pressed button is selected";
    EXPECT_EQ(events->currentSelectedGameObject(), &button.gameObject());

    button.gameObject().AddComponent<CanvasGroup>()->setInteractable(false);
    // One frame more than the fade needs, because the group's change is noticed at a canvas update
    // and the fade starts from there.
    driver.Frames(7);
    EXPECT_EQ(button.currentSelectionState(), Selectable::SelectionState::Disabled);
    EXPECT_EQ(graphic.tintColor(), colors.disabledColor) << "canvas group changes show at the canvas update";
}

TEST_F(WidgetsTest, SpriteSwapShowsTheStateSprites) {
    auto& button = Widget<Button>("Swapped", {0, 0});
    SpriteState sprites;
    sprites.pressedSprite = Sprite::Create("pressed", {10, 10});
    sprites.disabledSprite = Sprite::Create("disabled", {10, 10});
    button.setTransition(Selectable::Transition::SpriteSwap);
    button.setSpriteState(sprites);
    auto normal = Sprite::Create("normal", {10, 10});
    button.image()->setSprite(normal);
    // A sprite swap has no fade, so the result is read without running frames.
    driver.Press(PointerDriver::ScreenPointOf(button.gameObject()));
    EXPECT_EQ(button.image()->overrideSprite(), sprites.pressedSprite);
    driver.Release();
    EXPECT_EQ(button.image()->overrideSprite(), normal) << "selected has no sprite of its own";
    button.setInteractable(false);
    EXPECT_EQ(button.image()->overrideSprite(), sprites.disabledSprite);
}

TEST_F(WidgetsTest, TogglesInAGroupKeepOneOn) {
    auto& group = *canvas->gameObject().AddComponent<ToggleGroup>();
    std::vector<std::string> changes;
    std::vector<Toggle*> toggles;
    for (const char* name : {"Duel", "Team", "Training"}) {
        // Centres at -300, 0 and 300 with a width of 200 leave gaps of 100, so the toggles do not
        // overlap.
        auto& toggle = Widget<Toggle>(name, {static_cast<float>(toggles.size()) * 300.0F - 300.0F, 0});
        GameObject& check = Panel("Check", toggle.transform(), {0, 0}, {20, 20});
        toggle.setGraphic(check.GetComponent<Image>());
        toggle.setGroup(&group);
        // The name is captured by value because the loop variable changes; it points to a string
        // literal, so it stays valid when the listener runs later.
        toggle.onValueChanged().AddListener(
            [&changes, name](bool on) { changes.push_back(std::string(name) + (on ? "+" : "-")); });
        toggles.push_back(&toggle);
    }
    // Setting by code notifies too. With Duel on, the tap on Team then shows the order: the old
    // toggle reports off before the new one reports on.
    toggles[0]->setIsOn(true);
    driver.TapOn(toggles[1]->gameObject());
    EXPECT_TRUE(toggles[1]->isOn());
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_THAT(changes, ElementsAre("Duel+", "Duel-", "Team+"));
    driver.TapOn(toggles[1]->gameObject());
    EXPECT_TRUE(toggles[1]->isOn()) << "the last toggle on cannot be switched off";
    // Gives the check marks time to fade; they are shown and hidden through the alpha of their
    // tint.
    driver.Frames(10);
    EXPECT_FLOAT_EQ(toggles[1]->graphic()->tintColor().a, 1.0F);
    EXPECT_FLOAT_EQ(toggles[0]->graphic()->tintColor().a, 0.0F);
    group.setAllowSwitchOff(true);
    driver.TapOn(toggles[1]->gameObject());
    EXPECT_FALSE(group.AnyTogglesOn());
}

TEST_F(WidgetsTest, SliderFollowsThePointerAlongItsTrack) {
    GameObject& track = Panel("Track", Root(), {0, 0}, {400, 40});
    auto& slider = *track.AddComponent<Slider>();
    GameObject& fillArea = CreateUIObject("Fill Area", &track.transform());
    Rect(fillArea).setAnchorMin({0, 0});
    Rect(fillArea).setAnchorMax({1, 1});
    // Full stretch with no size delta makes the area cover the track, so the fill's anchors are
    // fractions of the track.
    Rect(fillArea).setSizeDelta({0, 0});
    GameObject& fill = CreateUIObject("Fill", &fillArea.transform());
    slider.setFillRect(&Rect(fill));
    slider.setMinValue(0);
    slider.setMaxValue(10);
    slider.setWholeNumbers(true);
    std::vector<float> values;
    // Added after the range is set, so the list holds what the pointer causes and nothing from the
    // setup.
    slider.onValueChanged().AddListener([&values](float v) { values.push_back(v); });

    // The track runs from -200 to 200 around the centre: (-80 + 200) / 400 = 0.3, which is 3 in a
    // range of 0 to 10.
    driver.Press(Screen({-80, 0}));
    EXPECT_FLOAT_EQ(slider.value(), 3) << "30 percent of the way";
    driver.MoveTo(Screen({200, 0}));
    EXPECT_FLOAT_EQ(slider.value(), 10);
    driver.Release();
    EXPECT_THAT(values, ElementsAre(3, 10));
    EXPECT_FLOAT_EQ(Rect(fill).anchorMax().x, 1.0F);
    // Moves the fill to 5 / 10 but calls no listener, so the list keeps its two entries.
    slider.SetValueWithoutNotify(5);
    EXPECT_FLOAT_EQ(Rect(fill).anchorMax().x, 0.5F);
    EXPECT_EQ(values.size(), 2U);
    // Above the maximum, so the value is held at 10.
    slider.setValue(42);
    EXPECT_FLOAT_EQ(slider.value(), 10);
}

TEST_F(WidgetsTest, InputFieldTypesWithALimitAndValidation) {
    auto& field = Widget<InputField>("Nickname", {0, 0}, {400, 60});
    GameObject& label = CreateUIObject("Text", &field.transform());
    auto* text = label.AddComponent<Text>();
    field.setTextComponent(text);
    GameObject& hint = Panel("Placeholder", field.transform(), {0, 0}, {10, 10});
    field.setPlaceholder(hint.GetComponent<Image>());
    field.setCharacterLimit(6);
    // Letters and digits only, upper-cased.
    field.setOnValidateInput([](const std::string& /*text*/, int /*index*/, char32_t c) -> char32_t {
        // Returning 0 drops the character, so it uses up none of the six places. For example U'd'
        // - U'a' + U'A' is U'D', while a hyphen or a space gives 0.
        if (c >= U'a' && c <= U'z') {
            return c - U'a' + U'A';
        }
        return (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9') ? c : 0;
    });
    std::vector<std::string> submitted;
    field.onSubmit().AddListener([&submitted](const std::string& t) { submitted.push_back(t); });

    driver.Type("ignored");
    EXPECT_EQ(field.text(), "") << "typing before the field is focused goes nowhere";
    driver.TapOn(field.gameObject());
    EXPECT_TRUE(field.isFocused());
    // The hyphen and the space are dropped, ABCD9X fills the limit, and y and z find no room.
    driver.Type("ab-c d9xyz");
    EXPECT_EQ(field.text(), "ABCD9X") << "validated, then cut at six characters";
    EXPECT_EQ(text->text(), "ABCD9X");
    EXPECT_FALSE(hint.GetComponent<Image>()->enabled());
    driver.Type("\b\b");
    EXPECT_EQ(field.text(), "ABCD");
    // A line break submits the text and ends the focus instead of being added to the text.
    driver.Type("\n");
    EXPECT_THAT(submitted, ElementsAre("ABCD"));
    EXPECT_FALSE(field.isFocused());
    // The placeholder shows while the text is empty, so clearing the text by code must bring it
    // back as well.
    field.setText("");
    EXPECT_TRUE(hint.GetComponent<Image>()->enabled());
}

TEST_F(WidgetsTest, InputFieldCountsCharactersNotBytes) {
    auto& field = Widget<InputField>("Chat", {0, 0});
    field.setCharacterLimit(3);
    field.ActivateInputField();
    // Each letter takes two bytes in UTF-8, so a limit of 3 keeps six of the eight bytes, and the
    // caret stands at 3, not 6.
    field.ProcessTyping("\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2"); // four Cyrillic letters
    EXPECT_EQ(field.text(), "\xD0\x9F\xD1\x80\xD0\xB8");
    EXPECT_EQ(field.caretPosition(), 3);
    field.setCaretPosition(1);
    // Deletes the character before the caret, here the first letter with both its bytes; removing
    // a single byte would leave broken UTF-8.
    field.ProcessTyping("\b");
    EXPECT_EQ(field.text(), "\xD1\x80\xD0\xB8");
}

TEST_F(WidgetsTest, DropdownKeepsItsValueAmongItsOptionsAndTellsOnlyOfAChange) {
    auto& list = Widget<Dropdown>("Formats", {0, 0});
    auto& caption = Widget<Text>("Caption", {0, 100});
    list.setCaptionText(&caption);
    std::vector<int> told;
    list.onValueChanged().AddListener([&told](int value) { told.push_back(value); });
    // The value stays 0, so no listener is told, and the list checked below begins with 2.
    list.setValue(1);
    EXPECT_EQ(list.value(), 0) << "no options: only 0";
    EXPECT_EQ(list.captionValue(), "");
    list.AddOptions({"A", "B", "C"});
    EXPECT_EQ(caption.text(), "A");
    // The cases build on each other: 3 is held at the last index, 2, which is already the value,
    // and the second 1 repeats the first, so five calls give three notices.
    for (auto [asked, kept] : {std::pair{2, 2}, std::pair{3, 2}, std::pair{-1, 0}, std::pair{1, 1}, std::pair{1, 1}}) {
        list.setValue(asked);
        EXPECT_EQ(list.value(), kept) << asked;
    }
    EXPECT_THAT(told, ElementsAre(2, 0, 1)) << "once per change";
    EXPECT_EQ(caption.text(), "B");
    list.ClearOptions();
    EXPECT_EQ(list.value(), 0);
    EXPECT_EQ(caption.text(), "");
}

} // namespace
} // namespace Engine::Testing
