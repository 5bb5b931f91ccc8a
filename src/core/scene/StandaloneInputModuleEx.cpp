/*
 * Finds the object under a pointer from its last stored event, without a new raycast.
 */
#include "core/scene/StandaloneInputModuleEx.h"

namespace Utils::UI {

Engine::GameObject* StandaloneInputModuleEx::GetPressedSceneObject(int pointerId) const {
    const Engine::PointerEventData* last = GetLastPointerEventData(pointerId);
    return last ? last->pointerCurrentRaycast.gameObject.Get() : nullptr;
}

} // namespace Utils::UI
