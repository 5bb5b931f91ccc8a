/*
 * Feeds the battle music's parameters from a running match and decides when that music changes.
 * BattleMusicParams waits for the session, the rings and the local avatar, then drives four parts
 * for intensity, player count, health and overtime, which are constructed, initialised and
 * synchronised in that order. Ring, damage and death events then reach the parts, which write
 * through AdaptiveMusicSystem's static functions. BattleMusicChanger works beside it: it picks the
 * map's event, opens it after the match starts and silences it on a win, a death or a switch to
 * viewer. Delayed writes run as coroutines on the owning component, so they end with it.
 */
#include "platform/music/BattleMusicParams.h"

#include "core/lifetime/ResetUtility.h"
#include "data/records/GameModeType.h"
#include "data/records/MapRecords.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "match/arena/LevelConfigurator.h"
#include "match/arena/RingHexSystemModel.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/PlayerController.h"
#include "match/session/damage/DamageAgent.h"
#include "match/spells/LinkContainer.h"
#include "platform/music/AdaptiveMusicSystem.h"

#include <algorithm>
#include <cstdlib>

namespace VT {

namespace {

using Gameplay::Model::DamageAgent;

float ClampPlayers(float count) {
    return std::clamp(count, PlayersCountParamameter::Min, PlayersCountParamameter::Max);
}

using ::VT::Gameplay::Model::AgentOf;

// Gives null when the container is missing, its link is unset or the linked object has another
// type, which lets the start-up coroutines poll it as their wait condition.
RingHexSystemModel* LinkedRings() {
    Gameplay::LinkContainer* links = Gameplay::LinkContainer::Instance();
    return links ? dynamic_cast<RingHexSystemModel*>(links->RingHexSystemModel.Get()) : nullptr;
}

} // namespace

// ---- Intensity

void IntensityParamater::Initialize() {
    AdaptiveMusicSystem::SetIntensity(0);
}

// Catches up when the component starts in the middle of a fight. It takes the last pair of the
// current circle and ignores the times: for pairs (0, 0.3) and (10, 0.8) it writes 0.8 at once.
// Without a plan or pairs it writes 0.
void IntensityParamater::Synchronize() {
    if (!_owner.IsInProgress()) {
        return;
    }
    float intensity = 0;
    if (const DataContainers::IntensityByCircle* plan = _owner.IntensityPlan()) {
        const auto pairs = plan->GetIntensity(_owner.CurrentCircle());
        if (!pairs.empty()) {
            intensity = pairs.back().second;
        }
    }
    AdaptiveMusicSystem::SetIntensity(intensity);
}

void IntensityParamater::OnTimerGroundFall() {
    const DataContainers::IntensityByCircle* plan = _owner.IntensityPlan();
    if (!plan) {
        return;
    }
    // The pairs' own times count from the notice; the remaining time it carries is not used.
    for (auto [remainTime, intensity] : plan->GetIntensity(_owner.CurrentCircle())) {
        _owner.After(remainTime, [intensity] { AdaptiveMusicSystem::SetIntensity(intensity); });
    }
}

// ---- Players on the map

PlayersCountParamameter::PlayersCountParamameter(BattleMusicParams& owner) : _owner(owner) {
    // The parameter stands at its highest until Synchronize writes a count.
    AdaptiveMusicSystem::SetAlivePlayers(Max);
}

// A duel counts knock-downs player by player, while other modes listen to one shared death event
// and recount. The duel's agents are remembered so that Dispose detaches from the same ones, even
// if the session's player list has changed by then. A duel without a session subscribes to
// nothing.
void PlayersCountParamameter::Initialize() {
    GameSession* session = _owner.Session();
    _duel = GameModeType::IsDuel(_owner.GameModeType());
    if (_duel && session) {
        for (SessionAvatar* avatar : session->SessionPlayers().AllPlayers()) {
            if (DamageAgent* agent = AgentOf(dynamic_cast<Player*>(avatar))) {
                agent->OnKnockDown.Subscribe({this, &PlayersCountParamameter::OnKnockDown});
                _agents.emplace_back(agent);
            }
        }
    } else if (!_duel) {
        DamageAgent::OnSomeoneDied().Subscribe({this, &PlayersCountParamameter::OnSomeoneDied});
    }
    _initialized = true;
}

// Relies on _duel from Initialize. In a duel, each player already marked as resurrected takes one
// off _amount, which covers knock-downs from before the subscription: with an _amount of 7 and one
// such player, 6 goes into the clamp. A second call would subtract the same players again.
void PlayersCountParamameter::Synchronize() {
    if (!_duel) {
        WriteAliveCount();
        return;
    }
    GameSession* session = _owner.Session();
    if (!session) {
        return;
    }
    for (SessionAvatar* avatar : session->SessionPlayers().AllPlayers()) {
        const DamageAgent* agent = AgentOf(dynamic_cast<Player*>(avatar));
        if (agent && agent->HasResurrected.Get()) {
            _amount -= 1;
        }
    }
    _amount = ClampPlayers(_amount);
    AdaptiveMusicSystem::SetAlivePlayers(_amount);
}

// The flag makes a second call, or one before Initialize, do nothing. _duel still holds the value
// used when subscribing, so it leads to the matching event. Agents that no longer exist are
// skipped.
void PlayersCountParamameter::Dispose() {
    if (!_initialized) {
        return;
    }
    _initialized = false;
    for (const Engine::Ref<DamageAgent>& agent : _agents) {
        if (DamageAgent* live = agent.Get()) {
            live->OnKnockDown.Unsubscribe({this, &PlayersCountParamameter::OnKnockDown});
        }
    }
    _agents.clear();
    if (!_duel) {
        DamageAgent::OnSomeoneDied().Unsubscribe({this, &PlayersCountParamameter::OnSomeoneDied});
    }
}

// The clamped result is stored, so knock-downs at the minimum do not pile up below it.
void PlayersCountParamameter::OnKnockDown(const Gameplay::Model::DeathData&) {
    _amount = ClampPlayers(_amount - 1);
    AdaptiveMusicSystem::SetAlivePlayers(_amount);
}

void PlayersCountParamameter::OnSomeoneDied() {
    WriteAliveCount();
}

// Counts the living players afresh from the session instead of subtracting, so _amount plays no
// part outside duels.
void PlayersCountParamameter::WriteAliveCount() const {
    GameSession* session = _owner.Session();
    if (!session) {
        return;
    }
    AdaptiveMusicSystem::SetAlivePlayers(
        ClampPlayers(static_cast<float>(session->SessionPlayers().AlivePlayers().size())));
}

// ---- Health

PlayerHealthParameter::PlayerHealthParameter(BattleMusicParams& owner) : _owner(owner) {
    const DamageAgent* agent = _owner.MyAgent();
    _lastAmount = agent ? agent->FullHealth.Get() : 0;
    AdaptiveMusicSystem::SetHealth(1);
}

void PlayerHealthParameter::Initialize() {
    if (DamageAgent* agent = _owner.MyAgent()) {
        agent->HealthChangedOnClient.Subscribe({this, &PlayerHealthParameter::OnHealthChanged});
    }
}

// Writes without the threshold test and resets the baseline that OnHealthChanged compares with.
void PlayerHealthParameter::Synchronize() {
    if (const DamageAgent* agent = _owner.MyAgent()) {
        _lastAmount = agent->RemainHealth.Get();
        Write(_lastAmount, agent->FullHealth.Get());
    }
}

void PlayerHealthParameter::Dispose() {
    if (DamageAgent* agent = _owner.MyAgent()) {
        agent->HealthChangedOnClient.Unsubscribe({this, &PlayerHealthParameter::OnHealthChanged});
    }
}

void PlayerHealthParameter::OnHealthChanged(DamageAgent* agent, std::int32_t health) {
    const std::int32_t fullHealth = agent ? agent->FullHealth.Get() : 0;
    if (health == fullHealth) {
        return;
    }
    // Only a change above a twentieth of full health is written. With 1000 as full health the
    // limit is 50: a drop to 960 is skipped and leaves _lastAmount at 1000, so a further drop to
    // 930 differs by 70 and is written as 0.93. Small hits therefore add up instead of getting
    // lost. The division is in integers, so a full health below 20 gives a limit of 0.
    if (std::abs(health - _lastAmount) > fullHealth / 20) {
        _lastAmount = health;
        Write(health, fullHealth);
    }
}

void PlayerHealthParameter::Write(std::int32_t health, std::int32_t fullHealth) {
    // An avatar without full health yet has nothing to normalise by.
    if (fullHealth > 0) {
        AdaptiveMusicSystem::SetHealth(static_cast<float>(health) / static_cast<float>(fullHealth));
    }
}

// ---- Overtime

void OvertimeParamater::Initialize() {}

// If the rings have already reached the overtime circle, the state is set at once, without
// OvertimeDelay.
void OvertimeParamater::Synchronize() {
    const DataContainers::IntensityByCircle* plan = _owner.IntensityPlan();
    if (plan && _owner.CurrentCircle() >= plan->OvertimeCircle) {
        _isOvertime = true;
        AdaptiveMusicSystem::SetState(MusicPlayerState::Overtime);
    }
}

void OvertimeParamater::Dispose() {}

// Turns the ring that fell into the circle that follows it. With an OvertimeCircle of 4, the fall
// of ring 3 checks 4 and starts the delay, while ring 2 checks 3 and does nothing.
void OvertimeParamater::OnGroundFall(std::int32_t ring) {
    Check(ring + 1);
}

void OvertimeParamater::Check(std::int32_t circle) {
    const DataContainers::IntensityByCircle* plan = _owner.IntensityPlan();
    if (_isOvertime || !plan || circle < plan->OvertimeCircle) {
        return;
    }
    // _isOvertime is set when the delay ends, not when it is scheduled. The callback captures this
    // part by pointer, which relies on the timer running on the owner that also keeps the part.
    _owner.After(static_cast<float>(plan->OvertimeDelay), [this] {
        _isOvertime = true;
        AdaptiveMusicSystem::SetState(MusicPlayerState::Overtime);
    });
}

// ---- The battle parameters

void BattleMusicParams::Start() {
    StartCoroutine(StartUp());
}

// The waits cover what the parts read through the owner. The references are stored before the
// parts are made because their constructors already use them: the health part asks MyAgent for the
// full health.
Engine::Task<> BattleMusicParams::StartUp() {
    Engine::WaitUntil session([] { return GameSession::Instance() != nullptr; });
    co_await session;
    Engine::WaitUntil links([] { return Gameplay::LinkContainer::Instance() != nullptr; });
    co_await links;
    Engine::WaitUntil rings([] { return LinkedRings() != nullptr; });
    co_await rings;
    Engine::WaitUntil avatar([] { return Player::My() != nullptr; });
    co_await avatar;
    _session = GameSession::Instance();
    _rings = LinkedRings();
    _player = Player::My();

    _intensity = std::make_unique<IntensityParamater>(*this);
    _playersCount = std::make_unique<PlayersCountParamameter>(*this);
    _health = std::make_unique<PlayerHealthParameter>(*this);
    _overtime = std::make_unique<OvertimeParamater>(*this);
    _rings->EventOnTimerGroundFallSetValue.Subscribe({this, &BattleMusicParams::OnTimerGroundFallSetValue});
    // Initialize has to come before Synchronize: the intensity part's Initialize writes 0 and
    // would wipe a synchronised value, and the player count's sets the _duel flag that its
    // Synchronize reads. No co_await stands in between, so the coroutine does not yield halfway.
    _intensity->Initialize();
    _playersCount->Initialize();
    _health->Initialize();
    _rings->EventOnGroundFallOnClient.Subscribe({this, &BattleMusicParams::OnGroundFallOnClient});
    _overtime->Initialize();
    _intensity->Synchronize();
    _playersCount->Synchronize();
    _health->Synchronize();
    _overtime->Synchronize();

    // Also ends when the session is gone, so the task does not wait for a match that no longer
    // exists.
    Engine::WaitUntil fight([this] {
        GameSession* live = _session.Get();
        return !live || live->State.Get() >= GameSessionState::InProgress;
    });
    co_await fight;
    if (Sounds.PlayAmbient) {
        Sounds.PlayAmbient();
    }
}

void BattleMusicParams::OnDestroy() {
    // Its timers stop with it (tasks end with their object); the subscriptions go here.
    if (RingHexSystemModel* rings = _rings.Get()) {
        rings->EventOnTimerGroundFallSetValue.Unsubscribe({this, &BattleMusicParams::OnTimerGroundFallSetValue});
        rings->EventOnGroundFallOnClient.Unsubscribe({this, &BattleMusicParams::OnGroundFallOnClient});
    }
    // The parts are null if the object goes before StartUp has passed its waits. Intensity has no
    // step here because it subscribes to nothing itself.
    if (_playersCount) {
        _playersCount->Dispose();
    }
    if (_health) {
        _health->Dispose();
    }
    if (_overtime) {
        _overtime->Dispose();
    }
}

// Skips the circle check and the delay and leaves _isOvertime as it is. A ring timer that fires
// later asks for Overtime again, which ApplyState ignores while that is still the state.
void BattleMusicParams::SuddenDeath() {
    AdaptiveMusicSystem::SetState(MusicPlayerState::Overtime);
}

void BattleMusicParams::OnTimerGroundFallSetValue(float) {
    if (_intensity) {
        _intensity->OnTimerGroundFall();
    }
}

void BattleMusicParams::OnGroundFallOnClient(std::int32_t ring, std::int32_t) {
    if (_overtime) {
        _overtime->OnGroundFall(ring);
    }
}

DamageAgent* BattleMusicParams::MyAgent() const {
    return AgentOf(_player.Get());
}

// Falls back to mode 0 without a session, as CurrentCircle falls back to 0 without rings, so
// callers need no test of their own for either.
std::int32_t BattleMusicParams::GameModeType() const {
    const GameSession* session = _session.Get();
    return session ? session->LocalGameModeType.Get() : 0;
}

std::int32_t BattleMusicParams::CurrentCircle() const {
    const RingHexSystemModel* rings = _rings.Get();
    return rings ? rings->GetCurrentGround() : 0;
}

bool BattleMusicParams::IsInProgress() const {
    const GameSession* session = _session.Get();
    return session && session->State.Get() >= GameSessionState::InProgress;
}

// Looked up afresh on each call, and null when the level, its sound data or a plan for the mode is
// missing, so callers must test it. The pointer does not own the plan.
const DataContainers::IntensityByCircle* BattleMusicParams::IntensityPlan() const {
    const LevelConfigurator* level = LevelConfigurator::Instance();
    if (!level || !level->SoundData) {
        return nullptr;
    }
    return level->SoundData->ByMode(GameModeType()).get();
}

void BattleMusicParams::After(float seconds, std::function<void()> action) {
    StartCoroutine(Delay(seconds, std::move(action)));
}

// The action is taken by value so that the coroutine keeps it alive while suspended; a reference
// would dangle once After had returned.
Engine::Task<> BattleMusicParams::Delay(float seconds, std::function<void()> action) {
    co_await Engine::WaitForSeconds(seconds);
    action();
}

// ---- Zone warning

void ZoneDecreasingAudioHandler::Start() {
    StartCoroutine(StartUp());
}

// Has its own wait and subscription, so the warning depends on neither the session nor the avatar
// that BattleMusicParams waits for.
Engine::Task<> ZoneDecreasingAudioHandler::StartUp() {
    Engine::WaitUntil rings([] { return LinkedRings() != nullptr; });
    co_await rings;
    _rings = LinkedRings();
    _rings->EventOnGroundFallOnClient.Subscribe({this, &ZoneDecreasingAudioHandler::OnGroundFallOnClient});
}

void ZoneDecreasingAudioHandler::OnDestroy() {
    if (RingHexSystemModel* rings = _rings.Get()) {
        rings->EventOnGroundFallOnClient.Unsubscribe({this, &ZoneDecreasingAudioHandler::OnGroundFallOnClient});
    }
}

// The event's arguments are ignored, so each fall plays the same ZoneWarning. Without a PlaySound
// hook nothing is played.
void ZoneDecreasingAudioHandler::OnGroundFallOnClient(std::int32_t, std::int32_t) {
    if (PlaySound) {
        PlaySound(ZoneWarning);
    }
}

// ---- Battle music changer

void BattleMusicChanger::Start() {
    StartCoroutine(StartUp());
}

// The map's event is set as soon as the level exists, without waiting for the match to leave
// PreStart; an empty BattleMusic leaves the event path as it was. The opening delay starts before
// the avatar is awaited, so a late avatar cannot hold it back.
Engine::Task<> BattleMusicChanger::StartUp() {
    Engine::WaitUntil level([] { return LevelConfigurator::Instance() != nullptr; });
    co_await level;
    if (const auto& sound = LevelConfigurator::Instance()->SoundData; sound && !sound->BattleMusic.empty()) {
        SetBattleMusic(sound->BattleMusic);
    }
    Engine::WaitUntil started([] {
        const GameSession* session = GameSession::Instance();
        return session && session->State.Get() > GameSessionState::PreStart;
    });
    co_await started;
    SetBattleState();
    Engine::WaitUntil avatar([] { return Player::My() != nullptr; });
    co_await avatar;
    _player = Player::My();
    _player->OnPlayerWin.Subscribe({this, &BattleMusicChanger::OnPlayerWin});
    // The agent gets its own reference, so OnDestroy can detach from it without going through the
    // player.
    if (DamageAgent* agent = AgentOf(_player.Get())) {
        _agent = agent;
        agent->OnDied.Subscribe({this, &BattleMusicChanger::OnDied});
    }
    Engine::WaitUntil controller([] { return PlayerController::My() != nullptr; });
    co_await controller;
    _controller = PlayerController::My();
    _controller->RoleChanged.Subscribe({this, &BattleMusicChanger::OnRoleChanged});
}

// StartUp fills these references at different points, so each is tested on its own in case the
// object goes before StartUp has finished.
void BattleMusicChanger::OnDestroy() {
    if (Player* player = _player.Get()) {
        player->OnPlayerWin.Unsubscribe({this, &BattleMusicChanger::OnPlayerWin});
    }
    if (DamageAgent* agent = _agent.Get()) {
        agent->OnDied.Unsubscribe({this, &BattleMusicChanger::OnDied});
    }
    if (PlayerController* controller = _controller.Get()) {
        controller->RoleChanged.Unsubscribe({this, &BattleMusicChanger::OnRoleChanged});
    }
}

void BattleMusicChanger::SetBattleMusic(std::string path) {
    AdaptiveMusicSystem::SetMap(std::move(path));
}

void BattleMusicChanger::SetBattleState() {
    // On this component, so the opening never reaches the menu's music once the battle scene is gone.
    StartCoroutine(OpenAfterDelay());
}

Engine::Task<> BattleMusicChanger::OpenAfterDelay() {
    co_await Engine::WaitForSeconds(_introDelay);
    SetBattle();
}

// Writes the battle event's state value directly, so it works while the system is locked and
// leaves CurrentState unchanged.
void BattleMusicChanger::SetBattle() {
    AdaptiveMusicSystem::SetBattleState(BattleValue);
}

// Silent does not stop the event: ApplyState sends it the value 5. If a win, a death or a switch
// to viewer follow one another, the repeats are ignored because the state is already Silent.
void BattleMusicChanger::OnPlayerWin() {
    AdaptiveMusicSystem::SetState(MusicPlayerState::Silent);
}

void BattleMusicChanger::OnDied(const Gameplay::Model::DeathData&) {
    AdaptiveMusicSystem::SetState(MusicPlayerState::Silent);
}

void BattleMusicChanger::OnRoleChanged(PlayerControllerRole role) {
    if (role == PlayerControllerRole::Viewer) {
        AdaptiveMusicSystem::SetState(MusicPlayerState::Silent);
    }
}

// ---- Health observer and fire sound

Engine::PerWorld<std::int32_t> HealthObserver::_alivePlayers =
    ResetUtility::Register<HealthObserver, std::int32_t>("_alivePlayers", [] { return 7; });

VT_DESCRIBE(HealthObserver) {
    t.Field<&HealthObserver::_alivePlayers>("_alivePlayers").Private();
}

// Keeps the count within 3 to 7, so 1 is stored as 3 and 10 as 7. It is stored in any session
// state but passed on only while the state is exactly InProgress; a count given earlier is not
// sent later by itself.
void HealthObserver::SetAlivePlayers(std::int32_t count) {
    *_alivePlayers = std::clamp(count, 3, 7);
    const GameSession* session = GameSession::Instance();
    if (session && session->State.Get() == GameSessionState::InProgress) {
        AdaptiveMusicSystem::SetAlivePlayers(static_cast<float>(*_alivePlayers));
    }
}

void FireSound::Fire(const std::string& eventPath) {
    Engine::AudioSystem::PlayOneShotAttached(eventPath, gameObject());
}

Engine::GameObject& AddBattleMusicParts(const BattleSoundHooks& sounds) {
    Engine::GameObject& root = Engine::GameObject::Create("BattleMusic");
    // The hooks may be empty, since both components that use them test before calling. StartUp
    // reads PlayAmbient only after its last wait.
    root.AddComponent<BattleMusicParams>()->Sounds = sounds;
    root.AddComponent<BattleMusicChanger>();
    root.AddComponent<ZoneDecreasingAudioHandler>()->PlaySound = sounds.PlaySound;
    root.AddComponent<HealthObserver>();
    root.AddComponent<FireSound>();
    // The scene's own music state for its events to set: the fight.
    root.AddComponent<StateChanger>()->State = MusicPlayerState::Battle;
    return root;
}

} // namespace VT
