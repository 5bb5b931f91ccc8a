#pragma once

// The built-in arena on the manual clock with bots whose AI object carries the movement and rotation.

#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "testing/match/ArenaMatch.h"

#include <cstdint>
#include <string>
#include <vector>

namespace VT {

class BotContext;
class BotMovement;
class LavaChecker;

struct BotArena : ArenaTest::ArenaMatch {
    std::vector<std::string> bots;

    // The Castle arena with its zone spawned and `count` bots in progress, in the match's mode type (the real modes
    // in place of the test double when told).
    void StartBots(int count = 2, std::int32_t type = 0, bool realModes = false);
    BotMovement* MovementOf(const std::string& userId);
    BotContext* ContextOf(const std::string& userId);
    Engine::GameObject* AvatarObject(const std::string& userId);
    LavaChecker* Checker();
    ~BotArena() override;
};

} // namespace VT
