#pragma once

// The tutorial's step reports: a step's analytics completes its description (type, key, branch, tries) and
// raises it; the handler beside it sends it as the "tutorial" event. Tries are the screen touches since the
// report before, whichever step made it, unless the report gives its own.

#include "data/meta/TutorialStepServerData.h"
#include "engine/reflect/HandlerList.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/Reflect.h"

#include <cstdint>
#include <string>

namespace VT::Tutorial {

class Step;

// The touches of the tutorial's scene: one for each time the screen goes from free to touched.
class TouchCounter : public Engine::MonoBehaviour {
    VT_REFLECTABLE(TouchCounter);

public:
    static TouchCounter* Instance() { return _instance->Get(); }
    std::int32_t TouchSumm() const { return _touchSumm; }
    // The touches on the screen now.
    static std::int32_t GetTouchCount();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    std::int32_t _touchSumm = 0;
    // False at the start: a touch already down when the counter starts is not counted.
    bool _isNewTouch = false;
    static Engine::PerWorld<Engine::Ref<TouchCounter>> _instance;
};

class GameplayTutorialAnalytics : public Engine::MonoBehaviour {
    VT_REFLECTABLE(GameplayTutorialAnalytics);

public:
    using AnalyticsSended =
        void(const std::string& tutorialType, const std::string& stepKey, const std::string& branch, int numTry);

    DataContainers::TutorialStepAnalyticsData AnalyticsData;
    Engine::Ref<Step> step;
    bool WithFails = false;
    std::string FailsKey;
    Engine::Event<AnalyticsSended> OnAnalyticsSended;

    // The touch count at the previous report, shared by every step's analytics.
    static std::int32_t& _lastTouchCount() { return *_lastTouch; }

    // Reports the stored record, its tries read from the preferences under FailsKey when WithFails is set.
    void Send();
    void Send(DataContainers::TutorialStepAnalyticsData& data);
    // Reports the stored record with this branch; the stored branch stays.
    void Send(const std::string& branch);
    void SetBrunch(const std::string& branch);
    // The given tries when the record gives its own, else its stored ones; touches are not counted.
    void SendCustomWithNumTry(int value);
    void SendCustomWithNumTry(const std::string& branch, int value);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // The touches since the previous report, which this one becomes.
    static int CountTries();

    static Engine::PerWorld<std::int32_t> _lastTouch;
};

// Sends each report of the analytics on its object as the "tutorial" event to the maker's collector.
class TutorialEventHandler : public Engine::MonoBehaviour {
    VT_REFLECTABLE(TutorialEventHandler);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnSended(const std::string& tutorialType, const std::string& stepKey, const std::string& branch,
                  int numTry);
    Engine::Ref<GameplayTutorialAnalytics> _analytics;
};

} // namespace VT::Tutorial
