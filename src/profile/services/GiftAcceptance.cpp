/*
 * Keeps one process-wide gift acceptance and, while none is installed, logs an error and answers
 * false.
 */
#include "profile/services/GiftAcceptance.h"

#include "core/util/KLogger.h"

namespace VT::Services {

namespace {

class StandIn : public IGiftAcceptance {
public:
    std::shared_ptr<AsyncOperation<bool>> Accept(GiftClaim, std::function<void(bool)> onResult) override {
        KLogger::LogError("[GiftAcceptance] no gift acceptance is installed: the claim fails");
        auto op = std::make_shared<AsyncOperation<bool>>();
        // The callback runs before the handle completes, and both happen before Accept returns.
        if (onResult) {
            onResult(false);
        }
        op->CompleteWithData(false);
        return op;
    }
};

std::shared_ptr<IGiftAcceptance>& Installed() {
    static std::shared_ptr<IGiftAcceptance> installed;
    return installed;
}

} // namespace

// Do not keep the reference across an Install, which may free the object behind it.
IGiftAcceptance& GiftAcceptance::Current() {
    static StandIn standIn;
    return Installed() ? *Installed() : standIn;
}

void GiftAcceptance::Install(std::shared_ptr<IGiftAcceptance> acceptance) {
    Installed() = std::move(acceptance);
}

} // namespace VT::Services
