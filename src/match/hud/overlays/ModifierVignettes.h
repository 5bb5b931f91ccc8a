#pragma once

// Full-screen overlays of the local avatar's crowd-control effects. Each member watches a fixed list of
// modifier ids of the local avatar; every activation shows it, every deactivation (and the avatar's death)
// hides it. The base keeps no count: the first end of one of two watched modifiers hides the overlay.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "match/session/MatchEventRecords.h"

#include <functional>
#include <string>
#include <vector>

namespace Engine {
class CanvasGroup;
class GameObject;
class Graphic;
class RectTransform;
} // namespace Engine

namespace VT::Gameplay::Model {
class ModifiersBehaviour;
class DamageAgent;
namespace Modifiers::Experimental {
class Modifier;
}
} // namespace VT::Gameplay::Model

namespace VT::Hud {

using VignetteModifier = Gameplay::Model::Modifiers::Experimental::Modifier;

class ModifierVignette : public Engine::MonoBehaviour {
public:
    virtual std::vector<std::string> ModifiersId() const = 0;
    virtual void OnActivate(VignetteModifier* modifier, bool isAlly) = 0;
    virtual void OnDeactivate(VignetteModifier* modifier) = 0;
    // The progress of the watched modifier shown last; run every frame while it is active.
    virtual void OnUpdate(VignetteModifier* modifier) = 0;

    const std::vector<VignetteModifier*>& Modifiers() const { return _modifiers; }

    // Each fade of the overlay's group lasts this long.
    float _fadeSpeed = 0.3F;

protected:
    ModifierVignette() = default;
    // Takes the overlay's fade group, hidden, and binds to the local avatar.
    void Start() override;
    // Fades the group to the alpha; the completion runs only when the fade reaches its end.
    void Fade(float alpha, std::function<void()> completed = {});

    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
    void Update() override;
    void OnDestroy() override;
    virtual Engine::Task<> WaitPlayer();

private:
    void Activated(VignetteModifier* modifier, bool isAlly);
    void Deactivated(VignetteModifier* modifier);
    void OnDied(const Gameplay::Model::DeathData& data);
    void Unbind();

    std::vector<VignetteModifier*> _modifiers;
    Engine::Ref<Gameplay::Model::ModifiersBehaviour> _owner;
    Engine::Ref<Gameplay::Model::DamageAgent> _agent;
    VignetteModifier* _shown = nullptr;
};

// The remaining share of a modifier's duration: 1 when it starts, 0 when it runs out.
float RemainingShare(const VignetteModifier& modifier);

class CurseVignette : public ModifierVignette {
public:
    static constexpr const char* CurseId = "300006";
    Engine::Event<void()> OnActivation;
    Engine::Event<void()> OnDeactivation;
    Engine::Ref<Engine::GameObject> _hands;

    std::vector<std::string> ModifiersId() const override { return {CurseId}; }
    void OnActivate(VignetteModifier* modifier, bool isAlly) override;
    void OnDeactivate(VignetteModifier* modifier) override;
    void OnUpdate(VignetteModifier* /*modifier*/) override {}

protected:
    void Start() override;
};

class FearVignette : public ModifierVignette {
public:
    static constexpr const char* FearId = "300007";
    Engine::Ref<Engine::Graphic> _baseImage;
    std::vector<Engine::Ref<Engine::Graphic>> _rawImages;
    Engine::Ref<Engine::Graphic> _netImage;
    Engine::AnimationCurve _effectCurve = Engine::AnimationCurve::Linear(0, 0, 1, 1);
    Engine::AnimationCurve _netEffectCurve = Engine::AnimationCurve::Linear(0, 0, 1, 1);
    float _duration = 0;

    std::vector<std::string> ModifiersId() const override { return {FearId}; }
    void OnActivate(VignetteModifier* modifier, bool isAlly) override;
    void OnDeactivate(VignetteModifier* modifier) override;
    void OnUpdate(VignetteModifier* modifier) override;
};

class RootVignette : public ModifierVignette {
public:
    Engine::Ref<Engine::Graphic> _baseVignette;
    Engine::Ref<Engine::Graphic> _rootVignette;
    Engine::AnimationCurve _effectCurve = Engine::AnimationCurve::Linear(0, 0, 1, 1);
    float _duration = 0;

    std::vector<std::string> ModifiersId() const override { return {"300031", "300008", "300032"}; }
    void OnActivate(VignetteModifier* modifier, bool isAlly) override;
    void OnDeactivate(VignetteModifier* modifier) override;
    void OnUpdate(VignetteModifier* modifier) override;
};

class SilenceVignette : public ModifierVignette {
public:
    static constexpr const char* SilenceId = "300033";
    Engine::Ref<Engine::Graphic> _base;
    std::vector<Engine::Ref<Engine::Graphic>> _left;
    std::vector<Engine::Ref<Engine::Graphic>> _right;
    Engine::Ref<Engine::RectTransform> _leftTransform;
    Engine::Ref<Engine::RectTransform> _rightTransform;
    Engine::AnimationCurve _effectCurve = Engine::AnimationCurve::Linear(0, 1, 1, 1);
    Engine::AnimationCurve _movementCurve = Engine::AnimationCurve::Linear(0, 0, 1, 0);
    float _duration = 0;

    std::vector<std::string> ModifiersId() const override { return {SilenceId}; }
    void OnActivate(VignetteModifier* modifier, bool isAlly) override;
    void OnDeactivate(VignetteModifier* modifier) override;
    void OnUpdate(VignetteModifier* modifier) override;

private:
    void Place(float share);
};

} // namespace VT::Hud
