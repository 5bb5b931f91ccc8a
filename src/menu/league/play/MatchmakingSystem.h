#pragma once

#include "core/util/DateTime.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/di/Inject.h"
#include "menu/league/play/PlayInterfaces.h"

#include <cstdint>
#include <functional>

namespace VT::Model {
class Matchmaking;
}

namespace VT::MainMenu {

// The applied game data version that searches and readiness carry: 1 before any document was applied.
std::int32_t AppliedBalanceVersion();
// Tells the squad the player's readiness with that balance version; without a squad service it is logged and
// nothing is sent.
void SendReadiness(bool ready, std::int32_t balanceVersion);
// Whether a suboptimal latency may be ignored: the bad-connection window was seen less than one whole day
// before `now` (a time in the future counts as less).
bool IgnoresSuboptimalLatency(DateTime lastSeen, DateTime now);
// The same for the stored time and the device's clock.
bool IgnoresSuboptimalLatency();

// The play area's one way into matchmaking: starts each kind of search on the application's search with its
// mode, balance version and latency tolerance, cancels, and re-announces the search's state changes.
class MatchmakingSystem : public Engine::MonoBehaviour, public IMatchmakingSystem {
public:
    StateChangedEvent& OnStateChanged() override { return _onStateChanged; }
    void StartSearchShowdownTierOne() override { StartSearch(GameModes::RemoteTutorialTier1); }
    void StartSearchShowdownTierThree() override { StartSearch(GameModes::RemoteTutorialTier3); }
    void StartSearchShowdown() override { StartSearch(GameModes::Deathmatch); }
    void SetReady(bool value) override;
    void StartTutorialMatch() override;
    void StartSearchDuel() override { StartSearch(GameModes::Duel); }
    void StartSearchDuelPvE() override { StartSearch(GameModes::DuelPvE); }
    void StartSearchDuelPvEFast() override { StartSearch(GameModes::DuelPvEFast); }
    void StartSearchDuelMaster() override { StartSearch(GameModes::DuelMaster); }
    void CancelSearch() override;
    void CancelSquadSearch() override;
    MatchmakingState GetCurrentState() override;
    MatchmakingResult GetCurrentResult() override;
    LatencyQuality GetLatencyQuality() override;
    void RestartSearch(bool ignoreSuboptimalLatency) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void StartSearch(std::int32_t gameMode);
    Model::Matchmaking* Search() const;
    void OnMatchmakingStateChanged(VT::Matchmaking* sender, MatchmakingState oldState, MatchmakingState newState);

    StateChangedEvent _onStateChanged;
    Engine::Ref<VT::Matchmaking> _matchmaking;
};

// Opens the bad-connection window; without a window it reports at once that the window did not open.
class BadConnectionWindowPresenter : public Engine::MonoBehaviour,
                                     public IBadConnectionWindowPresenter,
                                     public Engine::IInjectable {
    VT_INJECTABLE(BadConnectionWindowPresenter);

public:
    void Construct(IBadConnectionWindowView& view) { _badConnectionWindowView = &view; }
    void Show(std::function<void(bool)> onApplied, std::function<void()> onCancelled) override;

private:
    IBadConnectionWindowView* _badConnectionWindowView = nullptr;
};

// What the player sees of a bad connection: before a team readiness, and after a search that ended on the
// latency.
class LatencyChecker : public Engine::MonoBehaviour, public ILatencyChecker, public Engine::IInjectable {
    VT_INJECTABLE(LatencyChecker);

public:
    void Construct(ILatencyCheckerView& view, IBadConnectionWindowPresenter& window, IMatchmakingSystem& system);
    void CheckLatency(std::function<void(bool)> onChecked) override;

protected:
    void OnDestroy() override;

private:
    void OnStateChanged(MatchmakingState oldState, MatchmakingState newState);
    Engine::Task<> RestartNextFrame();

    ILatencyCheckerView* _latencyCheckerView = nullptr;
    IBadConnectionWindowPresenter* _badConnectionWindowPresenter = nullptr;
    IMatchmakingSystem* _matchmakingSystem = nullptr;
};

} // namespace VT::MainMenu
