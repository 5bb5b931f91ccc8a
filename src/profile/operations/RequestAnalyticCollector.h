#pragma once

#include "engine/reflect/HandlerList.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeInfo.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace VT::Requests {

// The relay through which profile operations hand analytics records to the analytics side, which
// subscribes to its events. The properties are the caller's; the collector adds nothing.
class RequestAnalyticCollector {
    VT_REFLECTABLE(RequestAnalyticCollector);

public:
    using Properties = std::map<std::string, Engine::Any>;
    using Trigger = Engine::Event<void(const std::string& eventName, const Properties& properties)>;

    static constexpr std::string_view StreamCurrencyEvent = "stream_currency";
    static constexpr std::string_view FinishMatchEvent = "finish_match";

    // Made on first use; a soft reset drops it.
    static RequestAnalyticCollector& Instance();

    Trigger StreamCurrencyChangeTrigger;
    Trigger FinishMatchTrigger;

    // Raise their event ("stream_currency", "finish_match") when it has subscribers.
    void SendCurrencyChangeLog(const Properties& properties);
    void SendMatchReport(const Properties& properties);

private:
    static std::shared_ptr<RequestAnalyticCollector> _instance;
};

} // namespace VT::Requests
