#pragma once

#include "engine/reflect/HandlerList.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeInfo.h"

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace VT::Requests {

// A property value's text as every analytics record writes it: text as is, "True"/"False", numbers in their
// shortest decimal form (a float 12.5 reads "12.5"); empty for an empty value or a type analytics does not carry.
std::string AnalyticValueText(const Engine::Any& value);

// A record's members with their values' texts, in order.
using AnalyticTexts = std::vector<std::pair<std::string, std::string>>;

// An analytics record: its members in the order they were added, as the collector sends them. Every
// analytics event of the program carries one.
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
    Engine::Any* Find(std::string_view name) {
        return const_cast<Engine::Any*>(static_cast<const AnalyticProperties&>(*this).Find(name));
    }
    bool Contains(std::string_view name) const { return Find(name) != nullptr; }
    // Replaces the value of the first member of the name, or adds the member at the end.
    void Set(std::string_view name, Engine::Any value) {
        if (Engine::Any* present = Find(name)) {
            *present = std::move(value);
        } else {
            emplace_back(std::string(name), std::move(value));
        }
    }
    // Adds the member at the end unless one of the name is there; false when it was.
    bool Add(std::string_view name, Engine::Any value) {
        if (Contains(name)) {
            return false;
        }
        emplace_back(std::string(name), std::move(value));
        return true;
    }
    // The text of the first member of the name; empty when absent.
    std::string Text(std::string_view name) const {
        const Engine::Any* value = Find(name);
        return value ? AnalyticValueText(*value) : std::string();
    }
    // The members with their values' texts, in order.
    AnalyticTexts Texts() const {
        AnalyticTexts texts;
        texts.reserve(size());
        for (const auto& [key, value] : *this) {
            texts.emplace_back(key, AnalyticValueText(value));
        }
        return texts;
    }
    // The same by key (the first member of each name).
    std::map<std::string, std::string> TextMap() const {
        std::map<std::string, std::string> texts;
        for (const auto& [key, value] : *this) {
            texts.emplace(key, AnalyticValueText(value));
        }
        return texts;
    }
    const Engine::Any& at(std::string_view name) const {
        const Engine::Any* value = Find(name);
        if (!value) {
            throw std::out_of_range("no analytics member " + std::string(name));
        }
        return *value;
    }
};

// The relay through which profile operations hand analytics records to the analytics side, which
// subscribes to its events. The properties are the caller's; the collector adds nothing.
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
