#include "menu/chests/TestLoginRewardService.h"

#include "menu/chests/LoginRewards.h"
#include "menu/chests/test/ChestsTesting.h"
#include "menu/shell/ServicesOrderController.h"

#include <algorithm>
#include <set>

namespace VT::MainMenu::LoginRewards {
namespace {

using Lootbox::Testing::ChestsFixture;

// Beside the fixture's four cards, two chests and two currencies: cards and skins that must never be drawn,
// one skin and one avatar that may.
struct TestLoginRewardServiceTest : ChestsFixture {
    std::uint32_t seed = 0;
    // The lambda reads the member at the time of the call, so assigning seed is enough to change
    // the next list without building a new service.
    TestLoginRewardService service{[this] { return seed; }};
    // The ten ids that may appear. The first test compares this set for equality with all it has
    // seen, so a drawable record added to the fixture must be added here as well.
    const std::set<std::string> drawable{"201",    "202",  "203",  "204",      "400001",
                                         "400002", "gold", "gems", "skin_red", "avatar_1"};

    TestLoginRewardServiceTest() {
        const char* barred[][2] = {{"hidden", R"("Hide": true)"},
                                   {"soon", R"("IsComingSoon": true)"},
                                   {"empty", R"("IsEmptyCard": true)"},
                                   {"tutorial", R"("IsTutorialCard": true)"}};
        // Each card carries just one barring flag, so a flag the service ignored would show up as
        // that card's id among the rewards.
        for (const auto& [id, flag] : barred) {
            Asset(std::string("DataContainers/Server/Cards/") + id, "CardServerData",
                  std::string(R"("Id": ")") + id + R"(", )" + flag);
        }
        // Not in the drawable set, unlike gold and gems: a currency record alone does not qualify.
        Asset("DataContainers/Server/Currencies/dollars", "CurrencyServerData", R"("Id": "dollars", "PriceType": 2)");
        // Only skin_red may be drawn. skin_base names no base skin, and the last two do name one
        // but are hidden or limited, so each fails for a single reason.
        const char* skins[][2] = {{"skin_red", R"("BaseSkinId": "skin_base")"},
                                  {"skin_base", R"("Hide": false)"},
                                  {"skin_hidden", R"("BaseSkinId": "skin_base", "Hide": true)"},
                                  {"skin_limited", R"("BaseSkinId": "skin_base", "Limited": true)"}};
        for (const auto& [id, members] : skins) {
            Asset(std::string("DataContainers/Server/Skins/") + id, "Customization.SkinServerData",
                  std::string(R"("Id": ")") + id + R"(", )" + members);
        }
        Asset("DataContainers/Server/Avatars/avatar_1", "AvatarServerData", R"("Id": "avatar_1")");
        // Comes last so that the load takes in the assets registered above.
        RegistryData::LoadOnlyMenuObjects();
    }
};

TEST_F(TestLoginRewardServiceTest, EachListIsASevenDayCampaignOfDrawableRecordsClaimedUpToItsOneOpenDay) {
    std::set<std::string> seen;
    std::set<std::size_t> claimedCounts;
    // The loop variable is the member the service reads, so every pass asks for the list of
    // another seed.
    for (seed = 0; seed < 200; ++seed) {
        const auto days = service.GetRewardsStatus();
        ASSERT_EQ(days.size(), TestLoginRewardService::Days);
        std::set<std::string> ids;
        std::size_t unlocked = 0;
        for (std::size_t day = 0; day < days.size(); ++day) {
            const auto& [reward, state] = days[day];
            ids.insert(reward->GetId());
            EXPECT_TRUE(drawable.count(reward->GetId())) << reward->GetId() << " is not to be drawn";
            EXPECT_GE(reward->GetAmount(), 1);
            EXPECT_LE(reward->GetAmount(), 10);
            if (state == LoginRewardState::Unlocked) {
                ++unlocked;
            } else {
                // Before the open day is met each day must be Acquired, after it Locked. With the
                // third day open the row reads Acquired, Acquired, Unlocked and four times Locked.
                // A second open day would pass this branch but fail the count below.
                EXPECT_EQ(state, unlocked ? LoginRewardState::Locked : LoginRewardState::Acquired) << day;
            }
        }
        EXPECT_EQ(unlocked, 1U) << "one open day, the claimed ones before it";
        claimedCounts.insert(static_cast<std::size_t>(std::count_if(
            days.begin(), days.end(), [](const auto& day) { return day.second == LoginRewardState::Acquired; })));
        // A set drops repeats, so a record drawn twice would leave fewer ids than days.
        EXPECT_EQ(ids.size(), days.size()) << "no record twice";
        seen.insert(ids.begin(), ids.end());
    }
    // One list holds seven of the ten ids, so only the union over many seeds can cover them all.
    EXPECT_EQ(seen, drawable) << "every kind of record is drawn";
    // The open day can be any of the seven, which leaves zero to six claimed before it. Seven
    // cannot occur, as one day is always open.
    EXPECT_EQ(claimedCounts, (std::set<std::size_t>{0, 1, 2, 3, 4, 5, 6}));
}

TEST_F(TestLoginRewardServiceTest, TheWindowRunsOnItWithoutBackendOrProfileAndAClaimSucceedsAtOnce) {
    EXPECT_TRUE(service.IsReady() && service.IsCampaignStarted() && service.IsCampaignOn() &&
                service.IsNewLoginRewardDay());
    EXPECT_FALSE(service.IsCampaignEnded());
    EXPECT_FALSE(service.GetCampaignRemainingTime().has_value());
    EXPECT_EQ(service.RegisterNewLoginRewardDay(nullptr), nullptr);
    Engine::GameObject& canvas = Engine::CreateUIObject("MenuCanvas");
    AddCurrencyFlights(canvas);
    // The service is handed in by pointer, so the login reward window works on this campaign.
    Lootbox::AddChests(canvas, &service);
    Frames(1);
    auto* manager =
        dynamic_cast<LoginRewardManagerPresenter*>(Shell::MenuServiceInstances::LoginRewardManagerPresenter.Get());
    ASSERT_NE(manager, nullptr);
    manager->Check();
    Frames(3);
    ASSERT_NE(manager->Window(), nullptr) << "a test campaign always has a day to claim";
    EXPECT_EQ(manager->Window()->Items().size(), TestLoginRewardService::Days);
    ASSERT_TRUE(popups->Turn());
    auto& view = *manager->Window()->gameObject().GetComponent<LoginRewardWindowView>();
    view.ClaimClicked();
    std::size_t claimed = 0;
    for (const auto& [item, tile] : manager->Window()->Items()) {
        // Counts the tiles that are still Unlocked after the click, so zero means the claim went
        // through.
        claimed += item->State().Value() == LoginRewardState::Unlocked;
    }
    EXPECT_EQ(claimed, 0U) << "the open day is claimed";
    EXPECT_TRUE(view._closeButton.Get()->activeSelf());
}

} // namespace
} // namespace VT::MainMenu::LoginRewards
