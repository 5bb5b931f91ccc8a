#pragma once

#include "sdk/attribution/RecordingSink.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Sdk {

// The install-attribution client's current attribution record.
struct AttributionRecord {
    std::string trackerName;
    std::string clickLabel;
    std::string campaign;
};

// How the SDK is set up when the game starts it; the secret is the attribution service's, never logged.
struct AttributionConfig {
    std::string AppToken;
    std::vector<std::int64_t> AppSecret;
    bool Production = true;
    bool SendInBackground = false;
    bool EventBuffering = false;
    bool LaunchDeferredDeepLink = true;
};

// One event handed to the SDK to track.
struct AttributionEvent {
    std::string Token;
    std::vector<std::pair<std::string, std::string>> CallbackParameters;
    std::optional<double> Revenue;
    std::string Currency;
    std::string TransactionId;
};

// The purchase-verification add-on's answer.
enum class VerificationState : std::uint8_t { Passed = 0, Failed = 1, Unknown = 2, NotVerified = 3 };
struct VerificationInfo {
    std::optional<VerificationState> State;
    int StatusCode = 0;
    std::string Message;
};
// A Google Play purchase as the add-on verifies it.
struct PlayStorePurchase {
    std::string ProductId;
    std::string PurchaseToken;
    std::string DeveloperPayload;
};

// A stand-in for the install-attribution client (its SDK with the purchase-verification add-on) and the
// platform's application link: the attribution of the install with the deep link it received, the URL the
// application was opened with, the events tracked (recorded for tests, event id = the event's token, the
// callback parameters and "revenue", "currency", "transaction_id" as properties), the tracking-authorisation
// answer, the advertising identifier and the verification answers, each as tests and the demo script them.
// Each world has its own. Main thread only.
class InstallAttribution {
public:
    static AttributionRecord Attribution();
    static void SetAttribution(AttributionRecord record);
    // Whether the SDK has an attribution for the install yet.
    static bool HasAttribution();
    // Empty: no deep link arrived.
    static std::string DeepLinkUrl();
    static void SetDeepLinkUrl(std::string url);
    // Empty: opened without a link.
    static std::string OpeningUrl();
    static void SetOpeningUrl(std::string url);

    // The SDK's start; a second start keeps the first configuration.
    static void Start(AttributionConfig config);
    static bool Started();
    static std::optional<AttributionConfig> Config();
    // The add-on's start.
    static void StartPurchaseVerification(std::string appToken);
    static bool PurchaseVerificationStarted();

    static void TrackEvent(AttributionEvent event);
    // The events tracked so far, oldest first.
    static const std::vector<AttributionEvent>& TrackedEvents();
    static const RecordingSink& Recorded();

    // Answers with the scripted status (3, accepted, unless scripted), at once.
    static void RequestTrackingAuthorization(std::function<void(int status)> answered);
    static void ScriptTrackingAuthorization(int status);

    // Asks the platform for the advertising identifier: false when it refuses at once; else the answer (the
    // identifier, and an error text, empty for none) comes at once.
    static bool RequestAdvertisingId(std::function<void(const std::string& id, const std::string& error)> answered);
    static void ScriptAdvertisingId(std::string id, std::string error = {}, bool refuse = false);

    // Verifies the purchase; the scripted answer comes at once (a passed one unless scripted).
    static void VerifyPlayStorePurchase(const PlayStorePurchase& purchase, const std::string& objectName,
                                        std::function<void(const VerificationInfo& info)> answered);
    static void ScriptVerification(VerificationInfo info);
    // The purchases handed to the add-on, oldest first.
    static const std::vector<PlayStorePurchase>& VerifiedPurchases();

    static void Reset();
};

} // namespace Sdk
