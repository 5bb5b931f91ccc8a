#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/Reflect.h"
#include "engine/tasks/Task.h"
#include "match/combat/BuffElements.h"
#include "match/session/MatchEventRecords.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace VT::DataContainers::AI {
class BotAggressionData;
}

namespace VT::Gameplay::Model {
class ModifiersBehaviour;
}

namespace VT {

// How readily the bot attacks, goes for objectives or joins allies: a base value (the configured aggression
// of the bot's index for the session's mode and bot count, unless set) adjusted by the avatar's statuses,
// modifiers and aggression boosters whenever asked. Bots receive the indexes 0, 1, 2 ... in the order in
// which they first ask, wrapping at the session's number of bots (back to 0 after a soft reset).
class BotAggression : public Engine::MonoBehaviour {
    VT_REFLECTABLE(BotAggression);

public:
    std::shared_ptr<DataContainers::AI::BotAggressionData> BotAggressionData;
    float _initialAgression = 0;

    // Assigned on first use.
    std::int32_t AggressionIndex();
    float GetInitialAggression();
    float Agression() const { return GetAggression(); }
    // Not clamped.
    float GetAggression() const;
    void SetAgressionIndex(float value) { _initialAgression = value; }

    static std::int32_t AggressionIndexer() { return *_aggressionIndexer; }

protected:
    void Start() override;

private:
    static Engine::PerWorld<std::int32_t> _aggressionIndexer;
    Engine::Ref<Gameplay::Model::ModifiersBehaviour> _modifiersBehaviour;
    std::int32_t _aggressionIndex = -1;
};

// A booster's mark in the casting avatar's buff container: while it is there it adds the aggression value
// of its id.
class BotAggressionBoosterMark final : public Gameplay::Model::Modifiers::Experimental::IBotAgressionBooster {
public:
    explicit BotAggressionBoosterMark(std::string id) : _id(std::move(id)) {}
    void OnActivate(const Gameplay::Model::Modifiers::Experimental::ModifierMessage& /*message*/) override {}
    void OnUpdate(float /*deltaTime*/) override {}
    void OnDeactivate() override {}
    std::string GetId() const override { return _id; }

private:
    std::string _id;
};

// The base of the components on spell objects that mark their caster as more aggressive while the spell is
// active. Each boost adds one mark; each finish removes one.
class BotAggressionBooster : public Engine::MonoBehaviour {
public:
    // The Param of the aggression data's entry that holds this booster's value.
    std::string Id;

    void StartBoost(Gameplay::Model::ModifiersBehaviour* modifiers);
    void FinishBoost(Gameplay::Model::ModifiersBehaviour* modifiers);
    std::size_t MarkCount() const { return _marks.size(); }

protected:
    void OnDestroy() override;

private:
    struct Placed {
        Engine::Ref<Gameplay::Model::ModifiersBehaviour> Modifiers;
        std::unique_ptr<BotAggressionBoosterMark> Mark;
    };
    std::vector<Placed> _marks;
};

// On a chain lightning: one mark per cast, each for ChainLightningBoostTime seconds.
class ChainLightningAggressionBooster : public BotAggressionBooster {
public:
    static constexpr float ChainLightningBoostTime = 4.0F;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnCastData(Gameplay::Abilities::CastData data);
    Engine::Task<> AgressionBoost(Engine::Ref<Gameplay::Model::ModifiersBehaviour> modifiers, float duration);
    bool _subscribed = false;
};

// On a life drain or a star beam: marked while the spell's active status is on.
class ActiveStatusAggressionBooster : public BotAggressionBooster {
protected:
    void Awake() override;
    void OnDestroy() override;
    // Marks the spell's owner from true until false.
    void OnActiveStatusChange(bool active);

private:
    bool _subscribed = false;
    bool _boosting = false;
    Engine::Ref<Gameplay::Model::ModifiersBehaviour> _boosted;
};

} // namespace VT
