/*
 * Turns event names into attribution tokens and sends them through two routes. Adjust forwards
 * events handed to it as an analytics service, while AdjustAnalytics watches the profile, the
 * startup transition, the store window and purchases, and sends its milestones itself. Both look
 * names up with FindAdjustToken and drop a name whose token is empty. AdjustAnalytics subscribes
 * step by step in the Bind coroutine, Update does the polling and timing, and OnDestroy undoes the
 * subscriptions Bind had reached. Purchases take a longer path: VerifyPurchaseGP asks the SDK, and
 * VerificationInfoDelegate picks the events from the answer.
 */
#include "analytics/hub/Adjust.h"

#include "analytics/hub/Analytics.h"
#include "app/InitializationToReady.h"
#include "app/StageTransitions.h"
#include "core/util/KLogger.h"
#include "core/util/TimeUtils.h"
#include "data/balance/BalanceRegistryData.h"
#include "data/balance/ServicesData.h"
#include "engine/core/GameObject.h"
#include "engine/perworld/PerWorld.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/time/Time.h"
#include "menu/shell/RegisteringPanelController.h"
#include "profile/daily/DailyOfferOperations.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/operations/ProfileFlagOperations.h"

#include <exception>
#include <utility>

namespace VT::AnalyticsClasses {

namespace {

// The tracking-authorisation request is made once per world.
Engine::PerWorld<bool> s_authorizationRequested;

} // namespace

// Empty also when the services data or its event list is absent, so callers need a single test.
// The first entry with the name decides, even if its own token is empty.
std::string FindAdjustToken(std::string_view name) {
    const std::shared_ptr<DataContainers::ServicesData> services = BalanceRegistryData::ServicesData();
    if (!services) {
        return {};
    }
    if (services->AdjustTokenEvents) {
        for (const DataContainers::AdjEvent& entry : *services->AdjustTokenEvents) {
            if (entry.Name == name) {
                return entry.GPToken;
            }
        }
    }
    return {};
}

// ---- the sink ----

Adjust::Adjust(std::string appToken, std::vector<std::int64_t> appSecret) {
    Sdk::AttributionConfig config;
    // Copied, not moved, because the token is used again for purchase verification at the end.
    config.AppToken = appToken;
    config.AppSecret = std::move(appSecret);
    config.Production = true;
    config.SendInBackground = false;
    config.EventBuffering = false;
    config.LaunchDeferredDeepLink = true;
    Sdk::InstallAttribution::Start(std::move(config));
    Sdk::InstallAttribution::StartPurchaseVerification(std::move(appToken));
}

// A std::exception from the lookup or the SDK ends here as a log line and does not reach the
// caller.
void Adjust::LogAnalyticEvent(std::string_view eventId) {
    try {
        const std::string token = FindAdjustToken(eventId);
        if (!token.empty()) {
            Sdk::InstallAttribution::TrackEvent({.Token = token});
        }
    } catch (const std::exception&) {
        KLogger::LogError("ADJUST EVENT ERROR!");
    }
}

void Adjust::LogAnalyticEvent(std::string_view eventId, const AnalyticsProperties& properties) {
    // Only a "login" whose loading type is not "lost_focus" carries its screen name. Everything
    // else, a "lost_focus" login included, goes through the plain overload, which drops the
    // properties.
    if (eventId != Analytics::Events::LOGIN || properties.Text("loading_type") == "lost_focus") {
        LogAnalyticEvent(eventId);
        return;
    }
    try {
        const std::string token = FindAdjustToken(Analytics::Events::LOGIN);
        if (!token.empty()) {
            Sdk::InstallAttribution::TrackEvent(
                {.Token = token, .CallbackParameters = {{"screen_name", properties.Text("screen_name")}}});
        }
    } catch (const std::exception&) {
        KLogger::LogError("ADJUST EVENT ERROR!");
    }
}

// ---- the milestones ----

void AdjustAnalytics::TrackEvent(std::string_view name) {
    const std::string token = FindAdjustToken(name);
    if (!token.empty()) {
        Sdk::InstallAttribution::TrackEvent({.Token = token});
    }
}

void AdjustAnalytics::AdjustPurchaseEvent(std::string_view name, const std::string& transactionId, double revenue,
                                          const std::string& currency) {
    const std::string token = FindAdjustToken(name);
    if (token.empty()) {
        return;
    }
    Sdk::AttributionEvent event{.Token = token};
    // The currency goes only with a revenue. With revenue 0 and a transaction id, the event holds
    // just the token and the id.
    if (revenue > 0) {
        event.Revenue = revenue;
        event.Currency = currency;
    }
    if (!transactionId.empty()) {
        event.TransactionId = transactionId;
    }
    Sdk::InstallAttribution::TrackEvent(std::move(event));
}

std::string AdjustAnalytics::AuthorizationResult(int status) {
    switch (status) {
    case 0:
        return "signin_start";
    case 1:
        return "signin_failed";
    case 2:
        return "decline";
    case 3:
        return "accept";
    default:
        return "unexpected";
    }
}

bool AdjustAnalytics::IsEveryFifthMatch(std::int32_t oldCount, std::int32_t newCount) {
    // Only the new count is tested for the multiple: 9 to 10 is true, 10 to 10 is false, and 9 to
    // 11 is false although it passes 10.
    return oldCount != newCount && newCount % 5 == 0;
}

void AdjustAnalytics::Start() {
    StartCoroutine(Bind());
}

// Runs over several frames, suspended at two waits. The members set along the way record how far
// it got, which OnDestroy relies on.
Engine::Task<> AdjustAnalytics::Bind() {
    Engine::WaitUntil profile([] { return Profile::Current() != nullptr; });
    co_await profile;
    // Kept so that the handlers are later removed from the same model they were added to, even if
    // Profile::Current() then returns another.
    _profile = Profile::Current();
    if (_profile->FirstAppOpen) {
        if (InitializationToReady* startup = Analytics::StartupTransition()) {
            _startup = startup;
            startup->OnFirstAppOpen += {this, &AdjustAnalytics::FirstOpenHandler};
        }
    }
    // The match count is polled each frame; the first value only starts the watch.
    _matchCount = _profile->Analytics().MatchNum;
    // Both arguments are the same value, so nothing is sent here even when the profile starts at a
    // count such as 10.
    MatchCountHandler(*_matchCount, *_matchCount);
    // A tutorial that is already over gets no handler, so its completion is not reported again in
    // a later session.
    if (_profile->HardTutorialIsActive()) {
        _profile->TutorialBigState().OnChanged() += {this, &AdjustAnalytics::TutorialHandler};
        _tutorialBound = true;
    }
    Model::APData::OnVerifyPurchaseGP() += {this, &AdjustAnalytics::VerifyPurchaseGP};
    _verificationBound = true;
    // The flag is set before the request, so another component in the same world does not ask a
    // second time. The answer may come after this component is destroyed, hence the Ref instead of
    // a plain this.
    if (!*s_authorizationRequested) {
        *s_authorizationRequested = true;
        Sdk::InstallAttribution::RequestTrackingAuthorization([self = Engine::Ref<AdjustAnalytics>(this)](int status) {
            if (AdjustAnalytics* live = self.Get()) {
                live->AuthorizationHandler(status);
            }
        });
    }
    // This wait comes last so that the profile, tutorial and purchase handlers work before the
    // window controller exists. Store visits are noticed only from here on.
    Engine::WaitUntil windows([] { return Shell::RegisteringPanelController::Instance() != nullptr; });
    co_await windows;
    _windows = Shell::RegisteringPanelController::Instance();
    _windows->OnWindowOpened += {this, &AdjustAnalytics::WindowOpened};
    _windows->OnWindowClosed += {this, &AdjustAnalytics::WindowClosed};
}

// May run while Bind is still waiting, so each removal depends on its own flag or reference.
void AdjustAnalytics::OnDestroy() {
    if (_profile && _tutorialBound) {
        _profile->TutorialBigState().OnChanged() -= {this, &AdjustAnalytics::TutorialHandler};
    }
    if (_verificationBound) {
        Model::APData::OnVerifyPurchaseGP() -= {this, &AdjustAnalytics::VerifyPurchaseGP};
    }
    // FirstOpenHandler clears this reference once it has unsubscribed, so a live one here means
    // the handler is still attached.
    if (InitializationToReady* startup = _startup.Get()) {
        startup->OnFirstAppOpen -= {this, &AdjustAnalytics::FirstOpenHandler};
    }
    if (Shell::RegisteringPanelController* windows = _windows.Get()) {
        windows->OnWindowOpened -= {this, &AdjustAnalytics::WindowOpened};
        windows->OnWindowClosed -= {this, &AdjustAnalytics::WindowClosed};
    }
    _profile.reset();
}

void AdjustAnalytics::Update() {
    // The count is empty until Bind has found the profile. It is updated before the handler runs,
    // so a change is reported once.
    if (_profile && _matchCount) {
        const std::int32_t count = _profile->Analytics().MatchNum;
        if (count != *_matchCount) {
            const std::int32_t old = *_matchCount;
            _matchCount = count;
            MatchCountHandler(old, count);
        }
    }
    if (_storeOpened) {
        _storeTimer += Engine::Time::deltaTime();
        // With frames of 0.5 s the tenth one reaches 5 s. Clearing the flag first limits a visit
        // to one "ViewBank"; the window must open again for another.
        if (_storeTimer >= ViewBankSeconds) {
            _storeOpened = false;
            TrackEvent("ViewBank");
        }
    }
}

void AdjustAnalytics::FirstOpenHandler() {
    TrackEvent("FirstAppOpen");
    if (InitializationToReady* startup = _startup.Get()) {
        startup->OnFirstAppOpen -= {this, &AdjustAnalytics::FirstOpenHandler};
    }
    _startup = nullptr;
}

void AdjustAnalytics::MatchCountHandler(std::int32_t oldCount, std::int32_t newCount) {
    if (IsEveryFifthMatch(oldCount, newCount)) {
        TrackEvent("EveryMatch5");
    }
}

void AdjustAnalytics::TutorialHandler(std::int32_t, std::int32_t) {
    // The state values are ignored and the profile is asked instead, since a change may be just a
    // step within the tutorial. Clearing the flag after unsubscribing keeps OnDestroy from
    // removing the handler again.
    if (_profile && !_profile->HardTutorialIsActive()) {
        TrackEvent("TutorialCompletion");
        _profile->TutorialBigState().OnChanged() -= {this, &AdjustAnalytics::TutorialHandler};
        _tutorialBound = false;
    }
}

// Reports to the KSTATS service through the hub, not to the attribution SDK. The answer can arrive
// without a current profile, and the id is then "none".
void AdjustAnalytics::AuthorizationHandler(int status) {
    IAnalyticsHub* hub = AnalyticsHub::Instance();
    if (!hub) {
        return;
    }
    const std::shared_ptr<ProfileModel> profile = Profile::Current();
    hub->LogEvent(IAnalyticsHub::KSTATS, Analytics::Events::AUTHENTICATION,
                  {{"synch_type", std::string("adjust")},
                   {"synch_id", profile ? profile->UserId : std::string("none")},
                   {"result", AuthorizationResult(status)},
                   {"window", std::string("login")}});
}

void AdjustAnalytics::WindowOpened(Engine::GameObject* window, bool) {
    if (window && window->name() == StoreWindowName) {
        _storeOpened = true;
        // Each opening counts from zero, so short visits do not add up to 5 s.
        _storeTimer = 0;
    }
}

void AdjustAnalytics::WindowClosed(Engine::GameObject* window, bool) {
    if (window && window->name() == StoreWindowName) {
        _storeOpened = false;
    }
}

void AdjustAnalytics::VerifyPurchaseGP(const std::string& itemId, const std::string& purchaseToken,
                                       const std::string& developerPayload, const Model::APData::Result& result,
                                       bool isOffer) {
    // The result and the offer flag are captured by value because the answer may come after the
    // caller's references have ended.
    Sdk::InstallAttribution::VerifyPlayStorePurchase(
        {itemId, purchaseToken, developerPayload}, std::string(VerificationObjectName),
        [self = Engine::Ref<AdjustAnalytics>(this), result, isOffer](const Sdk::VerificationInfo& info) {
            if (AdjustAnalytics* live = self.Get()) {
                live->VerificationInfoDelegate(info, result, isOffer);
            }
        });
}

void AdjustAnalytics::FirstInAppStep(ProfileModel& profile) {
    if (!profile.FirstInApp) {
        std::make_shared<Requests::FirstInApp>()->Execute();
        TrackEvent("FirstInApp");
    }
}

void AdjustAnalytics::DpuStep(ProfileModel& profile) {
    // One reading of the clock serves both the comparison and the stored time, so the two cannot
    // fall on different days around midnight.
    const DateTime now = DateTime::UtcNow();
    const std::optional<DateTime> last = TimeUtils::TryInnerTimeToUtc(profile.DPUTime);
    // An empty or unreadable time counts as no earlier purchase. Calendar days are compared, not
    // 24 hours: after 23:50, a purchase at 00:10 the next day is sent, while one at 00:10 followed
    // by one at 23:50 the same day is not.
    if (profile.DPUTime.empty() || !last || last->Date() < now.Date()) {
        auto dpu = std::make_shared<Requests::DPUTime>();
        dpu->Time = TimeUtils::UtcToInnerTime(now);
        dpu->Execute();
        TrackEvent("DPU");
    }
}

void AdjustAnalytics::VerificationInfoDelegate(const Sdk::VerificationInfo& info, const Model::APData::Result& result,
                                               bool offer) {
    if (!info.State) {
        return;
    }
    // Without a product these stay 0 and empty, and AdjustPurchaseEvent then leaves revenue,
    // currency and transaction id out.
    const double revenue = result.Product ? result.Product->LocalizedPrice : 0;
    const std::string currency = result.Product ? result.Product->IsoCurrencyCode : std::string();
    const std::string transaction = result.Product ? result.Product->TransactionId : std::string();
    const std::string_view byKind = offer ? "RevenueByOffer" : "RevenueByBank";
    const std::shared_ptr<ProfileModel> profile = Profile::Current();
    switch (*info.State) {
    case Sdk::VerificationState::Passed:
        AdjustPurchaseEvent("InApp", transaction, revenue, currency);
        // The same revenue is sent a second time under its kind, offer or bank; the empty string
        // keeps the transaction id on "InApp" alone.
        AdjustPurchaseEvent(byKind, std::string(), revenue, currency);
        if (profile) {
            FirstInAppStep(*profile);
            DpuStep(*profile);
        }
        break;
    // An undecided verification still counts towards the revenue by kind and the first purchase,
    // but not towards the daily "DPU" event.
    case Sdk::VerificationState::Unknown:
        AdjustPurchaseEvent("PVUnknown", transaction, revenue, currency);
        AdjustPurchaseEvent(byKind, std::string(), revenue, currency);
        if (profile) {
            FirstInAppStep(*profile);
        }
        break;
    // Failed and unverified purchases send just their own event, so they touch neither the revenue
    // by kind nor the profile's purchase marks.
    case Sdk::VerificationState::Failed:
        AdjustPurchaseEvent("PVFailed", transaction, revenue, currency);
        break;
    case Sdk::VerificationState::NotVerified:
        AdjustPurchaseEvent("PVNotVerified", transaction, revenue, currency);
        break;
    }
}

} // namespace VT::AnalyticsClasses
