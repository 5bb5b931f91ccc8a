/*
 * Keeps three privacy toggles in step with the player's profile and sends changes to the server.
 * Once a profile exists, InitValues copies its flags into the fields and the toggles, then starts
 * listening. A toggle change leads to SaveOnServer, which compares the toggles with those fields,
 * locks them and sends one request; its callback runs InitValues again, which reloads and unlocks
 * them.
 */
#include "menu/profile/PrivacySettings.h"

#include "engine/tasks/WaitUntil.h"
#include "menu/profile/CustomToggle.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/operations/ProfileFlagOperations.h"

#include <memory>

namespace VT::MainMenuClasses::View::SettingsWindowClasses {

namespace {

// A toggle that is gone yields the stored value, so SaveOnServer sees no change for it.
bool ValueOf(const Engine::Ref<CustomToggle>& toggle, bool otherwise) {
    const CustomToggle* live = toggle.Get();
    return live ? live->Value() : otherwise;
}

} // namespace

void PrivacySettings::Start() {
    StartCoroutine(StartTask());
}

Engine::Task<> PrivacySettings::StartTask() {
    Engine::WaitUntil profileHeld([] { return Profile::Current() != nullptr; });
    co_await profileHeld;
    InitValues();
}

void PrivacySettings::OnDestroy() {
    Connect(false);
}

void PrivacySettings::Connect(bool connect) {
    // Repeated calls with the same state do nothing, so a handler is not added twice when
    // InitValues runs again.
    if (connect == _connected) {
        return;
    }
    for (const Engine::Ref<CustomToggle>* toggle :
         {&_allowAddThroughProfileToggle, &_allowFindThroughSearchToggle, &_allowFriendsSeeActivityToggle}) {
        if (CustomToggle* live = toggle->Get()) {
            if (connect) {
                live->OnValueChanged += {this, &PrivacySettings::SaveOnServer};
            } else {
                live->OnValueChanged -= {this, &PrivacySettings::SaveOnServer};
            }
        }
    }
    _connected = connect;
}

void PrivacySettings::SetInteractable(bool value) {
    for (const Engine::Ref<CustomToggle>* toggle :
         {&_allowAddThroughProfileToggle, &_allowFindThroughSearchToggle, &_allowFriendsSeeActivityToggle}) {
        if (CustomToggle* live = toggle->Get()) {
            live->Interactable(value);
        }
    }
}

void PrivacySettings::InitValues() {
    // Detached while the toggles are filled from the profile, so that loading values cannot be
    // taken for the player's change and sent back.
    Connect(false);
    const std::shared_ptr<ProfileModel> profile = Profile::Current();
    if (!profile) {
        return;
    }
    _allowsAddThroughProfile = profile->AllowsAddThroughProfile;
    _allowsFindProfileInSearch = profile->AllowsFindProfileInSearch;
    _allowsFriendsSeeActivity = profile->AllowsFriendsSeeActivity;
    if (CustomToggle* toggle = _allowAddThroughProfileToggle.Get()) {
        toggle->Value(_allowsAddThroughProfile);
    }
    if (CustomToggle* toggle = _allowFindThroughSearchToggle.Get()) {
        toggle->Value(_allowsFindProfileInSearch);
    }
    if (CustomToggle* toggle = _allowFriendsSeeActivityToggle.Get()) {
        toggle->Value(_allowsFriendsSeeActivity);
    }
    Connect(true);
    SetInteractable(true);
}

void PrivacySettings::SaveOnServer(bool /*value*/) {
    // The handler's argument does not tell which toggle changed, so all three are read and
    // compared. With stored true, false, true and toggles true, true, true, one event is raised,
    // for the search flag (false to true), and the request carries all three values.
    const bool add = ValueOf(_allowAddThroughProfileToggle, _allowsAddThroughProfile);
    const bool find = ValueOf(_allowFindThroughSearchToggle, _allowsFindProfileInSearch);
    const bool activity = ValueOf(_allowFriendsSeeActivityToggle, _allowsFriendsSeeActivity);
    bool changed = false;
    if (add != _allowsAddThroughProfile) {
        AllowAddThroughProfile().Invoke(_allowsAddThroughProfile, add);
        changed = true;
    }
    if (find != _allowsFindProfileInSearch) {
        AllowFindThroughSearch().Invoke(_allowsFindProfileInSearch, find);
        changed = true;
    }
    if (activity != _allowsFriendsSeeActivity) {
        AllowFriendsSeeActivity().Invoke(_allowsFriendsSeeActivity, activity);
        changed = true;
    }
    if (!changed) {
        return;
    }
    // Locked until InitValues unlocks them, so no second change starts from the toggles while this
    // one is pending. The fields keep the old values until then.
    SetInteractable(false);
    // The panel may be destroyed before the callback runs; the reference then gives null and
    // nothing is touched.
    const Engine::Ref<PrivacySettings> self(this);
    auto change = std::make_shared<Requests::PlayerChangePrivacySettingsRequest>(add, find, activity, [self] {
        if (PrivacySettings* panel = self.Get()) {
            panel->InitValues();
        }
    });
    change->Execute();
}

void PrivacySettings::SetDefaultValues() {
    // Detached so that up to three toggle changes end in the single save below, which sends
    // nothing if all three flags were already on.
    Connect(false);
    for (const Engine::Ref<CustomToggle>* toggle :
         {&_allowAddThroughProfileToggle, &_allowFindThroughSearchToggle, &_allowFriendsSeeActivityToggle}) {
        if (CustomToggle* live = toggle->Get()) {
            live->Value(true);
        }
    }
    Connect(true);
    SaveOnServer(true);
}

} // namespace VT::MainMenuClasses::View::SettingsWindowClasses
