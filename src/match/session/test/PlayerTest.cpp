/*
 * Checks the avatar as the server holds it and as clients see their copies of it: the state it
 * writes to the network, the events its changes raise, who has it as Player::My, and what happens
 * when its user drops and returns. Most tests start a match with real avatars, then either spawn
 * one directly with MakePlayer or let a client join and be given one. Changes are made on the
 * server inside OnServer, the harness is stepped so that they travel, and the copy with the same
 * net id is read on the client. Several tests repeat their steps as a host or with a flag
 * switched, to tell the roles apart.
 */
#include "match/session/Player.h"
#include "match/session/AuthorityOverUserId.h"
#include "match/session/PlayerPhysicsBehaviour.h"
#include "testing/match/MatchTestSupport.h"

#include "data/localization/Localization.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkReader.h"
#include "engine/net/NetworkServer.h"
#include "engine/net/NetworkWriter.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace VT::MatchTest {
namespace {

using Engine::Testing::Peer;
using Engine::Testing::WorldHarness;

struct PlayerTest : MatchFixture {

    void Start(bool host = false) { StartMatch({.Host = host, .RealAvatars = true}); }
    // Spawns an avatar with no client behind it. The user id and the bot flag are set before
    // Spawn, so they already hold when the avatar goes live. A bot gets its nickname after that,
    // as "Bot bot1111" for "bot1111". The returned pointer belongs to the server's world.
    Player* MakePlayer(const std::string& userId, bool bot = false) {
        Player* player = OnServer([&] {
            Engine::GameObject* object = Engine::Object::Instantiate(PlayerTemplate);
            auto* made = object->GetComponent<Player>();
            made->UserId(userId);
            made->AiController->IsBot = bot;
            server->Server()->Spawn(*object);
            if (bot) {
                made->Nickname("Bot " + userId);
            }
            return made;
        });
        harness->Step(1);
        return player;
    }
    // Null when the user has no avatar or it is not a Player, so callers assert before using it.
    Player* ServerPlayer(const std::string& userId) {
        return OnServer([&] { return dynamic_cast<Player*>(session->SessionPlayers().GetPlayer(userId)); });
    }
    static Player* CopyOn(Peer& peer, std::uint32_t netId) { return peer.FindNetObject<Player>(netId); }
    // The avatar's copy on a client that has just joined, once it has arrived.
    Player* CopyAfterJoin(Peer& client, const Player& player) {
        harness->Step(5);
        return CopyOn(client, player.AsNetId());
    }
};

TEST_F(PlayerTest, TheFullStateCarriesTheEighteenValuesInOrderAndAnUpdateOnlyTheDirtyOnes) {
    Start();
    Player* player = MakePlayer("u1");
    OnServer([&] {
        player->Level(7);
        player->Rating = 1500;
        player->RatingDelta = -12;
        player->BotRating = 900;
        player->BotRatingDelta = 3;
        player->LeagueNumber = 4;
        player->LeagueStageId = 2;
        player->Place = 1;
        player->Nickname("Ann");
        player->AvatarId = 11;
        player->SetReadyStatus(true);
        player->ColorIndex = 5;
        player->PlayerIndex = 0;
        player->SkinId = std::string("skin_1");
        player->WeaponId = std::string("weapon_000");
        player->IsInitialized(true);
        player->SetIsConnected(true);
    });
    Engine::NetworkWriter full;
    // The full state begins with the first value itself, without a mask in front, so the reader
    // must take the values in exactly the order they are written.
    OnServer([&] { player->OnSerialize(full, true); });
    Engine::NetworkReader reader(full.Data());
    EXPECT_EQ(reader.ReadString(), "u1");
    // These are level, rating and its change, bot rating and its change, league, stage and place.
    // With the user id before them and the nine values after them they make up the eighteen.
    for (std::int32_t expected : {7, 1500, -12, 900, 3, 4, 2, 1}) {
        EXPECT_EQ(reader.ReadPackedInt32(), expected);
    }
    EXPECT_EQ(reader.ReadString(), "Ann");
    EXPECT_EQ(reader.ReadPackedInt32(), 11);
    EXPECT_TRUE(reader.ReadBoolean());
    EXPECT_EQ(reader.ReadPackedInt32(), 5);
    EXPECT_EQ(reader.ReadPackedInt32(), 0);
    EXPECT_EQ(reader.ReadString(), "skin_1");
    EXPECT_EQ(reader.ReadString(), "weapon_000");
    EXPECT_TRUE(reader.ReadBoolean());
    EXPECT_TRUE(reader.ReadBoolean());
    EXPECT_TRUE(reader.Ok());
    EXPECT_TRUE(reader.AtEnd()) << "the behaviour's state holds the eighteen values, nothing else";

    OnServer([&] {
        // The writes above have marked their values as changed. Clearing the marks leaves only the
        // next two writes in the update.
        player->ClearAllDirtyBits();
        player->SetIsConnected(false);
        player->Place = 0;
        Engine::NetworkWriter update;
        player->OnSerialize(update, false);
        Engine::NetworkReader dirty(update.Data());
        // An update starts with a mask whose bits follow the order of the full state. Counting
        // from 0, Place is bit 8, 0x100, and the connected flag bit 17, 0x20000. Place is
        // therefore written first, although it was changed second.
        EXPECT_EQ(dirty.ReadPackedUInt32(), 0x20000U | 0x100U);
        EXPECT_EQ(dirty.ReadPackedInt32(), 0) << "Place first, in bit order";
        EXPECT_FALSE(dirty.ReadBoolean());
        EXPECT_TRUE(dirty.AtEnd());
    });
}

TEST_F(PlayerTest, ALateJoinerGetsEveryValueWithoutTheNicknameHookWhichLaterUpdatesRun) {
    Start();
    Player* player = MakePlayer("u1");
    OnServer([&] {
        player->Nickname("Ann");
        player->Rating = 1234;
    });
    harness->Step(5);
    Peer& late = harness->AddClient("late");
    harness->Step(5);
    Player* copy = CopyOn(late, player->AsNetId());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(late.Run([&] { return copy->Nickname(); }), "Ann");
    EXPECT_EQ(late.Run([&] { return copy->Rating.Get(); }), 1234);
    // Both indices start at -1 and not at 0, because 0 is a real place: another test here gives it
    // to an avatar as its PlayerIndex.
    EXPECT_EQ(late.Run([&] { return copy->ColorIndex.Get(); }), -1) << "unassigned";
    EXPECT_EQ(late.Run([&] { return copy->PlayerIndex.Get(); }), -1);
    std::vector<std::string> names;
    // The listener is added after the first state has arrived, so "Ann" is not in the list and the
    // one entry is the later change.
    late.Run([&] { copy->OnNicknameChanged.Subscribe([&](std::string name) { names.push_back(name); }); });
    OnServer([&] { player->Nickname("Bea"); });
    harness->Step(5);
    EXPECT_EQ(names, std::vector<std::string>{"Bea"});
    EXPECT_EQ(late.Run([&] { return copy->Nickname(); }), "Bea");
}

TEST_F(PlayerTest, NicknameEventsPerRoleAndABotsNameFromItsController) {
    // Declared outside the loop because the part after it goes on with the avatar of the last
    // round, the one on the host.
    Player* player = nullptr;
    for (bool host : {false, true}) {
        Start(host);
        player = MakePlayer("u1");
        int events = 0;
        OnServer([&] {
            player->OnNicknameChanged.Subscribe([&](std::string) { ++events; });
            player->Nickname("Ann");
        });
        EXPECT_EQ(events, host ? 2 : 1) << "a host runs the hook first, then the setter raises it again";
        Player* bot = MakePlayer("bot1234", true);
        OnServer([&] {
            bot->Nickname("Rex");
            EXPECT_EQ(bot->AiController->Nickname, "Rex") << "the controller caches the avatar's name";
            // The getter of a bot reads the controller's name and not the avatar's own value, so
            // writing to the controller alone changes what the avatar answers.
            bot->AiController->Nickname = "cached";
            EXPECT_EQ(bot->Nickname(), "cached") << "a bot's name is its controller's";
        });
    }
    Peer& client = harness->AddClient("c");
    harness->Step(5);
    Player* copy = CopyOn(client, player->AsNetId());
    ASSERT_NE(copy, nullptr);
    // The write is made on the client's copy only. It changes nothing, so the copy still shows the
    // name the server set.
    client.Run([&] { copy->Nickname("client write"); });
    EXPECT_EQ(client.Run([&] { return copy->Nickname(); }), "Ann") << "a client's write is ignored";
}

TEST_F(PlayerTest, ConnectionAndInitialisationEventsRaiseOnlyOnChangeWithOneCallToClients) {
    Start();
    Player* player = MakePlayer("u1");
    Peer& client = harness->AddClient("c");
    Player* copy = CopyAfterJoin(client, *player);
    ASSERT_NE(copy, nullptr);
    int serverConnected = 0;
    int clientConnected = 0;
    int initialised = 0;
    OnServer([&] {
        player->OnPlayerConnectedChanged.Subscribe([&](Player*) { ++serverConnected; });
        player->OnPlayerIsInitializedChanged.Subscribe([&](Player*) { ++initialised; });
    });
    client.Run([&] { copy->OnPlayerConnectedChanged.Subscribe([&](Player*) { ++clientConnected; }); });
    // The avatar starts out not connected, so the first call changes nothing, the second raises
    // the event and the third repeats the value. The same holds for the two initialisation calls,
    // so each counter ends at 1.
    OnServer([&] {
        player->SetIsConnected(false);
        player->SetIsConnected(true);
        player->SetIsConnected(true);
        player->IsInitialized(true);
        player->IsInitialized(true);
    });
    // The server's listeners have run by now. The steps are for the client, which hears of the
    // change through a call from the server.
    harness->Step(5);
    EXPECT_EQ(serverConnected, 1);
    EXPECT_EQ(clientConnected, 1) << "exactly one call";
    EXPECT_EQ(initialised, 1);
    EXPECT_TRUE(client.Run([&] { return copy->IsConnected(); }));
}

TEST_F(PlayerTest, EveryPeerTellsAFirstAppearanceFromAReconnectionByTheSpawnFreezeLeft) {
    Start();
    Player* player = MakePlayer("u1");
    Peer& client = harness->AddClient("c");
    Player* copy = CopyAfterJoin(client, *player);
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(client.Run([&] { return copy->IsFirstConnection(); })) << "no freeze yet";
    // A freeze above zero marks a first appearance and zero a reconnection. The server knows it at
    // once, the client after the value has travelled.
    OnServer([&] { player->PlayerPhysicsBehaviour->RemainFreezeDuration = 0.5F; });
    harness->Step(5);
    EXPECT_TRUE(OnServer([&] { return player->IsFirstConnection(); }));
    EXPECT_TRUE(client.Run([&] { return copy->IsFirstConnection(); }));
    OnServer([&] { player->PlayerPhysicsBehaviour->RemainFreezeDuration = 0.0F; });
    harness->Step(15); // a second change waits for its interval and then for a slot's first frame
    EXPECT_FALSE(client.Run([&] { return copy->IsFirstConnection(); }));
    EXPECT_FALSE(OnServer([&] { return player->IsFirstConnection(); }));
}

// A client may ask about the first appearance once the avatar's set-up has arrived and with it its freeze, or
// the fight: the freeze counts down only in the fight, so before it an avatar without one still awaits it.
TEST_F(PlayerTest, AClientKnowsTheAppearanceOnceTheSetUpHasArrivedWithTheFreezeOrTheFight) {
    Start();
    Player* player = MakePlayer("u1");
    Peer& client = harness->AddClient("c");
    Player* copy = CopyAfterJoin(client, *player);
    ASSERT_NE(copy, nullptr);
    const auto known = [&] { return client.Run([&] { return copy->IsAppearanceKnown(); }); };
    // The freeze is sent first, on its own, to show that it is not enough while the avatar has not
    // been initialised.
    OnServer([&] { player->PlayerPhysicsBehaviour->RemainFreezeDuration = 3.0F; });
    harness->Step(5);
    EXPECT_FALSE(known()) << "not set up yet";
    OnServer([&] { player->IsInitialized(true); });
    struct Case {
        GameSessionState State;
        float Freeze;
        bool Known;
    };
    // From here on the avatar is initialised. The first case is known by its freeze before the
    // fight, the next two have neither freeze nor fight and stay unknown, and the last two are
    // known without a freeze because the fight has begun. Each case sets both values, so it does
    // not depend on the one before.
    for (const Case& entry : {Case{GameSessionState::PreStart, 3.0F, true}, Case{GameSessionState::Created, 0.0F, false},
                              Case{GameSessionState::PreStart, 0.0F, false},
                              Case{GameSessionState::InProgress, 0.0F, true},
                              Case{GameSessionState::PreFinished, 0.0F, true}}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(entry.State)) + " freeze " + std::to_string(entry.Freeze));
        OnServer([&] { player->PlayerPhysicsBehaviour->RemainFreezeDuration = entry.Freeze; });
        harness->Step(5);
        // The client's view of the session: the server's own keeps to its lobby.
        client.Run([&] { GameSession::Instance()->State = entry.State; });
        EXPECT_EQ(known(), entry.Known);
    }
}

// What a reader of the local avatar waits for: its own avatar's appearance; a peer without one never knows it.
TEST_F(PlayerTest, TheLocalAvatarsAppearanceIsKnownOnceItsFreezeArrivesAndNeverWithoutALocalAvatar) {
    Start();
    Peer& client = Join(*harness, "u1");
    harness->Step(90);
    Player* avatar = ServerPlayer("u1");
    ASSERT_NE(avatar, nullptr);
    OnServer([&] {
        // Initialised but without a freeze in the lobby is the state in which the answer must
        // still be no, since the freeze may yet arrive. Setting both by hand makes the starting
        // point certain.
        avatar->IsInitialized(true);
        avatar->PlayerPhysicsBehaviour->RemainFreezeDuration = 0.0F;
    });
    harness->Step(5);
    ASSERT_NE(client.Run([] { return Player::My(); }), nullptr);
    EXPECT_FALSE(client.Run([] { return Player::IsMyAppearanceKnown(); })) << "in the lobby its freeze is on the way";
    OnServer([&] { avatar->PlayerPhysicsBehaviour->RemainFreezeDuration = 3.0F; });
    harness->Step(5);
    EXPECT_TRUE(client.Run([] { return Player::IsMyAppearanceKnown(); }));
    EXPECT_FALSE(OnServer([] { return Player::IsMyAppearanceKnown(); })) << "a dedicated server has no local avatar";
}

TEST(PlayerTriggerTest, TheAvatarRaisesOneEventPerTriggerItEntersAndNoneForSolidContacts) {
    auto clock = std::make_shared<Engine::ManualClock>();
    // These tests need no network, so only a runtime and a physics world are built. The physics
    // world hooks into the runtime's loop, so it is created after the runtime and destroyed before
    // it.
    Engine::Runtime runtime{clock};
    Engine::PhysicsWorld physics{runtime.Loop()};
    Engine::GameObject& object = Engine::GameObject::Create("Avatar");
    object.AddComponent<Engine::SphereCollider>();
    // Being kinematic, the avatar is not moved by gravity or contacts and stays where it overlaps
    // the other two spheres, which are created in the same place.
    object.AddComponent<Engine::Rigidbody>()->setIsKinematic(true);
    auto* player = object.AddComponent<Player>();
    std::vector<std::string> entered;
    player->OnPlayerTriggerEnter.Subscribe(
        [&](Engine::Collider* other) { entered.push_back(other->gameObject().name()); });
    Engine::GameObject::Create("Rune").AddComponent<Engine::SphereCollider>()->setIsTrigger(true);
    Engine::GameObject::Create("Rock").AddComponent<Engine::SphereCollider>();
    // Five frames pass with the overlap lasting throughout, yet there is one entry for the rune.
    // The rock's collider is solid and adds none.
    runtime.RunFrames(5, 0.02);
    EXPECT_EQ(entered, std::vector<std::string>{"Rune"}) << "once, while it stays inside";
}

TEST_F(PlayerTest, WithTheHudAlreadyThereAnAvatarCountsAsCreatedOneSecondAfterItStartsAndNoSooner) {
    Start();
    // A negative time stands for "not yet", since the clock's own times are not below zero.
    double createdAt = -1;
    OnServer([&] {
        SessionAvatar::OnPlayerCreated().Subscribe([&](SessionAvatar*) { createdAt = Engine::Time::timeAsDouble(); });
    });
    const double spawnedAt = OnServer([] { return Engine::Time::timeAsDouble(); });
    MakePlayer("u1");
    ASSERT_TRUE(harness->StepUntil([&] { return createdAt >= 0; }, 120));
    // The lower bound allows for rounding when frame times are added up. The upper one allows
    // three frames of a sixtieth, 0.05 seconds, for the avatar to start and for the delay to be
    // noticed.
    EXPECT_GE(createdAt - spawnedAt, 1.0 - 1e-6);
    EXPECT_LT(createdAt - spawnedAt, 1.0 + 3.0 / 60);
}

TEST_F(PlayerTest, AHostIgnoresTheCallsItsOwnWritesSend) {
    Start(true);
    Player* player = MakePlayer("u1");
    int connected = 0;
    std::vector<std::string> dressed;
    OnServer([&] {
        player->OnPlayerConnectedChanged.Subscribe([&](Player*) { ++connected; });
        // On a host the server and a client share one world, so the calls sent to clients come
        // back to the avatar that sent them. Obeying them would raise the connection event a
        // second time and fill the renderer's slots.
        player->SetIsConnected(true);
        player->SetEquipment(player->AsNetId(), "Stuff", "weapon_000");
    });
    harness->Step(3);
    EXPECT_EQ(connected, 1) << "raised by the write, not again by the call";
    EXPECT_TRUE(OnServer([&] { return static_cast<TestRenderer*>(player->RendererManager.Get())->Slots.empty(); }));
}

TEST_F(PlayerTest, ABotsWinAlsoRaisesItsBotWinOnTheServerAndClientsSeeEveryWin) {
    Start();
    Player* human = MakePlayer("u1");
    Player* bot = MakePlayer("bot1000", true);
    Peer& client = harness->AddClient("c");
    harness->Step(5);
    int botWins = 0;
    int humanBotWins = 0;
    int clientWins = 0;
    // The bot event is listened to on both avatars, so the zero for the human shows that it
    // depends on the winner being a bot. Clients hear each win through OnPlayerWin, one for either
    // copy.
    OnServer([&] {
        bot->OnBotWin.Subscribe([&] { ++botWins; });
        human->OnBotWin.Subscribe([&] { ++humanBotWins; });
    });
    client.Run([&] {
        for (Player* copy : {CopyOn(client, human->AsNetId()), CopyOn(client, bot->AsNetId())}) {
            copy->OnPlayerWin.Subscribe([&] { ++clientWins; });
        }
    });
    OnServer([&] {
        human->Win();
        bot->Win();
    });
    harness->Step(3);
    EXPECT_EQ(botWins, 1);
    EXPECT_EQ(humanBotWins, 0);
    EXPECT_EQ(clientWins, 2);
}

TEST_F(PlayerTest, OnlyTheClientWithAuthorityHasItsAvatarAsMyAndTheDedicatedServerHasNone) {
    Start();
    Peer& client = Join(*harness, "u1");
    harness->Step(90);
    Player* avatar = ServerPlayer("u1");
    ASSERT_NE(avatar, nullptr);
    EXPECT_EQ(client.Run([] { return Player::My() ? Player::My()->UserId() : std::string(); }), "u1");
    EXPECT_EQ(OnServer([] { return Player::My(); }), nullptr);
    // The avatar exists on the server, but a client holds the authority over it, so the server
    // does not take it as its own.
    EXPECT_FALSE(OnServer([] { return Player::IsPlayerMyOk(); })) << "authority by a client is not the server's";
    MakePlayer("bot2000", true);
    harness->Step(60);
    EXPECT_EQ(client.Run([] { return Player::My()->UserId(); }), "u1") << "a bot never becomes My";
    EXPECT_EQ(OnServer([&] { return session->_numberOfPlayers.Get(); }), 2)
        << "the headless server's HUD stand-in lets its avatars count as created";

    Engine::LogCapture capture;
    // Emptying the user id on the server withdraws the client's authority. The client's My turns
    // null only after the steps, and the loss is written to the log.
    OnServer([&] { avatar->GetComponent<AuthorityOverUserId>()->UserId = std::string(); });
    harness->Step(70);
    EXPECT_EQ(client.Run([] { return Player::My(); }), nullptr);
    EXPECT_TRUE(capture.Contains("Player.My become null :("));
}

TEST_F(PlayerTest, OnlyTheHudOfTheClientWithAuthorityHearsItsAvatarsRespawns) {
    Start();
    Peer& owner = Join(*harness, "u1");
    Peer& other = Join(*harness, "u2");
    harness->Step(90);
    Player* avatar = ServerPlayer("u1");
    ASSERT_NE(avatar, nullptr);
    const std::uint32_t netId = avatar->AsNetId();
    // The same call is made on all three peers, each on its own copy, so the only difference is
    // who has the authority. The owner's HUD records the net id once and the other two record
    // nothing.
    for (Peer* peer : {server, &owner, &other}) {
        peer->Run([&] { CopyOn(*peer, netId)->ReSpawn(); });
    }
    const auto heard = [](Peer& peer) {
        return peer.Run([] { return static_cast<TestHud*>(GameSessionUI::Instance())->Respawns; });
    };
    EXPECT_EQ(heard(owner), std::vector<std::uint32_t>{netId});
    EXPECT_TRUE(heard(other).empty());
    EXPECT_TRUE(heard(*server).empty());
}

TEST_F(PlayerTest, ARemoteCrashRequestIsObeyedOnlyWithDeveloperCommandsAllowed) {
    for (bool allowed : {false, true}) {
        Start();
        int quits = 0;
        OnServer([&] {
            MatchServices::Current().AllowDeveloperCommands = allowed;
            // Replaces the real ending of the process with a counter, so that the allowed round
            // can be observed and the test goes on.
            MatchServices::Current().QuitServer = [&] { ++quits; };
        });
        Peer& client = Join(*harness, "u1");
        harness->Step(60);
        Engine::LogCapture capture;
        client.Run([] { Player::My()->CrashServer(); });
        harness->Step(3);
        EXPECT_EQ(quits, allowed ? 1 : 0);
        EXPECT_EQ(capture.Contains("developer commands are off"), !allowed);
    }
}

TEST_F(PlayerTest, AParticipantDroppedAliveIsAbandonedUntilItComesBackAndGetsItsAvatar) {
    Start();
    // The last argument gives the peer a name apart from the user id, as the same user joins again
    // below from another peer.
    Peer& first = Join(*harness, "u1", "first");
    harness->Step(90);
    Player* avatar = ServerPlayer("u1");
    ASSERT_NE(avatar, nullptr);
    ASSERT_TRUE(OnServer([&] { return avatar->IsConnected(); }));

    // The avatar outlives its connection: the server keeps it and marks it abandoned, and the same
    // net id is found again when the user returns.
    first.Run([&] { first.Client()->Disconnect(); });
    harness->Step(10);
    EXPECT_TRUE(OnServer([&] { return avatar->IsAbandoned; }));

    Peer& back = Join(*harness, "u1", "back");
    harness->Step(90);
    EXPECT_FALSE(OnServer([&] { return avatar->IsAbandoned; }));
    EXPECT_EQ(back.Run([] { return Player::My() ? Player::My()->AsNetId() : 0U; }), avatar->AsNetId())
        << "authority followed the user to the new connection";

    // Gone while dead: not abandoned.
    OnServer([&] { static_cast<TestDamageAgent*>(avatar->DamageAgent.Get())->Alive = false; });
    back.Run([&] { back.Client()->Disconnect(); });
    harness->Step(10);
    EXPECT_FALSE(OnServer([&] { return avatar->IsAbandoned; }));
}

TEST_F(PlayerTest, ASecondConnectionShowsTheAvatarNotConnectedUntilTheNewOneIsReady) {
    Start();
    Join(*harness, "u1", "first");
    Peer& other = Join(*harness, "u2");
    harness->Step(90);
    Player* avatar = ServerPlayer("u1");
    ASSERT_NE(avatar, nullptr);
    // The changes are watched from a third party's copy, because the first peer of u1 is the one
    // being replaced.
    Player* seen = CopyOn(other, avatar->AsNetId());
    std::vector<bool> changes;
    other.Run(
        [&] { seen->OnPlayerConnectedChanged.Subscribe([&](Player* p) { changes.push_back(p->IsConnected()); }); });

    Peer& second = Join(*harness, "u1", "second");
    harness->Step(90);
    // The avatar was connected before the listener was added, so the drop comes first and the
    // return second. Both belong to the same avatar, whose net id the second peer then has as its
    // own.
    EXPECT_EQ(changes, (std::vector<bool>{false, true}))
        << "the replaced controller drops it, the new readiness restores it";
    EXPECT_EQ(second.Run([] { return Player::My() ? Player::My()->AsNetId() : 0U; }), avatar->AsNetId());
}

TEST_F(PlayerTest, EquipmentDressesTheNamedAvatarOnPureClientsAndAClientThatTakesOverAsksForItsPlace) {
    Start();
    Engine::Testing::Peer& client = Join(*harness, "u1");
    harness->Step(90);
    Player* own = ServerPlayer("u1");
    Player* other = MakePlayer("u2");
    harness->Step(5);
    // The call is made on one avatar but names the other by net id. Only the named one may be
    // dressed, so the slots of both are checked on the client.
    OnServer([&] { own->SetEquipment(other->AsNetId(), "Body", "skin_7"); });
    harness->Step(3);
    auto slotsOf = [&](Engine::Testing::Peer& peer, Player* player) {
        return peer.Run([&] {
            return static_cast<TestRenderer*>(peer.FindNetObject<Player>(player->AsNetId())->RendererManager.Get())
                ->Slots;
        });
    };
    EXPECT_EQ(slotsOf(client, other), std::vector<std::string>{"Body=skin_7"}) << "the avatar the call names";
    EXPECT_TRUE(slotsOf(client, own).empty());
    // The client's copy of its own avatar has flushed its position once, on taking over the
    // authority, which is how it asks for its place.
    EXPECT_EQ(client.Run([&] {
        return static_cast<TestSyncTransform*>(client.FindNetObject<Player>(own->AsNetId())->SyncTransform.Get())
            ->Flushes;
    }),
              1);
}

TEST_F(PlayerTest, TheFirstTutorialBattleNamesTheHostsPlayerAndLeavesBotsTheirNames) {
    Start(true);
    OnServer([] {
        // The host is given a freshly made profile with nothing filled in, which makes this its
        // first tutorial battle.
        Engine::GameObject::Create("Profile").AddComponent<Profile>()->CurrentProfile(std::make_shared<ProfileModel>());
    });
    Player* human = MakePlayer("host");
    Player* bot = MakePlayer("bot1111", true);
    harness->Step(60);
    // The expected name comes from the localization table, so the test does not depend on the
    // language. The bot keeps the name MakePlayer gave it.
    const std::string expected = OnServer([] { return Localization::GetText("TUTORIAL_YOU_NICKNAME"); });
    EXPECT_EQ(OnServer([&] { return human->Nickname(); }), expected);
    EXPECT_EQ(OnServer([&] { return bot->Nickname(); }), "Bot bot1111");
}

} // namespace
} // namespace VT::MatchTest
