/*
 * Starts the client against a test backend and checks that rating changes, claimed rewards, sold
 * card copies and season results reach both the screen and the saved profile. The base fixture
 * writes a small set of game data, and each test then stores a profile and creates the first scene
 * through Start. From there the tests poll with Until, because saves, animations and windows
 * complete over later frames. What the player sees is read from the live engine objects, and what
 * was saved is read back as JSON from the backend's copy of the profile. The derived fixture
 * reuses this start with more card copies than the card holds and follows the coins paid for them.
 */
#include "app/CanvasController.h"
#include "devtools/league/LeagueCheat.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerDriver.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "menu/cards/currency/BuyCurrencyAnimation.h"
#include "menu/cards/currency/CurrencyPanels.h"
#include "menu/league/leagues/LeaguePanel.h"
#include "menu/league/trophyroad/SeasonResult.h"
#include "menu/league/trophyroad/TrophyRoadCells.h"
#include "menu/league/trophyroad/TrophyRoadInterfaces.h"
#include "menu/league/trophyroad/TrophyRoadWindow.h"
#include "menu/shell/ITopSystemAccess.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "testing/client/ClientStartupFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace VT {
namespace {

using MainMenu::RewardItemView;
using MainMenu::TrophyItem;
using MainMenu::TrophyRoadItemPresenter;
using MainMenu::TrophyRoadRewardState;
using MainMenu::TrophyRoadWindowView;

constexpr const char* ClaimingPlayer = "player-1";
// Seconds per frame, so a run of 150 frames covers 3 seconds and a run of 100 covers 2.
constexpr double FrameTime = 0.02;

// The client as its executable starts it, against the test backend, with a small road: gold at 150 in the
// first standard league and gems at 300 in the second; the player stands at 320 with nothing claimed.
struct TrophyRoadClaimTest : Testing::ClientStartupFixture {
    TrophyRoadClaimTest() : ClientStartupFixture(ClaimingPlayer, FrameTime) {}

    // The base fixture is set up first and Install comes last, once the data files are written.
    void SetUp() override {
        ClientStartupFixture::SetUp();
        WriteAsset("DataContainers/Server/Currencies/gold", "CurrencyServerData",
                   R"("Id": "gold", "PriceType": 1, "ShardCount": 50)");
        // A common card holds 20 copies at level 0 (4 above the 16 its levels take); a copy sells for 20 gold.
        WriteAsset("DataContainers/Server/Cards/200002", "CardServerData", R"("Id": "200002", "Rarity": 0)");
        WriteAsset("DataContainers/Server/UpgradeCardBalance", "CardUpgradeServerData",
                   R"("CommonCount": [0, 2, 4, 10], "CommonLimit": 4, "CommonCardPrice": 20)");
        const std::string leagues = "DataContainers/Server/TrophyRoad/Leagues/";
        const std::string league = "TrophyRoad.NewLeagueServerData";
        WriteAsset(leagues + "tutorial", league,
                   R"("GUID": "TutorialLeague", "Number": 0, "Stages": [{"X1": 10, "X2": 99}])");
        WriteAsset(leagues + "adept", league,
                   R"("GUID": "AdeptLeague", "Number": 1, "Stages": [{"X1": 100, "X2": 149}, {"X1": 150, "X2": 199}])");
        WriteAsset(leagues + "silver", league,
                   R"("GUID": "SilverLeague", "Number": 2, "Stages": [{"X1": 300, "X2": 399}])");
        WriteAsset(leagues + "legend", league,
                   R"("GUID": "LegendLeague", "Number": 10, "Stages": [{"X1": 3000, "X2": 3999}])");
        // The road names its leagues by asset path in the $ref entries, but ties rewards to them
        // by GUID. A renamed league file therefore needs its reference changed here, and a changed
        // GUID needs its LeagueRewards entry changed.
        WriteAsset("DataContainers/Server/TrophyRoad/TrophyRoadServerData", "TrophyRoad.TrophyRoadServerData",
                   R"("BackgroundMapQueue": [0, 1, 2],
                 "TutorialLeague": {"$ref": "DataContainers/Server/TrophyRoad/Leagues/tutorial"},
                 "StandartLeagues": [{"$ref": "DataContainers/Server/TrophyRoad/Leagues/adept"},
                                     {"$ref": "DataContainers/Server/TrophyRoad/Leagues/silver"}],
                 "MasterLeagues": [{"$ref": "DataContainers/Server/TrophyRoad/Leagues/legend"}],
                 "LeagueRewards": [
                     {"LeagueGUID": "AdeptLeague", "Rewards": [{"X": 150, "Id": "gold", "Type": 0, "Amount": 100}]},
                     {"LeagueGUID": "SilverLeague", "Rewards": [{"X": 300, "Id": "gems", "Type": 1, "Amount": 7}]}])");
        Install();
    }

    // `members` adds members to the stored profile.
    void Start(int rating = 320, const std::string& members = "") {
        // One number fills both rating fields, so the real rating and the road's rating start out
        // equal. The members text is spliced in just before RealRating and must end with its own
        // comma; the empty default leaves the JSON valid.
        const std::string ratings = std::to_string(rating);
        profiles->SetDocument(R"({"UserId": "player-1", "Nickname": "Back", "Tutorial_Big_State": 3, "Monet": 1000,)" +
                                  members + R"( "RealRating": )" + ratings + R"(, "TrophyRoadRating": )" + ratings +
                                  R"(, "CurrentSeasonId": "s1",)"
                                  R"( "SeasonsHistory": [{"Id": "s1", "LastAcquiredRewardRating": 0}]})",
                              3);
        // The profile document is stored before the first scene exists, so the start-up already
        // finds it.
        Consent();
        CreateClientFirstScene();
    }

    // A stage that is still in transition does not count, so tests act on the menu only after the
    // switch to it has finished.
    static bool InMainMenu() {
        auto* stages = ApplicationStageController::Current();
        return stages && stages->Stage() == ApplicationStage::MainMenu && !stages->IsTransitioning();
    }
    static bool WindowShown() {
        auto* view = Engine::Object::FindObjectOfType<TrophyRoadWindowView>(true);
        return view && view->IsShown();
    }
    // The shown cell of the reward at the rating, or null.
    static TrophyRoadItemPresenter* CellAt(std::int32_t rating) {
        // Cells without an item or without reward data are passed over, and so is a matching cell
        // that is inactive in the hierarchy.
        for (auto* cell : Engine::Object::FindObjectsOfType<TrophyRoadItemPresenter>(true)) {
            TrophyItem item = cell->GetData();
            if (item && item->GetRewardData() && item->GetRewardData()->GetX() == rating &&
                cell->gameObject().activeInHierarchy()) {
                return cell;
            }
        }
        return nullptr;
    }
    // A missing cell reads as Locked. A test that expects one of the other states therefore also
    // proves that the cell is on screen.
    static TrophyRoadRewardState StateAt(std::int32_t rating) {
        TrophyRoadItemPresenter* cell = CellAt(rating);
        return cell ? cell->GetData()->GetRewardState() : TrophyRoadRewardState::Locked;
    }
    // The saved document's claimed reward rating of the season "s1" (its records are stored camel-cased).
    std::int32_t SavedClaimedRating() const {
        // Reads the backend's document, not the client's memory, so a value seen here has really
        // been saved. A record keyed Id, as Start writes it, does not match the lookup, and the
        // result is then -1, as it is for a missing season or field.
        const nlohmann::json seasons = nlohmann::json::parse(profiles->Member("SeasonsHistory"));
        for (const auto& season : seasons) {
            if (season.value("id", std::string()) == "s1") {
                return season.value("lastAcquiredRewardRating", -1);
            }
        }
        return -1;
    }
};

// The developer's hook beside the league panel moves the real rating through the profile's rating operation, both ways.
TEST_F(TrophyRoadClaimTest, TheLeaguePanelsDeveloperHookMovesTheSavedRatingBothWays) {
    Start(120);
    ASSERT_TRUE(Until(InMainMenu)) << "the start-up did not reach the main menu";
    auto* panel = Engine::Object::FindObjectOfType<MainMenu::LeaguePanelView>(true);
    ASSERT_NE(panel, nullptr);
    auto* hook = panel->GetComponent<DevTools::LeagueCheat>();
    ASSERT_NE(hook, nullptr);
    // The steps build on each other: 120 + 40 gives 160, then 160 - 25 gives 135. Waiting for each
    // saved value before the next change keeps the two from overlapping.
    for (const auto& [delta, rating] : {std::pair{40, 160}, std::pair{-25, 135}}) {
        hook->AddRating(delta);
        EXPECT_TRUE(Until([&, rating = rating] {
            return nlohmann::json::parse(profiles->Member("RealRating")).get<int>() == rating;
        })) << delta
            << ": " << profiles->Member("RealRating");
        // The client's live profile must agree with the saved document.
        EXPECT_EQ(Profile::Current()->RealRating().Value(), rating) << delta;
    }
}

TEST_F(TrophyRoadClaimTest, PastARewardTheRoadOpensByItselfAndATapClaimsAndSavesIt) {
    Start();
    ASSERT_TRUE(Until(InMainMenu)) << "the start-up did not reach the main menu";
    ASSERT_TRUE(Until(WindowShown, 30)) << "the road did not open by itself";
    ASSERT_TRUE(CanvasController::Instance()->IsMainMenuLoaded());
    ASSERT_EQ(StateAt(150), TrophyRoadRewardState::ReadyToAcquire);
    // The rating of 320 has passed 300 as well, but that reward has to wait until the one at 150
    // is claimed.
    EXPECT_EQ(StateAt(300), TrophyRoadRewardState::Unlocked) << "only the first unclaimed reward is claimable";

    // The road scrolls to the reward before the finger comes down on it.
    runtime->RunFrames(150, FrameTime);
    auto* reward = CellAt(150)->gameObject().GetComponentInChildren<RewardItemView>(true);
    ASSERT_NE(reward, nullptr);
    Engine::Selectable* claim = reward->_claimButton.Get();
    ASSERT_NE(claim, nullptr);
    ASSERT_TRUE(claim->interactable());
    Engine::PointerDriver(*runtime, FrameTime).TapOn(claim->gameObject());
    EXPECT_FALSE(claim->interactable()) << "the cell is blocked while its claim runs";
    // The gold flies into the temporary counter, shown at the old balance.
    MainMenu::FakeCoinsPanelView* counter = MainMenu::FakeCoinsPanelView::Instance();
    ASSERT_NE(counter, nullptr);
    EXPECT_TRUE(counter->IsShowing());
    EXPECT_EQ(counter->Text()->text(), "1000");
    std::vector<int> landings;
    // The first argument is the balance the counter has reached, not the size of the coin. The
    // handler is added before the 100 frames in which the landings are expected.
    MainMenu::BuyCurrencyAnimation::Instance()->CoinFlyEnded +=
        [&landings](int count, int) { landings.push_back(count); };
    runtime->RunFrames(100, FrameTime);
    // The 100 gold arrives in five landings of 20 on top of 1000, so the last one equals the new
    // balance.
    EXPECT_EQ(landings, (std::vector<int>{1020, 1040, 1060, 1080, 1100}));
    EXPECT_EQ(counter->Text()->text(), "1100");

    ASSERT_TRUE(Until([this] { return SavedClaimedRating() == 150; }, 20)) << profiles->Member("SeasonsHistory");
    EXPECT_EQ(nlohmann::json::parse(profiles->Member("Monet")).get<int>(), 1100) << "the gold is granted";
    ASSERT_TRUE(Until([] { return StateAt(150) == TrophyRoadRewardState::Acquired; }));
    // With 150 claimed, the reward at 300 becomes the first unclaimed one and moves from Unlocked
    // to ReadyToAcquire.
    EXPECT_EQ(StateAt(300), TrophyRoadRewardState::ReadyToAcquire);
}

// Three copies above what the card holds: they go, and their 60 gold flies as 40 coins into the counter.
struct ExcessCardsTest : TrophyRoadClaimTest {
    // A member rather than a local, because the handler that fills it stays subscribed after
    // StartWithSurplus returns.
    std::vector<int> landings;
    // Keeps the repeated poll from subscribing again, which would record each landing more than
    // once and break the exact count of 40.
    bool following = false;

    // The menu is up, with the coins' landings followed from the moment the flight exists.
    void StartWithSurplus() {
        // The card holds 20 copies, so 23 leave three to sell: 3 x 20 = 60 gold.
        Start(320, R"( "CardsIds": [{"Id": "200002", "Level": 0, "Count": 23}],)");
        // Subscribing inside the poll, not after it, also catches coins that land before the menu
        // counts as reached.
        ASSERT_TRUE(Until([this] {
            if (auto* flight = MainMenu::BuyCurrencyAnimation::Instance(); flight && !following) {
                flight->CoinFlyEnded += [this](int count, int) { landings.push_back(count); };
                following = true;
            }
            auto* stages = ApplicationStageController::Current();
            return stages && stages->Stage() == ApplicationStage::MainMenu && !stages->IsTransitioning();
        })) << "the start-up did not reach the main menu";
    }
    std::int32_t SavedCopies() const {
        const nlohmann::json cards = nlohmann::json::parse(profiles->Member("CardsIds"));
        for (const auto& card : cards) {
            // Accepts both key spellings, since the document starts out with Id and Count and may
            // be saved back camel-cased. A missing card gives -1, which cannot be mistaken for a
            // count of zero.
            if (card.value("id", card.value("Id", std::string())) == "200002") {
                return card.value("count", card.value("Count", -1));
            }
        }
        return -1;
    }
    std::int32_t SavedGold() const { return nlohmann::json::parse(profiles->Member("Monet")).get<int>(); }
    void ExpectPaidOnce() {
        ASSERT_TRUE(Until([this] { return SavedCopies() == 20; }, 20)) << profiles->Member("CardsIds");
        ASSERT_TRUE(Until([this] { return landings.size() >= 40U; }, 20)) << landings.size();
        // Three more seconds pass before the exact checks, so that a second payment or a 41st coin
        // would have time to show.
        runtime->RunFrames(150, FrameTime);
        EXPECT_EQ(SavedGold(), 1060);
        EXPECT_EQ(Profile::Instance()->CurrentProfile()->Monet().Value(), 1060);
        EXPECT_EQ(landings.size(), 40U) << "at most 40 coins fly";
        // Sixty gold over 40 coins is 1.5 each, while the counter shows whole numbers: the first
        // landing reads 1001 and the last the full 1060.
        EXPECT_EQ(landings.front(), 1001);
        EXPECT_EQ(landings.back(), 1060);
        EXPECT_EQ(MainMenu::FakeCoinsPanelView::Instance()->Text()->text(), "1060")
            << "the counter ends on the balance";
    }
};

TEST_F(ExcessCardsTest, SurplusCopiesAreSoldOnceAndTheirGoldFliesIntoTheCounter) {
    StartWithSurplus();
    ExpectPaidOnce();
}

TEST_F(ExcessCardsTest, ASaveThatMeetsAnotherDevicesIsResentWithoutPayingTwice) {
    // Set before the client starts, so it is in place for the saves made during start-up.
    profiles->AnswerChoice(1);
    StartWithSurplus();
    ExpectPaidOnce();
    const std::vector<ProfileRoutes::Save> saves = profiles->Saves();
    // Proves that the conflict took place. Without a refused save, the balance of 1060 would say
    // nothing about resending; a second payment would have made it 1120.
    EXPECT_TRUE(std::any_of(saves.begin(), saves.end(), [](const auto& save) { return !save.Accepted; }))
        << "a save was refused";
}

TEST_F(TrophyRoadClaimTest, ARescaleMessageBringsTheSeasonResultsThroughThePopUpQueue) {
    // A rating of 3500 lies in the 3000 to 3999 stage of LegendLeague, the one master league in
    // the test data.
    Start(3500);
    ASSERT_TRUE(Until(InMainMenu)) << "the start-up did not reach the main menu";
    std::optional<std::string> session;
    ASSERT_TRUE(Until(
        [&] {
            for (const SocketConnection& connection : backend.SocketConnections()) {
                // The socket must be open and carry the account's current session token, which
                // Bind then uses to tie the player to it.
                if (connection.Open && connection.Token == accounts->Session()) {
                    session = connection.Token;
                }
            }
            return session.has_value();
        },
        30))
        << "no push socket";
    sockets->Bind(ClaimingPlayer, *session);
    auto* view = Engine::Object::FindObjectOfType<MainMenu::SeasonResultWindowView>(true);
    ASSERT_NE(view, nullptr);
    // Hidden before the notice is delivered, so its later appearance can be put down to the
    // notice.
    EXPECT_FALSE(view->IsShown());

    // The season closed with the player in the master league: the backend leaves the rescale notice.
    inbox->Deliver(ClaimingPlayer, "game",
                   R"({"type":"rescale","eventId":"4","realRating":"3500","rescaledRating":"3000","rank":"7"})");
    ASSERT_TRUE(Until([view] { return view->IsShown(); }, 30)) << "the season results did not come";
    EXPECT_EQ(view->Data().PreviousRating, 3500);
    // The drop from 3500 to 3000 is reported as a positive 500.
    EXPECT_EQ(view->Data().RatingDelta, 500);
    EXPECT_EQ(view->Data().PreviousTopRank, 7);
    EXPECT_TRUE(view->Opened()) << "opened by the pop-up queue";
    EXPECT_TRUE(Until([this] { return inbox->Messages().empty(); }, 20)) << "the notice is deleted once applied";
}

} // namespace
} // namespace VT
