#pragma once

// The arcane missiles' presentation: each missile's view (shown while active, hidden while its caster is
// invisible, an explosion or an end effect when it ends, and a safety end when the end call was lost), and
// the spell's view (its radius and the start and end of the parked missiles). Both record what they show in
// Shown (the headless build draws nothing).

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "match/spells/AbilityView.h"

#include <string>
#include <vector>

namespace Engine {
class GameObject;
class ParticleSystem;
} // namespace Engine

namespace VT {
class Player;
}

namespace VT::Gameplay::Abilities {

class Arcane;
class ArcaneMissiles;

class ArcaneView : public Engine::MonoBehaviour {
public:
    // A missile shown this long after it ended is ended on screen too.
    static constexpr float ClientDestroyTimeout = 4.0F;
    static constexpr int InvisibleState = 3;

    Engine::Event<void()> OnEnableEvent;
    Engine::Event<void()> OnDisableEvent;
    Engine::Event<void()> OnStartAttack;
    Engine::Ref<Engine::ParticleSystem> _explodeParticle;
    Engine::Ref<Engine::ParticleSystem> _endParticle;

    // "activate", "attack", "explode" or "end", "hidden", "shown", "timeout".
    std::vector<std::string> Shown;
    bool IsActive() const { return _isActive; }

    static void BuildOn(Engine::GameObject& root);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnActivate();
    void OnTargetDetected();
    void OnDeactivate(Arcane* missile, bool explode);
    void HideRenderers();
    void ShowRenderers();
    void FollowCaster(bool on);

    Engine::Ref<Arcane> _arcane;
    Engine::Ref<VT::Player> _currentPlayer;
    bool _isActive = false;
    float _clientDestroyTimer = 0;
};

class ArcaneMissilesAbilityView : public AbilityView {
public:
    Engine::Event<void()> OnActivate;
    Engine::Event<void()> OnDeactivate;
    Engine::Ref<Engine::GameObject> _radiusSprite;

    // "parked", "empty".
    std::vector<std::string> Shown;

    ArcaneMissilesAbilityView() { CastFromHand = true; }

protected:
    Engine::Task<> Initialize() override;
    void OnDestroy() override;

private:
    void Parked();
    void Empty();

    Engine::Ref<ArcaneMissiles> _ability;
};

} // namespace VT::Gameplay::Abilities
