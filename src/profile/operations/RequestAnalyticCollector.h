#pragma once

#include "engine/reflect/HandlerList.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeInfo.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace VT::Requests {

// The relay through which profile operations hand analytics records to the analytics side, which
// subscribes to its events. The properties are the caller's; the collector adds nothing.
// An analytics record: its members in the order they were added, as the collector sends them.
class AnalyticProperties : public std::vector<std::pair<std::string, Engine::Any>> {
public:
    using std::vector<std::pair<std::string, Engine::Any>>::vector;

    // The first member of the name; null when absent.
    const Engine::Any* Find(std::string_view name) const {
        for (const auto& [key, value] : *this) {
            if (key == name) {
                return &value;
            }
        }
        return nullptr;
    }
    const Engine::Any& at(std::string_view name) const {
        const Engine::Any* value = Find(name);
        if (!value) {
            throw std::out_of_range("no analytics member " + std::string(name));
        }
        return *value;
    }
};

class RequestAnalyticCollector {
    VT_REFLECTABLE(RequestAnalyticCollector);

public:
    using Properties = AnalyticProperties;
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
