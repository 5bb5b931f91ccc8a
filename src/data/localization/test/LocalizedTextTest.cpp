/*
 * Runs the localized screen components on real game objects and checks what they show after a
 * language switch. The fixture loads English before any component exists, and the tests then add
 * components, switch the language and read the labels or active flags. Destroying objects midway
 * shows that a dead component stops listening and that a dead target is skipped.
 */
#include "data/localization/LocalizedText.h"
#include "data/localization/test/LocalizationFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/time/Clock.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <memory>

namespace VT {
namespace {

struct LocalizedTextTest : Testing::LocalizationFixture {
    // Declared before the runtime, which is built from it; members are set up in the order of
    // declaration.
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime{clock};

    // The base fixture has written the files and set an English locale by now, so components find
    // their texts as soon as they wake.
    LocalizedTextTest() { Start(); }
    void Frames(int count = 1) { runtime.RunFrames(count, 0.02); }

    Engine::Text& Label(const char* name) {
        auto& object = Engine::GameObject::Create(name);
        return *object.AddComponent<Engine::Text>();
    }
};

TEST_F(LocalizedTextTest, ALocalizedTextFollowsTheLanguage) {
    Engine::Text& label = Label("title");
    auto* text = label.gameObject().AddComponent<LocalizedText>("HELLO");
    // No frame has run: Awake fills the label while the component is being added.
    EXPECT_EQ(label.text(), "Hello");
    Localization::SetLanguage("Russian");
    EXPECT_EQ(text->Text(), "Привет");

    Engine::Text& missing = Label("missing");
    missing.gameObject().AddComponent<LocalizedText>("UI_NOT_THERE");
    EXPECT_EQ(missing.text(), "UI_NOT_THERE");

    // Destroyed: no longer listening.
    const auto listeners = Localization::OnLanguageChange().Count();
    Engine::Object::DestroyImmediate(&label.gameObject());
    // The component dies with its object and removes just its own listener; the one on the other
    // label stays.
    EXPECT_EQ(Localization::OnLanguageChange().Count(), listeners - 1);
    Localization::SetLanguage("English");
    EXPECT_EQ(missing.text(), "UI_NOT_THERE");
}

TEST_F(LocalizedTextTest, ALocalizatorFillsEachLabelAndSkipsDestroyedOnes) {
    Engine::Text& first = Label("first");
    Engine::Text& second = Label("second");
    auto& holder = Engine::GameObject::Create("holder");
    holder.AddComponent<Localizator>(std::vector<Localizator::TextLoc>{{"HELLO", &first}, {"UI_NOT_THERE", &second}});
    EXPECT_EQ(first.text(), "Hello");
    EXPECT_EQ(second.text(), "UI_NOT_THERE");

    // The holder lives on and still listens, so the switch below meets an entry whose label is
    // gone.
    Engine::Object::DestroyImmediate(&first.gameObject());
    Localization::SetLanguage("Thai");
    // The surviving entry comes after the dead one, so this also shows that the loop goes on past
    // it.
    EXPECT_EQ(second.text(), "UI_NOT_THERE");
}

TEST_F(LocalizedTextTest, ADisplayShowsOnlyTheSelectedLanguagesObjects) {
    auto& english = Engine::GameObject::Create("english");
    auto& russian = Engine::GameObject::Create("russian");
    auto& thai = Engine::GameObject::Create("thai");
    auto& thaiToo = Engine::GameObject::Create("thai too");
    auto& screen = Engine::GameObject::Create("screen");
    screen.AddComponent<LocalizatorDisplay>(LocalizatorDisplay::Objects{&english},
                                            LocalizatorDisplay::Objects{&russian},
                                            LocalizatorDisplay::Objects{&thai, &thaiToo});
    // The display sets itself up in Start, not Awake, so it needs a frame before the flags are
    // right.
    Frames(); // Start
    EXPECT_TRUE(english.activeSelf());
    EXPECT_FALSE(russian.activeSelf());
    EXPECT_FALSE(thai.activeSelf());

    Localization::SetLanguage("Thai");
    EXPECT_FALSE(english.activeSelf());
    EXPECT_FALSE(russian.activeSelf());
    EXPECT_TRUE(thai.activeSelf());
    EXPECT_TRUE(thaiToo.activeSelf());

    Engine::Object::DestroyImmediate(&thaiToo);
    Engine::Object::DestroyImmediate(&screen);
    // The screen is gone, so this switch changes no flag and the objects stay as Thai left them.
    Localization::SetLanguage("English");
    EXPECT_TRUE(thai.activeSelf());
    EXPECT_FALSE(english.activeSelf());
}

} // namespace
} // namespace VT
