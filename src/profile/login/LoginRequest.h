#pragma once

#include "backend/client/RequestQueue.h"
#include "engine/tasks/Task.h"
#include "profile/operations/AUpdateProfileOperation.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VT::DataContainers {
class DeviceVendorToken;
class VendorToken;
} // namespace VT::DataContainers

namespace VT {

class IAuthMethodProvider;

// The device's own login token.
struct DeviceAuthToken {
    // A new token whose vendorId and adId are both the device's unique identifier.
    static std::shared_ptr<DataContainers::DeviceVendorToken> GetToken();
};

namespace Requests {

// After a registration: fresh random seeds for the new profile, saved as a partial save of the three.
class GetProgressAfterRegistrationRequest : public AUpdateProfileOperation {
public:
    std::optional<std::vector<std::string>> Fields() const override {
        return {{"RandomSeed", "RandomSeedFreeTome", "QuestChestRandomSeed"}};
    }
    // Reads the player's profile (which refreshes the current one), then draws each seed in
    // [0, 2147483646]. Fails without an answer.
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;

private:
    Engine::Task<> Run(DataContainers::ProfileData& rod, UpdateComplete onComplete);
};

} // namespace Requests

// Signs the device in at start-up: asks the social and platform sign-ins, collects one token per signed-in
// service plus the device token, and authenticates by them; when the backend knows none, registers a new
// profile with the best token and gives it fresh seeds. Used for one login; the caller watches IsPaused
// (step-by-step mode) and IsSuccess, which is set exactly once.
class LoginRequest : public QueuedRequestBase {
public:
    using Token = std::shared_ptr<const DataContainers::VendorToken>;
    // The platform's auth code is asked for at most this many times in a row, with growing pauses between.
    static constexpr int MaxCollectAuthDataAttempts = 4;
    static constexpr double CollectAuthDataFirstPauseSeconds = 0.25;

    bool IsStepByStep = false;
    bool IsReconnect = false;
    bool IsPaused = false;
    std::optional<bool> IsSuccess;
    std::optional<bool> IsFacebookAuthorized;
    std::optional<bool> IsAppleAuthorized;
    std::optional<bool> IsPlatformAuthorized;

    Engine::Task<> Execute(bool isPartial) override;

    const std::vector<Token>& AllTokens() const { return _allTokens; }
    // The registration's token: the first of Apple, Facebook, Google Play, Game Center, device; none when
    // the list holds none of them.
    static Token ChooseRegistrationToken(const std::vector<Token>& tokens);

private:
    Engine::Task<> FacebookStep();
    Engine::Task<> PerformPlatformAuthorization();
    Engine::Task<> UpdateTokens();
    // Asks for auth data until an answer is a success (or the provider is ready); false after the last
    // allowed attempt failed.
    Engine::Task<bool> CollectAuthData(std::shared_ptr<IAuthMethodProvider> provider);
    void Finish(bool success);

    std::vector<Token> _allTokens;
};

} // namespace VT
