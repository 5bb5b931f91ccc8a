#pragma once

// The local avatar's entrance in a tutorial battle: the camera waits for it, the first battle names it and lets
// no ring or rune interfere, its deaths become the "PlayerDeath" trigger (the lone bot then wins), and its win
// makes it immune and lets go of the notice line.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/tasks/Task.h"

namespace VT {
class Player;
}

namespace VT::Gameplay::Model {
struct DeathData;
}

namespace VT::Tutorial {

class PlayerAppear : public Engine::MonoBehaviour {
    VT_REFLECTABLE(PlayerAppear);

public:
    static constexpr float EntranceWait = 2;
    static constexpr const char* EntranceSkin = "skin_01_01_01";

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> Entrance();
    void OnPlayerWin();
    void OnMyDeath();
    void OnDied(const Gameplay::Model::DeathData& data);

    Engine::Ref<Player> _player;
    bool _firesDeaths = false;
};

// Switches the arena's rings and runes off through the match's links.
void DisableRingsAndRunes();

} // namespace VT::Tutorial
