/*
 * Watches each daily quest of the current profile through a pair of handlers on its completion and
 * progress. Changes are stored in two lists keyed by difficulty id, one for progress and one for
 * completions, and a batch send empties both. Quests marked for forced sending skip the wait, yet
 * their completions are still listed to hold back repeats. The list of quests is followed from the
 * moment the hub, its collector and the profile are ready, and the stage controller is followed
 * after that to time the batches.
 */
#include "analytics/observers/QuestAnalyticObserver.h"

#include "analytics/hub/Analytics.h"
#include "analytics/observers/StageTransitionFollowing.h"
#include "app/AnalyticsHub.h"
#include "app/DynamicUpdateController.h"
#include "app/StageTransitions.h"
#include "engine/tasks/WaitUntil.h"
#include "profile/model/DailyQuestModels.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

#include <algorithm>
#include <string>

namespace VT::AnalyticsClasses {
namespace {

// The collector sink is what the quest reports are for; a hub of another kind (a test's) has no sinks to ask.
bool HasCollector(IAnalyticsHub* hub) {
    // A null hub also casts to null, so the return below tests the hub itself first.
    auto* analytics = dynamic_cast<Analytics*>(hub);
    return hub && (!analytics || analytics->HasService(IAnalyticsHub::KSTATS));
}

} // namespace

void QuestAnalyticObserver::Start() {
    StartCoroutine(BindEvents());
}

Engine::Task<> QuestAnalyticObserver::BindEvents() {
    Engine::WaitUntil hub([] { return AnalyticsHub::Instance() != nullptr; });
    co_await hub;
    Engine::WaitUntil collector([] { return HasCollector(AnalyticsHub::Instance()); });
    co_await collector;
    Engine::WaitUntil holder([] { return Profile::Instance() != nullptr; });
    co_await holder;
    // The holder is tested again here because it could be gone by the time a profile is asked for.
    Engine::WaitUntil profile([] { return Profile::Instance() && Profile::Instance()->CurrentProfile(); });
    co_await profile;
    // From here on there are subscriptions to undo; OnDestroy does nothing if the coroutine never
    // came this far.
    _bound = true;
    _profile = Profile::Instance()->CurrentProfile();
    _profile->CurrentDailyQuestList().OnElementAdded().Subscribe({this, &QuestAnalyticObserver::OnQuestAddedLater});
    _profile->CurrentDailyQuestList().OnElementRemoved().Subscribe({this, &QuestAnalyticObserver::OnQuestRemoved});
    // The loop walks a copy, so a change to the list meanwhile can't break it. Quests already
    // present are watched without a "receive" event, since they were not received now.
    for (const Quest& quest : std::vector(_profile->CurrentDailyQuestList().Value())) {
        OnQuestAdded(quest, true);
    }
    ApplicationStageControllerSingleton::InstanceObservation()
        .Subscribe({this, &QuestAnalyticObserver::ApplicationInstanceHandler})
        .Flush({this, &QuestAnalyticObserver::ApplicationInstanceHandler});
}

void QuestAnalyticObserver::OnDestroy() {
    if (!_bound) {
        return;
    }
    _bound = false;
    // Gathered reports go out first, as nothing will send them once the observer is gone.
    SendEvents();
    if (_profile) {
        _profile->CurrentDailyQuestList().OnElementAdded().Unsubscribe(
            {this, &QuestAnalyticObserver::OnQuestAddedLater});
        _profile->CurrentDailyQuestList().OnElementRemoved().Unsubscribe(
            {this, &QuestAnalyticObserver::OnQuestRemoved});
    }
    // The quests hold raw pointers to the watchers, so every handler must come off before the map
    // that owns the watchers is cleared.
    for (auto& [quest, watcher] : _callbacks) {
        quest->Completed().OnChanged().Unsubscribe({watcher.get(), &QuestWatcher::OnCompleted});
        quest->Progress().OnChanged().Unsubscribe({watcher.get(), &QuestWatcher::OnProgress});
    }
    _callbacks.clear();
    // A null controller means leaving the followed one without taking up another.
    FollowTransitions<QuestAnalyticObserver, &QuestAnalyticObserver::OnTransitionStateChanged>(this, _controller,
                                                                                               nullptr);
    ApplicationStageControllerSingleton::InstanceObservation().Unsubscribe(
        {this, &QuestAnalyticObserver::ApplicationInstanceHandler});
    _profile.reset();
}

// A quest already watched is skipped, so it can't get a second pair of handlers or a second
// "receive" event.
void QuestAnalyticObserver::OnQuestAdded(const Quest& quest, bool firstRun) {
    if (!quest || _callbacks.contains(quest)) {
        return;
    }
    // The watcher lives on the heap, so its address stays valid for the handlers when its owning
    // pointer moves into the map.
    auto watcher = std::make_unique<QuestWatcher>(QuestWatcher{this, quest});
    quest->Completed().OnChanged().Subscribe({watcher.get(), &QuestWatcher::OnCompleted});
    quest->Progress().OnChanged().Subscribe({watcher.get(), &QuestWatcher::OnProgress});
    _callbacks.emplace(quest, std::move(watcher));
    if (!firstRun) {
        LogEvent(quest->GetDifficultyId(), "receive", quest->GetObjective(), quest->Progress().Value());
    }
}

// The quest is taken by value, which keeps it alive after the map entry holding it is erased.
void QuestAnalyticObserver::OnQuestRemoved(Quest quest) {
    if (!quest) {
        return;
    }
    if (auto found = _callbacks.find(quest); found != _callbacks.end()) {
        quest->Completed().OnChanged().Unsubscribe({found->second.get(), &QuestWatcher::OnCompleted});
        quest->Progress().OnChanged().Unsubscribe({found->second.get(), &QuestWatcher::OnProgress});
        _callbacks.erase(found);
    }
    // Completion is tested first: a finished quest leaves as "take_reward" even if it is also
    // marked as retaken. An unfinished one is "free_replace" when both retake flags are set and
    // "replace" otherwise.
    const char* action = quest->Completed().Value()                ? "take_reward"
                         : quest->Retaken && quest->RetakenForFree ? "free_replace"
                                                                   : "replace";
    LogEvent(quest->GetDifficultyId(), action, quest->GetObjective(), quest->Progress().Value());
}

// Falls and repeats of a value are ignored. Without forced sending, progress read as 2 and later
// as 4 leaves one entry with 4, so the batch holds one event for the quest.
void QuestAnalyticObserver::DailyQuestProgressChanged(const Quest& quest, std::int32_t oldValue,
                                                      std::int32_t newValue) {
    if (newValue <= oldValue) {
        return;
    }
    const std::int32_t id = quest->GetDifficultyId();
    const ChangedQuestData data{quest->Progress().Value(), quest->GetObjective(), quest->ForceSend()};
    // Once the completion is listed, forced progress is no longer sent at once; it is stored, and
    // the batch then skips it in favour of the completion.
    if (data.ForceSend && !Contains(_completedQuests, id)) {
        LogEvent(id, "progress", data.Goal, data.Progress);
        return;
    }
    Put(_changedQuests, id, data);
}

// Only a change from false to true counts, and only the first one for an id until the next batch
// clears the list.
void QuestAnalyticObserver::OnQuestCompletedChanged(const Quest& quest, bool oldValue, bool newValue) {
    if (oldValue || !newValue) {
        return;
    }
    const std::int32_t id = quest->GetDifficultyId();
    if (Contains(_completedQuests, id)) {
        return;
    }
    const ChangedQuestData data{quest->Progress().Value(), quest->GetObjective(), quest->ForceSend()};
    // A forced completion is stored as well as sent, since its entry is what stops repeats and
    // later progress events.
    Put(_completedQuests, id, data);
    if (data.ForceSend) {
        LogEvent(id, "complete", data.Goal, data.Progress);
    }
}

void QuestAnalyticObserver::ApplicationInstanceHandler(Singleton<ApplicationStageControllerSingleton>*,
                                                       ApplicationStageControllerSingleton*,
                                                       ApplicationStageControllerSingleton* newHolder) {
    FollowTransitions<QuestAnalyticObserver, &QuestAnalyticObserver::OnTransitionStateChanged>(
        this, _controller, newHolder ? newHolder->ApplicationStageController() : nullptr);
}

void QuestAnalyticObserver::OnTransitionStateChanged(ApplicationStageController*,
                                                     std::shared_ptr<const ApplicationStageTransitionState> oldState,
                                                     std::shared_ptr<const ApplicationStageTransitionState> newState) {
    if (!newState || (newState->To != ApplicationStage::MainMenu && newState->To != ApplicationStage::RemoteBattle)) {
        return;
    }
    // A transition can report several states with the same destination. Only the first of them
    // sends the batch; having no earlier state also counts as a new transition.
    if (!oldState || oldState->To != newState->To) {
        SendEvents();
    }
}

// With progress stored for ids 3 and 5 and a completion for 5, this sends "progress" for 3 and
// "complete" for 5, whose event already carries the progress. Without the update controller it
// returns before clearing, so the reports wait for a later call.
void QuestAnalyticObserver::SendEvents() {
    if (DynamicUpdateController::Instance() == nullptr) {
        return;
    }
    for (const auto& [id, data] : _changedQuests) {
        if (!Contains(_completedQuests, id)) {
            LogEvent(id, "progress", data.Goal, data.Progress);
        }
    }
    for (const auto& [id, data] : _completedQuests) {
        // Forced completions were logged when they happened.
        if (!data.ForceSend) {
            LogEvent(id, "complete", data.Goal, data.Progress);
        }
    }
    _changedQuests.clear();
    _completedQuests.clear();
}

// The id sent is the quest's difficulty id, the same key the two lists use.
void QuestAnalyticObserver::LogEvent(std::int32_t questId, const char* action, std::int32_t goal,
                                     std::int32_t progress) {
    if (IAnalyticsHub* hub = AnalyticsHub::Instance()) {
        hub->LogEvent(
            IAnalyticsHub::KSTATS, "quest",
            AnalyticsProperties{
                {"quest_id", questId}, {"action", std::string(action)}, {"goal", goal}, {"progress", progress}});
    }
}

bool QuestAnalyticObserver::Contains(const Reports& reports, std::int32_t questId) {
    return std::any_of(reports.begin(), reports.end(), [questId](const auto& entry) { return entry.first == questId; });
}

// Replacing in place keeps one entry per id and the order in which ids first appeared.
void QuestAnalyticObserver::Put(Reports& reports, std::int32_t questId, ChangedQuestData data) {
    for (auto& entry : reports) {
        if (entry.first == questId) {
            entry.second = data;
            return;
        }
    }
    reports.emplace_back(questId, data);
}

} // namespace VT::AnalyticsClasses
