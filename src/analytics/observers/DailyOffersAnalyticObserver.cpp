/*
 * Sends a "daily_offers" event for newly generated shop offers, of type "cards" or
 * "customization". Once the analytics hub exists, the observer follows the changing instance of
 * the offer controller's adapter and moves its two handlers from the old adapter to the new one.
 * Both handlers turn indexes counted from 0 into slots counted from 1 and leave the event to Send.
 * Destroying the observer detaches it from the current adapter.
 */
#include "analytics/observers/DailyOffersAnalyticObserver.h"

#include "app/AnalyticsHub.h"
#include "data/profile/DailyOfferData.h"
#include "data/profile/StoreBundleData.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/tasks/WaitUntil.h"
#include "menu/shop/daily_offers/DailyOfferController.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace VT::AnalyticsClasses {

void DailyOffersAnalyticObserver::Start() {
    StartCoroutine(BindEvents());
}

Engine::Task<> DailyOffersAnalyticObserver::BindEvents() {
    Engine::WaitUntil hub([] { return AnalyticsHub::Instance() != nullptr; });
    co_await hub;
    // Marks that there is a subscription to undo; an observer destroyed during the wait above
    // leaves UnbindEvents with nothing to do.
    _bound = true;
    // Not flushed: an adapter made before this moment is not heard.
    Adapter::InstanceObservation().Subscribe({this, &DailyOffersAnalyticObserver::OnAdapterInstanceChanged});
}

void DailyOffersAnalyticObserver::OnDestroy() {
    UnbindEvents();
}

void DailyOffersAnalyticObserver::UnbindEvents() {
    if (!_bound) {
        return;
    }
    _bound = false;
    Adapter::InstanceObservation().Unsubscribe({this, &DailyOffersAnalyticObserver::OnAdapterInstanceChanged});
    // Reuses the change handler with no new adapter, which detaches both handlers and clears the
    // stored one. The unsubscription above covers only later instance changes, not the adapter
    // already attached.
    OnAdapterInstanceChanged(nullptr, _adapter.Get(), nullptr);
}

void DailyOffersAnalyticObserver::OnAdapterInstanceChanged(Adapter*, Adapter* oldAdapter, Adapter* newAdapter) {
    // The old adapter is released first, so that only one adapter at a time reports to this
    // observer.
    if (oldAdapter) {
        oldAdapter->OnNewOffersGenerated -= {this, &DailyOffersAnalyticObserver::HandleOnNewOffersGenerated};
        oldAdapter->OnCustomizationOffersGenerated -=
            {this, &DailyOffersAnalyticObserver::HandleCustomizationOffersGenerated};
    }
    _adapter = newAdapter;
    if (newAdapter) {
        newAdapter->OnNewOffersGenerated += {this, &DailyOffersAnalyticObserver::HandleOnNewOffersGenerated};
        newAdapter->OnCustomizationOffersGenerated +=
            {this, &DailyOffersAnalyticObserver::HandleCustomizationOffersGenerated};
    }
}

void DailyOffersAnalyticObserver::HandleOnNewOffersGenerated(const Shell::StoreBundles& bundles, int firstIndex) {
    // Only offers from firstIndex on are reported, and a negative index starts at 0. With five
    // bundles and a firstIndex of 2, slots 3, 4 and 5 are sent. An empty bundle is skipped without
    // shifting the slots after it.
    for (int i = firstIndex < 0 ? 0 : firstIndex; i < static_cast<int>(bundles.size()); ++i) {
        if (const auto& bundle = bundles[static_cast<std::size_t>(i)]) {
            Send("cards", *bundle, i + 1);
        }
    }
}

void DailyOffersAnalyticObserver::HandleCustomizationOffersGenerated(const Shell::StoreBundles& bundles, int slot) {
    // Only the first bundle is read; its place comes from the slot argument, not from its position
    // in the list.
    if (!bundles.empty() && bundles.front()) {
        Send("customization", *bundles.front(), slot + 1);
    }
}

// Describes a bundle by its first item alone: further items do not appear in the event. The price
// is sent as a whole number, so 2.5 becomes 2 and 3.5 becomes 4.
void DailyOffersAnalyticObserver::Send(const char* offersType, DataContainers::IStoreBundleData& bundle, int slot) {
    const DataContainers::ItemViewList& items = bundle.GetItemList();
    IAnalyticsHub* hub = AnalyticsHub::Instance();
    if (items.empty() || !items.front() || !hub) {
        return;
    }
    // The price type is sent by name when the enumeration has type information, otherwise as its
    // number in text.
    const Engine::EnumInfo* priceTypes = Engine::TypeOf<DataContainers::PriceType>().Enum();
    const std::int64_t priceType = static_cast<std::int64_t>(bundle.GetPriceType());
    // Halves go to the even neighbour, as the default rounding mode does.
    const auto price = static_cast<std::int32_t>(std::nearbyint(bundle.GetPrice()));
    hub->LogEvent(IAnalyticsHub::KSTATS, "daily_offers",
                  AnalyticsProperties{{"offers_type", std::string(offersType)},
                                      {"slot", std::int32_t{slot}},
                                      {"item_id", items.front()->GetItemId()},
                                      {"amount", items.front()->GetCount()},
                                      {"price", price},
                                      {"price_type", priceTypes ? std::string(priceTypes->NameOf(priceType))
                                                                : std::to_string(priceType)}});
}

} // namespace VT::AnalyticsClasses
