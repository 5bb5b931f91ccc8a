/*
 * Starts a match on the built-in arena with a chosen number of bots and finds their parts by user
 * id. StartBots sets resources, damage and avatar parts before the match starts, spawns the bots
 * on the server and keeps their ids in spawn order; the lookups then go from an id to the avatar
 * and its components.
 */
#include "match/bots/test/BotArenaFixture.h"

#include "core/net/NetworkPeers.h"
#include "engine/resources/Resources.h"
#include "match/arena/ArenaLoader.h"
#include "match/arena/LavaChecker.h"
#include "match/bots/behaviours/BotContext.h"
#include "match/bots/behaviours/BotMovement.h"
#include "match/bots/decisions/BotMind.h"
#include "match/scene/MatchScene.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "testing/match/MatchTestSupport.h"

namespace VT {

BotArena::~BotArena() {
    // The match is torn down while the resource root still stands; the root is shared and is
    // emptied last.
    harness.reset();
    Engine::Resources::SetRoot({});
}

void BotArena::StartBots(int count, std::int32_t type, bool realModes) {
    Engine::Resources::SetRoot(std::string(VT_SOURCE_DIR) + "/resources");
    arena = std::string(ArenaLoader::BuiltInArena);
    // The bots' context and perception read the real damage agent.
    realDamage = true;
    MatchTest::AvatarWithout().erase(std::string(MatchScene::AvatarPart::Navigation));
    // The executables' mind on the server, without decision graphs: the tests steer it themselves.
    avatarParts = [](Engine::GameObject& root) {
        // The hook can run for avatars on any peer, but a mind belongs on the server alone.
        if (NetworkPeers::IsServerActive()) {
            BotMind::Assemble(root, nullptr);
        }
    };
    StartMatch(false, count, type, realModes);
    server->Run([&] {
        for (int i = 0; i < count; ++i) {
            bots.push_back(*session->SpawnBot(false, {}, Engine::Quaternion::identity, false));
        }
    });
    UntilInProgress();
    SpawnZone();
    harness->Step(2);
}

Engine::GameObject* BotArena::AvatarObject(const std::string& userId) {
    Player* player = AvatarOn(*server, userId);
    return player ? &player->gameObject() : nullptr;
}

BotMovement* BotArena::MovementOf(const std::string& userId) {
    Player* player = AvatarOn(*server, userId);
    // An id without an avatar gives null here and in the lookups beside it.
    return server->Run([&] { return player ? player->GetComponentInChildren<BotMovement>() : nullptr; });
}

BotContext* BotArena::ContextOf(const std::string& userId) {
    Player* player = AvatarOn(*server, userId);
    return server->Run([&] { return player ? player->GetComponentInChildren<BotContext>() : nullptr; });
}

LavaChecker* BotArena::Checker() {
    return server->Run([] { return LavaChecker::Instance(); });
}

} // namespace VT
