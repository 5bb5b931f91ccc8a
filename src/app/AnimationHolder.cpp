/*
 * Looks animation parameters up by key through an index map that PrepareParams must fill before
 * GetParam is called.
 */
#include "app/AnimationHolder.h"

#include "core/lifetime/SingletonNames.h"
#include "core/util/KLogger.h"

#include <typeinfo>

namespace VT {

void AnimationHolder::PrepareParams() {
    _cachedAnimationIndices.clear();
    for (std::size_t i = 0; i < _animationParams.size(); ++i) {
        // A key that occurs twice keeps its last entry.
        _cachedAnimationIndices[_animationParams[i].Key] = i;
    }
}

AnimationHolder::Parameter AnimationHolder::GetParam(const std::string& key) {
    auto found = _cachedAnimationIndices.find(key);
    // The size check catches an index left over from a longer list, when _animationParams has
    // shrunk since PrepareParams.
    if (found == _cachedAnimationIndices.end() || found->second >= _animationParams.size()) {
        KLogger::LogError("GAME_LOG: " + VT::Detail::SimpleTypeName(typeid(*this)) +
                          ": Cannot find animation param: " + key);
        return {};
    }
    return _animationParams[found->second].Parameter;
}

} // namespace VT
