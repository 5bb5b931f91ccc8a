#pragma once

#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/Reflect.h"
#include "match/session/GameMode.h"

#include <cstdint>
#include <string>

namespace VT {

class Spawn;

// The scripted tutorial: won when its script says so and one avatar alone is alive, that one the winner; the
// player stands at its spawn (or ahead of the arena's centre) and moves at once; the bots take the settings the
// script put in the statics.
class GameModeTutorial : public GameMode {
    VT_NETWORK_CLASS(GameModeTutorial);
    VT_REFLECTABLE(GameModeTutorial);

public:
    // Set by the tutorial's script before the bots enter; restored by a soft reset.
    static std::int32_t& HP() { return *_hp; }
    static std::string& Nickname() { return *_nickname; }
    static bool& RegenActive() { return *_regenActive; }
    static bool& Active() { return *_active; }
    static bool& SpawnInSpawns() { return *_spawnInSpawns; }

    bool IsWin = false;
    std::int32_t _count = 0;
    Engine::Ref<VT::Spawn> _playerSpawn;
    Engine::Ref<VT::Spawn> _specialBotSpawn;

    bool CheckWin() override;
    // Server: the script's end. Declares the one living avatar the winner and answers it; with none or several
    // alive nobody wins.
    Player* DeclareWinner();
    void InitialPlayer(Player& avatar) override;
    void AcceptAllPlayer(KnownPlayers& knownPlayers, PlayerController& controller) override;

private:
    void Place(Player& avatar);

    Engine::Ref<Player> _winner;

    static Engine::PerWorld<std::int32_t> _hp;
    static Engine::PerWorld<std::string> _nickname;
    static Engine::PerWorld<bool> _regenActive;
    static Engine::PerWorld<bool> _active;
    static Engine::PerWorld<bool> _spawnInSpawns;
};

} // namespace VT
