/*
 * Runs whole matches in process, a server with its client peers stepped frame by frame, and checks
 * how mana regenerates, is spent, filled, frozen and mirrored to the clients. The fixture puts its
 * own balance and regeneration records into the shared registry and supplies the factory that
 * gives avatars a ManaBehaviour, so a test sets the records and maxMana before it starts the
 * match. It then joins the peers, subscribes a log where events matter, steps the harness and
 * compares what the server and the clients saw. Mana is read and written inside the Run of the
 * peer that owns the component. Steps last 1/60 s, so a frame count translates directly into
 * seconds of regeneration.
 */
#include "match/arena/GameplayManaManager.h"
#include "match/arena/ManaBehaviour.h"
#include "match/arena/MovementStateModel.h"
#include "testing/match/ArenaMatch.h"

#include "data/records/ArenaRecords.h"
#include "data/records/PlayerServerData.h"
#include "data/registry/RegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplates.h"
#include "engine/log/Log.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"
#include "engine/time/Time.h"
#include "match/combat/BuffElements.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/session/SessionServices.h"
#include "testing/RecordsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <typeindex>
#include <utility>
#include <vector>

namespace VT::ArenaTest {
namespace {

namespace DC = DataContainers;
namespace Exp = Gameplay::Model::Modifiers::Experimental;
using Engine::Testing::Peer;
using Change = std::tuple<std::int32_t, std::int32_t, bool>;

// The two record paths are half of the registry key, the other half being the record's type. The
// fixture uses the same constants to insert and to erase, so a changed path stays consistent
// between both.
constexpr const char* ManaPlayerDataPath = "DataContainers/Server/PlayerServerBalance";
constexpr const char* RegenTablePath = "DataContainers/Server/ManaRegenTime";
constexpr const char* ManaManagerTemplate = "Test/Arena/ManaManager";

// Every mana event an avatar's component raised on one peer, with the game time of its mana changes.
struct ManaLog {
    // Old value, new value and the event's flag. The handler that fills this also fills changedAt,
    // so equal indexes describe the same change.
    std::vector<Change> changes;
    std::vector<double> changedAt;
    // One entry per bar update, so its size equals bars; the whole-point argument of that event is
    // not kept.
    std::vector<float> partials;
    std::vector<float> rates;
    int bars = 0;
    int forced = 0;
    int costChanges = 0;
    // Net id and amount of each spending reported.
    std::vector<std::pair<std::uint32_t, std::int32_t>> spent;
};

// A regeneration effect with fixed values. The activation hooks are empty because the test adds it
// to the buff container itself and only the three getters matter.
struct RegenEffect final : Exp::IManaRegeneration {
    float point = 0;
    float percent = 0;
    bool pause = false;
    RegenEffect(float p, float c, bool z) : point(p), percent(c), pause(z) {}
    void OnActivate(const Exp::ModifierMessage&) override {}
    void OnUpdate(float) override {}
    void OnDeactivate() override {}
    float GetPointValue() const override { return point; }
    float GetPercentValue() const override { return percent; }
    bool ShouldPauseRegen() const override { return pause; }
};

// The modifier is signed: a positive value makes cards dearer, a negative one cheaper.
struct CostEffect final : Exp::IManaCostModification {
    std::int32_t mod = 0;
    explicit CostEffect(std::int32_t m) : mod(m) {}
    void OnActivate(const Exp::ModifierMessage&) override {}
    void OnUpdate(float) override {}
    void OnDeactivate() override {}
    std::int32_t ManaCostMod() const override { return mod; }
};

// Creates an empty record and stores it under its type and path, replacing whatever that slot
// held. The returned pointer shares ownership with the registry, so later edits through it are
// seen by whoever looks the record up.
template <class T> std::shared_ptr<T> PutRecord(const char* path) {
    auto record = std::make_shared<T>();
    RegistryData::Holder().Slots[{std::type_index(typeid(T)), path}] = record;
    return record;
}

struct ManaTest : ArenaMatch {
    std::shared_ptr<DC::PlayerServerData> playerData = PutRecord<DC::PlayerServerData>(ManaPlayerDataPath);
    std::shared_ptr<DC::ManaRegenTime> regenTable = PutRecord<DC::ManaRegenTime>(RegenTablePath);
    Peer* client = nullptr;
    // Copied into each component when its avatar is built, so a change after that does not reach
    // avatars that already exist.
    std::int32_t maxMana = 12;

    ManaTest() {
        playerData->InitialMana = 0;
        regenTable->ManaRegenTimes = std::vector<float>{2.0F};
        // The factory captures this fixture and runs for each avatar on each peer. Subscribing
        // here, before the component is returned, counts bar updates raised during set-up, which a
        // later Listen would miss.
        MatchTest::AvatarMana() = [this](Engine::GameObject& root) {
            auto* mana = root.AddComponent<ManaBehaviour>();
            mana->MaxMana = maxMana;
            mana->SetManaBarValue.Subscribe([this, mana](std::int32_t, float) { ++barsSinceBuilt[mana]; });
            return mana;
        };
    }
    ~ManaTest() override {
        // The match goes first. Its components hold handlers that write to barsSinceBuilt, a
        // member that is destroyed before the base class, and its code may still look up the
        // records erased below.
        harness.reset();
        // The registry outlives the fixture, so the records are taken out again to keep them from
        // reaching the next test.
        RegistryData::Holder().Slots.erase({std::type_index(typeid(DC::PlayerServerData)), ManaPlayerDataPath});
        RegistryData::Holder().Slots.erase({std::type_index(typeid(DC::ManaRegenTime)), RegenTablePath});
    }

    // A dedicated server with the clients of "u1" and "u2", in progress.
    void Begin(std::int32_t type = 0, bool realModes = false) {
        StartMatch(false, 2, type, realModes);
        client = &Join("u1");
        Join("u2");
        UntilInProgress();
        // A few frames for what was sent at the start of the match to arrive before a test takes
        // its first reading.
        harness->Step(5);
    }
    ManaBehaviour* ManaOn(Peer& peer, const std::string& user = "u1") { return PartOn<ManaBehaviour>(peer, user); }
    // Records only what is raised from now on, so tests write their starting mana and step before
    // they call it. Each call adds an independent log, and earlier ones go on recording. The
    // handlers and the logs member share ownership, which keeps the returned reference valid for
    // the whole test.
    ManaLog& Listen(Peer& peer, const std::string& user = "u1") {
        auto log = std::make_shared<ManaLog>();
        logs.push_back(log);
        ManaBehaviour* mana = ManaOn(peer, user);
        peer.Run([&] {
            mana->OnManaChange.Subscribe([log](std::int32_t from, std::int32_t to, bool sphere) {
                log->changes.emplace_back(from, to, sphere);
                log->changedAt.push_back(Engine::Time::timeAsDouble());
            });
            mana->SetManaBarValue.Subscribe([log](std::int32_t, float partial) {
                ++log->bars;
                log->partials.push_back(partial);
            });
            mana->OnForceManaIncrease.Subscribe([log] { ++log->forced; });
            mana->OnManaRegenChange.Subscribe([log](float rate) { log->rates.push_back(rate); });
            mana->OnManaCostModificationChanged.Subscribe([log] { ++log->costChanges; });
            mana->OnManaSpentOnServer.Subscribe(
                [log](std::uint32_t id, std::int32_t amount) { log->spent.emplace_back(id, amount); });
        });
        return *log;
    }
    // Server: the spawn freeze, then its end; returns the game time regeneration restarted.
    double Restart(const std::string& user = "u1") {
        ManaBehaviour* mana = ManaOn(*server, user);
        return server->Run([&] {
            // Freeze puts the mana back to InitialMana and drops the step in progress, the call
            // carries this to the clients, and Unfreeze starts a fresh step. All three run without
            // a frame between them, so the returned time is the start of that step.
            mana->Freeze();
            mana->CallRpcFreeze();
            mana->Unfreeze();
            return Engine::Time::timeAsDouble();
        });
    }
    // The auto return type drops references, so a call hands back a copy of what it read.
    template <class F> auto OnServer(F&& call) { return server->Run(std::forward<F>(call)); }

    std::vector<std::shared_ptr<ManaLog>> logs;
    // The bar updates each peer's mana component raised since it was built.
    std::map<const ManaBehaviour*, int> barsSinceBuilt;
};

// Length of one harness step in seconds. Tolerances are given in frames: 2.5 of them are about
// 0.042 s.
constexpr double Frame = 1.0 / 60.0;

// Builds schedule entries from pairs of time mark and speed, in the order given.
std::vector<DC::TimePoint> Points(std::vector<std::pair<float, float>> marks) {
    std::vector<DC::TimePoint> points;
    for (auto [mark, speed] : marks) {
        DC::TimePoint& point = points.emplace_back();
        point.TimeMark = mark;
        point.ManaRegenSpeed = speed;
    }
    return points;
}

TEST_F(ManaTest, StepsFollowTheListAndStopAtMaxWhileTheClientMirrorsEachPointAndEstimatesThePartOne) {
    maxMana = 3;
    regenTable->ManaRegenTimes = std::vector<float>{2.0F, 2.0F, 4.0F};
    Begin();
    ManaLog& atServer = Listen(*server);
    ManaLog& atClient = Listen(*client);
    const double start = Restart();
    harness->Step(60);
    // Halfway through the first step the client's estimate is about half a point.
    EXPECT_NEAR(client->Run([&] { return ManaOn(*client)->CurrentPartialMana(); }), 0.5F, 0.05F);
    EXPECT_NEAR(client->Run([&] { return ManaOn(*client)->CurrentManaFloat(); }), 0.5F, 0.05F);
    // With the 60 frames above this makes 11 s, well past the 2 + 2 + 4 = 8 s the three points
    // take, so a fourth point would show up if the maximum did not hold.
    harness->Step(600);

    const std::vector<Change> points{{0, 1, false}, {1, 2, false}, {2, 3, false}};
    // An assertion rather than an expectation, because the loop below indexes changedAt by these
    // three entries.
    ASSERT_EQ(atServer.changes, points);
    // Each step starts in the frame after the last point: 2, 2 and 4 s apart, give or take a frame.
    const std::vector<double> steps{2, 2, 4};
    double previous = start;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_NEAR(atServer.changedAt[i] - previous, steps[i], 2.5 * Frame) << i;
        previous = atServer.changedAt[i];
    }
    EXPECT_EQ(atClient.changes, points) << "the client mirrors the server's points and adds none of its own";
    EXPECT_EQ(client->Run([&] { return ManaOn(*client)->CurrentMana(); }), 3);

    // Regeneration reports the bar while a step runs, so a count that stands still for a whole
    // second shows that it has stopped.
    const int bars = atServer.bars;
    harness->Step(60);
    EXPECT_EQ(atServer.bars, bars) << "at MaxMana the bar is no longer told anything";
    EXPECT_FLOAT_EQ(OnServer([&] { return ManaOn(*server)->CurrentRegenTime(); }), 0.0F);
}

TEST_F(ManaTest, ACastMidStepKeepsTheStepAndOnlyADedicatedServerReportsTheSpending) {
    Begin();
    ManaLog& atServer = Listen(*server);
    Restart();
    harness->Step(210); // 3.5 s: one point, and about 1.5 s into the next step
    ManaBehaviour* mana = ManaOn(*server);
    OnServer([&] {
        // A cast as the server sees it: the spending is reported and then the mana is lowered, in
        // the same frame.
        mana->ManaSpentEventFire(mana->netId(), 1);
        mana->CurrentMana(mana->CurrentMana() - 1);
    });
    // 0.75 s, enough for the 0.5 s left of the step but not for a new step of 2 s, so a cast that
    // restarted the step would leave the third change out.
    harness->Step(45);
    ASSERT_EQ(atServer.changes, (std::vector<Change>{{0, 1, false}, {1, 0, false}, {0, 1, false}}));
    EXPECT_NEAR(atServer.changedAt[2] - atServer.changedAt[1], 0.5, 2.5 * Frame) << "0.5 s after the cast, not 2 s";
    EXPECT_EQ(atServer.spent, (std::vector<std::pair<std::uint32_t, std::int32_t>>{{mana->netId(), 1}}));

    ManaLog& atClient = Listen(*client);
    // Installed before the call so that the warning is captured. On a client the same call raises
    // no event and only logs.
    Engine::LogCapture capture;
    client->Run([&] { ManaOn(*client)->ManaSpentEventFire(1, 1); });
    EXPECT_TRUE(atClient.spent.empty());
    EXPECT_GE(capture.Count(Engine::LogLevel::Warning), 1U);
}

TEST_F(ManaTest, APickUpFillsUpToMaxAndAtMaxOrOnAnEqualWriteNothingIsRaisedOrSent) {
    Begin();
    struct Case {
        std::int32_t from;
        std::int32_t amount;
        bool taken;
        std::int32_t to;
    };
    // A fill cut off at the maximum (10 + 3 gives 12, not 13), a refusal at the maximum, and a
    // plain fill (5 + 1 = 6).
    for (const Case& c : {Case{10, 3, true, 12}, Case{12, 3, false, 12}, Case{5, 1, true, 6}}) {
        ManaBehaviour* mana = ManaOn(*server);
        OnServer([&] { mana->CurrentMana(c.from); });
        // Lets the client receive the starting value before the logs are attached, so that they
        // hold nothing but the effect of the pick-up.
        harness->Step(5);
        ManaLog& atServer = Listen(*server);
        ManaLog& atClient = Listen(*client);
        const bool taken = OnServer([&] { return mana->TryIncreaseManaAmount(c.amount); });
        harness->Step(5);
        EXPECT_EQ(taken, c.taken) << c.from;
        EXPECT_EQ(OnServer([&] { return mana->CurrentMana(); }), c.to) << c.from;
        EXPECT_EQ(client->Run([&] { return ManaOn(*client)->CurrentMana(); }), c.to) << c.from;
        EXPECT_EQ(atServer.forced, c.taken ? 1 : 0) << c.from;
        EXPECT_EQ(atClient.forced, c.taken ? 1 : 0) << c.from;
        EXPECT_EQ(atClient.changes.size(), c.taken ? 1U : 0U) << c.from;
        EXPECT_FLOAT_EQ(OnServer([&] { return mana->CurrentRegenTime(); }), 0.0F) << "frozen: no regeneration";
    }

    ManaLog& atServer = Listen(*server);
    ManaLog& atClient = Listen(*client);
    // Writes back the value already held. The logs are new, so any entry in them would come from
    // this write.
    OnServer([&] { ManaOn(*server)->CurrentMana(ManaOn(*server)->CurrentMana()); });
    harness->Step(5);
    EXPECT_TRUE(atServer.changes.empty());
    EXPECT_EQ(atServer.bars, 0);
    EXPECT_TRUE(atClient.changes.empty());
    EXPECT_EQ(atClient.bars, 0);
}

TEST_F(ManaTest, ADuelResurrectionAlwaysShowsTheResurrectionManaToZeroAndBack) {
    playerData->DuelResurrectMana = 6;
    Begin();
    // From 9 the mana really changes; from 6 it already equals DuelResurrectMana, where a plain
    // write would raise nothing. Both must give the same pair of changes, down to zero and back
    // up.
    for (std::int32_t before : {9, 6}) {
        ManaBehaviour* mana = ManaOn(*server);
        OnServer([&] { mana->CurrentMana(before); });
        harness->Step(5);
        ManaLog& atServer = Listen(*server);
        Player* avatar = AvatarOn(*server, "u1");
        // Raises the resurrection event directly, so no death has to be played out first.
        OnServer([&] { avatar->DamageAgent->OnDuelResurrect.Invoke(avatar->AsNetId()); });
        harness->Step(5);
        EXPECT_EQ(atServer.changes, (std::vector<Change>{{6, 0, false}, {0, 6, false}})) << before;
        EXPECT_EQ(client->Run([&] { return ManaOn(*client)->CurrentMana(); }), 6) << before;
    }
}

TEST_F(ManaTest, InDuelSuddenDeathOnlyTheServerShortensTheStepAndTheClientsEstimateReachesHalf) {
    playerData->DuelResurrectSuddenDeathTime = 0.5F;
    playerData->DuelSuddenDeathManaMultiplier = 0.5F;
    Begin(7);
    // 1 s, past the 0.5 s after which sudden death begins; the assertion below confirms it before
    // anything is timed.
    harness->Step(60);
    ASSERT_TRUE(OnServer([&] { return session->IsDuelResurrectSuddenDeath(); }));
    ManaLog& atServer = Listen(*server);
    ManaLog& atClient = Listen(*client);
    const double start = Restart();
    // About 1.17 s. The server's step is 2 s x 0.5 = 1 s, so one point lands and a second does
    // not.
    harness->Step(70);
    ASSERT_FALSE(atServer.changes.empty());
    EXPECT_NEAR(atServer.changedAt[0] - start, 1.0, 2.5 * Frame);
    // Finds the highest estimate before the bar first falls back to zero. Leading zeros are passed
    // over because beforePoint is still zero then. The client divides the 1 s elapsed by the full
    // 2 s, hence 0.5.
    float beforePoint = 0;
    for (float partial : atClient.partials) {
        if (partial == 0.0F && beforePoint > 0.0F) {
            break;
        }
        beforePoint = std::max(beforePoint, partial);
    }
    EXPECT_NEAR(beforePoint, 0.5F, 0.06F) << "the client's estimate leaves the factor out";
}

TEST_F(ManaTest, TheScheduleDividesEveryRateAtEachDueMarkCompoundingAndSkipsAPassedMark) {
    // Replaces the fixture's record in the same slot. The member has to be reassigned with it, or
    // the edits below would go to a record no longer registered.
    regenTable = PutRecord<DC::ManaRegenTime>(RegenTablePath);
    regenTable->ManaRegenTimes = std::vector<float>{2.0F};
    // The same number is passed to StartMatch below as the match type.
    DC::Testing::SetMember(*regenTable, "_modes", std::vector<std::int32_t>{7});
    // The first mark is already behind the match when it starts; the other two fall due 1 s apart.
    DC::Testing::SetMember(*regenTable, "_timePoints", Points({{-1.0F, 5.0F}, {1.0F, 2.0F}, {2.0F, 2.0F}}));
    // Set before StartMatch, since the server instantiates this template right after it. Only a
    // peer with a network client also registers it there, as needed to build the spawned object.
    peerSetUp = [](Peer& peer) {
        Engine::RegisterNetworkTemplate(ManaManagerTemplate,
                                        [](Engine::GameObject& root) { root.AddComponent<GameplayManaManager>(); });
        if (Engine::NetworkClient* net = peer.Client()) {
            net->RegisterTemplate(ManaManagerTemplate);
        }
    };
    // Begin is not used here because the manager has to be spawned between the start of the match
    // and the joins.
    StartMatch(false, 2, 7);
    server->Run([&] { server->Server()->Spawn(*Engine::Object::Instantiate(ManaManagerTemplate)); });
    client = &Join("u1");
    Join("u2");
    UntilInProgress();
    harness->Step(5);
    ManaLog& atClient = Listen(*client);
    auto managerRates = std::make_shared<std::vector<float>>();
    client->Run([&] {
        GameplayManaManager::Instance()->OnManaRegenChange.Subscribe(
            [managerRates](float rate) { managerRates->push_back(rate); });
    });
    // Still the initial rate: had the passed mark been applied, it would be 1 / 5 = 0.2.
    EXPECT_FLOAT_EQ(OnServer([&] { return ManaOn(*server)->ManaRegenRate.Get(); }), 1.0F);
    // 3.3 s, beyond both marks. The rate goes 1 / 2 = 0.5 and then 0.5 / 2 = 0.25.
    harness->Step(200);
    EXPECT_FLOAT_EQ(OnServer([&] { return ManaOn(*server)->ManaRegenRate.Get(); }), 0.25F);
    EXPECT_FLOAT_EQ(client->Run([&] { return ManaOn(*client)->ManaRegenRate.Get(); }), 0.25F);
    EXPECT_EQ(atClient.rates, (std::vector<float>{0.5F, 0.25F}));
    // The manager reports the speed of each mark as listed, while the avatar reports the rate that
    // results from it.
    EXPECT_EQ(*managerRates, (std::vector<float>{2.0F, 2.0F}));
}

TEST_F(ManaTest, AFreezeResetsEveryPeerAndAReconnectingOwnerOrALateJoinerTakesTheServersMana) {
    playerData->InitialMana = 2;
    Begin();
    ManaBehaviour* mana = ManaOn(*server);
    ManaBehaviour* mirror = ManaOn(*client);
    OnServer([&] {
        mana->Unfreeze();
        mana->CurrentMana(5);
    });
    harness->Step(10);
    EXPECT_FALSE(client->Run([&] { return mirror->IsFrozen(); }));
    OnServer([&] {
        mana->Freeze();
        mana->CallRpcFreeze();
    });
    harness->Step(10);
    // Back from 5 to InitialMana, not merely held where it was.
    EXPECT_EQ(client->Run([&] { return mirror->CurrentMana(); }), 2);
    EXPECT_TRUE(client->Run([&] { return mirror->IsFrozen(); }));
    // 3.3 s, longer than the 2 s step, so mana that was not frozen would have gained a point.
    harness->Step(200);
    EXPECT_EQ(OnServer([&] { return mana->CurrentMana(); }), 2) << "frozen mana does not regenerate";
    OnServer([&] { mana->Unfreeze(); });
    // 2.17 s: one step of 2 s fits, a second would need 4 s.
    harness->Step(130);
    EXPECT_EQ(OnServer([&] { return mana->CurrentMana(); }), 3);
    EXPECT_EQ(client->Run([&] { return mirror->CurrentMana(); }), 3);

    // The owner's mirror went astray (a missed call); its reconnection asks for the server's value.
    OnServer([&] { mana->Freeze(); });
    OnServer([&] { mana->CurrentMana(7); });
    harness->Step(5);
    client->Run([&] { mirror->CurrentMana(1); });
    client->Run([&] { mirror->CallCmdOnReconnect(); });
    harness->Step(5);
    EXPECT_EQ(client->Run([&] { return mirror->CurrentMana(); }), 7);

    // The same user on a second device: its world builds the avatar from the synchronised value.
    Peer& late = MatchTest::Join(*harness, "u1", "u1 again");
    ASSERT_TRUE(harness->StepUntil([&] { return ManaOn(late) != nullptr; }));
    harness->Step(10);
    EXPECT_EQ(late.Run([&] { return ManaOn(late)->CurrentMana(); }), 7);
}

// The owner's request for the server's mana makes every client redraw the bar: a lobby joiner makes none, as
// its avatar is in its first appearance even before its set-up arrives; a rejoin in the fight makes one.
TEST_F(ManaTest, ALobbyJoinerTakesTheInitialManaWithoutAskingAndARejoinInTheFightAsksOnce) {
    playerData->InitialMana = 2;
    // Three players are needed and two join, which keeps the match in the lobby until "u3"
    // arrives.
    StartMatch(false, 3);
    Peer& watcher = Join("u2");
    Peer& joiner = Join("u1");
    harness->Step(30);
    ASSERT_LT(OnServer([&] { return session->State.Get(); }), GameSessionState::InProgress);
    ManaBehaviour* seen = ManaOn(watcher);
    ASSERT_TRUE(joiner.Run([&] { return ManaOn(joiner)->hasAuthority(); }));
    // Its own initial mana and the server's start-up call, and no request.
    EXPECT_EQ(watcher.Run([&] { return barsSinceBuilt[seen]; }), 2);
    EXPECT_EQ(OnServer([&] { return ManaOn(*server)->CurrentMana(); }), 2);
    EXPECT_EQ(joiner.Run([&] { return ManaOn(joiner)->CurrentMana(); }), 2);

    Join("u3");
    UntilInProgress();
    ManaBehaviour* mana = ManaOn(*server);
    OnServer([&] { mana->CurrentMana(maxMana); }); // at its maximum: no regeneration redraws the bar
    harness->Step(10);
    joiner.Run([&] { joiner.Client()->Disconnect(); });
    harness->Step(10);
    // Taken after the disconnection has settled, so the difference measured later belongs to the
    // rejoin. The watcher's component is the same one before and after, as the count is kept per
    // component.
    const int before = watcher.Run([&] { return barsSinceBuilt[seen]; });
    Peer& back = MatchTest::Join(*harness, "u1", "u1 back");
    ASSERT_TRUE(harness->StepUntil([&] {
        ManaBehaviour* mirror = ManaOn(back);
        return mirror && back.Run([&] { return mirror->hasAuthority(); });
    }));
    harness->Step(30);
    EXPECT_EQ(watcher.Run([&] { return barsSinceBuilt[seen]; }), before + 1) << "one request from the rejoin";
    EXPECT_EQ(back.Run([&] { return ManaOn(back)->CurrentMana(); }), maxMana);
}

// The mode's spawn freeze on avatars with the real movement and mana: both held, then let go.
TEST_F(ManaTest, TheSpawnFreezeHoldsMovementAndManaUntilItEndsAndThenManaRegenerates) {
    playerData->InitialMana = 2;
    Begin(0, true);
    ManaBehaviour* mana = ManaOn(*server);
    ManaBehaviour* mirror = ManaOn(*client);
    auto* state = PartOn<MovementStateModel>(*server, "u1");
    auto* seenState = PartOn<MovementStateModel>(*client, "u1");
    // Server mana, client mana, server movement, client movement, in that order.
    auto held = [&] {
        return std::vector<bool>{OnServer([&] { return mana->IsFrozen(); }),
                                 client->Run([&] { return mirror->IsFrozen(); }),
                                 OnServer([&] { return state->IsFrozenByServer.Get(); }),
                                 client->Run([&] { return seenState->IsFrozenByServer.Get(); })};
    };
    EXPECT_EQ(held(), std::vector<bool>(4, true));
    // 3.3 s would be enough for one point at 2 s a step, so an unchanged value shows the hold.
    harness->Step(200);
    EXPECT_EQ(OnServer([&] { return mana->CurrentMana(); }), 2) << "held at the initial mana";
    ASSERT_TRUE(harness->StepUntil([&] { return !OnServer([&] { return mana->IsFrozen(); }); }, 200));
    // The end is detected on the server's mana alone; these frames let the clients follow before
    // all four are compared.
    harness->Step(5);
    EXPECT_EQ(held(), std::vector<bool>(4, false));
    // Together with the 5 frames above 130 frames, or 2.17 s: exactly one point.
    harness->Step(125);
    EXPECT_EQ(OnServer([&] { return mana->CurrentMana(); }), 3);
    EXPECT_EQ(client->Run([&] { return mirror->CurrentMana(); }), 3);
}

TEST_F(ManaTest, RegenerationAndCostEffectsRecombineOnEachChangeAndAPauseHoldsTheStep) {
    Begin();
    ManaLog& atServer = Listen(*server);
    ManaBehaviour* mana = ManaOn(*server);
    auto* modifiers = PartOn<Gameplay::Model::ModifiersBehaviour>(*server, "u1");
    // The container receives the addresses of these locals, and the match outlives the test body,
    // so each one is removed again before the end.
    RegenEffect slower{1.0F, 0.0F, false};
    RegenEffect faster{0.0F, 0.5F, false};
    RegenEffect pause{0.0F, 0.0F, true};
    CostEffect dearer{2};
    CostEffect cheaper{-1};
    OnServer([&] {
        modifiers->BuffContainer.Add<Exp::IManaRegeneration>(&slower);
        modifiers->BuffContainer.Add<Exp::IManaRegeneration>(&faster);
        modifiers->BuffContainer.Add<Exp::IManaCostModification>(&dearer);
        modifiers->BuffContainer.Add<Exp::IManaCostModification>(&cheaper);
    });
    // The two effects combine to 1.5, which stretches the step from 2 s to 3 s. The costs add up
    // to 2 - 1 = 1, with one event for each effect added.
    EXPECT_FLOAT_EQ(OnServer([&] { return mana->ManaRegenMultiplier(); }), 1.5F);
    EXPECT_EQ(OnServer([&] { return mana->CurrentManaCostModifier(); }), 1);
    EXPECT_EQ(atServer.costChanges, 2);

    Restart();
    // 2 s into the 3 s step, when the pause begins.
    harness->Step(120);
    OnServer([&] { modifiers->BuffContainer.Add<Exp::IManaRegeneration>(&pause); });
    EXPECT_TRUE(OnServer([&] { return mana->IsRegenPaused(); }));
    // 5 s, although only 1 s of the step was left; without the pause a point would have come.
    harness->Step(300);
    EXPECT_TRUE(atServer.changes.empty()) << "paused two thirds into a 3 s step";
    EXPECT_NEAR(atServer.partials.back(), 2.0F / 3.0F, 0.02F) << "the paused step is still shown";
    OnServer([&] {
        // With all effects gone the step is 2 s again, no longer than the time already
        // accumulated, so a single frame is enough.
        modifiers->BuffContainer.Remove<Exp::IManaRegeneration>(&pause);
        modifiers->BuffContainer.Remove<Exp::IManaRegeneration>(&slower);
        modifiers->BuffContainer.Remove<Exp::IManaRegeneration>(&faster);
        modifiers->BuffContainer.Remove<Exp::IManaCostModification>(&dearer);
        modifiers->BuffContainer.Remove<Exp::IManaCostModification>(&cheaper);
    });
    harness->Step(1);
    EXPECT_EQ(atServer.changes.size(), 1U) << "a step shrunk below the time accumulated still grants the point";
}

TEST_F(ManaTest, ADevelopersRateCommandIsObeyedOnlyWhereTheMatchAllowsDeveloperCommands) {
    Begin();
    ManaBehaviour* mana = ManaOn(*server);
    // The refused case comes first, while the rate is still the initial 1. The two cases send
    // different rates, so a refused 4 cannot be mistaken for the accepted 3.
    for (bool allowed : {false, true}) {
        OnServer([&] { MatchServices::Current().AllowDeveloperCommands = allowed; });
        client->Run([&] { ManaOn(*client)->CallCmdSetManaRegenRate(allowed ? 3.0F : 4.0F); });
        harness->Step(5);
        EXPECT_FLOAT_EQ(OnServer([&] { return mana->ManaRegenRate.Get(); }), allowed ? 3.0F : 1.0F) << allowed;
    }
}

TEST_F(ManaTest, AHostsOwnRateCommandIsObeyedWithDeveloperCommandsOff) {
    // The server peer is itself a player here, so one join fills the match of two.
    StartMatch(true, 2);
    Join("u1");
    UntilInProgress();
    ManaBehaviour* mine = server->Run([] { return Player::My()->GetComponent<ManaBehaviour>(); });
    server->Run([&] {
        // Switched off explicitly, so the command can only pass because it comes from the host's
        // own player.
        MatchServices::Current().AllowDeveloperCommands = false;
        mine->CallCmdSetManaRegenRate(0.05F);
    });
    harness->Step(5);
    EXPECT_FLOAT_EQ(server->Run([&] { return mine->ManaRegenRate.Get(); }), 0.05F);
}

} // namespace
} // namespace VT::ArenaTest
