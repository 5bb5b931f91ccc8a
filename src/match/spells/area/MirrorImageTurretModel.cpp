/*
 * Lets the turret repeat its owner's casts with its own copies of the owner's cards. Initialize
 * makes the copies on the server and shares their net ids; clients wait for _hasInitialized and
 * then look the copies up. While the turret is out, the hand's events drive it: aiming is passed
 * on to the turret's listeners, and a cast on the server starts the matching copy from the
 * turret's place. The facing runs the other way, from the owner's client by message to the server
 * and back to the others through _syncedTurretDirection.
 */
#include "match/spells/area/MirrorImageTurretModel.h"
#include "match/spells/area/LiveRefs.h"

#include "data/records/SpellDataModules.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkConnection.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"
#include "engine/perworld/PerWorld.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "match/combat/hand/AbilitiesBehaviour.h"
#include "match/combat/hand/CardSpellSpawn.h"
#include "match/hud/controls/JoystickGroup.h"
#include "match/session/Player.h"
#include "match/session/PlayerController.h"
#include "match/spells/AbilityModel.h"
#include "match/spells/area/MirrorImageAbilityModel.h"
#include "match/spells/area/MirrorImageArrowController.h"
#include "match/spells/area/SpellReach.h"

#include <algorithm>
#include <cmath>

namespace VT::Gameplay::Abilities {

using DataContainers::AimingType;
using DataContainers::CardRarity;
using Engine::Vector3;

namespace {
// The server's turrets that a direction message may reach.
Engine::PerWorld<std::vector<Engine::Ref<MirrorImageTurretModel>>> s_serverTurrets;

const Vector3 HidePos{300, 0, 0};

// Null for a missing player as well as for a hand of another type, so callers need only one check.
Gameplay::Model::AbilitiesBehaviour* HandOf(VT::Player* player) {
    return player ? dynamic_cast<Gameplay::Model::AbilitiesBehaviour*>(player->AbilitiesBehaviour.Get()) : nullptr;
}

// The spell with that net id on this peer (the server's when it runs one).
AbilityModel* SpellOn(const Engine::NetworkBehaviour& self, std::uint32_t netId) {
    Engine::NetworkIdentity* identity = self.netIdentity();
    Engine::GameObject* object = nullptr;
    if (identity && identity->server()) {
        object = identity->server()->FindLocalObject(netId);
    }
    if (!object && identity && identity->client()) {
        object = identity->client()->FindLocalObject(netId);
    }
    return object ? object->GetComponent<AbilityModel>() : nullptr;
}

bool Copyable(AimingType aiming) {
    return aiming != AimingType::Unit && aiming != AimingType::Self && aiming != AimingType::Ground;
}

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

Vector3 Flat(Vector3 v) {
    v.y = 0;
    return v;
}
} // namespace

VT_NETWORK_DESCRIBE(MirrorImageTurretModel, Engine::NetworkBehaviour) {
    t.SyncList("_abilityIds", &MirrorImageTurretModel::_abilityIds);
    t.SyncVar("_hasInitialized", &MirrorImageTurretModel::_hasInitialized);
    t.SyncVar("_syncedTurretDirection", &MirrorImageTurretModel::_syncedTurretDirection);
    t.ClientRpc("RpcOnAbilityCast", &MirrorImageTurretModel::RpcOnAbilityCast).Channel(0);
    t.ServerOnly(&MirrorImageTurretModel::SpawnAbility,
                 "System.Void VT.Gameplay.Abilities.MirrorImageTurretModel::SpawnAbility(System.String)");
    t.ServerOnly(&MirrorImageTurretModel::OnPlayerAbilityCast,
                 "System.Void VT.Gameplay.Abilities.MirrorImageTurretModel::OnPlayerAbilityCast(Engine.Vector3,"
                 "Engine.Vector3,System.Boolean,System.UInt32)");
    t.ServerOnly(&MirrorImageTurretModel::OnServerReceivedData,
                 "System.Void VT.Gameplay.Abilities.MirrorImageTurretModel::OnServerReceivedData("
                 "TurretDirectionMessage)");
}

MirrorImageTurretModel::MirrorImageTurretModel() = default;
MirrorImageTurretModel::~MirrorImageTurretModel() = default;

std::vector<AbilityModel*> MirrorImageTurretModel::Abilities() const {
    return LiveRefs(_abilities);
}

// Start-up.

Engine::Task<> MirrorImageTurretModel::Initialize(VT::Player& owner, MirrorImageAbilityModel& model) {
    // Runs on each peer, in two parts: the server makes the copies, then any peer with a client
    // waits for them. The owner is set first, because SubscribeToOwner and the copies read it.
    _owner = &owner;
    SubscribeToOwner();
    _mirrorImage = &model;
    _mirrorImageData = model.Data() ? model.Data()->GetDataModule<DataContainers::MirrorImageDataModule>() : nullptr;
    if (Engine::NetworkServer* server = isServer() ? netIdentity()->server() : nullptr) {
        auto& turrets = *s_serverTurrets;
        // Turrets do not take themselves off this list when destroyed, so the empty handles are
        // swept out whenever a new one joins.
        std::erase_if(turrets, [](const auto& turret) { return !turret; });
        turrets.emplace_back(this);
        RegisterDirectionHandler(*server);
        const auto* hand = HandOf(&owner);
        // A copy of the list, since the loop below suspends and the hand may change in the
        // meantime.
        const std::vector<std::uint32_t> deck = hand ? hand->Abilities.Items() : std::vector<std::uint32_t>{};
        for (const std::uint32_t id : deck) {
            Engine::Ref<AbilityModel> spell = SpellOn(*this, id);
            if (!spell) {
                continue;
            }
            const std::string cardId = spell->DataId.Get();
            if (cardId == MirrorImageCardId || cardId == DashCardId || cardId == ArcaneMissilesCardId) {
                continue;
            }
            // The card data may arrive later than the spell. The wait also ends when the spell is
            // destroyed, which is why the spell and the owner are both checked again after it.
            Engine::WaitWhile unknown([&spell] { return spell && !spell->Data(); });
            co_await unknown;
            if (!spell || !_owner) {
                continue;
            }
            if (Copyable(spell->Data()->AimingType())) {
                SpawnAbility(spell->DataId.Get());
            }
        }
        // Set only after the last copy's id is in _abilityIds, because clients wait for this flag
        // and then read the list just once.
        _hasInitialized = true;
    }
    if (!isClient()) {
        co_return;
    }
    Engine::WaitUntil ready([this] { return _hasInitialized.Get() && VT::Player::My() != nullptr; });
    co_await ready;
    // Only the owner's client initializes the arrow controller. Elsewhere IsInitialized() stays
    // false, which keeps Activate, Deactivate and Update from using it.
    if (VT::Player::My() == _owner.Get() && _arrowController && _owner) {
        _arrowController->Initialize(*_owner);
    }
    // A host skips this: SpawnAbility has already filled _abilities there, and a second pass would
    // enter each copy twice. The message is created for pure clients only, and its presence is
    // what lets Update send.
    if (!isServer()) {
        _turretDirectionMessage.emplace();
        for (const std::uint32_t id : _abilityIds.Items()) {
            if (AbilityModel* copy = SpellOn(*this, id)) {
                _abilities.emplace_back(copy);
            }
        }
    }
}

void MirrorImageTurretModel::SubscribeToOwner() {
    // The flag is set only if there was a hand to subscribe to, so a later call can still succeed
    // and a repeated one does not double the handlers.
    if (auto* hand = HandOf(_owner.Get()); hand && !_subscribedToOwner) {
        hand->OnAbilityAimingEvent.Subscribe({this, &MirrorImageTurretModel::OnAimingAbility});
        hand->OnAbilityAimCancelEvent.Subscribe({this, &MirrorImageTurretModel::OnAimingCancel});
        _subscribedToOwner = true;
    }
}

void MirrorImageTurretModel::UnsubscribeFromOwner() {
    if (auto* hand = HandOf(_owner.Get()); hand && _subscribedToOwner) {
        hand->OnAbilityAimingEvent.Unsubscribe({this, &MirrorImageTurretModel::OnAimingAbility});
        hand->OnAbilityAimCancelEvent.Unsubscribe({this, &MirrorImageTurretModel::OnAimingCancel});
    }
    _subscribedToOwner = false;
}

void MirrorImageTurretModel::OnDestroy() {
    UnsubscribeFromOwner();
    // The casts and arrows have flags of their own because they are followed only while the turret
    // is out; it may be destroyed in either state.
    if (auto* hand = HandOf(_owner.Get()); hand && _subscribedToCasts) {
        hand->OnAbilityCast.Unsubscribe({this, &MirrorImageTurretModel::OnPlayerAbilityCast});
    }
    if (Hud::JoystickGroup* group = Hud::JoystickGroup::Instance(); group && _subscribedToArrows) {
        group->OnArrowEnabledChanged.Unsubscribe({this, &MirrorImageTurretModel::OnArrowEnabledChanged});
    }
}

// The copies.

std::int32_t MirrorImageTurretModel::GetAdditionalLevelsForRarity(const DataContainers::CardServerData& card) const {
    // A card's rarity decides how many levels its copy gains. Missing mirror-image data adds none.
    const DataContainers::MirrorImageDataModule* data = _mirrorImageData;
    if (!data) {
        return 0;
    }
    switch (card.Rarity()) {
    case CardRarity::Common:
        return data->CommonSpellLevelAddition();
    case CardRarity::Rare:
        return data->RareSpellLevelAddition();
    case CardRarity::Epic:
        return data->EpicSpellLevelAddition();
    case CardRarity::Legendary:
        return data->LegendarySpellLevelAddition();
    }
    return 0;
}

// The copy's level comes from the mirror-image card, not from the owner's copied card: a mirror
// image at level 5 with an addition of 2 for the card's rarity gives 7. The level is set in the
// BeforeSpawn callback. The handle and the net id are stored together, the first for lookups on
// this peer, the second for the clients.
void MirrorImageTurretModel::SpawnAbility(const std::string& cardId) {
    if (!ServerGuard(&MirrorImageTurretModel::SpawnAbility)) {
        return;
    }
    AbilityModel* copy = Gameplay::Model::SpawnCardSpell(
        cardId, {.Position = HidePos,
                 .Parent = &transform(),
                 .Owner = _owner.Get(),
                 .SourceId = netId(),
                 .Server = netIdentity()->server(),
                 .BeforeSpawn = [this](AbilityModel& spell, const DataContainers::WeaponCardServerData& card) {
                     spell.gameObject().setName(spell.gameObject().name() + " - MirrorImage");
                     MirrorImageAbilityModel* mirror = _mirrorImage.Get();
                     spell.OverrideCardLevel = (mirror ? mirror->CardLevel() : 0) + GetAdditionalLevelsForRarity(card);
                 }});
    if (!copy) {
        return;
    }
    _abilities.emplace_back(copy);
    _abilityIds.Add(copy->netId());
}

// Matches by card id, since the copy and the owner's spell have different net ids. Destroyed
// copies are passed over, the first match wins, and copy is null whenever the answer is false.
bool MirrorImageTurretModel::CanCastAbility(const std::string& cardId, AbilityModel*& copy) const {
    for (const auto& ability : _abilities) {
        if (ability && ability->DataId.Get() == cardId) {
            copy = ability.Get();
            return true;
        }
    }
    copy = nullptr;
    return false;
}

// Out and away.

void MirrorImageTurretModel::Activate() {
    // Can be called again while the turret is out: the flags keep each handler subscribed once.
    // Casts are followed on the server only, the arrows only where the arrow controller was
    // initialized.
    auto* hand = HandOf(_owner.Get());
    if (isServer() && hand && !_subscribedToCasts) {
        hand->OnAbilityCast.Subscribe({this, &MirrorImageTurretModel::OnPlayerAbilityCast});
        _subscribedToCasts = true;
    }
    if (_arrowController && _arrowController->IsInitialized() && !_subscribedToArrows) {
        if (Hud::JoystickGroup* group = Hud::JoystickGroup::Instance()) {
            group->OnArrowEnabledChanged.Subscribe({this, &MirrorImageTurretModel::OnArrowEnabledChanged});
            _subscribedToArrows = true;
        }
    }
    // Set before the event, so that listeners and the aiming handlers agree that the turret is
    // out.
    _isActive = true;
    OnTurretActivate.Invoke();
}

void MirrorImageTurretModel::Deactivate() {
    if (isServer()) {
        if (auto* hand = HandOf(_owner.Get()); hand && _subscribedToCasts) {
            hand->OnAbilityCast.Unsubscribe({this, &MirrorImageTurretModel::OnPlayerAbilityCast});
        }
        _subscribedToCasts = false;
        // The owner may still be aiming when the turret's time is up. Its copy is interrupted, so
        // that it is not left half aimed on a turret that has gone.
        if (AbilityModel* aimed = _currentAimedAbility.Get()) {
            aimed->Interrupt();
        }
        _currentAimedAbility = nullptr;
    }
    if (_arrowController && _arrowController->IsInitialized()) {
        if (Hud::JoystickGroup* group = Hud::JoystickGroup::Instance(); group && _subscribedToArrows) {
            group->OnArrowEnabledChanged.Unsubscribe({this, &MirrorImageTurretModel::OnArrowEnabledChanged});
        }
        // Cleared even if the joystick group no longer exists, so that the next Activate can
        // subscribe to a new one.
        _subscribedToArrows = false;
        _arrowController->DisableAbilityAim(false);
    }
    _isActive = false;
    OnTurretDeactivate.Invoke();
}

// Aiming.

void MirrorImageTurretModel::OnAimingAbility(std::string cardId, bool isStartAim) {
    // Aiming reaches the listeners only while the turret is out and has a copy of the card. The
    // server also notes the copy, which Deactivate needs in order to interrupt it.
    AbilityModel* copy = nullptr;
    if (!_isActive || !CanCastAbility(cardId, copy)) {
        return;
    }
    if (isServer()) {
        _currentAimedAbility = isStartAim ? copy : nullptr;
    }
    OnAbilityAimingEvent.Invoke(cardId, isStartAim);
}

void MirrorImageTurretModel::OnAimingCancel(std::string cardId) {
    // Unlike the start of an aim, a cancel is passed on without looking for a copy.
    if (!_isActive) {
        return;
    }
    if (isServer()) {
        _currentAimedAbility = nullptr;
    }
    OnAbilityAimCancelEvent.Invoke(cardId);
}

void MirrorImageTurretModel::OnArrowEnabledChanged(bool isActive, AbilityModel* ability, bool isCanceled) {
    AbilityModel* copy = nullptr;
    // A card without a copy falls through to the disabling below, so the preview of an earlier
    // card does not stay on screen. The arrow controller needs no check here, as Activate
    // subscribes this handler only when there is one.
    if (isActive && ability && CanCastAbility(ability->DataId.Get(), copy)) {
        _arrowController->EnableAbilityAim(*copy);
        _currentAimedAbility = copy;
        return;
    }
    _arrowController->DisableAbilityAim(isCanceled);
    _currentAimedAbility = nullptr;
}

Vector3 MirrorImageTurretModel::GetTurretFaceDirection() const {
    if (_arrowController) {
        // The preview has no direction before the owner's first aim; until then the turret keeps
        // looking where it already looks.
        if (const std::optional<Vector3> direction = _arrowController->TargetDirection()) {
            return *direction;
        }
    }
    return Flat(transform().forward());
}

// Re-casts.

void MirrorImageTurretModel::OnPlayerAbilityCast(Vector3 /*direction*/, Vector3 targetPosition, bool isAutoAimed,
                                                 std::uint32_t abilityNetId) {
    if (!ServerGuard(&MirrorImageTurretModel::OnPlayerAbilityCast)) {
        return;
    }
    // The event names the owner's spell by net id. Its card id leads to the copy, and a card that
    // was not copied ends here.
    const AbilityModel* cast = SpellOn(*this, abilityNetId);
    AbilityModel* copy = nullptr;
    if (!cast || !CanCastAbility(cast->DataId.Get(), copy)) {
        return;
    }
    // The aim is over once the card is cast. Forgetting it keeps Deactivate from interrupting this
    // copy as one still being aimed.
    _currentAimedAbility = nullptr;
    // An auto-aimed cast may come without any aiming to turn the turret, so the server sets the
    // facing from the target.
    if (isAutoAimed) {
        _syncedTurretDirection = Flat(targetPosition - transform().position());
    }
    StartCoroutine(CastAbility(copy, targetPosition, isAutoAimed));
}

Engine::Task<> MirrorImageTurretModel::CastAbility(Engine::Ref<AbilityModel> copy, Vector3 targetPosition,
                                                   bool isAutoAimed) {
    // Direction and reach are worked out again from the turret, which stands elsewhere than the
    // owner. From (0, 0, 0) to (6, 0, 8) the distance is 10 and the direction (0.6, 0, 0.8); with
    // a reach of 5 the target becomes (3, 0, 4). A target on the turret itself has no direction,
    // so its forward is used instead of dividing by zero.
    const Vector3 from = transform().position();
    const Vector3 offset = targetPosition - from;
    const float distance = offset.magnitude();
    const Vector3 direction = distance > 0 ? offset / distance : transform().forward();
    if (distance > copy->MaxDistance()) {
        targetPosition = from + direction * copy->MaxDistance();
    }
    // Sent before the cast is awaited, so clients hear of it as it starts and not when it has
    // finished.
    SendRpc(&MirrorImageTurretModel::RpcOnAbilityCast, copy->netId());
    co_await copy->Cast(direction, targetPosition, isAutoAimed);
}

void MirrorImageTurretModel::RpcOnAbilityCast(std::uint32_t abilityId) {
    OnTurretAbilityCast.Invoke(abilityId);
}

// Facing.

void MirrorImageTurretModel::Update() {
    if (!_hasInitialized.Get() || !_isActive) {
        return;
    }
    // Only the owner's client can be aiming here. It turns its turret by the local aim at once,
    // without waiting for the server; the other peers, and the owner when not aiming, follow the
    // synced direction.
    const bool aiming = _arrowController && _arrowController->IsInitialized() && _arrowController->IsAiming();
    Vector3 facing = _syncedTurretDirection;
    if (aiming) {
        facing = GetTurretFaceDirection();
        // A host writes the synced value directly, while a pure client has to send it and does so
        // on each frame of the aim.
        if (isServer()) {
            _syncedTurretDirection = facing;
        } else if (_turretDirectionMessage) {
            if (const auto connection = connectionToServer()) {
                _turretDirectionMessage->TurretDirection = facing;
                connection->Send(SEND_INPUT_CHANNEL, *_turretDirectionMessage, SendChannel);
            }
        }
    }
    TurnToward(facing);
}

void MirrorImageTurretModel::TurnToward(const Vector3& facing) {
    const Vector3 flat = Flat(facing);
    // A zero facing names no yaw: the turret keeps its own.
    if (flat.sqrMagnitude() < 1e-8F) {
        return;
    }
    const Vector3 euler = transform().rotation().eulerAngles();
    // Yaw is measured from the z axis toward x, hence x comes first: (0, 0, 1) gives 0 degrees and
    // (1, 0, 0) gives 90.
    const float target = std::atan2(flat.x, flat.z) * Engine::Mathf::Rad2Deg;
    // The step is limited by speed and time: 360 degrees a second over 0.02 s allows 7.2 degrees.
    // The turn takes the shorter way, so from 350 to 10 it covers 20 degrees and not 340.
    const float yaw =
        Engine::Mathf::MoveTowardsAngle(euler.y, target, _turretAngleSmoothDelta * Engine::Time::deltaTime());
    transform().setRotation(Engine::Quaternion::Euler(euler.x, yaw, euler.z));
}

// Message 1003.

void MirrorImageTurretModel::OnServerReceivedData(const TurretDirectionMessage& message) {
    // Expects a direction that OnDirectionMessage has already checked.
    if (!ServerGuard(&MirrorImageTurretModel::OnServerReceivedData)) {
        return;
    }
    _syncedTurretDirection = message.TurretDirection;
}

void MirrorImageTurretModel::RegisterDirectionHandler(Engine::NetworkServer& server) {
    // One handler serves all turrets of a server. Each turret asks for it at start-up, and only
    // the first registers it.
    if (server.Handlers().Contains(SEND_INPUT_CHANNEL)) {
        return;
    }
    server.RegisterHandler(SEND_INPUT_CHANNEL, Engine::MakeMessageHandler<TurretDirectionMessage>(&OnDirectionMessage));
}

void MirrorImageTurretModel::OnDirectionMessage(Engine::NetworkMessage& message, const TurretDirectionMessage& body) {
    // Must come before the length check: a NaN length compares false with any limit and would pass
    // as a usable direction.
    if (!Finite(body.TurretDirection)) {
        message.Reader.Fail(Engine::ReadError::Refused);
        return;
    }
    // The length is squared, so the limit stands for 0.000001. Such a direction is dropped without
    // failing the message.
    if (body.TurretDirection.sqrMagnitude() < 1e-12F || !message.Connection) {
        return;
    }
    const std::int64_t frame = Engine::Time::frameCount();
    // A copy: applying a direction changes no list, but a turret may go while the walk runs.
    const std::vector<Engine::Ref<MirrorImageTurretModel>> turrets = *s_serverTurrets;
    for (const auto& entry : turrets) {
        MirrorImageTurretModel* turret = entry.Get();
        VT::Player* owner = turret ? turret->_owner.Get() : nullptr;
        // Takes one direction per turret and frame: the first to arrive counts, and later ones in
        // the same frame are ignored.
        if (!owner || !turret->_isActive || turret->_lastDirectionFrame == frame) {
            continue;
        }
        // The message does not say which turret it means. The connection decides: it must be the
        // one that controls the turret's owner, so a player turns only turrets of their own.
        const VT::PlayerController* controller = VT::PlayerController::GetByUserId(owner->UserId());
        if (!controller || controller->connectionToClient() != message.Connection) {
            continue;
        }
        // Marked only after the connection has matched, so a message from another player does not
        // use up this turret's turn for the frame.
        turret->_lastDirectionFrame = frame;
        turret->OnServerReceivedData(body);
    }
}

} // namespace VT::Gameplay::Abilities
