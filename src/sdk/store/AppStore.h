#pragma once

// The platform's in-app store as the game sees it, and the backend's receipt verify and consume calls,
// with scripted implementations: a test (or the headless client) says which products the store knows
// and what each verify and consume call answers.

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Sdk {

struct StoreProduct {
    // The store's product id.
    std::string Id;
    // ISO 4217 code of the price shown to the player.
    std::string IsoCurrencyCode;
    double PriceInUsd = 0;
};

class IAppStore {
public:
    virtual ~IAppStore() = default;
    virtual bool IsConnected() const = 0;
    // The product with the id, matched ignoring case; none when unknown.
    virtual std::optional<StoreProduct> FindProduct(std::string_view id) const = 0;
};

class ScriptedAppStore final : public IAppStore {
public:
    bool Connected = true;
    std::vector<StoreProduct> Products;

    bool IsConnected() const override { return Connected; }
    std::optional<StoreProduct> FindProduct(std::string_view id) const override;
};

// The backend's in-app purchase calls.
class IReceiptService {
public:
    // (request succeeded, the answer's status in lower case or none when the answer had none).
    using VerifyCallback = std::function<void(bool success, std::optional<std::string> status)>;
    // (request succeeded and the answer is "fulfilled", with or without quotes; the answer text).
    using ConsumeCallback = std::function<void(bool success, std::string answer)>;

    virtual ~IReceiptService() = default;
    virtual void VerifyReceipt(const std::string& receipt, VerifyCallback callback) = 0;
    virtual void ConsumePurchase(const std::string& receipt, ConsumeCallback callback) = 0;
};

// Answers from a script, in call order. A call the script has no answer for waits until one is added.
class ScriptedReceiptService final : public IReceiptService {
public:
    struct Answer {
        // False: the request failed (no answer from the backend).
        bool Delivered = true;
        // The answer's text as the backend sends it; none: an answer without a status.
        std::optional<std::string> Text;
    };

    // Every receipt sent, in order.
    std::vector<std::string> VerifiedReceipts;
    std::vector<std::string> ConsumedReceipts;

    void AddVerifyAnswer(Answer answer);
    void AddConsumeAnswer(Answer answer);
    std::size_t PendingCalls() const { return _pendingVerify.size() + _pendingConsume.size(); }

    void VerifyReceipt(const std::string& receipt, VerifyCallback callback) override;
    void ConsumePurchase(const std::string& receipt, ConsumeCallback callback) override;

private:
    void Drain();

    std::deque<Answer> _verifyAnswers;
    std::deque<Answer> _consumeAnswers;
    std::deque<VerifyCallback> _pendingVerify;
    std::deque<ConsumeCallback> _pendingConsume;
};

} // namespace Sdk
