/*
 * Hides a unit while an invisibility buff is active and moves its object to another physics layer.
 * The buffs make themselves known by registering in the carrier's BuffContainer under interface
 * kinds, which VisibilityController counts and asks through VisibleFor. Bush invisibility adds a
 * second registration under its own type, so that the bush ids of two units can be compared.
 */
#include "match/combat/VisibilityBuffs.h"

#include "data/records/ModifierServerData.h"
#include "engine/core/GameObject.h"
#include "engine/physics/LayerMask.h"
#include "match/combat/Modifier.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/session/damage/DamageAgent.h"

namespace VT::Gameplay::Model::Modifiers::Experimental {

InvisibleBuff::InvisibleBuff(const ModifierArgs& args, std::vector<Kind> kinds)
    : BuffBase(args, std::move(kinds)), _invisibleId(_modifiersBehaviour->netId()),
      _buffContainer(&_modifiersBehaviour->BuffContainer) {}

void InvisibleBuff::OnActivate(const ModifierMessage& message) {
    // VisibilityController counts additions and removals under this kind, so this Add must be
    // matched by the Remove in OnDeactivate or the unit stays counted as hidden.
    _buffContainer->Add<IInvisibility>(this);
    _senderId = message.SenderId;
    BuffBase::OnActivate(message);
}

void InvisibleBuff::OnDeactivate() {
    BuffBase::OnDeactivate();
    _buffContainer->Remove<IInvisibility>(this);
}

bool InvisibleBuff::VisibleFor(std::uint32_t target) const {
    // The carrier's id as it is now: the buff is built before the avatar is spawned.
    return Gameplay::Model::DamageAgent::IsFriendly(_modifiersBehaviour->netId(), target);
}

void BushesInvisibilityBuff::OnActivate(const ModifierMessage& message) {
    hideFromAttack = false;
    _bushesId = message.SourceId;
    // The id is stored before registering, because VisibleFor of another unit's buff finds this
    // entry through the container and compares its id.
    _buffContainer->Add<BushesInvisibilityBuff>(this);
    InvisibleBuff::OnActivate(message);
}

void BushesInvisibilityBuff::OnDeactivate() {
    _buffContainer->Remove<BushesInvisibilityBuff>(this);
    InvisibleBuff::OnDeactivate();
}

bool BushesInvisibilityBuff::VisibleFor(std::uint32_t target) const {
    if (InvisibleBuff::VisibleFor(target)) {
        return true;
    }
    const ModifiersBehaviour* other = ModifiersBehaviour::ByNetId(target);
    if (!other) {
        return false;
    }
    // The target may stand in several bushes, and one match is enough: with this buff in b2 and
    // the target in b1 and b2, the result is true.
    bool sameBush = false;
    other->BuffContainer.ForEach<BushesInvisibilityBuff>(
        [&](const BushesInvisibilityBuff* bush) { sameBush = sameBush || (bush && bush->_bushesId == _bushesId); });
    return sameBush;
}

LayerChangerBuff::LayerChangerBuff(const ModifierArgs& args)
    : BuffBase(args, KindsOf<ILayerChanger, IBuffElement>()),
      _mask(static_cast<const DataContainers::LayerChangerBuffData&>(*args.Data).Mask) {}

void LayerChangerBuff::OnActivate(const ModifierMessage& message) {
    BuffBase::OnActivate(message);
    _modifiersBehaviour->BuffContainer.Add<ILayerChanger>(this);
    _receiver = message.RecieverId;
    _modifiersBehaviour->gameObject().setLayer(_mask);
}

void LayerChangerBuff::OnDeactivate() {
    BuffBase::OnDeactivate();
    auto& container = _modifiersBehaviour->BuffContainer;
    // Removing this buff first keeps its own mask from being picked again below. The first changer
    // left then sets the layer, and the Player layer returns when none is left.
    container.Remove<ILayerChanger>(this);
    if (const auto* earliest = dynamic_cast<const LayerChangerBuff*>(container.Get<ILayerChanger>(0))) {
        _modifiersBehaviour->gameObject().setLayer(earliest->Mask());
    } else {
        _modifiersBehaviour->gameObject().setLayer(Engine::LayerMask::NameToLayer("Player"));
    }
}

} // namespace VT::Gameplay::Model::Modifiers::Experimental
