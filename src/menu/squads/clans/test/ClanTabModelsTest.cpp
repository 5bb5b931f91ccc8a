/*
 * Feeds clans into the clan controller and checks which events the own-clan model raises in
 * answer, and which clan ids it queues for the profile to remember. The fixture turns each event
 * into a string in one list, so a test compares both the events and their order. Changes reach the
 * model by two ways: a clan handed to the controller, and an update of the clan object it already
 * holds.
 */
#include "menu/squads/clans/ClanTabModels.h"

#include "data/messages/ClanData.h"
#include "data/profile/ProfileData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "menu/services/ClanOperations.h"
#include "menu/services/ClanService.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/operations/test/OperationTesting.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace VT::MainMenu::Clans {
namespace {

// Each call makes a new object, so two clans of the same id are equal by id only, never by
// pointer.
std::shared_ptr<Models::ClanModel> ClanOf(const std::string& id) {
    auto clan = std::make_shared<Models::ClanModel>();
    clan->Info.GUID = id;
    return clan;
}

// The own-clan model beside the clan controller, for a player whose profile remembers clan "A" as its last.
struct ClanTabModelTest : ::testing::Test {
    Requests::Testing::StaticsReset statics;
    Requests::Testing::OperationRuntime operations;
    Requests::Testing::RecordingQueue queue;
    Clan* clan = nullptr;
    ClanTabModel* model = nullptr;
    std::vector<std::string> heard;

    // The profile and the controller exist before the model is added, and the handlers are
    // attached before the first frame runs. What that frame raises lands in the list too, so a
    // test clears it before comparing.
    void SetUp() override {
        DataContainers::ProfileData data;
        data.UserId = "player-1";
        auto profile = std::make_shared<ProfileModel>();
        profile->UpdateFrom(data);
        profile->PrevClanId = "A";
        Engine::GameObject::Create("Profile").AddComponent<Profile>()->CurrentProfile(profile);
        clan = Engine::GameObject::Create("Application").AddComponent<Clan>();
        model = Engine::GameObject::Create("ClanTab").AddComponent<ClanTabModel>();
        model->OnClanChanged += [this](const Models::ClanInfoModel* info) {
            heard.push_back(info ? "changed " + info->GUID : "changed none");
        };
        model->OnNewClan += [this] { heard.push_back("new"); };
        model->OnClanInit += [this] { heard.push_back("init"); };
        model->OnClanDisposed += [this] { heard.push_back("disposed"); };
        operations.runtime.RunFrame();
    }
    // The previous clan ids the model had the profile remember, in order.
    std::vector<std::string> Remembered() const {
        // The queue is read from its start each time, so the result is the whole history of the
        // test and not the last step's share. Operations of other types are skipped by the cast.
        std::vector<std::string> ids;
        for (const auto& entry : queue.Entries) {
            if (auto* change = dynamic_cast<Requests::ChangePrevClanId*>(entry.Operation.get())) {
                ids.push_back(change->ClanId);
            }
        }
        return ids;
    }
};

TEST_F(ClanTabModelTest, OnlyAClanOtherThanTheRememberedOneIsNewAndLeavingForgetsIt) {
    struct Step {
        std::string clan; // empty: the player leaves
        std::vector<std::string> heard;
        std::vector<std::string> remembered;
    };
    // The steps build on each other. "A" equals the remembered id, so it is not new; a second "A"
    // is a change without another init. Leaving queues an empty id, which is why "B" counts as new
    // again in the last step.
    const std::vector<Step> steps = {
        {"A", {"changed A", "init"}, {}},
        {"A", {"changed A"}, {}},
        {"B", {"changed B", "new", "init"}, {"B"}},
        {"", {"changed none", "disposed"}, {"B", ""}},
        {"B", {"changed B", "new", "init"}, {"B", "", "B"}},
    };
    for (const Step& step : steps) {
        heard.clear();
        clan->OnUserClanReceived(step.clan.empty() ? nullptr : ClanOf(step.clan));
        EXPECT_EQ(heard, step.heard) << step.clan;
        EXPECT_EQ(Remembered(), step.remembered) << step.clan;
    }
}

TEST_F(ClanTabModelTest, AnUpdateOfTheClanInPlaceIsAChangeOfTheClanHeldThen) {
    auto first = ClanOf("B");
    clan->OnUserClanReceived(first);
    heard.clear();
    DataContainers::ClanInfoData update;
    update.Id = "B";
    first->UpdateInfoFrom(update);
    EXPECT_EQ(heard, (std::vector<std::string>{"changed B"}));
    // The first clan stays alive through the local pointer, so its next update does fire; silence
    // then shows that the model let go of it when "C" came.
    clan->OnUserClanReceived(ClanOf("C"));
    heard.clear();
    first->UpdateInfoFrom(update);
    EXPECT_TRUE(heard.empty()) << "a clan no longer the player's";
}

TEST_F(ClanTabModelTest, FollowsNoClanOnceDestroyed) {
    auto held = ClanOf("B");
    clan->OnUserClanReceived(held);
    heard.clear();
    // Destroys the model's object at once, while the controller sits on another object and lives
    // on. Both sources are then tried, a new clan and an update of the held one.
    Engine::Object::DestroyImmediate(&model->gameObject());
    clan->OnUserClanReceived(ClanOf("C"));
    DataContainers::ClanInfoData update;
    update.Id = "B";
    held->UpdateInfoFrom(update);
    EXPECT_TRUE(heard.empty());
}

} // namespace
} // namespace VT::MainMenu::Clans
