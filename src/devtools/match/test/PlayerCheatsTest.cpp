// The match cheats of a developer build through the battle scene as the programs build it: a dedicated server
// and two clients, each in its own world on the manual clock over the in-process loopback. A remote client's
// cheats change nothing while the server allows no developer commands, and act once it does.

#include "devtools/match/PlayerCheats.h"
#include "data/records/BotRecords.h"
#include "devtools/match/DeveloperMatch.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "match/arena/Commander.h"
#include "match/arena/ManaBehaviour.h"
#include "match/arena/RingHexSystemModel.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/combat/hand/AbilitiesBehaviour.h"
#include "match/scene/MatchScene.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/PlayerAIController.h"
#include "match/session/PlayerController.h"
#include "match/session/SessionPlayers.h"
#include "match/session/SessionServices.h"
#include "match/session/damage/DamageAgent.h"
#include "testing/match/scene/SceneMatch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace VT {
namespace {

using Gameplay::Model::DamageAgent;
using SceneMatchTest::AvatarOf;
using SceneMatchTest::ScenePeer;

constexpr int Port = 9611;
// Refused developer commands count as faults of their connection, which closes at ten within ten seconds: the
// client sends at most this many a window.
constexpr int SentPerWindow = 4;
// Frames to wait after each batch so that its refusals leave the ten-second window before the next
// batch is sent.
constexpr int WindowFrames = 105;

// What the server holds that any of the cheats would change. Health moves in a fight on its own (the arena
// hurts, regeneration heals), so the cheats' damage and healing are read from the events they raise.
struct ServerView {
    bool ForceStart = false;
    float Remaining = 0;
    // Hits whose attacker is the avatar of u1, whoever the target is. Damage dealt by the arena
    // has another attacker and is not counted.
    int CheatHits = 0;
    int CheatHeals = 0;
    bool Godlike = false;
    bool NoSwap = false;
    float ManaRate = 0;
    bool Rage = false;
    // Counts people and bots together: 3 once the fight of this fixture is running.
    std::size_t Players = 0;
    std::vector<int> BotRatings;
    bool Rings = false;
    int Quits = 0;

    // The one list of fields behind the comparison. A field added to the struct but not here would
    // be left out of it, and a cheat that changed only that field would go unnoticed. Floats are
    // compared exactly, which works because the match clock is frozen before a view is compared.
    auto Tie() const {
        return std::tie(ForceStart, Remaining, CheatHits, CheatHeals, Godlike, NoSwap, ManaRate, Rage, Players,
                        BotRatings, Rings, Quits);
    }
    friend bool operator==(const ServerView& a, const ServerView& b) { return a.Tie() == b.Tie(); }
    // Lets a failed comparison print both views in words, so the field that moved can be read from
    // the test's output.
    friend std::ostream& operator<<(std::ostream& out, const ServerView& v) {
        out << "start " << v.ForceStart << " remaining " << v.Remaining << " hits " << v.CheatHits << " heals "
            << v.CheatHeals << " godlike " << v.Godlike << " no-swap " << v.NoSwap << " mana rate " << v.ManaRate
            << " rage " << v.Rage << " players " << v.Players << " bots' ratings";
        for (int rating : v.BotRatings) {
            out << " " << rating;
        }
        return out << " rings " << v.Rings << " quits " << v.Quits;
    }
};

// Runs the server and both clients in one process and reads the outcome on the server's side. The
// peers belong to the scene harness and are only pointed to here. A test calls Join first, and
// Fight after it when it needs a running match; the lists of hits and heals stay empty until Fight
// has subscribed to them.
struct PlayerCheatsTest : ::testing::Test, SceneMatchTest::SceneMatch {
    ScenePeer* server = nullptr;
    ScenePeer* first = nullptr;
    ScenePeer* second = nullptr;
    int quits = 0;
    // On the server, the hits and heals the two people's avatars took since the fight began.
    std::vector<Gameplay::Model::AttackData> hits;
    std::vector<Gameplay::Model::HealData> heals;

    // Calls that depend on the current world, such as GameSession::Instance or Player::My, answer
    // for the peer whose world is running, so they belong inside the callable. The plain auto
    // return type gives back a copy even where the callable returns a reference.
    template <class F> auto On(ScenePeer& peer, F&& call) { return peer.World->Run(std::forward<F>(call)); }

    // A failed ASSERT leaves only this method, not the test that called it, so each test checks
    // HasFailure before it uses the peers. The same holds for Fight.
    void Join() {
        // The content has to be set before any peer starts, because the developer parts come in
        // with the wrapped scene builder.
        SetContent(DevTools::DeveloperMatch::Wrap(MatchScene::BuildBattleScene));
        server = &Server({"local", "-g", "FFA", "-m", "hex_castle_ready", "-p", std::to_string(Port)});
        ASSERT_TRUE(server->Started);
        // Counts the requests to quit instead of carrying them out, so a "stop server" that gets
        // through shows as a number and the test goes on.
        On(*server, [this] { MatchServices::Current().QuitServer = [this] { ++quits; }; });
        first = &Client("u1", Port);
        second = &Client("u2", Port);
        for (ScenePeer* client : {first, second}) {
            ASSERT_TRUE(client->Started);
            // A started client has not joined yet: its own player appears only after the exchange
            // with the server, so each client is stepped until it has one.
            ASSERT_TRUE(StepUntil([&] { return On(*client, [] { return Player::My() != nullptr; }); }, 2000));
        }
    }

    // The fight with an idle bot, its clock stopped so the remaining time reads the same until a cheat moves it;
    // once the bot is in and the spawn's protection is over.
    void Fight() {
        // No bots are asked for at the start; the single one is spawned by hand below, which fixes
        // its place and keeps it idle.
        ASSERT_TRUE(StartWithBots(*server, 0));
        On(*server, [this] {
            GameSession* session = GameSession::Instance();
            session->SpawnBot(true, {6, 0, 6}, Engine::Quaternion::identity, false);
            session->TimeFrozen = true;
            for (const char* user : {"u1", "u2"}) {
                // The avatar holds its agent through a more general type, and the cast reaches the
                // concrete agent whose events are subscribed to here.
                auto* agent = dynamic_cast<DamageAgent*>(AvatarOf(user)->DamageAgent.Get());
                agent->OnDamageReceived.Subscribe(
                    [this](const Gameplay::Model::AttackData& hit) { hits.push_back(hit); });
                agent->OnHealReceived.Subscribe([this](Gameplay::Model::HealData heal) { heals.push_back(heal); });
            }
        });
        // Three players are the two people and the bot. Spawn protection reads as Godlike, so a
        // view taken before it ends would later change by itself and be blamed on a cheat.
        ASSERT_TRUE(StepUntil([&] { return View().Players == 3 && !View().Godlike; }, 600));
    }

    // Takes a fresh snapshot in the server's world on each call. The counts of hits and heals run
    // over everything recorded since Fight, so they grow from view to view and are not reset by
    // reading.
    ServerView View() {
        return On(*server, [this] {
            ServerView view;
            GameSession* session = GameSession::Instance();
            view.ForceStart = session->IsForceStartGame;
            view.Remaining = session->RemainGameDuration.Get();
            Player* own = AvatarOf("u1");
            for (const auto& hit : hits) {
                view.CheatHits += hit.AttackerId == own->AsNetId() ? 1 : 0;
            }
            for (const auto& heal : heals) {
                // Ordinary regeneration raises heal events too; the attempted amount is what sets
                // the cheat's heal apart.
                view.CheatHeals += heal.HealAmountAttempted == PlayerCheats::FullHeal ? 1 : 0;
            }
            view.Godlike = dynamic_cast<DamageAgent*>(own->DamageAgent.Get())->IsGodlike.Get();
            view.NoSwap = own->GetComponent<Gameplay::Model::AbilitiesBehaviour>()->DontSwapAbilities.Get();
            view.ManaRate = own->GetComponent<ManaBehaviour>()->ManaRegenRate.Get();
            for (const auto* modifier : own->GetComponent<Gameplay::Model::ModifiersBehaviour>()->ActiveModifiers) {
                // Stays true once one active modifier carries the id that the "add modifier"
                // request sends; the other modifiers do not matter.
                view.Rage = view.Rage || modifier->Id() == "300028";
            }
            view.Players = session->SessionPlayers().AllPlayers().size();
            for (SessionAvatar* bot : session->SessionPlayers().Bots()) {
                view.BotRatings.push_back(bot->GetComponent<PlayerAIController>()->Rating.Get());
            }
            // The instance is tested first, so a match without a ring system reads as rings off.
            view.Rings = RingHexSystemModel::Instance() && RingHexSystemModel::Instance()->Active();
            view.Quits = quits;
            return view;
        });
    }

    // The sender's own parts, on its client.
    PlayerCheats& Cheats() {
        // The part is looked up in the first client's world, but a call made through the returned
        // reference runs outside On. Send keeps the whole request inside that world.
        return *On(*first, [] { return Player::My()->GetComponent<PlayerCheats>(); });
    }
    // Asked of the server, whose ids are the ones that requests name and that recorded hits and
    // heals carry.
    std::uint32_t NetIdOf(const std::string& userId) {
        return On(*server, [&] { return AvatarOf(userId)->AsNetId(); });
    }
    // One request of the first client, sent on its world.
    void Send(const std::function<void(Player&)>& request) {
        On(*first, [&] { request(*Player::My()); });
    }

    // Every developer request a client can send, by name.
    std::vector<std::pair<std::string, std::function<void(Player&)>>> Requests() {
        // The id is fetched once and copied into the request that needs it, so that request can be
        // sent later without asking the server again.
        const std::uint32_t other = NetIdOf("u2");
        return {
            {"force start", [](Player& p) { p.GetComponent<PlayerCheats>()->ForceStartGame(); }},
            {"force end", [](Player& p) { p.GetComponent<PlayerCheats>()->ForceEndGame(); }},
            {"suicide", [](Player& p) { p.GetComponent<PlayerCheats>()->Suicide(); }},
            {"full health", [](Player& p) { p.GetComponent<PlayerCheats>()->FullHPForAll(); }},
            {"reset last chance", [](Player& p) { p.GetComponent<PlayerCheats>()->ResetLastChance(); }},
            {"spawn rune", [](Player& p) { p.GetComponent<PlayerCheats>()->SpawnRune(); }},
            {"toggle AI", [](Player& p) { p.GetComponent<PlayerCheats>()->ToggleAI(); }},
            {"toggle rings", [](Player& p) { p.GetComponent<PlayerCheats>()->ToggleRingHex(); }},
            {"spawn bot", [](Player& p) { p.GetComponent<PlayerCheats>()->SpawnBot(false); }},
            {"spawn idle bot", [](Player& p) { p.GetComponent<PlayerCheats>()->SpawnBot(true); }},
            {"bots' maximum rating", [](Player& p) { p.GetComponent<PlayerCheats>()->MaxRatingForBots(); }},
            {"godlike", [](Player& p) { p.GetComponent<Commander>()->CallCmdSetIsGodlike(true); }},
            {"attack other", [other](Player& p) { p.GetComponent<Commander>()->CallCmdAttackOther(other, 100); }},
            {"no swap",
             [](Player& p) { p.GetComponent<Gameplay::Model::AbilitiesBehaviour>()->ToggleSwapAbilities(); }},
            {"mana rate", [](Player& p) { p.GetComponent<ManaBehaviour>()->CallCmdSetManaRegenRate(3.0F); }},
            {"add modifier",
             [](Player& p) {
                 // The sender names itself as the target, since the view looks for this modifier
                 // on the avatar of u1 only.
                 p.GetComponent<Gameplay::Model::ModifiersBehaviour>()->AskAddModifier("300028", p.AsNetId());
             }},
            {"controller's force end", [](Player&) { PlayerController::My()->ForceEndGame(); }},
            {"stop server", [](Player& p) { p.CrashServer(); }},
        };
    }
};

TEST_F(PlayerCheatsTest, ARemoteClientsCheatsChangeNothingWhileTheServerAllowsNoDeveloperCommands) {
    Join();
    ASSERT_FALSE(HasFailure());
    // Tried before Fight, while the force start flag is still down. Once a fight is running the
    // flag may be up already, and a refused request could not be told from one that got through.
    Cheats().ForceStartGame();
    Step(5);
    EXPECT_FALSE(On(*server, [] { return GameSession::Instance()->IsForceStartGame; })) << "before the fight too";
    Fight();
    ASSERT_FALSE(HasFailure());
    // Every request is compared with this one view and not with the one before it, so an effect
    // that arrives late still fails, though under the name of a later request.
    const ServerView before = View();
    int sent = 0;
    for (const auto& [name, request] : Requests()) {
        Send(request);
        Step(3);
        EXPECT_EQ(View(), before) << name;
        // The counter is raised before the test, so the pauses come after the 4th, 8th, 12th and
        // 16th of the 18 requests, and the last two go out without one.
        if (++sent % SentPerWindow == 0) {
            Step(WindowFrames);
        }
    }
    // Without this check the unchanged views would prove little: a closed connection also changes
    // nothing, as later requests would never reach the server.
    EXPECT_TRUE(On(*first, [] { return Player::My() != nullptr; })) << "the sender stays connected";
}

TEST_F(PlayerCheatsTest, WithDeveloperCommandsAllowedEachCheatOfARemoteClientActsOnTheServer) {
    Join();
    ASSERT_FALSE(HasFailure());
    Fight();
    ASSERT_FALSE(HasFailure());
    // Allowed only after the fight is set up, by changing the server's services directly. The last
    // test covers the same switch coming from the environment.
    On(*server, [] { MatchServices::Current().AllowDeveloperCommands = true; });
    // Sends one cheat from the first client's world and steps three frames, enough for it to reach
    // the server and act. The trace names the cheat only for failures inside this helper; the
    // checks after each call stand outside it.
    const auto act = [&](const char* name, const std::function<void(PlayerCheats&)>& cheat) {
        SCOPED_TRACE(name);
        On(*first, [&] { cheat(*Player::My()->GetComponent<PlayerCheats>()); });
        Step(3);
    };

    // Lowered first, so that only the cheat can be what raises it again.
    On(*server, [] { GameSession::Instance()->IsForceStartGame = false; });
    act("force start", [](PlayerCheats& c) { c.ForceStartGame(); });
    EXPECT_TRUE(On(*server, [] { return GameSession::Instance()->IsForceStartGame; }));

    const ServerView start = View();
    act("rings", [](PlayerCheats& c) { c.ToggleRingHex(); });
    // The cheat is a toggle, so the result is compared with the state before it and not with a
    // fixed value.
    EXPECT_NE(View().Rings, start.Rings);

    act("bot", [](PlayerCheats& c) { c.SpawnBot(true); });
    // Joining takes longer than the three frames of act, hence the wait of up to 100 steps for a
    // fourth player.
    EXPECT_TRUE(StepUntil([&] { return View().Players == start.Players + 1; }, 100)) << "the bot joins";
    // The newest player is taken from the end of the list, which holds because the wait above has
    // seen the bot join. The distance is measured on the ground plane, leaving out any difference
    // in height.
    const auto [players, distance, idle] = On(*server, [] {
        const auto& all = GameSession::Instance()->SessionPlayers().AllPlayers();
        const Engine::Vector3 own = AvatarOf("u1")->transform().position();
        const Engine::Vector3 bot = all.back()->transform().position();
        return std::tuple{all.size(), std::hypot(bot.x - own.x, bot.z - own.z),
                          all.back()->GetComponent<PlayerAIController>()->IsIdle.Get()};
    });
    EXPECT_EQ(players, start.Players + 1);
    EXPECT_NEAR(distance, PlayerCheats::BotDistance, 0.05F) << "in front of the sender's avatar";
    EXPECT_TRUE(idle);

    act("maximum rating", [](PlayerCheats& c) { c.MaxRatingForBots(); });
    // Read from the server's own rating data, so the test follows that data when the maximum is
    // tuned.
    const int maximum = On(*server, [] { return PlayerAIController::RatingData()->MaxRating; });
    const ServerView rated = View();
    ASSERT_EQ(rated.BotRatings.size(), 2U);
    // Both bots must have it, the idle one from Fight and the one the cheat added. The parentheses
    // matter: they make two elements of the same value, where braces would make the list 2,
    // maximum.
    EXPECT_EQ(rated.BotRatings, std::vector<int>(2, maximum));

    // The developer commands of the other match parts pass the same gate.
    const std::tuple<const char*, std::function<void(Player&)>, std::function<bool(const ServerView&)>> others[] = {
        {"godlike", [](Player& p) { p.GetComponent<Commander>()->CallCmdSetIsGodlike(true); },
         [](const ServerView& v) { return v.Godlike; }},
        {"no swap", [](Player& p) { p.GetComponent<Gameplay::Model::AbilitiesBehaviour>()->ToggleSwapAbilities(); },
         [](const ServerView& v) { return v.NoSwap; }},
        {"mana rate", [](Player& p) { p.GetComponent<ManaBehaviour>()->CallCmdSetManaRegenRate(3.0F); },
         [](const ServerView& v) { return v.ManaRate == 3.0F; }},
        {"add modifier",
         [](Player& p) {
             p.GetComponent<Gameplay::Model::ModifiersBehaviour>()->AskAddModifier("300028", p.AsNetId());
         },
         [](const ServerView& v) { return v.Rage; }},
        {"stop server", [](Player& p) { p.CrashServer(); }, [](const ServerView& v) { return v.Quits == 1; }},
    };
    // Each request is judged by its own predicate on a fresh view, and its effect is left in place
    // for the ones that follow.
    for (const auto& [name, request, done] : others) {
        Send(request);
        Step(3);
        EXPECT_TRUE(done(View())) << name << ": " << View();
    }
    // Taken off again before the damage below, since one of the two hits is aimed at the sender
    // itself.
    On(*first, [] { Player::My()->GetComponent<Commander>()->CallCmdSetIsGodlike(false); });
    Step(3);

    // Another's damage through the relay, the healing of all, the sender's own zone attack.
    On(*first, [&, other = NetIdOf("u2")] { Player::My()->GetComponent<Commander>()->CallCmdAttackOther(other, 100); });
    Step(3);
    // The healing goes out before the suicide, while both avatars are alive, so two heals can be
    // expected.
    act("full health", [](PlayerCheats& c) { c.FullHPForAll(); });
    act("suicide", [](PlayerCheats& c) { c.Suicide(); });
    const std::uint32_t own = NetIdOf("u1");
    const std::uint32_t other = NetIdOf("u2");
    // Keeps only the hits dealt by the sender, in the order they arrived: the attack on the other
    // avatar first, the suicide second. The attempted damage is compared, as that is the amount
    // the cheat asks for.
    std::vector<std::tuple<std::uint32_t, int, std::string, std::string, DamageReason, bool>> cheatHits;
    for (const auto& hit : hits) {
        if (hit.AttackerId == own) {
            cheatHits.emplace_back(hit.TargetId, hit.DamageAttempted, hit.AbilityName, hit.AbilityId, hit.Reason,
                                   hit.IsCritical);
        }
    }
    ASSERT_EQ(cheatHits.size(), 2U);
    EXPECT_EQ(std::get<0>(cheatHits[0]), other);
    EXPECT_EQ(std::get<1>(cheatHits[0]), 100);
    // The sender is attacker and target at once, and the hit is dressed as a critical one from a
    // damage zone.
    EXPECT_EQ(cheatHits[1], std::make_tuple(own, PlayerCheats::SuicideDamage, std::string("Suicide"),
                                            std::string("200001"), DamageReason::DamageZone, true));
    int healedBoth = 0;
    // Fight subscribed to the two people only, so a heal of the bot would not show up in this
    // count.
    for (const auto& heal : heals) {
        if (heal.HealAmountAttempted == PlayerCheats::FullHeal) {
            ++healedBoth;
            EXPECT_EQ(heal.HealerId, heal.TargetId) << "each heals itself";
            EXPECT_EQ(heal.Source, Gameplay::Model::HealSource::AbilityModifier);
            EXPECT_EQ(heal.HealReasonId, "0");
        }
    }
    EXPECT_EQ(healedBoth, 2) << "both people's avatars, alive";

    act("force end", [](PlayerCheats& c) { c.ForceEndGame(); });
    // Exactly zero can be expected because the clock is frozen and nothing but the cheat moves the
    // remaining time.
    EXPECT_EQ(View().Remaining, 0.0F);
    // Time is put back on the clock, otherwise the zero left by the first cheat would satisfy the
    // check for the second.
    On(*server, [] { GameSession::Instance()->RemainGameDuration = 60.0F; });
    Send([](Player&) { PlayerController::My()->ForceEndGame(); });
    Step(3);
    EXPECT_EQ(View().Remaining, 0.0F) << "the player controller's own force end";
}

// Covers three ways a call can come from the wrong place: a command called on the server, a
// command on someone else's avatar, and a command's body called on a client. Each is told apart by
// its own log line. Joining is enough here, so no fight is started.
TEST_F(PlayerCheatsTest, ACheatSentWhereNoClientIsActiveIsRefusedWithItsNameAndSendsNothing) {
    Join();
    ASSERT_FALSE(HasFailure());
    // The server's own copy of a remote avatar: no client has it there.
    On(*server, [] {
        Engine::LogCapture log;
        PlayerCheats* cheats = AvatarOf("u1")->GetComponent<PlayerCheats>();
        ASSERT_NE(cheats, nullptr);
        const std::pair<std::function<void()>, const char*> cases[] = {
            {[&] { cheats->SpawnBot(false); }, "Command function CmdSpawnBot called on server."},
            {[&] { cheats->SpawnRune(); }, "Command function CmdSpawnRune called on server."},
            {[&] { cheats->MaxRatingForBots(); }, "Command function CmdMaxRatingForBots called on server."},
        };
        // Counted before the calls, so that a bot spawned directly by the refused call would show
        // in the comparison afterwards.
        const std::size_t players = GameSession::Instance()->SessionPlayers().AllPlayers().size();
        for (const auto& [call, line] : cases) {
            call();
            EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, line)) << line;
        }
        EXPECT_EQ(GameSession::Instance()->SessionPlayers().AllPlayers().size(), players);
    });
    // Another's avatar: the client holds no authority over it, so nothing goes out (the server would refuse a
    // forged one as not the sender's own).
    On(*first, [] {
        Engine::LogCapture log;
        AvatarOf("u2")->GetComponent<PlayerCheats>()->SpawnBot(false);
        EXPECT_TRUE(
            log.Contains(Engine::LogLevel::Warning, "Command CmdSpawnBot not sent: this client has no authority"));
    });
    // A client that calls a command's body itself is not the server: the body's guard refuses to act on it.
    On(*first, [] {
        Engine::LogCapture log;
        Player::My()->GetComponent<PlayerCheats>()->ForceStartGameOnServer();
        EXPECT_TRUE(
            log.Contains(Engine::LogLevel::Warning,
                         "[Server] function 'void VT::PlayerCheats::ForceStartGameOnServer()' called on client"));
    });
}

// Follows a death that exists only on the peer where it is raised. The counters live in the test's
// body and are captured by reference, because the subscriptions stay active after the On call that
// made them.
TEST_F(PlayerCheatsTest, InvokeDeathRaisesTheCopysForcedDeathOnceSharedWithItsTurningOffAndSendsNothing) {
    Join();
    ASSERT_FALSE(HasFailure());
    int serverDeaths = 0;
    On(*server, [&] { AvatarOf("u2")->DamageAgent->OnDied.Subscribe([&](const auto&) { ++serverDeaths; }); });
    int deaths = 0;
    // The pointer leads to the first client's copy of the avatar of u2, so it is used again only
    // inside that client's world.
    Player* copy = On(*first, [&] {
        Player* other = AvatarOf("u2");
        other->DamageAgent->OnDied.Subscribe([&](const Gameplay::Model::DeathData& data) {
            ++deaths;
            EXPECT_EQ(data.Reason, DamageReason::DamageZone);
        });
        return other;
    });
    ASSERT_NE(copy, nullptr);
    On(*first, [&] {
        PlayerCheats* cheats = copy->GetComponent<PlayerCheats>();
        cheats->InvokeDeath();
        // Checked without stepping a frame: the event is raised during the call itself.
        EXPECT_EQ(deaths, 1);
        cheats->InvokeDeath();
        // Turning the copy off asks for the same death again, so it may hide the model but must
        // not raise the event a second time.
        copy->TurnOffOnReconnect();
        EXPECT_EQ(deaths, 1) << "one death, however it is asked again";
        EXPECT_FALSE(copy->PlayerModelMover->gameObject().activeSelf());
    });
    // Frames pass before the server's counter is read, so that a message, had one been sent, would
    // have had time to arrive.
    Step(10);
    EXPECT_EQ(serverDeaths, 0) << "raised where it is called only";

    // Turned off first, the copy's cheat raises no second death either.
    int ownDeaths = 0;
    On(*second, [&] {
        Player* own = AvatarOf("u2");
        own->DamageAgent->OnDied.Subscribe([&](const auto&) { ++ownDeaths; });
        // The reverse order, on the client that owns the avatar: here the turning off raises the
        // one death, and the cheat after it adds none.
        own->TurnOffOnReconnect();
        own->GetComponent<PlayerCheats>()->InvokeDeath();
    });
    EXPECT_EQ(ownDeaths, 1);
}

TEST_F(PlayerCheatsTest, TheEnvironmentSwitchIsReadOnlyWhenItIsExactlyOne) {
    const char* name = DevTools::DeveloperMatch::AllowCommandsSetting;
    // "10" rules out a match on the first character alone, and the empty value rules out a test
    // for mere presence. The null entry stands for a variable that is not set.
    for (const auto& [value, on] : std::vector<std::pair<const char*, bool>>{
             {"1", true}, {"0", false}, {"", false}, {"10", false}, {"yes", false}, {nullptr, false}}) {
        // A null pointer is no valid value for setenv, so that case removes the variable. It also
        // clears the "yes" left by the entry before it.
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
        EXPECT_EQ(DevTools::DeveloperMatch::AllowCommandsRequested(), on) << (value ? value : "unset");
    }
    ::unsetenv(name);
}

TEST_F(PlayerCheatsTest, TheSwitchInTheEnvironmentLetsARemoteClientsCheatsThrough) {
    ::setenv(DevTools::DeveloperMatch::AllowCommandsSetting, "1", 1);
    // The variable is set only while the peers are being made. The check on the server comes after
    // its removal, which shows that the setting was taken over into the server's services by then
    // and is not read anew for each command.
    Join();
    ::unsetenv(DevTools::DeveloperMatch::AllowCommandsSetting);
    ASSERT_FALSE(HasFailure());
    EXPECT_TRUE(On(*server, [] { return MatchServices::Current().AllowDeveloperCommands; }));
    // No fight has been started, so the flag is still down and the request alone can raise it. The
    // first test sends the same request at the same point and sees it refused.
    Cheats().ForceStartGame();
    Step(3);
    EXPECT_TRUE(On(*server, [] { return GameSession::Instance()->IsForceStartGame; }));
}

} // namespace
} // namespace VT
