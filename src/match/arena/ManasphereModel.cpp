/*
 * Takes mana spheres through Inactive, Load and Active, and lets a touching player take an active
 * one for one mana. ManasphereZone spawns the spheres when the server starts. ManasphereSystem
 * waits for the running match and raises its reset event at each listed moment, which makes every
 * inactive sphere load and then open for touches. A taken sphere turns inactive again and waits
 * for the next reset. The server raises events directly and reaches clients by RPC; the handlers
 * for state and pick-up skip the server, so its listeners hear each change once.
 */
#include "match/arena/ManasphereModel.h"

#include "core/lifetime/ResetUtility.h"
#include "core/util/KLogger.h"
#include "data/records/ArenaRecords.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "match/arena/LavaChecker.h"
#include "match/arena/ManaBehaviour.h"
#include "match/session/GameMode.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/damage/DamageAgent.h"

#include <algorithm>

namespace VT {

Engine::PerWorld<std::vector<Engine::Ref<ManasphereModel>>> ManasphereModel::_manaSpheres =
    ResetUtility::Register<ManasphereModel, std::vector<Engine::Ref<ManasphereModel>>>("ManaSpheres");
Engine::PerWorld<Engine::Event<void()>> ManasphereModel::_onFailedToPick =
    ResetUtility::Register<ManasphereModel, Engine::Event<void()>>("OnFailedToPick");
Engine::PerWorld<Engine::Event<void(std::uint32_t, ManasphereModel*)>> ManasphereModel::_onPickup =
    ResetUtility::Register<ManasphereModel, Engine::Event<void(std::uint32_t, ManasphereModel*)>>("OnPickup");
Engine::PerWorld<Engine::Ref<ManasphereSystem>> ManasphereSystem::_instance =
    ResetUtility::Register<ManasphereSystem, Engine::Ref<ManasphereSystem>>("Instance");

VT_DESCRIBE(ManasphereModel) {
    t.Field<&ManasphereModel::_manaSpheres>("ManaSpheres").Private();
    t.Field<&ManasphereModel::_onFailedToPick>("OnFailedToPick").Private();
    t.Field<&ManasphereModel::_onPickup>("OnPickup").Private();
}

VT_DESCRIBE(ManasphereSystem) {
    t.Field<&ManasphereSystem::_instance>("Instance").Private();
}

VT_NETWORK_DESCRIBE(ManasphereModel, Engine::NetworkBehaviour) {
    t.SyncVar("_state", &ManasphereModel::_state);
    t.ClientRpc("RpcOnPickup", &ManasphereModel::RpcOnPickup);
    t.ClientRpc("RpcOnFailedToPick", &ManasphereModel::RpcOnFailedToPick);
    t.ClientRpc("RpcSetManasphereState", &ManasphereModel::RpcSetManasphereState);
}

VT_NETWORK_DESCRIBE(ManasphereZone, Engine::NetworkBehaviour) {}

void ManasphereModel::Awake() {
    _manaSpheres->push_back(this);
}

void ManasphereModel::Start() {
    _collider = GetComponent<Engine::Collider>();
    if (Engine::Collider* collider = _collider.Get()) {
        // Touches stay off until Load has finished and switches the collider on.
        collider->setEnabled(false);
    }
    if (isServer()) {
        SetState(State::Inactive);
        StartCoroutine(SubscribeToSystem());
    }
}

// A sphere may start before the schedule exists, so the subscription waits for it. _subscribed
// records that the wait ended, and OnDestroy relies on it.
Engine::Task<> ManasphereModel::SubscribeToSystem() {
    Engine::WaitUntil system([] { return ManasphereSystem::Instance() != nullptr; });
    co_await system;
    ManasphereSystem::Instance()->OnResetManaspheres.Subscribe({this, &ManasphereModel::Reset});
    _subscribed = true;
}

void ManasphereModel::OnDestroy() {
    StopAllCoroutines();
    // Also sweeps out entries whose sphere is already gone.
    std::erase_if(*_manaSpheres,
                  [this](const Engine::Ref<ManasphereModel>& sphere) { return !sphere || sphere.Get() == this; });
    if (ManasphereSystem* system = ManasphereSystem::Instance(); system && _subscribed) {
        system->OnResetManaspheres.Unsubscribe({this, &ManasphereModel::Reset});
    }
}

// Stores the state before raising the event, so a listener that reads SphereState() sees the new
// value. The RPC carries the state as a plain number, which the receiver casts back.
void ManasphereModel::SetState(State state) {
    _state = state;
    OnStateChange.Invoke(state);
    if (isServer()) {
        SendRpc(&ManasphereModel::RpcSetManasphereState, static_cast<std::uint32_t>(state));
    }
}

void ManasphereModel::RpcSetManasphereState(std::uint32_t state) {
    if (!isServer()) {
        OnStateChange.Invoke(static_cast<State>(state));
    }
}

void ManasphereModel::Reset() {
    // A sphere that is loading or still lying untaken ignores the reset, so its load time does not
    // begin again.
    if (_state.Get() != State::Inactive) {
        return;
    }
    StartCoroutine(Load());
}

Engine::Task<> ManasphereModel::Load() {
    SetState(State::Load);
    // Without data the sphere loads with a wait of zero seconds.
    co_await Engine::WaitForSeconds(_data ? _data->LoadTime : 0.0F);
    // The state turns Active before the collider goes on, so the first touch already finds a
    // sphere that can be taken. In the other order that touch could be refused and reported as a
    // failure.
    SetState(State::Active);
    if (Engine::Collider* collider = _collider.Get()) {
        collider->setEnabled(true);
    }
}

bool ManasphereModel::HandlesTouches() const {
    if (isServer()) {
        return true;
    }
    // The local tutorial runs its spheres on the client.
    const GameSession* session = GameSession::Instance();
    return session && session->LocalGameModeType.Get() == GameModeType::LocalTutorial;
}

// Finds the player behind a touch, or null when this peer does not handle touches. Trigger volumes
// are ignored, and the parents are searched because the collider may sit on a child of the
// player's object.
Player* ManasphereModel::PlayerOf(Engine::Collider& other) const {
    if (!HandlesTouches() || other.isTrigger()) {
        return nullptr;
    }
    return other.gameObject().GetComponentInParent<Player>();
}

// Only entering reports a refusal. Staying inside calls in again and again, and would repeat the
// message each time.
void ManasphereModel::OnTriggerEnter(Engine::Collider& other) {
    if (Player* player = PlayerOf(other); player && !TryConsume(*player)) {
        SendRpc(&ManasphereModel::RpcOnFailedToPick, player->AsNetId());
    }
}

// Retries quietly while the player stays inside, so someone who entered at full mana gets the
// sphere after spending some, without having to leave and return.
void ManasphereModel::OnTriggerStay(Engine::Collider& other) {
    if (Player* player = PlayerOf(other)) {
        TryConsume(*player);
    }
}

// Also refuses when the sphere is not active or the player has no ManaBehaviour; a missing damage
// agent alone does not refuse. With a maximum of 10, a player at 9 can take the sphere and one at
// 10 cannot.
bool ManasphereModel::TryConsume(Player& player) {
    const auto* agent = dynamic_cast<const Gameplay::Model::DamageAgent*>(player.DamageAgent.Get());
    auto* mana = dynamic_cast<ManaBehaviour*>(player.ManaBehaviour.Get());
    if ((agent && agent->IsSpirit.Get()) || !mana || mana->CurrentMana() >= mana->MaxMana ||
        _state.Get() != State::Active) {
        return false;
    }
    const std::uint32_t picker = player.AsNetId();
    // Listeners on this side run before the mana is added and while the sphere still reads Active.
    _onPickup->Invoke(picker, this);
    SendRpc(&ManasphereModel::RpcOnPickup, picker);
    mana->TryIncreaseManaAmount(1);
    // Leaving Active refuses a second player who touches in the same step, and lets the next reset
    // load the sphere again.
    SetState(State::Inactive);
    if (Engine::Collider* collider = _collider.Get()) {
        collider->setEnabled(false);
    }
    OnCollect.Invoke();
    return true;
}

void ManasphereModel::RpcOnPickup(std::uint32_t pickerNetId) {
    if (!isServer()) {
        _onPickup->Invoke(pickerNetId, this);
    }
}

// Each receiving client compares the id with its own player, so only the refused one raises the
// events. A client without a local player yet does nothing.
void ManasphereModel::RpcOnFailedToPick(std::uint32_t pickerNetId) {
    const Player* my = Player::My();
    if (my && my->AsNetId() == pickerNetId) {
        _onFailedToPick->Invoke();
        OnFailed.Invoke();
    }
}

// Returns null when no sphere qualifies. The first candidate is accepted without a comparison, and
// later ones must be strictly nearer: distances 4, 3, 3 give the second sphere.
ManasphereModel* ManasphereModel::FindClosestActiveManasphere(const Engine::Vector3& position) {
    ManasphereModel* best = nullptr;
    float bestDistance = 0;
    for (const auto& ref : *_manaSpheres) {
        ManasphereModel* sphere = ref.Get();
        if (!sphere || sphere->SphereState() != State::Active) {
            continue;
        }
        const Engine::Vector3 at = sphere->transform().position();
        if (LavaChecker::InLava(at)) {
            continue;
        }
        const float distance = Engine::Vector3::Distance(position, at);
        if (!best || distance < bestDistance) {
            best = sphere;
            bestDistance = distance;
        }
    }
    return best;
}

void ManasphereSystem::Awake() {
    // With an empty list this object switches itself off before filling the instance slot, so it
    // never becomes the system the spheres wait for.
    if (_resetManaSphereListTime.empty()) {
        gameObject().SetActive(false);
        return;
    }
    *_instance = this;
    StartCoroutine(Schedule());
}

void ManasphereSystem::OnDestroy() {
    if (_instance->Get() == this) {
        *_instance = nullptr;
    }
    StopAllCoroutines();
}

// Both lambdas and the moment live in the coroutine's frame, so the references held by the waits
// remain valid across each suspension. Changing the moment re-aims the same wait.
Engine::Task<> ManasphereSystem::Schedule() {
    const auto inProgress = [] {
        const GameSession* session = GameSession::Instance();
        return session && session->State.Get() == GameSessionState::InProgress;
    };
    const auto elapsed = [] {
        const GameSession* session = GameSession::Instance();
        const GameMode* mode = session ? session->GetGameMode() : nullptr;
        // Counts up from a clock that runs down: a duration of 600 with 535 remaining gives 65
        // elapsed, which makes a listed moment of 60 due. Without a mode it reads zero, so a
        // moment of zero or later is not due.
        return mode ? mode->FullGameDuration() - session->RemainGameDuration.Get() : 0.0F;
    };
    // Five seconds after the listed moment; a match that stops running ends the wait too. One wait, made with the
    // scene, serves every moment: a moment's wait allocates nothing in the fight.
    float moment = 0;
    Engine::WaitUntil due([&] { return moment <= elapsed() - 5.0F || !inProgress(); });
    Engine::WaitUntil exists([] { return GameSession::Instance() != nullptr; });
    co_await exists;
    Engine::WaitUntil started(inProgress);
    co_await started;
    // This class is no network behaviour, so it asks the session which side it is on, and can do
    // so only after the waits above.
    if (!GameSession::Instance()->isServer()) {
        co_return;
    }
    // The list must ascend: an entry no greater than the one before it is due at once.
    while (_resetCounter < static_cast<std::int32_t>(_resetManaSphereListTime.size()) && inProgress()) {
        moment = _resetManaSphereListTime[static_cast<std::size_t>(_resetCounter)];
        co_await due;
        // The wait also ends when the match stops, and that must not cause a reset.
        if (!inProgress()) {
            break;
        }
        OnResetManaspheres.Invoke();
        // Raised after the event, so listeners of the first reset still read a counter of 0.
        ++_resetCounter;
    }
    gameObject().SetActive(false);
}

// Draws positions without repeats from a copy, leaving the configured list whole for the warning.
// Asking for 5 spheres with 3 positions spawns three, then logs and stops.
void ManasphereZone::OnStartServer() {
    Engine::NetworkServer* server = netIdentity()->server();
    std::vector<Engine::Vector3> free = _spherePositions;
    for (std::int32_t i = 0; i < _sphereCount; ++i) {
        if (free.empty()) {
            KLogger::LogWarning("[ManasphereZone] " + std::to_string(_sphereCount) + " spheres asked for but only " +
                                std::to_string(_spherePositions.size()) + " positions");
            return;
        }
        Engine::GameObject* object = Engine::Object::Instantiate(_sphereModel);
        if (!object) {
            return;
        }
        // The upper bound has to be exclusive: with 3 positions left the index must lie in 0 to 2.
        const auto index = static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(free.size())));
        const Engine::Vector3 offset = free[index];
        free.erase(free.begin() + static_cast<std::ptrdiff_t>(index));
        const Engine::Vector3 origin = transform().position();
        // Placed before spawning, so that every client receives it where the server has it.
        object->transform().setPosition({origin.x + offset.x, offset.y, origin.z + offset.z});
        server->Spawn(*object);
    }
}

} // namespace VT
