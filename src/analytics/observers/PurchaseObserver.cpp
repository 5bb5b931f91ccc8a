/*
 * Passes purchase-funnel records from the status collector to the analytics hub. Records of
 * earlier steps go through unchanged. For a completed purchase the handler builds an update
 * request from the profile's current counters, runs it, and then logs the record and asks the
 * collector sink to send. The price type and offer type decide which counters move.
 */
#include "analytics/observers/PurchaseObserver.h"

#include "analytics/hub/Analytics.h"
#include "analytics/hub/AnalyticsServices.h"
#include "engine/math/Mathf.h"
#include "engine/tasks/WaitUntil.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/operations/InAppStore.h"
#include "profile/operations/ProfileFlagOperations.h"

#include <memory>

namespace VT::AnalyticsClasses {

namespace {

// Null stands for a missing key, and callers also take a null from As as a value they can't use.
template <class T> const T* Value(const Requests::AnalyticProperties& properties, std::string_view key) {
    const Engine::Any* value = properties.Find(key);
    return value ? value->As<T>() : nullptr;
}

} // namespace

// SendLog dereferences the looked-up values without further checks, so it relies on this test
// passing first. Presence and type are what count here: a price of 0 or an empty id is accepted.
bool PurchaseObserver::IsValid(const Requests::AnalyticProperties& properties) {
    for (const char* key : {"step", "price_type", "offer_type", "offer_id", "bundle_id"}) {
        if (!Value<std::string>(properties, key)) {
            return false;
        }
    }
    return Value<float>(properties, "price") && Value<std::int32_t>(properties, "amount");
}

// Real money is whatever is not one of the three named types, so "USD" counts, and so would "gem",
// because the comparison is case-sensitive.
bool PurchaseObserver::IsRealMoney(const std::string& priceType) {
    return priceType != "FREE" && priceType != "Gem" && priceType != "Gold";
}

void PurchaseObserver::Start() {
    StartCoroutine(BindEvents());
}

void PurchaseObserver::OnDestroy() {
    UnbindsEvents();
}

Engine::Task<> PurchaseObserver::BindEvents() {
    Engine::WaitUntil hub([] { return Analytics::Instance() != nullptr; });
    co_await hub;
    _collector = &Requests::PurchaseStatusCollector::Instance();
    _collector->OnLogEvent += {this, &PurchaseObserver::SendLog};
}

void PurchaseObserver::UnbindsEvents() {
    // The kept pointer is compared before it is used: if the collector has been replaced, the old
    // one is forgotten without being touched.
    if (_collector && _collector == &Requests::PurchaseStatusCollector::Instance()) {
        _collector->OnLogEvent -= {this, &PurchaseObserver::SendLog};
    }
    _collector = nullptr;
}

void PurchaseObserver::SendLog(const std::string& eventName, std::int32_t time,
                               const Requests::AnalyticProperties& properties) {
    const std::shared_ptr<ProfileModel> profile = Profile::Current();
    Analytics* hub = Analytics::Instance();
    if (!profile || !hub || !IsValid(properties)) {
        return;
    }
    // Steps before completion change no counters and need no extra properties.
    if (*Value<std::string>(properties, "step") != PURCHASE_COMPLETE) {
        hub->LogEvent(Analytics::Service::KSTATS, eventName, properties);
        return;
    }
    const ProfileAnalyticsModel& old = profile->Analytics();
    Requests::AnalyticProperties record = properties;
    auto request = std::make_shared<Requests::UpdateAnalyticsDataRequest>();
    const float price = *Value<float>(properties, "price");
    const std::string& priceType = *Value<std::string>(properties, "price_type");
    const std::string& offerType = *Value<std::string>(properties, "offer_type");
    // The record takes the counters from before the purchase and the request takes those after it.
    // With 10 spent, a last price of 4 and a new price of 5, the record says 10 and 4 while the
    // request stores 15 and 5.
    if (IsRealMoney(priceType) && price > 0.0F) {
        record.Set("spent_dollars", old.SpentDollars);
        record.Set("price_last", old.PriceLast);
        record.Set("price_first", old.PriceFirst);
        request->SpentDollars = old.SpentDollars + price;
        request->PriceLast = price;
        // The first price is written while the stored one is still about zero, so later purchases
        // leave it as it is.
        if (Engine::Mathf::Approximately(old.PriceFirst, 0.0F)) {
            request->PriceFirst = price;
        }
        if (offerType == "ruby") {
            record.Set("spent_bank", old.SpentBank);
            record.Set("count_bank", old.CountBank);
            record.Set("last_bank", old.LastBank);
            request->SpentBank = old.SpentBank + price;
            request->CountBank = old.CountBank + 1;
            request->LastBank = time;
            // A bought gem pack starts the count of matches against bots again.
            request->MatchesWithBots = 0;
        } else if (offerType == "server") {
            record.Set("spent_offer_real", old.SpentOfferReal);
            record.Set("count_offer_real", old.CountOfferReal);
            record.Set("last_offer_real", old.LastOfferReal);
            request->CountOfferReal = old.CountOfferReal + 1;
            request->SpentOfferReal = old.SpentOfferReal + price;
            request->LastOfferReal = time;
        }
    } else if (price > 0.0F && IsRuby(priceType)) {
        request->CountOfferInGame = old.CountOfferInGame + 1;
        request->SpentOfferInGame = old.SpentOfferInGame + price;
        request->LastOfferInGame = time;
    }
    // The old values are copied into the record before this call, because old refers to the live
    // profile model, which the request may change.
    request->Execute();
    hub->LogEvent(Analytics::Service::KSTATS, eventName, record);
    if (KStats* collector = hub->CollectorSink()) {
        collector->Send();
    }
}

} // namespace VT::AnalyticsClasses
