#include "devtools/menu/CheatEnabler.h"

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
    _profile = Profile::Instance()->CurrentProfile();
    _profile->Cheats().OnChanged().Subscribe({this, &CheatEnabler::CheatsChanged});
    CheatsChanged(false, _profile->Cheats().Value());
}

void CheatEnabler::CheatsChanged(bool /*oldValue*/, bool newValue) {
    if (_changeAction) {
        _changeAction(newValue);
    }
}

void CheatEnabler::OnDestroy() {
    if (_profile) {
        _profile->Cheats().OnChanged().Unsubscribe({this, &CheatEnabler::CheatsChanged});
        _profile.reset();
    }
    if (_changeAction) {
        _changeAction(false);
    }
}

} // namespace VT
