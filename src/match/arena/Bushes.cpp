/*
 * Turns trigger contacts into a guest list for each bush and keeps the invisibility modifier in
 * step with it. Enter and stay both lead to Invite, which is therefore built to be repeated; exit
 * leads to Dismiss, which undoes what Invite set up. A guest that is a player also has its damage
 * event tied to Attacked, so the bush can react when someone inside is hit. The list of bushes and
 * the id counter are held per world.
 */
#include "match/arena/Bushes.h"

#include "core/lifetime/ResetUtility.h"
#include "core/util/IdHelper.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeBuilder.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/combat/VisibilityBuffs.h"
#include "match/session/damage/DamageAgent.h"

#include <algorithm>

namespace VT {

namespace {

namespace Model = Gameplay::Model;

// Built once and kept, since a trigger stay may need it again and again.
const std::string& BushModifier() {
    static const std::string id(IdHelper::Modifier::BUSHES);
    return id;
}

std::uint32_t NetIdOf(const Engine::Collider& collider) {
    const auto* identity = collider.gameObject().GetComponentInParent<Engine::NetworkIdentity>();
    return identity ? identity->netId() : 0;
}

} // namespace

Engine::PerWorld<std::vector<Engine::Ref<Bushes>>> Bushes::_allBushes =
    ResetUtility::Register<Bushes, std::vector<Engine::Ref<Bushes>>>("AllBushes");
Engine::PerWorld<std::int32_t> Bushes::_idd = ResetUtility::Register<Bushes, std::int32_t>("_idd");

VT_DESCRIBE(Bushes) {
    t.Field<&Bushes::_allBushes>("AllBushes").Private();
    t.Field<&Bushes::_idd>("_idd").Private();
}

void Bushes::Awake() {
    *_idd += 1;
    // The id is also the modifier's source, so two bushes of one world must not share it. The
    // counter is raised first: from 2 it goes to 3 and gives "Bushes3".
    _id = "Bushes" + std::to_string(*_idd);
    _allBushes->push_back(this);
    _bushesGuests.clear();
    // Room for a full match's units hiding at once, taken with the arena rather than at the fight's first guests.
    constexpr std::size_t KeptGuests = 16;
    _bushesGuests.reserve(KeptGuests);
    if (auto* collider = GetComponent<Engine::Collider>()) {
        collider->setEnabled(true);
        collider->setIsTrigger(true);
    }
}

void Bushes::OnDestroy() {
    // Entries whose bush is already gone are swept out along with this one.
    std::erase_if(*_allBushes, [this](const Engine::Ref<Bushes>& bush) { return !bush || bush.Get() == this; });
    for (auto& guest : _bushesGuests) {
        if (Model::DamageAgent* agent = guest.PlayerAgent.Get()) {
            agent->OnDamageReceived.Unsubscribe({this, &Bushes::Attacked});
        }
    }
}

// The pointer leads into the vector, so adding or erasing a guest can invalidate it; use it at
// once.
ColliderModifierBehaviourPair* Bushes::GuestOf(const Engine::GameObject& object) {
    auto it =
        std::find_if(_bushesGuests.begin(), _bushesGuests.end(),
                     [&object](const ColliderModifierBehaviourPair& guest) { return guest.Object.Get() == &object; });
    return it == _bushesGuests.end() ? nullptr : &*it;
}

void Bushes::Invite(Engine::Collider& other) {
    if (!other.isTrigger()) {
        return;
    }
    Engine::GameObject& object = other.gameObject();
    if (ColliderModifierBehaviourPair* guest = GuestOf(object)) {
        // The modifier ended for another reason while the guest stayed: put it back.
        Model::ModifiersBehaviour* modifiers = guest->Modifiers.Get();
        // Stay calls repeat for as long as the guest is inside; the count keeps them from adding
        // the modifier again while it still runs.
        if (modifiers &&
            modifiers->BuffContainer.Count<Model::Modifiers::Experimental::BushesInvisibilityBuff>() == 0) {
            modifiers->AddModifierOnServer(BushModifier(), 0, NetIdOf(other), _id);
        }
        return;
    }
    auto* modifiers = object.GetComponent<Model::ModifiersBehaviour>();
    if (!modifiers) {
        return;
    }
    ColliderModifierBehaviourPair guest{&object, modifiers, nullptr};
    modifiers->AddModifierOnServer(BushModifier(), 0, NetIdOf(other), _id);
    auto* agent = dynamic_cast<Model::DamageAgent*>(modifiers->DamageAgent.Get());
    if (agent && agent->IsPlayer()) {
        // Left null for other units, so only damage to players raises OnPlayerAttacked.
        guest.PlayerAgent = agent;
        agent->OnDamageReceived.Subscribe({this, &Bushes::Attacked});
    }
    // Listed before the event fires, so a listener that reads BushesGuests finds the newcomer.
    _bushesGuests.push_back(guest);
    OnPlayerEnter.Invoke();
}

void Bushes::Dismiss(Engine::Collider& other) {
    auto it =
        std::find_if(_bushesGuests.begin(), _bushesGuests.end(), [&other](const ColliderModifierBehaviourPair& guest) {
            return guest.Object.Get() == &other.gameObject();
        });
    if (it == _bushesGuests.end()) {
        return;
    }
    // A copy, because the erase below overwrites or destroys the element the iterator points at.
    const ColliderModifierBehaviourPair guest = *it;
    _bushesGuests.erase(it);
    if (Model::ModifiersBehaviour* modifiers = guest.Modifiers.Get()) {
        modifiers->RemoveModifierOnServer(BushModifier());
    }
    if (Model::DamageAgent* agent = guest.PlayerAgent.Get()) {
        agent->OnDamageReceived.Unsubscribe({this, &Bushes::Attacked});
    }
}

void Bushes::Attacked(const Gameplay::Model::AttackData& /*data*/) {
    OnPlayerAttacked.Invoke();
}

} // namespace VT
