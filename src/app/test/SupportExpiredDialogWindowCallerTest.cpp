/*
 * Fires the main menu transition's completion event by hand and checks that the expired-support
 * dialog opens the first time only, whether later events reach the same caller or a replacement.
 */
#include "app/SupportExpiredDialogWindowCaller.h"
#include "app/DialogWindowSystem.h"
#include "app/test/DialogLayer.h"
#include "app/test/StageFixture.h"

#include "data/localization/Localization.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

#include <gtest/gtest.h>

namespace VT {
namespace {

using S = ApplicationStage;
using SupportExpiredDialogWindowCallerTest = Testing::StageFixture;

TEST_F(SupportExpiredDialogWindowCallerTest, TheDialogOpensOncePerRunHoweverOftenTheMenuIsEntered) {
    auto* dialogs = Testing::CreateDialogLayer();
    Testing::ScriptedTransition& toMenu = Transition(S::Ready, S::MainMenu);
    auto make = [&toMenu] {
        Engine::GameObject& object = Engine::GameObject::Create("Expired");
        // Stage is assigned while the object is inactive, so activation already finds it set.
        object.SetActive(false);
        object.AddComponent<SupportExpiredDialogWindowCaller>()->Stage = &toMenu;
        object.SetActive(true);
        return &object;
    };
    Engine::GameObject* first = make();
    // Showed() is asked of the class, not an instance, and must start false or the first event
    // proves nothing.
    ASSERT_FALSE(SupportExpiredDialogWindowCaller::Showed());
    toMenu.OnCompleteInitialization.Invoke();
    Frames(1);
    ASSERT_EQ(dialogs->Dialogs().size(), 1U);
    DialogWindow& dialog = *dialogs->Dialogs().front();
    EXPECT_EQ(dialog.Caption, Localization::GetText("ID_EXPIRED_SUPPORT_HEADER"));
    EXPECT_EQ(dialog.Text(), Localization::GetText("ID_EXPIRED_SUPPORT_DESCRIPTION_TXT"));
    EXPECT_FALSE(dialog.HasClose);
    dialog.Press(0);
    Frames(1);
    EXPECT_TRUE(dialogs->Dialogs().empty()) << "continuing closes it";

    // The menu entered again, by the same caller and by a new one.
    toMenu.OnCompleteInitialization.Invoke();
    // With the first caller gone, the next event tests that the once-only rule outlives the
    // instance that opened the dialog.
    Engine::Object::DestroyImmediate(first);
    make();
    toMenu.OnCompleteInitialization.Invoke();
    Frames(1);
    EXPECT_TRUE(dialogs->Dialogs().empty());
}

} // namespace
} // namespace VT
