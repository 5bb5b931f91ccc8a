/*
 * Checks that modifiers stay the same on the server, a host and the clients, over their whole
 * life: applied, restarted, stacked, timed out, removed and replayed to a player who rejoins. The
 * server decides and the clients mirror, so most tests change the server's copy, step the harness
 * so that the calls arrive, then compare each peer's active ids or buff log. Requests that go the
 * other way, from client to server, are tested for the cases the server refuses. A step is a tenth
 * of a second, and many step counts are chosen against the durations set in the fixture's
 * constructor.
 */
#include "testing/match/CombatFixture.h"

#include "engine/core/MonoBehaviour.h"
#include "engine/log/Log.h"
#include "match/combat/Modifier.h"
#include "match/session/PlayerPhysicsBehaviour.h"
#include "match/session/SessionServices.h"

#include <gtest/gtest.h>

namespace VT::CombatTest {
namespace {

using Engine::Testing::Peer;

// The server freezes its avatar a few frames after the avatar's client is connected: that client sees its
// avatar set up before the freeze arrives, as with the game mode's set-up, which runs after the spawn.
class LateFreeze final : public Engine::MonoBehaviour {
public:
    // Has to be set right after the component is added, because Update uses it without a null
    // check.
    Player* Avatar = nullptr;
    float Freeze = 3;

protected:
    void Update() override {
        // The order of the conditions matters: the counter moves only on the server and only once
        // the avatar is connected. The third such update sets the freeze, and -1 then keeps it
        // from being set again.
        if (Avatar->isServer() && Avatar->IsConnected() && _frames >= 0 && ++_frames == 3) {
            Avatar->PlayerPhysicsBehaviour->RemainFreezeDuration = Freeze;
            _frames = -1;
        }
    }

private:
    // Updates seen since the avatar connected, or -1 when the freeze has been given.
    int _frames = 0;
};

struct ModifiersNetworkTest : CombatFixture {
    ModifiersNetworkTest() {
        // The number in braces is the duration in seconds. The silence is built from the same stun
        // buff as the stun, so two different modifiers can disable casting at once. Only the pile
        // stacks; applying one of the others again restarts it.
        records = {ModifierRecord("stun", DC::StackMode::RESTART, {10}, {Stun("stun")}),
                   ModifierRecord("silence", DC::StackMode::RESTART, {6}, {Stun("silence")}),
                   ModifierRecord("haste", DC::StackMode::RESTART, {4}, {Probe("haste")}),
                   ModifierRecord("pile", DC::StackMode::STACK, {3}, {Stun("pile")})};
    }
    std::uint32_t IdOf(const std::string& user) { return ServerPlayer(user)->AsNetId(); }
    // Looks the avatar up by its server net id but returns the given peer's own copy of the
    // component, to be used inside that peer's Run.
    ModifiersBehaviour* On(Peer& peer, const std::string& user) { return ModifiersOn(peer, IdOf(user)); }
    // Adds on the server only and does not step, so a caller that checks a client must step first.
    void Apply(const std::string& user, const std::string& modifier, std::int32_t level = 0) {
        OnServer([&] { On(*server, user)->AddModifierOnServer(modifier, level, 0, "card"); });
    }
    std::vector<std::string> Active(Peer& peer, const std::string& user) {
        return peer.Run([&] { return On(peer, user)->ActiveModifierIds(); });
    }
    bool AnyActive(const std::string& user, std::vector<std::string_view> ids) {
        return server->Run([&] { return On(*server, user)->AnyModifierActive(ids); });
    }

    // A lobby that leaves for the fight within a few seconds; its avatars get a short spawn freeze.
    void StartMatchThatFights() {
        // 4 s of lobby and 0.5 s of pre-start, about 45 steps, leave room to connect clients
        // before the fight begins.
        modes = {.Created = 4, .PreStart = 0.5F, .Game = 1000, .MaximumPlayers = 6};
        FreezeAtSpawn() = 0.5F;
        StartCombat();
    }
    // Steps until the fight is on and the spawn freeze of each of the users' avatars has run out; a connection
    // made from then on rejoins a running match.
    void UntilFreezesRanOut(const std::vector<std::string>& users) {
        // From here on new avatars spawn without a freeze, so a rejoining player is not taken for
        // a frozen newcomer.
        FreezeAtSpawn() = 0;
        ASSERT_TRUE(harness->StepUntil(
            [&] {
                return OnServer([&] {
                    // Both parts are needed: the match must be in progress, and each avatar must
                    // have stopped counting as a first connection, which happens once its freeze
                    // has run out. The limit of 150 steps is 15 s, well over the 4.5 s before the
                    // fight.
                    return session->State.Get() == GameSessionState::InProgress &&
                           std::all_of(users.begin(), users.end(), [&](const std::string& user) {
                               return !ServerPlayer(user)->IsFirstConnection();
                           });
                });
            },
            150));
        harness->Step(2);
    }
    // The users' clients in a running match: they arrived in the lobby and the fight has gone past their freeze.
    std::vector<Peer*> StartRunningMatch(const std::vector<std::string>& users) {
        StartMatchThatFights();
        std::vector<Peer*> clients;
        for (const std::string& user : users) {
            clients.push_back(&Client(user));
        }
        // Waits only after the clients have connected, as it looks up each user's avatar on the
        // server.
        UntilFreezesRanOut(users);
        return clients;
    }
};

TEST_F(ModifiersNetworkTest, ClientsMirrorTheServersApplicationsAndRemovalsAndNeverEndAModifierThemselves) {
    StartCombat();
    Peer& a = Client("u1");
    Peer& b = Client("u2");
    Apply("u1", "haste");
    Apply("u1", "haste");
    harness->Step(1);
    for (Peer* peer : {server, &a, &b}) {
        EXPECT_EQ(Active(*peer, "u1"), std::vector<std::string>{"haste"}) << peer->Name();
        // The second application restarts the haste, which the log shows as an end followed by a
        // new start.
        EXPECT_EQ(LogOn(*peer), (std::vector<std::string>{"+haste t0", "-haste", "+haste t0"})) << peer->Name();
    }
    EXPECT_TRUE(AnyActive("u1", {"silence", "haste"}));
    EXPECT_FALSE(AnyActive("u1", {"silence", "stun"}));
    EXPECT_FALSE(AnyActive("u2", {"haste"}));

    // The server ends it when its time runs out; a client keeps it until the server's removal arrives.
    OnServer([&] { On(*server, "u1")->BlockUpdateModifiers = true; });
    harness->Step(45);
    EXPECT_EQ(Active(a, "u1"), std::vector<std::string>{"haste"}) << "the client's timer ran out first";
    OnServer([&] { On(*server, "u1")->BlockUpdateModifiers = false; });
    // The server had used only about 0.1 s before the block, so 4.2 s are enough for its timer to
    // run out and the removal to arrive.
    harness->Step(42);
    for (Peer* peer : {server, &a}) {
        EXPECT_TRUE(Active(*peer, "u1").empty()) << peer->Name();
        EXPECT_EQ(LogOn(*peer).back(), "-haste") << peer->Name();
    }
    EXPECT_FALSE(AnyActive("u1", {"haste"}));
}

TEST_F(ModifiersNetworkTest, AHostAppliesTimesOutAndRemovesOnceWhileItsRemoteClientMirrors) {
    StartCombat(true);
    Peer& a = Client("u1");
    Apply("u1", "haste");
    Apply("u1", "haste");
    // 4.5 s lets the restarted 4 s haste time out and its removal reach the client.
    harness->Step(45);
    const std::vector<std::string> once = {"+haste t0", "-haste", "+haste t0", "-haste"};
    // A host is server and client in one, so its own calls come back to it. Were they handled
    // again, entries would appear twice.
    EXPECT_EQ(LogOn(*server), once) << "the host ignores the calls that repeat its own work";
    EXPECT_EQ(LogOn(a), once);
    EXPECT_TRUE(Active(a, "u1").empty());
}

TEST_F(ModifiersNetworkTest, RemovingAnInactiveModifierRaisesTheRemovalEverywhereAndChangesNothingElse) {
    StartCombat();
    Peer& a = Client("u1");
    std::vector<std::string> removed;
    a.Run([&] { On(a, "u1")->OnRemovingModifier.Subscribe([&](std::string id) { removed.push_back(id); }); });
    // The haste was never applied. The event still reaches the client with its id, while the empty
    // buff log shows that no buff was ended.
    OnServer([&] { On(*server, "u1")->RemoveModifierOnServer("haste"); });
    harness->Step(2);
    EXPECT_EQ(removed, std::vector<std::string>{"haste"});
    EXPECT_TRUE(LogOn(a).empty());
}

TEST_F(ModifiersNetworkTest, AKnockDownOrDeathOnTheServerTakesEveryModifierOffEverywhere) {
    StartCombat();
    Peer& a = Client("u1");
    Apply("u1", "stun");
    Apply("u1", "haste");
    harness->Step(2);
    ASSERT_EQ(Active(a, "u1").size(), 2u);
    // Only the event is raised, on the server's agent and without any damage, so the removals must
    // come from the modifiers listening to it.
    OnServer([&] { AgentOf(ServerPlayer("u1"))->OnKnockDown.Invoke({}); });
    harness->Step(2);
    EXPECT_TRUE(Active(*server, "u1").empty());
    EXPECT_TRUE(Active(a, "u1").empty());
    EXPECT_TRUE(a.Run([&] { return On(a, "u1")->CanCast(); }));

    // The knock-down left nothing active, so the death needs a fresh modifier to take off.
    Apply("u1", "stun");
    harness->Step(2);
    OnServer([&] { AgentOf(ServerPlayer("u1"))->OnDied.Invoke({}); });
    harness->Step(2);
    EXPECT_TRUE(Active(a, "u1").empty());
}

TEST_F(ModifiersNetworkTest, AClientJoiningARunningMatchReplaysEachAvatarsModifiersWithTheirTimeLeft) {
    Peer& a = *StartRunningMatch({"u1", "u2"}).front();
    Apply("u2", "stun"); // 10 s
    harness->Step(60);   // 6 s used, 4 s left
    a.Run([&] { a.Client()->Disconnect(); });
    // Gives the server time to notice the disconnect before the same user connects again.
    harness->Step(5);

    // The same user under a new peer name. The peer starts with no modifiers, so what it shows for
    // u2 must come from the replay.
    Peer& back = Client("u1", "back");
    const float left = back.Run([&] { return On(back, "u2")->GetById("stun")->DurationTimer(); });
    const float onServer = OnServer([&] { return On(*server, "u2")->GetById("stun")->DurationTimer(); });
    // The tolerance of 0.25 s is two and a half steps, far less than the 6 s already used; a
    // replay that started the stun afresh would fail here.
    EXPECT_NEAR(left, onServer, 0.25f) << "the replay resumes with the time the server has left";
    // The full duration stays 10 s although the timer resumes part way. That is why progress below
    // is above a half: at least 6 of 10 s are gone, or 0.6.
    EXPECT_NEAR(back.Run([&] { return On(back, "u2")->GetById("stun")->Duration(); }), 10, 1e-4);
    const Exp::ModifierMessage replayed = back.Run([] { return LastMessage()["stun"]; });
    // The stun was applied with source "card", but a replay carries "fake" instead, so code on a
    // rejoined client cannot learn the original source from it.
    EXPECT_EQ(replayed.SourceId, "fake");
    EXPECT_EQ(replayed.Level, 0);
    EXPECT_GT(replayed.Progress, 0.5f);
    EXPECT_EQ(Active(back, "u2"), std::vector<std::string>{"stun"});
    EXPECT_EQ(Active(back, "u1"), std::vector<std::string>{});
    EXPECT_FALSE(back.Run([&] { return On(back, "u2")->CanCast(); })) << "the replayed stun runs its buffs there";
}

TEST_F(ModifiersNetworkTest, OtherClientsIgnoreTheReplayAndAFrozenNewcomerDoesNotAskForIt) {
    StartMatchThatFights();
    Peer& watcher = Client("u2");
    Apply("u2", "haste");
    harness->Step(2);
    // The newcomer is still frozen at its spawn: it does not ask.
    FreezeAtSpawn() = 3;
    // The haste is only about 0.2 s into its 4 s when this client starts to connect, so an empty
    // list means that no replay came, not that the haste had ended.
    Peer& fresh = Client("u3");
    EXPECT_TRUE(Active(fresh, "u2").empty()) << "a first connection gets no replay";

    // Once the fight has gone past the server's freeze, a rejoin asks once; the replay meant for it leaves the
    // watcher's copies alone.
    UntilFreezesRanOut({"u2", "u3"});
    // Applied again because the first haste may run out during the wait. The steps bring it to the
    // watcher before its log is noted.
    Apply("u2", "haste");
    harness->Step(2);
    const auto before = LogOn(watcher);
    fresh.Run([&] { fresh.Client()->Disconnect(); });
    harness->Step(5);
    Peer& rejoined = Client("u3", "rejoined");
    EXPECT_EQ(Active(rejoined, "u2"), std::vector<std::string>{"haste"});
    // Only an unchanged log proves that the watcher ignored the replay; its active ids would look
    // the same after a restart.
    EXPECT_EQ(LogOn(watcher), before);
}

TEST_F(ModifiersNetworkTest, ALobbyJoinerWhoseFreezeArrivesAfterItsAvatarDoesNotAskButItsRejoinInTheFightDoes) {
    // Must be set before the avatars spawn, since the extra component is added while each one is
    // built.
    AvatarExtras() = [](Engine::GameObject& root, Player& player) {
        root.AddComponent<LateFreeze>()->Avatar = &player;
    };
    StartMatchThatFights();
    // Has to follow StartMatchThatFights, which sets 0.5 s. With no freeze at spawn, the late one
    // is the only freeze the joiner can see.
    FreezeAtSpawn() = 0;
    Client("u2");
    Apply("u2", "stun"); // 10 s
    Peer& joiner = Client("u1");
    // Three frames for the late freeze and two for it to arrive, still well inside the 4 s lobby.
    harness->Step(5);
    ASSERT_TRUE(joiner.Run([] {
        return Player::My()->IsFirstConnection() &&
               GameSession::Instance()->State.Get() < GameSessionState::InProgress;
    })) << "the joiner is in the lobby and its freeze has arrived";
    EXPECT_TRUE(Active(joiner, "u2").empty()) << "a lobby joiner asked for the replay";

    UntilFreezesRanOut({"u1", "u2"});
    // The lobby and the 3 s freeze use up much of the first stun's 10 s, so it is restarted to be
    // sure it is running at the rejoin.
    Apply("u2", "stun");
    harness->Step(2);
    joiner.Run([&] { joiner.Client()->Disconnect(); });
    harness->Step(5);
    Peer& back = Client("u1", "back");
    EXPECT_EQ(Active(back, "u2"), std::vector<std::string>{"stun"}) << "a rejoin in the fight asks";
}

TEST_F(ModifiersNetworkTest, AStatusRequestIsAnsweredOnlyForTheSendersOwnAvatarAndOncePerConnection) {
    StartCombat();
    Peer& a = Client("u1");
    Client("u2");
    Apply("u2", "haste");
    harness->Step(2);
    int replays = 0;
    // Counts on u1's copy of the other avatar. The haste arrived before this subscription, so
    // anything counted from here on is a replay.
    a.Run([&] { On(a, "u2")->OnAddingModifier.Subscribe([&](std::string) { ++replays; }); });
    Engine::LogCapture capture;
    // Another avatar's id: refused.
    a.Run([&] { On(a, "u1")->AskStatus(IdOf("u2")); });
    harness->Step(3);
    EXPECT_EQ(replays, 0);
    // The two refusals have different texts and neither contains the other, so each check matches
    // only its own case.
    EXPECT_TRUE(capture.Contains("refused a status request"));
    // Its own id: answered once (this lobby joiner did not ask at its start-up), then refused.
    a.Run([&] { On(a, "u1")->AskStatus(IdOf("u1")); });
    harness->Step(3);
    EXPECT_EQ(replays, 1);
    EXPECT_FALSE(capture.Contains("refused a repeated status request"));
    a.Run([&] { On(a, "u1")->AskStatus(IdOf("u1")); });
    harness->Step(3);
    EXPECT_EQ(replays, 1) << "a second request on the same connection was answered";
    EXPECT_TRUE(capture.Contains("refused a repeated status request"));
}

TEST_F(ModifiersNetworkTest, TheDeveloperAddCommandIsObeyedOnlyWhereTheServerAllowsIt) {
    for (bool allowed : {false, true}) {
        StartCombat();
        // Set after each StartCombat and inside the server's Run, so it applies to the match just
        // started.
        OnServer([&] { MatchServices::Current().AllowDeveloperCommands = allowed; });
        Peer& a = Client("u1");
        // A new capture for each round, so that the refusal logged in the first is not found in
        // the second.
        Engine::LogCapture capture;
        a.Run([&] { On(a, "u1")->AskAddModifier("haste", IdOf("u1")); });
        harness->Step(3);
        EXPECT_EQ(Active(*server, "u1").size(), allowed ? 1u : 0u);
        EXPECT_EQ(capture.Contains("developer commands are off"), !allowed);
    }
}

TEST_F(ModifiersNetworkTest, TheRemoveCommandTakesOffOnlyTheModifierOfTheSendersRunningChannelledSpell) {
    StartCombat();
    Peer& a = Client("u1");
    Apply("u1", "stun");
    Apply("u1", "haste");
    harness->Step(2);
    std::string channelled;
    // The callback reads the local string by reference, so a later assignment to it changes which
    // spell the server believes is running. Empty stands for none.
    OnServer([&] { On(*server, "u1")->ChannelledModifierId = [&] { return channelled; }; });
    const auto ask = [&](const std::string& id) {
        a.Run([&] { On(a, "u1")->AskRemoveModifier(id); });
        harness->Step(3);
    };
    ask("stun");
    ask("haste");
    EXPECT_EQ(Active(*server, "u1"), (std::vector<std::string>{"stun", "haste"})) << "no channelled spell runs";
    channelled = "haste";
    // A channelled spell is running now, but its modifier is the haste, so a request for the stun
    // must still be refused.
    ask("stun");
    EXPECT_EQ(Active(*server, "u1"), (std::vector<std::string>{"stun", "haste"})) << "a stun cannot be taken off";
    ask("haste");
    EXPECT_EQ(Active(*server, "u1"), std::vector<std::string>{"stun"});
    EXPECT_EQ(Active(a, "u1"), std::vector<std::string>{"stun"});
}

// How often each cast event was raised on one peer.
struct CastControl {
    int Lost = 0;
    int Available = 0;
    int Breaks = 0;
    int Special = 0;
};

TEST_F(ModifiersNetworkTest, CastControlFlipsOnceForTwoCastDisablersAndComesBackWhenBothEnd) {
    // Run once with a dedicated server and once with a host, since a host raises the events itself
    // and a dedicated server does not.
    for (bool host : {false, true}) {
        StartCombat(host);
        Peer& a = Client("u1");
        CastControl onServer, onClient;
        const auto watch = [&](Peer& peer, CastControl& seen) {
            peer.Run([&] {
                ModifiersBehaviour* mods = On(peer, "u1");
                mods->OnCastControlLost.Subscribe([&] { ++seen.Lost; });
                mods->OnCastControlAvailable.Subscribe([&] { ++seen.Available; });
                mods->OnBreakCast.Subscribe([&] { ++seen.Breaks; });
                mods->OnModifierSpecialEvent.Subscribe(
                    [&](std::uint32_t, std::uint32_t, std::string, std::string) { ++seen.Special; });
            });
        };
        // Both peers are watched before the first modifier, or the single loss of control would be
        // missed.
        watch(*server, onServer);
        watch(a, onClient);
        Apply("u1", "stun");
        Apply("u1", "silence");
        harness->Step(2);
        EXPECT_TRUE(OnServer([&] { return On(*server, "u1")->IsCastControlLost(); }));
        // Two cast disablers but one event: it is raised when the first arrives, and the second
        // finds control already lost.
        EXPECT_EQ(onClient.Lost, 1);
        EXPECT_TRUE(a.Run([&] { return On(a, "u1")->IsCastControlLost(); })) << "the client's copy holds the flag";
        OnServer([&] { On(*server, "u1")->RemoveModifierOnServer("stun"); });
        harness->Step(2);
        EXPECT_EQ(onClient.Available, 0) << "the silence still holds";
        // Raises a cast break by itself, apart from the lost and available events counted around
        // it.
        OnServer([&] { On(*server, "u1")->CastControlLostOnce(); });
        // Only about 0.4 s of the silence's 6 s have passed, so it is this removal, not a timeout,
        // that gives casting back.
        OnServer([&] { On(*server, "u1")->RemoveModifierOnServer("silence"); });
        harness->Step(2);
        EXPECT_EQ(onClient.Available, 1);
        EXPECT_FALSE(a.Run([&] { return On(a, "u1")->IsCastControlLost(); }));
        EXPECT_EQ(onClient.Breaks, 1);
        // Two modifiers, each with one activation and one deactivation, make 4.
        EXPECT_EQ(onClient.Special, 4) << "OnActivate and OnDeactivate of each";
        if (host) {
            EXPECT_EQ(onServer.Lost, 1);
            EXPECT_EQ(onServer.Available, 1);
            // The break is the one event a host sees twice; the lost, available and special counts
            // above and below match the client's.
            EXPECT_EQ(onServer.Breaks, 2) << "locally and by the call";
            EXPECT_EQ(onServer.Special, 4);
        } else {
            EXPECT_EQ(onServer.Lost + onServer.Available + onServer.Special, 0) << "a dedicated server raises none";
        }
    }
}

TEST_F(ModifiersNetworkTest, AStackedStunEndsWithEveryCountAndCastingBack) {
    StartCombat();
    Peer& a = Client("u1");
    Apply("u1", "pile");
    Apply("u1", "pile");
    harness->Step(2);
    // Each stack adds its own count, so casting returns only when the count is back to 0, not when
    // the first stack ends.
    EXPECT_EQ(a.Run([&] { return On(a, "u1")->Status.CheckCount<Exp::ICastDisable>(); }), 2);
    // 3.5 s is past the pile's 3 s. Both stacks must then be gone, and a count left behind would
    // keep the avatar unable to cast.
    harness->Step(35);
    for (Peer* peer : {server, &a}) {
        EXPECT_TRUE(Active(*peer, "u1").empty()) << peer->Name();
        EXPECT_EQ(peer->Run([&] { return On(*peer, "u1")->Status.CheckCount<Exp::ICastDisable>(); }), 0);
        EXPECT_TRUE(peer->Run([&] { return On(*peer, "u1")->CanCast(); })) << peer->Name();
        EXPECT_TRUE(peer->Run([&] { return On(*peer, "u1")->CanMove(); })) << peer->Name();
    }
    EXPECT_FALSE(OnServer([&] { return On(*server, "u1")->IsCastControlLost(); }));
}

} // namespace
} // namespace VT::CombatTest
