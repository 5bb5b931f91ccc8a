#pragma once

#include "engine/ai/AIContext.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Uuid.h"
#include "engine/reflect/Reflect.h"
#include "match/session/MatchEventRecords.h"

#include <cstdint>

namespace VT {
class Movement;
class Player;
class BotAggression;
class BotAttacking;
class BotMovement;
class Memory;
class BotSpellSelection;
class BotTargetSelection;
class BotManaRegeneration;
class BotRating;
} // namespace VT

namespace VT::Gameplay::Model {
class AbilitiesBehaviour;
class DamageAgent;
class MeleeBehaviourModel;
class ModifiersBehaviour;
} // namespace VT::Gameplay::Model

namespace VT {

// The decision context of one bot, on its AI object (a child of the avatar). Every scorer and action of the
// bot's graphs receives it. The references are found once, when the AI object is first created, and never
// change: avatar parts on the AI object or a parent, the bot's own behaviours on the AI object. A part the
// avatar lacks stays empty. The context also switches its AI object: off for good on a peer that is not the
// match server, off at the avatar's death, on again when its damage agent reports initialisation (server).
class BotContext : public Engine::MonoBehaviour, public Engine::IAIContext {
    VT_REFLECTABLE(BotContext);

public:
    Engine::Ref<Gameplay::Model::AbilitiesBehaviour> AbilitiesBehaviour;
    Engine::Ref<VT::BotAggression> BotAggression;
    Engine::Ref<VT::BotAttacking> BotAttacking;
    Engine::Ref<VT::BotMovement> BotMovement;
    Engine::Ref<Gameplay::Model::DamageAgent> DamageAgent;
    Engine::Ref<Gameplay::Model::MeleeBehaviourModel> MeleeBehaviourModel;
    Engine::Ref<VT::Memory> Memory;
    Engine::Ref<Gameplay::Model::ModifiersBehaviour> ModifiersBehaviour;
    Engine::Ref<VT::Movement> Movement;
    Engine::Ref<VT::Player> Player;
    Engine::Ref<BotSpellSelection> SpellSelection;
    Engine::Ref<BotTargetSelection> TargetSelection;
    Engine::Ref<BotManaRegeneration> ManaRegeneration;
    Engine::Ref<VT::BotRating> Rating;
    // Whether a danger was near at IsNeedToAvoid's last ask, and the scoring pass it asked in (0: none).
    std::uint64_t AvoidingPass = 0;
    bool Avoiding = false;

    // Found once; a second call changes nothing.
    void FindReferences();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnDied(const Gameplay::Model::DeathData& data);
    void OnInitialized(std::uint32_t netId);
    void SetActive(bool value);

    bool _found = false;
    bool _subscribed = false;
};

// The framework's context provider on the AI object: the context found on the same object at start, for
// every graph.
class BotContextProvider : public Engine::MonoBehaviour, public Engine::IContextProvider {
public:
    Engine::IAIContext* GetContext(const Engine::Uuid& graphId) override;

protected:
    void Start() override;

private:
    Engine::Ref<BotContext> _botContext;
};

} // namespace VT
