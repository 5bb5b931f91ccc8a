/*
 * Waits in a coroutine until both a current profile and the hub exist, then follows that profile's
 * tutorial state. StateChanged ignores the two states it is handed and asks the current profile
 * whether the hard tutorial is active. From that answer it either adds ids to the hub's set or
 * empties it.
 */
#include "analytics/hub/AnalyticsDisabler.h"

#include "analytics/hub/Analytics.h"
#include "engine/tasks/WaitUntil.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

#include <algorithm>

namespace VT::AnalyticsClasses {

void AnalyticsDisabler::Start() {
    StartCoroutine(StartUp());
}

Engine::Task<> AnalyticsDisabler::StartUp() {
    Engine::WaitUntil ready([] { return Profile::Current() != nullptr && Analytics::Instance() != nullptr; });
    co_await ready;
    _profile = Profile::Current();
    _profile->TutorialBigState().OnChanged() += {this, &AnalyticsDisabler::StateChanged};
    _profile->TutorialBigState().Flush({this, &AnalyticsDisabler::StateChanged});
}

// _profile is still null when the object dies before the wait has ended. Otherwise the handler
// leaves the same profile it joined, even if the current one has changed since.
void AnalyticsDisabler::OnDestroy() {
    if (_profile) {
        _profile->TutorialBigState().OnChanged() -= {this, &AnalyticsDisabler::StateChanged};
        _profile.reset();
    }
}

void AnalyticsDisabler::StateChanged(std::int32_t, std::int32_t) {
    Analytics* hub = Analytics::Instance();
    const std::shared_ptr<ProfileModel> profile = Profile::Current();
    if (!hub || !profile) {
        return;
    }
    if (!profile->HardTutorialIsActive()) {
        // This empties the whole set, ids added by other code included.
        hub->DisabledEvents().clear();
        return;
    }
    for (const std::string& id : Analytics::Events::GetAllEventIds()) {
        if (std::find(TutorialEvents.begin(), TutorialEvents.end(), id) == TutorialEvents.end()) {
            hub->DisabledEvents().insert(id);
        }
    }
}

} // namespace VT::AnalyticsClasses
