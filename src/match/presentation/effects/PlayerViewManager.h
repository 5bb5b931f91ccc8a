#pragma once

// The avatar's view manager: builds the avatar's effects, impact effects and modifier views when the avatar
// is made, and connects them to the avatar's match events. It fires the three program-side effect ids.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "match/session/MatchEventRecords.h"

#include <functional>
#include <string_view>

namespace Engine {
class GameObject;
}

namespace VT {

class ImpactEffectOperator;
class ManaBehaviour;
class ModifierViewController;
class Player;
class PlayerTrail;
class PlayerVFXSystem;
class SuperIdleParticle;
class ViewTriggerHandler;
namespace Gameplay::Model {
class DamageAgent;
}

class PlayerViewManager : public Engine::MonoBehaviour {
public:
    using Template = std::function<void(Engine::GameObject&)>;

    static constexpr std::string_view ForceManaIncreaseId = "mana_behaviour_on_force_mana_increase";
    static constexpr std::string_view ManaRegenChangeId = "mana_behaviour_on_mana_regen_change";
    static constexpr std::string_view HealId = "damage_agent_on_heal";
    // A health pack's heal.
    static constexpr std::string_view HealthPackReasonId = "200064";

    // The object templates, the avatar's built-in ones unless replaced before the manager wakes.
    Template EffectsTemplate;
    Template ImpactsTemplate;
    Template ModifierViewsTemplate;
    Engine::Ref<VT::Player> _player;
    Engine::Ref<ViewTriggerHandler> _triggerHandler;

    PlayerVFXSystem* VfxPlayer() const { return _vfxPlayer.Get(); }
    ImpactEffectOperator* Impacts() const { return _impacts.Get(); }
    ModifierViewController* ModifiersView() const { return _modifiersView.Get(); }

    void Bind();
    void Unbind();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::GameObject& Instantiate(const Template& build, const char* name);
    void OnHealReceived(Gameplay::Model::HealData data);
    void OnManaRegenChange(float rate);
    void OnForceManaIncrease();
    void Fire(std::string_view id);

    Engine::Ref<PlayerVFXSystem> _vfxPlayer;
    Engine::Ref<ImpactEffectOperator> _impacts;
    Engine::Ref<ModifierViewController> _modifiersView;
    Engine::Ref<PlayerTrail> _trail;
    Engine::Ref<SuperIdleParticle> _idleParticle;
    Engine::Ref<Gameplay::Model::DamageAgent> _agent;
    Engine::Ref<ManaBehaviour> _mana;
    bool _bound = false;
};

// The avatar's built-in templates.
void BuildAvatarEffects(Engine::GameObject& root);
void BuildAvatarImpacts(Engine::GameObject& root);
void BuildAvatarModifierViews(Engine::GameObject& root);

// The avatar's view parts, on a peer with a player at the device: its trigger handler on the avatar, its
// view manager on the model.
void AddAvatarView(Engine::GameObject& avatar, Engine::GameObject& model);

} // namespace VT
