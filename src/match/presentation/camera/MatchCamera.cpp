/*
 * Assembles the match camera's objects in code and lets a projectile retarget it. The camera
 * object stays inactive while its children and components are attached and configured, and is
 * activated as the last step. The dummy and the listener are separate root objects, handed to the
 * operator by transform. Follow passes its target to the operator sitting on the same object.
 */
#include "match/presentation/camera/MatchCamera.h"

#include "app/GameplayScene.h"
#include "engine/audio/AudioEmitter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/HeightFog.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "match/arena/LevelConfigurator.h"
#include "match/presentation/camera/CameraOperator.h"
#include "match/presentation/camera/CameraRain.h"
#include "match/presentation/camera/CameraShaker.h"
#include "match/presentation/camera/DeathCameraEffect.h"

#include <memory>

namespace VT {

// Without an operator on this object the call does nothing.
void MatchCameraTarget::Follow(Engine::Transform* target) {
    if (auto* camera = GetComponent<CameraOperator>()) {
        camera->TargetTransform(target);
    }
}

void BuildMatchCamera() {
    Engine::GameObject& dummy = Engine::GameObject::Create("SpectatorDummy");
    dummy.transform().setPosition(LevelConfigurator::Centre());
    Engine::GameObject& listener = Engine::GameObject::Create("AudioListener");
    listener.AddComponent<Engine::AudioListener>();

    Engine::GameObject& object = Engine::GameObject::Create(std::string(MatchCameraName));
    object.SetActive(false);
    object.setTag(std::string(MainCameraTag));
    object.AddComponent<Engine::Camera>();
    object.AddComponent<Engine::HeightFog>();
    Engine::GameObject& spirit = Engine::GameObject::Create("SpiritEffect");
    spirit.transform().SetParent(&object.transform(), false);
    spirit.SetActive(false);
    Engine::GameObject& overlay = Engine::GameObject::Create("DeathOverlay");
    // Parented before its components are added, so the overlay is already under the inactive
    // camera when they arrive.
    overlay.transform().SetParent(&object.transform(), false);
    overlay.AddComponent<Engine::MeshRenderer>()->setSharedMaterial(
        std::make_shared<Engine::Material>("Overlay", "DeathOverlay"));
    overlay.AddComponent<DeathCameraEffect>();

    auto* camera = object.AddComponent<CameraOperator>();
    camera->_defaultOffset = {0.0F, 10.4F, -6.0F};
    camera->_duelOffset = {0.0F, 9.0F, -5.2F};
    // Starts out equal to the default offset, so that one has to be set first.
    camera->Offset = camera->_defaultOffset;
    // Twice the default offset on each axis, so it points the same way at double the length.
    camera->SpectatorOffset = {0.0F, 20.8F, -12.0F};
    camera->_cameraMoveCurve = Engine::AnimationCurve::EaseInOut(0.0F, 0.0F, 1.0F, 1.0F);
    camera->_spectatorDummy = &dummy.transform();
    camera->_audioListenerRoot = &listener.transform();
    camera->_spiritPP = &spirit;
    object.AddComponent<CameraShaker>();
    auto* rain = object.AddComponent<CameraRain>();
    rain->_scenesWithRain = {GameplayScene::MysticForest, GameplayScene::MysticForest3x3};
    rain->_rainParticles = [](Engine::GameObject& effect) { effect.AddComponent<Engine::ParticleSystem>()->Play(); };
    object.AddComponent<MatchCameraTarget>();
    object.SetActive(true);
}

} // namespace VT
