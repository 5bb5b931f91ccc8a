#include "match/arena/Airdrop.h"

#include "core/lifetime/ResetUtility.h"
#include "data/records/ArenaRecords.h"
#include "data/records/RecordsRegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "match/arena/LevelConfigurator.h"
#include "match/arena/PlayerForceController.h"
#include "match/arena/SuperabilityActivator.h"
#include "match/arena/detail/ObjectiveConfig.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/damage/DamageAgent.h"
#include "match/session/damage/PlayerRespawn.h"

#include <algorithm>

namespace VT {

namespace {

using Engine::RigidbodyConstraints;

// A clamped look-up: past the end the last entry, an empty or missing list zero.
template <class T> T Clamped(const std::optional<std::vector<T>>& list, std::int32_t index) {
    if (!list || list->empty()) {
        return T{};
    }
    return (*list)[static_cast<std::size_t>(
        std::clamp<std::int32_t>(index, 0, static_cast<std::int32_t>(list->size()) - 1))];
}

float Between(const Engine::Vector2& range) {
    return Engine::Random::Range(std::min(range.x, range.y), std::max(range.x, range.y));
}

} // namespace

Engine::PerWorld<Airdrop::BoxEvent> Airdrop::_onStartSpawn =
    ResetUtility::Register<Airdrop, Airdrop::BoxEvent>("OnStartSpawn");
Engine::PerWorld<Airdrop::BoxEvent> Airdrop::_onEndSpawn =
    ResetUtility::Register<Airdrop, Airdrop::BoxEvent>("OnEndSpawn");
Engine::PerWorld<Airdrop::BoxEvent> Airdrop::_onDestroyEvent =
    ResetUtility::Register<Airdrop, Airdrop::BoxEvent>("OnDestroyEvent");
Engine::PerWorld<Airdrop::BoxEvent> Airdrop::_onCreated =
    ResetUtility::Register<Airdrop, Airdrop::BoxEvent>("OnCreated");
Engine::PerWorld<std::vector<Engine::Ref<Airdrop>>> Airdrop::_airdrops =
    ResetUtility::Register<Airdrop, std::vector<Engine::Ref<Airdrop>>>("Airdrops");

VT_DESCRIBE(Airdrop) {
    t.Field<&Airdrop::_onStartSpawn>("OnStartSpawn").Private();
    t.Field<&Airdrop::_onEndSpawn>("OnEndSpawn").Private();
    t.Field<&Airdrop::_onDestroyEvent>("OnDestroyEvent").Private();
    t.Field<&Airdrop::_onCreated>("OnCreated").Private();
    t.Field<&Airdrop::_airdrops>("Airdrops").Private();
}

VT_NETWORK_DESCRIBE(Airdrop, Engine::NetworkBehaviour) {
    t.SyncVar("SpawnDuration", &Airdrop::SpawnDuration);
    t.SyncVar("_spawned", &Airdrop::_spawned);
    t.SyncVar("_died", &Airdrop::_died);
    t.SyncVar("_spawnReleased", &Airdrop::_spawnReleased);
    t.SyncVar("_destinationReached", &Airdrop::_destinationReached);
    t.SyncVar("_index", &Airdrop::_index);
    t.ClientRpc("RpcSpawn", &Airdrop::RpcSpawn);
    t.ClientRpc("RpcSpawnRelease", &Airdrop::RpcSpawnRelease);
    t.ClientRpc("RpcTurnOff", &Airdrop::RpcTurnOff);
}

void Airdrop::Awake() {
    _damageAgent = GetComponent<Gameplay::Model::DamageAgent>();
    if (auto* force = GetComponent<PlayerForceController>()) {
        force->IsAirdrop = true;
    }
}

bool Airdrop::ReadyToCapture() const {
    const Gameplay::Model::DamageAgent* agent = _damageAgent.Get();
    return _destinationReached.Get() && agent && agent->IsAlive();
}

void Airdrop::Freeze(RigidbodyConstraints constraints) {
    if (auto* body = GetComponent<Engine::Rigidbody>()) {
        body->setConstraints(constraints);
    }
}

void Airdrop::Start() {
    Gameplay::Model::DamageAgent* agent = _damageAgent.Get();
    if (agent) {
        agent->OnDied.Subscribe({this, &Airdrop::Died});
    }
    if (isServer() && agent) {
        agent->IsGodlike = true;
        agent->Alive = false;
    }
    OnCreated().Invoke(this);
    Airdrops().emplace_back(this);
    if (auto* body = GetComponent<Engine::Rigidbody>()) {
        _constraints = body->constraints();
    }
    Freeze(RigidbodyConstraints::FreezeAll);
    if (isServer()) {
        return;
    }
    // A late joiner replays the state it received.
    if (_died.Get()) {
        return;
    }
    if (_spawnReleased.Get()) {
        Land();
    } else if (_spawned.Get()) {
        OnStartSpawn().Invoke(this);
        OnSpawnInitiate.Invoke(transform().position());
    }
}

void Airdrop::OnDestroy() {
    std::erase_if(Airdrops(), [this](const Engine::Ref<Airdrop>& box) { return !box || box.Get() == this; });
    // Only this box's own subscriptions: the class-wide events belong to the match and are reset with it.
    if (Gameplay::Model::DamageAgent* agent = _damageAgent.Get()) {
        agent->OnDied.Unsubscribe({this, &Airdrop::Died});
    }
}

void Airdrop::Spawn(std::int32_t healthPoints, std::int32_t index) {
    Engine::Vector3 point =
        LevelConfigurator::Centre() + Engine::Vector3{static_cast<float>(Engine::Random::Range(-3, 3)), 0,
                                                      static_cast<float>(Engine::Random::Range(-3, 3))};
    Engine::Vector3 safe;
    if (Gameplay::Model::SafeSpawnCalculator::CalculateSafeSpawnPosition(_targetYPosition, _boxcastSize, _raycastLayers,
                                                                         safe)) {
        point = safe;
    }
    if (Gameplay::Model::DamageAgent* agent = _damageAgent.Get()) {
        agent->FullHealth = healthPoints;
        agent->RemainHealth = healthPoints;
        agent->IsGodlike = true;
    }
    _index = index;
    _died = false;
    _spawnReleased = false;
    StartDescent(point);
    SendRpc(&Airdrop::RpcSpawn, point);
}

void Airdrop::StartDescent(const Engine::Vector3& position) {
    _spawned = true;
    _destinationReached = false;
    _elapsedTime = 0;
    transform().setPosition(position);
    if (auto* body = GetComponent<Engine::Rigidbody>()) {
        body->setPosition(position);
    }
    Freeze(RigidbodyConstraints::FreezePositionY);
    OnStartSpawn().Invoke(this);
    OnSpawnInitiate.Invoke(position);
}

void Airdrop::RpcSpawn(Engine::Vector3 position) {
    if (isServer()) {
        return;
    }
    StartDescent(position);
}

void Airdrop::Update() {
    if (!_spawned.Get()) {
        return;
    }
    const float deltaTime = Engine::Time::deltaTime();
    FlyTempest(deltaTime);
    if (!_died.Get()) {
        _elapsedTime += deltaTime;
    }
    if (isServer() && !_died.Get() && _elapsedTime >= SpawnDuration.Get() && !_destinationReached.Get()) {
        Land();
        SendRpc(&Airdrop::RpcSpawnRelease);
        if (Gameplay::Model::DamageAgent* agent = _damageAgent.Get()) {
            if (!agent->IsAlive()) {
                agent->Spawn();
            }
            agent->IsGodlike = false;
        }
    }
}

void Airdrop::Land() {
    _destinationReached = true;
    Freeze(_constraints);
    OnEndSpawn().Invoke(this);
    OnDestinationReached.Invoke();
    _spawnReleased = true;
}

void Airdrop::RpcSpawnRelease() {
    if (!isServer()) {
        Land();
    }
}

void Airdrop::Died(const Gameplay::Model::DeathData& data) {
    _died = true;
    OnDestroyEvent().Invoke(this);
    OnDestroyAirdrop.Invoke();
    if (isServer()) {
        if (Gameplay::Model::DamageAgent* agent = _damageAgent.Get()) {
            agent->IsGodlike = true;
        }
        StartCoroutine(Sink());
    }
    if (Player* attacker = Player::GetPlayerByNetID(data.AttackerId)) {
        if (Engine::GameObject* tempest = _tempestTransition.Get()) {
            tempest->SetActive(true);
        }
        _tempestFly = true;
        _target = &attacker->gameObject();
        _attackerId = data.AttackerId;
        OnTempestDestinationBegin.Invoke();
    }
    Freeze(RigidbodyConstraints::FreezeAll);
}

void Airdrop::FlyTempest(float deltaTime) {
    if (!_tempestFly) {
        return;
    }
    Engine::GameObject* target = _target.Get();
    Engine::GameObject* tempest = _tempestTransition.Get();
    if (target && tempest) {
        const Engine::Vector3 goal = target->transform().position();
        const Engine::Vector3 next =
            Engine::Vector3::MoveTowards(tempest->transform().position(), goal, TempestSpeed * deltaTime);
        tempest->transform().setPosition(next);
        if ((goal - next).magnitude() >= 0.1F) {
            return;
        }
    }
    _tempestFly = false;
    if (isServer() && target) {
        if (auto* activator = target->GetComponent<SuperabilityActivator>()) {
            activator->Activate.Invoke("");
        }
    }
    OnTempestDestinationReached.Invoke();
    if (tempest) {
        tempest->SetActive(false);
        tempest->transform().setLocalPosition({});
    }
}

Engine::Task<> Airdrop::Sink() {
    if (auto* body = GetComponent<Engine::Rigidbody>()) {
        body->setVelocity({});
    }
    co_await Engine::WaitForSeconds(_disableDelay);
    const Engine::Vector3 target = transform().position() - Engine::Vector3{0, 2, 0};
    while ((transform().position() - target).magnitude() > 0.1F) {
        transform().setPosition(
            Engine::Vector3::MoveTowards(transform().position(), target, _fallSpeed * Engine::Time::deltaTime()));
        co_await Engine::NextFrame();
    }
    OnDisableGameObject.Invoke(this);
    SendRpc(&Airdrop::RpcTurnOff);
}

void Airdrop::RpcTurnOff() {
    if (!isServer()) {
        OnDisableGameObject.Invoke(this);
    }
}

void PushOnDrop::Awake() {
    _airdrop = GetComponent<Airdrop>();
    if (Airdrop* airdrop = _airdrop.Get()) {
        airdrop->OnDestinationReached.Subscribe({this, &PushOnDrop::Push});
    }
}

void PushOnDrop::OnDestroy() {
    if (Airdrop* airdrop = _airdrop.Get()) {
        airdrop->OnDestinationReached.Unsubscribe({this, &PushOnDrop::Push});
    }
}

void PushOnDrop::Push() {
    Airdrop* airdrop = _airdrop.Get();
    GameSession* session = GameSession::Instance();
    if (!airdrop || !airdrop->isServer() || !session) {
        return;
    }
    const Engine::Vector3 here = transform().position();
    // Walks the players in place: a list of the living would be an allocation at each landing.
    for (SessionAvatar* avatar : session->SessionPlayers().AllPlayers()) {
        if (!avatar->IsAlive()) {
            continue;
        }
        const Engine::Vector3 away = avatar->transform().position() - here;
        if (away.magnitude() > _radius) {
            continue;
        }
        if (auto* force = avatar->GetComponent<PlayerForceController>()) {
            force->AddImpulseOnServer(away.normalized() * _force, "");
        }
    }
}

Engine::PerWorld<Engine::Ref<AirdropSpawner>> AirdropSpawner::_instance =
    ResetUtility::Register<AirdropSpawner, Engine::Ref<AirdropSpawner>>("Instance");

VT_DESCRIBE(AirdropSpawner) {
    t.Field<&AirdropSpawner::_instance>("Instance").Private();
}

VT_NETWORK_DESCRIBE(AirdropSpawner, Engine::NetworkBehaviour) {
    t.SyncVar("DelayTimer", &AirdropSpawner::DelayTimer);
    t.ClientRpc("RpcUpdateSpawnDelay", &AirdropSpawner::RpcUpdateSpawnDelay);
    t.ClientRpc("RpcAirdropSpawned", &AirdropSpawner::RpcAirdropSpawned);
}

void AirdropSpawner::Awake() {
    *_instance = this;
}

void AirdropSpawner::OnDestroy() {
    if (_instance->Get() == this) {
        *_instance = nullptr;
    }
}

void AirdropSpawner::Start() {
    StartCoroutine(StartUp());
}

Engine::Task<> AirdropSpawner::StartUp() {
    Engine::WaitUntil session([] { return GameSession::Instance() != nullptr; });
    co_await session;
    if (!isServer()) {
        co_return;
    }
    if (!Detail::AirdropsEnabled(GameSession::Instance()->LocalGameModeType.Get())) {
        gameObject().SetActive(false);
        co_return;
    }
    data = RecordsRegistryData::AirdropData();
    if (!data) {
        data = std::make_shared<DataContainers::AirdropData>();
    }
    INITIAL_DELAY = Between(data->InitialDelayRange);
    COUNT_LIMIT = data->CountLimit;
    for (int i = 0; i < POOL_COUNT; ++i) {
        if (Airdrop* box = CreateBox()) {
            _airdrops.emplace_back(box);
        }
    }
    _initialized = true;
    StartCoroutine(Schedule(INITIAL_DELAY));
}

void AirdropSpawner::Update() {
    const GameSession* session = GameSession::Instance();
    if (!isServer() || !_initialized || !session || session->State.Get() != GameSessionState::InProgress) {
        return;
    }
    const float deltaTime = Engine::Time::deltaTime();
    _elapsedTime += deltaTime;
    DelayTimer = DelayTimer.Get() - deltaTime;
    const auto settings = data->Setting ? static_cast<std::int32_t>(data->Setting->size()) : 0;
    if (INITIAL_DELAY <= _elapsedTime && _elapsedTime < data->SpawnTimeLimit && _currentCount < COUNT_LIMIT &&
        _currentIndex < settings) {
        StartCoroutine(Schedule(0));
    }
}

Engine::Task<> AirdropSpawner::Schedule(float extraDelay) {
    const DataContainers::AirdropSetting setting = Clamped(data->Setting, _currentIndex);
    DelayTimer = Between(setting.TimeRange) + extraDelay;
    // Taken at once, so one frame never starts two tasks for one free place.
    ++_currentCount;
    if (_elapsedTime + DelayTimer.Get() > data->SpawnTimeLimit) {
        co_return;
    }
    SendRpc(&AirdropSpawner::RpcUpdateSpawnDelay, DelayTimer.Get());
    co_await Engine::WaitForSeconds(DelayTimer.Get());
    SpawnOne();
    ++_currentIndex;
}

void AirdropSpawner::SpawnAirdropCheat(const std::string& /*id*/) {
    if (isServer() && data) {
        SpawnOne();
    }
}

void AirdropSpawner::SpawnOne() {
    Airdrop* box = nullptr;
    while (!box && !_airdrops.empty()) {
        box = _airdrops.front().Get();
        _airdrops.pop_front();
    }
    if (!box) {
        box = CreateBox();
    }
    if (!box) {
        return;
    }
    GameSession* session = GameSession::Instance();
    box->SpawnDuration = Clamped(data->Setting, _currentIndex).FallTime;
    const std::int32_t healthPoints = Clamped(data->HealthPoints, session ? session->GetAverageLevel() : 0);
    const std::int32_t league = session ? Detail::LeagueIndex(session->GetAverageRating()) : 0;
    if (auto* body = box->GetComponent<Engine::Rigidbody>()) {
        body->setMass(Clamped(data->Weights, league));
    }
    box->Spawn(healthPoints, _currentIndex);
    SendRpc(&AirdropSpawner::RpcAirdropSpawned, box->netId(), static_cast<float>(_currentIndex));
    OnAirdropSpawned.Invoke(box);
}

Airdrop* AirdropSpawner::CreateBox() {
    Engine::GameObject* object =
        Engine::Object::Instantiate(BoxTemplate, transform().position(), Engine::Quaternion::identity);
    Airdrop* box = object ? object->GetComponent<Airdrop>() : nullptr;
    if (!box) {
        return nullptr;
    }
    const Engine::Ref<AirdropSpawner> self(this);
    box->OnDisableGameObject.Subscribe([self](Airdrop* released) {
        if (AirdropSpawner* spawner = self.Get()) {
            spawner->_airdrops.emplace_back(released);
        }
    });
    box->OnDestroyAirdrop.Subscribe([self] {
        if (AirdropSpawner* spawner = self.Get()) {
            --spawner->_currentCount;
        }
    });
    if (Engine::NetworkServer* server = netIdentity() ? netIdentity()->server() : nullptr) {
        server->Spawn(*object);
    }
    return box;
}

void AirdropSpawner::RpcUpdateSpawnDelay(float delay) {
    OnDelayTimerActivate.Invoke(delay);
}

void AirdropSpawner::RpcAirdropSpawned(std::uint32_t boxId, float /*index*/) {
    if (isServer()) {
        return;
    }
    for (const Engine::Ref<Airdrop>& box : Airdrop::Airdrops()) {
        if (box && box->netId() == boxId) {
            OnAirdropSpawned.Invoke(box.Get());
            return;
        }
    }
}

} // namespace VT
