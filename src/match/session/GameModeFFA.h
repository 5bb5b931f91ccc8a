#pragma once

#include "engine/core/Ref.h"
#include "match/session/GameMode.h"

namespace VT {

// Free-for-all, duels included: the last avatar alive wins; an entering avatar takes a free spawn point of
// no team (shuffled only in Deathmatch) and is teleported there.
class GameModeFFA : public GameMode {
    VT_NETWORK_CLASS(GameModeFFA);

public:
    bool CheckWin() override;
    void InitialPlayer(Player& avatar) override;
    void AcceptAllPlayer(KnownPlayers& knownPlayers, PlayerController& controller) override;
    // Server: the remembered winner, after a win check when none is remembered.
    Player* GetWinner();

protected:
    // Puts the avatar at a free spawn point of no team (its bot agent too) and keeps its height there.
    static Engine::Transform* PlaceAtFreeSpawn(Player& avatar, bool shuffle);

private:
    Engine::Ref<Player> _winner;
};

// Training: never won, ended by time; an entering avatar takes a shuffled free spawn point of no team
// without a teleport, and every newcomer takes part while there is room.
class GameModeTraining : public GameModeFFA {
    VT_NETWORK_CLASS(GameModeTraining);

public:
    bool CheckWin() override { return false; }
    void InitialPlayer(Player& avatar) override;
    void AcceptAllPlayer(KnownPlayers& knownPlayers, PlayerController& controller) override;
};

} // namespace VT
