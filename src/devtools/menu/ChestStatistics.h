#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/tasks/Task.h"

#include <cstdint>
#include <string>

namespace Engine {
class InputField;
class Text;
} // namespace Engine

namespace VT::View {

// Where the profile's next special chests fall: replays the chest roll's seeded cycles from the profile's seed
// and counters whenever a counter changes; the input moves all three counters.
class ChestStatistics : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::Text> Overlay;
    Engine::Ref<Engine::InputField> Input;

    bool active = false;
    std::int32_t lastCommonOffset = -1;
    std::int32_t lastRareOffset = -1;
    std::int32_t lastLegendaryOffset = -1;
    std::int32_t commonOffset = 0;
    std::int32_t rareOffset = 0;
    std::int32_t legendaryOffset = 0;
    std::int32_t commonStart = 0;
    std::int32_t rareStart = 0;
    std::int32_t legendary = 0;
    std::int32_t superMystical = 0;
    std::int32_t epic = 0;

    void Check();
    void SetData();

protected:
    void Start() override;
    void Update() override;

private:
    Engine::Task<> WaitForProfile();
    void UpdateData(std::int32_t seed);
};

} // namespace VT::View
