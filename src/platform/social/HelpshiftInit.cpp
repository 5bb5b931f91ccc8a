/*
 * Runs two separate waits from one start. One installs the support desk and logs the player in
 * once a profile has a user id; the other passes on the stored push token.
 */
#include "platform/social/HelpshiftInit.h"

#include "app/StartupGates.h"
#include "data/balance/BalanceRegistryData.h"
#include "data/balance/ServicesData.h"
#include "engine/resources/PlayerPrefs.h"
#include "engine/tasks/WaitUntil.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "sdk/support/SupportDesk.h"

#include <memory>
#include <string>

namespace VT {

void HelpshiftInit::Start() {
    StartCoroutine(Run());
}

Engine::Task<> HelpshiftInit::Run() {
    const std::shared_ptr<DataContainers::ServicesData> services = BalanceRegistryData::ServicesData();
    StartCoroutine(RegisterPushToken());
    Sdk::SupportDesk::Install(services ? services->ApiKey : std::string(), services ? services->Domain : std::string(),
                              services ? services->AppIdAndroid : std::string());
    // The condition demands both a profile and a non-empty id, because the login dereferences the
    // current profile without a check of its own.
    Engine::WaitUntil profileLoaded([] {
        const std::shared_ptr<ProfileModel> profile = Profile::Current();
        return profile && !profile->UserId.empty();
    });
    co_await profileLoaded;
    Sdk::SupportDesk::Login({.Identifier = Profile::Current()->UserId, .Email = std::nullopt});
}

Engine::Task<> HelpshiftInit::RegisterPushToken() {
    Engine::WaitUntil tokenStored(
        [] { return !Engine::PlayerPrefs::GetString(PushNotificationRequest::TokenKey).empty(); });
    co_await tokenStored;
    Sdk::SupportDesk::RegisterDeviceToken(Engine::PlayerPrefs::GetString(PushNotificationRequest::TokenKey));
    // Deleting the key after registering makes the next start wait until a token is stored again.
    Engine::PlayerPrefs::DeleteKey(PushNotificationRequest::TokenKey);
}

} // namespace VT
