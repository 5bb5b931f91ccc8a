#pragma once

// The thin facade the tutorial battles' steps call: say a line in the message box and wait for a tap, close the
// box, arm the tap gate, keep the lava visible, reorder the hand and save the stage once.

#include "engine/core/MonoBehaviour.h"
#include "engine/reflect/Reflect.h"
#include "engine/tasks/Task.h"

#include <string>
#include <vector>

namespace VT::Tutorial {

class HelperHelper : public Engine::MonoBehaviour {
    VT_REFLECTABLE(HelperHelper);

public:
    bool skipClicked = false;
    // Once set, the lava is switched back on after every frame's updates whenever it is found off.
    bool lavaActive = false;

    // Shows the line (non-fading) and arms the tap gate with "Tap" and its 3 s countdown.
    void Say(std::string text);
    void SayWithoutTap(std::string text);
    void SayLocalized(std::string key);
    void SayBigLocalized(std::string key);
    void SayWithoutTapLocalized(std::string key);
    void ShowTemporarilyLocalized(std::string key);
    // Closes the box at once.
    void ShutUp();
    // Arms the tap gate with the trigger "Tap" and the delay.
    void WaitTapAfter(float delay);
    void KeepLavaActive() { lavaActive = true; }
    // Once per object: saves the big state plus one.
    void UpTutorialStep();
    // Once the local avatar holds its hand, puts it in ReorderList's order and refreshes the card buttons.
    void ChangeOrder();
    static const std::vector<std::string>& ReorderList();

protected:
    void LateUpdate() override;

private:
    Engine::Task<> ChangeOrderOnceTheHandExists();
};

} // namespace VT::Tutorial
