#pragma once

// The one receiver of quest triggers on the client: a trigger name, a progress amount and the match facts
// it comes with advance every current daily quest whose game data carries that name, through one progress
// operation each. Also raises the team-battle trigger after a found team match and forgets the
// once-per-match quests when a new search starts. Lives on the application object, across scenes.

#include "app/BattleLoadingView.h"
#include "app/Matchmaking.h"
#include "core/lifetime/Singleton.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/HandlerList.h"
#include "engine/reflect/Reflect.h"
#include "engine/tasks/Task.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>

namespace Engine {
class GameObject;
}

namespace VT {
class ServiceManager;
namespace Transport {
class MatchmakingService;
}
} // namespace VT

namespace VT::MainMenu {

class GameplayQuests;

class DailyQuestTriggerSystem : public Engine::MonoBehaviour {
    VT_REFLECTABLE(DailyQuestTriggerSystem);

public:
    static constexpr const char* TeamBattlePlay = "TEAMBATTLE_PLAY";

    static DailyQuestTriggerSystem* Instance() { return _instance->Get(); }
    // Once for every quest a trigger matched: quest id, progress before the trigger plus the delta (neither
    // capped nor replaced), objective.
    static Engine::Event<void(const std::string& questId, std::int32_t progress, std::int32_t objective)>&
    OnQuestTrigger() {
        return *_onQuestTrigger;
    }

    // Handed to every progress operation: its progress callback and its completion callback.
    Engine::Event<void(const std::string& questGuid, std::int32_t oldProgress, std::int32_t newProgress)>
        OnQuestProgressChanged;
    Engine::Event<void(const std::string& questGuid)> OnQuestCompleted;

    float _teambattleQuestRegistrationDelay = 10;

    // progressValue is the measured value a quest's minimal requirement is held against (-1: none).
    void ReceiveTrigger(const std::string& triggerName, std::int32_t progressDelta, bool overwrite, bool isTeamBattle,
                        std::int32_t progressValue, const std::function<void()>& onRegistered = nullptr);
    void Registerteambattle();

    // The profile is known: triggers are taken from now on.
    bool Started() const { return _started; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    Engine::Task<> StartUp();
    void FollowService();
    void MatchmakingStartedHandler(const std::string& ticketId, std::int32_t gameMode);
    void OnMatchmakingState(Matchmaking& matchmaking, MatchmakingState state);

    static inline Engine::PerWorld<Engine::Ref<DailyQuestTriggerSystem>> _instance;
    static inline Engine::PerWorld<
        Engine::Event<void(const std::string& questId, std::int32_t progress, std::int32_t objective)>>
        _onQuestTrigger;

    bool _started = false;
    bool _duplicate = false;
    // The once-per-match quests advanced since the last search start, by GUID.
    std::set<std::string> _reigisteredEvents;
    MatchmakingState _lastState = MatchmakingState::None;
    MatchmakingStateFollower _matchmakingState{
        [this](Matchmaking& matchmaking, MatchmakingState state) { OnMatchmakingState(matchmaking, state); }};
    Engine::Ref<ServiceManager> _startedRegistry;
    Transport::MatchmakingService* _startedService = nullptr;
};

// The menu's way to send a trigger; nothing while no trigger system exists.
class DailyQuestTriggerSender : public Engine::MonoBehaviour {
public:
    static void Send(const std::string& triggerName, std::int32_t progress, bool overwrite);
    static void SendOne(const std::string& triggerName) { Send(triggerName, 1, false); }
};

// Forwards the in-match tracker's triggers to the trigger system, following the live tracker.
class GameplayQuestObserver : public Engine::MonoBehaviour {
public:
    void SendTrigger(const std::string& key, std::int32_t count, bool overwrite, bool isTeamBattle,
                     std::int32_t timesPerMatch, const std::function<void()>& onRegistered);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnTrackerChanged(Singleton<GameplayQuests>* sender, GameplayQuests* oldValue, GameplayQuests* newValue);

    bool _subscribed = false;
    Engine::Ref<GameplayQuests> _tracker;
};

// Shows a quest completed during a match in the match's event feed, once per quest.
class GameplayQuestListener : public Engine::MonoBehaviour {
public:
    void OnQuestCompleted(const std::string& guid);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    std::set<std::string> _completedQuests;
    Engine::Ref<DailyQuestTriggerSystem> _system;
};

// The trigger system and the in-match observer on the application object, beside its matchmaking.
void AddQuestTriggerSystem(Engine::GameObject& application);

} // namespace VT::MainMenu
