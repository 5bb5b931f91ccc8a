/*
 * Drives the stage machine between the ready, main-menu and local-battle stages and checks what
 * each switch leaves behind: the stage, the loopback host, the loaded scenes and any saved
 * tutorial step. A test puts the controller on a starting stage, requests a switch and pumps
 * frames until the machine is idle, and the tutorial state, where it matters, is set before the
 * request. Scene loads show up through registered callbacks that append each name to a list, and
 * profile operations land in a recorder.
 */
#include "app/StageTransitions.h"
#include "app/test/ApplicationFixture.h"
#include "app/test/OperationRecorder.h"

#include "data/profile/ProfileData.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/PhysicsWorld.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/operations/AUpdateProfileOperation.h"
#include "profile/operations/TutorialOperations.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace VT {
namespace {

using S = ApplicationStage;
using Engine::SceneManager;

using Testing::OperationRecorder;

void AddLocalBattleTransitions(Engine::GameObject& holder) {
    holder.AddComponent<ReadyToMainMenu>();
    holder.AddComponent<ReadyToLocalBattle>();
    holder.AddComponent<MainMenuToLocalBattle>();
    holder.AddComponent<LocalBattleToMainMenu>();
}

// The four transitions on the stage machine, the application with its loopback connection manager, and a
// profile whose tutorial stage each test sets.
struct LocalBattleTransitionsTest : Testing::ApplicationFixture {
    OperationRecorder recorder;
    // Names in load order with duplicates kept, so a scene loaded twice would fail the list
    // comparisons.
    std::vector<std::string> loaded;
    // Uses the base fixture's loop, which exists by now because base classes are constructed
    // before members.
    Engine::PhysicsWorld physics{runtime.Loop()};

    LocalBattleTransitionsTest() : ApplicationFixture(AddLocalBattleTransitions) {
        for (std::string_view name : {ApplicationStageTransitionBase::MainMenuScene,
                                      ApplicationStageTransitionBase::EmptyScene, LocalTutorial::Scene}) {
            // The callback captures the fixture, so it may run only while the fixture is alive.
            SceneManager::RegisterScene(std::string(name), -1,
                                        [this](const Engine::Scene& scene) { loaded.push_back(scene.name()); });
        }
        Requests::ProfileOperationQueue::Install(recorder);
    }
    // The destructor body runs before the members are destroyed, so the queue lets go of the
    // recorder while it still exists.
    ~LocalBattleTransitionsTest() override { Requests::ProfileOperationQueue::Uninstall(recorder); }

    // Gives the player a current profile whose record has just this field set. The holder is
    // marked to survive scene loads, since the switches under test load scenes and still need the
    // profile.
    void TutorialBigState(int state) {
        Engine::GameObject& object = Engine::GameObject::Create("Profile");
        Engine::Object::DontDestroyOnLoad(&object);
        Profile* holder = object.AddComponent<Profile>();
        DataContainers::ProfileData record;
        record.Tutorial_Big_State = state;
        auto model = std::make_shared<ProfileModel>();
        model->UpdateFrom(record);
        holder->CurrentProfile(model);
    }
    // Sets the stage directly instead of switching to it, then clears the trace so that it holds
    // only what the tested switch adds.
    void From(S stage) {
        controller->Stage(stage);
        trace.clear();
    }
    bool AutoPhysics() const { return physics.autoSimulation(); }
    // Joins the active roles: an empty string when neither runs, "serverclient" for a host that is
    // both.
    std::string Role() const {
        return std::string(manager->IsServerActive() ? "server" : "") + (manager->IsClientActive() ? "client" : "");
    }
};

TEST_F(LocalBattleTransitionsTest, FromReadyANewPlayerHostsTheTutorialOnAPortAbove7777) {
    TutorialBigState(0);
    From(S::Ready);
    // Switched off first, so that finding it on two frames later proves the transition did it.
    physics.setAutoSimulation(false);
    controller->SwitchTo(S::LocalBattle);
    Frames(2);
    EXPECT_TRUE(AutoPhysics()) << "physics first";
    Seconds(2.9);
    EXPECT_EQ(Role(), "") << "the host waits out the three seconds";
    ASSERT_TRUE(RunUntilIdle());

    EXPECT_EQ(controller->Stage(), S::LocalBattle);
    EXPECT_EQ(Role(), "serverclient");
    EXPECT_TRUE(application->InTutorial());
    EXPECT_EQ(application->GameMode(), 2);
    EXPECT_EQ(manager->onlineScene, LocalTutorial::Scene);
    // The port varies, so only its bounds are checked. This range and the menu route's 6000 to
    // 7760 do not overlap, so the port also tells which route hosted.
    EXPECT_GE(manager->networkPort, 7778);
    EXPECT_LE(manager->networkPort, 8888);
    EXPECT_EQ(loaded, std::vector<std::string>{std::string(LocalTutorial::Scene)});
}

TEST_F(LocalBattleTransitionsTest, FromReadyAPlayerPastTheTutorialGoesToTheMainMenuInstead) {
    TutorialBigState(3);
    From(S::Ready);
    controller->SwitchTo(S::LocalBattle);
    ASSERT_TRUE(RunUntilIdle());
    // IsLoaded turns true some time after the machine is idle, so the test runs on before reading
    // it.
    Seconds(1.5);

    EXPECT_EQ(trace, std::vector<std::string>{"stage MainMenu"}) << "never at LocalBattle";
    EXPECT_EQ(Role(), "");
    EXPECT_EQ(loaded, std::vector<std::string>{"MainMenu2d"});
    EXPECT_TRUE(application->IsLoaded());
}

TEST_F(LocalBattleTransitionsTest, FromTheMenuTheTutorialIsHostedOnAPortBelow7777) {
    TutorialBigState(0);
    From(S::MainMenu);
    controller->SwitchTo(S::LocalBattle);
    ASSERT_TRUE(RunUntilIdle());

    EXPECT_EQ(controller->Stage(), S::LocalBattle);
    EXPECT_EQ(application->GameMode(), 2);
    EXPECT_TRUE(application->InTutorial());
    EXPECT_GE(manager->networkPort, 6000);
    EXPECT_LE(manager->networkPort, 7760);
    // Unlike the route from Ready, leaving the menu passes through the empty scene first.
    EXPECT_EQ(loaded, (std::vector<std::string>{"Empty", std::string(LocalTutorial::Scene)}));
}

// With state 2 the transition leaves scene and game mode alone, so both have to be set before the
// switch is requested.
TEST_F(LocalBattleTransitionsTest, FromTheMenuAPlayerPastTheTutorialHostsTheMatchTheCallerChose) {
    TutorialBigState(2);
    From(S::MainMenu);
    manager->onlineScene = "Arena";
    SceneManager::RegisterScene("Arena", -1, [](const Engine::Scene&) {});
    application->GameMode(1);
    controller->SwitchTo(S::LocalBattle);
    ASSERT_TRUE(RunUntilIdle());

    EXPECT_EQ(controller->Stage(), S::LocalBattle);
    EXPECT_EQ(Role(), "serverclient");
    EXPECT_FALSE(application->InTutorial());
    EXPECT_EQ(application->GameMode(), 1);
    EXPECT_EQ(manager->onlineScene, "Arena");
    EXPECT_EQ(manager->networkPort, MatchPort);
}

TEST_F(LocalBattleTransitionsTest, FromTheMenuInTheHardTutorialItsNextStageIsSavedAndTheMenuKept) {
    TutorialBigState(1);
    From(S::MainMenu);
    controller->SwitchTo(S::LocalBattle);
    ASSERT_TRUE(RunUntilIdle(2000));

    EXPECT_EQ(controller->Stage(), S::MainMenu);
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(Role(), "");
    ASSERT_EQ(recorder.operations.size(), 1U);
    // The cast gives null for another kind of operation, so the next check also proves the type.
    // The saved value is the current state plus one, 1 to 2.
    auto* update = dynamic_cast<Requests::TutorialUpdateRequest*>(recorder.operations[0].get());
    ASSERT_NE(update, nullptr);
    EXPECT_EQ(update->TutorialBigState, 2);
    EXPECT_EQ(loaded, std::vector<std::string>{"Empty"}) << "the menu is not loaded again";
}

TEST_F(LocalBattleTransitionsTest, BackToTheMenuPhysicsStopsBeforeTheBattleIsUnloaded) {
    From(S::LocalBattle);
    physics.setAutoSimulation(true);
    controller->SwitchTo(S::MainMenu);
    Frames(1);
    EXPECT_FALSE(AutoPhysics());
    EXPECT_TRUE(loaded.empty()) << "the second's wait comes first";
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(controller->Stage(), S::MainMenu);
    EXPECT_EQ(loaded, (std::vector<std::string>{"Empty", "MainMenu2d"}));
    EXPECT_FALSE(application->IsLoaded());
    Seconds(1.5);
    EXPECT_TRUE(application->IsLoaded());
}

} // namespace
} // namespace VT
