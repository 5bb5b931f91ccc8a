#pragma once

#include "backend/client/BackendServices.h"
#include "sdk/store/AppStore.h"

#include <memory>
#include <string>

namespace VT::Transport {

// The backend's receipt verification and consumption, over the registry's request manager with the player's
// id and the stored cookies, unsigned. Made by the registry in the IAP slot once the client installs it
// (InstallMenuServices); the store component hands it to the profile's purchase processing.
class IAPService : public VT::IAPService, public Sdk::IReceiptService {
public:
    // Uninstalls itself from the purchase processing.
    ~IAPService() override;

    static constexpr const char* IAP_VERIFY = "/iap/v1/receipt";
    static constexpr const char* IAP_CONSUME = "/iap/v2/consume";

    // POST of the receipt body. The callback hears (the request succeeded, the answer's "Status" member,
    // its name matched ignoring case, in lower case; none when the answer has no object or no status), then
    // the result completes with the request's success.
    std::shared_ptr<AsyncOperation<bool>> Verify(const std::string& receipt, VerifyCallback callback);
    // POST of the receipt body with the player's id as the "userId" query. The callback hears (the request
    // succeeded and the answer is "fulfilled", quoted or not; the answer text).
    std::shared_ptr<AsyncOperation<bool>> Consume(const std::string& receipt, ConsumeCallback callback);

    void VerifyReceipt(const std::string& receipt, VerifyCallback callback) override {
        Verify(receipt, std::move(callback));
    }
    void ConsumePurchase(const std::string& receipt, ConsumeCallback callback) override {
        Consume(receipt, std::move(callback));
    }
};

} // namespace VT::Transport
