// The client's whole run as its executable makes it (RunClient, in real time), against the test backend.
#include "app/ApplicationStageController.h"
#include "app/ClientStartup.h"
#include "core/lifetime/DontDestroyOnLoadRegistry.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/resources/PlayerPrefs.h"
#include "engine/resources/Resources.h"
#include "match/results/ResultsMenuHooks.h"
#include "match/scene/MatchScene.h"
#include "menu/shell/WarningWindow.h"
#include "platform/client/ClientPlatform.h"
#include "sdk/signin/SignIn.h"
#include "testing/client/ClientStartupFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

namespace VT {
namespace {

// What the run's menu could do once it was up.
struct MenuReach {
    std::optional<bool> ToastShown;
    bool ResultsReachTheMenu = false;
};

// In the main menu: shows a toast, notes what the menu could do, and ends the run.
class MenuReachProbe : public Engine::MonoBehaviour {
public:
    MenuReach* Reach = nullptr;

protected:
    void Update() override {
        const auto* stages = ApplicationStageController::Current();
        Shell::WarningWindow* warnings = Shell::WarningWindow::Instance();
        if (Reach->ToastShown || !stages || stages->Stage() != ApplicationStage::MainMenu ||
            stages->IsTransitioning() || !warnings) {
            return;
        }
        warnings->ShowWarning({}, "probe", Shell::WarningWindow::WarningType::MESSAGE, "MenuReachProbe",
                              Shell::WarningWindow::WarningIcon::NONE);
        Reach->ToastShown = warnings->Notification() != nullptr;
        Reach->ResultsReachTheMenu = static_cast<bool>(ResultsMenuHooks::Current().ShowToast);
        Engine::Application::Quit();
    }
};

struct ClientRunStartupTest : Testing::ClientStartupFixture {
    ClientRunStartupTest() : ClientStartupFixture("player-1") {}

    void TearDown() override {
        unsetenv("VT_CLIENT_PLAY_MATCH");
        unsetenv("VT_CLIENT_PLAY_TUTORIAL");
        ClientStartupFixture::TearDown();
    }
};

// What the layers above the start-up register (the toasts' templates, the match results' way to the menu) is the
// run's own world's: a run whose layers were made before its world has a menu that shows no toast.
TEST_F(ClientRunStartupTest, TheRunsMenuShowsToastsAndTakesTheMatchResults) {
    const std::string device = "device-run";
    data.Write(std::string(Engine::PlayerPrefs::FileName), "VoidtidePrefs 1\ni\tPPToSAccepted\t1\ns\t" +
                                                               std::string(Sdk::DeviceIdentifier::PrefsKey) + "\t" +
                                                               device + "\n");
    accounts->AddKnownToken("Device", device);
    profiles->SetDocument(R"({"UserId": "player-1", "Nickname": "Back", "Tutorial_Big_State": 3})", 2);
    Engine::Resources::SetRoot(resources.Path().string());
    // The run goes on from the main menu into the probe, which ends it.
    setenv("VT_CLIENT_PLAY_MATCH", "1", 1);
    MenuReach reach;
    const auto assemble = [&reach] {
        ClientLayers layers = Platform::AssembleClientLayers();
        layers.StartMatchRun = [&reach](double) {
            Engine::GameObject& probe = Engine::GameObject::Create("MenuReachProbe");
            DontDestroyOnLoadRegistry::DontDestroyOnLoad(probe);
            probe.AddComponent<MenuReachProbe>()->Reach = &reach;
            return std::function<int()>([] { return 0; });
        };
        return layers;
    };

    EXPECT_EQ(RunClient({}, MatchScene::AddApplicationComponents, MatchScene::BuildBattleScene, assemble), 0)
        << "the start-up reached the main menu";
    EXPECT_EQ(reach.ToastShown, std::optional<bool>(true));
    EXPECT_TRUE(reach.ResultsReachTheMenu);
    EXPECT_FALSE(log.Contains("no object template is registered"));
}

// Ends the run once the tutorial's local battle is up, noting that it was.
class TutorialBattleProbe : public Engine::MonoBehaviour {
public:
    bool* Reached = nullptr;

protected:
    void Update() override {
        const auto* stages = ApplicationStageController::Current();
        // A frame after the stage is up, so that the start-up's report has had its frame there too.
        if (stages && stages->Stage() == ApplicationStage::LocalBattle && !stages->IsTransitioning() &&
            ++_framesThere == 2) {
            *Reached = true;
            Engine::Application::Quit();
        }
    }

private:
    int _framesThere = 0;
};

// A new player's start-up ends in the tutorial's first battle: the tutorial run takes that as the start-up's
// success, where the match run's report would fail it.
// Its own suite: a process runs the client once.
struct ClientTutorialRunStartupTest : ClientRunStartupTest {};

TEST_F(ClientTutorialRunStartupTest, TheTutorialRunGoesOnFromANewPlayersFirstBattle) {
    const std::string device = "device-new";
    data.Write(std::string(Engine::PlayerPrefs::FileName), "VoidtidePrefs 1\ni\tPPToSAccepted\t1\ns\t" +
                                                               std::string(Sdk::DeviceIdentifier::PrefsKey) + "\t" +
                                                               device + "\n");
    accounts->AddKnownToken("Device", device);
    profiles->SetDocument(R"({"UserId": "player-1", "Nickname": "Newcomer", "Tutorial_Big_State": 0})", 2);
    Engine::Resources::SetRoot(std::string(VT_SOURCE_DIR) + "/resources");
    setenv("VT_CLIENT_PLAY_TUTORIAL", "1", 1);
    bool reached = false;
    bool matchRunMade = false;
    const auto assemble = [&reached, &matchRunMade] {
        ClientLayers layers = Platform::AssembleClientLayers();
        layers.StartMatchRun = [&matchRunMade](double) {
            matchRunMade = true;
            return std::function<int()>([] { return 0; });
        };
        layers.StartTutorialRun = [&reached](double) {
            Engine::GameObject& probe = Engine::GameObject::Create("TutorialBattleProbe");
            DontDestroyOnLoadRegistry::DontDestroyOnLoad(probe);
            probe.AddComponent<TutorialBattleProbe>()->Reached = &reached;
            return std::function<int()>([&reached] { return reached ? 0 : 1; });
        };
        return layers;
    };

    EXPECT_EQ(RunClient({}, MatchScene::AddApplicationComponents, MatchScene::BuildBattleScene, assemble), 0);
    EXPECT_TRUE(reached) << "the run went on into the first battle";
    EXPECT_FALSE(matchRunMade);
}

} // namespace
} // namespace VT
