/*
 * Carries one modifier on one avatar from application to removal. Modifier hands each application
 * to a duration behaviour picked by the record's stack mode, which decides whether a repeat
 * restarts, stacks, is ignored or runs beside the others. At the bottom sits a TickableBehaviour,
 * which owns the buffs, counts the time and reports the run's stats to the carrier when it ends.
 * Expiry goes the long way round: Modifier::Update asks the carrier to remove the modifier, and
 * the carrier calls Modifier::Deactivate. Auras holding the modifier go through OwnableBehaviour,
 * which applies it again for those that remain.
 */
#include "match/combat/Modifier.h"

#include "core/util/CollectionExtensions.h"
#include "core/util/KLogger.h"
#include "data/records/CardServerData.h"
#include "data/records/ModifierServerData.h"
#include "data/registry/RegistryData.h"
#include "match/combat/BuffFabric.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/session/Player.h"
#include "match/session/Team.h"

#include <algorithm>
#include <exception>
#include <string>

namespace VT::Gameplay::Model::Modifiers::Experimental {

namespace DC = DataContainers;

namespace {
// Made once: the longer name would not fit a string's own room and be allocated at every deactivation.
const std::string DurationStat = "duration";
const std::string BalanceDurationStat = "balance_duration";
} // namespace

// TickableBehaviour

TickableBehaviour::TickableBehaviour(Modifier& modifier) : _modifier(&modifier) {
    RegisterCoreBuffs();
    // Every run ends by writing these two: their entries are made with the avatar's table, not at the end of
    // the first run in a fight. The buffs add the ones they write.
    for (const std::string* name : {&BalanceDurationStat, &DurationStat}) {
        KeepStat(*name);
    }
    for (const auto& data : modifier.Data().Buffs) {
        BuffBuildResult built = BuffFabric::Create({&modifier, data, this});
        if (!built.Buff) {
            // One record without a buff class costs that buff only, not the avatar's whole table.
            KLogger::LogError("Modifier " + modifier.Id() + ": " + built.Error);
            continue;
        }
        _buffs.push_back(std::move(built.Buff));
    }
}

// Puts a zeroed entry among the spares for Stat to take up later; a name already there is not
// added twice.
void TickableBehaviour::KeepStat(const std::string& name) {
    if (std::any_of(_spareStats.begin(), _spareStats.end(), [&](const auto& node) { return node.key() == name; })) {
        return;
    }
    // A map node can't be built on its own, so a one-entry map is made and its node taken out.
    std::map<std::string, float> made{{name, 0.0F}};
    _spareStats.push_back(made.extract(made.begin()));
}

TickableBehaviour::~TickableBehaviour() = default;

// A negative level reads as level 0, and a record without a list passes a null pointer to the
// lookup.
float TickableBehaviour::GetDuration(std::int32_t cardLevel) const {
    const auto& list = _modifier->Data().DurationList;
    return ListExtensions::TryGetElementById(list ? &*list : nullptr, std::max(0, cardLevel));
}

// Also runs on top of a live run in STACK mode: the timer, life time and stats start afresh while
// _activations grows, so two applications call OnActivate twice on each buff and Deactivate
// answers with two OnDeactivate calls.
void TickableBehaviour::Activate(const ModifierMessage& message) {
    _isActive = true;
    ++_activations;
    _duration = GetDuration(message.Level);
    // Progress is the share already used up: a duration of 8 with progress 0.25 leaves 6.
    _timer = _duration - _duration * message.Progress;
    // The old stats become spares before the buffs run, as a buff may write its first stat from
    // OnActivate.
    while (!_stats.empty()) {
        _spareStats.push_back(_stats.extract(_stats.begin()));
    }
    _lifeTime = 0;
    for (const auto& buff : _buffs) {
        buff->OnActivate(message);
    }
    _message = message;
    ModifiersBehaviour& carrier = _modifier->GetModifiersBehaviour();
    if (!carrier.OnModifierActivate.Empty()) {
        carrier.ActivateModifier(
            {_modifier->Id(), message.Level, message.SenderId, message.RecieverId, message.SourceId, _duration});
    }
}

void TickableBehaviour::Update(float deltaTime) {
    for (const auto& buff : _buffs) {
        buff->OnUpdate(deltaTime);
    }
    // Counts the time really run, whatever happens to _timer. The timer stops falling once it is
    // at or below zero; ending the run is left to the owner.
    _lifeTime += deltaTime;
    if (_timer > 0) {
        _timer -= deltaTime;
    }
}

float& TickableBehaviour::Stat(const std::string& name) {
    if (auto it = _stats.find(name); it != _stats.end()) {
        return it->second;
    }
    // Prefers the spare of the same name, then renames the last one, and allocates when none is
    // left. With just balance_duration and duration kept, a first write to "damage" takes
    // duration's node, the later write of duration takes the other, and balance_duration needs a
    // new entry. KeepStat avoids that.
    auto spare =
        std::find_if(_spareStats.begin(), _spareStats.end(), [&](const auto& node) { return node.key() == name; });
    if (spare == _spareStats.end()) {
        if (_spareStats.empty()) {
            return _stats[name];
        }
        spare = std::prev(_spareStats.end());
    }
    auto node = std::move(*spare);
    _spareStats.erase(spare);
    node.key() = name;
    // A spare still holds the last run's value, and SetStats adds to what it finds.
    node.mapped() = 0;
    return _stats.insert(std::move(node)).position->second;
}

void TickableBehaviour::Deactivate() {
    // Makes a second call harmless, including one made by a buff while the run is ending, since
    // the flag falls before the buffs are told.
    if (!_isActive) {
        return;
    }
    _isActive = false;
    // Every activation of a stacked run ends here, so counts and registrations return to where they were.
    for (; _activations > 0; --_activations) {
        for (const auto& buff : _buffs) {
            buff->OnDeactivate();
        }
    }
    // Both go in before the report below, which hands over _stats. A run meant for 5 and removed
    // after 2 reports a duration of 2 and a balance_duration of 5, the latter for the level of the
    // last activation.
    Stat(DurationStat) = _lifeTime;
    Stat(BalanceDurationStat) = GetDuration(_message.Level);
    _modifier->GetModifiersBehaviour().DeactivateModifier(_message.SenderId, _message.RecieverId, _modifier->Id(),
                                                          _message.SourceId, false, _stats);
}

// RESTART

void RefreshBehaviour::Activate(const ModifierMessage& message) {
    // Ending the old run first reports its stats and pairs each OnActivate with an OnDeactivate
    // before the new one begins.
    if (isActivated) {
        _tickableBehaviour->Deactivate();
    }
    _tickableBehaviour->Activate(message);
    isActivated = true;
}

void RefreshBehaviour::Deactivate() {
    _tickableBehaviour->Deactivate();
    isActivated = false;
}

// STRONGEST

void StrongOverrideBehaviour::Activate(const ModifierMessage& message) {
    // An equal level passes: with level 3 running, 2 is ignored and another 3 restarts. The
    // resting value of -1 lets the first application through, as Modifier::Activate sends no level
    // below 0.
    if (message.Level < _level) {
        return;
    }
    _level = message.Level;
    if (isActivated) {
        _tickableBehaviour->Deactivate();
    }
    _tickableBehaviour->Activate(message);
    isActivated = true;
}

void StrongOverrideBehaviour::Deactivate() {
    // Without this reset, a weaker application would stay ignored after the strong one had ended.
    _level = -1;
    _tickableBehaviour->Deactivate();
    isActivated = false;
}

// SEPARATE and SeparateSource

void SeparateBehaviour::Activate(const ModifierMessage& message) {
    if (_perSource) {
        // A repeat by the same sender restarts that sender's copy in place; other senders' copies
        // run on untouched.
        auto it = std::find_if(_durableList.begin(), _durableList.end(),
                               [&](const Durable& copy) { return copy.SenderId == message.SenderId; });
        if (it != _durableList.end()) {
            it->Tickable->Deactivate();
            it->Tickable->Activate(message);
            it->Timer = it->Tickable->GetDuration(message.Level);
            return;
        }
    }
    // Each copy has its own TickableBehaviour, and so its own buffs, timer and stats.
    Durable copy{std::make_unique<TickableBehaviour>(*_modifier), 0, message.SenderId};
    copy.Timer = copy.Tickable->GetDuration(message.Level);
    copy.Tickable->Activate(message);
    _durableList.push_back(std::move(copy));
}

void SeparateBehaviour::Update(float deltaTime) {
    for (auto it = _durableList.begin(); it != _durableList.end();) {
        // Checked before the tick, so a copy whose time runs out in this update ends in the next
        // one. The erase returns the following copy, hence no increment on this path.
        if (it->Timer <= 0) {
            it->Tickable->Deactivate();
            it = _durableList.erase(it);
            continue;
        }
        it->Tickable->Update(deltaTime);
        it->Timer -= deltaTime;
        ++it;
    }
}

void SeparateBehaviour::Deactivate() {
    for (auto& copy : _durableList) {
        copy.Tickable->Deactivate();
    }
    _durableList.clear();
}

float SeparateBehaviour::GetFullDuration() const {
    // The last copy in the list speaks for the whole modifier. An empty list gives 0, which
    // Modifier::Update takes as expired.
    return _durableList.empty() ? 0 : _durableList.back().Tickable->GetFullDuration();
}

float SeparateBehaviour::GetCurrentDuration() const {
    return _durableList.empty() ? 0 : _durableList.back().Tickable->GetCurrentDuration();
}

void SeparateBehaviour::ResetTime() {
    for (auto& copy : _durableList) {
        copy.Tickable->ResetTime();
    }
}

// OwnableBehaviour

void OwnableBehaviour::Add(IModifierAura& aura) {
    // An aura counts once however often it is added. The list holds plain pointers, so an aura has
    // to be removed before it is destroyed.
    if (std::find(_auraList.begin(), _auraList.end(), &aura) != _auraList.end()) {
        return;
    }
    _modifier->GetModifiersBehaviour().AddModifierOnServer(_modifier->Id(), aura.Level(), aura.Owner(),
                                                           aura.AbilityId());
    _auraList.push_back(&aura);
}

void OwnableBehaviour::Remove(IModifierAura& aura) {
    std::erase(_auraList, &aura);
    ModifiersBehaviour& carrier = _modifier->GetModifiersBehaviour();
    // The modifier is taken off completely and then applied again for each aura left, so the level
    // of the departed one does not linger: with auras of level 1 and 3, losing the second leaves a
    // run at level 1.
    carrier.RemoveModifierOnServer(_modifier->Id());
    // The calls below run buffs and listeners; walking a copy keeps the loop valid should one of
    // them change _auraList.
    const std::vector<IModifierAura*> remaining = _auraList;
    for (IModifierAura* other : remaining) {
        carrier.AddModifierOnServer(_modifier->Id(), other->Level(), other->Owner(), other->AbilityId());
    }
}

// Modifier

OwnableBehaviour& Modifier::MakeOwnable() {
    if (auto* ownable = dynamic_cast<OwnableBehaviour*>(_tickableBehaviour.get())) {
        return *ownable;
    }
    // The running behaviour is moved inside the wrapper with its state, so a modifier already
    // active carries on without a restart.
    _tickableBehaviour = std::make_unique<OwnableBehaviour>(std::move(_tickableBehaviour), *this);
    return static_cast<OwnableBehaviour&>(*_tickableBehaviour);
}

Modifier::Modifier(Model::ModifiersBehaviour& modifiersBehaviour, std::shared_ptr<const DC::ModifierServerData> data)
    : Modifier(modifiersBehaviour, std::move(data), RegistryData::GetDataList<DC::WeaponCardServerData>()) {}

Modifier::Modifier(Model::ModifiersBehaviour& modifiersBehaviour, std::shared_ptr<const DC::ModifierServerData> data,
                   const std::vector<std::shared_ptr<DC::WeaponCardServerData>>& cards)
    : _data(std::move(data)), _modifiersBehaviour(&modifiersBehaviour) {
    // Needs _data and _modifiersBehaviour in place, since the buffs are built from the record
    // here.
    InitiliazeTickable();
    for (const auto& card : cards) {
        const auto* module = card->GetDataModule<DC::ModifierDataModule>();
        const auto names = [&](const std::shared_ptr<DC::ModifierServerData>& record) {
            return record && record->Id == _data->Id;
        };
        // The first card whose own or team modifier has this id is kept; later ones are not looked
        // at.
        if (module && (names(module->Modifier()) || names(module->TeamModifier()))) {
            WeaponCardServerData = card;
            break;
        }
    }
}

Modifier::~Modifier() = default;

const std::string& Modifier::Id() const {
    return _data->Id;
}

void Modifier::InitiliazeTickable() {
    auto tickable = std::make_unique<Experimental::TickableBehaviour>(*this);
    switch (_data->Mode) {
    case DC::StackMode::STRONGEST:
        _tickableBehaviour = std::make_unique<StrongOverrideBehaviour>(std::move(tickable));
        break;
    case DC::StackMode::SEPARATE:
        _tickableBehaviour = std::make_unique<SeparateBehaviour>(*this, false);
        break;
    case DC::StackMode::SeparateSource:
        _tickableBehaviour = std::make_unique<SeparateBehaviour>(*this, true);
        break;
    case DC::StackMode::STACK:
        _tickableBehaviour = std::make_unique<StackBehaviour>(std::move(tickable));
        break;
    case DC::StackMode::RESTART:
    default:
        // Modes past the known ones restart, the safest reading.
        _tickableBehaviour = std::make_unique<RefreshBehaviour>(std::move(tickable));
        break;
    }
}

void Modifier::InitiliazeModifierData() {
    // An id no longer in the registry keeps the old record. Durations are read from the new record
    // at the next activation, but the buffs and the stack mode stay as built.
    if (auto record = RegistryData::GetDataById<DC::ModifierServerData>(_data->Id)) {
        _data = std::move(record);
    }
}

void Modifier::Activate(std::uint32_t sender, std::int32_t level, const std::string& sourceId, float progress) {
    const std::uint32_t reciever = _modifiersBehaviour->netId();
    _message = {sender, reciever, std::max(0, level), sourceId, progress, 0};
    _tickableBehaviour->Activate(_message);
    // A modifier cast on oneself does not count as coming from an ally.
    const bool fromAlly =
        sender != reciever && Team::Same(Player::GetPlayerByNetID(sender), Player::GetPlayerByNetID(reciever));
    // Errors are logged one by one instead of leaving this method: an escaping one would skip
    // IsActive below, and the modifier would never tick or expire.
    OnModifierActivate.InvokeGuarded(
        [](std::exception_ptr error) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                KLogger::LogError(std::string("Modifier: a listener of the activation failed: ") + e.what());
            } catch (...) {
                KLogger::LogError("Modifier: a listener of the activation failed");
            }
        },
        this, fromAlly);
    SpecialEvent(sender, reciever, "OnActivate");
    IsActive = true;
}

void Modifier::Deactivate() {
    IsActive = false;
    _tickableBehaviour->Deactivate();
    OnModifierDeactivate.Invoke(this);
    SpecialEvent(0, _modifiersBehaviour->netId(), "OnDeactivate");
}

void Modifier::Update(float deltaTime) {
    if (!IsActive) {
        return;
    }
    _tickableBehaviour->Update(deltaTime);
    if (_tickableBehaviour->GetCurrentDuration() <= 0) {
        // Does nothing on a client, where an expired modifier stays active until the server's
        // removal arrives.
        _modifiersBehaviour->RemoveModifierOnServer(Id());
    }
}

void Modifier::SpecialEvent(std::uint32_t sender, std::uint32_t reciever, const std::string& eventId) {
    _modifiersBehaviour->SpecialEvent(sender, reciever, Id(), eventId);
}

} // namespace VT::Gameplay::Model::Modifiers::Experimental
