/*
 * Counts screen touches and turns a step's trigger into an analytics report. The counter adds up
 * touches frame by frame; a step's analytics hooks onto the step's callback, settles the tries and
 * raises its event, which the handler on the same object passes to the hub. The mark left by the
 * last counted report is shared between steps, so it has to restart together with the counter.
 */
#include "tutorial/battle/GameplayTutorialAnalytics.h"

#include "app/AnalyticsHub.h"
#include "core/lifetime/ResetUtility.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/resources/PlayerPrefs.h"
#include "engine/ui/Input.h"
#include "tutorial/battle/Step.h"

#include <utility>

namespace VT::Tutorial {

Engine::PerWorld<Engine::Ref<TouchCounter>> TouchCounter::_instance =
    ResetUtility::Register<TouchCounter, Engine::Ref<TouchCounter>>("Instance");
Engine::PerWorld<std::int32_t> GameplayTutorialAnalytics::_lastTouch =
    ResetUtility::Register<GameplayTutorialAnalytics, std::int32_t>("_lastTouchCount");

VT_DESCRIBE(TouchCounter) {
    t.Field<&TouchCounter::_instance>("Instance").Private();
}
VT_DESCRIBE(GameplayTutorialAnalytics) {
    t.Field<&GameplayTutorialAnalytics::_lastTouch>("_lastTouchCount").Private();
}
VT_DESCRIBE(TutorialEventHandler) {}

std::int32_t TouchCounter::GetTouchCount() {
    return Engine::Input::touchCount();
}

// The new counter's sum starts at 0, so the mark goes back with it: a mark of 12 left by an
// earlier counter would make the first tries -12.
void TouchCounter::Awake() {
    _instance = this;
    GameplayTutorialAnalytics::_lastTouchCount() = 0;
}

void TouchCounter::Update() {
    const bool touched = GetTouchCount() > 0;
    // Only the change from no touch to some touch counts, so a second finger put down while the
    // first is held adds nothing.
    if (touched && _isNewTouch) {
        ++_touchSumm;
    }
    _isNewTouch = !touched;
}

void TouchCounter::OnDestroy() {
    if (_instance->Get() == this) {
        _instance = nullptr;
    }
}

void GameplayTutorialAnalytics::Awake() {
    step = GetComponent<Step>();
    if (Step* own = step.Get()) {
        // The step's one plain callback may already carry another listener: keep it ahead of the report.
        own->OnTrigger = [before = std::move(own->OnTrigger), self = Engine::Ref<GameplayTutorialAnalytics>(this)] {
            if (before) {
                before();
            }
            // The callback stays in the step after this component is destroyed, so the component
            // is looked up when the step triggers.
            if (GameplayTutorialAnalytics* live = self.Get()) {
                live->Send();
            }
        };
    }
}

void GameplayTutorialAnalytics::OnDestroy() {
    OnAnalyticsSended.Clear();
}

// With a sum of 7 and a mark of 4 this returns 3 and moves the mark to 7; a second call before
// another touch returns 0.
int GameplayTutorialAnalytics::CountTries() {
    const TouchCounter* counter = TouchCounter::Instance();
    // Without a counter no touch was seen since the last report.
    const std::int32_t summ = counter ? counter->TouchSumm() : _lastTouchCount();
    const int tries = summ - _lastTouchCount();
    _lastTouchCount() = summ;
    return tries;
}

void GameplayTutorialAnalytics::Send() {
    // CustomNumTry stays set afterwards, so later reports of this record skip touch counting too.
    // A missing preference gives 0 tries.
    if (WithFails) {
        AnalyticsData.NumTry = Engine::PlayerPrefs::GetInt(FailsKey, 0);
        AnalyticsData.CustomNumTry = true;
    }
    Send(AnalyticsData);
}

void GameplayTutorialAnalytics::Send(DataContainers::TutorialStepAnalyticsData& data) {
    // A record with its own tries leaves the mark alone, so the touches made meanwhile fall to the
    // next counted report.
    if (!data.CustomNumTry) {
        data.NumTry = CountTries();
    }
    OnAnalyticsSended.Invoke(data.TutorialType, data.StepKey, data.Branch, data.NumTry);
}

void GameplayTutorialAnalytics::Send(const std::string& branch) {
    // The copy keeps the stored branch unchanged; the tries are copied back because
    // SendCustomWithNumTry reads them from the stored record.
    DataContainers::TutorialStepAnalyticsData data = AnalyticsData;
    data.Branch = branch;
    Send(data);
    AnalyticsData.NumTry = data.NumTry;
}

void GameplayTutorialAnalytics::SetBrunch(const std::string& branch) {
    AnalyticsData.Branch = branch;
}

void GameplayTutorialAnalytics::SendCustomWithNumTry(int value) {
    const int tries = AnalyticsData.CustomNumTry ? value : AnalyticsData.NumTry;
    OnAnalyticsSended.Invoke(AnalyticsData.TutorialType, AnalyticsData.StepKey, AnalyticsData.Branch, tries);
}

void GameplayTutorialAnalytics::SendCustomWithNumTry(const std::string& branch, int value) {
    // Unlike the overload without a branch, this one counts the touches and moves the mark when
    // the record has no tries of its own.
    if (!AnalyticsData.CustomNumTry) {
        AnalyticsData.NumTry = CountTries();
    }
    const int tries = AnalyticsData.CustomNumTry ? value : AnalyticsData.NumTry;
    OnAnalyticsSended.Invoke(AnalyticsData.TutorialType, AnalyticsData.StepKey, branch, tries);
}

void TutorialEventHandler::Awake() {
    _analytics = GetComponent<GameplayTutorialAnalytics>();
    if (GameplayTutorialAnalytics* analytics = _analytics.Get()) {
        analytics->OnAnalyticsSended.Subscribe({this, &TutorialEventHandler::OnSended});
    }
}

void TutorialEventHandler::OnDestroy() {
    if (GameplayTutorialAnalytics* analytics = _analytics.Get()) {
        analytics->OnAnalyticsSended.Unsubscribe({this, &TutorialEventHandler::OnSended});
    }
}

void TutorialEventHandler::OnSended(const std::string& tutorialType, const std::string& stepKey,
                                    const std::string& branch, int numTry) {
    IAnalyticsHub* hub = AnalyticsHub::Instance();
    if (!hub) {
        return;
    }
    AnalyticsProperties properties;
    properties.Set("tutorial_type", tutorialType);
    properties.Set("step_key", stepKey);
    properties.Set("branch", branch);
    properties.Set("num_try", numTry);
    hub->LogEvent(IAnalyticsHub::KSTATS, "tutorial", properties);
}

} // namespace VT::Tutorial
