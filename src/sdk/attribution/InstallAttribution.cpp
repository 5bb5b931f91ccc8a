/*
 * Answers attribution calls from one State per world, with no network or platform work behind
 * them. The Set and Script methods write what later reads and requests return, so a script has to
 * be in place before the request it should affect. Requests call back before they return, on the
 * caller's stack. A tracked event is kept twice: as the typed event, and flattened to text
 * properties in the recording sink.
 */
#include "sdk/attribution/InstallAttribution.h"

#include "engine/perworld/PerWorld.h"

#include <cstdio>
#include <utility>

namespace Sdk {

namespace {

struct Advertising {
    std::string Id = "00000000-0000-4000-8000-000000000000";
    std::string Error;
    bool Refuse = false;
};

struct State {
    AttributionRecord Attribution;
    bool HasAttribution = false;
    std::string DeepLinkUrl;
    std::string OpeningUrl;
    std::optional<AttributionConfig> Config;
    bool VerificationStarted = false;
    std::vector<AttributionEvent> Events;
    RecordingSink Recorded;
    int TrackingStatus = 3;
    Advertising AdId;
    VerificationInfo Verification{VerificationState::Passed, 200, "passed"};
    std::vector<PlayStorePurchase> Purchases;
};

Engine::PerWorld<State> s_state;

// Rounds to two decimals, so 0.5 becomes "0.50" and 4.999 becomes "5.00".
std::string RevenueText(double revenue) {
    char buffer[64];
    std::snprintf(buffer, sizeof(buffer), "%.2f", revenue);
    return buffer;
}

} // namespace

AttributionRecord InstallAttribution::Attribution() {
    return s_state->Attribution;
}

void InstallAttribution::SetAttribution(AttributionRecord record) {
    s_state->Attribution = std::move(record);
    s_state->HasAttribution = true;
}

bool InstallAttribution::HasAttribution() {
    return s_state->HasAttribution;
}

std::string InstallAttribution::DeepLinkUrl() {
    return s_state->DeepLinkUrl;
}

void InstallAttribution::SetDeepLinkUrl(std::string url) {
    s_state->DeepLinkUrl = std::move(url);
}

std::string InstallAttribution::OpeningUrl() {
    return s_state->OpeningUrl;
}

void InstallAttribution::SetOpeningUrl(std::string url) {
    s_state->OpeningUrl = std::move(url);
}

void InstallAttribution::Start(AttributionConfig config) {
    // A later configuration is dropped without any signal to the caller. Reset empties Config,
    // after which the next Start is taken again.
    if (!s_state->Config) {
        s_state->Config = std::move(config);
    }
}

bool InstallAttribution::Started() {
    return s_state->Config.has_value();
}

std::optional<AttributionConfig> InstallAttribution::Config() {
    return s_state->Config;
}

void InstallAttribution::StartPurchaseVerification(std::string) {
    s_state->VerificationStarted = true;
}

bool InstallAttribution::PurchaseVerificationStarted() {
    return s_state->VerificationStarted;
}

void InstallAttribution::TrackEvent(AttributionEvent event) {
    // The token and parameters are copied, because the whole event is still needed for the typed
    // list below. Callback parameters come first, so one named "revenue" would be what
    // Property("revenue") finds, ahead of the one added here.
    RecordedEvent recorded{event.Token, event.CallbackParameters};
    // Presence decides, not the amount: a revenue of 0 is recorded as "0.00". The currency is
    // recorded only with a revenue, and then even when it is empty.
    if (event.Revenue) {
        recorded.Properties.emplace_back("revenue", RevenueText(*event.Revenue));
        recorded.Properties.emplace_back("currency", event.Currency);
    }
    if (!event.TransactionId.empty()) {
        recorded.Properties.emplace_back("transaction_id", event.TransactionId);
    }
    s_state->Recorded.Record(std::move(recorded));
    // The move comes last, since the lines above still read the event.
    s_state->Events.push_back(std::move(event));
}

const std::vector<AttributionEvent>& InstallAttribution::TrackedEvents() {
    return s_state->Events;
}

const RecordingSink& InstallAttribution::Recorded() {
    return s_state->Recorded;
}

void InstallAttribution::RequestTrackingAuthorization(std::function<void(int status)> answered) {
    if (answered) {
        answered(s_state->TrackingStatus);
    }
}

void InstallAttribution::ScriptTrackingAuthorization(int status) {
    s_state->TrackingStatus = status;
}

bool InstallAttribution::RequestAdvertisingId(
    std::function<void(const std::string& id, const std::string& error)> answered) {
    // A copy, because the callback gets references to these strings and may itself call
    // ScriptAdvertisingId or Reset.
    const Advertising advertising = s_state->AdId;
    // On a refusal the callback is never called; false is the only answer.
    if (advertising.Refuse) {
        return false;
    }
    if (answered) {
        answered(advertising.Id, advertising.Error);
    }
    return true;
}

void InstallAttribution::ScriptAdvertisingId(std::string id, std::string error, bool refuse) {
    s_state->AdId = {std::move(id), std::move(error), refuse};
}

void InstallAttribution::VerifyPlayStorePurchase(const PlayStorePurchase& purchase, const std::string&,
                                                 std::function<void(const VerificationInfo& info)> answered) {
    // Recorded before the answer and whatever the answer is, so the callback already finds the
    // purchase in VerifiedPurchases.
    s_state->Purchases.push_back(purchase);
    const VerificationInfo info = s_state->Verification;
    if (answered) {
        answered(info);
    }
}

void InstallAttribution::ScriptVerification(VerificationInfo info) {
    s_state->Verification = std::move(info);
}

const std::vector<PlayStorePurchase>& InstallAttribution::VerifiedPurchases() {
    return s_state->Purchases;
}

void InstallAttribution::Reset() {
    // A fresh State also brings back the default script, such as tracking status 3 and a passed
    // verification, and empties the lists earlier callers may hold by reference.
    s_state.Get() = State{};
}

} // namespace Sdk
