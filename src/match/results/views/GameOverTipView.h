#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

#include <string>

namespace Engine {
class GameObject;
}

namespace VT {

// A tap spot of the end-of-match screens that explains a buff in the menu's buff explanation panel, which
// the menu makes and shows through ResultsMenuHooks.
class GameOverTipView : public Engine::MonoBehaviour {
public:
    // The panel's object; none without the menu.
    Engine::Ref<Engine::GameObject> _tipPanel;
    // The buff information id shown.
    std::string _tip;

    // Bound to the spot's control.
    void OnTap();
};

} // namespace VT
