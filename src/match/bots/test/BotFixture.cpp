/*
 * Assembles a match with bots on a dedicated server. Begin turns the fixture's lists and callbacks
 * into the hooks that ArenaMatch calls while it builds peers and avatars, so the fields have to be
 * filled before it runs. Each server avatar then gets a mind without a graph plus a ThinkProbe,
 * and MindOn and Kill reach those avatars by user id once the match is up.
 */
#include "match/bots/test/BotFixture.h"

#include "core/net/NetworkPeers.h"
#include "engine/core/GameObject.h"
#include "match/bots/decisions/BotMind.h"
#include "match/session/KnownPlayer.h"
#include "match/session/Player.h"
#include "match/session/PlayerAIController.h"
#include "match/session/SessionServices.h"
#include "match/session/damage/DamageAgent.h"

#include <memory>
#include <optional>

namespace VT::BotTest {

namespace {

// The executables' mind, on the server as theirs, without decision graphs: a test drives its behaviours itself.
void AddMind(Engine::GameObject& root, const std::function<void(Engine::GameObject&)>& extra) {
    if (!NetworkPeers::IsServerActive()) {
        return;
    }
    Engine::GameObject& mind = BotMind::Assemble(root, nullptr);
    mind.AddComponent<ThinkProbe>();
    if (extra) {
        extra(mind);
    }
}

} // namespace

// The lambdas capture copies of the fields, so later changes to them do not reach this match.
// Within an avatar, bodyParts runs before the mind is attached, and mindParts last.
void BotArena::Begin(std::int32_t type, bool realModes) {
    realDamage = true;
    avatarParts = [body = bodyParts, extra = mindParts](Engine::GameObject& root) {
        if (body) {
            body(root);
        }
        AddMind(root, extra);
    };
    peerSetUp = [names = bots, teams = botTeams, people = humans](Engine::Testing::Peer& peer) {
        if (!peer.Server()) {
            return;
        }
        MatchServices::Current().ExpectedParticipants = [names, teams, people] {
            ParticipantList list;
            for (const std::string& name : people) {
                auto player = std::make_shared<KnownPlayer>();
                player->UserId = name;
                list.Players.push_back(player);
            }
            for (std::size_t i = 0; i < names.size(); ++i) {
                auto player = std::make_shared<KnownPlayer>();
                player->UserId = names[i];
                // A team list shorter than the bot list is fine: the remaining bots get an empty
                // team id.
                player->TeamId = i < teams.size() ? teams[i] : std::string();
                player->IsBot = true;
                list.Players.push_back(player);
            }
            return std::optional<ParticipantList>(list);
        };
    };
    StartMatch(false, static_cast<int>(bots.size() + humans.size()), type, realModes);
}

// Returns null when the avatar, its AI controller or its mind is not there, so callers can poll it
// early.
Engine::GameObject* BotArena::MindOn(Engine::Testing::Peer& peer, const std::string& userId) {
    return peer.Run([&]() -> Engine::GameObject* {
        Player* player = AvatarOn(peer, userId);
        return player && player->AiController ? player->AiController->DecisionMaker.Get() : nullptr;
    });
}

void BotArena::Kill(const std::string& userId) {
    server->Run([&] {
        if (Gameplay::Model::DamageAgent* agent = AgentOn(*server, userId)) {
            // An agent without health is first given 100, so that the blow always meets a living
            // agent and can kill it.
            if (agent->RemainHealth.Get() <= 0) {
                agent->FullHealth = 100;
                agent->RemainHealth = 100;
            }
            agent->ReceiveDamage(0, 100000, DamageReason::DamageZone, "", "", {}, {}, {}, false);
        }
    });
    // Two frames let the match process the death before the test goes on; the call therefore moves
    // time forward and belongs outside server->Run.
    harness->Step(2);
}

} // namespace VT::BotTest
