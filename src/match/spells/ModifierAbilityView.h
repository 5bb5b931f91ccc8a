#pragma once

// The modifier spell's presentation (not a spell view): starts the caster's cast animation when a cast
// begins and forwards the start and end of the spell's modifier to effects bound to its events.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "match/session/MatchEventRecords.h"

#include <string>

namespace VT {
class ANetworkAnimator;
}

namespace VT::Gameplay::Abilities {

class ModifierAbilityModel;

class ModifierAbilityView : public Engine::MonoBehaviour {
public:
    // Bound to effects and sounds.
    Engine::Event<void()> OnStart;
    Engine::Event<void()> OnEnd;
    std::string animationClip;
    Engine::Ref<VT::ANetworkAnimator> aLNetworkAnimator;

    bool IsInitialized() const { return _initialized; }
    // Plays the one-shot sound attached to the spell object.
    void PlayOneShot(const std::string& soundEvent);

protected:
    void Start() override;
    void OnDestroy() override;
    virtual Engine::Task<> Initialize();

private:
    void ForwardStart() { OnStart.Invoke(); }
    void ForwardEnd() { OnEnd.Invoke(); }
    void BeforeCast(CastData data);

    Engine::Ref<ModifierAbilityModel> _ability;
    bool _initialized = false;
};

} // namespace VT::Gameplay::Abilities
