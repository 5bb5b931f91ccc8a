#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/di/Inject.h"
#include "menu/league/play/PlayInterfaces.h"

#include <string>
#include <vector>

namespace VT::MainMenu {

// The time spent searching, from Preparing on, and the spinning marker.
class SearchTimerPresenter : public Engine::MonoBehaviour, public Engine::IInjectable {
    VT_INJECTABLE(SearchTimerPresenter);

public:
    void Construct(ISearchTimerView& view, IMatchmakingSystem& system);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnStateChanged(MatchmakingState oldState, MatchmakingState newState);
    void StopTimer();
    // Counts the one-second waits, not the wall clock.
    Engine::Task<> Timer();

    ISearchTimerView* _searchTimerView = nullptr;
    IMatchmakingSystem* _matchmakingSystem = nullptr;
    Engine::TaskHandle _timer;
    bool _subscribed = false;
};

// Tells the player that the system stopped the search; a search the player cancelled shows nothing.
class SearchStopChecker : public Engine::MonoBehaviour, public Engine::IInjectable {
    VT_INJECTABLE(SearchStopChecker);

public:
    void Construct(ISearchStopCheckerView& view, IMatchmakingSystem& system);

protected:
    void OnDestroy() override;

private:
    void OnStateChanged(MatchmakingState oldState, MatchmakingState newState);

    ISearchStopCheckerView* _searchStopCheckerView = nullptr;
    IMatchmakingSystem* _matchmakingSystem = nullptr;
};

// The searching loop while a search runs and the found sound.
class MatchmakingSoundPresenter : public Engine::MonoBehaviour,
                                  public IMatchmakingSoundPresenter,
                                  public Engine::IInjectable {
    VT_INJECTABLE(MatchmakingSoundPresenter);

public:
    void Construct(IMatchmakingSoundView& view, IMatchmakingSystem& system);

protected:
    void OnDestroy() override;

private:
    void OnStateChanged(MatchmakingState oldState, MatchmakingState newState);

    IMatchmakingSystem* _matchmakingSystem = nullptr;
    IMatchmakingSoundView* _view = nullptr;
};

// Ends the given looping interface sounds once a match is found.
class LoopSoundDisabler : public Engine::MonoBehaviour, public Engine::IInjectable {
    VT_INJECTABLE(LoopSoundDisabler);

public:
    void Construct(ILoopSoundDisablerView& view, IMatchmakingSystem& system);
    const std::vector<std::string>& LoopSounds() const { return _loopSounds; }
    void SetLoopSounds(const std::vector<std::string>& keys) { _loopSounds = keys; }

protected:
    void OnDestroy() override;

private:
    void OnStateChanged(MatchmakingState oldState, MatchmakingState newState);

    ILoopSoundDisablerView* _loopSoundDisablerView = nullptr;
    IMatchmakingSystem* _matchmakingSystem = nullptr;
    std::vector<std::string> _loopSounds;
};

} // namespace VT::MainMenu
