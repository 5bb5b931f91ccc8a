#pragma once

// Sends every purchase-funnel record of the store and the offers on as a "purchase" event; a completed
// purchase first moves the player's spending counters on and carries their values from before.

#include "engine/core/MonoBehaviour.h"
#include "engine/tasks/Task.h"
#include "profile/operations/RequestAnalyticCollector.h"

#include <cstdint>
#include <string>

namespace VT::Requests {
class PurchaseStatusCollector;
}

namespace VT::AnalyticsClasses {

class PurchaseObserver : public Engine::MonoBehaviour {
public:
    static constexpr std::string_view PURCHASE_COMPLETE = "3";

    // Holds every funnel property with the value type the producers give it.
    static bool IsValid(const Requests::AnalyticProperties& properties);
    static bool IsRealMoney(const std::string& priceType);
    static bool IsRuby(const std::string& priceType) { return priceType == "Gem"; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> BindEvents();
    void UnbindsEvents();
    void SendLog(const std::string& eventName, std::int32_t time, const Requests::AnalyticProperties& properties);

    // The collector is replaced by a soft reset: the handler comes off the one it went on.
    Requests::PurchaseStatusCollector* _collector = nullptr;
};

} // namespace VT::AnalyticsClasses
