#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace VT {

class TestBackend;

// The in-app purchase routes, on a started test backend, checking receipts as a store backend does. A purchase
// belongs to the player ("X-Profile-Id") who first verified it:
//   POST /iap/v1/receipt  verifies a receipt: {"status": "paid"} for a purchase the store signed, of a product
//                         sold here, not yet consumed; {"status": "fulfilled"} once consumed; {"status":
//                         "invalid"} for a forged or altered receipt, or another player's purchase; 400 for a
//                         body that is no receipt
//   POST /iap/v2/consume  consumes a purchase its owner (the "userId" query) verified: "fulfilled" (a JSON text),
//                         again for one consumed; 400 "invalid" for any other
// Each route answers its scripted answers first, in order. Every body received is kept. Thread-safe.
class IapRoutes {
public:
    struct Answer {
        int Status = 200;
        std::string Body;
    };

    // Names the file holding the platform store's public key (PEM) with which receipts are checked.
    static constexpr const char* StoreKeySetting = "VT_STORE_PUBLIC_KEY";
    // The products sold for real money.
    static const std::vector<std::string>& Products();

    // The store's public key read from the file StoreKeySetting names; empty (logged) when there is none.
    static std::string StorePublicKey();

    // Without a key no receipt checks out.
    explicit IapRoutes(TestBackend& backend, std::string storePublicKeyPem = StorePublicKey());
    ~IapRoutes();
    IapRoutes(const IapRoutes&) = delete;
    IapRoutes& operator=(const IapRoutes&) = delete;

    void AddVerifyAnswer(Answer answer);
    void AddConsumeAnswer(Answer answer);
    // The bodies received, in order.
    std::vector<std::string> VerifiedReceipts() const;
    std::vector<std::string> ConsumedReceipts() const;
    // The "userId" query of each consume, in order.
    std::vector<std::string> ConsumeUserIds() const;

private:
    struct State;
    std::shared_ptr<State> _state;
};

} // namespace VT
