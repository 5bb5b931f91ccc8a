// A whole match on the real battle scene: a dedicated server, two clients and bots, played to the end on the
// manual clock, with the arena's parts at work. The two humans play as a player would: one hides in a bush and
// walks onto runes and magic boxes, the other takes a mana sphere and a health pack; the server's bots fight and
// flee by themselves. One client falls silent for a while: the server's connection watch marks it.
#include "testing/match/scene/SceneMatch.h"

#include "backend/push/ServerTimeInformer.h"
#include "core/util/DateTime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "match/arena/Airdrop.h"
#include "match/arena/ArenaLayout.h"
#include "match/arena/Bushes.h"
#include "match/arena/HealthPackManager.h"
#include "match/arena/MagicBoxPoint.h"
#include "match/arena/ManaBehaviour.h"
#include "match/arena/ManasphereModel.h"
#include "match/arena/Movement.h"
#include "match/arena/Rune.h"
#include "match/arena/RuneSystem.h"
#include "match/bots/behaviours/BotMovement.h"
#include "match/bots/creatures/Influence.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/PlayerAIController.h"
#include "match/session/ScoresManager.h"
#include "match/session/damage/DamageAgent.h"
#include "profile/operations/ServerClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace VT {
namespace {

using Engine::Vector3;
using Gameplay::Model::DamageAgent;
using SceneMatchTest::ScenePeer;

DamageAgent* AgentOf(const Player& player) {
    return dynamic_cast<DamageAgent*>(player.DamageAgent.Get());
}

Player* AvatarOf(const std::string& userId) {
    for (Player* player : Engine::Object::FindObjectsOfType<Player>()) {
        if (player->UserId() == userId) {
            return player;
        }
    }
    return nullptr;
}

// The avatar of that user while it stands, else the first bot standing.
Player* Standing(const std::string& userId) {
    Player* own = AvatarOf(userId);
    if (own && AgentOf(*own) && AgentOf(*own)->IsAlive()) {
        return own;
    }
    for (Player* player : Engine::Object::FindObjectsOfType<Player>()) {
        if (player->AiController->IsBot.Get() && AgentOf(*player) && AgentOf(*player)->IsAlive()) {
            return player;
        }
    }
    return nullptr;
}

// The server moves the avatar there, as its client's walk would.
void Walk(Player* player, const Vector3& to) {
    if (auto* movement = player ? player->GetComponent<Movement>() : nullptr) {
        movement->TeleportOnServer(to, Engine::Quaternion::identity, 0);
    }
}

// The clients' server time, which the backend gives a real client: the rewards of the game over wait for it.
struct FixedServerTime final : IServerTimeInformer {
    Engine::Event<void()> updated;
    DateTime Now() const override { return DateTime(2030, 1, 1); }
    DateTime Tomorrow() const override { return DateTime(2030, 1, 2); }
    DateTime UtcNow() const override { return DateTime(2030, 1, 1); }
    bool IsInitialized() const override { return true; }
    Engine::Event<void()>& OnServerTimeUpdated() override { return updated; }
    void WaitInitialize(std::function<void()> callback) override { callback(); }
};

// The client that falls silent for a while, and the fight's frame it does.
constexpr const char* SilencedClient = "u2";
constexpr int SilenceFrom = 150;

struct WholeMatch : SceneMatchTest::SceneMatch {
    FixedServerTime serverTime;
    WholeMatch() { Requests::ServerClock::SetInformer(&serverTime); }
    ~WholeMatch() override { Requests::ServerClock::SetInformer(nullptr); }

    // What happened on the server, each once, with the frame it first did.
    std::map<std::string, int> happened;
    // Frames played since the fight began.
    int frame = 0;
    // Each client's game-over events, in order.
    std::map<std::string, std::vector<std::string>> gameOver;

    void Note(const std::string& what) { happened.emplace(what, frame); }

    void Listen(ScenePeer& server) {
        server.World->Run([&] {
            ManasphereModel::OnPickup().Subscribe([this](std::uint32_t, ManasphereModel*) { Note("sphere picked"); });
            RuneSystem::OnRuneCaptured().Subscribe([this](std::uint32_t) { Note("rune captured"); });
            Airdrop::OnEndSpawn().Subscribe([this](Airdrop*) { Note("airdrop landed"); });
            Airdrop::OnDestroyEvent().Subscribe([this](Airdrop*) { Note("airdrop opened"); });
            if (HealthPackManager* packs = HealthPackManager::Instance()) {
                for (const auto& [id, pack] : packs->Entities()) {
                    if (pack) {
                        pack->OnPickUp.Subscribe([this](HealthPack*, std::uint32_t) { Note("health pack picked"); });
                    }
                }
            }
            for (Player* player : Engine::Object::FindObjectsOfType<Player>()) {
                AgentOf(*player)->OnResurrectReport.Subscribe(
                    [this](std::vector<std::uint32_t>) { Note("spirit resurrected"); });
                AgentOf(*player)->OnHealReceived.Subscribe([this](Gameplay::Model::HealData heal) {
                    if (heal.Source == Gameplay::Model::HealSource::Regeneration && heal.HealAmountReceived > 0) {
                        Note("passive regeneration");
                    }
                });
            }
        });
    }

    // What the server shows this frame that no event tells.
    void Watch(ScenePeer& server) {
        server.World->Run([&] {
            const GameSession* session = GameSession::Instance();
            const bool fighting = session && session->State.Get() == GameSessionState::InProgress;
            for (Player* player : fighting ? Engine::Object::FindObjectsOfType<Player>() : std::vector<Player*>{}) {
                if (!player->AiController->IsBot.Get() && !player->IsConnected()) {
                    Note(player->UserId() == SilencedClient ? "silenced client marked not connected"
                                                            : "a speaking client marked not connected");
                } else if (player->UserId() == SilencedClient && happened.count("silenced client marked not connected")) {
                    Note("silenced client connected again");
                }
            }
            for (const auto& bush : Bushes::AllBushes()) {
                if (bush && !bush->BushesGuests().empty()) {
                    Note("hidden in a bush");
                }
            }
            for (MagicBoxPoint* box : Engine::Object::FindObjectsOfType<MagicBoxPoint>()) {
                if (box->Captured()) {
                    Note("magic box opened");
                }
            }
            const Influence* influence = Influence::Instance();
            for (Player* player : Engine::Object::FindObjectsOfType<Player>()) {
                DamageAgent* agent = AgentOf(*player);
                if (!agent) {
                    continue;
                }
                if (!player->AiController->IsBot.Get()) {
                    continue;
                }
                const auto* movement = player->GetComponentInChildren<BotMovement>(true);
                const float health = static_cast<float>(agent->RemainHealth.Get()) /
                                     static_cast<float>(std::max(1, agent->FullHealth.Get()));
                if (influence && movement && agent->IsAlive() && health < 0.5F) {
                    for (const auto& probe : influence->Probes()) {
                        if (probe && movement->Target() == probe->transform().position()) {
                            Note("bot fled");
                        }
                    }
                }
            }
        });
    }

    // The humans play: u1 hides in the first bush and walks onto runes and magic boxes; u2 takes a sphere
    // and a health pack once there is one (or, once a human is out, whoever is still standing).
    void Play(ScenePeer& server) {
        server.World->Run([&] {
            const ArenaLayout* layout = ArenaLayout::Current();
            if (happened.count("hidden in a bush") == 0 && !layout->Content.Bushes.empty()) {
                const Vector3 bush = layout->Content.Bushes.front().Center;
                Walk(Standing("u1"), Vector3(bush.x, 0, bush.z));
                return;
            }
            ManasphereModel* sphere =
                happened.count("sphere picked") == 0 ? ManasphereModel::FindClosestActiveManasphere({}) : nullptr;
            if (Player* walker = sphere ? Standing("u2") : nullptr) {
                // A player who just spent its mana on a cast.
                walker->GetComponent<ManaBehaviour>()->CurrentMana(0);
                Walk(walker, Vector3(sphere->transform().position().x, 0, sphere->transform().position().z));
                return;
            }
            if (HealthPackManager* packs = HealthPackManager::Instance();
                packs && happened.count("health pack picked") == 0) {
                for (const auto& [id, pack] : packs->Entities()) {
                    if (pack && pack->IsActive()) {
                        const Vector3 at = pack->transform().position();
                        Walk(Standing("u2"), Vector3(at.x, 0, at.z));
                        return;
                    }
                }
            }
            for (const auto& rune : Rune::Runes()) {
                if (rune && happened.count("rune captured") == 0) {
                    Walk(Standing("u1"), Vector3(rune->transform().position().x, 0, rune->transform().position().z));
                    return;
                }
            }
            for (MagicBoxPoint* box : Engine::Object::FindObjectsOfType<MagicBoxPoint>()) {
                if (box->IsLive() && happened.count("magic box opened") == 0) {
                    Walk(Standing("u1"), Vector3(box->transform().position().x, 0, box->transform().position().z));
                    return;
                }
            }
        });
    }

    void ListenToGameOver(ScenePeer& client) {
        client.World->Run([&] {
            ScoresManager* scores = ScoresManager::Instance();
            auto& log = gameOver[client.Name];
            scores->ShowFFAGameOverWindow.Subscribe(
                [&log](Player*, std::string, std::int32_t) { log.push_back("free-for-all game over"); });
            scores->ShowTeamGameOverWindow.Subscribe(
                [&log](Player*, std::string, std::int32_t) { log.push_back("team game over"); });
            scores->ShowTeamSpectator.Subscribe(
                [&log](Player*, std::string, std::int32_t) { log.push_back("team spectator"); });
            scores->ShowChampion.Subscribe([&log](Player*, std::int32_t) { log.push_back("champion"); });
            scores->ShowMainMenu.Subscribe([&log] { log.push_back("main menu"); });
        });
    }

    // A whole match of the mode; what the server and each client saw is in happened and gameOver.
    void PlayMatch(const std::string& mode, int port) {
        const bool team = mode == "TEAM";
        ScenePeer& server = Server({"local", "-g", mode, "-m", team ? "hex_castle_3x3_ready" : "hex_castle_ready", "-p",
                                    std::to_string(port)});
        ASSERT_TRUE(server.Started);
        ScenePeer& first = Client("u1", port);
        ScenePeer& second = Client("u2", port);
        ASSERT_TRUE(StepUntil(
            [&] {
                return first.World->Run([] { return Player::My() != nullptr; }) &&
                       second.World->Run([] { return Player::My() != nullptr; });
            },
            600));
        server.World->Run([] {
            GameSession* session = GameSession::Instance();
            for (int i = 0; i < 4; ++i) {
                session->SpawnBot(false, {}, Engine::Quaternion::identity, false);
            }
            session->IsForceStartGame = true;
        });
        ASSERT_TRUE(StepUntil([&] { return StateOn(server) == GameSessionState::InProgress; }, 600));
        Listen(server);
        ListenToGameOver(first);
        ListenToGameOver(second);
        for (frame = 0; frame < 6000 && StateOn(server) != GameSessionState::Ended; ++frame) {
            // The second client falls silent for 8 s of the fight, longer than the server's watch waits.
            second.Frozen = frame >= SilenceFrom && frame < SilenceFrom + 80;
            Play(server);
            Step(1);
            Watch(server);
        }
        second.Frozen = false;
        EXPECT_EQ(StateOn(server), GameSessionState::Ended);
        StepUntil([&] { return gameOver["u1"].size() >= 2 && gameOver["u2"].size() >= 2; }, 200);
    }

    std::string Seen() const {
        std::string seen;
        for (const auto& [what, at] : happened) {
            seen += what + " @" + std::to_string(at) + "; ";
        }
        return seen;
    }
};

// The client's game-over events: its spectator notices (a team battle still running when it fell), then its
// own game-over window once, then what follows the window. windowRequired: the window must come.
void ExpectGameOverInOrder(const std::vector<std::string>& events, const std::string& window, bool windowRequired) {
    std::string seen;
    for (const std::string& event : events) {
        seen += event + "; ";
    }
    ASSERT_FALSE(events.empty()) << "no game-over event";
    const auto shown = std::find(events.begin(), events.end(), window);
    if (windowRequired) {
        ASSERT_NE(shown, events.end()) << "no game-over window; seen: " << seen;
    }
    EXPECT_LE(std::count(events.begin(), events.end(), window), 1) << seen;
    for (auto it = events.begin(); it != shown; ++it) {
        EXPECT_EQ(*it, "team spectator") << seen;
    }
    for (auto it = shown == events.end() ? shown : shown + 1; it != events.end(); ++it) {
        EXPECT_TRUE(*it == "champion" || *it == "main menu") << seen;
    }
}

void ExpectHappened(const WholeMatch& match, const std::vector<const char*>& events) {
    for (const char* what : events) {
        EXPECT_EQ(match.happened.count(what), 1U) << what << " never happened; seen: " << match.Seen();
    }
}

TEST(WholeMatchTest, AFreeForAllOnTheRealSceneShowsTheArenasPartsAtWorkAndReplaysTheSame) {
    std::string seen;
    std::map<std::string, std::vector<std::string>> gameOver;
    {
        WholeMatch match;
        match.PlayMatch("FFA", 9210);
        ExpectHappened(match, {"sphere picked", "health pack picked", "rune captured", "airdrop landed",
                               "airdrop opened", "hidden in a bush", "passive regeneration", "bot fled",
                               "silenced client marked not connected", "silenced client connected again"});
        EXPECT_EQ(match.happened.count("a speaking client marked not connected"), 0U) << match.Seen();
        for (const char* client : {"u1", "u2"}) {
            SCOPED_TRACE(client);
            ExpectGameOverInOrder(match.gameOver[client], "free-for-all game over", true);
        }
        seen = match.Seen();
        gameOver = match.gameOver;
    }
    // Every world starts from its seed: the same match again, frame for frame.
    WholeMatch again;
    again.PlayMatch("FFA", 9210);
    EXPECT_EQ(again.Seen(), seen);
    EXPECT_EQ(again.gameOver, gameOver);
}

TEST(WholeMatchTest, ATeamBattleOnTheRealSceneShowsTheArenasPartsAtWork) {
    WholeMatch match;
    match.PlayMatch("TEAM", 9211);
    ExpectHappened(match, {"sphere picked", "health pack picked", "rune captured", "magic box opened",
                           "hidden in a bush", "passive regeneration", "spirit resurrected", "bot fled",
                           "silenced client marked not connected", "silenced client connected again"});
    EXPECT_EQ(match.happened.count("a speaking client marked not connected"), 0U) << match.Seen();
    for (const char* client : {"u1", "u2"}) {
        SCOPED_TRACE(client);
        // The team battle's clients are told as spectators; their window does not open yet.
        ExpectGameOverInOrder(match.gameOver[client], "team game over", false);
    }
}

} // namespace
} // namespace VT
