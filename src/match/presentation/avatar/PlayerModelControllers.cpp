/*
 * Fades, tints and dissolves a model by writing numbers and colours into its materials. Awake puts
 * an own copy of the source material on the mesh, and the colour, status and damage-mask setters
 * write to that copy and, where the class has them, to its staff and dagger parts. Visibility goes
 * a longer way: a state call stores a target, Update steps the current values towards it, and
 * SetVisibilityColor receives the result. Death uses the same path, with Update switching the
 * object off once the corpse alpha is reached. The disappear effect runs beside this as a
 * coroutine that swaps the mesh's material.
 */
#include "match/presentation/avatar/PlayerModelControllers.h"

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"

#include <algorithm>

namespace VT::Gameplay::View {

namespace {

// Stops exactly on the target instead of swinging past it: from 0.98 towards 1 with a step of
// 0.04, min(1.02, 1) gives 1.
float Towards(float current, float target, float step) {
    return current < target ? std::min(current + step, target) : std::max(current - step, target);
}

// A missing renderer or material is skipped, so callers can pass optional parts such as the staff
// without checking them first.
void WriteFloat(Engine::Renderer* renderer, const char* property, float value) {
    if (renderer) {
        if (auto material = renderer->material()) {
            material->SetFloat(property, value);
        }
    }
}

void WriteColor(const std::shared_ptr<Engine::Material>& material, const Engine::Color& color) {
    if (material) {
        material->SetColor(PlayerModelControllerBase::InvisibilityProperty, color);
    }
}

void WriteColor(Engine::Renderer* renderer, const Engine::Color& color) {
    if (renderer) {
        WriteColor(renderer->material(), color);
    }
}

} // namespace

const Engine::Color PlayerModelControllerBase::White{1, 1, 1, 1};
// The channels are given as bytes over 255, about (0.62, 1, 0.59). The alpha here plays no part in
// the fade, which takes its alpha as a separate argument of Target.
const Engine::Color PlayerModelControllerBase::AstralColor{158.0F / 255.0F, 1, 150.0F / 255.0F, 1};

// Replaces the pointer with a clone, so later writes through it no longer reach the material it
// was set up with. An empty slot stays empty.
void PlayerModelControllerBase::MaterialPack::CreateMaterials() {
    if (Normal) {
        Normal = Normal->Instantiate();
    }
}

Engine::Renderer* PlayerModelControllerBase::Renderer() const {
    return _model.Get();
}

void PlayerModelControllerBase::SetActive(bool active) {
    gameObject().SetActive(active);
}

// Restores life, colour and the active object, but leaves the alpha target alone. After a death
// that target is still the corpse alpha, so a state call such as OnReturnToNormal has to follow
// for the model to fade back in.
void PlayerModelControllerBase::OnSpawn() {
    _isDead = false;
    _targetColor = White;
    SetActive(true);
}

// The object stays active here because the fade needs Update to run; Update switches it off at the
// end.
void PlayerModelControllerBase::OnDie() {
    _isDead = true;
    _targetColor = White;
    _targetVisibilityAlpha = _corpseAlpha;
}

void PlayerModelControllerBase::OnFullInvisibility() {
    Target(0, White);
}

void PlayerModelControllerBase::Target(float alpha, const Engine::Color& color) {
    _targetVisibilityAlpha = alpha;
    _targetColor = color;
}

void PlayerModelControllerBase::SetMaterialProperties(Engine::Material& material, float frenel,
                                                      const Engine::Color& color, float power) {
    material.SetFloat(FresnelProperty, frenel);
    material.SetColor(StatusColorProperty, color);
    material.SetFloat(StatusPowerProperty, power);
}

// All four channels share one step per frame. At the default speed of 2 and a frame of 0.02 s the
// step is 0.04, so a fade from 0 to 1 takes 25 frames, or half a second.
void PlayerModelControllerBase::Update() {
    const float step = _alphaSpeed * Engine::Time::deltaTime();
    bool moved = false;
    const auto move = [&](float& current, float target) {
        if (!Engine::Mathf::Approximately(current, target)) {
            current = Towards(current, target, step);
            moved = true;
        }
    };
    move(_visibilityAlpha, _targetVisibilityAlpha);
    move(_currentColor.r, _targetColor.r);
    move(_currentColor.g, _targetColor.g);
    move(_currentColor.b, _targetColor.b);
    // Materials are written only in frames where a channel changed, so a model at rest costs no
    // property writes.
    if (moved) {
        SetVisibilityColor(_currentColor.r, _currentColor.g, _currentColor.b, _visibilityAlpha);
    }
    // Tested after the move, so the last step of the fade is already written when the object goes
    // inactive. A model that dies with its alpha already at the corpse value is switched off on
    // the next Update.
    if (_isDead && gameObject().activeSelf() && Engine::Mathf::Approximately(_visibilityAlpha, _corpseAlpha)) {
        SetActive(false);
    }
}

std::shared_ptr<Engine::Material>
PlayerModelControllerBase::TakeMaterial(const std::shared_ptr<Engine::Material>& source) {
    std::shared_ptr<Engine::Material> own = source ? source->Instantiate() : nullptr;
    if (Engine::SkinnedMeshRenderer* model = _model.Get(); model && own) {
        // The count is kept for SetModelMaterial, which must fill the same number of slots later.
        // A mesh with three slots gets three pointers to one copy, so a single property write
        // changes the whole mesh.
        _modelMaterialsCount = std::max<std::size_t>(model->sharedMaterials().size(), 1);
        _materialsBuffer.assign(_modelMaterialsCount, own);
        model->setSharedMaterials(_materialsBuffer);
    }
    return own;
}

void PlayerModelControllerBase::SetModelMaterial(const std::shared_ptr<Engine::Material>& material) {
    if (Engine::SkinnedMeshRenderer* model = _model.Get()) {
        model->setSharedMaterials(std::vector<std::shared_ptr<Engine::Material>>(_modelMaterialsCount, material));
    }
}

void PlayerModelControllerBase::PlayDisapearEffect() {
    StartCoroutine(Disappear());
}

Engine::Task<> PlayerModelControllerBase::Disappear() {
    // The two stages run in sequence: 0.7 s for the damage mask to fade, then 2.5 s of dissolve,
    // 3.2 s in all. Without a death material the effect ends after the first stage.
    if (std::shared_ptr<Engine::Material> current = CurrentMaterial()) {
        Engine::Tweens::MaterialFloatTo(current, DamageMaskProperty, 0, DamageMaskFade);
    }
    co_await Engine::WaitForSeconds(DamageMaskFade);
    if (!_deathMaterial) {
        co_return;
    }
    SetModelMaterial(_deathMaterial);
    // Reset to 1 before the tween, because an earlier run leaves the property at 0 and there would
    // be nothing left to dissolve.
    _deathMaterial->SetFloat(DissolveProperty, 1);
    Engine::Tweens::MaterialFloatTo(_deathMaterial, DissolveProperty, 0, DissolveTime);
}

// ---- CapeModelController ----

void CapeModelController::Awake() {
    _currentMaterial = TakeMaterial(_modelMaterial);
}

bool CapeModelController::IsVisible() {
    return _model && _model->isVisible();
}

void CapeModelController::DisableRenderers() {
    if (Engine::SkinnedMeshRenderer* model = _model.Get()) {
        model->setEnabled(false);
    }
}

void CapeModelController::SetColor(const Engine::Color& color) {
    if (_currentMaterial) {
        _currentMaterial->SetColor(TintProperty, color);
    }
}

Engine::Color CapeModelController::GetColor() {
    return _currentMaterial ? _currentMaterial->GetColor(TintProperty) : Engine::Color{};
}

void CapeModelController::OnModifierActivate(float frenel, const Engine::Color& color, float power) {
    if (_currentMaterial) {
        SetMaterialProperties(*_currentMaterial, frenel, color, power);
    }
}

// Zero fresnel and zero power with white are the neutral status look.
void CapeModelController::OnModifierDeactivate() {
    OnModifierActivate(0, White, 0);
}

void CapeModelController::SetDamageMaskIntensity(float value) {
    if (_currentMaterial) {
        _currentMaterial->SetFloat(DamageMaskProperty, value);
    }
    WriteFloat(_staff.Get(), DamageMaskProperty, value);
}

void CapeModelController::SetVisibilityColor(float r, float g, float b, float a) {
    const Engine::Color color(r, g, b, a);
    WriteColor(_currentMaterial, color);
    WriteColor(_staff.Get(), color);
}

// ---- DarkKnightModelController ----

void DarkKnightModelController::Awake() {
    _currentMaterial = TakeMaterial(_modelMaterial.Normal);
}

bool DarkKnightModelController::IsVisible() {
    return _model && _model->isVisible();
}

void DarkKnightModelController::DisableRenderers() {
    for (Engine::SkinnedMeshRenderer* part : {_model.Get(), _dagger.Get(), _daggerHolder.Get()}) {
        if (part) {
            part->setEnabled(false);
        }
    }
}

void DarkKnightModelController::SetColor(const Engine::Color& color) {
    if (_currentMaterial) {
        _currentMaterial->SetColor(TintProperty, color);
    }
}

Engine::Color DarkKnightModelController::GetColor() {
    return _currentMaterial ? _currentMaterial->GetColor(TintProperty) : Engine::Color{};
}

void DarkKnightModelController::OnModifierActivate(float frenel, const Engine::Color& color, float power) {
    if (_currentMaterial) {
        SetMaterialProperties(*_currentMaterial, frenel, color, power);
    }
}

void DarkKnightModelController::OnModifierDeactivate() {
    OnModifierActivate(0, White, 0);
}

void DarkKnightModelController::SetDamageMaskIntensity(float value) {
    if (_currentMaterial) {
        _currentMaterial->SetFloat(DamageMaskProperty, value);
    }
    // The casts give the list one element type: the staff is a plain renderer while the dagger
    // parts are skinned ones.
    for (Engine::Renderer* part : {_staff.Get(), static_cast<Engine::Renderer*>(_dagger.Get()),
                                   static_cast<Engine::Renderer*>(_daggerHolder.Get())}) {
        WriteFloat(part, DamageMaskProperty, value);
    }
}

void DarkKnightModelController::SetVisibilityColor(float r, float g, float b, float a) {
    const Engine::Color color(r, g, b, a);
    WriteColor(_currentMaterial, color);
    // While the own copy is on the mesh, the first slot is that same copy and this write repeats
    // the one above. Once the disappear effect has swapped the material, it is what carries the
    // visibility colour to the death material.
    if (Engine::SkinnedMeshRenderer* model = _model.Get(); model && !model->sharedMaterials().empty()) {
        WriteColor(model->sharedMaterials().front(), color);
    }
    for (Engine::Renderer* part : {_staff.Get(), static_cast<Engine::Renderer*>(_dagger.Get()),
                                   static_cast<Engine::Renderer*>(_daggerHolder.Get())}) {
        WriteColor(part, color);
    }
}

} // namespace VT::Gameplay::View
