#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"
#include "engine/physics/PhysicsCallbacks.h"
#include "engine/reflect/HandlerList.h"
#include "engine/reflect/Reflect.h"
#include "match/session/MatchEventRecords.h"

#include <cstdint>
#include <string>
#include <vector>

namespace VT {

namespace Gameplay::Model {
class ModifiersBehaviour;
class DamageAgent;
} // namespace Gameplay::Model

// One unit inside a bush: its scene object and its modifier holder.
struct ColliderModifierBehaviourPair {
    Engine::Ref<Engine::GameObject> Object;
    Engine::Ref<Gameplay::Model::ModifiersBehaviour> Modifiers;
    Engine::Ref<Gameplay::Model::DamageAgent> PlayerAgent;
};

// A zone of the arena in which units hide: every unit inside carries the bush invisibility modifier with the
// bush's own id as its source, so it stays visible to units in the same bush only. Only the server adds and
// removes the modifier; clients keep the guest list and the reactions.
class Bushes : public Engine::MonoBehaviour, public Engine::ITriggerCallbacks {
    VT_REFLECTABLE(Bushes);

public:
    // Every existing bush.
    static std::vector<Engine::Ref<Bushes>>& AllBushes() { return *_allBushes; }

    // A new guest was taken in.
    Engine::Event<void()> OnPlayerEnter;
    // A guest player received damage.
    Engine::Event<void()> OnPlayerAttacked;

    const std::vector<ColliderModifierBehaviourPair>& BushesGuests() const { return _bushesGuests; }
    const std::string& Id() const { return _id; }

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnTriggerEnter(Engine::Collider& other) override { Invite(other); }
    void OnTriggerStay(Engine::Collider& other) override { Invite(other); }
    void OnTriggerExit(Engine::Collider& other) override { Dismiss(other); }

private:
    void Invite(Engine::Collider& other);
    void Dismiss(Engine::Collider& other);
    void Attacked(const Gameplay::Model::AttackData& data);
    ColliderModifierBehaviourPair* GuestOf(const Engine::GameObject& object);

    static Engine::PerWorld<std::vector<Engine::Ref<Bushes>>> _allBushes;
    static Engine::PerWorld<std::int32_t> _idd;

    std::vector<ColliderModifierBehaviourPair> _bushesGuests;
    std::string _id;
};

} // namespace VT
