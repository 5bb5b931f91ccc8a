/*
 * Small menu and effect behaviours that push a few values into engine objects and share no state
 * with one another. Work starts from engine callbacks such as Update and LateUpdate, from the
 * coroutine in AlternationView, or from a direct call such as SetActivate, SetColorByIndex or
 * PlayAnimation. Scene objects are held through Engine::Ref and looked up again at the point of
 * use, so a target that is unset or gone is skipped without an error. StateEventDispatcherHook and
 * Sample pass control on, to a state event dispatcher and a tween controller on their objects.
 */
#include "menu/shell/SmallViewBehaviours.h"

#include "app/TweenController.h"
#include "core/lifetime/SingletonNames.h"
#include "core/util/KLogger.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menu/shell/StateEventDispatcher.h"

#include <algorithm>

namespace VT::Shell {

void ObjectEnabler::SetActivate(bool value) {
    for (const auto& object : _objectList) {
        if (Engine::GameObject* live = object.Get()) {
            live->SetActive(value);
        }
    }
}

// ---- AlternationView ----

void AlternationView::OnEnable() {
    // Paints at once, so the row does not show a stale sprite until the loop runs; the loop's own
    // first check then finds the same index and does nothing.
    Check();
    // At most one loop may run per view, so a handle that is still running is stopped before it is
    // overwritten.
    if (_loop.IsRunning()) {
        StopCoroutine(_loop);
    }
    _loop = StartCoroutine(CheckLoop());
}

void AlternationView::OnDisable() {
    if (_loop.IsRunning()) {
        StopCoroutine(_loop);
    }
    // No sibling index is negative, so -1 makes the next enable repaint even if the row has not
    // moved.
    _prevSiblingIndex = -1;
}

Engine::Task<> AlternationView::CheckLoop() {
    while (true) {
        Check();
        co_await Engine::WaitForSeconds(_delay);
    }
}

// With `_parentRealtion` set, the parent's place among its siblings decides the stripe, for an
// image nested inside the row. An index of 3 gives 3 % 2 = 1 and so `_sprite2`. An unchanged index
// returns early, which keeps the repeated polling cheap.
void AlternationView::Check() {
    const Engine::Transform* node = _parentRealtion ? transform().parent() : &transform();
    if (!node) {
        return;
    }
    const int index = node->GetSiblingIndex();
    if (index == _prevSiblingIndex) {
        return;
    }
    if (Engine::Image* image = _targetImage.Get()) {
        image->setSprite(index % 2 == 0 ? _sprite1 : _sprite2);
    }
    _prevSiblingIndex = index;
}

// ---- LoadingSpinner ----

void LoadingSpinner::OnEnable() {
    transform().setLocalEulerAngles({0.0F, 0.0F, 0.0F});
}

void LoadingSpinner::Update() {
    Engine::Vector3 angles = transform().localEulerAngles();
    // Scaling by the frame time keeps the turn rate independent of frame rate: at a speed of 90, a
    // frame of 0.02 s takes 1.8 degrees off z.
    angles.z -= _speed * Engine::Time::deltaTime();
    transform().setLocalEulerAngles(angles);
}

// ---- Particles ----

void ParticleSystemSimulate::Awake() {
    _particleSystem = gameObject().GetComponent<Engine::ParticleSystem>();
}

void ParticleSystemSimulate::Simulate() {
    if (Engine::ParticleSystem* particles = _particleSystem.Get()) {
        particles->Simulate(_simulateTime, true, true);
    }
}

void ParticleColorSetter::SetColorByIndex(int index) {
    for (const ColorSetter& setter : _colorSetter) {
        // This check must come before the clamp below: size() is unsigned, so size() - 1 on an
        // empty list would wrap to a huge index. The other setters are still applied.
        if (setter._colors.empty()) {
            KLogger::LogError("Color container is empty");
            continue;
        }
        // Negative indices are raised to 0 before the cast to an unsigned type. With three
        // colours, -2 gives 0 and 7 gives min(7, 2) = 2.
        const std::size_t at = std::min(static_cast<std::size_t>(std::max(index, 0)), setter._colors.size() - 1);
        for (const auto& particles : setter._particles) {
            if (Engine::ParticleSystem* live = particles.Get()) {
                live->main().startColor = setter._colors[at];
            }
        }
    }
}

void ParticleColorSetter::SetColor(const Engine::Color& color) {
    for (const ColorSetter& setter : _colorSetter) {
        for (const auto& particles : setter._particles) {
            if (Engine::ParticleSystem* live = particles.Get()) {
                live->main().startColor = color;
            }
        }
    }
}

// ---- Materials ----

VT_DESCRIBE(TomeAppearPropertiesController) {
    // Animation clips reach the field by this registered name, so renaming it here breaks their
    // binding.
    VT_FIELD(MainTexEmi);
}

// Both properties are written again each frame, so a value set on the material elsewhere lasts
// only until the next Update.
void TomeAppearPropertiesController::Update() {
    if (Material) {
        Material->SetFloat("_MainTexEmi", MainTexEmi);
        Material->SetColor("_Tint", Tint);
    }
}

void TomeMaterialProperties::WriteDefaults() {
    if (Material) {
        Material->SetFloat("_MainTexEmi", DefaultMainTexEmi);
        Material->SetColor("_Tint", DefaultTint);
    }
}

// ---- Layout ----

VT_DESCRIBE(RectTransformScalingAnimationHelper) {
    VT_FIELD(_process);
}

void RectTransformScalingAnimationHelper::LateUpdate() {
    // Computed from the fixed start scale and not from the current one, so nothing accumulates
    // between frames: start 1, offset 0.5 and progress 0.4 give 1.2 on that axis.
    transform().setLocalScale({_startScale.x + _scaleOffset.x * _process, _startScale.y + _scaleOffset.y * _process,
                               _startScale.z + _scaleOffset.z * _process});
}

// The right indent is passed as a signed offset, so a negative value moves the right edge inwards,
// as Calculate does with 60 and -90. Both vertical offsets are reset to 0 as well.
void ChangeRectMono::SetIphoneX(float leftIndent, float rightIndent) {
    if (Engine::RectTransform* window = _window.Get()) {
        window->setOffsetMin({leftIndent, 0.0F});
        window->setOffsetMax({rightIndent, 0.0F});
    }
}

void TextFitter::Update() {
    Engine::RectTransform* rect = _rectTransform.Get();
    // Once the width has been set to the breakpoint, the `<=` test ends later calls here, until
    // something widens the rect again.
    if (!rect || !rect->hasChanged() || rect->rect().width <= _breakpointWidth) {
        return;
    }
    // Width control is released before the resize, since a layout group that still controlled its
    // children would set the width again on its next pass.
    if (Engine::HorizontalLayoutGroup* container = _container.Get()) {
        container->setChildControlWidth(false);
    }
    rect->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Horizontal, _breakpointWidth);
    if (Engine::Text* text = _text.Get()) {
        text->setEnableAutoSizing(true);
    }
}

// ---- Followers ----

void FillingImageAnchorController::Update() {
    Engine::Image* image = _fillingImage.Get();
    Engine::Transform* handle = _handleTransform.Get();
    if (!image || !handle) {
        return;
    }
    const auto* rect = dynamic_cast<const Engine::RectTransform*>(&image->transform());
    const float width = rect ? rect->rect().width : 0.0F;
    Engine::Vector3 position = handle->localPosition();
    // The filled length is added to the image's own local x, which suits an image with its pivot
    // at the left edge and a handle under the same parent. Width 200, fill 0.25, image x 10 and
    // offset 5 give 50 + 10 + 5 = 65.
    position.x = width * image->fillAmount() + image->transform().localPosition().x + _xOffset;
    handle->setLocalPosition(position);
    for (const auto& follower : _rectTransformArray) {
        if (Engine::Transform* live = follower.Get()) {
            // Followers are aligned in world space because they may sit under other parents, and
            // only x changes. The handle has already been moved, so they take this frame's
            // position.
            Engine::Vector3 world = live->position();
            world.x = handle->position().x;
            live->setPosition(world);
        }
    }
}

void ImageUIBrightnessAnimationHelper::Awake() {
    _image = gameObject().GetComponent<Engine::Image>();
}

void ImageUIBrightnessAnimationHelper::Start() {
    if (Engine::Image* image = _image.Get()) {
        float h = 0.0F;
        float sat = 0.0F;
        // Stores the image's initial brightness as the base for Update, replacing whatever value
        // the field was given.
        Engine::Color::RGBToHSV(image->color(), h, sat, _brightnessValue);
    }
}

void ImageUIBrightnessAnimationHelper::Update() {
    if (Engine::Image* image = _image.Get()) {
        float h = 0.0F;
        float sat = 0.0F;
        float v = 0.0F;
        Engine::Color::RGBToHSV(image->color(), h, sat, v);
        // The base captured in Start is used instead of the brightness just read, which already
        // contains the previous offset; adding to that would drift every frame. Base 0.6 with
        // offset 0.2 stays at 0.8. Alpha is then forced to fully opaque.
        Engine::Color color = Engine::Color::HSVToRGB(h, sat, _brightnessValue + _brightnessOffset);
        color.a = 1.0F;
        image->setColor(color);
    }
}

void BackgroundSizeController::Resize() {
    Engine::SpriteRenderer* background = _background.Get();
    const Engine::Camera* camera = _camera.Get();
    if (!background || !camera || !background->sprite()) {
        return;
    }
    background->transform().setLocalScale({1.0F, 1.0F, 1.0F});
    const Engine::Sprite& sprite = *background->sprite();
    const float w = sprite.rect().width / sprite.pixelsPerUnit();
    const float h = sprite.rect().height / sprite.pixelsPerUnit();
    const float s = camera->orthographicSize();
    const auto screenWidth = static_cast<float>(Engine::Screen::width());
    const auto screenHeight = static_cast<float>(Engine::Screen::height());
    if (w <= 0.0F || h <= 0.0F || screenHeight <= 0.0F) {
        return;
    }
    // An orthographic camera sees 2 * s units vertically, and that times the screen's aspect ratio
    // horizontally. With s = 5, a 1920x1080 screen and a 19.2 by 10.8 unit sprite, both factors
    // are about 0.926. The axes are scaled separately, so a sprite of another shape is stretched
    // to fit.
    background->transform().setLocalScale({2.0F * s / screenHeight * screenWidth / w, 2.0F * s / h, 0.0F});
}

StateEventDispatcher* StateEventDispatcherHook::Dispatcher(Engine::Animator& animator) {
    // The flag caches a failed lookup too, so an object without a dispatcher is searched only
    // once. A dispatcher added after the first state change is therefore not picked up.
    if (!_lookedUp) {
        _dispatcher = animator.gameObject().GetComponent<StateEventDispatcher>();
        _lookedUp = true;
    }
    return _dispatcher.Get();
}

void StateEventDispatcherHook::OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo&, int) {
    if (StateEventDispatcher* dispatcher = Dispatcher(animator)) {
        dispatcher->OnStateEnter(Name);
    }
}

void StateEventDispatcherHook::OnStateExit(Engine::Animator& animator, const Engine::AnimatorStateInfo&, int) {
    if (StateEventDispatcher* dispatcher = Dispatcher(animator)) {
        dispatcher->OnStateExit(Name);
    }
}

void Sample::Awake() {
    _tweenController = gameObject().GetComponent<TweenControllerClasses::TweenController>();
}

// Builds one sequence from the controller's named tweens: "Scaling" runs alongside "MoveOne", the
// four looped names follow one after another, and the two callbacks fire last. Names that yield no
// tween are left out.
void Sample::PlayAnimation() {
    TweenControllerClasses::TweenController* tweens = _tweenController.Get();
    if (!tweens) {
        return;
    }
    auto sequence = Engine::Tweens::NewSequence();
    auto append = [&sequence](const std::shared_ptr<Engine::Tween>& tween) {
        if (tween) {
            sequence->Append(tween);
        }
    };
    append(tweens->Play("MoveOne"));
    if (auto scaling = tweens->Play("Scaling")) {
        sequence->Join(scaling);
    }
    for (const char* id : {"MoveTwo", "Fading", "CanvasGroupAppear", "ImageFading"}) {
        append(tweens->Play(id));
    }
    // The callback runs long after this method returns, so it captures a handle and checks it
    // again in case the controller has been destroyed meanwhile.
    sequence->AppendCallback([controller = Engine::Ref<TweenControllerClasses::TweenController>(tweens)] {
        if (auto* live = controller.Get()) {
            live->Invoke("InvokeImageNew");
        }
    });
    sequence->AppendCallback([controller = Engine::Ref<TweenControllerClasses::TweenController>(tweens)] {
        if (auto* live = controller.Get()) {
            live->Play("ScaleImageNew");
        }
    });
}

// ---- AnimationHolder ----

GradientContainer::GradientContainer() {
    // Colours run from low density at 0 through medium at 0.5 to high at 1, while the second list
    // raises opacity from 0.2 to 1 over the same positions.
    ColorGradient.SetKeys({{s_LowDensityColor, 0.0F}, {s_MediumDensityColor, 0.5F}, {s_HighDensityColor, 1.0F}},
                          {{0.2F, 0.0F}, {0.5F, 0.5F}, {1.0F, 1.0F}});
}

} // namespace VT::Shell
