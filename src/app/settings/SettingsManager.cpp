/*
 * Ties the stored graphics level to one parameter set and keeps one current manager per world.
 * Awake takes the slot if it is free and reads the level, the setter announces and stores a new
 * choice, and OnDestroy frees the slot for a successor.
 */
#include "app/settings/SettingsManager.h"

#include "core/preferences/PreferencesKeys.h"
#include "core/util/KLogger.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"
#include "engine/resources/PlayerPrefs.h"

#include <string>

namespace VT {

namespace {
Engine::PerWorld<Engine::Ref<SettingsManager>> s_settingsManager;
} // namespace

SettingsManager* SettingsManager::Instance() {
    return s_settingsManager->Get();
}

void SettingsManager::Awake() {
    if (s_settingsManager->Get()) {
        Engine::Object::Destroy(&gameObject());
    } else {
        *s_settingsManager = this;
    }
    const int level = Engine::PlayerPrefs::GetInt(PreferencesKeys::GRAPHICS_LEVEL_KEY, 2);
    // With three sets, 0 to 2 pass; -1, 3 or an empty list leave the current set null.
    if (level < 0 || level >= static_cast<int>(_parameters.size())) {
        KLogger::LogError("SettingsManager: no graphics parameters for the stored level " + std::to_string(level));
        return;
    }
    _graphicsParameters = _parameters[static_cast<std::size_t>(level)];
}

void SettingsManager::GraphicParameters(std::shared_ptr<GraphicsParameters> parameters) {
    // Set before the event, so handlers already read the new set here while the store still holds
    // the old level. Null is announced but not stored.
    _graphicsParameters = parameters;
    OnSettingsChanged.Invoke(parameters);
    if (parameters) {
        Engine::PlayerPrefs::SetInt(PreferencesKeys::GRAPHICS_LEVEL_KEY, static_cast<int>(parameters->QualityLevel));
        Engine::PlayerPrefs::Save();
    }
}

void SettingsManager::OnDestroy() {
    // A removed second manager must not clear the first one's slot.
    if (s_settingsManager->Get() == this) {
        *s_settingsManager = nullptr;
    }
}

} // namespace VT
