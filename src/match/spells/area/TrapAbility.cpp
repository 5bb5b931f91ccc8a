/*
 * Runs a pool of traps whose order in _traps decides which one the next cast takes: the front.
 * Initialize fills the pool on the server, Cast places the front trap and moves it to the back,
 * and a trap that ends moves to the front through its OnDeactivate event. On clients the pool
 * stays empty, so a cast there does no more than the base class's part.
 */
#include "match/spells/area/TrapAbility.h"
#include "match/spells/area/LiveRefs.h"

#include "core/util/KLogger.h"
#include "data/records/SpellDataModules.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"
#include "match/arena/WallDetector.h"
#include "match/spells/area/SpellReach.h"
#include "match/spells/area/TrapModel.h"

#include <algorithm>

namespace VT::Gameplay::Abilities {

VT_NETWORK_DESCRIBE(TrapAbility, AbilityModel) {}

// Defined here, where WallDetector is a complete type: the header only declares it, and unique_ptr
// needs the full type to delete it.
TrapAbility::TrapAbility() = default;
TrapAbility::~TrapAbility() = default;

std::vector<TrapModel*> TrapAbility::Traps() const {
    return LiveRefs(_traps);
}

Engine::Task<> TrapAbility::Initialize() {
    _wallDetector = std::make_unique<WallDetector>(_mask, _angle, 1.0F);
    Engine::NetworkServer* server = isServer() ? netIdentity()->server() : nullptr;
    if (!server) {
        co_return;
    }
    const auto* module = Data() ? Data()->GetDataModule<DataContainers::ProjectileDataModule>() : nullptr;
    const std::optional<std::string> path = module ? module->ProjectilePrefab() : std::nullopt;
    for (int i = 0; i < _maxActive; ++i) {
        Engine::GameObject* object =
            path ? Engine::Object::Instantiate(*path, transform().position(), Engine::Quaternion::identity) : nullptr;
        TrapModel* trap = object ? object->GetComponent<TrapModel>() : nullptr;
        // The first failure ends the filling, and the traps already made stay in use. A card with
        // no path fails on the first pass.
        if (!trap) {
            if (object) {
                Engine::Object::Destroy(object);
            }
            KLogger::LogError("TrapAbility: the card \"" + DataId.Get() + "\" names no trap template");
            co_return;
        }
        trap->Init(*this);
        trap->OnDeactivate.Subscribe({this, &TrapAbility::OnTrapDeactivate});
        _traps.emplace_back(trap);
        server->Spawn(*object);
    }
}

Engine::Vector3 TrapAbility::WithinReach(Engine::Vector3 targetPosition) const {
    const Engine::Transform* source = CastSource();
    return source ? ClampToDistance(source->position(), targetPosition, MaxDistance()) : targetPosition;
}

Engine::Task<> TrapAbility::Cast(Engine::Vector3 direction, Engine::Vector3 targetPosition, bool isAutoAimed) {
    co_await AbilityModel::Cast(direction, targetPosition, isAutoAimed);
    // Destroyed traps go first, so the front entry below is a live one.
    std::erase_if(_traps, [](const auto& trap) { return !trap; });
    if (_traps.empty()) {
        co_return;
    }
    TrapModel* trap = _traps.front().Get();
    // A trap still in place is ended before it is reused, which stops its old arming and burst
    // routines. With A, B and C placed in that order, a fourth cast ends A, places it again and
    // leaves B, C, A.
    if (trap->IsActivated()) {
        trap->Deactivate();
    }
    const Engine::Vector3 aimed = WithinReach(targetPosition) - Engine::Vector3{0, 1, 0};
    const Engine::Transform* source = CastSource();
    const Engine::Vector3 spot =
        _wallDetector ? _wallDetector->GetFreeSpace(source ? source->position() : aimed, aimed) : aimed;
    trap->Create(spot);
    // The removal above may have moved it: it goes last wherever it stands.
    auto placed = std::find_if(_traps.begin(), _traps.end(), [trap](const auto& ref) { return ref.Get() == trap; });
    if (placed != _traps.end()) {
        Engine::Ref<TrapModel> moved = *placed;
        _traps.erase(placed);
        _traps.push_back(moved);
    }
}

// Puts an ended trap ahead of the placed ones: if B ends in A, B, C, the order becomes B, A, C, so
// the next cast takes B and A stays the oldest placed.
void TrapAbility::OnTrapDeactivate(TrapModel* trap) {
    auto it = std::find_if(_traps.begin(), _traps.end(), [trap](const auto& ref) { return ref.Get() == trap; });
    if (it == _traps.end() || it == _traps.begin()) {
        return;
    }
    Engine::Ref<TrapModel> removed = *it;
    _traps.erase(it);
    _traps.insert(_traps.begin(), removed);
}

void TrapAbility::OnDestroy() {
    // Traps can outlive the spell, so they must not keep a handler that points to it.
    for (const auto& trap : _traps) {
        if (TrapModel* live = trap.Get()) {
            live->OnDeactivate.Unsubscribe({this, &TrapAbility::OnTrapDeactivate});
        }
    }
    AbilityModel::OnDestroy();
}

} // namespace VT::Gameplay::Abilities
