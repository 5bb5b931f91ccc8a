#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

#include <string>
#include <vector>

namespace Engine {
class Dropdown;
}

namespace VT::DevTools {

// The customization window's developer controls: unlock every shown skin, and a render-texture format
// choice that is only read.
class CustomizationWindowCheat : public Engine::MonoBehaviour {
public:
    // Skins never unlocked by the cheat.
    static constexpr const char* KeptLocked[] = {"skin_01_03_01", "weapon_035"};

    Engine::Ref<Engine::Dropdown> _dropDown;

    void UnlockAll();
    void ResizeRenderTexture();
    // Every skin record not hidden and not kept locked, in data order.
    static std::vector<std::string> UnlockableSkins();

protected:
    void Start() override;
};

} // namespace VT::DevTools
