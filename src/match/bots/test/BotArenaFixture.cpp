#include "match/bots/test/BotArenaFixture.h"

#include "core/net/NetworkPeers.h"
#include "engine/ai/UtilityAIComponent.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/resources/Resources.h"
#include "match/arena/ArenaLoader.h"
#include "match/arena/LavaChecker.h"
#include "match/arena/LevelConfigurator.h"
#include "match/bots/behaviours/BotContext.h"
#include "match/bots/behaviours/BotMovement.h"
#include "match/bots/behaviours/BotRotation.h"
#include "match/bots/behaviours/Memory.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"

namespace VT {

BotArena::~BotArena() {
    harness.reset();
    Engine::Resources::SetRoot({});
}

void BotArena::StartBots(int count) {
    Engine::Resources::SetRoot(std::string(VT_SOURCE_DIR) + "/resources");
    arena = std::string(ArenaLoader::BuiltInArena);
    // The bots' context and perception read the real damage agent.
    realDamage = true;
    avatarParts = [](Engine::GameObject& root) {
        auto* agent = root.AddComponent<Engine::NavMeshAgent>();
        // The agent only plans and gives the speed: the bot moves the body itself.
        agent->setUpdatePosition(false);
        agent->setUpdateRotation(false);
        if (!NetworkPeers::IsServerActive()) {
            return;
        }
        Engine::GameObject& ai = Engine::GameObject::Create("AI");
        ai.transform().SetParent(&root.transform(), false);
        ai.AddComponent<Engine::UtilityAIComponent>();
        ai.AddComponent<BotContextProvider>();
        ai.AddComponent<BotMovement>()->_wallsMask = LevelConfigurator::WALL_MASK;
        ai.AddComponent<BotRotation>();
        ai.AddComponent<Memory>();
        // Last: it finds the behaviours when it wakes.
        ai.AddComponent<BotContext>();
    };
    StartMatch(false, count);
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
