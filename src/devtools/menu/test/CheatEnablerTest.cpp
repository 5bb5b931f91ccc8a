// The developer controls' switch of a menu scene against the signed-in profile's "cheats" flag, on the
// manual clock.

#include "devtools/menu/CheatEnabler.h"
#include "data/profile/ProfileData.h"
#include "devtools/menu/DeveloperMenu.h"
#include "devtools/menu/QuestItemCheats.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Selectable.h"
#include "menu/quests/items/QuestItem.h"
#include "menu/quests/window/DailyQuestsWindow.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "testing/ManualRuntime.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace VT {
namespace {

// Before the runtime, so it outlives the objects whose teardown still reports to it.
struct Seen {
    // The same model is handed to the signed-in `Profile`, so a later `SetCheats` reaches whatever
    // observes it.
    std::shared_ptr<ProfileModel> profile = std::make_shared<ProfileModel>();
    std::vector<bool> calls;
};

struct CheatEnablerTest : ::testing::Test, Seen, Testing::ManualRuntime {
    // Sends a whole new data set under the same user id, so between calls only the flag differs.
    void SetCheats(bool on) {
        DataContainers::ProfileData data;
        data.UserId = "u1";
        data.Cheats = on;
        profile->UpdateFrom(data);
    }
    // Records every call, even when the controls are already gone. The callback holds a `Ref` and
    // not a plain reference because destroying the enabler calls it too, and during teardown the
    // controls may have been destroyed first.
    CheatEnabler& Enabler(Engine::GameObject& controls) {
        auto* enabler = Engine::GameObject::Create("Enabler").AddComponent<CheatEnabler>();
        enabler->_changeAction = [this, target = Engine::Ref<Engine::GameObject>(&controls)](bool on) {
            calls.push_back(on);
            if (Engine::GameObject* shown = target.Get()) {
                shown->SetActive(on);
            }
        };
        return *enabler;
    }
    void SignIn() { Engine::GameObject::Create("Profile").AddComponent<Profile>()->CurrentProfile(profile); }
};

TEST_F(CheatEnablerTest, ControlsFollowTheProfilesFlagFromTheFirstProfileOnWithoutARestart) {
    // The flag is in the model before any `Profile` exists, so the enabler has nothing to read it
    // from yet.
    SetCheats(false);
    Engine::GameObject& controls = Engine::GameObject::Create("Controls");
    Enabler(controls);
    Until(0.5);
    EXPECT_TRUE(calls.empty()) << "nothing before a profile is signed in";
    SignIn();
    Until(1.0);
    // The first profile is reported even though its flag is off; without that call the controls
    // would stay visible.
    EXPECT_EQ(calls, (std::vector<bool>{false}));
    EXPECT_FALSE(controls.activeSelf());
    SetCheats(true);
    // No time passes between the update and this check, so the change has to reach the callback
    // within `UpdateFrom`.
    EXPECT_TRUE(controls.activeSelf()) << "a profile update shows them";
    SetCheats(false);
    EXPECT_FALSE(controls.activeSelf());
    // Exactly one call for the sign-in and one for each change, with no repeats from the frames in
    // between.
    EXPECT_EQ(calls, (std::vector<bool>{false, true, false}));
}

TEST_F(CheatEnablerTest, DestroyingTheEnablerHidesItsControlsAndStopsFollowing) {
    SetCheats(true);
    SignIn();
    Engine::GameObject& controls = Engine::GameObject::Create("Controls");
    CheatEnabler& enabler = Enabler(controls);
    Until(0.5);
    // Confirms that the controls are showing first, so that finding them hidden later is down to
    // the enabler's destruction.
    ASSERT_TRUE(controls.activeSelf());
    Engine::Object::Destroy(&enabler.gameObject());
    Until(1.0);
    EXPECT_FALSE(controls.activeSelf());
    // Off and then on again, because an enabler that still followed the profile would switch the
    // controls back on at the second update.
    SetCheats(false);
    SetCheats(true);
    EXPECT_FALSE(controls.activeSelf()) << "no longer observed";
}

TEST_F(CheatEnablerTest, EachDailyQuestRowCarriesItsTesterActionsShownOnlyWhileCheatsAreOn) {
    using MainMenuClasses::View::DailyQuestsWindowClasses::QuestItem;
    SetCheats(false);
    SignIn();
    Engine::GameObject& canvas = Engine::GameObject::Create("MenuCanvas");
    MainMenu::DailyQuestsWindow& window = MainMenu::AddDailyQuestsWindow(canvas);
    ASSERT_TRUE(window._itemTemplate);
    // This row exists before the developer parts are added, so they must reach existing rows; the
    // row made afterwards checks that the template passes them on as well.
    QuestItem* before = window._itemTemplate(*window._itemHolder);
    ASSERT_NE(before, nullptr);
    DevTools::DeveloperMenu::AddToMenuCanvas(canvas);
    QuestItem* after = window._itemTemplate(*window._itemHolder);
    ASSERT_NE(after, nullptr);
    // As the window shows them: its rows' holders are switched on while it is open.
    for (Engine::Transform* up = after->transform().parent(); up; up = up->parent()) {
        up->gameObject().SetActive(true);
    }
    // Gives the newly activated components time to start and apply the profile's flag.
    Until(0.5);
    for (QuestItem* row : {before, after}) {
        auto* cheats = row->GetComponent<DevTools::QuestItemCheats>();
        ASSERT_NE(cheats, nullptr) << "a row made before the developer parts, and one made after";
        EXPECT_EQ(cheats->_questItem.Get(), row);
        std::set<std::string> actions;
        // The `true` includes inactive objects; without it the buttons under the hidden holders
        // would not be found and the set would stay empty.
        for (Engine::Button* button : row->GetComponentsInChildren<Engine::Button>(true)) {
            Engine::GameObject& holder = button->transform().parent()->gameObject();
            if (holder.name() == "Actions") {
                actions.insert(button->gameObject().name());
                EXPECT_FALSE(holder.activeSelf()) << "hidden while the profile allows no cheats";
            }
        }
        // Comparing whole sets catches an extra action as well as a missing one.
        EXPECT_EQ(actions, (std::set<std::string>{"AddProgress", "AlmostComplete", "Complete", "SetProgress"}));
    }
    SetCheats(true);
    for (Engine::Button* button : after->GetComponentsInChildren<Engine::Button>(true)) {
        if (button->gameObject().name() == "Complete") {
            EXPECT_TRUE(button->transform().parent()->gameObject().activeSelf()) << "shown once cheats are allowed";
            // Nothing about the outcome of the press is checked; the handler only has to return.
            button->onClick().Invoke();
        }
    }
    // The row must still carry a single component, so the parts were not attached to it twice.
    EXPECT_EQ(after->GetComponents<DevTools::QuestItemCheats>().size(), 1U);
}

} // namespace
} // namespace VT
