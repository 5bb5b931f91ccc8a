#include "app/DialogWindowSystem.h"
#include "app/test/AppFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VT {
namespace {

struct DialogWindowSystemTest : Testing::AppFixture {
    DialogWindowSystem* system = Engine::GameObject::Create("Dialogs").AddComponent<DialogWindowSystem>();
    std::vector<std::string> events;
};

TEST_F(DialogWindowSystemTest, ABuiltDialogHasTheDefaultsUntilSetAndSetupLeavesItClosed) {
    EXPECT_EQ(DialogWindowSystem::Instance(), system);
    ASSERT_NE(system->CanvasGroup(), nullptr) << "the dialog layer's canvas group";
    DialogWindow* plain = system->Builder().Setup();
    EXPECT_EQ(plain->Type, "Common Window");
    EXPECT_EQ(plain->gameObject().name(), "Common Window");
    EXPECT_EQ(plain->Caption, "Dialog Window");
    EXPECT_TRUE(plain->HasBlur);
    EXPECT_TRUE(plain->HasBlocking);
    EXPECT_FALSE(plain->HasClose);
    EXPECT_FALSE(plain->Reuse);

    DialogWindow* update = system->Builder()
                               .SetType(std::string(DialogWindowSystem::GAME_UPDATE))
                               .SetCaption("Update")
                               .SetContent(std::string("Get the new build. "))
                               .SetContent(BasementText{"Footer"})
                               .Setup();
    Frames(2);
    EXPECT_EQ(update->gameObject().name(), "UpdateGame");
    EXPECT_EQ(update->Text(), "Get the new build. Footer");
    EXPECT_FALSE(update->Opened());
    EXPECT_FALSE(update->gameObject().activeSelf());
    EXPECT_EQ(system->Dialogs().size(), 2U);
}

TEST_F(DialogWindowSystemTest, ShownDialogsOpenOneAtATimeAndCloseByTheirButtonsOrWhenForced) {
    DialogWindow* first = system->Builder()
                              .SetType("First")
                              .SetCloseAction([this] { events.push_back("first closed"); })
                              .SetButton("OK", DialogWindowButtonType::Yellow,
                                         [this](DialogWindow& dialog) { events.push_back("pressed " + dialog.Type); })
                              .Show();
    DialogWindow* second = system->Builder().SetType("Second").SetHasClose(true).SetReuse(true).Show();
    Frames(1);
    EXPECT_TRUE(first->Opened());
    EXPECT_FALSE(second->Opened()) << "queued behind the first";

    first->HideWindow();
    EXPECT_TRUE(first->Opened()) << "no close button";
    Engine::Ref<DialogWindow> firstRef(first);
    first->Press(0);
    EXPECT_EQ(events, (std::vector<std::string>{"pressed First", "first closed"}));
    Frames(1);
    EXPECT_EQ(firstRef.Get(), nullptr) << "not reusable: destroyed";
    EXPECT_TRUE(second->Opened());

    second->HideWindow();
    Frames(1);
    ASSERT_NE(Engine::Ref<DialogWindow>(second).Get(), nullptr) << "reusable: kept";
    EXPECT_FALSE(second->gameObject().activeSelf());
    second->ShowWindow();
    second->ForceHideWindow();
    EXPECT_FALSE(second->Opened());
}

TEST_F(DialogWindowSystemTest, ASceneChangeDestroysEveryDialogItMade) {
    Engine::SceneManager::RegisterScene("Next", -1, [](const Engine::Scene&) {});
    Engine::Object::DontDestroyOnLoad(&system->gameObject());
    Engine::Ref<DialogWindow> shown(system->Builder().Show());
    Engine::Ref<DialogWindow> kept(system->Builder().SetReuse(true).Setup());
    Frames(1);
    Engine::SceneManager::LoadScene("Next");
    Frames(1);
    EXPECT_EQ(shown.Get(), nullptr);
    EXPECT_EQ(kept.Get(), nullptr);
    EXPECT_TRUE(system->Dialogs().empty());
}

} // namespace
} // namespace VT
