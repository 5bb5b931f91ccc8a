/*
 * Each test seeds a player's stored profile, launches the client, plays the chest opening window
 * by touch and compares what was on screen with what the backend then holds. The seed and any
 * extra assets have to be written before Launch, since the client works from them once it runs.
 * Saving takes time after a tap, so changes in the store are awaited with Until, while Play gives
 * an unwanted second harvest the time to show itself. End followed by another Launch stands for a
 * killed and restarted client: the store keeps whatever the first run saved, and no new seed is
 * set in between.
 */
#include "app/Telemetry.h"
#include "core/util/TimeUtils.h"
#include "data/profile/ChestData.h"
#include "data/records/CardServerData.h"
#include "data/registry/Identified.h"
#include "data/registry/RegistryData.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerDriver.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "menu/cards/currency/NewCardsWindow.h"
#include "menu/cards/views/CardCountViews.h"
#include "menu/cards/views/ItemBinders.h"
#include "menu/cards/views/ItemDataView.h"
#include "menu/chests/ChestHarvestWindow.h"
#include "menu/chests/ChestInfoWindow.h"
#include "menu/chests/ChestSlots.h"
#include "menu/chests/LoginRewards.h"
#include "menu/chests/RewardItems.h"
#include "menu/league/trophyroad/TrophyRoadCells.h"
#include "menu/league/trophyroad/TrophyRoadWindow.h"
#include "menu/quests/QuestChestModel.h"
#include "menu/quests/window/DailyQuestsWindow.h"
#include "menu/shell/RegisteringPanelController.h"
#include "menu/shell/widgets/TimeViews.h"
#include "platform/client/test/ChestOpeningFixture.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "testbackend/TestBackend.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace VT::ChestOpeningTesting {
namespace {

// Has to match the UserId written in the seeded profile documents below.
constexpr const char* Player = "player-1";
// The frame step for the client and for the fixture's simulated touches; the Back press in the
// quests window test uses it too, so input and frames advance at one pace.
constexpr double FrameTime = 0.02;

// The client against the test backend's profile routes, run, killed and run again on the same device.
struct ChestOpeningStartupTest : Testing::ChestOpeningFixture {
    ChestOpeningStartupTest() : ChestOpeningFixture(Player, FrameTime) {}

    // Writes the data that the tests share and leaves the launch to each test, so that a test can
    // still add assets of its own and seed its profile first.
    void SetUp() override {
        ChestOpeningFixture::SetUp();
        WriteAsset("DataContainers/Server/Currencies/gold", "CurrencyServerData", R"("Id": "gold", "PriceType": 1)");
        // The two cards differ in Rarity on purpose: 202 has 1, and the sound test expects the
        // rare page's sound for it.
        WriteAsset("DataContainers/Server/Cards/201", "CardServerData", R"("Id": "201", "Rarity": 0)");
        WriteAsset("DataContainers/Server/Cards/202", "CardServerData", R"("Id": "202", "Rarity": 1)");
        // A chest kind that gives 40 gold and no cards when it is made.
        WriteAsset(
            "DataContainers/Server/Chests/400001", "ChestServerData",
            R"("Id": "400001", "GUID": "tome_adept", "UnlockingDuration": 3600, "SoftCurrencyAmountPerLevel": [40])");
    }
};

// Two runs over one seed. The first goes as far as the result page and stops there, one tap short
// of taking the rewards; the second has to start over with equal pages and pay out a single time.
TEST_F(ChestOpeningStartupTest, AnOpeningCutOffBeforeItsLastTapReplaysTheSamePagesAfterARestartAndIsHarvestedOnce) {
    // The copies each level asks, for the cards' bars.
    WriteAsset("DataContainers/Server/UpgradeCardBalance", "CardUpgradeServerData",
               R"("CommonCount": [0, 2, 4, 10], "CommonLimit": 4, "RareCount": [0, 2, 4], "RareLimit": 3,)"
               R"( "EpicCount": [0, 2, 4], "EpicLimit": 3, "LegendaryCount": [0, 2], "LegendaryLimit": 2)");
    // The chest carries its own rewards, so the expected pages follow from this text alone.
    // OpeningChest points at it by GUID, and ChestType 0 goes with the Chests list, as 1 goes with
    // BoughtChests in the other seeds.
    profiles->SetDocument(
        R"({"UserId": "player-1", "Nickname": "Back", "Tutorial_Big_State": 3, "Monet": 1000, "Gems": 10,)"
        R"( "Chests": [{"GUID": "slot-1", "Id": "400001", "State": 2, "ChestIndex": 0, "SoftCurrencyAmount": 100,)"
        R"( "HardCurrencyAmount": 3, "Cards": [{"Id": "202", "Count": 5}, {"Id": "201", "Count": 2}]}],)"
        R"( "OpeningChest": {"ChestGUID": "slot-1", "ChestType": 0}})",
        3);
    Launch();
    // A fatal assertion inside a helper returns from that helper alone, not from the test. The
    // test therefore asks for one after Launch, Tap, TapToResult and TakeRewards, or it would run
    // on with a client in an unknown state.
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(OpeningShown()) << "the recorded chest is offered at start-up";
    const std::vector<std::string> pages = Pages();
    // One page for each reward: 3 gems, 100 gold, then the cards in the order the chest lists
    // them, 202 before 201, and the result last.
    EXPECT_EQ(pages, (std::vector<std::string>{"3", "100", "202", "201", "result"}));
    // Each card page pictures its card with the bar from no copies; each result card pictures its card, and a
    // new one glows.
    Engine::Transform* holder = Window()->_rewardHolder.Get();
    // Currency pages have neither of the two components looked for here and pass through the loop
    // unchecked; the page list above has already covered their amounts.
    for (int i = 0; i < holder->childCount(); ++i) {
        Engine::GameObject& page = holder->GetChild(i)->gameObject();
        if (auto* card = page.GetComponent<MainMenu::Lootbox::CardsRewardItem>()) {
            SCOPED_TRACE(card->Card()->Id);
            ASSERT_NE(card->_cardDataView.Get(), nullptr);
            // Compares pointers, not ids: the view has to hold the very card object of its page.
            // The cast gives both sides the same pointer type.
            EXPECT_EQ(card->_cardDataView.Get()->ItemData(), std::static_pointer_cast<Identified>(card->Card()));
            ASSERT_NE(card->_cardFillingAnimation.Get(), nullptr);
            // The seeded profile lists no cards of the player's own, so the bar starts at 0 and
            // the card counts as new.
            EXPECT_EQ(card->_cardFillingAnimation.Get()->From(), 0);
            EXPECT_GT(card->_cardFillingAnimation.Get()->To(), 0);
            EXPECT_TRUE(card->_cardFillingAnimation.Get()->IsNew());
        }
        if (auto* result = page.GetComponent<MainMenu::Lootbox::ResultRewardItem>()) {
            for (const auto& entry : result->Entries()) {
                // The result's entries are not all cards; one without this component, such as a
                // currency, is skipped.
                if (auto* card = entry.Get()->GetComponent<MainMenu::Lootbox::ResultCardItem>()) {
                    SCOPED_TRACE(card->Card()->Id);
                    EXPECT_EQ(card->_itemView.Get()->ItemData(), std::static_pointer_cast<Identified>(card->Card()));
                    auto* glow = entry.Get()->GetComponentInChildren<MainMenu::Lootbox::CardEffectsView>(true);
                    ASSERT_NE(glow, nullptr);
                    EXPECT_TRUE(glow->_cardBackGlow.Get()->gameObject().activeSelf());
                }
            }
        }
    }
    // Stops as soon as no page is queued, which leaves the chest in the window with its rewards
    // not yet taken.
    TapToResult();
    ASSERT_FALSE(HasFatalFailure());
    // Without this wait the two checks below could pass merely because a premature harvest had not
    // reached the store yet.
    Play(2.0);
    EXPECT_EQ(StoredChests("Chests"), 1U) << "nothing is harvested before the last tap";
    EXPECT_EQ(Stored("Monet"), 1000);
    End();

    Launch();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(OpeningShown()) << "the cut-off opening comes back";
    // Compared with the list taken in the first run, so rewards rolled anew or a start from the
    // page last seen would both fail here.
    EXPECT_EQ(Pages(), pages) << "from its first page, with the same rewards";
    TakeRewards();
    ASSERT_FALSE(HasFatalFailure());
    // The chest's removal and the gold, 1000 + 100 = 1100, are awaited in one condition, so the
    // checks that follow read a store in which the harvest has arrived. The gems go from 10 to 13
    // in the same way.
    ASSERT_TRUE(Until([this] { return StoredChests("Chests") == 0 && Stored("Monet") == 1100; }, 20))
        << profiles->Document();
    EXPECT_FALSE(Window()->IsOpen());
    EXPECT_EQ(Stored("Gems"), 13);
    // Guid accepts both spellings of the key and gives an empty string when the record has
    // neither, so a cleared record reads as empty.
    EXPECT_TRUE(Guid(Stored("OpeningChest")).empty()) << "the harvest clears the record";
    // Time for a repeated harvest to show: a second one would bring the gold to 1200.
    Play(3.0);
    EXPECT_EQ(Stored("Monet"), 1100) << "harvested once";
    EXPECT_FALSE(Window()->IsOpen()) << "and not offered again";
}

// The pages the player sees: those with something drawn that is not faded out.
std::vector<std::string> VisiblePages() {
    // Holds the positions of the pages among the holder's children, as text, so a page can be told
    // apart even when two show the same amount.
    std::vector<std::string> visible;
    Engine::Transform* holder = MainMenu::Lootbox::ChestHarvestWindow::Instance()->_rewardHolder.Get();
    for (int i = 0; i < holder->childCount(); ++i) {
        Engine::GameObject& page = holder->GetChild(i)->gameObject();
        bool drawn = false;
        for (Engine::Graphic* graphic : page.GetComponentsInChildren<Engine::Graphic>()) {
            // One graphic above the threshold is enough to make the page count as seen. The small
            // margin lets a fade that ends just short of zero still count as hidden.
            drawn = drawn || graphic->displayedColor().a > 0.01F;
        }
        if (drawn) {
            visible.push_back(std::to_string(i));
        }
    }
    return visible;
}

// Guards against pages drawn over one another: Pages lists whatever the window holds, seen or not,
// so this test goes by VisiblePages instead.
TEST_F(ChestOpeningStartupTest, EachTapShowsOnlyThePageItTurnedTo) {
    profiles->SetDocument(
        R"({"UserId": "player-1", "Nickname": "Back", "Tutorial_Big_State": 3, "Monet": 1000, "Gems": 10,)"
        R"( "BoughtChests": [{"GUID": "b1", "Id": "400001", "State": 2, "SoftCurrencyAmount": 100,)"
        R"( "HardCurrencyAmount": 3, "Cards": [{"Id": "202", "Count": 5}, {"Id": "201", "Count": 2}]}],)"
        R"( "OpeningChest": {"ChestGUID": "b1", "ChestType": 1}})",
        3);
    Launch();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(OpeningShown());
    ASSERT_EQ(Pages(), (std::vector<std::string>{"3", "100", "202", "201", "result"}));
    EXPECT_TRUE(VisiblePages().empty()) << "no page before the first tap";
    // Five taps for five pages: the first brings up page 0, the gems, and the fifth page 4, the
    // result. Tap plays on for 4.0 seconds, so each page has finished before the next tap, which
    // then turns the page instead of skipping its animation.
    for (int page = 0; page < 5; ++page) {
        SCOPED_TRACE(page);
        Tap();
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(VisiblePages(), (std::vector<std::string>{std::to_string(page)}));
    }
    // The result is already on screen here, so the first tap this makes is the one that takes the
    // rewards.
    TakeRewards();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Until([this] { return StoredChests("BoughtChests") == 0 && Stored("Monet") == 1100; }, 20))
        << profiles->Document();
}

// Follows a chest from a daily gift to its harvest: the claim grants it and records it as the
// opening chest, and the opening itself waits until the reward window is closed.
TEST_F(ChestOpeningStartupTest, ALoginRewardChestIsGrantedThroughTheGiftAndOpenedFromItsRecord) {
    resources.Write(
        "DataContainers/Server/LoginRewardServerData.json",
        R"({"$type": "VT.DataContainers.LoginReward.LoginRewardServerData, VT.DataContainer",)"
        R"( "ActionLengthDays": 7, "Rewards": [{"Id": "400001", "Amount": 1}, {"Id": "gold", "Amount": 50}]})");
    // The words the time-left text is put together from; the check on "Ends in 6d " further down
    // depends on them.
    resources.Write("Localization/English.json",
                    R"({"Culture": "en-US", "UI_LOGIN_REWARD_TXT_ENDS_IN": "Ends in", "TIME_HOUR": "h",)"
                    R"( "UI_PROFILE_PROFILE_TXT_TIME_DAY": "d"})");
    const auto now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
    // The tutorial ended an hour ago and the campaign lasts 7 days, so a little under 6 days and
    // 23 hours are left when the window is drawn.
    profiles->SetDocument(R"({"UserId": "player-1", "Nickname": "Back", "Tutorial_Big_State": 3, "Monet": 1000,)"
                          R"( "UnlockedLoginRewardDay": 0, "TutorialFinishingDate": ")" +
                              TimeUtils::UnixSecondsToInnerTime(now.count() - 3600) + R"("})",
                          3);
    Launch();
    ASSERT_FALSE(HasFatalFailure());
    // Filled in by the lambda while it is polled, and used after the wait has succeeded.
    MainMenu::LoginRewards::LoginRewardWindowView* view = nullptr;
    ASSERT_TRUE(Until([&view] {
        view = Engine::Object::FindObjectOfType<MainMenu::LoginRewards::LoginRewardWindowView>(true);
        return view && view->IsShown();
    })) << "the first day is offered";
    // The chest's small tile and the gold's big one, each pictured by its kind, and the campaign's time left.
    auto* window = view->gameObject().GetComponent<MainMenu::LoginRewards::LoginRewardWindowPresenter>();
    ASSERT_EQ(window->Items().size(), 2U);
    for (const auto& [day, tile] : window->Items()) {
        MainMenu::LoginRewards::LoginRewardItemView& drawn = tile.Get()->View();
        ASSERT_NE(drawn._itemView.Get()->ItemData(), nullptr);
        // The tiles count days from 1, so day 1 is the chest and day 2 the gold. The stored
        // AcquiredLoginRewardDay counts from 0, which is why claiming the first day is awaited as
        // 0 below.
        EXPECT_EQ(drawn._itemView.Get()->ItemData()->Id, day->Day() == 1 ? "400001" : "gold");
        EXPECT_EQ(drawn.transform().parent(),
                  day->Day() == 1 ? view->_smallItemHolders[0].Get() : view->_bigItemHolder.Get());
        if (day->Day() == 2) {
            ASSERT_NE(drawn._currencyCountView.Get(), nullptr);
            EXPECT_EQ(drawn._currencyCountView.Get()->ComposedText(), "<sprite=1>50");
        } else {
            ASSERT_NE(drawn._titleAndCountView.Get(), nullptr);
            EXPECT_EQ(drawn._titleAndCountView.Get()->_count, 1);
        }
    }
    auto* remain = view->gameObject().GetComponentInChildren<RemainTimeView>(true);
    ASSERT_NE(remain, nullptr);
    // Searching backwards from position 0 can match at the very start only, which makes this a
    // test of the prefix. The hours after it depend on the clock and are left out.
    EXPECT_EQ(remain->_remainText.Get()->text().rfind("Ends in 6d ", 0), 0U) << remain->_remainText.Get()->text();
    Engine::Button* claim = view->_claimButton.Get();
    Press(*claim);
    // Checked straight after the press, before the backend's answer is awaited: the button has to
    // lock on the press itself.
    EXPECT_FALSE(claim->interactable()) << "a second press sends no second claim";
    ASSERT_TRUE(
        Until([this] { return StoredChests("BoughtChests") == 1 && Stored("AcquiredLoginRewardDay") == 0; }, 20))
        << profiles->Document();
    // The wait above made sure the list has exactly one chest, so taking the first element is
    // valid.
    const nlohmann::json granted = Stored("BoughtChests")[0];
    // Read without waiting: the chest is already stored, and if its record came in a later save,
    // this check could find it missing.
    EXPECT_EQ(Guid(Stored("OpeningChest")), granted.value("GUID", std::string())) << "recorded in the grant's commit";
    Play(2.0);
    EXPECT_FALSE(Window()->IsOpen()) << "the reward window holds the pop-up queue";
    ASSERT_TRUE(view->_closeButton.Get()->activeSelf());
    Press(*view->_closeButton.Get()->GetComponent<Engine::Button>());
    ASSERT_TRUE(OpeningShown()) << "the granted chest opens once the reward window is closed";
    // The amount is settled when the chest is granted, so the test reads it from the stored chest
    // and works out the page and the final gold from it. It must be above zero, as the page list
    // below expects a gold page.
    const int gold = granted.value("SoftCurrencyAmount", 0);
    ASSERT_GT(gold, 0);
    EXPECT_EQ(Pages(), (std::vector<std::string>{std::to_string(gold), "result"})) << "the granted chest's rewards";
    TakeRewards();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Until([this, gold] { return StoredChests("BoughtChests") == 0 && Stored("Monet") == 1000 + gold; }, 20))
        << profiles->Document();
    EXPECT_TRUE(Guid(Stored("OpeningChest")).empty());
    // Taking the chest's rewards must not move the login day on.
    EXPECT_EQ(Stored("AcquiredLoginRewardDay"), 0);
    EXPECT_EQ(StoredChests("OpeningChestList"), 0U);
}

// The seed has a queue but no OpeningChest, so the client itself has to move the first entry up.
// The restart then falls on the second chest, while its result is on screen.
TEST_F(ChestOpeningStartupTest, TwoQueuedChestsOpenOneAfterTheOtherAndTheSecondSurvivesARestart) {
    profiles->SetDocument(
        R"({"UserId": "player-1", "Nickname": "Back", "Tutorial_Big_State": 3, "Monet": 1000,)"
        R"( "BoughtChests": [{"GUID": "b1", "Id": "400001", "State": 2, "SoftCurrencyAmount": 10, "Cards": []},)"
        R"( {"GUID": "b2", "Id": "400001", "State": 2, "SoftCurrencyAmount": 20, "Cards": []}],)"
        R"( "OpeningChestList": [{"ChestGUID": "b1", "ChestType": 1}, {"ChestGUID": "b2", "ChestType": 1}]})",
        3);
    Launch();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(OpeningShown()) << "the queue's first chest is moved up and offered";
    // These chests hold neither gems nor cards, so gold and result are their only pages.
    EXPECT_EQ(Pages(), (std::vector<std::string>{"10", "result"}));
    TakeRewards();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Until([this] { return Stored("Monet") == 1010; }, 20)) << profiles->Document();
    ASSERT_TRUE(OpeningShown()) << "the harvest moves up the next one";
    EXPECT_EQ(Pages(), (std::vector<std::string>{"20", "result"}));
    TapToResult();
    ASSERT_FALSE(HasFatalFailure());
    // Ends the run only after the store names b2 as the opening chest. Ending sooner could cut off
    // that save, and the restart would then test a different state.
    ASSERT_TRUE(Until([this] { return Guid(Stored("OpeningChest")) == "b2"; }, 20)) << profiles->Document();
    EXPECT_EQ(StoredChests("OpeningChestList"), 0U);
    End();

    Launch();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(OpeningShown());
    EXPECT_EQ(Pages(), (std::vector<std::string>{"20", "result"}));
    TakeRewards();
    ASSERT_FALSE(HasFatalFailure());
    // 1000 + 10 from before the restart + 20 now; paying the first chest again would overshoot
    // 1030.
    ASSERT_TRUE(Until([this] { return StoredChests("BoughtChests") == 0 && Stored("Monet") == 1030; }, 20))
        << profiles->Document();
    Play(3.0);
    EXPECT_FALSE(Window()->IsOpen());
    EXPECT_TRUE(Guid(Stored("OpeningChest")).empty());
    EXPECT_EQ(Stored("Monet"), 1030);
}

// Here the chests come from calls to the window and not from a stored record, and the second call
// arrives while the window already has the first chest.
TEST_F(ChestOpeningStartupTest, TwoChestsHandedToTheWindowInOneFrameAreBothOpenedInTurnAndEachHarvestedOnce) {
    profiles->SetDocument(
        R"({"UserId": "player-1", "Nickname": "Back", "Tutorial_Big_State": 3, "Monet": 1000,)"
        R"( "BoughtChests": [{"GUID": "b1", "Id": "400001", "State": 2, "SoftCurrencyAmount": 10, "Cards": []},)"
        R"( {"GUID": "b2", "Id": "400001", "State": 2, "SoftCurrencyAmount": 20, "Cards": []}]})",
        3);
    Launch();
    ASSERT_FALSE(HasFatalFailure());
    // With no record and no queue in the profile nothing may open by itself; otherwise the calls
    // below would not be what opens the window.
    Play(1.0);
    ASSERT_FALSE(Window()->IsOpen());
    auto profile = Profile::Current();
    Window()->Harvest(profile->GetChest("b1"), DataContainers::ChestType::Bought);
    // No frame is played between the two calls, so the window has to keep b2 aside without
    // replacing b1, whose pages are checked next.
    Window()->Harvest(profile->GetChest("b2"), DataContainers::ChestType::Bought);
    ASSERT_TRUE(OpeningShown());
    EXPECT_EQ(Pages(), (std::vector<std::string>{"10", "result"})) << "the first stays on screen";
    // The queue is saved as well as kept by the window: b1 stays the opening chest, and b2 waits
    // in the list behind it.
    ASSERT_TRUE(Until([this] { return StoredChests("OpeningChestList") == 1; }, 20)) << profiles->Document();
    EXPECT_EQ(Guid(Stored("OpeningChest")), "b1");
    EXPECT_EQ(Guid(Stored("OpeningChestList")[0]), "b2");
    TakeRewards();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Until([this] { return Stored("Monet") == 1010; }, 20)) << profiles->Document();
    ASSERT_TRUE(OpeningShown()) << "the second comes after the first";
    EXPECT_EQ(Pages(), (std::vector<std::string>{"20", "result"}));
    TakeRewards();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Until([this] { return StoredChests("BoughtChests") == 0 && Stored("Monet") == 1030; }, 20))
        << profiles->Document();
    Play(3.0);
    EXPECT_EQ(Stored("Monet"), 1030) << "each harvested once";
    EXPECT_FALSE(Window()->IsOpen());
    EXPECT_TRUE(Guid(Stored("OpeningChest")).empty());
    EXPECT_EQ(StoredChests("OpeningChestList"), 0U);
}

TEST_F(ChestOpeningStartupTest, AChestOpenedOfflineIsOnlyRecordedAndOpensFromItsFirstPageOnceTheConnectionReturns) {
    profiles->SetDocument(
        R"({"UserId": "player-1", "Nickname": "Back", "Tutorial_Big_State": 3, "Monet": 1000,)"
        R"( "BoughtChests": [{"GUID": "b1", "Id": "400001", "State": 2, "SoftCurrencyAmount": 30, "Cards": []}]})",
        3);
    Launch();
    ASSERT_FALSE(HasFatalFailure());
    // A missing environment or telemetry counts as offline, so this can be polled from the first
    // frame on.
    const auto online = [] {
        EnvironmentSingleton* environment = EnvironmentSingleton::InstanceObservation().Value();
        Telemetry* telemetry = environment ? environment->Telemetry() : nullptr;
        return telemetry && telemetry->IsConnectionFine();
    };
    // Being online has to be seen first. Otherwise the wait for the lost connection below could be
    // met by a client that had not finished its first check.
    ASSERT_TRUE(Until(online, 20));
    // The connection check fails from now on, so the client counts itself offline.
    BackendFault down;
    // The fault stays until ClearFaults is called, so the client stays offline however often it
    // repeats its check.
    down.Status = 503;
    down.Times = 0;
    backend.InjectFault("GET", "/generate_204", down);
    ASSERT_TRUE(Until([&online] { return !online(); }, 30)) << "the client notices the lost connection";
    Window()->Harvest(Profile::Current()->GetChest("b1"), DataContainers::ChestType::Bought);
    // Looks at the client's own profile and not at the store, as the record has to be made while
    // the client counts as offline.
    ASSERT_TRUE(Until([] { return Profile::Current()->OpeningChest().GUID == "b1"; }, 10)) << "recorded";
    Play(3.0);
    EXPECT_FALSE(Window()->IsOpen()) << "nothing is shown offline";
    EXPECT_EQ(Stored("Monet"), 1000);
    backend.ClearFaults();
    // Harvest is not called again: the record alone has to bring the window up.
    ASSERT_TRUE(OpeningShown()) << "offered once the connection returns";
    EXPECT_EQ(Pages(), (std::vector<std::string>{"30", "result"}));
    TakeRewards();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Until([this] { return StoredChests("BoughtChests") == 0 && Stored("Monet") == 1030; }, 20))
        << profiles->Document();
    Play(3.0);
    EXPECT_EQ(Stored("Monet"), 1030) << "harvested once";
    EXPECT_TRUE(Guid(Stored("OpeningChest")).empty());
    EXPECT_FALSE(Window()->IsOpen());
}

TEST_F(ChestOpeningStartupTest, AGemUnlockIsSavedWithItsOpeningRecordSurvivesARestartAndIsPaidOnce) {
    // Sets the price of opening early: 2 gems for every ten minutes left. With 1800 seconds left
    // that is 3 times 2 = 6 gems, and the seconds that pass before the press must not change it.
    WriteAsset("DataContainers/Server/ChestControllerData", "ChestControllerData",
               R"("CycleNeedKeyCount": 4, "EarlyOpenCurrencyAmountPerTenMinutes": 2, "KillsNeedCount": 3)");
    const auto now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    // Half of its hour is left: 6 gems to open it now.
    profiles->SetDocument(
        R"({"UserId": "player-1", "Nickname": "Back", "Tutorial_Big_State": 3, "Monet": 1000, "Gems": 20,)"
        R"( "Chests": [{"GUID": "slot-1", "Id": "400001", "State": 1, "ChestIndex": 0, "KeysCount": 4,)"
        R"( "SoftCurrencyAmount": 100, "Cards": [], "AcquiredAt": ")" +
            TimeUtils::UnixSecondsToInnerTime(now - 1800) + R"(", "UnlockedAt": ")" +
            TimeUtils::UnixSecondsToInnerTime(now + 1800) + R"("}]})",
        3);
    Launch();
    ASSERT_FALSE(HasFatalFailure());
    MainMenu::Lootbox::LootboxView* slot = nullptr;
    ASSERT_TRUE(Until([&slot] {
        for (auto* view : Engine::Object::FindObjectsOfType<MainMenu::Lootbox::LootboxView>(true)) {
            // Waits for the look as well as the name, since the slot object can exist before the
            // chest is shown on it.
            if (view->gameObject().name() == "ChestSlot0" && view->Look() == MainMenu::Lootbox::ViewState::Acquired) {
                slot = view;
            }
        }
        return slot != nullptr;
    })) << "the chest shows on its slot, unlocking";
    // Tap does this by itself; here the slot's handler is called directly, so the test has to do
    // it.
    KeepSocketAlive();
    slot->ButtonPressed();
    MainMenu::Lootbox::ChestInfoWindow* info = MainMenu::Lootbox::ChestInfoWindow::Instance();
    ASSERT_TRUE(Until([info] { return info->IsOpen(); }, 5)) << "a tap on the unlocking slot offers opening now";
    // The button's own handler: the window's reward texts lie over the button, so a finger at its middle
    // does not reach it.
    info->_buttons.Get()->UnlockClicked();
    // The unlock, its payment and the opening record are saved together.
    ASSERT_TRUE(Until([this] { return Guid(Stored("OpeningChest")) == "slot-1"; }, 20)) << profiles->Document();
    // 20 - 6 = 14. This and the state are read once, without waiting, so a payment or unlock saved
    // later than the opening record would fail here.
    EXPECT_EQ(Stored("Gems"), 14);
    EXPECT_EQ(Stored("Chests")[0].value("State", 0), 2);
    ASSERT_TRUE(OpeningShown()) << "the unlocked chest opens at once";
    End();

    Launch();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(OpeningShown()) << "the paid chest is offered again after the restart";
    EXPECT_EQ(Window()->ChestObservation().Value()->GUID, "slot-1");
    EXPECT_EQ(Pages(), (std::vector<std::string>{"100", "result"}));
    TakeRewards();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Until([this] { return StoredChests("Chests") == 0 && Stored("Monet") == 1100; }, 20))
        << profiles->Document();
    Play(3.0);
    // Paying again after the restart would leave 8 gems.
    EXPECT_EQ(Stored("Gems"), 14) << "paid once";
    EXPECT_EQ(Stored("Monet"), 1100) << "harvested once";
    EXPECT_FALSE(Window()->IsOpen());
}

// The object under a finger at the middle of that object: what draws topmost there and takes the touch.
Engine::GameObject* TopmostOver(const Engine::GameObject& target) {
    // Without an event system nothing can take a touch. The null returned then, or when nothing is
    // hit, counts as outside any window in Within.
    Engine::EventSystem* events = Engine::EventSystem::current();
    if (!events) {
        return nullptr;
    }
    Engine::PointerEventData data;
    data.position = Engine::PointerDriver::ScreenPointOf(target);
    std::vector<Engine::RaycastResult> results;
    events->RaycastAll(data, results);
    // Takes the first hit as the topmost one, so it relies on RaycastAll listing the hits from
    // front to back.
    return results.empty() ? nullptr : results.front().gameObject.Get();
}

// Climbs from the object through its parents until it meets the root. The root counts as within
// itself, and a null object is within nothing.
bool Within(const Engine::GameObject* object, const Engine::GameObject& root) {
    for (const Engine::Transform* node = object ? &object->transform() : nullptr; node; node = node->parent()) {
        if (node == &root.transform()) {
            return true;
        }
    }
    return false;
}

// Being open is not enough for a window raised from another one: it also has to lie on top and
// receive the touch. The test checks this with a raycast at the tap area, first for the chest
// window and then for the new cards.
TEST_F(ChestOpeningStartupTest, AChestAndCardsHandedOutFromTheQuestsWindowComeOverItAndTakeItsTaps) {
    profiles->SetDocument(R"({"UserId": "player-1", "Nickname": "Back", "Tutorial_Big_State": 3, "Monet": 1000,)"
                          R"( "QuestChest": {"GUID": "q1", "Id": "400001", "State": 2, "SoftCurrencyAmount": 40,)"
                          R"( "Cards": [{"Id": "202", "Count": 1}]}})",
                          3);
    Launch();
    ASSERT_FALSE(HasFatalFailure());
    MainMenu::DailyQuestsWindow* quests = MainMenu::DailyQuestsWindow::Instance();
    ASSERT_NE(quests, nullptr);
    quests->Open();
    Play(1.0);
    ASSERT_TRUE(quests->Opened());
    Engine::GameObject& questsObject = quests->gameObject();
    ASSERT_NE(quests->_questChestModel.Get(), nullptr);
    // The quests window's chest, as its claim button hands it out.
    quests->_questChestModel.Get()->OnClick();
    ASSERT_TRUE(OpeningShown()) << "the quest chest opens";
    EXPECT_EQ(Window()->ChestType(), DataContainers::ChestType::Quest);
    Engine::GameObject* top = TopmostOver(Window()->_content.Get()->transform().Find("TapArea")->gameObject());
    EXPECT_TRUE(Within(top, Window()->gameObject())) << "under the finger: " << (top ? top->name() : "nothing");
    EXPECT_FALSE(Within(top, questsObject));
    TakeRewards();
    ASSERT_FALSE(HasFatalFailure());
    // The quest chest's 40 gold on top of 1000.
    ASSERT_TRUE(Until([this] { return Stored("Monet") == 1040; }, 20)) << profiles->Document();
    EXPECT_TRUE(quests->Opened()) << "the quests window is still there beneath";

    // The cards of a quest's claim, in the new-cards window: over the quests window, and the top of the window
    // stack, so Back closes it and leaves the quests window.
    MainMenu::NewCardsWindow* cards = MainMenu::NewCardsWindow::Instance();
    ASSERT_NE(cards, nullptr);
    cards->SetData({{RegistryData::GetDataById<DataContainers::CardServerData>("202"), 2}});
    cards->ShowWindow();
    Play(1.0);
    ASSERT_TRUE(cards->IsOpen);
    Engine::Transform* cardsTap = cards->transform().Find("Content/TapArea");
    ASSERT_NE(cardsTap, nullptr);
    top = TopmostOver(cardsTap->gameObject());
    EXPECT_TRUE(Within(top, cards->gameObject())) << "under the finger: " << (top ? top->name() : "nothing");
    Shell::RegisteringPanelController* registry = Shell::RegisteringPanelController::Instance();
    ASSERT_NE(registry, nullptr);
    // The cast turns the window into the interface pointer the registry holds, so that both sides
    // of the comparison have the same type.
    EXPECT_EQ(registry->CurrentWindow(), static_cast<Shell::IRegisteringWindow*>(cards));
    Engine::PointerDriver(*runtime, FrameTime).PressBack();
    Play(1.0);
    EXPECT_FALSE(cards->IsOpen) << "Back stops at the cards";
    EXPECT_TRUE(quests->Opened()) << "and leaves the quests window";
}

// Counts sounds by event name in the audio recorder. The counts run on through the whole test, so
// a sound that comes back with each page is compared with its count before the tap, and a one-time
// sound with a fixed number.
TEST_F(ChestOpeningStartupTest, TheOpeningsMomentsAndPagesSoundThroughTheClientsOwnSoundTable) {
    profiles->SetDocument(R"({"UserId": "player-1", "Nickname": "Back", "Tutorial_Big_State": 3, "Monet": 1000,)"
                          R"( "BoughtChests": [{"GUID": "b1", "Id": "400001", "State": 2, "SoftCurrencyAmount": 10,)"
                          R"( "HardCurrencyAmount": 2, "Cards": [{"Id": "202", "Count": 1}]}],)"
                          R"( "OpeningChest": {"ChestGUID": "b1", "ChestType": 1}})",
                          3);
    Launch();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(OpeningShown());
    const Engine::AudioRecorder& sounds = Engine::AudioSystem::Recorder();
    auto played = [&sounds](const std::string& id) { return sounds.Played("event:/SOUND/base/" + id); };
    EXPECT_EQ(played("tome_spawn"), 1);
    EXPECT_EQ(played("tome_idle_loop"), 1) << "the open tome hums";
    // Each page by what it shows, and the turn to it; the last turn, to the result, sounds as a review.
    const struct {
        const char* page;
        const char* turn;
    } pages[] = {{"tome_turnover_gems", "tome_page_turn"},
                 {"tome_turnover_gold", "tome_page_turn"},
                 {"tome_turnover_rare", "tome_page_turn"},
                 {nullptr, "tome_review"}};
    for (const auto& page : pages) {
        SCOPED_TRACE(page.turn);
        // The page turn sounds on three of the four taps, so its total grows from 1 to 3 and only
        // the step of one can be checked alike for every row.
        const int before = played(page.turn);
        Tap();
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(played(page.turn), before + 1);
        if (page.page) {
            EXPECT_EQ(played(page.page), 1);
        }
    }
    // The result is on screen but its rewards are not taken, so the harvest must still be silent.
    EXPECT_EQ(played("tome_harvested"), 0);
    TakeRewards();
    ASSERT_FALSE(HasFatalFailure());
    Play(1.0);
    EXPECT_EQ(played("tome_harvested"), 1);
    EXPECT_EQ(played("tome_closed"), 1);
    EXPECT_EQ(played("tome_boosted"), 0) << "a bought chest is no slot chest";
    EXPECT_EQ(played("tome_amulet_harvested"), 0) << "nor the amulet tome";
    EXPECT_EQ(sounds.Count(Engine::AudioRecord::Kind::Stopped, "event:/SOUND/base/tome_idle_loop"), 1)
        << "the hum stops with the window";
}

// A road with a tome at 150 in the first standard league; the player stands at 320 with nothing claimed, so
// the road opens by itself at the tome.
struct TrophyRoadTomeTest : ChestOpeningStartupTest {
    // The base's set-up comes first, as the road's reward refers to chest kind 400001, which is
    // written there.
    void SetUp() override {
        ChestOpeningStartupTest::SetUp();
        const std::string leagues = "DataContainers/Server/TrophyRoad/Leagues/";
        const std::string league = "TrophyRoad.NewLeagueServerData";
        WriteAsset(leagues + "tutorial", league,
                   R"("GUID": "TutorialLeague", "Number": 0, "Stages": [{"X1": 10, "X2": 99}])");
        // The second stage begins at 150, exactly where the tome stands.
        WriteAsset(leagues + "adept", league,
                   R"("GUID": "AdeptLeague", "Number": 1, "Stages": [{"X1": 100, "X2": 149}, {"X1": 150, "X2": 199}])");
        WriteAsset(leagues + "silver", league,
                   R"("GUID": "SilverLeague", "Number": 2, "Stages": [{"X1": 300, "X2": 399}])");
        // Ties the leagues together by reference to the assets written above, and attaches the
        // reward to its league by GUID, so those paths and GUIDs have to stay in step.
        WriteAsset("DataContainers/Server/TrophyRoad/TrophyRoadServerData", "TrophyRoad.TrophyRoadServerData",
                   R"("BackgroundMapQueue": [0, 1, 2],
                 "TutorialLeague": {"$ref": "DataContainers/Server/TrophyRoad/Leagues/tutorial"},
                 "StandartLeagues": [{"$ref": "DataContainers/Server/TrophyRoad/Leagues/adept"},
                                     {"$ref": "DataContainers/Server/TrophyRoad/Leagues/silver"}],
                 "MasterLeagues": [],
                 "LeagueRewards": [
                     {"LeagueGUID": "AdeptLeague", "Rewards": [{"X": 150, "Id": "400001", "Type": 3, "Amount": 1}]}])");
        // The tome can be claimed because 150 lies above the last claimed rating, 0, and below the
        // player's 320. CurrentSeasonId has to name the entry in the history that holds the
        // claimed rating.
        profiles->SetDocument(R"({"UserId": "player-1", "Nickname": "Back", "Tutorial_Big_State": 3, "Monet": 1000,)"
                              R"( "RealRating": 320, "TrophyRoadRating": 320, "CurrentSeasonId": "s1",)"
                              R"( "SeasonsHistory": [{"Id": "s1", "LastAcquiredRewardRating": 0}]})",
                              3);
    }
    // Finds the cell by its reward's place on the road, passing over cells with no item, no reward
    // or not active on screen. It searches afresh on every call and gives null when the tome is
    // not shown.
    static MainMenu::TrophyRoadItemPresenter* TomeCell() {
        for (auto* cell : Engine::Object::FindObjectsOfType<MainMenu::TrophyRoadItemPresenter>(true)) {
            MainMenu::TrophyItem item = cell->GetData();
            if (item && item->GetRewardData() && item->GetRewardData()->GetX() == 150 &&
                cell->gameObject().activeInHierarchy()) {
                return cell;
            }
        }
        return nullptr;
    }
    // Reads either spelling of the keys, as the seed and a saved profile may differ in it. A
    // missing season or rating gives -1, which cannot be mistaken for the seeded 0 or a claim at
    // 150.
    std::int32_t SavedClaimedRating() const {
        for (const auto& season : Stored("SeasonsHistory")) {
            if (season.value("id", season.value("Id", std::string())) == "s1") {
                return season.value("lastAcquiredRewardRating", season.value("LastAcquiredRewardRating", -1));
            }
        }
        return -1;
    }
};

// The claim has to do three things in the store: move the claimed rating from 0 to 150, add the
// chest and record it as the opening one. The opening then runs as for any bought chest.
TEST_F(TrophyRoadTomeTest, ATomeClaimedOnTheRoadOpensInTheOpeningWindowAndIsCreditedOnce) {
    Launch();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Until(
        [] {
            auto* view = Engine::Object::FindObjectOfType<MainMenu::TrophyRoadWindowView>(true);
            return view && view->IsShown() && TomeCell();
        },
        30))
        << "the road did not open at the tome";
    // Lets the road settle before the cell is looked up again and its button pressed by touch.
    Play(3.0);
    auto* reward = TomeCell()->gameObject().GetComponentInChildren<MainMenu::RewardItemView>(true);
    ASSERT_NE(reward, nullptr);
    Engine::Button* claim = reward->_claimButton.Get();
    ASSERT_NE(claim, nullptr);
    ASSERT_TRUE(claim->interactable());
    Press(*claim);
    ASSERT_TRUE(Until([this] { return SavedClaimedRating() == 150 && StoredChests("BoughtChests") == 1; }, 20))
        << profiles->Document();
    const nlohmann::json granted = Stored("BoughtChests")[0];
    EXPECT_EQ(granted.value("Id", granted.value("id", std::string())), "400001");
    EXPECT_EQ(Guid(Stored("OpeningChest")), granted.value("GUID", granted.value("guid", std::string())))
        << "recorded as the opening chest with its grant";
    const int gold = granted.value("SoftCurrencyAmount", granted.value("softCurrencyAmount", 0));
    ASSERT_GT(gold, 0);
    ASSERT_TRUE(OpeningShown()) << "the claimed tome opens";
    EXPECT_EQ(Pages(), (std::vector<std::string>{std::to_string(gold), "result"}));
    TakeRewards();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Until([this, gold] { return StoredChests("BoughtChests") == 0 && Stored("Monet") == 1000 + gold; }, 20))
        << profiles->Document();
    EXPECT_TRUE(Guid(Stored("OpeningChest")).empty());
    Play(3.0);
    // A second credit would add the chest's gold once more.
    EXPECT_EQ(Stored("Monet"), 1000 + gold) << "credited once";
    EXPECT_FALSE(Window()->IsOpen()) << "and not offered again";
}

} // namespace
} // namespace VT::ChestOpeningTesting
