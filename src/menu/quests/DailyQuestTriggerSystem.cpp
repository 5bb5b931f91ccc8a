/*
 * Matches incoming quest triggers against the current profile's daily quests and starts a progress
 * request for each quest that fits. Match events enter through GameplayQuestObserver, menu events
 * through DailyQuestTriggerSender, and both end in ReceiveTrigger, which drops everything until
 * StartUp has seen a profile and ready services. The request callbacks come back as
 * OnQuestProgressChanged and OnQuestCompleted, and GameplayQuestListener turns the latter into a
 * feed message. Matchmaking feeds the same path: a successful team search raises a delayed
 * trigger, and a new search empties the once-per-match set.
 */
#include "menu/quests/DailyQuestTriggerSystem.h"

#include "backend/client/ServiceManager.h"
#include "core/util/KLogger.h"
#include "data/localization/Localization.h"
#include "data/meta/DailyQuestServerData.h"
#include "data/registry/RegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/tasks/WaitUntil.h"
#include "match/flow/MessagesController.h"
#include "menu/quests/GameplayQuests.h"
#include "menu/services/Matchmaking.h"
#include "menu/services/MatchmakingPushService.h"
#include "profile/daily/DailyQuestOperations.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace VT::MainMenu {

namespace {

using DataContainers::DailyQuestGameMode;
using DataContainers::DailyQuestServerData;

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b,
                              [](unsigned char x, unsigned char y) { return std::toupper(x) == std::toupper(y); });
}

Transport::MatchmakingService* PushMatchmaking() {
    if (!ServiceManager::Instance()) {
        return nullptr;
    }
    ServiceRef<VT::MatchmakingService> service = ServiceManager::GetService<VT::MatchmakingService>();
    return dynamic_cast<Transport::MatchmakingService*>(service.Get());
}

bool AcceptsMode(DailyQuestGameMode mode, bool isTeamBattle) {
    switch (mode) {
    case DailyQuestGameMode::FFA:
        return !isTeamBattle;
    case DailyQuestGameMode::TeamBattle:
        return isTeamBattle;
    default:
        return true;
    }
}

} // namespace

// Invoke in OnMatchmakingState names this method by string, so a rename has to change the
// description, the string and the method together.
VT_DESCRIBE(DailyQuestTriggerSystem) {
    VT_METHOD(Registerteambattle);
}

// ---- trigger system ----

void DailyQuestTriggerSystem::Awake() {
    if (Instance() && Instance() != this) {
        KLogger::LogError("Duplicate instance of DailyQuestTriggerSystem singleton!");
        // The flag keeps the surplus component's Start and OnDestroy from doing anything, so it
        // neither subscribes nor clears the instance the first one holds.
        _duplicate = true;
        Engine::Object::Destroy(&gameObject());
        return;
    }
    *_instance = this;
}

void DailyQuestTriggerSystem::Start() {
    if (!_duplicate) {
        StartCoroutine(StartUp());
    }
}

// Waits in order for the profile holder, its current profile and the services. Only then does
// _started let triggers and the per-frame FollowService through.
Engine::Task<> DailyQuestTriggerSystem::StartUp() {
    Engine::WaitUntil holder([] { return Profile::Instance() != nullptr; });
    co_await holder;
    Engine::WaitUntil profile([] { return Profile::Current() != nullptr; });
    co_await profile;
    Engine::WaitUntil services([] { return ServiceManager::IsReady(); });
    co_await services;
    _started = true;
    FollowService();
    _matchmakingState.Start();
}

void DailyQuestTriggerSystem::Update() {
    // The push service goes with its registry, which a soft reset replaces.
    if (_started) {
        FollowService();
    }
}

// Moves the search-start subscription to the service that is current. Registry and service are
// both compared, so a new registry is noticed even if its service sits at the old address.
void DailyQuestTriggerSystem::FollowService() {
    ServiceManager* registry = ServiceManager::IsReady() ? ServiceManager::Instance() : nullptr;
    Transport::MatchmakingService* service = registry ? PushMatchmaking() : nullptr;
    if (_startedRegistry.Get() == registry && _startedService == service) {
        return;
    }
    // _startedService is a raw pointer that goes with its registry, so the old service is touched
    // only while the registry's Ref still resolves.
    if (_startedRegistry.Get() && _startedService) {
        _startedService->OnMatchmakingStarted.Unsubscribe({this, &DailyQuestTriggerSystem::MatchmakingStartedHandler});
    }
    _startedRegistry = registry;
    _startedService = service;
    if (service) {
        service->OnMatchmakingStarted.Subscribe({this, &DailyQuestTriggerSystem::MatchmakingStartedHandler});
    }
}

void DailyQuestTriggerSystem::OnDestroy() {
    if (_duplicate) {
        return;
    }
    if (_instance->Get() == this) {
        *_instance = nullptr;
    }
    if (_startedRegistry.Get() && _startedService) {
        _startedService->OnMatchmakingStarted.Unsubscribe({this, &DailyQuestTriggerSystem::MatchmakingStartedHandler});
    }
    _startedRegistry = nullptr;
    _startedService = nullptr;
    _matchmakingState.Stop();
    CancelInvoke();
}

void DailyQuestTriggerSystem::MatchmakingStartedHandler(const std::string&, std::int32_t) {
    _reigisteredEvents.clear();
}

// Acts on changes only. _lastState is stored before the result is looked at, so a repeated
// Complete raises nothing until another state has come between.
void DailyQuestTriggerSystem::OnMatchmakingState(Matchmaking& matchmaking, MatchmakingState state) {
    if (state == _lastState) {
        return;
    }
    _lastState = state;
    if (state != MatchmakingState::Complete || matchmaking.Result != MatchmakingResult::Succeed) {
        return;
    }
    const auto* client = dynamic_cast<const Model::Matchmaking*>(&matchmaking);
    // A Model::Matchmaking tells by itself whether it was a team search; another implementation is
    // judged by its GameMode number.
    if (client ? client->IsTeamSearch() : matchmaking.GameMode == 1) {
        Invoke("Registerteambattle", _teambattleQuestRegistrationDelay);
    }
}

void DailyQuestTriggerSystem::Registerteambattle() {
    ReceiveTrigger(TeamBattlePlay, 1, false, true, -1);
}

void DailyQuestTriggerSystem::ReceiveTrigger(const std::string& triggerName, std::int32_t progressDelta, bool overwrite,
                                             bool isTeamBattle, std::int32_t progressValue,
                                             const std::function<void()>& onRegistered) {
    // Read afresh: a progress reset or a new login replaces the profile model.
    const std::shared_ptr<ProfileModel> profile = _started ? Profile::Current() : nullptr;
    if (!profile) {
        return;
    }
    const auto& quests = profile->CurrentDailyQuestList().Value();
    for (std::size_t i = 0; i < profile->CurrentDailyQuestList().Value().size(); ++i) {
        const std::shared_ptr<Models::DailyQuestModel> quest = quests[i];
        if (!quest) {
            continue;
        }
        const auto data = RegistryData::GetDataById<DailyQuestServerData>(quest->Id);
        if (!data || !EqualsIgnoringCase(data->TriggerName, triggerName)) {
            continue;
        }
        // A requirement of 3 rejects a measured value of 2 and lets 3 or more pass. progressValue
        // only gates; the amount sent is progressDelta.
        if (data->HasMinimalRequirements && quest->GetMinimalRequirement() > progressValue) {
            continue;
        }
        if (quest->Completed().Value() || !AcceptsMode(data->GameMode, isTeamBattle)) {
            continue;
        }
        // Stays the last check because insert marks the GUID as used: a quest turned away above
        // must keep its one chance for this match.
        if (data->AllowedOnlyOneTimePerMatch && !_reigisteredEvents.insert(quest->GUID).second) {
            continue;
        }
        auto request = std::make_shared<Requests::DailyQuestChangeProgressRequest>();
        request->Delta = progressDelta;
        request->QuestGUID = quest->GUID;
        request->Overwrite = overwrite;
        // The request may answer after this component is gone, so its callbacks hold a Ref and do
        // nothing once it no longer resolves.
        Engine::Ref<DailyQuestTriggerSystem> self = this;
        request->OnProgressChanged = [self](const std::string& guid, std::int32_t from, std::int32_t to) {
            if (DailyQuestTriggerSystem* system = self.Get()) {
                system->OnQuestProgressChanged.Invoke(guid, from, to);
            }
        };
        request->OnQuestComplete = [self](const std::string& guid) {
            if (DailyQuestTriggerSystem* system = self.Get()) {
                system->OnQuestCompleted.Invoke(guid);
            }
        };
        request->Execute();
        // Runs once per quest that took the trigger and not at all if none did; the tracker's
        // CardHit relies on this to restart its count.
        if (onRegistered) {
            onRegistered();
        }
        OnQuestTrigger().Invoke(quest->Id, quest->Progress().Value() + progressDelta, quest->GetObjective());
    }
}

// ---- sender ----

void DailyQuestTriggerSender::Send(const std::string& triggerName, std::int32_t progress, bool overwrite) {
    // The menu sends with isTeamBattle false and no measured value, so TeamBattle quests do not
    // advance this way.
    if (DailyQuestTriggerSystem* system = DailyQuestTriggerSystem::Instance()) {
        system->ReceiveTrigger(triggerName, progress, overwrite, false, -1);
    }
}

// ---- in-match observer ----

void GameplayQuestObserver::Start() {
    GameplayQuests::InstanceObservation().Subscribe({this, &GameplayQuestObserver::OnTrackerChanged});
    _subscribed = true;
    // A tracker that already exists raises no change any more, so it is taken over by hand here.
    OnTrackerChanged(nullptr, nullptr, GameplayQuests::Current());
}

void GameplayQuestObserver::OnDestroy() {
    if (_subscribed) {
        GameplayQuests::InstanceObservation().Unsubscribe({this, &GameplayQuestObserver::OnTrackerChanged});
    }
    OnTrackerChanged(nullptr, _tracker.Get(), nullptr);
}

// Unsubscribes from the tracker it remembers, not from the oldValue argument, so the same tracker
// reported twice ends up subscribed once. A null newValue, as OnDestroy passes, only lets go.
void GameplayQuestObserver::OnTrackerChanged(Singleton<GameplayQuests>*, GameplayQuests*, GameplayQuests* newValue) {
    if (GameplayQuests* old = _tracker.Get()) {
        old->SendGameplayTrigger.Unsubscribe({this, &GameplayQuestObserver::SendTrigger});
    }
    _tracker = newValue;
    if (newValue) {
        newValue->SendGameplayTrigger.Subscribe({this, &GameplayQuestObserver::SendTrigger});
    }
}

// timesPerMatch arrives as ReceiveTrigger's progressValue: the measured value for a minimal
// requirement, not a repeat limit.
void GameplayQuestObserver::SendTrigger(const std::string& key, std::int32_t count, bool overwrite, bool isTeamBattle,
                                        std::int32_t timesPerMatch, const std::function<void()>& onRegistered) {
    if (DailyQuestTriggerSystem* system = DailyQuestTriggerSystem::Instance()) {
        system->ReceiveTrigger(key, count, overwrite, isTeamBattle, timesPerMatch, onRegistered);
    }
}

// ---- in-match completion message ----

void GameplayQuestListener::Start() {
    // Looked up once: a trigger system created after this Start is not picked up later.
    _system = DailyQuestTriggerSystem::Instance();
    if (DailyQuestTriggerSystem* system = _system.Get()) {
        system->OnQuestCompleted.Subscribe({this, &GameplayQuestListener::OnQuestCompleted});
    } else {
        KLogger::Log("DailyQuestTriggerSystem is null");
    }
}

void GameplayQuestListener::OnDestroy() {
    _completedQuests.clear();
    if (DailyQuestTriggerSystem* system = _system.Get()) {
        system->OnQuestCompleted.Unsubscribe({this, &GameplayQuestListener::OnQuestCompleted});
    }
}

// The GUID is recorded before anything else, so a second report of the quest shows nothing, even
// if the first one found no profile, feed or registry record.
void GameplayQuestListener::OnQuestCompleted(const std::string& guid) {
    if (!_completedQuests.insert(guid).second) {
        return;
    }
    const std::shared_ptr<ProfileModel> profile = Profile::Current();
    if (!profile) {
        return;
    }
    for (const auto& quest : profile->CurrentDailyQuestList().Value()) {
        if (!quest || quest->GUID != guid) {
            continue;
        }
        const auto data = RegistryData::GetDataById<DailyQuestServerData>(quest->Id);
        MessagesController* feed = MessagesController::Instance();
        if (data && feed && quest->Progress().Value() == quest->GetObjective()) {
            feed->OnQuestCompleted(Localization::GetText(data->Name), data->Icon);
        }
        return;
    }
}

void AddQuestTriggerSystem(Engine::GameObject& application) {
    application.AddComponent<DailyQuestTriggerSystem>();
    // Across scenes, so that every match's tracker finds its way to the trigger system.
    application.AddComponent<GameplayQuestObserver>();
}

} // namespace VT::MainMenu
