#include "engine/core/QualitySettings.h"

#include "engine/perworld/PerWorld.h"

namespace Engine {
namespace {
PerWorld<int> s_qualityLevel;
} // namespace

int QualitySettings::GetQualityLevel() {
    return *s_qualityLevel;
}

void QualitySettings::SetQualityLevel(int level) {
    *s_qualityLevel = level;
}

} // namespace Engine
