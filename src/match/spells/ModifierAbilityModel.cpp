/*
 * Casts a card by putting its modifier on the owner or, in team matches, on a selected unit's
 * player. Initialize must run first: it finds the modifier's id and the owner's instance, whose
 * activation and deactivation raise OnStart and OnEnd. A channelling card keeps Cast waiting while
 * the modifier is active; SubscribeChannel and UnsubscribeChannel keep _channelTarget and
 * _channelling in step with that, and Interrupt breaks it off.
 */
#include "match/spells/ModifierAbilityModel.h"

#include "core/util/CollectionExtensions.h"
#include "data/records/ModifierServerData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tasks/WaitUntil.h"
#include "match/combat/Modifier.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/session/GameMode.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/damage/DamageAgent.h"
#include "match/spells/AbilitySelector.h"

#include <algorithm>

namespace VT::Gameplay::Abilities {

namespace {
using Gameplay::Model::ModifiersBehaviour;

ModifiersBehaviour* ModifiersOf(VT::Player* avatar) {
    return avatar ? dynamic_cast<ModifiersBehaviour*>(avatar->ModifiersBehaviour.Get()) : nullptr;
}
} // namespace

VT_NETWORK_DESCRIBE(ModifierAbilityModel, AbilityModel) {}

bool ModifierAbilityModel::IsChanneling() const {
    return Data() && Data()->TheButtonBehaviour() == CardData::ButtonBehaviour::Channeling;
}

Engine::Task<> ModifierAbilityModel::Initialize() {
    _modifierData = Data() ? Data()->GetDataModule<DataContainers::ModifierDataModule>() : nullptr;
    // An empty id means the card has no usable modifier; the later steps test for it and put on or
    // remove nothing.
    _modifierId = _modifierData && _modifierData->Modifier() ? _modifierData->Modifier()->Id : std::string();
    _ownerModifiers = ModifiersOf(Owner());
    // This is the owner's own instance, so OnStart and OnEnd follow the owner even when a cast
    // goes to a teammate.
    _modifier = _ownerModifiers && !_modifierId.empty() ? _ownerModifiers->GetById(_modifierId) : nullptr;
    if (_modifier) {
        _modifier->OnModifierActivate.Subscribe({this, &ModifierAbilityModel::ModifierActivated});
        _modifier->OnModifierDeactivate.Subscribe({this, &ModifierAbilityModel::ModifierDeactivated});
    }
    _target = nullptr;
    if (isServer()) {
        ExposeChannelToOwner();
    }
    co_return;
}

// The owner's client may end the modifier of its own running channel (the avatar's modifiers ask which
// that is); each modifier spell of the avatar answers for itself, the latest first.
void ModifierAbilityModel::ExposeChannelToOwner() {
    ModifiersBehaviour* modifiers = _ownerModifiers.Get();
    if (!modifiers || _modifierId.empty()) {
        return;
    }
    // The callback outlives this call, so it holds a Ref and copies, and a destroyed spell just
    // passes the question on. If A and then B are initialized, B is asked first; with B idle A
    // answers, and with both idle the result is an empty string.
    modifiers->ChannelledModifierId = [self = Engine::Ref<ModifierAbilityModel>(this), id = _modifierId,
                                       previous = modifiers->ChannelledModifierId]() -> std::string {
        if (ModifierAbilityModel* spell = self.Get(); spell && spell->_channelling) {
            return id;
        }
        return previous ? previous() : std::string();
    };
}

void ModifierAbilityModel::SetTarget(VT::Player* target) {
    _target = target;
}

float ModifierAbilityModel::ModifierDuration() {
    const auto* record = _modifierData ? _modifierData->Modifier().get() : nullptr;
    if (!record) {
        return 0.0F;
    }
    const auto& list = record->DurationList;
    // A negative level is read as level 0.
    return ListExtensions::TryGetElementById(list ? &*list : nullptr, std::max(0, CardLevel()));
}

void ModifierAbilityModel::OnDestroy() {
    AbilityModel::OnDestroy();
    UnsubscribeChannel();
    // The modifier instance lives as long as the owner's modifiers.
    if (_ownerModifiers && _modifier) {
        _modifier->OnModifierActivate.Unsubscribe({this, &ModifierAbilityModel::ModifierActivated});
        _modifier->OnModifierDeactivate.Unsubscribe({this, &ModifierAbilityModel::ModifierDeactivated});
    }
}

Engine::Task<> ModifierAbilityModel::Cast(Engine::Vector3 direction, Engine::Vector3 targetPosition, bool isAutoAimed) {
    // Cleared before the base steps, so that the previous cast's target is not seen while they
    // run.
    _target = nullptr;
    co_await AbilityModel::Cast(direction, targetPosition, isAutoAimed);
    VT::Player* owner = Owner();
    VT::Player* target = owner;
    GameSession* session = GameSession::Instance();
    const bool team = session && session->LocalGameModeType.Get() == GameModeType::Team;
    // All of these must hold for the selector to count; otherwise, or with nothing selected, the
    // owner is the target.
    if (team && Data() && Data()->UseTeamBehavior() && Data()->TeamBehavior() == CardData::BehaviorList::Unit) {
        auto* selector = owner ? owner->GetComponent<Gameplay::Model::AbilitySelector>() : nullptr;
        if (Gameplay::Model::DamageAgent* selected = selector ? selector->Target.Get() : nullptr) {
            target = selected->GetPlayer();
        }
    }
    _target = target;
    if (ModifiersBehaviour* modifiers = ModifiersOf(target)) {
        // The channel is subscribed before the modifier goes on, so a loss of cast control during
        // the adding is already heard.
        if (IsChanneling()) {
            SubscribeChannel(*target);
        }
        if (!_modifierId.empty()) {
            modifiers->AddModifierOnServer(_modifierId, CardLevel(), OwnerId, DataId);
        }
    }
    isCasting = true;
    if (!IsChanneling()) {
        co_return;
    }
    // The channel lasts while the modifier it put on is active. The loss of cast control reaches the spell
    // as an event on a host only (a dedicated server raises none), so the server's own flag is watched too.
    Engine::WaitWhile channel([this] {
        if (!_channelling) {
            return false;
        }
        ModifiersBehaviour* modifiers = ModifiersOf(_channelTarget.Get());
        if (modifiers && modifiers->IsCastControlLost()) {
            Interrupt();
            return false;
        }
        // Looked up on the target at each check, as _modifier is the owner's instance; a missing
        // or inactive one ends the wait.
        Modifier* modifier = ModifierOf(_channelTarget.Get());
        return modifier && modifier->IsActive;
    });
    co_await channel;
    UnsubscribeChannel();
}

// A card without channelling only has its cast state reset here; its modifier stays on.
void ModifierAbilityModel::Interrupt() {
    isCasting = false;
    _target = nullptr;
    if (!Data() || !IsChanneling()) {
        return;
    }
    // Read before UnsubscribeChannel empties _channelTarget. With no channel target left, the
    // owner is taken as the carrier.
    VT::Player* carrier = _channelTarget ? _channelTarget.Get() : Owner();
    if (ModifiersBehaviour* modifiers = ModifiersOf(carrier); modifiers && !_modifierId.empty()) {
        if (isServer()) {
            modifiers->RemoveModifierOnServer(_modifierId);
        } else if (modifiers->hasAuthority()) {
            // Only the owner's client may ask; the others' breaks follow the server's.
            modifiers->AskRemoveModifier(_modifierId);
        }
    }
    UnsubscribeChannel();
}

void ModifierAbilityModel::SubscribeChannel(VT::Player& target) {
    // Drops the handlers of an earlier channel first, so they do not remain on a former target.
    UnsubscribeChannel();
    _channelTarget = &target;
    _channelling = true;
    if (ModifiersBehaviour* modifiers = ModifiersOf(&target)) {
        modifiers->OnCastControlLost.Subscribe({this, &ModifierAbilityModel::Interrupt});
    }
    if (target.DamageAgent) {
        target.DamageAgent->OnDied.Subscribe({this, &ModifierAbilityModel::DieInterrupt});
    }
}

void ModifierAbilityModel::UnsubscribeChannel() {
    _channelling = false;
    // The target is copied out and the field emptied first, so a second call, as when Cast resumes
    // after Interrupt, finds nothing to undo.
    VT::Player* target = _channelTarget.Get();
    _channelTarget = nullptr;
    if (!target) {
        return;
    }
    if (ModifiersBehaviour* modifiers = ModifiersOf(target)) {
        modifiers->OnCastControlLost.Unsubscribe({this, &ModifierAbilityModel::Interrupt});
    }
    if (target->DamageAgent) {
        target->DamageAgent->OnDied.Unsubscribe({this, &ModifierAbilityModel::DieInterrupt});
    }
}

void ModifierAbilityModel::DieInterrupt(const Gameplay::Model::DeathData&) {
    Interrupt();
}

ModifierAbilityModel::Modifier* ModifierAbilityModel::ModifierOf(VT::Player* avatar) const {
    ModifiersBehaviour* modifiers = ModifiersOf(avatar);
    return modifiers && !_modifierId.empty() ? modifiers->GetById(_modifierId) : nullptr;
}

void ModifierAbilityModel::OnModifierStart(Modifier*, bool) {
    if (Engine::Transform* source = CastSource()) {
        // Moved first, then parented with its world pose kept, so the spell sits on the cast
        // source and follows it.
        transform().setPosition(source->position());
        transform().SetParent(source, true);
    }
}

void ModifierAbilityModel::OnModifierEnd(Modifier*) {
    // Keeps the world pose, so the spell stays where the source was.
    transform().SetParent(nullptr, true);
}

void ModifierAbilityModel::ModifierActivated(Modifier* mod, bool isAlly) {
    // The hook runs before the event, so subscribers find the spell already placed.
    OnModifierStart(mod, isAlly);
    OnStart.Invoke();
}

void ModifierAbilityModel::ModifierDeactivated(Modifier* mod) {
    OnModifierEnd(mod);
    OnEnd.Invoke();
}

} // namespace VT::Gameplay::Abilities
