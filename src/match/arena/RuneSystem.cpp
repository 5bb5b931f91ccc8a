/*
 * Decides on the server when and where runes appear, and passes their captures on to the team
 * counters and the players concerned. StartUp waits for the level and the session, picks the
 * template for the mode, subscribes to the game's start and fills a small pool of idle runes.
 * StartSpawn then runs one of three loops, which wait out a drawn delay and any falling ring
 * before InstantiateFromPool places and starts a rune. The runes' events come back here, where
 * captures are weighed by their order in the match and target calls raise the static events on the
 * player's own client.
 */
#include "match/arena/RuneSystem.h"

#include "core/lifetime/ResetUtility.h"
#include "data/records/ArenaRecords.h"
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
#include "match/arena/RingHexSystemModel.h"
#include "match/arena/Rune.h"
#include "match/arena/detail/ObjectiveConfig.h"
#include "match/session/GameMode.h"
#include "match/session/GameSession.h"
#include "match/session/PlayerController.h"
#include "match/session/damage/PlayerRespawn.h"

#include <algorithm>
#include <cmath>

namespace VT {

namespace {

std::int32_t SessionMode() {
    const GameSession* session = GameSession::Instance();
    return session ? session->LocalGameModeType.Get() : 0;
}

// The counter kind of a granted modifier; -1 for a modifier the team panel does not count.
int KindOf(const std::string& modifierId) {
    // The result is also the offset inside a team's group of three counters, so it has to stay
    // within 0 to 2 for a counted modifier.
    if (modifierId == "300052") {
        return static_cast<int>(RuneModifierId::Rage);
    }
    if (modifierId == "300050") {
        return static_cast<int>(RuneModifierId::HealthRegeneration);
    }
    if (modifierId == "300051") {
        return static_cast<int>(RuneModifierId::ManaRegeneration);
    }
    return -1;
}

bool SamePlace(const Engine::Vector3& a, const Engine::Vector3& b) {
    // Compared axis by axis with a small tolerance rather than for exact equality of floats.
    return std::fabs(a.x - b.x) <= 0.00001F && std::fabs(a.y - b.y) <= 0.00001F && std::fabs(a.z - b.z) <= 0.00001F;
}

} // namespace

Engine::PerWorld<Engine::Ref<RuneSystem>> RuneSystem::_instance =
    ResetUtility::Register<RuneSystem, Engine::Ref<RuneSystem>>("Instance");
Engine::PerWorld<Engine::Event<void(std::uint32_t)>> RuneSystem::_onRuneCaptured =
    ResetUtility::Register<RuneSystem, Engine::Event<void(std::uint32_t)>>("OnRuneCaptured");
Engine::PerWorld<Engine::Event<void(std::uint32_t, float)>> RuneSystem::_onRuneCapturing =
    ResetUtility::Register<RuneSystem, Engine::Event<void(std::uint32_t, float)>>("OnRuneCapturing");

VT_DESCRIBE(RuneSystem) {
    t.Field<&RuneSystem::_instance>("Instance").Private();
    t.Field<&RuneSystem::_onRuneCaptured>("OnRuneCaptured").Private();
    t.Field<&RuneSystem::_onRuneCapturing>("OnRuneCapturing").Private();
}

VT_NETWORK_DESCRIBE(RuneSystem, Engine::NetworkBehaviour) {
    t.SyncList("TeamRunesCounter", &RuneSystem::TeamRunesCounter);
    t.TargetRpc("TargetNotifyOnRuneCaptured", &RuneSystem::TargetNotifyOnRuneCaptured);
    t.TargetRpc("TargetNotifyOnRuneCapturedEnd", &RuneSystem::TargetNotifyOnRuneCapturedEnd);
}

void RuneSystem::Start() {
    StartCoroutine(StartUp());
}

void RuneSystem::OnDestroy() {
    // Only a system whose StartUp got as far as subscribing has anything to take back; in a mode
    // without runes it never did.
    if (GameSession* session = GameSession::Instance(); session && _subscribed) {
        session->OnGameStartedOnServer.Unsubscribe({this, &RuneSystem::StartSpawn});
    }
    // Cleared only while it still names this object, so that a successor that has already
    // registered is not wiped out.
    if (_instance->Get() == this) {
        *_instance = nullptr;
    }
}

Engine::Task<> RuneSystem::StartUp() {
    if (const LevelConfigurator* level = LevelConfigurator::Instance(); level && level->RuneSystemData) {
        _runeSystemData = level->RuneSystemData;
    }
    if (isServer()) {
        // Two teams with three modifier kinds each. Filled before the first wait, so that the
        // entries are there before a rune can be captured; only the server writes them.
        for (int i = 0; i < 6; ++i) {
            TeamRunesCounter.Add(0);
        }
    }
    *_instance = this;
    Engine::WaitUntil configured([] {
        const LevelConfigurator* level = LevelConfigurator::Instance();
        return level && level->IsConfigurated();
    });
    co_await configured;
    Engine::WaitUntil session([] { return GameSession::Instance() != nullptr; });
    co_await session;
    // A mode without runes ends here, with neither a pool nor a subscription to the game's start.
    if (!Detail::RunesEnabled(SessionMode())) {
        co_return;
    }
    // In other modes the template stays as it was set.
    if (SessionMode() == GameModeType::Team) {
        _runeTemplate = _rune3x3Template;
    } else if (GameModeType::IsDuel(SessionMode())) {
        _runeTemplate = _rune1x1Template;
    }
    // Subscribed on each peer that gets here; StartSpawn itself turns back on a peer that is not
    // the server.
    GameSession::Instance()->OnGameStartedOnServer.Subscribe({this, &RuneSystem::StartSpawn});
    _subscribed = true;
    if (isServer()) {
        // Comes after the choice of template, because MakeRune copies whatever template is set at
        // that moment.
        for (int i = 0; i < PoolCount; ++i) {
            MakePoolRune();
        }
    }
}

Engine::GameObject* RuneSystem::MakeRune(const Engine::Vector3& position) {
    Engine::GameObject* object = Engine::Object::Instantiate(_runeTemplate, position, Engine::Quaternion::identity);
    if (!object) {
        return nullptr;
    }
    // With a network server the object is spawned for the clients too; without one it stays a
    // local object.
    if (Engine::NetworkServer* server = netIdentity() ? netIdentity()->server() : nullptr) {
        server->Spawn(*object);
    }
    return object;
}

void RuneSystem::MakePoolRune() {
    Engine::GameObject* object = MakeRune(PoolPosition);
    Rune* rune = object ? object->GetComponent<Rune>() : nullptr;
    if (!rune) {
        return;
    }
    // Subscribed once per rune, at its making. The rune lies idle at the pool place until
    // StartRune, and its Update does nothing before that.
    rune->OnCaptureByPlayer.Subscribe({this, &RuneSystem::InvokeOnRuneCapture});
    rune->OnCapturing.Subscribe({this, &RuneSystem::InvokeOnRuneCapturing});
    rune->OnCaptureByTeam.Subscribe({this, &RuneSystem::OnRuneCaptureByTeam});
    _runes.emplace_back(rune);
}

Rune* RuneSystem::InstantiateFromPool(Engine::Vector3 position, bool tutorial) {
    Rune* rune = nullptr;
    // Runes are taken from the front and do not come back, as a captured one is destroyed. Once
    // the pool is used up, or when the entry taken has become null, a rune is made on the spot.
    if (!_runes.empty()) {
        rune = _runes.front().Get();
        _runes.erase(_runes.begin());
    }
    if (!rune) {
        // Made on demand: counted for the team panel only.
        Engine::GameObject* object = MakeRune(position);
        rune = object ? object->GetComponent<Rune>() : nullptr;
        if (!rune) {
            return nullptr;
        }
        rune->OnCaptureByTeam.Subscribe({this, &RuneSystem::OnRuneCaptureByTeam});
    }
    // Must precede StartRune, which sends the rune's current position to the clients.
    rune->transform().setPosition(position);
    // The number tells this rune's grant from those of other runes; it advances only when a rune
    // was really started.
    rune->StartRune(_runeIndexator, tutorial);
    ++_runeIndexator;
    return rune;
}

void RuneSystem::SpawnRandomRuneTutorial() {
    if (!isServer()) {
        return;
    }
    // At the arena's centre, where the lesson sends the bot: a fixed world point lies off an arena laid
    // anywhere else, out of everyone's reach.
    const LevelConfigurator* level = LevelConfigurator::Instance();
    const Engine::Vector3 centre = LevelConfigurator::Centre();
    // The tutorial flag makes the rune take its fixed record and lengthens the modifier's
    // duration.
    InstantiateFromPool({centre.x, level ? level->HeightRuneSpawn : 1.0F, centre.z}, true);
}

void RuneSystem::StartSpawn() {
    if (!isServer()) {
        return;
    }
    // Every player has joined by now: the pool's runes make room for them all.
    for (const Engine::Ref<Rune>& rune : _runes) {
        if (rune) {
            rune->ReserveRoom();
        }
    }
    // The duel is tested first, so a duel uses its own loop even if the data lists positions.
    if (GameModeType::IsDuel(SessionMode())) {
        StartCoroutine(DuelProcess());
    } else if (_runeSystemData && _runeSystemData->Positions && !_runeSystemData->Positions->empty()) {
        StartCoroutine(MultipleProcess());
    } else {
        StartCoroutine(SingleProcess());
    }
}

float RuneSystem::DrawDelay(std::size_t entry) const {
    const auto& times = *_runeSystemData->StartTimes;
    // Entries past the end reuse the last window: with three windows, entry 7 draws from index 2.
    // The list must not be empty, since size() - 1 would wrap round; the three loops make sure of
    // that before calling.
    const DataContainers::Times& window = times[std::min(entry, times.size() - 1)];
    return Engine::Random::Range(window.Start, window.End);
}

Engine::Task<> RuneSystem::InterruptibleDelay(float seconds) {
    float remaining = seconds;
    while (true) {
        // Tested before the break flag, so a delay that has run out leaves a pending break for the
        // next one.
        if (remaining <= 0) {
            co_return;
        }
        // The flag is used up here, so one break cuts short one delay. Counting frame by frame,
        // instead of one long wait, is what lets a break take effect at once.
        if (_break) {
            _break = false;
            co_return;
        }
        remaining -= Engine::Time::deltaTime();
        co_await Engine::NextFrame();
    }
}

Engine::Task<> RuneSystem::RingWait() {
    // Holds a rune back while a ring is falling. The ring system is looked up at each check, and
    // without one there is nothing to wait for.
    Engine::WaitUntil calm([] {
        const RingHexSystemModel* rings = RingHexSystemModel::Instance();
        return !rings || !rings->IsReductionRing.Get();
    });
    co_await calm;
}

Engine::Task<> RuneSystem::SingleProcess() {
    if (!_runeSystemData || !_runeSystemData->StartTimes || _runeSystemData->StartTimes->empty()) {
        co_return;
    }
    // Runs without an end: after the last window DrawDelay keeps drawing from it. The next delay
    // starts only once the current rune is captured or gone.
    for (std::size_t k = 0;; ++k) {
        co_await InterruptibleDelay(DrawDelay(k));
        co_await RingWait();
        const LevelConfigurator* level = LevelConfigurator::Instance();
        Engine::Ref<Rune> rune = InstantiateFromPool({-100, level ? level->HeightRuneSpawn : 1.0F, 0}, false);
        // The reference is copied into the condition, as it must outlast this step. If no rune
        // could be made it is null and the wait ends at once.
        Engine::WaitUntil captured([rune] { return !rune || rune->Captured(); });
        co_await captured;
    }
}

Engine::Task<> RuneSystem::MultipleProcess() {
    // StartSpawn has checked that the positions exist. The reference is used across the waits, so
    // the record's list must stay in place while the loop runs.
    const auto& sets = *_runeSystemData->Positions;
    const std::size_t times = _runeSystemData->StartTimes ? _runeSystemData->StartTimes->size() : 0;
    // One rune for each set that has a window of its own: four sets with three windows give three
    // runes.
    const std::size_t count = std::min(sets.size(), times);
    // Room for a rune on every place of the sets, rather than grown as runes come in the fight.
    std::size_t places = 0;
    for (std::size_t k = 0; k < count; ++k) {
        places += sets[k].Position ? sets[k].Position->size() : 0;
    }
    _occupied.reserve(_occupied.size() + places);
    // The set's free places, in room kept from set to set and from one look to the next; the set's own
    // places are read in place.
    std::vector<Engine::Vector3> candidates;
    // Stands in for a set without a list. Being a named vector, it lets the loop below read either
    // one without making a copy.
    static const std::vector<Engine::Vector3> none;
    for (std::size_t k = 0; k < count; ++k) {
        auto collect = [&] {
            candidates.clear();
            for (const Engine::Vector3& position : sets[k].Position ? *sets[k].Position : none) {
                const bool taken = std::any_of(_occupied.begin(), _occupied.end(),
                                               [&](const Engine::Vector3& used) { return SamePlace(used, position); });
                if (!taken) {
                    candidates.push_back(position);
                }
            }
        };
        collect();
        // All places of the set still hold uncaptured runes; a capture takes its place out of
        // _occupied, and the next look finds it.
        while (candidates.empty()) {
            co_await Engine::WaitForSeconds(1.0);
            collect();
        }
        co_await InterruptibleDelay(DrawDelay(k));
        co_await RingWait();
        // The candidates are still free after the two waits: places are added to _occupied in this
        // method only, and captures can only free more.
        const Engine::Vector3 position =
            candidates[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(candidates.size())))];
        _occupied.push_back(position);
        if (Rune* rune = InstantiateFromPool(position, false)) {
            // Position is captured by value, because the capture comes long after this turn of the
            // loop has ended.
            rune->OnEndCapture.Subscribe([this, position] {
                auto it = std::find_if(_occupied.begin(), _occupied.end(),
                                       [&](const Engine::Vector3& used) { return SamePlace(used, position); });
                if (it != _occupied.end()) {
                    _occupied.erase(it);
                }
            });
        }
    }
}

Engine::Task<> RuneSystem::DuelProcess() {
    const std::size_t count = _runeSystemData && _runeSystemData->StartTimes ? _runeSystemData->StartTimes->size() : 0;
    for (std::size_t k = 0; k < count; ++k) {
        // Drawn before the wait but counted down after it: with a draw of 20, the rune comes 20
        // seconds after the last one was captured, or later if a ring is falling.
        const float delay = DrawDelay(k);
        Engine::WaitUntil noRune([] { return !Rune::HasActiveRune(); });
        co_await noRune;
        co_await InterruptibleDelay(delay);
        co_await RingWait();
        Engine::Vector3 position;
        // When no fitting position is found, this window passes without a rune and the loop goes
        // on to the next.
        if (Gameplay::Model::SafeSpawnCalculator::CalculateSafeSpawnPosition(_targetSpawnYPosition, _spawnBoxCastSize,
                                                                             _layerMask, position)) {
            InstantiateFromPool(position, false);
        }
    }
}

void RuneSystem::OnRuneCaptureByTeam(std::int32_t team, std::string modifierId) {
    // Counted before the checks below, so a capture that adds to no counter still moves the order
    // on.
    const std::int32_t n = ++_runeCaptureCounter;
    const int kind = KindOf(modifierId);
    if (kind < 0 || team < 1 || team > 2) {
        return;
    }
    // Team 1 has entries 0 to 2 and team 2 entries 3 to 5: team 2 with kind 1 gives 3 * 1 + 1 = 4.
    const int entry = 3 * (team - 1) + kind;
    // The fourth capture of the match counts double and the fifth triple, for whichever team makes
    // it; the others count once.
    const std::int32_t weight = n == 4 ? 2 : (n == 5 ? 3 : 1);
    if (static_cast<std::size_t>(entry) < TeamRunesCounter.Count()) {
        TeamRunesCounter.Set(entry, TeamRunesCounter[static_cast<std::size_t>(entry)] + weight);
    }
}

void RuneSystem::InvokeOnRuneCapture(std::uint32_t player) {
    // Raised on this peer for any capturer, whereas the target call below goes to the capturer's
    // own connection alone. A capturer without a controller or connection gets no call.
    OnRuneCaptured().Invoke(player);
    if (!isServer()) {
        return;
    }
    if (PlayerController* controller = PlayerController::GetByNetId(player)) {
        if (const auto& connection = controller->connectionToClient()) {
            SendTargetRpc(connection, &RuneSystem::TargetNotifyOnRuneCaptured, player);
        }
    }
}

void RuneSystem::InvokeOnRuneCapturing(const std::vector<std::uint32_t>& players, const Rune::CapturedTimes& times) {
    const GameSession* session = GameSession::Instance();
    // Once the session is finished or ended, progress is no longer reported, though a rune may
    // still be raising its event.
    if (session &&
        (session->State.Get() == GameSessionState::Finished || session->State.Get() == GameSessionState::Ended)) {
        return;
    }
    if (!isServer()) {
        return;
    }
    for (std::uint32_t player : players) {
        PlayerController* controller = PlayerController::GetByNetId(player);
        const auto connection = controller ? controller->connectionToClient() : nullptr;
        if (connection) {
            // Each player is sent their own time only; one without an entry in the map is reported
            // with 0.
            const auto time = times.find(player);
            SendTargetRpc(connection, &RuneSystem::TargetNotifyOnRuneCapturedEnd, player,
                          time != times.end() ? time->second : 0.0F);
        }
    }
}

void RuneSystem::TargetNotifyOnRuneCaptured(std::uint32_t player) {
    // Raises the same static event as on the server, so a listener subscribes in one place on
    // either side.
    OnRuneCaptured().Invoke(player);
}

// Arrives with each progress report while the player is in the zone, about once a second and once
// more at the capture, not just at the end.
void RuneSystem::TargetNotifyOnRuneCapturedEnd(std::uint32_t player, float time) {
    OnRuneCapturing().Invoke(player, time);
}

} // namespace VT
