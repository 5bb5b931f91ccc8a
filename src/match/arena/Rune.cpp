/*
 * Runs one capture zone on every peer. StartRune begins an appearance: the server announces the
 * position, picks a record and announces its index, and clients follow through the two calls. From
 * then on Update refreshes the list of players inside, and the server alone turns that list into
 * progress. When progress passes the capture time, OnCapture runs on the server, grants the
 * modifier and calls RpcOnCapture, which runs OnCapture on the clients with the server's chosen
 * capturer. StartUp must first learn the game mode, as the mode selects the set of records that
 * the index points into.
 */
#include "match/arena/Rune.h"

#include "core/lifetime/ResetUtility.h"
#include "data/records/ArenaRecords.h"
#include "data/records/ModifierServerData.h"
#include "data/registry/RegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "match/arena/LevelConfigurator.h"
#include "match/arena/RuneSystem.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/PlayerStats.h"
#include "match/session/Team.h"
#include "match/session/damage/DamageAgent.h"

#include <algorithm>

namespace VT {

namespace {

bool SessionIsDuel() {
    const GameSession* session = GameSession::Instance();
    return session && GameModeType::IsDuel(session->LocalGameModeType.Get());
}

// Dead, a spirit or standing up again in a duel: such a player never counts as inside a zone.
bool OutOfPlay(SessionAvatar& avatar) {
    if (!avatar.IsAlive()) {
        return true;
    }
    // An avatar of another type, or a player without a damage agent, is judged by IsAlive alone.
    const auto* player = Engine::ExactCast<const Player>(&avatar);
    const ADamageAgent* agent = player ? player->DamageAgent.Get() : nullptr;
    if (!agent) {
        return false;
    }
    if (agent->IsDuelResurrecting()) {
        return true;
    }
    const auto* real = Engine::ExactCast<const Gameplay::Model::DamageAgent>(agent);
    return real && real->IsSpirit.Get();
}

// Gives 0 when the player's team is not among the listed teams; RuneSystem adds to its counters
// for teams 1 and 2 only, so a 0 changes no counter.
std::int32_t TeamNumberOf(std::uint32_t playerId) {
    const std::uint32_t teamId = Team::ByPlayer(playerId);
    for (const Engine::Ref<Team>& team : Team::Teams()) {
        if (team && team->netId() == teamId) {
            return team->TeamNumber();
        }
    }
    return 0;
}

} // namespace

Engine::PerWorld<std::vector<Engine::Ref<Rune>>> Rune::_runes =
    ResetUtility::Register<Rune, std::vector<Engine::Ref<Rune>>>("Runes");
Engine::PerWorld<Engine::Event<void(std::string, Engine::Vector3)>> Rune::_onRuneAppear =
    ResetUtility::Register<Rune, Engine::Event<void(std::string, Engine::Vector3)>>("OnRuneAppear");
Engine::PerWorld<Engine::Event<void(std::uint32_t, std::string, std::string, Engine::Vector3)>> Rune::_onRuneTaken =
    ResetUtility::Register<Rune, Engine::Event<void(std::uint32_t, std::string, std::string, Engine::Vector3)>>(
        "OnRuneTaken");
Engine::PerWorld<Engine::Event<void(std::uint32_t)>> Rune::_onStartTryCaptureByPlayer =
    ResetUtility::Register<Rune, Engine::Event<void(std::uint32_t)>>("OnStartTryCaptureByPlayer");
Engine::PerWorld<Engine::Event<void(std::uint32_t)>> Rune::_onPlayerLeftTheRuneZone =
    ResetUtility::Register<Rune, Engine::Event<void(std::uint32_t)>>("OnPlayerLeftTheRuneZone");

VT_DESCRIBE(Rune) {
    t.Field<&Rune::_runes>("Runes").Private();
    t.Field<&Rune::_onRuneAppear>("OnRuneAppear").Private();
    t.Field<&Rune::_onRuneTaken>("OnRuneTaken").Private();
    t.Field<&Rune::_onStartTryCaptureByPlayer>("OnStartTryCaptureByPlayer").Private();
    t.Field<&Rune::_onPlayerLeftTheRuneZone>("OnPlayerLeftTheRuneZone").Private();
}

VT_NETWORK_DESCRIBE(Rune, Engine::NetworkBehaviour) {
    // The hook keeps the record in step with the index. StartRune and RpcSetIndex also call
    // SetData right after writing Index, so they do not depend on the hook having run.
    t.SyncVar("Index", &Rune::Index).Hook(&Rune::OnIndexChanged);
    t.SyncVar("PlayersTime", &Rune::PlayersTime);
    t.SyncVar("Started", &Rune::Started);
    t.SyncVar("_lastCapturedPlayer", &Rune::_lastCapturedPlayer);
    t.SyncVar("_captured", &Rune::_captured);
    t.ClientRpc("RpcStartRune", &Rune::RpcStartRune);
    t.ClientRpc("RpcSetIndex", &Rune::RpcSetIndex);
    t.ClientRpc("RpcOnCapture", &Rune::RpcOnCapture);
}

// The first match in start order. A captured rune has already left the list through Leave, and an
// entry that has become null is passed over.
Rune* Rune::GetActiveRune() {
    for (const Engine::Ref<Rune>& rune : Runes()) {
        if (rune && rune->enabled() && rune->Started.Get()) {
            return rune.Get();
        }
    }
    return nullptr;
}

void Rune::Start() {
    StartCoroutine(StartUp());
}

// Until the last line here has run _sqrDistance is still 0, and as the zone test is a strict
// less-than, nobody counts as inside before the set-up is done.
Engine::Task<> Rune::StartUp() {
    Engine::WaitUntil session([] { return GameSession::Instance() != nullptr; });
    co_await session;
    // The session is fetched again at each look rather than kept, since it may be gone by the time
    // the mode is known.
    Engine::WaitUntil modeKnown([] {
        const GameSession* current = GameSession::Instance();
        return current && current->IsGameModeTypeSend.Get();
    });
    co_await modeKnown;
    ReserveRoom();
    ChooseActiveSet();
    if (_captured.Get()) {
        // Joined while a captured rune waits for its removal.
        Engine::Object::Destroy(&gameObject());
        co_return;
    }
    if (const LevelConfigurator* level = LevelConfigurator::Instance(); level && level->RuneSystemData) {
        RuneSystemData = level->RuneSystemData;
    }
    // A client may find the rune already started without having received the start call, so it
    // starts it itself from the synchronised flag.
    if (!isServer() && Started.Get()) {
        if (!_blockStartedOnStart) {
            StartRune(0, false);
        }
        // An index that arrived before ChooseActiveSet was dropped by SetData, as there was no set
        // to look in; it is applied again now.
        SetData(Index.Get());
    }
    // Kept squared so that the zone test needs no square root: a distance of 3 is stored as 9.
    // Without data it is 0 and the zone admits nobody.
    const float distance = RuneSystemData ? RuneSystemData->TargetDistance : 0.0F;
    _sqrDistance = distance * distance;
}

void Rune::ReserveRoom() {
    // The pool's runes may all be up at once.
    GameSession* session = GameSession::Instance();
    // Without a session the lists simply grow as they are used. Reserving never shrinks a vector,
    // so this may be called again later, as RuneSystem does when the game starts.
    if (!session) {
        return;
    }
    const std::size_t places = session->PlayerRoom();
    _zoneAvatars.reserve(places);
    _playersBuffer.reserve(places);
    Runes().reserve(RuneSystem::PoolCount);
}

void Rune::ChooseActiveSet() {
    // Points into this rune's own lists, so the lists must not be replaced by a temporary or moved
    // while the rune lives.
    _currentDatas = SessionIsDuel() ? &DuelDatas : &Datas;
}

void Rune::SetData(std::int32_t index) {
    if (!_currentDatas) {
        return;
    }
    // An index outside the set leaves the former record in place; with an empty set _data
    // therefore stays null, and the users of _data check for that.
    if (index >= 0 && static_cast<std::size_t>(index) < _currentDatas->size()) {
        _data = (*_currentDatas)[static_cast<std::size_t>(index)];
    }
}

void Rune::OnIndexChanged(std::int32_t index) {
    SetData(index);
}

void Rune::StartRune(std::int32_t serialNumber, bool tutorial) {
    if (isServer()) {
        _serialNumber = serialNumber;
        // The position goes with the call because RuneSystem has just moved the rune from its pool
        // place; it must be set before StartRune. Clients put the rune there before starting it.
        SendRpc(&Rune::RpcStartRune, transform().position());
    }
    _capturedTimes.clear();
    Started = true;
    _blockStartedOnStart = tutorial;
    // The start can come twice on a client, once by call and once from StartUp; the search keeps a
    // single entry in the list.
    if (std::find(Runes().begin(), Runes().end(), Engine::Ref<Rune>(this)) == Runes().end()) {
        Runes().push_back(this);
    }
    if (isClient()) {
        for (int i = 0; i < transform().childCount(); ++i) {
            Engine::GameObject& child = transform().GetChild(i)->gameObject();
            if (!child.activeSelf()) {
                child.SetActive(true);
            }
        }
        OnAppeared.Invoke();
    }
    if (!isServer()) {
        return;
    }
    // The server may start the rune before its own StartUp has got as far as choosing the set.
    if (!_currentDatas) {
        ChooseActiveSet();
    }
    const auto count = static_cast<std::int32_t>(_currentDatas->size());
    // A tutorial takes the fixed entry 1, other starts a random one. With an empty set the index
    // is 0, which SetData rejects.
    const std::int32_t index = tutorial ? 1 : (count > 0 ? Engine::Random::Range(0, count) : 0);
    Index = index;
    SetData(index);
    if (tutorial && _data) {
        // Into the shared record that the capture's grant reads by id, so it stays for the rest of the run.
        auto registered = RegistryData::GetDataById<DataContainers::ModifierServerData>(_data->Id);
        for (DataContainers::ModifierServerData* record : {_data.get(), registered.get()}) {
            if (!record) {
                continue;
            }
            // Works on a copy of the list and changes only its first entry: {8, 12} becomes {30,
            // 12}, and a missing or empty list becomes {30}. When both pointers name the same
            // record, the second pass writes the same values again.
            std::vector<float> durations = record->DurationList ? *record->DurationList : std::vector<float>{};
            if (durations.empty()) {
                durations.push_back(0);
            }
            durations[0] = 30.0F;
            record->DurationList = durations;
        }
    }
    SendRpc(&Rune::RpcSetIndex, Index.Get());
}

void Rune::RpcStartRune(Engine::Vector3 position) {
    // A server that is also a client has already started the rune in StartRune and must not do it
    // again.
    if (isServer()) {
        return;
    }
    transform().setPosition(position);
    StartRune(0, false);
}

void Rune::RpcSetIndex(std::int32_t index) {
    // On a server that is also a client the index and record are already set, so only the event
    // below is raised. The event comes last because it carries the chosen record's GUID.
    if (!isServer()) {
        Index = index;
        if (!_currentDatas) {
            ChooseActiveSet();
        }
        SetData(index);
    }
    OnRuneAppear().Invoke(_data ? _data->GUID : std::string{}, transform().position());
}

void Rune::Update() {
    if (!Started.Get()) {
        return;
    }
    UpdateZoneList();
    if (isClient()) {
        OnStartCapturing.Invoke(!_playersBuffer.empty() && !IsContested());
    }
    // With nobody inside, progress stands still; it is not taken back, so a later visitor
    // continues from it.
    if (isServer() && !_playersBuffer.empty()) {
        UpdateServer(Engine::Time::deltaTime());
    }
}

void Rune::UpdateZoneList() {
    // Taken from the previous frame's list, before the refresh. When the zone empties, the value
    // therefore keeps naming the player who last headed the list.
    if (!_playersBuffer.empty() && isServer()) {
        _lastCapturedPlayer = _playersBuffer.front();
    }
    GameSession* session = GameSession::Instance();
    if (!session) {
        return;
    }
    const Engine::Vector3 here = transform().position();
    // A copy, as the zone's events may change the list; the rune's own, so that its room serves the next frame.
    _zoneAvatars = session->SessionPlayers().AllPlayers();
    for (SessionAvatar* avatar : _zoneAvatars) {
        if (!avatar) {
            continue;
        }
        const std::uint32_t id = avatar->netId();
        const Engine::Vector3 there = avatar->transform().position();
        const float dx = there.x - here.x;
        const float dz = there.z - here.z;
        // Height is ignored: a player above or below the zone counts as inside. Exactly on the
        // edge is outside.
        const bool inside = dx * dx + dz * dz < _sqrDistance;
        auto listed = std::find(_playersBuffer.begin(), _playersBuffer.end(), id);
        if (inside && listed == _playersBuffer.end()) {
            // Raised before the list changes, so a handler reading PlayersBuffer does not find the
            // player yet; the leaving event likewise still finds them. New players go to the back
            // and erasing keeps the order, which makes the front the longest present.
            OnStartTryCaptureByPlayer().Invoke(id);
            _playersBuffer.push_back(id);
        } else if (!inside && listed != _playersBuffer.end()) {
            OnPlayerLeftTheRuneZone().Invoke(id);
            _playersBuffer.erase(listed);
        }
        if (OutOfPlay(*avatar)) {
            // Erased by value, because the push or erase above may have invalidated the iterator.
            // A player who comes back into play stands at the back of the list, behind those who
            // stayed.
            std::erase(_playersBuffer, id);
        }
    }
}

bool Rune::IsContested() const {
    if (_playersBuffer.empty()) {
        return false;
    }
    // Comparing with the first player's team is enough: if nobody differs from it, all share one
    // team. Teams 7, 7, 9 are contested; 7, 7 are not.
    const std::uint32_t first = Team::ByPlayer(_playersBuffer.front());
    return std::any_of(_playersBuffer.begin(), _playersBuffer.end(),
                       [first](std::uint32_t id) { return Team::ByPlayer(id) != first; });
}

void Rune::UpdateServer(float deltaTime) {
    const bool contested = IsContested();
    for (std::uint32_t id : _playersBuffer) {
        // Personal time runs even while the zone is contested, unlike PlayersTime below. A new
        // player starts from 0, and one who left and returns goes on from the time kept in the
        // map.
        _capturedTimes[id] += deltaTime;
    }
    _nextCapturingInvokeTime += deltaTime;
    if (_nextCapturingInvokeTime >= _nextCapturingInvokePeriod) {
        OnCapturing.Invoke(_playersBuffer, _capturedTimes);
        for (std::uint32_t id : _playersBuffer) {
            // Only the whole second just reported is taken off, so the fraction lives on. A player
            // at 0.6 is reported as 0.6 and keeps it; one period later 1.6 is reported and 0.6
            // remains.
            if (_capturedTimes[id] >= 1.0F) {
                _capturedTimes[id] -= 1.0F;
            }
        }
        _nextCapturingInvokeTime = 0;
    }
    if (contested) {
        return;
    }
    // Added once per frame, whatever the number of players, so two team mates capture no faster
    // than one.
    PlayersTime = PlayersTime.Get() + deltaTime;
    const float captureTime = RuneSystemData ? RuneSystemData->CaptureTime : 0.0F;
    if (PlayersTime.Get() > captureTime) {
        for (std::uint32_t id : _playersBuffer) {
            // Lifts nearly full seconds for the last report: 0.95 becomes 1.05, while 0.5 is
            // reported as it is.
            if (_capturedTimes[id] >= _nextCapturingInvokePeriod - 0.1F) {
                _capturedTimes[id] += 0.1F;
            }
        }
        OnCapturing.Invoke(_playersBuffer, _capturedTimes);
        OnCapture(_playersBuffer.front());
    }
}

void Rune::OnCapture(std::uint32_t capturer) {
    // Leaves the live list first, so that handlers called further down no longer find this rune
    // through HasActiveRune.
    Leave();
    // Every peer runs the capture, so each keeps the capturer's list of runes itself.
    if (Player* capturing = Player::GetPlayerByNetID(capturer); capturing && _data) {
        if (auto* stats = capturing->GetComponent<Gameplay::Model::PlayerStats>()) {
            stats->CollectRune(_data->Id);
        }
    }
    if (isServer()) {
        const GameSession* session = GameSession::Instance();
        const bool teamBattle = session && session->LocalGameModeType.Get() == GameModeType::Team;
        Player* capturing = Player::GetPlayerByNetID(capturer);
        const auto receive = [&](SessionAvatar* receiver) {
            auto* player = Engine::ExactCast<Player>(receiver);
            AModifiersBehaviour* modifiers = player ? player->ModifiersBehaviour.Get() : nullptr;
            if (modifiers && _data) {
                modifiers->AddModifierOnServer(_data->Id, _serialNumber, player->netId(), _data->Id);
            }
        };
        // The capturer alone takes its rune without a list; a team takes it in the allied team's order.
        if (teamBattle && capturing) {
            for (SessionAvatar* receiver : GameSession::Instance()->SessionPlayers().GetAliveAlliedTeam(capturing)) {
                receive(receiver);
            }
        } else if (capturing) {
            receive(capturing);
        }
        // Raised even without a record, with an empty id: RuneSystem then still advances its
        // capture order but adds to no counter.
        if (teamBattle) {
            OnCaptureByTeam.Invoke(TeamNumberOf(capturer), _data ? _data->Id : std::string{});
        }
    }
    if (isClient()) {
        const Player* local = Player::My();
        OnCaptured.Invoke(local != nullptr && Team::Same(capturer, local->netId()));
    }
    // Set on each peer that runs the capture. RuneSystem's single-rune loop waits for it, and a
    // client that joins before the removal destroys its copy on seeing it.
    _captured = true;
    if (isServer()) {
        SendRpc(&Rune::RpcOnCapture, capturer);
        // Frees the rune's place in RuneSystem at the moment of capture, not when the object is
        // destroyed later.
        OnEndCapture.Invoke();
        OnCapturePosition.Invoke(this);
    }
    OnCaptureByPlayer.Invoke(capturer);
    StartCoroutine(DestroyLater());
    // Started stays true after a capture, so this switch is what takes the rune out of play until
    // it is destroyed.
    setEnabled(false);
}

Engine::Task<> Rune::DestroyLater() {
    co_await Engine::WaitForSeconds(DestroyDelay);
    Engine::Object::Destroy(&gameObject());
}

void Rune::RpcOnCapture(std::uint32_t attackerId) {
    if (!_data) {
        return;
    }
    OnRuneTaken().Invoke(attackerId, _data->Id, _data->GUID, transform().position());
    // The server ran OnCapture before sending this call; running it again there would grant the
    // modifier twice.
    if (!isServer()) {
        OnCapture(attackerId);
    }
}

void Rune::OnBattlegroundReset() {
    Engine::Object::Destroy(&gameObject());
}

void Rune::Leave() {
    // Also sweeps out entries that have become null. It runs at capture and again at destruction,
    // where finding nothing is harmless.
    std::erase_if(Runes(), [this](const Engine::Ref<Rune>& rune) { return !rune || rune.Get() == this; });
}

void Rune::OnDestroy() {
    Leave();
}

} // namespace VT
