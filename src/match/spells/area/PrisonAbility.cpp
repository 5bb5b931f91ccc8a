/*
 * Places a prison at the target point and, on the server, gives the card's modifier to enemy
 * avatars inside it. Cast limits the point to the card's reach, shows the next pooled prison on
 * the server and clients, and restarts the Activate timer. Once that has run out, Update searches
 * at intervals until the active time is used up. There is one position and one timer, so a new
 * cast takes over the catching from the previous prison.
 */
#include "match/spells/area/PrisonAbility.h"

#include "data/records/ModifierServerData.h"
#include "data/records/SpellDataModules.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/session/Player.h"
#include "match/session/damage/DamageAgent.h"
#include "match/spells/area/PrisonView.h"

#include <algorithm>
#include <cmath>

namespace VT::Gameplay::Abilities {

namespace {
using Gameplay::Model::DamageAgent;
using Gameplay::Model::ModifiersBehaviour;

// Height is ignored: from (0, 5, 0) to (3, 0, 4) the distance is 5.
float FlatDistance(Engine::Vector3 a, Engine::Vector3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}
} // namespace

// Prison.

VT_NETWORK_DESCRIBE(PrisonAbility, AbilityModel) {
    t.ClientRpc("RpcCreatePrison", &PrisonAbility::RpcCreatePrison).Channel(0);
}

Engine::Task<> PrisonAbility::Initialize() {
    _projectileData = Data() ? Data()->GetDataModule<DataContainers::ProjectileDataModule>() : nullptr;
    if (_projectileData) {
        const std::optional<std::string> prefab = _projectileData->ProjectilePrefab();
        for (std::int32_t index = 0; prefab && index < _projectileData->PoolSize(); ++index) {
            Engine::GameObject* prison = Engine::Object::Instantiate(*prefab);
            if (!prison) {
                // The pool may end up shorter than the data asks for; Cast wraps on its real size.
                break;
            }
            prison->transform().SetParent(&transform(), false);
            prison->SetActive(false);
            // Added even if the prefab has no PrisonView; CreatePrison tests the entry before
            // using it.
            _poolPrison.emplace_back(prison->GetComponent<PrisonView>());
        }
        _delay = _projectileData->ProjectileEffectDelay();
    }
    _prisonRadius = Radius() * RadiusFactor;
    co_return;
}

Engine::Task<> PrisonAbility::Cast(Engine::Vector3 direction, Engine::Vector3 targetPosition, bool aimme) {
    co_await AbilityModel::Cast(direction, targetPosition, aimme);
    // A point past the card's reach (whatever a client sent) is brought back onto it.
    if (VT::Player* owner = Owner(); owner && MaxDistance() > 0) {
        const Engine::Vector3 origin = owner->transform().position();
        Engine::Vector3 offset{targetPosition.x - origin.x, 0, targetPosition.z - origin.z};
        if (const float distance = offset.magnitude(); distance > MaxDistance()) {
            // With a reach of 6 and an offset of (6, 0, 8), the distance is 10, so the offset
            // shrinks by 0.6 to (3.6, 0, 4.8). The target's height is kept.
            offset = offset * (MaxDistance() / distance);
            targetPosition = {origin.x + offset.x, targetPosition.y, origin.z + offset.z};
        }
    }
    // Stops the catching at once, so the new position is not searched before its prison has
    // appeared.
    _isActive = false;
    _prisonPosition = targetPosition;
    const float scale = _projectileData ? _projectileData->ProjectileCastDistance() / 2.5F : 1.0F;
    CreatePrison(_delay, targetPosition, scale, _currentNumberProjectile);
    if (!_poolPrison.empty()) {
        // Prisons are used in turn: a pool of 3 gives 0, 1, 2, 0. An empty pool is skipped because
        // the remainder by zero is undefined.
        _currentNumberProjectile = (_currentNumberProjectile + 1) % static_cast<std::uint32_t>(_poolPrison.size());
    }
    // Starting at the full interval makes the first active Update search immediately.
    _delayTimer = _searchdelay;
    // Update counts this down only while active, so the appearance time is not deducted from it.
    _timer = _delay;
    // The catching starts after the appearance, also when a later cast comes first.
    if (_activation.IsRunning()) {
        StopCoroutine(_activation);
    }
    _activation = StartCoroutine(Activate());
}

Engine::Task<> PrisonAbility::Activate() {
    co_await Engine::WaitForSeconds(_delayedAppearance);
    _isActive = true;
}

void PrisonAbility::CreatePrison(float delay, Engine::Vector3 position, float scale, std::uint32_t serialNumber) {
    if (serialNumber < _poolPrison.size()) {
        if (PrisonView* view = _poolPrison[serialNumber].Get()) {
            Engine::GameObject& prison = view->gameObject();
            // Switched off and on again around the changes, so a prison still on show from an
            // earlier cast restarts with the new data.
            prison.SetActive(false);
            prison.transform().setPosition(position);
            prison.transform().setLocalScale({scale, 1, scale});
            view->Duration = delay;
            view->SetData(_delayedAppearance);
            prison.SetActive(true);
        }
    }
    if (isServer()) {
        SendRpc(&PrisonAbility::RpcCreatePrison, delay, position, scale, serialNumber);
    }
}

void PrisonAbility::RpcCreatePrison(float delay, Engine::Vector3 position, float scale, std::uint32_t serialNumber) {
    // A host is both server and client and has already placed the prison, so it ignores its own
    // message.
    if (!isServer()) {
        CreatePrison(delay, position, scale, serialNumber);
    }
}

void PrisonAbility::Update() {
    if (!_isActive || !isServer()) {
        return;
    }
    if (_delayTimer >= _searchdelay) {
        FindTargets();
        _delayTimer = 0;
    }
    _delayTimer += Engine::Time::deltaTime();
    // Tested after the search and before the subtraction, so a search due in the last frame still
    // runs. With a time of 1 and frames of 0.25, the fifth active frame finds 0 and ends the
    // catching.
    if (_timer <= 0) {
        _isActive = false;
    }
    _timer -= Engine::Time::deltaTime();
}

void PrisonAbility::FindTargets() {
    VT::Player* owner = Owner();
    const auto* module = Data() ? Data()->GetDataModule<DataContainers::ModifierDataModule>() : nullptr;
    if (!owner || !module || !module->Modifier() || !isServer()) {
        return;
    }
    const DamageAgent::AgentList agents = DamageAgent::DamageAgents();
    for (const Engine::Ref<DamageAgent>& ref : agents) {
        DamageAgent* unit = ref.Get();
        // IsPlayer is tested before GetPlayer is used, and that order also protects the
        // dereference below.
        if (!unit || !unit->IsAlive() || !unit->IsPlayer() || unit->IsShield || unit->GetPlayer() == owner ||
            DamageAgent::IsFriendly(unit->AsNetId(), OwnerId)) {
            continue;
        }
        if (FlatDistance(_prisonPosition, unit->transform().position()) > _prisonRadius) {
            continue;
        }
        if (auto* modifiers = dynamic_cast<ModifiersBehaviour*>(unit->GetPlayer()->ModifiersBehaviour.Get())) {
            // Repeated at each search for a unit that stays inside, so three searches make three
            // calls.
            modifiers->AddModifierOnServer(module->Modifier()->Id, CardLevel(), OwnerId, Data()->NameId());
        }
    }
}

// Markers.

VT_DESCRIBE(PrisonModel) {
    VT_BASE(APrison);
}

// Climbs from the parent to the nearest PrisonAbility and remembers it. Pooled prisons are
// parented under their ability, so the climb from one of them reaches it. If nothing is found, the
// next call searches again.
PrisonAbility* PrisonModel::Ability() const {
    for (Engine::Transform* node = transform().parent(); node && !_prisonAbility; node = node->parent()) {
        _prisonAbility = node->gameObject().GetComponent<PrisonAbility>();
    }
    return _prisonAbility.Get();
}

bool PrisonModel::IsPrisonActive() const {
    const PrisonAbility* ability = Ability();
    return ability && ability->IsActive();
}

} // namespace VT::Gameplay::Abilities
