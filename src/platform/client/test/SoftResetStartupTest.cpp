#include "app/Application.h"
#include "app/ApplicationStageController.h"
#include "match/scene/MatchScene.h"
#include "testing/client/ClientStartupFixture.h"

#include <gtest/gtest.h>

namespace VT {
namespace {

// The client as its executable starts it, with its match transport: a soft reset starts the whole start-up over.
struct SoftResetStartupTest : Testing::ClientStartupFixture {
    SoftResetStartupTest() : ClientStartupFixture("player-1") {}
};

TEST_F(SoftResetStartupTest, ASoftResetFromTheMainMenuComesBackToTheMainMenuOnTheSameBackend) {
    Install(MatchScene::AddApplicationComponents);
    // Past the tutorial's first battle, whose local host would hold the reset off.
    profiles->SetDocument(R"({"UserId": "player-1", "Nickname": "Back", "Tutorial_Big_State": 3})", 3);
    Consent();
    CreateClientFirstScene();
    ASSERT_TRUE(Until(InTheMainMenu)) << "the first start-up did not reach the main menu";
    Application* application = Application::Instance();
    ASSERT_NE(application, nullptr);
    application->ResetAll();
    ASSERT_TRUE(Until([] {
        auto* stages = ApplicationStageController::Current();
        return !stages || stages->Stage() != ApplicationStage::MainMenu;
    })) << "the reset did not leave the menu";
    backend.ClearRequests();
    EXPECT_TRUE(Until(InTheMainMenu, 40)) << "the start-up after the reset did not reach the main menu";
    // The reset puts the backend host back as the executable is given it: the build list comes from there.
    const std::string builds = "/" + backend.Host() + "/builds.json";
    bool fetched = false;
    for (const BackendRequest& request : backend.Requests()) {
        fetched = fetched || request.Path == builds;
    }
    EXPECT_TRUE(fetched) << "no " << builds << " after the reset";
}

} // namespace
} // namespace VT
