#pragma once

#include "app/AnimationHolder.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Gradient.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/Reflect.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskScheduler.h"
#include "engine/ui/UIEvent.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Camera;
class GameObject;
class SpriteRenderer;
class Transform;
class Image;
class Material;
class HorizontalLayoutGroup;
class ParticleSystem;
class RectTransform;
class Sprite;
class Text;
} // namespace Engine

namespace VT::TweenControllerClasses {
class TweenController;
}

namespace VT::Shell {

class StateEventDispatcher;

// Small components designers attach to menu and effect objects, each doing one thing.

class EnableDisableEvents : public Engine::MonoBehaviour {
public:
    Engine::UIEvent<> OnEnableAction;
    Engine::UIEvent<> OnDisableAction;

protected:
    void OnEnable() override { OnEnableAction.Invoke(); }
    void OnDisable() override { OnDisableAction.Invoke(); }
};

class LoadingSpinnerController : public Engine::MonoBehaviour {
public:
    Engine::UIEvent<> _onStartLoadingAction;
    Engine::UIEvent<> _onEndLoadingAction;

    void StartLoading() { _onStartLoadingAction.Invoke(); }
    void EndLoading() { _onEndLoadingAction.Invoke(); }
};

class ObjectEnabler : public Engine::MonoBehaviour {
public:
    std::vector<Engine::Ref<Engine::GameObject>> _objectList;
    void SetActivate(bool value);
};

class MenuCamerasController : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::GameObject> _commonCamera;
    Engine::Ref<Engine::GameObject> _iphoneXCamera;
};

// Zebra striping of list rows: sprite 1 on even rows, sprite 2 on odd ones, checked every `_delay` seconds.
class AlternationView : public Engine::MonoBehaviour {
public:
    float _delay = 0.0F;
    std::shared_ptr<Engine::Sprite> _sprite1;
    std::shared_ptr<Engine::Sprite> _sprite2;
    Engine::Ref<Engine::Image> _targetImage;
    bool _parentRealtion = false;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Check();
    Engine::Task<> CheckLoop();

    int _prevSiblingIndex = -1;
    Engine::TaskHandle _loop;
};

// Turns clockwise at `_speed` degrees a second, upright again each time it is enabled.
class LoadingSpinner : public Engine::MonoBehaviour {
public:
    float _speed = 0.0F;

protected:
    void OnEnable() override;
    void Update() override;
};

class ParticleSystemSimulate : public Engine::MonoBehaviour {
public:
    float _simulateTime = 0.0F;
    void Simulate();

protected:
    void Awake() override;

private:
    Engine::Ref<Engine::ParticleSystem> _particleSystem;
};

class ParticleColorSetter : public Engine::MonoBehaviour {
public:
    struct ColorSetter {
        std::vector<Engine::Color> _colors;
        std::vector<Engine::Ref<Engine::ParticleSystem>> _particles;
    };
    std::vector<ColorSetter> _colorSetter;

    // An index past the end takes the last colour.
    void SetColorByIndex(int index);
    void SetColor(const Engine::Color& color);
};

// Lights a material as an animation clip drives its emission (the clip names the member "MainTexEmi").
class TomeAppearPropertiesController : public Engine::MonoBehaviour {
    VT_REFLECTABLE(TomeAppearPropertiesController);

public:
    std::shared_ptr<Engine::Material> Material;
    float MainTexEmi = 0.0F;
    Engine::Color Tint;

protected:
    void Update() override;
};

// Leaves a shared material clean: its defaults are written when it wakes and when destroyed.
class TomeMaterialProperties : public Engine::MonoBehaviour {
public:
    std::shared_ptr<Engine::Material> Material;
    float DefaultMainTexEmi = 0.0F;
    Engine::Color DefaultTint;

protected:
    void Awake() override { WriteDefaults(); }
    void OnDestroy() override { WriteDefaults(); }

private:
    void WriteDefaults();
};

// Every frame, the start scale plus the offset times the progress, which an animation clip drives; after the
// animators, so the scale follows the clip in the frame it writes.
class RectTransformScalingAnimationHelper : public Engine::MonoBehaviour {
    VT_REFLECTABLE(RectTransformScalingAnimationHelper);

public:
    Engine::Vector3 _startScale{0.0F, 0.0F, 0.0F};
    Engine::Vector3 _scaleOffset{0.0F, 0.0F, 0.0F};
    float _process = 0.0F;

protected:
    void LateUpdate() override;
};

class ChangeRectMono : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::RectTransform> _window;
    void SetIphoneX(float leftIndent, float rightIndent);
    void Calculate() { SetIphoneX(60.0F, -90.0F); }
};

// Caps a label's width: once its rect is wider than `_breakpointWidth`, the row stops sizing it, it is held
// at the breakpoint and its text shrinks to fit. Reads the rect's changed flag without clearing it.
class TextFitter : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::HorizontalLayoutGroup> _container;
    Engine::Ref<Engine::RectTransform> _rectTransform;
    Engine::Ref<Engine::Text> _text;
    float _breakpointWidth = 0.0F;

protected:
    void Update() override;
};

// Keeps a handle at the filled end of a filled image, and the listed transforms lined up with the handle.
class FillingImageAnchorController : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::Image> _fillingImage;
    Engine::Ref<Engine::Transform> _handleTransform;
    float _xOffset = 0.0F;
    std::vector<Engine::Ref<Engine::Transform>> _rectTransformArray;

    void PrintSize() {}

protected:
    void Update() override;
};

// Drives an image's brightness (the value of its colour in hue-saturation-value form) by an animated offset.
class ImageUIBrightnessAnimationHelper : public Engine::MonoBehaviour {
public:
    float _brightnessValue = 0.0F;
    float _brightnessOffset = 0.0F;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    Engine::Ref<Engine::Image> _image;
};

// Scales a full-screen background sprite to cover exactly what an orthographic camera sees.
class BackgroundSizeController : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::SpriteRenderer> _background;
    Engine::Ref<Engine::Camera> _camera;
    void Resize();

protected:
    void Awake() override { Resize(); }
};

// Forwards an animator state's enter and exit, by name, to the state event dispatcher on the animator's object.
class StateEventDispatcherHook : public Engine::StateMachineBehaviour {
public:
    std::string Name;
    void OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo& stateInfo, int layerIndex) override;
    void OnStateExit(Engine::Animator& animator, const Engine::AnimatorStateInfo& stateInfo, int layerIndex) override;

private:
    class StateEventDispatcher* Dispatcher(Engine::Animator& animator);

    Engine::Ref<StateEventDispatcher> _dispatcher;
    bool _lookedUp = false;
};

// A demonstration of chained named animations on the controller of its object.
class Sample : public Engine::MonoBehaviour {
public:
    void PlayAnimation();

protected:
    void Awake() override;

private:
    Engine::Ref<TweenControllerClasses::TweenController> _tweenController;
};

using AnimationHolder = VT::AnimationHolder;

class GradientContainer {
public:
    static constexpr Engine::Color s_HighDensityColor{1.0F, 0.0F, 0.0F, 1.0F};
    static constexpr Engine::Color s_MediumDensityColor{1.0F, 1.0F, 0.0F, 1.0F};
    static constexpr Engine::Color s_LowDensityColor{0.0F, 1.0F, 1.0F, 1.0F};

    Engine::Gradient ColorGradient;
    GradientContainer();
};

} // namespace VT::Shell
