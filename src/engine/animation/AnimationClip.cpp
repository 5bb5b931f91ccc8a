/*
 * Builds up a clip's data: adding a curve or event can only lengthen the clip, and events go into
 * two parallel lists at the same index.
 */
#include "engine/animation/AnimationClip.h"

#include "engine/log/Log.h"
#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace Engine {

void AnimationClip::AddCurve(CurveBinding binding) {
    if (!binding.curve.keys().empty()) {
        _length = Mathf::Max(_length, binding.curve.keys().back().time);
    }
    _curves.push_back(std::move(binding));
}

void AnimationClip::AddEvent(AnimationEvent event) {
    if (!std::isfinite(event.time) || event.time < 0.0F) {
        Log::Error("AnimationClip " + _name + ": the event " + event.functionName + " needs a time of 0 or more");
        return;
    }
    _length = Mathf::Max(_length, event.time);
    const auto at = std::upper_bound(_events.begin(), _events.end(), event.time,
                                     [](float time, const AnimationEvent& e) { return time < e.time; });
    // Runs while at still points into the unchanged _events and before event is moved from,
    // because both the offset and the copies need them intact.
    _eventArguments.insert(
        _eventArguments.begin() + (at - _events.begin()),
        {Any(event), Any(event.floatParameter), Any(event.intParameter), Any(event.stringParameter)});
    _events.insert(at, std::move(event));
}

} // namespace Engine
