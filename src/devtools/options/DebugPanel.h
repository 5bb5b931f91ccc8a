#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

#include <string_view>

namespace Engine {
class EventSystem;
}

namespace VT::DevTools {

// The on-device panel of the developer options, over whatever the game shows. Closed, it is one button in the
// screen's bottom-left corner; open, it fills the screen with every option and action of DebugPanelOptions
// grouped by category: a switch is a button that flips it, a number has a button each way, an action is a
// button. While open the game's interface takes no touches, so a tap on the panel presses nothing beneath it.
class DebugPanel : public Engine::MonoBehaviour {
public:
    static constexpr std::string_view OpenText = "Developer options";
    static constexpr std::string_view CloseText = "Close";
    static constexpr float RowHeight = 48.0F;
    static constexpr float OpenWidth = 260.0F;
    static constexpr float StepWidth = 80.0F;
    static constexpr float Indent = 24.0F;

    bool IsOpen() const { return _open; }
    void Open();
    void Close();

protected:
    void LateUpdate() override;
    void OnDisable() override;

private:
    void Draw();

    bool _open = false;
    // The interface's touches, held back by this panel while it is open.
    Engine::Ref<Engine::EventSystem> _heldInput;
};

} // namespace VT::DevTools
