#pragma once

#include "engine/core/Ref.h"
#include "engine/net/NetworkBehaviour.h"

#include <cstdint>

namespace VT {

class Player;
namespace Gameplay::Model {
class DamageAgent;
}

// The tester's match cheats, on every avatar of a developer build: a client sends them for its own avatar
// and the match server runs them only where it allows developer commands (a host's own calls always).
class PlayerCheats : public Engine::NetworkBehaviour {
    VT_NETWORK_CLASS(PlayerCheats);

public:
    static constexpr std::int32_t SuicideDamage = 9999;
    static constexpr const char* SuicideAbility = "Suicide";
    static constexpr const char* SuicideDataId = "200001";
    static constexpr float SuicideForceUp = 500.0F;
    static constexpr std::int32_t FullHeal = 1000000;
    static constexpr const char* FullHealSourceId = "0";
    static constexpr float BotDistance = 2.0F;

    // Client (a host runs each at once).
    void ForceStartGame();
    void SpawnBot(bool isIdle);
    void SpawnRune();
    void ResetLastChance();
    void FullHPForAll();
    void ToggleAI();
    void ToggleRingHex();
    void MaxRatingForBots();
    // No panel button sends these two; a client still may, and the server runs them under the same gate.
    void ForceEndGame();
    void Suicide();

    void CmdForceStartGame();
    void CmdForceEndGame();
    void CmdSuicide();
    void CmdFullHPForAll();
    void CmdResetLastChance();
    void CmdSpawnRune();
    void CmdToggleAI();
    void CmdToggleRingHex();
    void CmdSpawnBot(bool isIdle);
    void CmdMaxRatingForBots();

    // Not a command: the avatar's forced death where it is called, once, the same one its turning off for a
    // reconnection raises.
    void InvokeDeath();

    // Server: the session may start with two ready players; the fight's remaining time ends.
    void ForceStartGameOnServer();
    void ForceEndGameOnServer();

protected:
    void Start() override;

private:
    // A remote sender passes only where the server allows developer commands.
    bool Allowed(const char* command) const;

    Engine::Ref<Player> _player;
    Engine::Ref<Gameplay::Model::DamageAgent> _damageAgent;
};

} // namespace VT
