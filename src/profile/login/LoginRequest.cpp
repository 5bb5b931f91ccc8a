/*
 * Runs one login as a chain of coroutines: social and platform sign-ins first, then the token
 * list, then authentication, and registration when the backend knows no profile. The sign-in steps
 * leave their outcomes in the optional authorization flags, and the token step turns those flags
 * into _allTokens. An unset flag means the outcome is still open, which differs from a plain no.
 * Callback APIs are bridged to co_await by a shared answer record that a wait polls. The final
 * result goes through Finish, which keeps the first outcome it is given.
 */
#include "profile/login/LoginRequest.h"

#include "backend/client/RequestManager.h"
#include "backend/client/ServiceManager.h"
#include "backend/push/WebSocketHandler.h"
#include "core/util/KLogger.h"
#include "data/messages/VendorToken.h"
#include "data/profile/ProfileData.h"
#include "engine/tasks/WaitUntil.h"
#include "profile/login/AuthMethodProvider.h"
#include "profile/model/ProfileModel.h"
#include "profile/service/ProfileService.h"
#include "sdk/signin/SignIn.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <random>
#include <typeindex>
#include <utility>

namespace VT {
namespace {

// An answer a sign-in service or the backend will call back with; shared, so a stopped login leaves
// nothing dangling behind.
template <class T> struct Answer {
    // Callbacks write Value first and Done last, because a waiter reads Value as soon as it sees
    // Done.
    bool Done = false;
    T Value{};
};

// Awaited as a named variable: g++ 12 destroys lambda temporaries in a co_await expression twice.
template <class T> Engine::WaitUntil Arrival(const std::shared_ptr<Answer<T>>& answer) {
    // The predicate copies the shared pointer, so the wait itself keeps the answer alive for as
    // long as it polls.
    return Engine::WaitUntil([answer] { return answer->Done; });
}

// A new account's seed, uniform in [0, 2147483646], from the device's entropy source. Not from the world's
// generator: that one starts from the same seed in every client process, so every account registered after
// start-up would get the same seeds, and its sequence is the world's to keep.
std::int32_t FreshAccountSeed() {
    std::random_device entropy;
    return std::uniform_int_distribution<std::int32_t>(0, 2147483646)(entropy);
}

} // namespace

std::shared_ptr<DataContainers::DeviceVendorToken> DeviceAuthToken::GetToken() {
    auto token = std::make_shared<DataContainers::DeviceVendorToken>();
    token->vendorId = Sdk::DeviceIdentifier::DeviceUniqueIdentifier();
    token->adId = token->vendorId;
    return token;
}

namespace Requests {

// std::optional has no coroutine promise type, so this override can't contain co_await itself and
// hands the work to the coroutine Run.
std::optional<Engine::Task<>> GetProgressAfterRegistrationRequest::UpdateProfile(DataContainers::ProfileData& rod,
                                                                                 UpdateComplete onComplete) {
    return Run(rod, std::move(onComplete));
}

// The profile is held by reference across a suspension, so it must outlive the task. Both early
// exits leave the seeds untouched and don't call onComplete; that call is made only after all
// three seeds are in place.
Engine::Task<> GetProgressAfterRegistrationRequest::Run(DataContainers::ProfileData& rod, UpdateComplete onComplete) {
    auto service = ServiceManager::GetService<ProfileService>();
    if (!service) {
        co_return;
    }
    auto answer = std::make_shared<Answer<bool>>();
    service->DescribeProfile(
        service->AuthenticatedUserId, {},
        [answer](bool success, const std::string&, std::shared_ptr<ProfileModel>, const DateTime&) {
            answer->Value = success;
            answer->Done = true;
        });
    Engine::WaitUntil answerArrival = Arrival(answer);
    co_await answerArrival;
    if (!answer->Value) {
        co_return;
    }
    rod.RandomSeed = FreshAccountSeed();
    rod.RandomSeedFreeTome = FreshAccountSeed();
    rod.QuestChestRandomSeed = FreshAccountSeed();
    onComplete();
}

} // namespace Requests

// The outer loop walks the preference order and not the list, so the position of a token doesn't
// matter: a list of device then Facebook yields Facebook. Types are compared exactly by typeid, so
// a class derived from one of these five would not match. Null entries are skipped before they are
// dereferenced.
LoginRequest::Token LoginRequest::ChooseRegistrationToken(const std::vector<Token>& tokens) {
    static const std::array<std::type_index, 5> preference = {
        typeid(DataContainers::AppleVendorToken), typeid(DataContainers::FacebookVendorToken),
        typeid(DataContainers::GooglePlayVendorToken), typeid(DataContainers::GameCenterVendorToken),
        typeid(DataContainers::DeviceVendorToken)};
    for (const std::type_index& type : preference) {
        auto found = std::find_if(tokens.begin(), tokens.end(),
                                  [&](const Token& token) { return token && std::type_index(typeid(*token)) == type; });
        if (found != tokens.end()) {
            return *found;
        }
    }
    return nullptr;
}

void LoginRequest::Finish(bool success) {
    // Tests whether an outcome exists, not whether it is true: after Finish(false), a later
    // Finish(true) changes nothing.
    if (!IsSuccess) {
        IsSuccess = success;
    }
}

// The order matters: UpdateTokens reads the three flags that the steps before it set. Each exit
// after the token step has passed through Finish, so a caller polling IsSuccess gets an outcome.
Engine::Task<> LoginRequest::Execute(bool /*isPartial*/) {
    co_await FacebookStep();
    // This build never signs the device in by an Apple identity: the linking binds it once the profile is in.
    IsAppleAuthorized = false;
    co_await PerformPlatformAuthorization();
    co_await UpdateTokens();
    // Compares with an optional holding false, since an unset IsSuccess is the normal state here
    // and means the login goes on.
    if (IsSuccess == std::optional<bool>(false)) {
        co_return;
    }
    // The pause falls after the tokens are collected and before anything is sent to the backend,
    // so AllTokens can be read while waiting. The coroutine resumes once the caller clears
    // IsPaused.
    if (IsStepByStep) {
        IsPaused = true;
        Engine::WaitUntil resumed([this] { return !IsPaused; });
        co_await resumed;
    }

    auto service = ServiceManager::GetService<ProfileService>();
    if (!service) {
        Finish(false);
        co_return;
    }
    // Two flags give three ways on: NotFound leads to registration, Success alone goes straight to
    // the push set-up, and neither ends the login as failed.
    struct Authentication {
        bool Success = false;
        bool NotFound = false;
    };
    auto authenticated = std::make_shared<Answer<Authentication>>();
    service->AuthenticateProfileByFirst(_allTokens, IsReconnect, false, true,
                                        [authenticated](bool success, bool notFound, std::shared_ptr<ProfileModel>) {
                                            authenticated->Value = {success, notFound};
                                            authenticated->Done = true;
                                        });
    Engine::WaitUntil authenticatedArrival = Arrival(authenticated);
    co_await authenticatedArrival;
    if (!authenticated->Value.Success && !authenticated->Value.NotFound) {
        Finish(false);
        co_return;
    }
    if (authenticated->Value.NotFound) {
        // Rebuilds the list, so the registration uses tokens gathered after the authentication
        // answer and not the ones already sent.
        co_await UpdateTokens();
        Token token = ChooseRegistrationToken(_allTokens);
        auto registered = std::make_shared<Answer<bool>>();
        // Without a token nothing is sent and the answer keeps its default false, so the check
        // below fails the login instead of waiting for a callback that would never come.
        if (token) {
            service->RegisterProfile(token, [registered](bool success, const std::string&) {
                registered->Value = success;
                registered->Done = true;
            });
            Engine::WaitUntil registeredArrival = Arrival(registered);
            co_await registeredArrival;
        }
        if (!registered->Value) {
            Finish(false);
            co_return;
        }
        auto seeds = std::make_shared<Requests::GetProgressAfterRegistrationRequest>()->Execute();
        // The predicate holds the seeds request, which keeps it alive until it completes. Only
        // completion is awaited here.
        Engine::WaitUntil applied([seeds] { return seeds->IsComplete(); });
        co_await applied;
    }
    // The request layer stored the answer's session cookie before its callbacks ran.
    RequestManager* requests = ServiceManager::GetRequestManager();
    std::optional<std::string> jwt = requests ? requests->JWT() : std::nullopt;
    // The push connection is optional: with no handler or no JWT the login still succeeds.
    if (WebSocketHandler* push = WebSocketHandler::Instance(); push && jwt) {
        push->SetJWT(*jwt);
    }
    Finish(true);
}

// Settles IsFacebookAuthorized. A session that is already active only needs its user data fetched;
// otherwise the SDK is initialized first and its state is read afterwards.
Engine::Task<> LoginRequest::FacebookStep() {
    std::shared_ptr<Sdk::Facebook> facebook = SignInServices::Facebook();
    if (facebook->IsLoggedInEnvironment()) {
        auto data = std::make_shared<Answer<bool>>();
        facebook->GetUserData(std::nullopt, [data](bool success, const std::string&, const std::string&) {
            data->Value = success;
            data->Done = true;
        });
        Engine::WaitUntil dataArrival = Arrival(data);
        co_await dataArrival;
        // A failed fetch leaves the outcome open, and the token step then fails the login.
        if (data->Value) {
            IsFacebookAuthorized = true;
        }
        co_return;
    }
    auto initialized = std::make_shared<Answer<bool>>();
    facebook->Initialize([initialized](bool success) {
        initialized->Value = success;
        initialized->Done = true;
    });
    Engine::WaitUntil initializedArrival = Arrival(initialized);
    co_await initializedArrival;
    KLogger::LogFormat("[Login :: Facebook] Complete initializations with status {0}",
                       initialized->Value ? "True" : "False");
    if (initialized->Value) {
        facebook->SetAutoLogAppEventsEnabled(true);
    }
    if (!initialized->Value) {
        KLogger::Log("[Login :: Facebook] Failed to initialize SDK");
        IsFacebookAuthorized = false;
    } else if (facebook->MustLogoutOnStartup()) {
        KLogger::Log("[Login :: Facebook] Logout outdated session. Not logged in.");
        // The logout request is used up here. If the flag stayed set, the next start would log the
        // player out again.
        facebook->Logout();
        facebook->SetMustLogoutOnStartup(false);
        IsFacebookAuthorized = false;
    } else if (facebook->IsLoggedInEnvironment()) {
        KLogger::Log("[Login :: Facebook] Logged in. (Auto)");
        IsFacebookAuthorized = true;
    } else {
        KLogger::Log("[Login :: Facebook] Cancelled. Not logged in.");
        IsFacebookAuthorized = false;
    }
}

// A missing or cancelled provider gives false and not an unset flag, so the login can continue
// with the device token.
Engine::Task<> LoginRequest::PerformPlatformAuthorization() {
    std::shared_ptr<IAuthMethodProvider> provider = AuthMethodProvider::GetProvider();
    if (!provider || provider->IsCancelled()) {
        IsPlatformAuthorized = false;
        co_return;
    }
    if (provider->Ready()) {
        IsPlatformAuthorized = true;
        co_return;
    }
    auto authenticated = std::make_shared<Answer<bool>>();
    provider->Authenticate([authenticated](bool success, const std::string&) {
        authenticated->Value = success;
        authenticated->Done = true;
    });
    Engine::WaitUntil authenticatedArrival = Arrival(authenticated);
    co_await authenticatedArrival;
    // Checked a second time because the cancellation may have happened while the answer was
    // awaited.
    if (provider->IsCancelled()) {
        IsPlatformAuthorized = false;
        co_return;
    }
    // A failed answer isn't final: one second later the Play Games state is asked directly, and if
    // the user is authenticated by then, the step carries on to the auth data.
    if (!authenticated->Value) {
        co_await Engine::WaitForSeconds(1);
        if (!SignInServices::PlayGames()->LocalUserAuthenticated()) {
            IsPlatformAuthorized = false;
            co_return;
        }
    }
    const bool collected = co_await CollectAuthData(provider);
    // CollectAuthData may return true on a successful answer alone, so readiness is checked again
    // before the platform counts as signed in.
    IsPlatformAuthorized = collected && provider->Ready();
}

// The provider is taken by value so that the coroutine shares its ownership while suspended. With
// 4 attempts and a first pause of 0.25, the pauses are 0.25, 0.5 and 1 second; the fourth failure
// returns at once, so the pauses add up to at most 1.75 seconds.
Engine::Task<bool> LoginRequest::CollectAuthData(std::shared_ptr<IAuthMethodProvider> provider) {
    double pause = CollectAuthDataFirstPauseSeconds;
    for (int attempt = 1;; ++attempt) {
        // Each attempt gets its own answer; a reused one would already be Done and would end the
        // next wait immediately.
        auto collected = std::make_shared<Answer<bool>>();
        provider->CollectAuthData([collected](bool success) {
            collected->Value = success;
            collected->Done = true;
        });
        Engine::WaitUntil collectedArrival = Arrival(collected);
        co_await collectedArrival;
        if (collected->Value || provider->Ready()) {
            co_return true;
        }
        if (attempt == MaxCollectAuthDataAttempts) {
            KLogger::LogWarningFormat("[Login :: Platform] No auth data after {0} attempts; signing in without it",
                                      attempt);
            co_return false;
        }
        co_await Engine::WaitForSeconds(pause);
        pause *= 2;
    }
}

// Runs up to twice in a login, so it clears the list first to avoid duplicates. With Facebook and
// the platform signed in, the result is Facebook, platform, device; with neither, it is the device
// token alone.
Engine::Task<> LoginRequest::UpdateTokens() {
    _allTokens.clear();
    std::shared_ptr<IAuthMethodProvider> provider = AuthMethodProvider::GetProvider();
    const bool cancelled = !provider || provider->IsCancelled();
    // An unset flag means a step never settled, and that fails the login. The platform flag alone
    // may be unset, provided the provider is absent or cancelled.
    if (!IsFacebookAuthorized || (!IsPlatformAuthorized && !cancelled) || !IsAppleAuthorized) {
        Finish(false);
        co_return;
    }
    if (*IsFacebookAuthorized) {
        auto token = std::make_shared<DataContainers::FacebookVendorToken>();
        token->inputToken = SignInServices::Facebook()->Token().value_or("");
        _allTokens.push_back(std::move(token));
    }
    if (*IsAppleAuthorized) {
        auto token = std::make_shared<DataContainers::AppleVendorToken>();
        const IAppleSession* apple = SignInServices::Apple();
        token->jwt = apple ? apple->Token() : std::string();
        _allTokens.push_back(std::move(token));
    }
    // value_or is needed because the check above lets an unset platform flag through when the
    // provider is cancelled.
    if (!IsPlatformAuthorized.value_or(false) || cancelled) {
        _allTokens.push_back(DeviceAuthToken::GetToken());
        co_return;
    }
    // After failed attempts the platform counts as not signed in; the device token still goes.
    if (provider->Ready() || co_await CollectAuthData(provider)) {
        _allTokens.push_back(provider->GetAuthToken());
    }
    _allTokens.push_back(DeviceAuthToken::GetToken());
}

} // namespace VT
