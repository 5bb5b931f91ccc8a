/*
 * Keeps the player's current profile, announces its replacement and builds the default profile
 * once the backend services are ready. Profiles from a login or a successful reset both pass
 * through CurrentProfileReceived, which ends in the CurrentProfile setter.
 */
#include "profile/model/Profile.h"

#include "backend/client/ServiceManager.h"
#include "core/util/KLogger.h"
#include "data/adapter/ProfileRegistryData.h"
#include "data/profile/ProfileData.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/resources/PlayerPrefs.h"
#include "engine/tasks/YieldInstruction.h"
#include "profile/model/ProfileModel.h"

#include <utility>

namespace VT {

VT_DESCRIBE(Profile) {}

void Profile::CurrentProfile(std::shared_ptr<ProfileModel> profile) {
    // Compares pointers, not contents: a held model updated in place raises nothing here.
    if (profile == _currentProfile) {
        return;
    }
    OnCurrentProfileChanged.Invoke(_currentProfile, profile);
    _currentProfile = std::move(profile);
}

void Profile::CurrentProfileReceived(std::shared_ptr<ProfileModel> currentProfile, const DateTime& createdAt) {
    // Set before the profile is installed, so handlers of OnCurrentProfileChanged already read the
    // new time.
    CreatedAt = createdAt;
    // The logged-in player's id stays on the device, for what asks for it before or without a profile.
    if (currentProfile && !currentProfile->UserId.empty() &&
        Engine::PlayerPrefs::GetString(KEY_USER_ID) != currentProfile->UserId) {
        Engine::PlayerPrefs::SetString(KEY_USER_ID, currentProfile->UserId);
    }
    // The move comes last because the lines above still read the profile.
    CurrentProfile(std::move(currentProfile));
}

void Profile::ProgressResetHandler(bool success, std::shared_ptr<ProfileModel> profile, const DateTime& createdAt) {
    if (success) {
        CurrentProfileReceived(std::move(profile), createdAt);
    }
}

void Profile::Start() {
    StartCoroutine(StartUp());
}

Engine::Task<> Profile::StartUp() {
    while (!ServiceManager::IsReady()) {
        co_await Engine::NextFrame();
    }
    auto model = std::make_shared<ProfileModel>();
    if (auto defaults = ProfileRegistryData::DefaultPlayerProfile()) {
        model->UpdateFrom(defaults->GetProfileData());
    } else {
        KLogger::LogError("[Profile] there is no default player profile: the default profile stays empty");
    }
    _defaultProfile = std::move(model);
    // Set even when the default data is missing, so it means that start-up has ended, with a
    // default model that may be empty.
    _initialized = true;
}

std::shared_ptr<ProfileModel> Profile::Current() {
    const Profile* profile = Instance();
    return profile ? profile->CurrentProfile() : nullptr;
}

bool Profile::HardTutorialIsActive() {
    const Profile* profile = Instance();
    // The raw pointer stays valid for this call because the holder keeps its shared pointer.
    const ProfileModel* model = profile ? profile->CurrentProfile().get() : nullptr;
    return model && model->HardTutorialIsActive();
}

} // namespace VT
