/*
 * Builds a menu scene as the application does and checks how its parts are connected through the
 * scene's container. The first test follows a window from activation into the registry of opened
 * windows. The others resolve the menu's access interfaces and compare them with the components on
 * the canvas, then follow held-back profile operations to the queue or to a running tutorial. In
 * each case the scene has to be loaded before the canvas, the registry or the container can be
 * used.
 */
#include "menu/shell/WindowRegisterUnit.h"
#include "menu/shell/MenuShellInstaller.h"
#include "menu/shell/test/ShellFixture.h"

#include "menu/shell/GameplayWindowsManager.h"
#include "menu/shell/ITopSystemAccess.h"
#include "menu/shell/RegisteringPanelController.h"
#include "menu/shell/TutorialSystemAccess.h"
#include "menu/shell/home/HomeScreenAnimation.h"
#include "menu/shell/home/MenuUnits.h"

#include "app/CanvasController.h"
#include "data/profile/ProfileData.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/di/DiContainer.h"
#include "engine/di/DiContext.h"
#include "menu/shell/test/CollectionsWindowDouble.h"
#include "profile/operations/AUpdateProfileOperation.h"
#include "profile/operations/PlayerSendCombinedRequests.h"
#include "profile/operations/test/OperationTesting.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VT::Shell {
namespace {

using WindowRegisterUnitTest = Testing::ShellFixture;

// The menu scene's container injects the presenter registry into the recorders; its events come before
// the list changes.
TEST_F(WindowRegisterUnitTest, ARecorderInTheMenuSceneRegistersWithTheInjectedPresenterRegistry) {
    // Both pointers are filled in by the scene builder, which captures them by reference and runs
    // when the scene is loaded, so they are null until then.
    WindowRegisterManagerPresenter* registry = nullptr;
    Engine::GameObject* window = nullptr;
    Engine::SceneManager::RegisterScene("Menu", 0, [&](const Engine::Scene&) {
        Engine::GameObject& canvas = Engine::GameObject::Create("MainMenuCanvas");
        canvas.AddComponent<CanvasController>();
        AddMenuShell(canvas);
        Testing::CollectionsWindowDouble::Add(canvas);
        registry = canvas.GetComponent<WindowRegisterManagerPresenter>();
        window = &Engine::GameObject::Create("Profile");
        // Made inactive before the components are added, so that opening it below is what
        // registers it, at a moment when the handlers are already listening.
        window->SetActive(false);
        window->AddComponent<RegisteringWindowPresenter>()->_window = window;
        window->AddComponent<WindowRecorderPresenter>();
    });
    Engine::SceneManager::LoadScene("Menu");
    Frames(1);
    ASSERT_NE(registry, nullptr);
    std::vector<std::string> seen;
    registry->OnWindowOpened() += [&](Engine::GameObject* opened, bool) {
        seen.push_back("opened " + opened->name() + " with " + std::to_string(registry->OpenedWindowsList().size()));
    };
    registry->OnWindowClosed() += [&](Engine::GameObject* closed, bool) {
        seen.push_back("closed " + closed->name() + " with " + std::to_string(registry->OpenedWindowsList().size()));
    };
    window->SetActive(true);
    EXPECT_TRUE(registry->IsHaveOpenedWindow());
    EXPECT_EQ(registry->GetCurrentOpenedWindow()->Window(), window);
    window->SetActive(false);
    EXPECT_EQ(registry->GetCurrentOpenedWindow(), nullptr);
    // The list is still empty while the opened event runs, as Profile has not been added yet, and
    // still holds one entry during the closed event, as it has not been removed yet. A handler
    // that needs the new state cannot read it from the list.
    EXPECT_EQ(seen, (std::vector<std::string>{"opened Profile with 0", "closed Profile with 1"}));
}

// What the leagues unit hands the menu's installer: a component answering the rank requests.
class RanksDouble : public Engine::MonoBehaviour, public MainMenu::ITopSystemAccess {
public:
    // The requests are answered within the call itself. Each single-rank request has a number of
    // its own, so a rank tells which of them gave it.
    void GetMyTopRank(MainMenu::RankCallback callback) override { callback(1); }
    void GetTopRank(const ShortProfileModel&, MainMenu::RankCallback callback) override { callback(2); }
    void GetTopRank(const ProfileModel&, MainMenu::RankCallback callback) override { callback(3); }
    void GetTopRanks(const MainMenu::ShortProfiles&, MainMenu::RanksCallback callback) override { callback({}); }
};

struct MainMenuInstallerTest : Testing::ShellFixture {
    Engine::GameObject* canvas = nullptr;
    RanksDouble* ranks = nullptr;

    // Loads the menu scene with or without a component that answers rank requests. The scene
    // builder runs during LoadScene and sets canvas and, if asked to, ranks; otherwise ranks stays
    // null.
    void LoadMenu(bool withRanks) {
        Engine::SceneManager::RegisterScene("Menu", 0, [this, withRanks](const Engine::Scene&) {
            canvas = &Engine::GameObject::Create("MainMenuCanvas");
            canvas->AddComponent<CanvasController>();
            AddMenuShell(*canvas);
            Testing::CollectionsWindowDouble::Add(*canvas);
            if (withRanks) {
                Engine::GameObject& leagues = Engine::GameObject::Create("Leagues");
                leagues.transform().SetParent(&canvas->transform(), false);
                ranks = leagues.AddComponent<RanksDouble>();
                // Handed to the installer while the scene is still being built, ahead of the first
                // request to the container.
                canvas->GetComponent<MainMenuInstaller>()->SetTopSystemAccess(*ranks);
            }
        });
        Engine::SceneManager::LoadScene("Menu");
        Frames(1);
    }
    // Dereferences the canvas without a check, so LoadMenu must have been called first.
    Engine::DiContainer& Container() { return *canvas->GetComponent<Engine::SceneContext>()->Container(); }
};

// The seven access points of the main-menu module, each the one instance the menu carries.
TEST_F(MainMenuInstallerTest, TheMenusInstallerBindsAllSevenAccessPointsToTheMenusOwnInstances) {
    LoadMenu(true);
    auto* unbuilt = canvas->GetComponentInChildren<UnbuiltMenuWindows>(true);
    ASSERT_NE(unbuilt, nullptr);
    Engine::DiContainer& c = Container();
    EXPECT_EQ(c.Resolve<IRegisteringPanelControllerAccess>(), canvas->GetComponent<RegisteringPanelControllerAccess>());
    EXPECT_EQ(c.Resolve<MainMenu::ITutorialSystemAccess>(), canvas->GetComponent<MainMenu::TutorialSystemAccess>());
    EXPECT_EQ(c.Resolve<IHomeScreenAccess>(), canvas->GetComponentInChildren<HomeScreenAccess>(true));
    // These two accesses are members of one component rather than components themselves, so their
    // addresses are compared.
    EXPECT_EQ(c.Resolve<IFriendsAccess>(), &unbuilt->FriendsAccess);
    EXPECT_EQ(c.Resolve<IStoreAccess>(), &unbuilt->StoreAccess);
    EXPECT_EQ(c.Resolve<MainMenu::ITopSystemAccess>(), ranks);
    EXPECT_EQ(c.Resolve<IGameplayWindowControllerAccess>(), canvas->GetComponent<GameplayWindowControllerAccess>());
    // The comparisons above would also hold if both sides were null. This loop rules that out for
    // the four whose expected side comes from a component lookup; the friends and store accesses
    // are members of an object already known to exist.
    for (void* bound : std::vector<void*>{c.Resolve<IRegisteringPanelControllerAccess>(),
                                          c.Resolve<MainMenu::ITutorialSystemAccess>(), c.Resolve<IHomeScreenAccess>(),
                                          c.Resolve<IGameplayWindowControllerAccess>()}) {
        EXPECT_NE(bound, nullptr);
    }
}

TEST_F(MainMenuInstallerTest, WithoutALeaguesUnitNoRankAccessIsBound) {
    LoadMenu(false);
    // An interface that nothing was bound to resolves to null, so callers have to check for it.
    // The second lookup shows that the container itself is working.
    EXPECT_EQ(Container().Resolve<MainMenu::ITopSystemAccess>(), nullptr);
    EXPECT_NE(Container().Resolve<MainMenu::ITutorialSystemAccess>(), nullptr);
}

// An operation that completes at once and returns no task, so its identity and its place in the
// order are all that matter here.
class HeldBack final : public Requests::AUpdateProfileOperation {
public:
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData&, UpdateComplete onComplete) override {
        onComplete();
        return std::nullopt;
    }
};

// No tutorial runs in the menu yet: a held-back operation waits for the end of the frame and goes out with
// the others held in that frame, in their order, as one combined operation.
TEST_F(MainMenuInstallerTest, TheTutorialAccessHoldsOperationsAndSendsThemTogetherInOrder) {
    LoadMenu(false);
    MainMenu::ITutorialSystemAccess* tutorial = Container().Resolve<MainMenu::ITutorialSystemAccess>();
    ASSERT_NE(tutorial, nullptr);
    // The hand-in is a function held in static storage; an empty one means that no tutorial is
    // running, and the access then collects the operations itself.
    ASSERT_FALSE(MainMenu::TutorialSystemAccess::AddTutorialRequest()) << "no tutorial is running";
    // Created before the first request so that it catches whatever is sent from then on.
    Requests::Testing::RecordingQueue queue;
    auto first = std::make_shared<HeldBack>();
    auto second = std::make_shared<HeldBack>();
    tutorial->AddRequest(first);
    tutorial->AddRequest(second);
    EXPECT_TRUE(queue.Entries.empty()) << "held, not sent at once";
    Frames(1);
    ASSERT_EQ(queue.Entries.size(), 1U) << "one combined operation";
    auto combined = std::dynamic_pointer_cast<Requests::PlayerSendCombinedRequests>(queue.Entries[0].Operation);
    ASSERT_NE(combined, nullptr);
    ASSERT_EQ(combined->Requests.size(), 2U);
    // The combined operation holds the very objects that were handed in, first before second.
    EXPECT_EQ(combined->Requests[0].QueuedRequest, first);
    EXPECT_EQ(combined->Requests[1].QueuedRequest, second);
    // Two more frames would send the pair again if the held list were not emptied after sending.
    Frames(2);
    EXPECT_EQ(queue.Entries.size(), 1U) << "each is sent once";

    std::vector<std::shared_ptr<Requests::AUpdateProfileOperation>> taken;
    // From here on a tutorial counts as running. The function refers to a local list and outlives
    // the menu's objects, so it is emptied again right after the frame below, ahead of the checks
    // that could leave the test early.
    MainMenu::TutorialSystemAccess::AddTutorialRequest() = [&](auto request) { taken.push_back(std::move(request)); };
    auto held = std::make_shared<HeldBack>();
    tutorial->AddRequest(held);
    // Gives the access the end of a frame, the moment at which it would have sent the operation
    // had it kept it.
    Frames(1);
    MainMenu::TutorialSystemAccess::AddTutorialRequest() = nullptr;
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken.front(), held) << "a running tutorial's hand-in takes it as it is";
    EXPECT_EQ(queue.Entries.size(), 1U) << "and the access sends nothing of it";
}

} // namespace
} // namespace VT::Shell
