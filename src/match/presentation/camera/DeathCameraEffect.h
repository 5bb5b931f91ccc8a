#pragma once

// The screen overlay that plays once per match when the local avatar dies: opacity, colour and emission
// over a fixed time, after which the overlay object switches itself off.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "match/session/MatchEventRecords.h"

#include <memory>
#include <string_view>

namespace Engine {
class Material;
}

namespace VT {

class ADamageAgent;

class DeathCameraEffect : public Engine::MonoBehaviour {
public:
    static constexpr std::string_view OpacityProperty = "_Opacity";
    static constexpr std::string_view EmissionProperty = "_Emission";

    float _duration = 4.1F;
    Engine::Color _startColor{1.0F, 1.0F, 1.0F, 1.0F};
    Engine::Color _endColor{103.0F / 255.0F, 105.0F / 255.0F, 110.0F / 255.0F, 1.0F};
    Engine::AnimationCurve _colorCurve = Engine::AnimationCurve::Constant(0.0F, 1.0F, 1.0F);
    Engine::AnimationCurve _emissionCurve = Engine::AnimationCurve::Constant(0.0F, 1.0F, 1.0F);
    Engine::AnimationCurve _opacityCurve = Engine::AnimationCurve::Constant(0.0F, 1.0F, 1.0F);

    // Restarts the overlay from its beginning; the object must be active.
    void Play();
    const std::shared_ptr<Engine::Material>& OverlayMaterial() const { return _material; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Task<> Initialize();
    Engine::Task<> Animate();
    void Apply(float t);
    void OnDied(const Gameplay::Model::DeathData& data);
    void Unsubscribe();

    std::shared_ptr<Engine::Material> _material;
    Engine::Ref<ADamageAgent> _agent;
};

} // namespace VT
