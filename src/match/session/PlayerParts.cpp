#include "match/session/PlayerParts.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace VT {

Engine::Transform* ARendererManager::Rig() const {
    return _rig.Get();
}

void ARendererManager::SetupRig(Engine::Transform& rig) {
    _rig = &rig;
    OnSetupRig.Invoke(rig);
}

void PlayerModelMover::Awake() {
    transform().setPosition(Engine::Vector3(-100, -100, -100));
}

void GameSessionUI::Awake() {
    *_instance = this;
}

void GameSessionUI::OnDestroy() {
    if (_instance->Get() == this) {
        *_instance = nullptr;
    }
}

} // namespace VT
