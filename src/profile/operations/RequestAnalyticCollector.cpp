/*
 * Turns loosely typed analytics values into text and passes finished records on to subscribers.
 * One shared collector is created on demand, and its two send methods raise an event with a fixed
 * name and the caller's properties. Nothing is queued, so a record sent while its event has no
 * subscribers is dropped.
 */
#include "profile/operations/RequestAnalyticCollector.h"

#include "core/lifetime/ResetUtility.h"
#include "core/util/TextFormat.h"
#include "engine/reflect/TypeBuilder.h"

#include <cstdint>

namespace VT::Requests {

namespace {

// Writes the text only when the value holds a T, which lets the caller try one type after another.
template <class T> bool TextOf(const Engine::Any& value, std::string& text) {
    if (const T* held = value.As<T>()) {
        text = ToDisplayText(*held);
        return true;
    }
    return false;
}

} // namespace

std::string AnalyticValueText(const Engine::Any& value) {
    std::string text;
    // The chain stops at the first type that matches. A further value type must be added here, or
    // its text stays empty.
    if (TextOf<std::string>(value, text) || TextOf<bool>(value, text) || TextOf<std::int32_t>(value, text) ||
        TextOf<std::int64_t>(value, text) || TextOf<float>(value, text) || TextOf<double>(value, text) ||
        TextOf<std::uint8_t>(value, text) || TextOf<std::uint32_t>(value, text) || TextOf<std::uint64_t>(value, text) ||
        TextOf<std::int16_t>(value, text) || TextOf<std::uint16_t>(value, text) || TextOf<std::int8_t>(value, text)) {
        return text;
    }
    return text;
}

std::shared_ptr<RequestAnalyticCollector> RequestAnalyticCollector::_instance =
    ResetUtility::Register<RequestAnalyticCollector, std::shared_ptr<RequestAnalyticCollector>>("_instance");

VT_DESCRIBE(RequestAnalyticCollector) {
    VT_FIELD(_instance).Private();
}

RequestAnalyticCollector& RequestAnalyticCollector::Instance() {
    // After a reset the pointer is empty and the next call builds a new collector. Its events
    // start without subscribers, so listeners must subscribe again.
    if (!_instance) {
        _instance = std::make_shared<RequestAnalyticCollector>();
    }
    return *_instance;
}

void RequestAnalyticCollector::SendCurrencyChangeLog(const Properties& properties) {
    if (!StreamCurrencyChangeTrigger.Empty()) {
        StreamCurrencyChangeTrigger.Invoke(std::string(StreamCurrencyEvent), properties);
    }
}

void RequestAnalyticCollector::SendMatchReport(const Properties& properties) {
    if (!FinishMatchTrigger.Empty()) {
        FinishMatchTrigger.Invoke(std::string(FinishMatchEvent), properties);
    }
}

} // namespace VT::Requests
