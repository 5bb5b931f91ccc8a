#pragma once

#include "core/lifetime/ResettableMonoSingleton.h"
#include "core/util/DateTime.h"
#include "engine/reflect/HandlerList.h"
#include "engine/reflect/Reflect.h"
#include "engine/tasks/Task.h"

#include <memory>
#include <string_view>

namespace VT {

class ProfileModel;

// Holds the current player's profile model and a model of the default profile from the game data. Lives
// across scenes and starts afresh after a soft reset.
//
// The profile service (profile/service, a library built on this one) calls CurrentProfileReceived and
// ProgressResetHandler from its events, and offers the reset (ResetProfile).
class Profile : public ResettableMonoSingleton<Profile> {
    VT_REFLECTABLE(Profile);

public:
    // The preference under which the logged-in player's user id is kept.
    static constexpr std::string_view KEY_USER_ID = "REST_USER_ID";

    // None until the first profile arrives.
    const std::shared_ptr<ProfileModel>& CurrentProfile() const { return _currentProfile; }
    // Installing another model raises OnCurrentProfileChanged (old, new) before it is stored; the held one
    // changes nothing.
    void CurrentProfile(std::shared_ptr<ProfileModel> profile);
    // None until the start-up has made it.
    const std::shared_ptr<ProfileModel>& DefaultProfile() const { return _defaultProfile; }
    bool Initialized() const { return _initialized; }
    // Whether the held player's profile is in the hard tutorial; false while there is no profile (or no
    // holder).
    static bool HardTutorialIsActive();
    // The held player's profile; none while there is no holder or no profile yet.
    static std::shared_ptr<ProfileModel> Current();
    // When the current profile was created on the backend.
    DateTime CreatedAt;

    Engine::Event<void(std::shared_ptr<ProfileModel> oldProfile, std::shared_ptr<ProfileModel> newProfile)>
        OnCurrentProfileChanged;

    // The profile service reports the logged-in player's profile, whose user id is stored on the device.
    void CurrentProfileReceived(std::shared_ptr<ProfileModel> currentProfile, const DateTime& createdAt);
    // The profile service reports a progress reset; a failed one changes nothing.
    void ProgressResetHandler(bool success, std::shared_ptr<ProfileModel> profile, const DateTime& createdAt);

protected:
    void Start() override;

private:
    // Waits for the backend services, then makes the default profile.
    Engine::Task<> StartUp();

    std::shared_ptr<ProfileModel> _currentProfile;
    std::shared_ptr<ProfileModel> _defaultProfile;
    bool _initialized = false;
};

} // namespace VT
