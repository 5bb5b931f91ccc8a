/*
 * Measures the match on the device that owns the avatar and keeps the result in a report on disk.
 * Start reserves memory and launches Initialize, which waits for the fight, resumes or creates the
 * report and only then lets Update run. CountFPS collects a rate per frame in _fps, Sample
 * condenses those rates and adds network figures, and Update decides when to sample and when to
 * call SaveStats.
 */
#include "match/session/PlayerStats.h"

#include "core/net/NetworkPeers.h"
#include "core/util/KLogger.h"
#include "data/files/IOUtils.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkConnection.h"
#include "engine/resources/PlayerPrefs.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/transport/RTT.h"

#include <utility>

namespace VT::Gameplay::Model {

namespace {

std::string FoundMatchId() {
    return Engine::PlayerPrefs::GetString(PlayerStats::MATCH_ID_KEY, PlayerStats::NoMatchId);
}

} // namespace

// Any missing step, whether the match id, the path or a readable file, falls through to an empty
// report.
GameplayFinishReport PlayerStats::GetStats() {
    const std::string id = FoundMatchId();
    if (id != NoMatchId) {
        if (const auto path = IOUtils::Provider::MatchDataPath(id)) {
            if (auto saved = IOUtils::Provider::Get<GameplayFinishReport>(*path)) {
                return std::move(*saved);
            }
        }
    }
    return {};
}

void PlayerStats::SaveStats() {
    if (!_report || !_report->MatchId || *_report->MatchId == NoMatchId) {
        return;
    }
    const auto path = IOUtils::Provider::MatchDataPath(*_report->MatchId);
    if (!path) {
        return;
    }
    if (auto status = IOUtils::Provider::Save(*path, *_report); !status) {
        KLogger::LogError("[PlayerStats] Cannot save the match statistics: " + status.Error());
    }
}

bool PlayerStats::GameIsDuring() {
    const GameSession* session = GameSession::Instance();
    return session && session->State.Get() == GameSessionState::InProgress;
}

void PlayerStats::Start() {
    // Update samples only once the stats are initialized for the local avatar: out of the pass till then.
    HoldUpdates(true);
    // The killer's ability is recorded in the fight, at the final death: its room is taken now.
    constexpr std::size_t KeptNameLength = 64;
    KillerAbilityName.reserve(KeptNameLength);
    // So are the captured runes' ids.
    CollectedRunes.reserve(KeptRunes);
    _spareRuneIds.resize(KeptRunes);
    for (std::string& id : _spareRuneIds) {
        id.reserve(KeptNameLength);
    }
    // A dedicated server has no avatar of its own to measure for.
    if (NetworkPeers::IsServerActive() && !NetworkPeers::IsClientActive()) {
        return;
    }
    StartCoroutine(Initialize());
}

// Assigns the id into a spare string whose buffer was reserved in Start, then moves that string
// into the list. The first KeptRunes captures thus need no allocation for ids up to the reserved
// length; later ones are copied the ordinary way.
void PlayerStats::CollectRune(const std::string& runeId) {
    if (_spareRuneIds.empty()) {
        CollectedRunes.push_back(runeId);
        return;
    }
    std::string& kept = _spareRuneIds.back();
    kept.assign(runeId);
    CollectedRunes.push_back(std::move(kept));
    _spareRuneIds.pop_back();
}

Engine::Task<> PlayerStats::Initialize() {
    Engine::WaitUntil mine([] { return Player::My() != nullptr; });
    co_await mine;
    Engine::WaitUntil started([] {
        const GameSession* session = GameSession::Instance();
        return session && (session->State.Get() == GameSessionState::PreStart ||
                           session->State.Get() == GameSessionState::InProgress);
    });
    co_await started;
    // Raised on each avatar that gets this far, because the test for the local avatar comes later.
    OnMatchStart.Invoke();
    Engine::WaitUntil fighting([] { return GameIsDuring(); });
    co_await fighting;
    // Other players' avatars stop here with _initialized still false and their updates held.
    if (Player::My() != gameObject().GetComponent<Player>()) {
        co_return;
    }
    if (!_report) {
        _report = GetStats();
    }
    const std::string id = FoundMatchId();
    // The same id means the device has come back to a match it was already recording: a saved
    // count of 0 becomes 1 and the earlier samples are kept. A different id starts a fresh report.
    if (_report->MatchId == id) {
        ++_report->Reconnects;
    } else {
        const GameSession* session = GameSession::Instance();
        _report = GameplayFinishReport{};
        _report->MatchId = id;
        _report->MatchType = GameplayFinishReport::MatchTypeOf(session ? session->LocalGameModeType.Get() : -1);
        _report->MapId = Engine::SceneManager::GetActiveScene().name();
    }
    // Written at once, so the reconnect or the new report is on disk even if the game closes
    // before the first periodic save.
    SaveStats();
    _ping = 0;
    _packetLoss = 0;
    _timer = 0;
    _initialized = true;
    HoldUpdates(false);
    StartCoroutine(CountFPS());
}

Engine::Task<> PlayerStats::CountFPS() {
    double previous = Engine::Time::realtimeSinceStartupAsDouble();
    while (true) {
        co_await Engine::WaitForNextFrame();
        const double now = Engine::Time::realtimeSinceStartupAsDouble();
        // A frame that took no measurable time has no rate to count.
        if (now > previous) {
            // The cast cuts off the fraction: a frame of 0.016 seconds gives 62.5 and is counted
            // as 62.
            _fps.Increment(static_cast<int>(1.0 / (now - previous)), 1);
        }
        previous = now;
    }
}

void PlayerStats::Sample() {
    // Takes the middle value of the rates gathered since the last sample, so a few very slow
    // frames do not distort it. Emptying _fps afterwards keeps the periods separate.
    _report->FPS.Increment(_fps.Calculate(0.5F), 1);
    _fps = WeightedCentileInt{};
    // The frame rate is already recorded at this point; the network figures apply only to a pure
    // client.
    if (!NetworkPeers::IsPureClient()) {
        return;
    }
    const Engine::NetworkClient* client = NetworkPeers::Client();
    const auto& connection = client->Connection();
    // A missing connection, or one without a round trip yet, is recorded as 0 and the sample is
    // still added.
    _ping = connection ? connection->RoundTripTime().value_or(0) : 0;
    _packetLoss = connection ? connection->OutgoingPacketLoss() : 0;
    _report->AddNetworkSample(_ping, Transport::RTT::Roundtrip(), _packetLoss);
}

void PlayerStats::Update() {
    if (!_initialized || !_report || !GameIsDuring()) {
        return;
    }
    // The timer is tested before this frame's time is added and restarts from zero, so the excess
    // is dropped. With frames of 0.3 seconds it reaches 1.2 after four updates, and the fifth
    // takes the sample.
    if (_timer >= SamplePeriod) {
        Sample();
        _timer = 0;
    }
    _saveTimer += Engine::Time::deltaTime();
    if (_saveTimer >= SavePeriod) {
        SaveStats();
        _saveTimer = 0;
    }
    _timer += Engine::Time::deltaTime();
}

} // namespace VT::Gameplay::Model
