/*
 * Runs the countdown that brings a spirit back in team mode and draws links to the allies who
 * speed it up. Becoming a spirit releases the held updates and takes a snapshot of friendly
 * agents; each update then either counts down plainly or tracks allies in range and scales the
 * speed by them. At zero the agent is asked to resurrect and the balance values are loaded again
 * for the next time. Link visuals come from a pool shared by the spirits of a world, so a spirit
 * finds its own by comparing the caster.
 */
#include "match/session/damage/RecoverSpiritBehaviour.h"

#include "core/lifetime/ResetUtility.h"
#include "data/records/PlayerServerData.h"
#include "data/records/RecordsRegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/time/Time.h"
#include "match/session/GameMode.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"

#include <algorithm>

namespace VT::Gameplay::Model {

// Fills in only the parts that are not already set, and leaves them switched off until Initialize.
// The created line has two points because Update writes exactly two positions, caster and target.
void SpiritBoostVisuals::Awake() {
    auto end = [this](const char* name) {
        Engine::GameObject& object = Engine::GameObject::Create(name);
        object.transform().SetParent(&transform());
        object.SetActive(false);
        return object.AddComponent<Engine::ParticleSystem>();
    };
    if (!CasterParticles) {
        CasterParticles = end("CasterParticles");
    }
    if (!TargetParticles) {
        TargetParticles = end("TargetParticles");
    }
    if (Links.empty()) {
        auto* link = gameObject().AddComponent<Engine::LineRenderer>();
        link->setPositionCount(2);
        link->setEnabled(false);
        Links.push_back(link);
    }
    if (Engine::AudioSystem::HasEvent(BoostSoundPath)) {
        Engine::AudioSystem::CreateInstance(BoostSoundPath, _boostSound);
    }
}

void SpiritBoostVisuals::Initialize(DamageAgent& caster, DamageAgent& target) {
    Caster = caster;
    Target = target;
    // The sound is attached before Switch starts it, so it plays from the caster's end from the
    // beginning.
    if (CasterParticles) {
        InitSound(CasterParticles->gameObject());
    }
    Switch(true);
}

void SpiritBoostVisuals::Switch(bool enabled) {
    _active = enabled;
    for (Engine::ParticleSystem* particles : {CasterParticles.Get(), TargetParticles.Get()}) {
        if (particles) {
            particles->gameObject().SetActive(enabled);
        }
    }
    if (_boostSound.IsValid()) {
        if (enabled) {
            _boostSound.Start();
        } else {
            // The loop plays out past its cue and fades.
            _boostSound.TriggerCue();
        }
    }
    for (const auto& link : Links) {
        if (link) {
            link->setEnabled(enabled);
        }
    }
}

// Only switches the visual off and forgets both units; the object stays in the pool for the next
// link.
void SpiritBoostVisuals::CleanUp() {
    Switch(false);
    Caster = nullptr;
    Target = nullptr;
}

void SpiritBoostVisuals::InitSound(const Engine::GameObject& object) {
    if (_boostSound.IsValid()) {
        _boostSound.AttachTo(&object);
    }
}

void SpiritBoostVisuals::ClearSound() {
    if (_boostSound.IsValid()) {
        _boostSound.Stop(Engine::StopMode::AllowFadeout);
        _boostSound.Release();
    }
    // Dropping the released handle keeps later calls from touching it.
    _boostSound = {};
}

void SpiritBoostVisuals::Update() {
    if (!_active || !Caster || !Target) {
        return;
    }
    const Engine::Vector3 from = Caster->transform().position();
    const Engine::Vector3 to = Target->transform().position();
    for (const auto& link : Links) {
        if (link) {
            link->SetPositions({from, to});
        }
    }
    if (CasterParticles) {
        CasterParticles->transform().setPosition(from);
    }
    if (TargetParticles) {
        TargetParticles->transform().setPosition(to);
    }
}

void SpiritBoostVisuals::OnDestroy() {
    // The pool outlives this component, so its entry must go with it; entries already dead are
    // swept out in the same pass.
    std::erase_if(RecoverSpiritBehaviour::Visuals(),
                  [this](const Engine::Ref<SpiritBoostVisuals>& visual) { return !visual || visual.Get() == this; });
    ClearSound();
}

Engine::PerWorld<std::vector<Engine::Ref<SpiritBoostVisuals>>> RecoverSpiritBehaviour::_visuals;

VT_NETWORK_DESCRIBE(RecoverSpiritBehaviour, Engine::NetworkBehaviour) {
    t.SyncVar("_resurrectTime", &RecoverSpiritBehaviour::_resurrectTime);
    t.SyncVar("_resurrectMultiplier", &RecoverSpiritBehaviour::_resurrectMultiplier);
    t.Command("CmdPlayerWin", &RecoverSpiritBehaviour::CmdPlayerWin);
}

// Runs at start and again after each resurrection, which refills the countdown and rearms the
// prepare event. Without a player record the defaults of a freshly built one apply.
void RecoverSpiritBehaviour::Init() {
    auto data = RecordsRegistryData::PlayerServerData();
    const DataContainers::PlayerServerData defaults;
    const DataContainers::PlayerServerData& balance = data ? *data : defaults;
    _useBoostRecovery = balance.EnableBoostResurrect;
    _useScalingMultiplier = balance.UseScalingResurrectBoostMultiplier;
    _resurrectTime = balance.SpiritResurrectTime;
    _recoveryRange = balance.SpiritResurrectBoostRange;
    _boostMultiplier = balance.SpiritResurrectBoostMultiplier;
    _prepared = false;
}

void RecoverSpiritBehaviour::Start() {
    // Update acts only for a spirit: out of the pass until the agent becomes one.
    HoldUpdates(true);
    GameSession* session = GameSession::Instance();
    const std::int32_t type =
        session && session->GetGameMode() ? session->GetGameMode()->Type() : GameSession::GameModeTypeStatic();
    // Leaving here keeps _active false and updates held, so in other modes the component stays
    // idle and OnDestroy has nothing to unsubscribe.
    if (type != GameModeType::Team || !Agent) {
        return;
    }
    _active = true;
    Init();
    Agent->OnBecameSpirit.Subscribe({this, &RecoverSpiritBehaviour::OnAgentBecameSpirit});
    Agent->OnDied.Subscribe({this, &RecoverSpiritBehaviour::OnDied});
    if (session) {
        session->OnGameFinishedOnClient.Subscribe({this, &RecoverSpiritBehaviour::CleanUpAll});
    }
    if (OwnPlayer) {
        OwnPlayer->OnPlayerWin.Subscribe({this, &RecoverSpiritBehaviour::PlayerWin});
    }
}

void RecoverSpiritBehaviour::OnDestroy() {
    if (!_active) {
        return;
    }
    if (Agent) {
        Agent->OnBecameSpirit.Unsubscribe({this, &RecoverSpiritBehaviour::OnAgentBecameSpirit});
        Agent->OnDied.Unsubscribe({this, &RecoverSpiritBehaviour::OnDied});
    }
    if (GameSession* session = GameSession::Instance()) {
        session->OnGameFinishedOnClient.Unsubscribe({this, &RecoverSpiritBehaviour::CleanUpAll});
    }
    if (OwnPlayer) {
        OwnPlayer->OnPlayerWin.Unsubscribe({this, &RecoverSpiritBehaviour::PlayerWin});
    }
}

void RecoverSpiritBehaviour::OnAgentBecameSpirit(SpiritData /*data*/) {
    _isSpirit = true;
    HoldUpdates(false);
    // The list is fixed at this moment: a friendly agent that appears later does not assist until
    // the unit becomes a spirit again.
    _friendlyAgents.clear();
    for (const auto& agent : DamageAgent::DamageAgents()) {
        if (agent && agent.Get() != Agent.Get() && DamageAgent::IsFriendly(agent->AsNetId(), Agent->AsNetId())) {
            _friendlyAgents.push_back(agent);
        }
    }
}

void RecoverSpiritBehaviour::OnDied(const DeathData& /*data*/) {
    CleanUpAll();
}

void RecoverSpiritBehaviour::Update() {
    if (!_isSpirit || !Agent || !Agent->IsAlive()) {
        return;
    }
    if (_useBoostRecovery) {
        BoostRecover();
    } else {
        Recover();
    }
}

// Plain countdown in seconds; the update that brings it to zero also resurrects.
void RecoverSpiritBehaviour::Recover() {
    if (_resurrectTime > 0) {
        _resurrectTime = _resurrectTime - Engine::Time::deltaTime();
    }
    if (_resurrectTime <= 0) {
        Resurrect();
    }
}

bool RecoverSpiritBehaviour::InRecoveryRange(DamageAgent& agent) const {
    return Engine::Vector3::Distance(agent.transform().position(), transform().position()) <= _recoveryRange;
}

void RecoverSpiritBehaviour::BoostRecover() {
    for (const auto& ref : _friendlyAgents) {
        DamageAgent* ally = ref.Get();
        if (!ally) {
            continue;
        }
        // An ally that dies or turns into a spirit stops assisting even while it stands in range.
        const bool assists = InRecoveryRange(*ally) && ally->IsAlive() && !ally->IsSpirit;
        const auto member = std::find(_agentsInRange.begin(), _agentsInRange.end(), ref);
        // Acting only on entering and leaving gives each assisting ally one link rather than a new
        // one every update.
        if (assists && member == _agentsInRange.end()) {
            _agentsInRange.push_back(ref);
            AddLinkFor(*ally);
        } else if (!assists && member != _agentsInRange.end()) {
            _agentsInRange.erase(member);
            RemoveLinkFor(*ally);
        }
    }
    // Destroyed allies are skipped by the loop above, so they are removed here, before the count
    // sets the multiplier.
    std::erase_if(_agentsInRange, [](const Engine::Ref<DamageAgent>& agent) { return !agent; });
    if (_resurrectTime <= 0) {
        Resurrect();
        return;
    }
    _resurrectMultiplier = GetMultiplier(_agentsInRange.size());
    // The multiplier speeds up the clock: with 10 left, a 0.1 second frame at multiplier 2 leaves
    // 9.8.
    _resurrectTime = _resurrectTime - Engine::Time::deltaTime() * _resurrectMultiplier;
    // Dividing by the multiplier turns the remainder into real seconds at the current speed: 6
    // left at multiplier 2 is 3 seconds. The flag lets the event fire once per countdown, even if
    // allies leave and the estimate grows again.
    if (!_prepared && _resurrectTime / _resurrectMultiplier <= _beforeResurrectTime) {
        _prepared = true;
        OnResurrectPrepare.Invoke();
    }
}

// With a boost of 2 and three allies, scaling gives 6 and no scaling gives 2; alone, the clock
// runs at normal speed.
float RecoverSpiritBehaviour::GetMultiplier(std::size_t assisting) const {
    if (assisting == 0) {
        return 1;
    }
    return _useScalingMultiplier ? _boostMultiplier * static_cast<float>(assisting) : _boostMultiplier;
}

// Updates are stopped before the agent is asked, so one countdown asks once. The helpers' net ids
// are collected before the range list is cleared, and a single 0 is passed when nobody assisted,
// as in the plain countdown, which never fills that list.
void RecoverSpiritBehaviour::Resurrect() {
    _isSpirit = false;
    HoldUpdates(true);
    CleanUpAll();
    std::vector<std::uint32_t> allies;
    for (const auto& agent : _agentsInRange) {
        if (agent) {
            allies.push_back(agent->AsNetId());
        }
    }
    if (allies.empty()) {
        allies.push_back(0);
    }
    _agentsInRange.clear();
    Agent->TryResurrect(std::move(allies));
    Init();
}

SpiritBoostVisuals& RecoverSpiritBehaviour::GetOrCreateNewVisual() {
    auto& pool = Visuals();
    // Dead references go first because the loop below dereferences every entry.
    std::erase_if(pool, [](const Engine::Ref<SpiritBoostVisuals>& visual) { return !visual; });
    for (const auto& visual : pool) {
        if (!visual->IsActive()) {
            return *visual;
        }
    }
    Engine::GameObject& object = Engine::GameObject::Create("SpiritBoostVisuals");
    // The parent is the spirit that first needed the visual, even when another spirit reuses it
    // later.
    object.transform().SetParent(&transform());
    auto* visual = object.AddComponent<SpiritBoostVisuals>();
    pool.push_back(visual);
    return *visual;
}

void RecoverSpiritBehaviour::AddLinkFor(DamageAgent& agent) {
    GetOrCreateNewVisual().Initialize(*Agent, agent);
}

void RecoverSpiritBehaviour::RemoveLinkFor(DamageAgent& agent) {
    auto& pool = Visuals();
    for (auto it = pool.rbegin(); it != pool.rend(); ++it) {
        SpiritBoostVisuals* visual = it->Get();
        // Both ends must match, since one ally can assist several spirits at once and each of
        // those links sits in the same pool.
        if (visual && visual->IsActive() && visual->Target.Get() == &agent && visual->Caster.Get() == Agent.Get()) {
            visual->CleanUp();
            return;
        }
    }
}

// Ends this spirit's links and leaves those of other spirits alone. The pool itself is not
// changed, so iterating over it while cleaning up is fine.
void RecoverSpiritBehaviour::CleanUpAll() {
    for (const auto& visual : Visuals()) {
        if (visual && visual->IsActive() && visual->Caster.Get() == Agent.Get()) {
            visual->CleanUp();
        }
    }
}

void RecoverSpiritBehaviour::PlayerWin() {
    // Every client hears the win; the owning one asks.
    if (!hasAuthority() && !isServer()) {
        return;
    }
    SendCommand(&RecoverSpiritBehaviour::CmdPlayerWin);
}

void RecoverSpiritBehaviour::CmdPlayerWin() {
    // Only a declared winner may finish its countdown. Its owner asks once it heard the win: asked for an avatar
    // never declared one, the request is forged.
    if (!OwnPlayer || !OwnPlayer->WasDeclaredWinner()) {
        RefuseCommand("RecoverSpiritBehaviour: refused a win of the avatar " + std::to_string(netId()) +
                          ", which the server never declared a winner",
                      true);
        return;
    }
    // A declared winner that does not yet count as having won is ignored without a refusal.
    // Zeroing the clock does not resurrect by itself: the next Update does, and only for a living
    // spirit.
    if (OwnPlayer->HasWon()) {
        _resurrectTime = 0;
    }
}

} // namespace VT::Gameplay::Model
