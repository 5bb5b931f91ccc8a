/*
 * Checks how a chest whose opening was recorded but not finished is offered again through the
 * popup queue. A test writes the record into the profile, builds the menu, then hands out turns by
 * hand with popups->Turn() and watches the harvest window and the recovery's Opened(), which holds
 * the queue while true. Harvests, stale records and restored connections are then followed by
 * counting the turns asked for. The profile has to be filled before Start, because the first offer
 * is made while the menu comes up.
 */
#include "menu/chests/test/ChestsTesting.h"

#include "profile/operations/ChestOperations.h"
#include "profile/operations/ChestSlotOperations.h"

#include <functional>
#include <string>

namespace VT::MainMenu::Lootbox::Testing {
namespace {

using DataContainers::ChestType;

// A profile whose chests were recorded for opening before the menu came up.
struct CheckContinueChestHarvestTest : ChestsFixture {
    CheckContinueChestHarvest* check = nullptr;
    ChestHarvestWindow* window = nullptr;

    // An empty `opening` with a filled queue stands for a profile where no chest has been moved up
    // yet. The queue is emplaced even when nothing is queued, so the profile then gets an empty
    // list and not an absent one. Chests are added to the profile separately; a guid recorded here
    // without one is a stale record.
    void Record(const std::string& opening, std::vector<std::string> queued = {}) {
        record.OpeningChest.GUID = opening;
        record.OpeningChest.Type = ChestType::Bought;
        auto& list = record.OpeningChestList.emplace();
        for (const auto& guid : queued) {
            list.emplace_back().GUID = guid;
            list.back().Type = ChestType::Bought;
        }
        profile->UpdateFrom(record);
    }
    // Both pointers are looked up only after Menu() has built the components. The frames settled
    // here let the start-up check ask for its turn, so Turns() can be read straight after.
    void Start() {
        Menu();
        check = CheckContinueChestHarvest::Instance();
        window = ChestHarvestWindow::Instance();
        Settle(2);
    }
    // Plays the opening on screen to the end: every page, then the tap that takes the rewards.
    void TakeRewards() {
        // The first second lets the opening come up before it is tapped. Four seconds follow each
        // tap so that its page can play out, and the limit of ten taps makes an opening that does
        // not end fail its test instead of hanging it.
        Seconds(1.0);
        for (int tap = 0; tap < 10 && window->ChestObservation().Value(); ++tap) {
            window->OnClick();
            Seconds(4.0);
        }
        Settle();
    }
    // Counts the turns asked for since the test began, not those still waiting: a turn already
    // given stays in Added. Tests therefore expect 2 after a second offer, even when the first has
    // long been served.
    std::size_t Turns() const { return popups->Added.size(); }
};

// The amounts 2 and 30 bring one page each and the result page follows, which makes three. The
// window has to show the recorded type, and a replay must send no new SetOpeningChestId, since the
// record it plays from is already in the profile.
TEST_F(CheckContinueChestHarvestTest, ARecordedChestIsOfferedOnceAtStartUpAndPlaysFromItsFirstPage) {
    AddBoughtChest(Chest("a", 2, 30, {}));
    Record("a");
    Start();
    ASSERT_EQ(Turns(), 1U);
    EXPECT_EQ(popups->Added[0]->Priority(), Shell::Priority::CheckContinueChestHarvest);
    EXPECT_EQ(static_cast<int>(popups->Added[0]->Priority()), 5);
    popups->Turn();
    Frames(1);
    ASSERT_TRUE(window->IsOpen());
    EXPECT_EQ(window->ChestObservation().Value()->GUID, "a");
    EXPECT_EQ(window->ChestType(), ChestType::Bought) << "the recorded type";
    EXPECT_EQ(window->QueuedPages(), 3U) << "gems, gold, result";
    EXPECT_TRUE(Executed<Requests::SetOpeningChestId>().empty()) << "a replay is not recorded again";
    EXPECT_TRUE(check->Opened()) << "the turn lasts until the opening ends";
    TakeRewards();
    EXPECT_FALSE(check->Opened());
}

// Being offline only puts the offer off: the record stays in the profile, and the change of the
// internet status to Yes is what asks for the turn.
TEST_F(CheckContinueChestHarvestTest, OfflineNothingIsOfferedUntilTheInternetComesBack) {
    internet.StatusValue.Value(ConnectionStatus::No);
    AddBoughtChest(Chest("a", 2, 0, {}));
    Record("a");
    Start();
    EXPECT_EQ(Turns(), 0U);
    internet.StatusValue.Value(ConnectionStatus::Yes);
    Frames(2);
    EXPECT_EQ(Turns(), 1U);
}

// The connection is lost between asking for the turn and getting it. The turn must end at once, or
// the popups behind it would wait for a window that does not open. The record survives, so coming
// back online asks for a second turn, and that one shows the chest.
TEST_F(CheckContinueChestHarvestTest, ATurnThatCannotShowItsChestReleasesTheQueueAndTheChestComesBackOnline) {
    AddBoughtChest(Chest("a", 2, 0, {}));
    Record("a");
    Start();
    ASSERT_EQ(Turns(), 1U);
    internet.StatusValue.Value(ConnectionStatus::No);
    popups->Turn();
    EXPECT_FALSE(window->IsOpen());
    EXPECT_FALSE(check->Opened()) << "the queue goes on at once";
    internet.StatusValue.Value(ConnectionStatus::Yes);
    Frames(2);
    ASSERT_EQ(Turns(), 2U);
    popups->Turn();
    EXPECT_TRUE(window->IsOpen());
}

// No chest is recorded as opening, so start-up itself moves \"a\" up from the queue. Harvesting
// \"a\" moves \"b\" up and asks for turn 2; after both, two harvest requests have run and neither
// chest is left in the profile.
TEST_F(CheckContinueChestHarvestTest, QueuedChestsAreMovedUpOneAfterAnotherAsEachIsHarvested) {
    AddBoughtChest(Chest("a", 2, 0, {}));
    AddBoughtChest(Chest("b", 3, 0, {}));
    Record("", {"a", "b"});
    Start();
    EXPECT_EQ(profile->OpeningChest().GUID, "a");
    ASSERT_EQ(Turns(), 1U);
    popups->Turn();
    TakeRewards();
    EXPECT_EQ(profile->OpeningChest().GUID, "b") << "the harvest report moved up the next";
    ASSERT_EQ(Turns(), 2U);
    popups->Turn();
    Frames(1);
    EXPECT_EQ(window->ChestObservation().Value()->GUID, "b");
    TakeRewards();
    EXPECT_EQ(Executed<Requests::PlayerHarvestChestRequest>().size(), 2U);
    EXPECT_EQ(ProfileChest("a"), nullptr);
    EXPECT_EQ(ProfileChest("b"), nullptr);
}

TEST_F(CheckContinueChestHarvestTest, ATurnThatComesWhileTheLastOpeningStillClosesOpensItsChestWhenTheCloseEnds) {
    AddBoughtChest(Chest("a", 2, 0, {}));
    AddBoughtChest(Chest("b", 3, 0, {}));
    Record("", {"a", "b"});
    Start();
    ASSERT_TRUE(popups->Turn());
    Seconds(1.0);
    // TakeRewards would wait until the chest has left the window. This loop stops as soon as no
    // pages are left, so the single tap after it starts the close and the test can go on while the
    // window is still closing.
    for (int tap = 0; tap < 10 && window->QueuedPages() > 0; ++tap) {
        window->OnClick();
        Seconds(4.0);
    }
    window->OnClick();
    // The harvest is applied, the next chest moved up and queued, and its turn given, all within the close.
    Settle(2);
    ASSERT_EQ(Turns(), 2U);
    ASSERT_TRUE(window->IsOpen() && !window->ChestObservation().Value()) << "the close of a still runs";
    ASSERT_TRUE(popups->Turn());
    Seconds(1.0);
    ASSERT_NE(window->ChestObservation().Value(), nullptr) << "the queue would be held with nothing on screen";
    EXPECT_EQ(window->ChestObservation().Value()->GUID, "b");
    EXPECT_TRUE(check->Opened());
    TakeRewards();
    EXPECT_FALSE(check->Opened());
    EXPECT_EQ(ProfileChest("b"), nullptr);
}

// \"gone\" has no chest in the profile, so its turn logs an error and ends without holding the
// queue. The record is cleared by a request, which is why \"b\" is looked for only after settling;
// moving it up asks for the second turn.
TEST_F(CheckContinueChestHarvestTest, AStaleRecordIsLoggedClearedAndTheNextMovedUp) {
    AddBoughtChest(Chest("b", 3, 0, {}));
    Record("gone", {"b"});
    Start();
    ASSERT_EQ(Turns(), 1U);
    popups->Turn();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "GAME_LOG: Cannot find tome with guid: gone"));
    EXPECT_FALSE(check->Opened());
    Settle();
    EXPECT_EQ(profile->OpeningChest().GUID, "b");
    EXPECT_EQ(Turns(), 2U);
}

// With nothing to move up, the count has to stay at 1. A further turn here would find the same
// empty record and could go on asking without end.
TEST_F(CheckContinueChestHarvestTest, AStaleRecordWithNothingQueuedIsClearedAndAsksForNoFurtherTurn) {
    Record("gone");
    Start();
    ASSERT_EQ(Turns(), 1U);
    popups->Turn();
    Settle();
    EXPECT_TRUE(profile->OpeningChest().GUID.empty());
    EXPECT_EQ(Turns(), 1U) << "moving up from an empty queue fails quietly";
}

// The opening is begun on the window directly, without a turn. The turn that comes meanwhile
// cannot show a chest of its own, so it stays open beside the running opening and is released when
// that one ends.
TEST_F(CheckContinueChestHarvestTest, ATurnWhileTheWindowShowsAnotherChestEndsWithThatOpening) {
    AddBoughtChest(Chest("a", 2, 0, {}));
    Start();
    window->Harvest(ProfileChest("a"), ChestType::Bought);
    Settle(1);
    check->CheckOpeningChest();
    ASSERT_EQ(Turns(), 1U);
    popups->Turn();
    EXPECT_TRUE(check->Opened());
    TakeRewards();
    EXPECT_FALSE(check->Opened());
}

// Both the recovery's own instance and the shop's IChestHarvestWindow must still point to the
// first component after the second is destroyed. The frame after Destroy lets its teardown run,
// which is when a careless one would clear them. IsOpen then follows the window, even for an
// opening the recovery did not start.
TEST_F(CheckContinueChestHarvestTest, ASecondRecoveryIsRefusedAndTheShopAsksTheOneThatRegistered) {
    Start();
    EXPECT_EQ(Shell::IChestHarvestWindow::Instance(), check);
    EXPECT_FALSE(check->IsOpen()) << "no opening on screen";
    Engine::GameObject& other = Engine::GameObject::Create("Second");
    other.AddComponent<CheckContinueChestHarvest>();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Duplicate instance of CheckContinueChestHarvest singleton!"));
    Engine::Object::Destroy(&other);
    Frames(1);
    EXPECT_EQ(CheckContinueChestHarvest::Instance(), check) << "the refused one takes nothing with it";
    EXPECT_EQ(Shell::IChestHarvestWindow::Instance(), check);
    AddBoughtChest(Chest("a", 2, 0, {}));
    window->Harvest(ProfileChest("a"), ChestType::Bought);
    Settle(1);
    EXPECT_TRUE(check->IsOpen());
}

// The services' health and connection, set by hand.
struct FakeServicesHealth final : IServicesHealthProbe {
    ObservableValue<ITelemetryService*>& TelemetryService() override { return _service; }
    IReadOnlyObservable<std::shared_ptr<const AggregateException>>& LastProbeErrors() override { return _errors; }
    IReadOnlyObservable<bool>& IsProbingNow() override { return _probing; }
    void Probe() override {}
    IReadOnlyObservable<ServicesStatus>& Status() override { return StatusValue; }
    IReadOnlyObservable<std::string>& MaintenanceStartTime() override { return _start; }
    IReadOnlyObservable<std::int64_t>& MaintenanceDurationSeconds() override { return _duration; }
    IReadOnlyObservable<std::string>& MaintenanceReason() override { return _reason; }
    ObservableServicesStatus StatusValue{ServicesStatus::Online};

private:
    ObservableValue<ITelemetryService*> _service{nullptr};
    ObservableAggregateException _errors{nullptr};
    ObservableBoolean _probing{false};
    ObservableString _start{""};
    ObservableLong _duration{0};
    ObservableString _reason{""};
};

struct FakeServicesConnection final : IServicesConnectionListener {
    IReadOnlyObservable<ConnectionStatus>& Status() override { return StatusValue; }
    ObservableConnectionStatus StatusValue{ConnectionStatus::No};
};

// Walks one menu through a chain of status changes, where every step starts from the state the one
// before left. `offered` is the number of new turns a step asks for: services coming online or
// connecting give 1 with internet and 0 without it, and the return of the internet gives 1 by
// itself.
TEST_F(CheckContinueChestHarvestTest, ServicesComingBackOfferTheChestOnlyWhileTheInternetIsFine) {
    FakeServicesHealth health;
    FakeServicesConnection connection;
    Telemetry* telemetry = EnvironmentSingleton::InstanceObservation().Value()->Telemetry();
    telemetry->ServicesHealthProbe.Value(&health);
    telemetry->ServicesConnectionListener.Value(&connection);
    // A record of no chest: each turn ends at once, so every offer shows as its own turn.
    Record("gone");
    Start();
    // Uses up the turn of start-up, since a turn still waiting would serve the first offer of the
    // table and hide it.
    popups->Turn();
    const struct {
        const char* step;
        std::function<void()> apply;
        std::size_t offered;
    } steps[] = {
        {"services into maintenance", [&] { health.StatusValue.Value(ServicesStatus::Maintenance); }, 0},
        {"services online again", [&] { health.StatusValue.Value(ServicesStatus::Online); }, 1},
        {"services connected", [&] { connection.StatusValue.Value(ConnectionStatus::Yes); }, 1},
        {"services disconnected", [&] { connection.StatusValue.Value(ConnectionStatus::No); }, 0},
        {"internet lost", [&] { internet.StatusValue.Value(ConnectionStatus::No); }, 0},
        {"offline: internet being checked", [&] { internet.StatusValue.Value(ConnectionStatus::Checking); }, 0},
        {"offline: internet lost again", [&] { internet.StatusValue.Value(ConnectionStatus::No); }, 0},
        {"offline: services into maintenance", [&] { health.StatusValue.Value(ServicesStatus::Maintenance); }, 0},
        {"offline: services online again", [&] { health.StatusValue.Value(ServicesStatus::Online); }, 0},
        {"offline: services connected", [&] { connection.StatusValue.Value(ConnectionStatus::Yes); }, 0},
        {"internet back", [&] { internet.StatusValue.Value(ConnectionStatus::Yes); }, 1},
    };
    for (const auto& step : steps) {
        const std::size_t before = Turns();
        step.apply();
        Frames(1);
        EXPECT_EQ(Turns() - before, step.offered) << step.step;
        // Turns are drained after each step for the same reason: a leftover one would make the
        // next expected 1 come out as 0.
        while (popups->Turn()) {
        }
    }
    // The telemetry outlives this test and holds plain pointers to the two local fakes, so they
    // are taken out before those go.
    telemetry->ServicesHealthProbe.Value(nullptr);
    telemetry->ServicesConnectionListener.Value(nullptr);
}

// Several statuses changing together must not pile up turns. A change is served by the turn
// already waiting, or by the one now running, so the count stays at 1 through both reconnects. It
// reaches 2 only when the harvest of \"a\" moves \"b\" up, and the last Turn() finds the queue
// empty.
TEST_F(CheckContinueChestHarvestTest, OneReconnectRaisingSeveralStatusesAsksForOneTurnAndTheTakenChestIsNotReplayed) {
    FakeServicesConnection connection;
    Telemetry* telemetry = EnvironmentSingleton::InstanceObservation().Value()->Telemetry();
    telemetry->ServicesConnectionListener.Value(&connection);
    AddBoughtChest(Chest("a", 2, 0, {}));
    AddBoughtChest(Chest("b", 3, 0, {}));
    Record("a", {"b"});
    Start();
    ASSERT_EQ(Turns(), 1U);
    // The turn of start-up is still waiting when the services connect.
    connection.StatusValue.Value(ConnectionStatus::Yes);
    Frames(1);
    EXPECT_EQ(Turns(), 1U) << "the waiting turn serves it";
    ASSERT_TRUE(popups->Turn());
    Frames(1);
    ASSERT_EQ(window->ChestObservation().Value()->GUID, "a");
    // A reconnect while the chest is on screen.
    connection.StatusValue.Value(ConnectionStatus::No);
    internet.StatusValue.Value(ConnectionStatus::No);
    internet.StatusValue.Value(ConnectionStatus::Yes);
    connection.StatusValue.Value(ConnectionStatus::Yes);
    Frames(1);
    EXPECT_EQ(Turns(), 1U) << "the running turn serves it";
    TakeRewards();
    EXPECT_EQ(Turns(), 2U) << "the harvest offers the next chest";
    ASSERT_TRUE(popups->Turn());
    Frames(1);
    ASSERT_NE(window->ChestObservation().Value(), nullptr);
    EXPECT_EQ(window->ChestObservation().Value()->GUID, "b");
    TakeRewards();
    EXPECT_FALSE(popups->Turn()) << "no turn is left over to replay a chest just taken";
    EXPECT_EQ(Executed<Requests::PlayerHarvestChestRequest>().size(), 2U);
    EXPECT_TRUE(profile->OpeningChest().GUID.empty());
    telemetry->ServicesConnectionListener.Value(nullptr);
}

} // namespace
} // namespace VT::MainMenu::Lootbox::Testing
