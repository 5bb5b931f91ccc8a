/*
 * Launches the client on a stored profile that is part-way through a tutorial, and follows the
 * step chain to its save. The test writes the step assets and the profile document first, then
 * launches, then alternates between running frames and poking the presenter or the access object.
 * Results are read mostly from the stored document, so a change counts once it has been saved, not
 * when it is made in the client.
 */
#include "data/profile/ProfileData.h"
#include "engine/core/Object.h"
#include "menu/shell/ServicesOrderController.h"
#include "menu/shell/TutorialSystemAccess.h"
#include "profile/operations/AUpdateProfileOperation.h"
#include "testing/client/ClientStartupFixture.h"
#include "tutorial/menu/TutorialSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VT {
namespace {

using MainMenu::Tutorial::TutorialSystemPresenter;

// A menu feature's profile change, as the chest and card screens hand them in.
struct RenameOperation final : Requests::AUpdateProfileOperation {
    std::optional<std::vector<std::string>> Fields() const override { return {{"Nickname"}}; }
    // Finishes within the call: onComplete runs before the return, and the empty optional leaves
    // no task to wait for.
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override {
        rod.Nickname = "Held";
        onComplete();
        return std::nullopt;
    }
};

struct MenuTutorialStartupTest : Testing::ClientStartupFixture {
    MenuTutorialStartupTest() : ClientStartupFixture(Testing::Me) {}

    // members is pasted as raw JSON after the Id and its comma, so it needs at least one member
    // and no outer braces.
    void Step(const std::string& id, const std::string& members) {
        WriteAsset("DataContainers/Server/TutorialSteps/Steps/" + id, "TutorialStepServerDataNew",
                   R"("Id": ")" + id + R"(", )" + members);
    }
};

TEST_F(MenuTutorialStartupTest, TheMenuResumesTheSavedStepAndItsSaveTakesTheHeldOperationsToTheBackend) {
    Step("resumed", R"("NextStepsIds": ["loaded"])");
    Step("loaded", R"("Conditions": ["MainMenuLoaded"], "NextStepsIds": ["saving"])");
    Step("saving", R"("Conditions": ["Go"], "WithSave": true, "SaveStepId": "saving", "WithSaveBigStep": true,)"
                   R"( "SaveBigStepId": "2", "ActionIds": ["FinishTutorial"])");
    // The big state starts at 1 so that the 2 read later can be told apart from the starting
    // value.
    profiles->SetDocument(R"({"UserId": "player-1", "Nickname": "Back", "Tutorial_Big_State": 1,)"
                          R"( "UI_Tutorial_Step": "resumed", "CurrentChestKeys": 0, "Monet": 10})",
                          3);
    Launch();
    ASSERT_FALSE(HasFatalFailure());
    TutorialSystemPresenter* presenter = TutorialSystemPresenter::Instance();
    ASSERT_NE(presenter, nullptr) << "the menu carries the tutorial presenter";
    int finished = 0;
    TutorialSystemPresenter::OnFinished() += [&finished] { ++finished; };
    ASSERT_TRUE(Until([presenter] { return presenter->CurrentStepId() == "loaded"; }))
        << "the saved step runs, and the home screen's show animation sends the trigger its candidate waits for";
    auto* order = Engine::Object::FindObjectOfType<Shell::ServicesOrderController>();
    ASSERT_NE(order, nullptr);
    // A check that nothing moved has no condition to wait for, so a fixed second is played to let
    // an early advance show.
    Play(1.0);
    EXPECT_EQ(order->Step(), 5) << "the start-up order waits while the hard tutorial runs";

    auto* access = Engine::Object::FindObjectOfType<MainMenu::TutorialSystemAccess>();
    ASSERT_NE(access, nullptr);
    access->AddRequest(std::make_shared<RenameOperation>());
    Play(1.0);
    EXPECT_EQ(Stored("Nickname"), "Back") << "held back until the next step save";

    presenter->TriggerReceived("Go");
    // Only the step id is waited for; the fields below are read at once, so they must arrive with
    // the same save.
    ASSERT_TRUE(Until([this] { return Stored("UI_Tutorial_Step") == "saving"; })) << profiles->Document();
    EXPECT_EQ(Stored("Tutorial_Big_State"), 2);
    EXPECT_EQ(Stored("Nickname"), "Held") << "the held operation went with the step's save";
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(Until([order] { return order->Step() > 5; })) << "the order runs on once the hard part is over";
}

} // namespace
} // namespace VT
