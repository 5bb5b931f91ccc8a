#include "sdk/store/AppStore.h"

#include <algorithm>
#include <cctype>

namespace Sdk {

namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return text;
}

} // namespace

std::optional<StoreProduct> ScriptedAppStore::FindProduct(std::string_view id) const {
    for (const StoreProduct& product : Products) {
        if (EqualsIgnoringCase(product.Id, id)) {
            return product;
        }
    }
    return std::nullopt;
}

void ScriptedReceiptService::AddVerifyAnswer(Answer answer) {
    _verifyAnswers.push_back(std::move(answer));
    Drain();
}

void ScriptedReceiptService::AddConsumeAnswer(Answer answer) {
    _consumeAnswers.push_back(std::move(answer));
    Drain();
}

void ScriptedReceiptService::VerifyReceipt(const std::string& receipt, VerifyCallback callback) {
    VerifiedReceipts.push_back(receipt);
    _pendingVerify.push_back(std::move(callback));
    Drain();
}

void ScriptedReceiptService::ConsumePurchase(const std::string& receipt, ConsumeCallback callback) {
    ConsumedReceipts.push_back(receipt);
    _pendingConsume.push_back(std::move(callback));
    Drain();
}

void ScriptedReceiptService::Drain() {
    while (!_pendingVerify.empty() && !_verifyAnswers.empty()) {
        VerifyCallback callback = std::move(_pendingVerify.front());
        _pendingVerify.pop_front();
        Answer answer = std::move(_verifyAnswers.front());
        _verifyAnswers.pop_front();
        std::optional<std::string> status;
        if (answer.Delivered && answer.Text) {
            status = Lower(*answer.Text);
        }
        callback(answer.Delivered, std::move(status));
    }
    while (!_pendingConsume.empty() && !_consumeAnswers.empty()) {
        ConsumeCallback callback = std::move(_pendingConsume.front());
        _pendingConsume.pop_front();
        Answer answer = std::move(_consumeAnswers.front());
        _consumeAnswers.pop_front();
        const std::string text = answer.Text.value_or("");
        const bool fulfilled = text == "fulfilled" || text == "\"fulfilled\"";
        callback(answer.Delivered && fulfilled, text);
    }
}

} // namespace Sdk
