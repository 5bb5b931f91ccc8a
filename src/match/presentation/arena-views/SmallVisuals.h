#pragma once

// Small scene components of the arena and its effects: material properties that follow the closing zone's
// height or an animated colour, movers and rotators, a held height and a held rotation, a light's strength
// and objects that a player's setting hides. None of them reads the match.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/reflect/HandlerList.h"
#include "engine/reflect/Reflect.h"
#include "match/arena/LavaPositionChangedHandler.h"

#include <memory>
#include <string>

namespace Engine {
class Material;
class Transform;
} // namespace Engine

namespace VT {

// A colour property whose alpha follows the zone's height.
class MaterialColorAlphaPropertyChanger : public LavaPositionChangedHandler {
public:
    Engine::AnimationCurve Alpha = Engine::AnimationCurve::Constant(0, 1, 1);
    Engine::Color color;
    // When none is set, the renderer's own instance.
    std::shared_ptr<Engine::Material> _material;
    std::string _propertyName;

protected:
    void Awake() override;
    void OnChange(float newPos) override;
};

// A colour property that brightens and dims with the zone's height, always opaque.
class MaterialColorBrightnessPropertyChanger : public LavaPositionChangedHandler {
public:
    Engine::AnimationCurve Brightness = Engine::AnimationCurve::Constant(0, 1, 1);
    Engine::Color _baseColor = Engine::Color::white;
    Engine::Color color;
    std::string _propertyName;

    // The renderer's own instance, which it writes.
    const std::shared_ptr<Engine::Material>& MaterialInstance() const { return _material; }

protected:
    void Awake() override;
    void OnChange(float newPos) override;

private:
    std::shared_ptr<Engine::Material> _material;
};

// A float property that follows the zone's height.
class MaterialFloatPropertyChanger : public LavaPositionChangedHandler {
public:
    Engine::AnimationCurve FloatValues = Engine::AnimationCurve::Constant(0, 1, 1);
    // When none is set, the renderer's own instance.
    std::shared_ptr<Engine::Material> _material;
    std::string _propertyName;

protected:
    void Awake() override;
    void OnChange(float newPos) override;
};

// Hands an animated emission colour to its material every frame.
class MaterialAnimator : public Engine::MonoBehaviour {
    VT_REFLECTABLE(MaterialAnimator);

public:
    static constexpr const char* EmissionColorProperty = "_EmissionColor";
    // The channels an animation clip drives, "EmissionColor.r" to "EmissionColor.a".
    float GetEmissionR() const { return EmissionColor.r; }
    void SetEmissionR(float value) { EmissionColor.r = value; }
    float GetEmissionG() const { return EmissionColor.g; }
    void SetEmissionG(float value) { EmissionColor.g = value; }
    float GetEmissionB() const { return EmissionColor.b; }
    void SetEmissionB(float value) { EmissionColor.b = value; }
    float GetEmissionA() const { return EmissionColor.a; }
    void SetEmissionA(float value) { EmissionColor.a = value; }

    std::shared_ptr<Engine::Material> material;
    Engine::Color EmissionColor = Engine::Color::white;

protected:
    void Update() override;
};

// Bobs along its local z.
class MoveOverTime : public Engine::MonoBehaviour {
public:
    float _offset = 0;
    float _timeMultiplier = 5;

protected:
    void Start() override;
    void Update() override;

private:
    float _initialZPos = 0;
};

// Flies to its target, facing it; with DestroyOnReach it gives up the target on arrival and says so.
class MoveToTransform : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::Transform> Target;
    float Speed = 0;
    bool DestroyOnReach = false;
    float DestroyDistance = 0.5F;
    // Bound in the scene; the component never raises OnStart.
    Engine::Event<void()> OnStart;
    Engine::Event<void()> OnEnd;

protected:
    void Update() override;
};

// Spins about the vertical, in degrees per second.
class RotateOverTime : public Engine::MonoBehaviour {
public:
    float _rotationSpeed = 5;

protected:
    void Update() override;
};

// Held at the height it had when told to remember it.
class KeepYPosition : public Engine::MonoBehaviour {
public:
    float yPosition = 0;

    void RememberYPosition();
    bool IsPositionRemembered() const { return _isPositionRemembered; }

protected:
    void FixedUpdate() override;

private:
    bool _isPositionRemembered = false;
};

// Keeps the world rotation it started with, whatever its parents do.
class LockRotation : public Engine::MonoBehaviour {
protected:
    void Start() override;
    void LateUpdate() override;

private:
    Engine::Quaternion _initialRotation;
    Engine::Ref<Engine::Transform> _transform;
};

// Scales the light beside it once.
class LightIntensityChanger : public Engine::MonoBehaviour {
public:
    float _multiplier = 1;

protected:
    void Awake() override;
};

// Hides its object unless the player's setting is on (1, the default when never set).
class TurnOffOnSetting : public Engine::MonoBehaviour {
public:
    std::string SettingKey;

protected:
    void Start() override;
};

} // namespace VT
