/*
 * Declares five independent components that share no state and are driven by calls from outside or
 * by the engine's own callbacks. The vignette and the material animator carry runtime state, a
 * coroutine handle and a tween, that must be stopped before a new run begins. The others act
 * directly on the references set in their public fields, and skip the empty ones.
 */
#pragma once

// The hero choice stage's effects: the screen vignette and its fades, named animations of one material value,
// the quality switch for listed devices, a figure's offset move and an object that follows another.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/Reflect.h"
#include "engine/tasks/Task.h"
#include "engine/ui/UIEvent.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Image;
class Material;
class Renderer;
class Text;
class Transform;
class Tweener;
} // namespace Engine

namespace VT::DataContainers {
class WeakDevicesServerData;
}

namespace VT::Tutorial {

class TutorialUIVignetteController : public Engine::MonoBehaviour {
    VT_REFLECTABLE(TutorialUIVignetteController);

public:
    // Material properties are found by these exact strings, so the spelling and letter case must
    // stay equal to the shader's.
    static inline const std::string FlowIntensity = "_FlowIntencity";
    static inline const std::string CutoutTexAlpha = "_CutoutTexAlpha";
    static inline const std::string CutoutAlpha = "_Cutoutalpha";

    // Fade goes to _min and UnFade to _max, each with its own duration in seconds. Set itself does
    // not clamp to this range.
    float _min = 0;
    float _max = 1;
    float _fadeDuration = 0.7F;
    float _unfadeDuration = 2;
    Engine::Ref<Engine::Image> _highQualityImage;
    Engine::Ref<Engine::Image> _lowQualityImage;

    void Fade() { Set(_min, _fadeDuration); }
    void UnFade() { Set(_max, _unfadeDuration); }
    // Replaces a running fade, going on from the value it reached.
    void Set(float value, float duration);
    void SetLowQuality();

    float CurrentValue() const { return _currentValue; }
    bool WeakDevice() const { return _weakDevice; }
    const std::shared_ptr<Engine::Material>& Material() const { return _material; }
    Engine::Image* ImageInUse() const { return _image.Get(); }

protected:
    void Awake() override;

private:
    Engine::Task<> Animate(float to, float duration);
    void Write(float value);

    // The controller's own copy, made in Awake; null once SetLowQuality has run or when there is
    // no high quality image.
    std::shared_ptr<Engine::Material> _material;
    Engine::Ref<Engine::Image> _image;
    Engine::TaskHandle _animation;
    bool _weakDevice = false;
    // The value written last, and the start of the next fade step. It is kept for both quality
    // levels.
    float _currentValue = 0;
};

class TutorialMaterialAnimator : public Engine::MonoBehaviour {
    VT_REFLECTABLE(TutorialMaterialAnimator);

public:
    // One float property's run: after StartDelay it goes to EndValue over Duration. StartValue is
    // used by Stop alone, as the value to return to.
    struct MaterialAnimation {
        std::string PropertyName;
        float StartDelay = 0;
        float StartValue = 0;
        float EndValue = 1;
        float Duration = 1;
        bool Loop = false;
    };
    struct IdentifableMatAnim {
        std::string Id;
        MaterialAnimation Animation;
    };

    // Read once, in Start; a later change has no effect on the lookup already built.
    bool Enabled = true;
    Engine::Ref<Engine::Renderer> _renderer;
    std::vector<IdentifableMatAnim> _materialProperties;

    void Play(const std::string& name);
    void Stop();
    const std::optional<std::string>& CurrentAnimation() const { return _currentAnimation; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    std::map<std::string, MaterialAnimation, std::less<>> _animations;
    std::shared_ptr<Engine::Material> _material;
    // Set from Play until Stop, even after a tween without a loop has finished, so it does not
    // tell whether something is still moving.
    std::optional<std::string> _currentAnimation;
    std::shared_ptr<Engine::Tweener> _tween;
};

class TutorialQualitySetter : public Engine::MonoBehaviour {
    VT_REFLECTABLE(TutorialQualitySetter);

public:
    std::vector<Engine::Ref<Engine::Renderer>> _renderers;
    // Must have as many entries as _renderers, in the same order. An empty renderer still takes up
    // its place in the pairing.
    std::vector<std::shared_ptr<Engine::Material>> _diffuseMaterials;
    std::vector<Engine::Ref<Engine::Text>> _texts;
    Engine::UIEvent<> _setLow;

    // For a device the weak-device data lists: simpler materials, fixed text sizes, and _setLow.
    void SetQuality();
    // Takes the model and the data as arguments, so the choice can be made without the global
    // lookups. Null data changes nothing.
    void SetQuality(std::string_view deviceModel, const DataContainers::WeakDevicesServerData* devices);
};

class TutorialCharacterOffsetAnimation : public Engine::MonoBehaviour {
    VT_REFLECTABLE(TutorialCharacterOffsetAnimation);

public:
    float _duration = 1;
    // The local position SetOffset moves to; SetDefault goes back to the local origin, not to
    // where the figure stood before.
    Engine::Vector3 _offset;
    Engine::Ref<Engine::Transform> _transform;

    void SetOffset();
    void SetDefault();
};

class TutorialTransformFollower : public Engine::MonoBehaviour {
    VT_REFLECTABLE(TutorialTransformFollower);

public:
    Engine::Ref<Engine::Transform> followingTransform;

protected:
    void Update() override;
};

} // namespace VT::Tutorial
