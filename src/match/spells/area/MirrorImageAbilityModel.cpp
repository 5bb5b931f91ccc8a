/*
 * Keeps one turret for the life of the spell and moves it in and out instead of making one per
 * cast. Initialize spawns it on the server and publishes its net id in _turretId, by which the
 * clients find their own object. Cast leads to ActivateTurret, Update counts the time and calls
 * ExpireTurret, and each of the two sends an RPC that repeats the move on the clients. _isActive
 * and _timer change on the server only.
 */
#include "match/spells/area/MirrorImageAbilityModel.h"

#include "core/physics/ColliderUtils.h"
#include "core/util/KLogger.h"
#include "data/records/SpellDataModules.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "match/session/Player.h"
#include "match/spells/area/MirrorImageTurretModel.h"
#include "match/spells/area/SpellReach.h"

namespace VT::Gameplay::Abilities {

const Engine::Vector3 MirrorImageAbilityModel::HIDE_POS{300, 0, 0};

VT_NETWORK_DESCRIBE(MirrorImageAbilityModel, AbilityModel) {
    t.SyncVar("_turretId", &MirrorImageAbilityModel::_turretId);
    t.ClientRpc("RpcActivate", &MirrorImageAbilityModel::RpcActivate).Channel(0);
    t.ClientRpc("RpcDeActivate", &MirrorImageAbilityModel::RpcDeActivate).Channel(0);
    t.ServerOnly(&MirrorImageAbilityModel::ActivateTurret,
                 "System.Void VT.Gameplay.Abilities.MirrorImageAbilityModel::ActivateTurret(Engine.Vector3)");
    t.ServerOnly(&MirrorImageAbilityModel::ExpireTurret,
                 "System.Void VT.Gameplay.Abilities.MirrorImageAbilityModel::ExpireTurret()");
}

MirrorImageAbilityModel::MirrorImageAbilityModel() = default;
MirrorImageAbilityModel::~MirrorImageAbilityModel() = default;

Engine::Task<> MirrorImageAbilityModel::Initialize() {
    _mirrorImageData = Data() ? Data()->GetDataModule<DataContainers::MirrorImageDataModule>() : nullptr;
    if (Engine::NetworkServer* server = isServer() ? netIdentity()->server() : nullptr) {
        Engine::GameObject* object =
            Engine::Object::Instantiate(_turretTemplate, transform().position(), Engine::Quaternion::identity);
        MirrorImageTurretModel* turret = object ? object->GetComponent<MirrorImageTurretModel>() : nullptr;
        if (!turret) {
            // An object without the turret component is of no use here and is removed, so that no
            // stray stays in the scene.
            if (object) {
                Engine::Object::Destroy(object);
            }
            KLogger::LogError("MirrorImageAbilityModel: no turret template at \"" + _turretTemplate + "\"");
            co_return;
        }
        object->transform().SetParent(&transform());
        server->Spawn(*object);
        // The turret has no net id until it is spawned. The id is published only after this wait,
        // because clients read 0 as not known yet.
        Engine::WaitUntil spawned(
            [turret = Engine::Ref<MirrorImageTurretModel>(turret)] { return !turret || turret->netId() != 0; });
        co_await spawned;
        _turret = turret;
        if (!_turret) {
            co_return;
        }
        _turretId = turret->netId();
    } else {
        Engine::WaitUntil known([this] { return _turretId.Get() != 0; });
        co_await known;
        Engine::NetworkClient* client = netIdentity()->client();
        // The id can arrive before the object it names, so the client looks again until the turret
        // is there.
        Engine::WaitUntil found([this, client] {
            Engine::GameObject* object = client ? client->FindLocalObject(_turretId) : nullptr;
            _turret = object ? object->GetComponent<MirrorImageTurretModel>() : nullptr;
            return _turret.Get() != nullptr;
        });
        co_await found;
        co_await Engine::WaitForNextFrame();
    }
    // Server and clients meet here: each peer initializes its own turret object, with the same
    // owner and spell.
    VT::Player* owner = Owner();
    if (_turret && owner) {
        co_await _turret->Initialize(*owner, *this);
    }
}

// Sweeps a sphere of the player's radius down from the spot and, if it meets a wall, takes x and z
// from the nearest boundary. The height stays: (4, 1, 7) with a boundary at (4.8, 0, 7) gives
// (4.8, 1, 7).
Engine::Vector3 MirrorImageAbilityModel::ClearOfWalls(Engine::Vector3 target) {
    Engine::RaycastHit hit;
    if (Engine::Physics::SphereCast(target, PLAYER_RADIUS, Engine::Vector3{0, -1, 0}, hit, WallProbeDepth, WALL_MASK) &&
        hit.collider()) {
        const Engine::Vector3 boundary = ColliderUtils::GetNearestBoundary(*hit.collider(), target, PLAYER_RADIUS);
        target.x = boundary.x;
        target.z = boundary.z;
    }
    return target;
}

Engine::Task<> MirrorImageAbilityModel::Cast(Engine::Vector3 direction, Engine::Vector3 targetPosition,
                                             bool isAutoAimed) {
    if (_isActive) {
        ExpireTurret();
    }
    co_await AbilityModel::Cast(direction, targetPosition, isAutoAimed);
    if (Data() && Data()->ActivationDelay() > 0) {
        co_await Engine::WaitForSeconds(Data()->ActivationDelay());
    }
    // Measured after the delay, from where the caster stands by then. The walls come last, so
    // their shift can still change the clamped distance.
    if (const Engine::Transform* source = CastSource()) {
        targetPosition = ClampToDistance(source->position(), targetPosition, MaxDistance());
    }
    ActivateTurret(ClearOfWalls(targetPosition));
}

void MirrorImageAbilityModel::ActivateTurret(Engine::Vector3 position) {
    if (!ServerGuard(&MirrorImageAbilityModel::ActivateTurret)) {
        return;
    }
    MirrorImageTurretModel* turret = _turret.Get();
    if (!turret) {
        return;
    }
    // Moved before Activate, whose event then finds the turret at its spot.
    turret->transform().setPosition(position);
    _timer = 0;
    _isActive = true;
    turret->Activate();
    SendRpc(&MirrorImageAbilityModel::RpcActivate, position);
}

void MirrorImageAbilityModel::ExpireTurret() {
    if (!ServerGuard(&MirrorImageAbilityModel::ExpireTurret)) {
        return;
    }
    if (MirrorImageTurretModel* turret = _turret.Get()) {
        turret->transform().setPosition(HIDE_POS);
        turret->Deactivate();
    }
    // Cleared even when the turret is gone; otherwise Update would expire it again each frame.
    _isActive = false;
    SendRpc(&MirrorImageAbilityModel::RpcDeActivate);
}

void MirrorImageAbilityModel::Update() {
    if (!_isActive) {
        return;
    }
    _timer += Engine::Time::deltaTime();
    // The turret stays until the time is past the duration: at 5 s it is still out when the timer
    // reads exactly 5. Without card data the duration is 0, and it leaves on the first update in
    // which time has passed.
    if (_timer > (_mirrorImageData ? _mirrorImageData->CloneDuration() : 0.0F)) {
        ExpireTurret();
    }
}

// A client that has not found its turret yet has nothing to move.
void MirrorImageAbilityModel::RpcActivate(Engine::Vector3 position) {
    // A host has already done this in ActivateTurret; a second Activate would raise the turret's
    // event again.
    if (isServer()) {
        return;
    }
    if (MirrorImageTurretModel* turret = _turret.Get()) {
        turret->transform().setPosition(position);
        turret->Activate();
    }
}

void MirrorImageAbilityModel::RpcDeActivate() {
    if (isServer()) {
        return;
    }
    if (MirrorImageTurretModel* turret = _turret.Get()) {
        turret->transform().setPosition(HIDE_POS);
        turret->Deactivate();
    }
}

} // namespace VT::Gameplay::Abilities
