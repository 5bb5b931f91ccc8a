#pragma once

// Reports each newly generated daily offer, the card offer slots and the three customization offers alike, as
// a "daily_offers" event.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/tasks/Task.h"
#include "menu/shell/home/MenuUnits.h"

namespace VT::Shop::DailyOffers {
class DailyOfferControllerAdapter;
}

namespace VT::AnalyticsClasses {

class DailyOffersAnalyticObserver : public Engine::MonoBehaviour {
protected:
    void Start() override;
    void OnDestroy() override;

private:
    using Adapter = Shop::DailyOffers::DailyOfferControllerAdapter;

    Engine::Task<> BindEvents();
    void UnbindEvents();
    void OnAdapterInstanceChanged(Adapter* sender, Adapter* oldAdapter, Adapter* newAdapter);
    void HandleOnNewOffersGenerated(const Shell::StoreBundles& bundles, int firstIndex);
    void HandleCustomizationOffersGenerated(const Shell::StoreBundles& bundles, int slot);
    // Nothing for a bundle without items.
    static void Send(const char* offersType, DataContainers::IStoreBundleData& bundle, int slot);

    bool _bound = false;
    Engine::Ref<Adapter> _adapter;
};

} // namespace VT::AnalyticsClasses
