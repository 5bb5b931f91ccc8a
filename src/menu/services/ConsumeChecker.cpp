/*
 * Turns telemetry transitions into consume retries. Start listens for the environment instance,
 * and OnEnvironmentChanged moves the three status subscriptions from the old telemetry to the new
 * one. The status handlers react only to a change into the good state, and TryToConsume then scans
 * the current profile's transactions and executes one ConsumeRetry per FailedConsuming entry that
 * is not already in flight. The ids in _consumingTransactions link the scan with the completions.
 */
#include "menu/services/ConsumeChecker.h"

#include "app/Telemetry.h"
#include "engine/core/GameObject.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/purchases/PurchaseOperations.h"

#include <algorithm>
#include <functional>
#include <memory>

namespace VT::Model {
namespace {

// A consume retry that reports its end, successful or not.
class ConsumeRetry final : public Requests::PlayerOfferDataProceed {
public:
    std::function<void(bool success)> OnCompleted;

    // The base handling runs first, so the transaction still counts as being consumed until that
    // is done.
    void OnOperationComplete(bool success) override {
        PlayerOfferDataProceed::OnOperationComplete(success);
        if (OnCompleted) {
            OnCompleted(success);
        }
    }
};

} // namespace

void ConsumeChecker::Start() {
    _subscribed = true;
    EnvironmentSingleton::InstanceObservation().Subscribe({this, &ConsumeChecker::OnEnvironmentChanged});
    // Applies the present value by hand, so an environment that already exists is picked up
    // without waiting for a change.
    OnEnvironmentChanged(nullptr, nullptr, EnvironmentSingleton::InstanceObservation().Value());
}

void ConsumeChecker::OnDestroy() {
    if (_subscribed) {
        EnvironmentSingleton::InstanceObservation().Unsubscribe({this, &ConsumeChecker::OnEnvironmentChanged});
    }
    // A null environment takes the handlers off the current telemetry and attaches none.
    OnEnvironmentChanged(nullptr, nullptr, nullptr);
}

void ConsumeChecker::OnEnvironmentChanged(Singleton<EnvironmentSingleton>*, EnvironmentSingleton*,
                                          EnvironmentSingleton* newValue) {
    // The delegates are rebuilt on every call, so removal depends on an equal pair of object and
    // method, not on a stored delegate. Both halves below must use the same three.
    const ValueChangedDelegate<ConnectionStatus> internet{this, &ConsumeChecker::InternetConnectionChanged};
    const ValueChangedDelegate<ServicesStatus> services{this, &ConsumeChecker::ServicesStatusChanged};
    const ValueChangedDelegate<ConnectionStatus> connection{this, &ConsumeChecker::ServicesConnectionChanged};
    if (VT::Telemetry* old = _telemetry.Get()) {
        old->InternetConnectionStatus().UnsubscribeOnChanged(internet);
        old->ServicesStatus().UnsubscribeOnChanged(services);
        old->ServicesConnectionStatus().UnsubscribeOnChanged(connection);
    }
    _telemetry = newValue ? newValue->Telemetry() : nullptr;
    // No flush: nothing is retried at start-up.
    if (VT::Telemetry* telemetry = _telemetry.Get()) {
        telemetry->InternetConnectionStatus().SubscribeOnChanged(internet);
        telemetry->ServicesStatus().SubscribeOnChanged(services);
        telemetry->ServicesConnectionStatus().SubscribeOnChanged(connection);
    }
}

bool ConsumeChecker::IsConnectionFine() const {
    VT::Telemetry* telemetry = _telemetry.Get();
    return telemetry && telemetry->IsConnectionFine();
}

void ConsumeChecker::InternetConnectionChanged(ConnectionStatus oldValue, ConnectionStatus newValue) {
    // Unlike the two handlers below, this one does not ask IsConnectionFine first. A report of Yes
    // after Yes starts nothing.
    if (oldValue != ConnectionStatus::Yes && newValue == ConnectionStatus::Yes) {
        TryToConsume();
    }
}

void ConsumeChecker::ServicesStatusChanged(ServicesStatus oldValue, ServicesStatus newValue) {
    // Services coming online while the connection is not yet fine start nothing; the retry then
    // waits for a later transition.
    if (oldValue != ServicesStatus::Online && newValue == ServicesStatus::Online && IsConnectionFine()) {
        TryToConsume();
    }
}

void ConsumeChecker::ServicesConnectionChanged(ConnectionStatus oldValue, ConnectionStatus newValue) {
    if (oldValue != ConnectionStatus::Yes && newValue == ConnectionStatus::Yes && IsConnectionFine()) {
        TryToConsume();
    }
}

void ConsumeChecker::TryToConsume() {
    Profile* holder = Profile::Instance();
    const std::shared_ptr<ProfileModel> profile = holder ? holder->CurrentProfile() : nullptr;
    if (!profile) {
        return;
    }
    Engine::Ref<ConsumeChecker> self(this);
    for (const auto& transaction : profile->IAPTransactions()) {
        if (!transaction ||
            transaction->Status != static_cast<std::int32_t>(DataContainers::IAPTransactionStatus::FailedConsuming)) {
            continue;
        }
        const std::string id = transaction->TransactionId;
        if (std::find(_consumingTransactions.begin(), _consumingTransactions.end(), id) !=
            _consumingTransactions.end()) {
            continue;
        }
        // Recorded before Execute, so a retry that ends at once still finds its id to erase. Two
        // entries sharing a TransactionId also share this slot: while the first is in flight, the
        // second is skipped.
        _consumingTransactions.push_back(id);
        auto retry = std::make_shared<ConsumeRetry>();
        retry->Data.GUID = transaction->GUID;
        retry->Data.TransactionId = id;
        retry->Data.Status = transaction->Status;
        retry->Data.AnalyticsData = transaction->AnalyticsData;
        retry->Data.InternalData = transaction->InternalData;
        retry->Data.Receipt = transaction->Receipt;
        retry->Data.VendorResponse = transaction->VendorResponse;
        retry->RetryFailedConsume = true;
        // Success and failure both free the id, so a purchase that fails again can be retried at
        // the next transition. The checker is reached through the Ref because it may be gone by
        // then.
        retry->OnCompleted = [self, id](bool) {
            if (ConsumeChecker* live = self.Get()) {
                std::erase(live->_consumingTransactions, id);
            }
        };
        retry->Execute();
    }
}

} // namespace VT::Model
