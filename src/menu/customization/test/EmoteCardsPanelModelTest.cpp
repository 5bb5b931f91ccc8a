/*
 * Checks the emote panel's model against a fixture player and a registry holding three emotes and
 * one body. Make builds the helper and the model on one game object, and a test may change what
 * the player owns or wears before or after it. Slot writes are read back by running the queued
 * operations on a bare record, and announcements arrive through a subscription.
 */
#include "menu/customization/EmoteCardsPanelModel.h"

#include "menu/customization/test/CustomizationTesting.h"

#include "data/profile/ProfileData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/time/Clock.h"
#include "menu/services/CustomizationHelper.h"
#include "profile/operations/AUpdateProfileOperation.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VT::MainMenuClasses::Customization::Model {
namespace {

using DataContainers::Customization::SlotType;

using namespace Testing;

struct EmoteCardsPanelModelTest : ProfileFixture {
    EmoteCardsPanelModel* model = nullptr;

    EmoteCardsPanelModelTest() {
        registry.Add("wave", SlotType::Emote);
        registry.Add("laugh", SlotType::Emote);
        registry.Add("cry", SlotType::Emote);
        registry.Add("knight", SlotType::Body);
    }

    // The helper is constructed before the model because the model receives it by reference;
    // Initialize comes last, once both have their dependencies.
    void Make() {
        Engine::GameObject& panel = Engine::GameObject::Create("EmotePanel");
        auto* helper = panel.AddComponent<VT::Customization::CustomizationHelper>();
        helper->Construct(player, registry);
        model = panel.AddComponent<EmoteCardsPanelModel>();
        model->Construct(player, *helper);
        model->Initialize();
    }
};

TEST_F(EmoteCardsPanelModelTest, SlotsAreSixKnownEmotesAsTheProfileNamesThem) {
    player.Own({{"wave", false}, {"knight", false}});
    player.Worn.Value()->EmotesFFA = std::vector<std::string>{"wave", "-1", "", "laugh", "gone"};
    Make();
    // Short, "-1", empty and unknown entries are empty slots; a known emote shows although not owned.
    EXPECT_EQ(Ids(model->GetFFAEmotesIds()),
              (std::vector<std::string>{"wave", "<none>", "<none>", "laugh", "<none>", "<none>"}));
    EXPECT_EQ(Ids(model->GetTeamBattleEmotesIds()), std::vector<std::string>(6, "<none>")) << "no list";
    // Seven entries go in and six come out: the seventh, "laugh", is cut off, while repeated
    // emotes stay. The list is set after Make, so the getter must read the profile when called.
    player.Worn.Value()->EmotesTeam = std::vector<std::string>{"cry", "cry", "wave", "laugh", "cry", "wave", "laugh"};
    EXPECT_EQ(Ids(model->GetTeamBattleEmotesIds()),
              (std::vector<std::string>{"cry", "cry", "wave", "laugh", "cry", "wave"}));

    // The owned "knight" is a body, so one owned emote remains; the total of 3 counts the
    // registered emotes, owned or not.
    EXPECT_EQ(Ids(model->GetAllEmotesIds()), std::vector<std::string>{"wave"});
    EXPECT_EQ(model->GetPlayerEmotesCount(), 1U);
    EXPECT_EQ(model->GetAllEmotesCount(), 3U);
}

TEST_F(EmoteCardsPanelModelTest, EachSlotWriteQueuesTheEmoteOfItsModeAtItsIndex) {
    Make();
    model->SetFFAEmote("wave", 2);
    model->SetTeamBattleEmote("laugh", 5);
    ASSERT_EQ(queue.Executed.size(), 2U);
    // Both operations run on this one record, so a write that touched the other mode's list or
    // another index would replace a "-1" and show up below.
    DataContainers::ProfileData record;
    record.Customization.EmotesFFA = std::vector<std::string>(6, "-1");
    record.Customization.EmotesTeam = std::vector<std::string>(6, "-1");
    for (const auto& operation : queue.Executed) {
        bool done = false;
        EXPECT_FALSE(operation->UpdateProfile(record, [&] { done = true; }).has_value());
        EXPECT_TRUE(done);
    }
    EXPECT_EQ(*record.Customization.EmotesFFA, (std::vector<std::string>{"-1", "-1", "wave", "-1", "-1", "-1"}));
    EXPECT_EQ(*record.Customization.EmotesTeam, (std::vector<std::string>{"-1", "-1", "-1", "-1", "-1", "laugh"}));
}

TEST_F(EmoteCardsPanelModelTest, OnlyGainedEmotesAreAnnouncedUntilReleased) {
    Make();
    std::vector<std::string> heard;
    model->SubscribeOnEmoteAdded([&](Item item) { heard.push_back(item->GetId()); });
    // Of the three gained items "knight" is a body and "unknown" is not registered, which leaves
    // "laugh".
    player.Own({{"knight", true}, {"laugh", true}, {"unknown", true}});
    EXPECT_EQ(heard, std::vector<std::string>{"laugh"});
    model->Release();
    player.Own({{"cry", true}});
    EXPECT_EQ(heard, std::vector<std::string>{"laugh"});
    // Nothing is expected after this: the last ownership change merely has to pass without
    // reaching the destroyed model.
    Engine::Object::DestroyImmediate(model);
    player.Own({{"wave", true}});
}

} // namespace
} // namespace VT::MainMenuClasses::Customization::Model
