#include "profile/operations/RequestAnalyticCollector.h"

#include "core/lifetime/ResetUtility.h"
#include "engine/reflect/TypeBuilder.h"

namespace VT::Requests {

std::shared_ptr<RequestAnalyticCollector> RequestAnalyticCollector::_instance =
    ResetUtility::Register<RequestAnalyticCollector, std::shared_ptr<RequestAnalyticCollector>>("_instance");

VT_DESCRIBE(RequestAnalyticCollector) {
    VT_FIELD(_instance).Private();
}

RequestAnalyticCollector& RequestAnalyticCollector::Instance() {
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
