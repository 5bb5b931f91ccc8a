/*
 * Counts how often the resetter refreshes the input modules and checks which events cause it: a
 * change of stage, the start of a pause, and focus gained. A subclass puts a counter in place of
 * the real refresh, so no input module is needed. One test has the stage machine in place before
 * the resetter, the other creates it afterwards.
 */
#include "app/EventSystemResetter.h"
#include "app/test/StageFixture.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

#include <gtest/gtest.h>

namespace VT {
namespace {

using S = ApplicationStage;

class CountingResetter final : public EventSystemResetter {
public:
    int refreshes = 0;

protected:
    void RefreshInputModules() override { ++refreshes; }
};

using EventSystemResetterTest = Testing::StageFixture;

TEST_F(EventSystemResetterTest, StageChangesFocusAndPausingRefreshTheInputModules) {
    auto* resetter = Engine::GameObject::Create("Resetter").AddComponent<CountingResetter>();
    EXPECT_EQ(resetter->refreshes, 0) << "taking up the current stage is no change";
    controller->Stage(S::Ready);
    // Names the stage that is already current, so the count stays at one after two calls.
    controller->Stage(S::Ready);
    EXPECT_EQ(resetter->refreshes, 1);

    Engine::Application::NotifyPause(true);
    EXPECT_EQ(resetter->refreshes, 2);
    Engine::Application::NotifyPause(false);
    Engine::Application::NotifyFocus(false);
    EXPECT_EQ(resetter->refreshes, 2) << "resuming from a pause, or losing focus, is no reason";
    Engine::Application::NotifyFocus(true);
    EXPECT_EQ(resetter->refreshes, 3);

    Engine::Object::DestroyImmediate(&resetter->gameObject());
    // A subscription left behind would call into the destroyed resetter here.
    controller->Stage(S::MainMenu); // no longer followed
}

using EventSystemResetterStartTest = Testing::AppFixture;

TEST_F(EventSystemResetterStartTest, ItTakesUpAStageMachineMadeAfterIt) {
    auto* resetter = Engine::GameObject::Create("Resetter").AddComponent<CountingResetter>();
    ApplicationStageControllerSingleton::Initialize();
    ApplicationStageController* next = ApplicationStageController::Current();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(resetter->refreshes, 0);
    next->Stage(S::Ready);
    EXPECT_EQ(resetter->refreshes, 1);
}

} // namespace
} // namespace VT
