#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/reflect/HandlerList.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace VT {

enum class OverallQualityLevel : std::int32_t { Low = 0, Medium = 1, High = 2 };

// One graphics parameter set; only its quality level is read by code.
struct GraphicsParameters {
    bool Bloom = false;
    bool ToneMapping = false;
    bool Antialiasing = false;
    bool RealTimeShadows = false;
    std::int32_t TextureSize = 0;
    std::int32_t ModelQuality = 0;
    std::int32_t ShadowsQuality = 0;
    OverallQualityLevel QualityLevel = OverallQualityLevel::Low;
};

// Picks one of its parameter sets by the stored "GraphicsLevel" (2 when absent); a new choice is stored and
// announced. One at a time: a second one removes its object (and still makes its choice).
class SettingsManager : public Engine::MonoBehaviour {
public:
    static SettingsManager* Instance();

    // One set per quality level, in level order.
    std::vector<std::shared_ptr<GraphicsParameters>> _parameters;
    Engine::Event<void(std::shared_ptr<GraphicsParameters>)> OnSettingsChanged;

    const std::shared_ptr<GraphicsParameters>& GraphicParameters() const { return _graphicsParameters; }
    void GraphicParameters(std::shared_ptr<GraphicsParameters> parameters);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::shared_ptr<GraphicsParameters> _graphicsParameters;
};

} // namespace VT
