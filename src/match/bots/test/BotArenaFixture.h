#pragma once

// The built-in arena on the manual clock with bots whose AI object carries the movement and rotation.

#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "testing/match/ArenaMatch.h"

#include <string>
#include <vector>

namespace VT {

class BotContext;
class BotMovement;
class LavaChecker;

struct BotArena : ArenaTest::ArenaMatch {
    std::vector<std::string> bots;

    // The Castle arena with its zone spawned and `count` bots in progress.
    void StartBots(int count = 2);
    BotMovement* MovementOf(const std::string& userId);
    BotContext* ContextOf(const std::string& userId);
    Engine::GameObject* AvatarObject(const std::string& userId);
    LavaChecker* Checker();
    ~BotArena() override;
};

} // namespace VT
