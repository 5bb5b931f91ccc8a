#pragma once

// One status modifier of one avatar, and the duration behaviours its stack mode chooses.

#include "engine/reflect/HandlerList.h"
#include "match/combat/BuffElements.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace VT::DataContainers {
class ModifierServerData;
class WeaponCardServerData;
} // namespace VT::DataContainers

namespace VT::Gameplay::Model {
class ModifiersBehaviour;
}

namespace VT::Gameplay::Model::Modifiers::Experimental {

struct ModifierActivateArgs {
    std::string Id;
    std::int32_t Level = 0;
    std::uint32_t SenderId = 0;
    std::uint32_t RecieverId = 0;
    std::string SourceId;
    float Duration = 0;
};

class ITickableBehaviour {
public:
    virtual ~ITickableBehaviour() = default;
    virtual void Activate(const ModifierMessage& message) = 0;
    virtual void Deactivate() = 0;
    virtual void Update(float deltaTime) = 0;
    virtual float GetFullDuration() const = 0;
    virtual float GetCurrentDuration() const = 0;
    virtual void ResetTime() = 0;
};

// The timer that runs a modifier's buffs.
class TickableBehaviour final : public ITickableBehaviour {
public:
    // Builds the modifier's buffs; a record the factory cannot build is logged and skipped.
    explicit TickableBehaviour(Modifier& modifier);
    ~TickableBehaviour() override;

    void Activate(const ModifierMessage& message) override;
    void Deactivate() override;
    void Update(float deltaTime) override;
    float GetFullDuration() const override { return _duration; }
    float GetCurrentDuration() const override { return _timer; }
    void ResetTime() override { _timer = _duration; }

    float GetDuration(std::int32_t cardLevel) const;
    void SetStats(const std::string& stat, float value) { Stat(stat) += value; }
    // A stat a buff writes into its runs: its entry is made with the avatar's table, not in its first run.
    void KeepStat(const std::string& name);
    void SetTimer(float value) { _timer = _duration = value; }
    bool IsActive() const { return _isActive; }

private:
    std::vector<std::unique_ptr<IBuffElement>> _buffs;
    Modifier* _modifier;
    ModifierMessage _message;
    float _timer = 0;
    float _duration = 0;
    bool _isActive = false;
    float _lifeTime = 0;
    // The stat of that name, added at 0 if missing.
    float& Stat(const std::string& name);

    std::map<std::string, float> _stats;
    // The stats' nodes of the last run, their names' room kept: each run brings the same names back.
    std::vector<std::map<std::string, float>::node_type> _spareStats;
    // Activations since the last deactivation: more than one only when stacked, and the deactivation ends
    // each of them.
    int _activations = 0;
};

// A duration behaviour around another: everything forwards unless the stack mode says otherwise.
template <class Inner> class ForwardingBehaviour : public ITickableBehaviour {
public:
    explicit ForwardingBehaviour(std::unique_ptr<Inner> tickable) : _tickableBehaviour(std::move(tickable)) {}
    void Activate(const ModifierMessage& message) override { _tickableBehaviour->Activate(message); }
    void Deactivate() override { _tickableBehaviour->Deactivate(); }
    void Update(float deltaTime) override { _tickableBehaviour->Update(deltaTime); }
    float GetFullDuration() const override { return _tickableBehaviour->GetFullDuration(); }
    float GetCurrentDuration() const override { return _tickableBehaviour->GetCurrentDuration(); }
    void ResetTime() override { _tickableBehaviour->ResetTime(); }
    // Whatever the stack mode: a script may stretch a running modifier.
    void SetTimer(float value) { _tickableBehaviour->SetTimer(value); }

protected:
    std::unique_ptr<Inner> _tickableBehaviour;
};

// RESTART: a new application ends the running one and starts again.
class RefreshBehaviour final : public ForwardingBehaviour<TickableBehaviour> {
public:
    using ForwardingBehaviour::ForwardingBehaviour;
    void Activate(const ModifierMessage& message) override;
    void Deactivate() override;

private:
    bool isActivated = false;
};

// STRONGEST: a lower level than the running one is ignored.
class StrongOverrideBehaviour final : public ForwardingBehaviour<TickableBehaviour> {
public:
    using ForwardingBehaviour::ForwardingBehaviour;
    void Activate(const ModifierMessage& message) override;
    void Deactivate() override;

private:
    std::int32_t _level = -1;
    bool isActivated = false;
};

// SEPARATE and SeparateSource: each application runs a copy of its own (one per applier for the latter).
class SeparateBehaviour final : public ITickableBehaviour {
public:
    struct Durable {
        std::unique_ptr<TickableBehaviour> Tickable;
        float Timer = 0;
        std::uint32_t SenderId = 0;
    };

    SeparateBehaviour(Modifier& modifier, bool perSource) : _modifier(&modifier), _perSource(perSource) {}
    void Activate(const ModifierMessage& message) override;
    void Deactivate() override;
    void Update(float deltaTime) override;
    float GetFullDuration() const override;
    float GetCurrentDuration() const override;
    void ResetTime() override;
    std::size_t CopyCount() const { return _durableList.size(); }

private:
    Modifier* _modifier;
    bool _perSource;
    std::vector<Durable> _durableList;
};

// STACK: a new application activates the running timer again.
class StackBehaviour final : public ForwardingBehaviour<TickableBehaviour> {
public:
    using ForwardingBehaviour::ForwardingBehaviour;
};

// What an aura that holds a modifier on an avatar tells the holder (the aura buffs implement it).
class IModifierAura {
public:
    virtual ~IModifierAura() = default;
    virtual std::int32_t Level() const = 0;
    virtual std::uint32_t Owner() const = 0;
    virtual const std::string& AbilityId() const = 0;
};

// Wraps a target's modifier while auras hold it: the modifier stays applied while any aura does, re-applied
// by the remaining ones when one leaves.
class OwnableBehaviour final : public ForwardingBehaviour<ITickableBehaviour> {
public:
    OwnableBehaviour(std::unique_ptr<ITickableBehaviour> tickable, Modifier& modifier)
        : ForwardingBehaviour(std::move(tickable)), _modifier(&modifier) {}
    void Add(IModifierAura& aura);
    void Remove(IModifierAura& aura);

private:
    Modifier* _modifier;
    std::vector<IModifierAura*> _auraList;
};

class Modifier {
public:
    Engine::Event<void(Modifier* modifier, bool fromAlly)> OnModifierActivate;
    Engine::Event<void(Modifier* modifier)> OnModifierDeactivate;

    Modifier(ModifiersBehaviour& modifiersBehaviour, std::shared_ptr<const DataContainers::ModifierServerData> data);
    // With the registry's weapon cards already listed: a table of every modifier lists them once, not once each.
    Modifier(ModifiersBehaviour& modifiersBehaviour, std::shared_ptr<const DataContainers::ModifierServerData> data,
             const std::vector<std::shared_ptr<DataContainers::WeaponCardServerData>>& cards);
    Modifier(const Modifier&) = delete;
    Modifier& operator=(const Modifier&) = delete;
    ~Modifier();

    const DataContainers::ModifierServerData& Data() const { return *_data; }
    const std::shared_ptr<const DataContainers::ModifierServerData>& DataRecord() const { return _data; }
    const std::string& Id() const;
    Model::ModifiersBehaviour& GetModifiersBehaviour() const { return *_modifiersBehaviour; }
    ITickableBehaviour& TickableBehaviour() const { return *_tickableBehaviour; }
    float DurationTimer() const { return _tickableBehaviour->GetCurrentDuration(); }
    float Duration() const { return _tickableBehaviour->GetFullDuration(); }
    std::shared_ptr<const DataContainers::WeaponCardServerData> WeaponCardServerData;
    bool IsActive = false;

    void Activate(std::uint32_t sender, std::int32_t level, const std::string& sourceId, float progress);
    void Deactivate();
    void Update(float deltaTime);
    void SpecialEvent(std::uint32_t sender, std::uint32_t reciever, const std::string& eventId);
    void InitiliazeModifierData();
    // The duration behaviour wrapped for auras (once: a wrapped one is returned as it is).
    OwnableBehaviour& MakeOwnable();

private:
    void InitiliazeTickable();

    std::shared_ptr<const DataContainers::ModifierServerData> _data;
    Model::ModifiersBehaviour* _modifiersBehaviour;
    std::unique_ptr<ITickableBehaviour> _tickableBehaviour;
    ModifierMessage _message;
};

} // namespace VT::Gameplay::Model::Modifiers::Experimental
