/*
 * Keeps one Facebook provider and forwards its calls to the SDK object that SignInServices hands
 * out, while holding its own copy of the signed-in state. That copy changes in SetLoggedIn alone,
 * after an initialization, login or logout has gone through the SDK. Observers therefore hear of
 * changes made through this provider, while IsLoggedInEnvironment always asks the SDK itself.
 */
#include "platform/social/SocialNetworks.h"

#include "core/lifetime/ResetUtility.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/resources/PlayerPrefs.h"
#include "profile/login/AuthMethodProvider.h"

#include <utility>
#include <vector>

namespace VT::Social {

std::shared_ptr<Facebook> Facebook::_instance =
    ResetUtility::Register<Facebook, std::shared_ptr<Facebook>>("_instance");

VT_DESCRIBE(Facebook) {
    VT_FIELD(_instance).Private();
}

Facebook& Facebook::Instance() {
    if (!_instance) {
        _instance = std::make_shared<Facebook>();
    }
    return *_instance;
}

bool Facebook::IsInitialized() const {
    return SignInServices::Facebook()->IsInitialized();
}

bool Facebook::MustLogoutOnStartup() const {
    return SignInServices::Facebook()->MustLogoutOnStartup();
}

void Facebook::MustLogoutOnStartup(bool value) {
    SignInServices::Facebook()->SetMustLogoutOnStartup(value);
    // Read at the next start, which may follow a kill.
    Engine::PlayerPrefs::Save();
}

bool Facebook::IsLoggedInEnvironment() const {
    return SignInServices::Facebook()->IsLoggedInEnvironment();
}

std::optional<std::string> Facebook::Token() const {
    return SignInServices::Facebook()->Token();
}

void Facebook::SetLoggedIn(bool value) {
    // The new value is stored before observers run, so a handler that reads IsLoggedIn() already
    // sees it. Initializing without a session goes from false to false and stays silent; a session
    // restored at start goes from false to true and sets off the linking.
    const bool old = std::exchange(_isLoggedIn, value);
    if (old != value) {
        IsLoggedInObservation.Invoke(this, old, value);
    }
}

void Facebook::Initialize(LoginDelegate callback) {
    std::shared_ptr<Sdk::Facebook> sdk = SignInServices::Facebook();
    sdk->Initialize([this, sdk, callback = std::move(callback)](bool success) {
        // The state comes from the SDK's session, not from `success`, and observers hear of it
        // before the caller's callback runs.
        SetLoggedIn(sdk->IsLoggedInEnvironment());
        if (callback) {
            callback(success);
        }
    });
}

void Facebook::Login(LoginDelegate callback) {
    std::shared_ptr<Sdk::Facebook> sdk = SignInServices::Facebook();
    if (sdk->IsLoggedInEnvironment()) {
        return;
    }
    StartedLogin.Invoke();
    sdk->LogInWithReadPermissions(std::vector<std::string>(READ_PERMISSIONS.begin(), READ_PERMISSIONS.end()),
                                  [this, sdk, callback = std::move(callback)](Sdk::Facebook::LoginResult) {
                                      // The login result is ignored: whether a session exists
                                      // afterwards decides, so any outcome without one ends in
                                      // LoginError.
                                      const bool success = sdk->IsLoggedInEnvironment();
                                      if (success) {
                                          LoginStatusChanged.Invoke(false, true);
                                      } else {
                                          LoginError.Invoke();
                                      }
                                      // Set before SetLoggedIn, because its observers run inside
                                      // that call and start the linking that later consumes this
                                      // flag.
                                      SendLoggedFromUIAnalytic = true;
                                      SetLoggedIn(success);
                                      if (callback) {
                                          callback(success);
                                      }
                                  });
}

void Facebook::Logout() {
    std::shared_ptr<Sdk::Facebook> sdk = SignInServices::Facebook();
    // Without a session no event is raised, so a repeated logout does not report a second
    // sign-out.
    if (!sdk->IsLoggedInEnvironment()) {
        return;
    }
    // The SDK session ends before any event goes out. OnLogout comes last, after the observers
    // have seen true turn to false.
    sdk->Logout();
    SetLoggedIn(false);
    LoginStatusChanged.Invoke(true, false);
    OnLogout.Invoke();
}

void Facebook::GetUserData(std::optional<std::string> userId, UserDataRecievedDelegate callback) {
    // A missing id and an empty one both mean the player's own user, and the SDK is then asked
    // with nullopt.
    const bool own = !userId || userId->empty();
    SignInServices::Facebook()->GetUserData(own ? std::nullopt : userId,
                                            [this, own, asked = userId.value_or(""), callback = std::move(callback)](
                                                bool success, const std::string& id, const std::string& name) {
                                                if (!success) {
                                                    if (callback) {
                                                        // A failure hands back the id that was asked for
                                                        // (empty for the own user) without a name, and
                                                        // OwnUser keeps its earlier value.
                                                        callback(false, UserData{asked, {}});
                                                    }
                                                    return;
                                                }
                                                if (own) {
                                                    OwnUser = UserData{id, name};
                                                }
                                                if (callback) {
                                                    callback(true, UserData{id, name});
                                                }
                                            });
}

} // namespace VT::Social
