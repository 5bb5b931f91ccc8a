#include "platform/social/ProfileUnbindSyncIdWindow.h"

#include "app/CanvasController.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/di/DiContext.h"
#include "engine/time/Clock.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "menu/profile/ProfileUnbindSocialIdModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace VT {
namespace {

using MainMenuClasses::Model::ProfileUnbindSocialIdModel;
using MainMenuClasses::View::ProfileUnbindSyncIdPresenter;
using MainMenuClasses::View::ProfileUnbindSyncIdView;

// The unit as the menu assembles it, in test mode, under a scene container whose menu reports itself loaded
// when the test says so. No backend and no profile service exist: the test model answers everything.
struct ProfileUnbindSyncIdUnitTest : ::testing::Test {
    Engine::Runtime runtime{std::make_shared<Engine::ManualClock>()};
    CanvasController* canvas = nullptr;

    ProfileUnbindSyncIdUnitTest() {
        Engine::Application::Reset();
        Engine::GameObject& menu = Engine::GameObject::Create("Menu");
        menu.SetActive(false);
        menu.AddComponent<Engine::SceneContext>();
        canvas = menu.AddComponent<CanvasController>();
        Platform::AddProfileUnbindSyncId(menu, true);
        menu.SetActive(true);
    }
    ~ProfileUnbindSyncIdUnitTest() override { Engine::Application::NotifyQuit(); }
    void Frames(int count) { runtime.RunFrames(count, 1.0 / 60); }
    static ProfileUnbindSyncIdView* View() { return Engine::Object::FindObjectOfType<ProfileUnbindSyncIdView>(true); }
};

TEST_F(ProfileUnbindSyncIdUnitTest, ThePresenterIsMadeAtOnceAndTheViewOnlyOnceTheMenuHasLoaded) {
    EXPECT_NE(Engine::Object::FindObjectOfType<ProfileUnbindSyncIdPresenter>(true), nullptr);
    Frames(3);
    EXPECT_EQ(View(), nullptr) << "nothing is asked before the main menu loads";
    canvas->IsMainMenuLoaded(true);
    Frames(3);
    ASSERT_NE(View(), nullptr);
    EXPECT_TRUE(View()->_window->activeSelf());
    EXPECT_FALSE(View()->_confirmButton->interactable());
}

// The test model takes the code only as it is written, and its requests succeed at once: confirming reaches
// the success dialog's step without a backend.
TEST_F(ProfileUnbindSyncIdUnitTest, TheTestModelTakesTheExactCodeAndSucceedsAtOnce) {
    canvas->IsMainMenuLoaded(true);
    Frames(3);
    ASSERT_NE(View(), nullptr);
    const std::string code(ProfileUnbindSocialIdModel::UNLINK_CONFIRMATION_STRING);
    const std::vector<std::pair<std::string, bool>> cases = {
        {"", false}, {code.substr(1), false}, {code + " ", false}, {" " + code, false}, {code, true}};
    for (const auto& [typed, enabled] : cases) {
        View()->_confirmationInput->setText(typed);
        EXPECT_EQ(View()->_confirmButton->interactable(), enabled) << '"' << typed << '"';
    }
    auto* presenter = Engine::Object::FindObjectOfType<ProfileUnbindSyncIdPresenter>(true);
    bool reset = false;
    presenter->InternetUp = [] { return true; };
    presenter->ResetApplication = [&reset] { reset = true; };
    View()->ConfirmButtonClickedEvent().Invoke();
    Frames(3);
    EXPECT_TRUE(reset) << "with no dialog system the success step resets at once";
}

} // namespace
} // namespace VT
