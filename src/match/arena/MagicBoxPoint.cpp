/*
 * Runs timed capture areas and the spawner that recycles them. The spawner waits for the level and
 * the match, draws its delays up front and then chains them: a placed box is captured, released
 * after a pause, returned to the pool, and only then does the next delay start. PlaceAt must come
 * before Spawn, which makes the area live where the box stands. Capture is decided in the server's
 * Update; clients get two synchronised fields for lasting state and calls for passing effects.
 */
#include "match/arena/MagicBoxPoint.h"

#include "core/util/CommonExtensions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"
#include "engine/physics/Collider.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "match/arena/LavaChecker.h"
#include "match/arena/LevelConfigurator.h"
#include "match/arena/SuperabilityActivator.h"
#include "match/arena/detail/ObjectiveConfig.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/Team.h"

#include <algorithm>

namespace VT {

// The capture flag, block flag, timer and player list are not synchronised, so on a remote client
// Captured() and Blocked() stay false and only the progress and the position are meaningful.
VT_NETWORK_DESCRIBE(MagicBoxPoint, Engine::NetworkBehaviour) {
    t.SyncVar("_captureProgress", &MagicBoxPoint::_captureProgress);
    t.SyncVar("_position", &MagicBoxPoint::_position).Hook(&MagicBoxPoint::OnPositionChanged);
    t.ClientRpc("RpcSetViewRadius", &MagicBoxPoint::RpcSetViewRadius);
    t.ClientRpc("RpcSetEnable", &MagicBoxPoint::RpcSetEnable);
    t.ClientRpc("RpcInvokeOnCapture", &MagicBoxPoint::RpcInvokeOnCapture);
}

void MagicBoxPoint::Awake() {
    _collider = GetComponent<Engine::SphereCollider>();
    if (!_collider) {
        _collider = gameObject().AddComponent<Engine::SphereCollider>();
    }
    _collider->setIsTrigger(true);
    _collider->setRadius(_captureRadius);
    // Live only while the box is out and not yet captured.
    SetAreaLive(false);
}

// A client applies the position it received with the object by hand, so the transform is right
// even if the hook has not run for that first value.
void MagicBoxPoint::Start() {
    if (!isServer()) {
        OnPositionChanged(_position);
    }
}

void MagicBoxPoint::OnDestroy() {
    OnLifeCycleRelease.Clear();
    OnPlayerCapture.Clear();
}

// Switching the area off also forgets who stood in it, so a recycled box does not begin with
// players, or a block, left over from its last placing.
void MagicBoxPoint::SetAreaLive(bool live) {
    if (!live) {
        _players.clear();
        _block = false;
    }
    if (Engine::SphereCollider* collider = _collider.Get()) {
        collider->setEnabled(live);
    }
}

bool MagicBoxPoint::IsLive() const {
    const Engine::SphereCollider* collider = _collider.Get();
    return collider && collider->enabled();
}

void MagicBoxPoint::OnPositionChanged(Engine::Vector3 position) {
    transform().setPosition(position);
    // The hook takes the layer's store.
    _position = position;
}

// CreateBox calls this after the network spawn, so that the radius call goes out for an object
// clients can already know. The radius is stored as well as applied, because Awake sizes the
// collider from the stored value.
void MagicBoxPoint::Initialize(float radius, float duration) {
    _captureRadius = radius;
    _captureDuration = duration;
    if (Engine::SphereCollider* collider = _collider.Get()) {
        collider->setRadius(radius);
    }
    _position = transform().position();
    SendRpc(&MagicBoxPoint::RpcSetViewRadius, radius);
    _onInitialize.Invoke();
}

// Moves the server's own transform and writes the synchronised field, whose hook moves the box on
// clients. Setting only one of them would leave the two sides apart.
void MagicBoxPoint::PlaceAt(const Engine::Vector3& position) {
    transform().setPosition(position);
    _position = position;
}

// Clears everything the previous capture left behind, since the same box is used again. Without
// the reset of _captured, Update would return at once and a reused box could never be taken.
void MagicBoxPoint::Spawn() {
    _block = false;
    _captured = false;
    _timer = 0;
    _captureProgress = 0;
    SetAreaLive(true);
    SendRpc(&MagicBoxPoint::RpcSetEnable, true);
}

void MagicBoxPoint::InvokeDestroy() {
    OnLifeCycleRelease.Invoke(this);
}

// Players are looked up in the parents of the collider, so several colliders of one avatar lead to
// the same Player; the search keeps that player listed once. The order of entry matters, because
// the front of the list gets the reward.
void MagicBoxPoint::OnTriggerEnter(Engine::Collider& other) {
    auto* player = other.gameObject().GetComponentInParent<Player>();
    if (!player || std::find(_players.begin(), _players.end(), Engine::Ref<Player>(player)) != _players.end()) {
        return;
    }
    _players.emplace_back(player);
    RecomputeBlock();
}

void MagicBoxPoint::OnTriggerExit(Engine::Collider& other) {
    auto* player = other.gameObject().GetComponentInParent<Player>();
    if (!player) {
        return;
    }
    std::erase_if(_players, [player](const Engine::Ref<Player>& listed) { return !listed || listed.Get() == player; });
    RecomputeBlock();
}

// Collects the distinct teams of the listed players: two players of team 1 give a set of one and
// no block, while adding one of team 2 gives two and halts the capture.
void MagicBoxPoint::RecomputeBlock() {
    _teamBuffer.clear();
    for (const Engine::Ref<Player>& player : _players) {
        if (player) {
            _teamBuffer.insert(Team::ByPlayer(player->netId()));
        }
    }
    _block = _teamBuffer.size() > 1;
}

// A block or an empty area only pauses the capture: the timer is not reset, so progress resumes
// where it stopped. With a duration of 10, 2.5 seconds of presence give 0.25.
void MagicBoxPoint::Update() {
    if (!isServer() || _block || _captured) {
        return;
    }
    // Players destroyed while inside are dropped first, so that the front entry used below is a
    // living one.
    std::erase_if(_players, [](const Engine::Ref<Player>& player) { return !player; });
    if (_players.empty()) {
        return;
    }
    _timer += Engine::Time::deltaTime();
    _captureProgress = std::clamp(_timer / _captureDuration, 0.0F, 1.0F);
    if (!CommonExtensions::Approximately(_captureProgress, 1.0F)) {
        return;
    }
    _captured = true;
    // The winner must be read before SetAreaLive(false), which empties the list.
    Player* first = _players.front().Get();
    SetAreaLive(false);
    OnPlayerCapture.Invoke(first);
    StartCoroutine(DestroyLater());
    SendRpc(&MagicBoxPoint::RpcInvokeOnCapture);
    SendRpc(&MagicBoxPoint::RpcSetEnable, false);
}

// Runs on server and clients alike, so views are fed from the synchronised progress every frame,
// even when it has not changed.
void MagicBoxPoint::LateUpdate() {
    _onProgressChange.Invoke(_captureProgress);
}

// Nothing is destroyed here: after the delay the release event hands the box back to its spawner
// for reuse.
Engine::Task<> MagicBoxPoint::DestroyLater() {
    co_await Engine::WaitForSeconds(_destroyDelay);
    InvokeDestroy();
}

void MagicBoxPoint::RpcSetViewRadius(float radius) {
    _onScaleChange.Invoke({radius, radius, radius});
}

void MagicBoxPoint::RpcSetEnable(bool enable) {
    if (enable) {
        _onEnable.Invoke();
    } else {
        _onDisable.Invoke();
    }
}

void MagicBoxPoint::RpcInvokeOnCapture() {
    _onCapture.Invoke();
}

VT_NETWORK_DESCRIBE(MagicBoxPointSpawner, Engine::NetworkBehaviour) {}

void MagicBoxPointSpawner::Start() {
    if (isServer()) {
        StartCoroutine(StartUp());
    }
}

// The two waits come in order: the level must be configured, then the match in progress, before
// the mode's settings are read. A mode without magic boxes disables the spawner.
Engine::Task<> MagicBoxPointSpawner::StartUp() {
    Engine::WaitUntil configured([] {
        const LevelConfigurator* level = LevelConfigurator::Instance();
        return level && level->IsConfigurated();
    });
    co_await configured;
    Engine::WaitUntil inProgress([] {
        const GameSession* session = GameSession::Instance();
        return session && session->State.Get() == GameSessionState::InProgress;
    });
    co_await inProgress;
    const auto settings = Detail::EnabledMagicBoxes(GameSession::Instance()->LocalGameModeType.Get());
    if (!settings) {
        setEnabled(false);
        co_return;
    }
    _radius = settings->CaptureRadius;
    _duration = settings->CaptureDuration;
    // Every delay is drawn now, so the length of the queue fixes how many boxes the match will
    // place. Equal bounds such as 20 and 20 skip the draw and give 20.
    for (const auto& [min, max] : settings->SpawnTime) {
        _spawnQueue.push_back(static_cast<float>(min == max ? min : Engine::Random::Range(min, max)));
    }
    for (int i = 0; i < POOL_COUNT; ++i) {
        if (MagicBoxPoint* box = CreateBox()) {
            _points.emplace_back(box);
        }
    }
    if (!_spawnQueue.empty()) {
        const float delay = _spawnQueue.front();
        _spawnQueue.pop_front();
        StartCoroutine(PlaceAfter(delay));
    }
}

MagicBoxPoint* MagicBoxPointSpawner::CreateBox() {
    Engine::GameObject* object =
        Engine::Object::Instantiate(BoxTemplate, transform().position(), Engine::Quaternion::identity);
    MagicBoxPoint* box = object ? object->GetComponent<MagicBoxPoint>() : nullptr;
    if (!box) {
        return nullptr;
    }
    // Subscribed once per box, at creation; a box coming back from the pool keeps these handlers.
    box->OnLifeCycleRelease.Subscribe({this, &MagicBoxPointSpawner::OnRelease});
    box->OnPlayerCapture.Subscribe({this, &MagicBoxPointSpawner::OnCapture});
    if (Engine::NetworkServer* server = netIdentity() ? netIdentity()->server() : nullptr) {
        server->Spawn(*object);
    }
    box->Initialize(_radius, _duration);
    return box;
}

Engine::Task<> MagicBoxPointSpawner::PlaceAfter(float delay) {
    co_await Engine::WaitForSeconds(delay);
    MagicBoxPoint* box = nullptr;
    // Pooled boxes may have been destroyed meanwhile, so empty references are skipped; if none is
    // left a new box is created.
    while (!box && !_points.empty()) {
        box = _points.front().Get();
        _points.pop_front();
    }
    if (!box) {
        box = CreateBox();
    }
    if (!box) {
        co_return;
    }
    const LavaChecker* checker = LavaChecker::Instance();
    const LevelConfigurator* level = LevelConfigurator::Instance();
    // The lava's current radius is preferred to the level's full one. A margin of 1 is kept from
    // the edge: radius 10 places the box within 9 of the centre, and radius 0.5 places it at the
    // centre.
    const float safe = checker ? checker->Radius() : (level ? level->Radius : 0.0F);
    const Engine::Vector2 point = Engine::Random::insideUnitCircle() * std::max(safe - 1.0F, 0.0F);
    const Engine::Vector3 centre = LevelConfigurator::Centre();
    box->PlaceAt(Engine::Vector3{point.x, 0.5F, point.y} + centre);
    box->Spawn();
    ++_activePointAmount;
}

// The next delay starts only when the last active box is back, so it counts from the release, not
// from the capture.
void MagicBoxPointSpawner::OnRelease(MagicBoxPoint* box) {
    _points.emplace_back(box);
    --_activePointAmount;
    if (_activePointAmount == 0 && !_spawnQueue.empty()) {
        const float delay = _spawnQueue.front();
        _spawnQueue.pop_front();
        StartCoroutine(PlaceAfter(delay));
    }
}

void MagicBoxPointSpawner::OnCapture(Player* player) {
    if (!player) {
        return;
    }
    if (auto* activator = player->GetComponent<SuperabilityActivator>()) {
        activator->Activate.Invoke("");
    }
}

} // namespace VT
