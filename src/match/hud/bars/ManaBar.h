#pragma once

// The local player's mana: a slider with the regeneration step's progress and the whole-number count.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/tasks/Task.h"

#include <array>
#include <cstdint>
#include <string>

namespace Engine {
class Slider;
class Text;
} // namespace Engine

namespace VT {
class ManaBehaviour;
}

namespace VT::Hud {

class ManaBar : public Engine::MonoBehaviour {
public:
    static const std::array<std::string, 13> HardOptimizedToString;

    Engine::Ref<Engine::Text> _manaText;
    Engine::Ref<Engine::Slider> _fill;

    void SetValue(std::int32_t mana, float partial);
    ManaBehaviour* Bound() const { return _manaBehaviour.Get(); }

protected:
    void Start() override;
    // After the mana's own update, so the slider shows this frame's progress.
    void LateUpdate() override;
    void OnDestroy() override;

private:
    Engine::Task<> Bind();

    Engine::Ref<ManaBehaviour> _manaBehaviour;
    std::int32_t oldValueMana = -1;
};

} // namespace VT::Hud
