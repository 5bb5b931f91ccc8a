#pragma once

#include "engine/core/MonoBehaviour.h"

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace VT {

// Named animation parameters of the game-over animations.
class AnimationHolder : public Engine::MonoBehaviour {
public:
    struct Parameter {
        float InitValue = 0.0F;
        float TargetValue = 0.0F;
        float Duration = 0.0F;
    };
    struct ParameterValue {
        std::string Key;
        AnimationHolder::Parameter Parameter;
    };
    std::vector<ParameterValue> _animationParams;

    void PrepareParams();
    // Zeros (logged) for an unknown key.
    Parameter GetParam(const std::string& key);

private:
    std::map<std::string, std::size_t> _cachedAnimationIndices;
};

} // namespace VT
