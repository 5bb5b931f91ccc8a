#include "engine/core/QualitySettings.h"

#include "engine/perworld/PerWorld.h"

namespace Engine {
namespace {
struct QualityState {
    int Level = 0;
    int ExpensiveApplications = 0;
    ShadowQuality Shadows = ShadowQuality::All;
    int MaximumLodLevel = 0;
    int SystemMemorySize = 4096;
};
PerWorld<QualityState> s_quality;
} // namespace

int QualitySettings::GetQualityLevel() {
    return s_quality->Level;
}

void QualitySettings::SetQualityLevel(int level, bool applyExpensiveChanges) {
    s_quality->Level = level;
    if (applyExpensiveChanges) {
        ++s_quality->ExpensiveApplications;
    }
}

int QualitySettings::ExpensiveApplications() {
    return s_quality->ExpensiveApplications;
}

ShadowQuality QualitySettings::shadows() {
    return s_quality->Shadows;
}

void QualitySettings::setShadows(ShadowQuality mode) {
    s_quality->Shadows = mode;
}

int QualitySettings::maximumLODLevel() {
    return s_quality->MaximumLodLevel;
}

void QualitySettings::setMaximumLODLevel(int level) {
    s_quality->MaximumLodLevel = level;
}

int SystemInfo::systemMemorySize() {
    return s_quality->SystemMemorySize;
}

void SystemInfo::setSystemMemorySize(int megabytes) {
    s_quality->SystemMemorySize = megabytes;
}

} // namespace Engine
