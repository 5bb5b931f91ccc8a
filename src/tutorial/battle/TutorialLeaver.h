#pragma once

// Leaving a tutorial battle: the end-of-game HUD fades out its own slow way, the leaving jingle's listeners hear
// of it and the winner's sound plays.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/HandlerList.h"
#include "engine/reflect/Reflect.h"

#include <vector>

namespace VT {
class EndGameFadeOut;
}

namespace VT::Tutorial {

class TutorialLeaver : public Engine::MonoBehaviour {
    VT_REFLECTABLE(TutorialLeaver);

public:
    static constexpr float FadeTime = 3;

    std::vector<Engine::Ref<EndGameFadeOut>> endGameFadeOuts;
    Engine::Event<void()> OnLeaved;

    void Leave();
};

} // namespace VT::Tutorial
