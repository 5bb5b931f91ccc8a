#pragma once

// The local tutorial battle's hold on the local avatar's win: once it has won, the HUD's notice line lets go of
// its announcer, so that refusals raised after the win no longer show. Elsewhere it does nothing.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/tasks/Task.h"

namespace VT {

class Player;

class PlayerAppear : public Engine::MonoBehaviour {
protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> Attach();
    void OnPlayerWin();

    Engine::Ref<Player> _player;
};

} // namespace VT
