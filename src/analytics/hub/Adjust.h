#pragma once

// The attribution service: its sink, which starts the SDK with the application's credentials and maps the
// "login" event to the service's own, and the component that reports the business milestones straight
// through the SDK: the first opening, every fifth match, the end of the tutorial, a store visit of 5 s,
// purchases with their verification result and revenue, the first purchase and the first paying one of each
// UTC day. The service knows an event by its token; the services data maps names to tokens and an event
// without a token is not sent.

#include "analytics/hub/AnalyticsServices.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/tasks/Task.h"
#include "menu/services/APData.h"
#include "sdk/attribution/InstallAttribution.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class GameObject;
}

namespace VT {
class ProfileModel;
class InitializationToReady;
namespace Shell {
class RegisteringPanelController;
}
} // namespace VT

namespace VT::AnalyticsClasses {

// The Google Play token of the event's name in the services data; empty when none is listed.
std::string FindAdjustToken(std::string_view name);

class Adjust final : public AAnalyticsService {
public:
    Adjust(std::string appToken, std::vector<std::int64_t> appSecret);

    void SubscribeToIAP() override {}
    void LogRevenue(std::string_view, std::int32_t, double) override {}
    void LogRevenue(std::string_view, std::int32_t, double, std::string_view, std::string_view) override {}

protected:
    void LogAnalyticEvent(std::string_view eventId) override;
    void LogAnalyticEvent(std::string_view eventId, const AnalyticsProperties& properties) override;
};

class AdjustAnalytics : public Engine::MonoBehaviour {
public:
    static constexpr std::string_view StoreWindowName = "StoreWindow";
    static constexpr float ViewBankSeconds = 5;
    static constexpr std::string_view VerificationObjectName = "AdjustPurchase";

    // Tracks the event when the services data has a token for it.
    static void TrackEvent(std::string_view name);
    // The same with the revenue (only when above 0) and the transaction id (when not empty).
    static void AdjustPurchaseEvent(std::string_view name, const std::string& transactionId, double revenue,
                                    const std::string& currency);
    // The result texts of the tracking-authorisation statuses 0 to 3; "unexpected" for any other.
    static std::string AuthorizationResult(int status);
    // Every fifth match: a change of the match count to a multiple of 5.
    static bool IsEveryFifthMatch(std::int32_t oldCount, std::int32_t newCount);

    void VerifyPurchaseGP(const std::string& itemId, const std::string& purchaseToken,
                          const std::string& developerPayload, const Model::APData::Result& result, bool isOffer);
    void VerificationInfoDelegate(const Sdk::VerificationInfo& info, const Model::APData::Result& result, bool offer);

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    Engine::Task<> Bind();
    void FirstOpenHandler();
    void MatchCountHandler(std::int32_t oldCount, std::int32_t newCount);
    void TutorialHandler(std::int32_t oldState, std::int32_t newState);
    void AuthorizationHandler(int status);
    void WindowOpened(Engine::GameObject* window, bool isPopupWindow);
    void WindowClosed(Engine::GameObject* window, bool isPopupWindow);
    void DpuStep(ProfileModel& profile);
    void FirstInAppStep(ProfileModel& profile);

    std::shared_ptr<ProfileModel> _profile;
    std::optional<std::int32_t> _matchCount;
    bool _tutorialBound = false;
    bool _verificationBound = false;
    Engine::Ref<InitializationToReady> _startup;
    Engine::Ref<Shell::RegisteringPanelController> _windows;
    float _storeTimer = 0;
    bool _storeOpened = false;
};

} // namespace VT::AnalyticsClasses
