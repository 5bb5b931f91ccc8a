/*
 * Wraps Facebook and Apple sign-in as two lazily created providers that report through callbacks
 * and events. The Facebook one holds little state of its own and asks the SDK object from
 * SignInServices. The Apple one owns its manager, keeps the user id in PlayerPrefs and the
 * identity token in the protected store, and restores both in Initialize. It also registers itself
 * with SignInServices, which is where the login request looks for an Apple session. Login state
 * changes go through SetLoggedIn, which notifies observers, and a helper component ticks the
 * scheduler behind the Apple manager.
 */
#include "profile/login/SocialNetworks.h"

#include "core/lifetime/DontDestroyOnLoadRegistry.h"
#include "core/lifetime/ResetUtility.h"
#include "core/util/KLogger.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/resources/PlayerPrefs.h"
#include "profile/login/AuthMethodProvider.h"
#include "sdk/signin/ProtectedStore.h"

#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace VT::Social {

std::shared_ptr<Facebook> Facebook::_instance =
    ResetUtility::Register<Facebook, std::shared_ptr<Facebook>>("_instance");

VT_DESCRIBE(Facebook) {
    VT_FIELD(_instance).Private();
}

// Creates the provider on first use, and again after a reset has dropped it. A reference kept
// across a reset would dangle, so callers should ask for the instance each time.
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

// The new value is stored before observers run, so they read the current state from the provider.
// Setting the same value again is silent: false to true notifies with (false, true), and a second
// true does nothing.
void Facebook::SetLoggedIn(bool value) {
    const bool old = std::exchange(_isLoggedIn, value);
    if (old != value) {
        IsLoggedInObservation.Invoke(this, old, value);
    }
}

void Facebook::Initialize(InitializationDelegate callback) {
    std::shared_ptr<Sdk::Facebook> sdk = SignInServices::Facebook();
    sdk->Initialize([this, sdk, callback = std::move(callback)](bool success) {
        // The login flag follows the SDK's session and not the initialization result, and it is
        // updated before the callback so that the caller sees the settled state.
        SetLoggedIn(sdk->IsLoggedInEnvironment());
        if (callback) {
            callback(success);
        }
    });
}

// With a session already active this returns before any event and without calling the callback.
// Otherwise the order is StartedLogin, then LoginStatusChanged or LoginError, then the login
// observation, then the callback.
void Facebook::Login(LoginDelegate callback) {
    std::shared_ptr<Sdk::Facebook> sdk = SignInServices::Facebook();
    if (sdk->IsLoggedInEnvironment()) {
        return;
    }
    StartedLogin.Invoke();
    sdk->LogInWithReadPermissions(std::vector<std::string>(READ_PERMISSIONS.begin(), READ_PERMISSIONS.end()),
                                  [this, sdk, callback = std::move(callback)](Sdk::Facebook::LoginResult) {
                                      // The SDK's result argument is left unnamed; whether a
                                      // session now exists decides the outcome.
                                      const bool success = sdk->IsLoggedInEnvironment();
                                      if (success) {
                                          LoginStatusChanged.Invoke(false, true);
                                      } else {
                                          LoginError.Invoke();
                                      }
                                      // Set before SetLoggedIn so that the observers it notifies
                                      // can already read it.
                                      SendLoggedFromUIAnalytic = true;
                                      SetLoggedIn(success);
                                      if (callback) {
                                          callback(success);
                                      }
                                  });
}

// Does nothing without a session, so the logout events fire only for a real transition. The SDK
// session is ended first, so listeners find it gone.
void Facebook::Logout() {
    std::shared_ptr<Sdk::Facebook> sdk = SignInServices::Facebook();
    if (!sdk->IsLoggedInEnvironment()) {
        return;
    }
    sdk->Logout();
    SetLoggedIn(false);
    LoginStatusChanged.Invoke(true, false);
    OnLogout.Invoke();
}

// A missing id and an empty one both mean the player's own data and reach the SDK as nullopt. An
// id such as 42 is passed on as it is, and that answer leaves OwnUser alone.
void Facebook::GetUserData(std::optional<std::string> userId, UserDataRecievedDelegate callback) {
    const bool own = !userId || userId->empty();
    SignInServices::Facebook()->GetUserData(own ? std::nullopt : userId,
                                            [this, own, asked = userId.value_or(""), callback = std::move(callback)](
                                                bool success, const std::string& id, const std::string& name) {
                                                if (!success) {
                                                    if (callback) {
                                                        // A failure still names the user that was asked for,
                                                        // with an empty name, so the caller can match it to
                                                        // its request.
                                                        callback(false, UserData{asked, {}});
                                                    }
                                                    return;
                                                }
                                                if (own) {
                                                    // Stored before the callback runs, so the callback
                                                    // can rely on OwnUser.
                                                    OwnUser = UserData{id, name};
                                                }
                                                if (callback) {
                                                    callback(true, UserData{id, name});
                                                }
                                            });
}

void Facebook::GetFriendList(FriendListRecievedDelegate callback) {
    // The old list goes at once, so while the request runs and after a failure the cached list is
    // empty and not outdated.
    _friends.clear();
    // A soft reset may drop this provider before the network answers; the answer then goes nowhere.
    const std::weak_ptr<Facebook> self = _instance.get() == this ? _instance : std::shared_ptr<Facebook>();
    SignInServices::Facebook()->GetFriendList(
        [self, callback = std::move(callback)](bool success, const std::vector<UserData>& users,
                                               const std::string& error) {
            // The lock also keeps the provider alive until the callback has returned. The pointer
            // is empty when the call wasn't made on the shared instance, and such an answer is
            // dropped as well.
            const std::shared_ptr<Facebook> provider = self.lock();
            if (!provider) {
                return;
            }
            if (!success) {
                if (callback) {
                    callback(false, {});
                }
                KLogger::LogError("[Facebook] :: GetFriendList : " + error);
                return;
            }
            // The cache is replaced first, and the callback receives the cached list.
            provider->_friends = users;
            if (callback) {
                callback(true, provider->_friends);
            }
        });
}

// Throws during the call itself, so the callback is never used.
void Facebook::GetUserPhoto(UserPhotoRecievedDelegate /*callback*/) {
    throw std::logic_error("Facebook :: Getting User Photo Is Not Implemented");
}

std::shared_ptr<AppleSignIn> AppleSignIn::_instance =
    ResetUtility::Register<AppleSignIn, std::shared_ptr<AppleSignIn>>("_instance");

VT_DESCRIBE(AppleSignIn) {
    VT_FIELD(_instance).Private();
}

namespace {

constexpr std::string_view AppleLog = "[Login :: AppleSignIn] ";

void LogApple(const std::string& line) {
    KLogger::LogError(std::string(AppleLog) + line);
}

} // namespace

// SignInServices receives a plain pointer, which is why the destructor has to withdraw it.
AppleSignIn::AppleSignIn() {
    SignInServices::SetApple(this);
}

AppleSignIn::~AppleSignIn() {
    // Withdraws only its own registration. If a newer provider registered itself before this one
    // was destroyed, the newer one stays in place.
    if (SignInServices::Apple() == this) {
        SignInServices::SetApple(nullptr);
    }
}

AppleSignIn& AppleSignIn::Instance() {
    if (!_instance) {
        _instance = std::make_shared<AppleSignIn>();
    }
    return *_instance;
}

bool AppleSignIn::MustLogoutOnStartup() const {
    // Only a stored 1 counts as yes; a key that was never written reads as 0, so no logout is
    // asked for.
    return Engine::PlayerPrefs::GetInt(ShouldLogoutOnStartupKey, 0) == 1;
}

void AppleSignIn::MustLogoutOnStartup(bool value) {
    Engine::PlayerPrefs::SetInt(ShouldLogoutOnStartupKey, value ? 1 : 0);
    // Saved at once, because the flag is meant for the next start and the process may end before a
    // later save.
    Engine::PlayerPrefs::Save();
}

bool AppleSignIn::IsLoggedInEnvironment() const {
    throw std::logic_error("IsLoggedInEnvironment isn't implemented");
}

bool AppleSignIn::IsLinked() const {
    throw std::logic_error("IsLinked isn't implemented");
}

void AppleSignIn::GetFriendList(FriendListRecievedDelegate /*callback*/) {
    throw std::logic_error("Apple sign in offers no friend list");
}

void AppleSignIn::GetUserPhoto(UserPhotoRecievedDelegate /*callback*/) {
    throw std::logic_error("Apple sign in offers no user photo");
}

std::string AppleSignIn::AppleUserId() {
    return Engine::PlayerPrefs::GetString(APPLE_USER_ID_KEY);
}

// Removes both stored halves of the sign-in. Without a user id, the next Initialize takes its
// signed-out branch and doesn't read the token store.
void AppleSignIn::DeleteCredentials() {
    Engine::PlayerPrefs::DeleteKey(APPLE_USER_ID_KEY);
    Engine::PlayerPrefs::Save();
    Sdk::ProtectedStore::Delete(APPLE_JWT_KEY);
}

// Notifies on a change only, as the Facebook setter does.
void AppleSignIn::SetLoggedIn(bool value) {
    const bool old = std::exchange(_isLoggedIn, value);
    if (old != value) {
        IsLoggedInObservation.Invoke(this, old, value);
    }
}

// The callback's true means that the manager is ready, not that the player is signed in: the
// credential check started here may answer later. A repeated call reports true at once and creates
// no second helper object.
void AppleSignIn::Initialize(InitializationDelegate callback) {
    if (_isInitialized) {
        if (callback) {
            callback(true);
        }
        return;
    }
    // The manager is built on the scheduler, and the helper below shares the same scheduler to
    // tick it.
    _scheduler = std::make_shared<Sdk::AppleMessageScheduler>();
    _appleAuthManager = std::make_shared<Sdk::AppleAuthManager>(_scheduler);
    if (!_appleAuthManager->IsCurrentPlatformSupported()) {
        // Dropping both leaves the manager null, which the query methods test for. _isInitialized
        // stays false, so a later call tries again.
        _appleAuthManager.reset();
        _scheduler.reset();
        if (callback) {
            callback(false);
        }
        return;
    }
    Engine::GameObject::Create("AppleSiHelper").AddComponent<AppleSiHelper>()->SetData(_scheduler);
    if (const std::string userId = AppleUserId(); !userId.empty()) {
        // A token already in memory wins; the protected store is read only when there is none.
        if (_token.empty()) {
            _token = Sdk::ProtectedStore::Get(APPLE_JWT_KEY).value_or("");
        }
        CheckCredentialState(userId);
    } else {
        _token.clear();
        _isAuthenticated = false;
        SetLoggedIn(false);
    }
    // Set before the callback, so a Login made from inside it finds the provider initialized.
    _isInitialized = true;
    if (callback) {
        callback(true);
    }
}

// The user id is copied into the callback because the reference points to a local of the caller,
// which may be gone when the answer arrives. An error is only logged and leaves the login state as
// it was, while a state other than Authorized signs the player out.
void AppleSignIn::CheckCredentialState(const std::string& userId) {
    _appleAuthManager->GetCredentialState(
        userId,
        [this, userId](Sdk::AppleCredentialState state) {
            if (state == Sdk::AppleCredentialState::Authorized) {
                // No credential object exists in a state check, so null is passed and the
                // description says so.
                for (const std::string& line : DescribeAppleCredential(nullptr, userId)) {
                    LogApple(line);
                }
                _isAuthenticated = true;
                SetLoggedIn(true);
                return;
            }
            // Revoked, not found or moved to another team: the stored token no longer signs anyone in.
            _isAuthenticated = false;
            _token.clear();
            SetLoggedIn(false);
        },
        [](const Sdk::AppleError& error) {
            LogApple("Error while trying to get credential state " + error.ToJson());
        });
}

// Returns without events or callback when already authenticated. Otherwise it announces the start,
// initializes on demand and asks for the credential.
void AppleSignIn::Login(LoginDelegate callback) {
    if (_isAuthenticated) {
        return;
    }
    StartedLogin.Invoke();
    if (!_isInitialized) {
        Initialize(nullptr);
        // Can be tested right away because Initialize settles this flag before it returns; only
        // the credential check is asynchronous.
        if (!_isInitialized) {
            LogApple("Can't login because Apple sign in isn't initialized");
            LoginError.Invoke();
            return;
        }
    }
    // The options are bit flags, cast to int so that they can be combined into one mask.
    const int options = static_cast<int>(Sdk::AppleLoginOption::IncludeFullName) |
                        static_cast<int>(Sdk::AppleLoginOption::IncludeEmail);
    _appleAuthManager->LoginWithAppleId(
        options,
        [this, callback](const Sdk::AppleCredential& credential) {
            // Set before OnCredential, whose SetLoggedIn call notifies observers that may read it.
            SendLoggedFromUIAnalytic = true;
            OnCredential(credential, callback);
        },
        [this, callback](const Sdk::AppleError& error) {
            _isAuthenticated = false;
            LogApple("Sign in with Apple failed " + error.ToJson());
            LoginError.Invoke();
            if (callback) {
                callback(false);
            }
        });
}

// The user id is saved for either kind of credential, but only an Apple ID credential carries the
// identity token that signs the player in. A password credential therefore ends in LoginError.
void AppleSignIn::OnCredential(const Sdk::AppleCredential& credential, const LoginDelegate& callback) {
    // The generic lambda works for each alternative of the variant, so a new credential type must
    // have a User member of the same type.
    const std::string userId = std::visit([](const auto& answer) { return answer.User; }, credential);
    LogApple("received apple userid " + userId);
    Engine::PlayerPrefs::SetString(APPLE_USER_ID_KEY, userId);
    Engine::PlayerPrefs::Save();
    for (const std::string& line : DescribeAppleCredential(&credential, userId)) {
        LogApple(line);
    }
    const auto* apple = std::get_if<Sdk::AppleIdCredential>(&credential);
    if (!apple) {
        LoginError.Invoke();
        LogApple("Cant find IAppleIDCredential in Apple response");
        return;
    }
    // The token arrives as a sequence of bytes and is copied unchanged into a string.
    _token.assign(apple->IdentityToken.begin(), apple->IdentityToken.end());
    // Registered with the log as a secret before the token is stored and before observers or the
    // callback run.
    Engine::Log::AddSecret(_token);
    Sdk::ProtectedStore::Set(APPLE_JWT_KEY, _token);
    _isAuthenticated = true;
    SetLoggedIn(true);
    if (callback) {
        callback(true);
    }
}

// Acts only on an authenticated session. The stored credentials are gone before observers hear of
// the change, and the callback runs before OnLogout.
void AppleSignIn::Logout(const LoginDelegate& callback) {
    if (!_isAuthenticated) {
        return;
    }
    if (_appleAuthManager) {
        // Installs an empty handler, so a revocation reported after the logout triggers nothing.
        _appleAuthManager->SetCredentialsRevokedCallback([](const std::string&) {});
    }
    DeleteCredentials();
    _isAuthenticated = false;
    SetLoggedIn(false);
    if (callback) {
        callback(true);
    }
    OnLogout.Invoke();
}

// A missing or empty id falls back to the stored one. The credential state brings no name, so the
// returned name is a fixed text, and the success flag tells only whether the state is Authorized.
void AppleSignIn::GetUserData(std::optional<std::string> userId, UserDataRecievedDelegate callback) {
    const std::string id = userId && !userId->empty() ? *userId : AppleUserId();
    const UserData user{id, "Uknown"};
    // Without a manager the callback is answered during the call itself; otherwise it waits for
    // the credential state.
    if (!_appleAuthManager) {
        if (callback) {
            callback(false, user);
        }
        return;
    }
    _appleAuthManager->GetCredentialState(
        id,
        [user, callback](Sdk::AppleCredentialState state) {
            if (callback) {
                callback(state == Sdk::AppleCredentialState::Authorized, user);
            }
        },
        [user, callback](const Sdk::AppleError& error) {
            LogApple("there is error with GetUserData " + error.ToJson());
            if (callback) {
                callback(false, user);
            }
        });
}

// The callback runs only when a state arrives; an absent manager or an error doesn't reach it.
void AppleSignIn::GetCredentialStatus(CredentialStateDelegate callback) {
    if (!_appleAuthManager) {
        return;
    }
    _appleAuthManager->GetCredentialState(
        AppleUserId(),
        [callback](Sdk::AppleCredentialState state) {
            if (callback) {
                callback(state);
            }
        },
        [](const Sdk::AppleError& error) {
            LogApple("Error while trying to get credential state " + error.ToJson());
        });
}

void AppleSignIn::QuickLogin(std::function<void()> fallback) {
    // Needs both a signed-in player and a listener. The fallback is then handed to OnQuickLogin
    // and not called here.
    if (_isAuthenticated && OnQuickLogin.Count() > 0) {
        OnQuickLogin.Invoke(std::move(fallback));
    }
}

// Only builds the lines; logging them is left to the callers. A null credential stands for a
// successful state check, and fields that the credential lacks are left out.
std::vector<std::string> DescribeAppleCredential(const Sdk::AppleCredential* credential, const std::string& userId) {
    if (!credential) {
        return {"NO CREDENTIALS RECEIVED\nProbably credential status for " + userId + " was Authorized"};
    }
    std::vector<std::string> lines;
    if (const auto* apple = std::get_if<Sdk::AppleIdCredential>(credential)) {
        lines.emplace_back("RECEIVED APPLE ID CREDENTIAL.");
        lines.push_back("<b>Username:</b> " + apple->User);
        lines.push_back(std::string("<b>Real user status:</b> ") + Sdk::ToString(apple->RealUserStatus));
        if (apple->State) {
            lines.push_back("<b>State:</b> " + *apple->State);
        }
        // The token's length only: the token itself signs the player in.
        lines.push_back("<b>Identity token:</b> " + std::to_string(apple->IdentityToken.size()) + " bytes");
        lines.push_back("<b>Authorization Code:</b> " + std::to_string(apple->AuthorizationCode.size()) + " bytes");
        if (!apple->AuthorizedScopes.empty()) {
            std::string scopes;
            for (const std::string& scope : apple->AuthorizedScopes) {
                // The separator goes before every scope but the first, so the scopes a and b
                // become "a, b".
                scopes += (scopes.empty() ? "" : ", ") + scope;
            }
            lines.push_back("<b>Authorized Scopes:</b> " + scopes);
        }
        if (apple->Email) {
            lines.push_back("<b>Email:</b> " + *apple->Email);
        }
        if (apple->FullName) {
            using Style = Sdk::ApplePersonName::Style;
            lines.push_back("<b>Name:</b> " + apple->FullName->Format(Style::Default));
            lines.push_back("<b>Name (Short):</b> " + apple->FullName->Format(Style::Short));
            lines.push_back("<b>Name (Medium):</b> " + apple->FullName->Format(Style::Medium));
            lines.push_back("<b>Name (Long):</b> " + apple->FullName->Format(Style::Long));
            lines.push_back("<b>Name (Abbreviated):</b> " + apple->FullName->Format(Style::Abbreviated));
            // The phonetic form is nested in the full name, so it can appear only when a full name
            // was given.
            if (const auto& phonetic = apple->FullName->PhoneticRepresentation) {
                lines.push_back("<b>Phonetic name:</b> " + phonetic->Format(Style::Default));
                lines.push_back("<b>Phonetic name (Short):</b> " + phonetic->Format(Style::Short));
                lines.push_back("<b>Phonetic name (Medium):</b> " + phonetic->Format(Style::Medium));
                lines.push_back("<b>Phonetic name (Long):</b> " + phonetic->Format(Style::Long));
                lines.push_back("<b>Phonetic name (Abbreviated):</b> " + phonetic->Format(Style::Abbreviated));
            }
        }
        return lines;
    }
    if (const auto* password = std::get_if<Sdk::ApplePasswordCredential>(credential)) {
        return {"USERNAME/PASSWORD RECEIVED (iCloud?)", "<b>Username:</b> " + password->User};
    }
    return {"Unknown credentials for user " + userId};
}

void AppleSiHelper::Start() {
    // The helper must survive scene changes; if it were destroyed with its scene, nothing here
    // would tick the scheduler any more.
    DontDestroyOnLoadRegistry::DontDestroyOnLoad(gameObject());
}

void AppleSiHelper::Update() {
    // The scheduler is null until SetData has supplied it, and frames with nothing pending skip
    // the update.
    if (_scheduler && _scheduler->HasPending()) {
        _scheduler->Update();
    }
}

} // namespace VT::Social
