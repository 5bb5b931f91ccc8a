/*
 * Start launches a coroutine that waits for a profile, then subscribes to its flag and reports the
 * current value; OnDestroy undoes this.
 */
#include "devtools/menu/CheatEnabler.h"

#include "core/observables/ReadOnlyObservable.h"
#include "engine/tasks/WaitUntil.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

namespace VT {

void CheatEnabler::Start() {
    StartCoroutine(Observe());
}

Engine::Task<> CheatEnabler::Observe() {
    Engine::WaitUntil profile([] { return Profile::Instance() && Profile::Instance()->CurrentProfile(); });
    co_await profile;
    // Held so that the raw flag pointer taken next stays valid until OnDestroy.
    _observedProfile = Profile::Instance()->CurrentProfile();
    _cheatObservation = &_observedProfile->Cheats();
    _cheatObservation->OnChanged().Subscribe({this, &CheatEnabler::CheatsChanged});
    CheatsChanged(false, _cheatObservation->Value());
}

void CheatEnabler::CheatsChanged(bool /*oldValue*/, bool newValue) {
    if (_changeAction) {
        _changeAction(newValue);
    }
}

void CheatEnabler::OnDestroy() {
    // Null if destroyed during the wait; otherwise the pointer is cleared before its owner is
    // released.
    if (_cheatObservation) {
        _cheatObservation->OnChanged().Unsubscribe({this, &CheatEnabler::CheatsChanged});
        _cheatObservation = nullptr;
        _observedProfile.reset();
    }
    if (_changeAction) {
        _changeAction(false);
    }
}

} // namespace VT
