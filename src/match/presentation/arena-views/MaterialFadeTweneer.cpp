/*
 * Fades a material from transparent to opaque each time the component is enabled, then hides it
 * again. Completion of the tween disables the component, and OnDisable makes the material
 * transparent and switches the renderer off, ready for the next enabling.
 */
#include "match/presentation/arena-views/MaterialFadeTweneer.h"

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"

namespace VT {

void MaterialFadeTweneer::Awake() {
    _renderer = GetComponent<Engine::Renderer>();
    if (Engine::Renderer* renderer = _renderer.Get()) {
        _material = renderer->material();
    }
    if (_material) {
        _originalColor = _material->GetColor(PropertyName);
    }
    // Runs before the first OnEnable, so the first fade also starts from alpha 0.
    Write(0);
}

void MaterialFadeTweneer::Write(float alpha) {
    if (_material) {
        Engine::Color color = _originalColor;
        color.a = alpha;
        _material->SetColor(PropertyName, color);
    }
}

void MaterialFadeTweneer::OnEnable() {
    if (Engine::Renderer* renderer = _renderer.Get()) {
        renderer->setEnabled(true);
    }
    if (!_material) {
        return;
    }
    // Only alpha differs between the present colour and the target, so the tween leaves red, green
    // and blue alone.
    Engine::Color shown = _material->GetColor(PropertyName);
    shown.a = 1;
    _tween = Engine::Tweens::MaterialColorTo(_material, PropertyName, shown, Duration);
    _tween->SetEase(_ease);
    // The component may be gone when the tween completes, so the callback looks it up through the
    // reference.
    const Engine::Ref<MaterialFadeTweneer> self = this;
    _tween->OnComplete([self] {
        if (MaterialFadeTweneer* live = self.Get()) {
            live->setEnabled(false);
        }
    });
}

void MaterialFadeTweneer::OnDisable() {
    // A fade cut short must not switch off the next one when it would have ended.
    if (const std::shared_ptr<Engine::Tweener> running = std::move(_tween); running && !running->IsComplete()) {
        running->Kill();
    }
    Write(0);
    if (Engine::Renderer* renderer = _renderer.Get()) {
        renderer->setEnabled(false);
    }
}

// Gives the material back the colour read in Awake, its alpha included, which the fades had
// overwritten.
void MaterialFadeTweneer::OnDestroy() {
    if (_material) {
        _material->SetColor(PropertyName, _originalColor);
    }
}

} // namespace VT
