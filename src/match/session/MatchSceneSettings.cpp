/*
 * Applies stored device preferences to the scene's objects, once, in each component's Start. A
 * preference changed later has no effect on a component that has already started, and lights or
 * objects that appear afterwards are not touched.
 */
#include "match/session/MatchSceneSettings.h"

#include "core/util/KLogger.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/render/Light.h"
#include "engine/resources/PlayerPrefs.h"
#include "engine/ui/Input.h"

namespace VT {

void GameplayMultitouchEnabler::Start() {
    Engine::Input::setMultiTouchEnabled(true);
}

void GameplayMultitouchEnabler::Update() {
    if (Engine::Input::GetKeyDown(Engine::KeyCode::Space)) {
        KLogger::Log(std::string("MultiTouch = ") + (Engine::Input::multiTouchEnabled() ? "True" : "False"));
    }
}

void GameplayShadows::Start() {
    const bool on = Engine::PlayerPrefs::GetInt(ShadowQualityKey, 1) == 1;
    for (Engine::Light* light : Engine::Object::FindObjectsOfType<Engine::Light>()) {
        // Other kinds of light keep the shadows they were set up with.
        if (light->type() == Engine::LightType::Directional) {
            light->setShadows(on ? Engine::LightShadows::Soft : Engine::LightShadows::None);
        }
    }
}

std::int32_t QualityPresetSettings::PresetQualityValue() {
    return Engine::PlayerPrefs::GetInt(PresetQualityKey, static_cast<int>(PresetQualityType::Middle));
}

// Picks one list by the stored preset and deactivates its objects. The lists are not cumulative:
// Low does not also apply the Middle list.
void QualityPresetSettings::Start() {
    const std::vector<Engine::Ref<Engine::GameObject>>* list = nullptr;
    switch (static_cast<PresetQualityType>(PresetQualityValue())) {
    case PresetQualityType::Low:
        list = &_lowList;
        break;
    case PresetQualityType::Middle:
        list = &_middleList;
        break;
    case PresetQualityType::High:
        list = &_hihgList;
        break;
    default:
        // A stored number outside the three presets leaves the scene as it is, and returning here
        // keeps the loop below from following a null list.
        return;
    }
    for (const auto& object : *list) {
        if (object) {
            object->SetActive(false);
        }
    }
}

} // namespace VT
