#pragma once

// The records of in-app purchases: added when the store reports a paid purchase (kept in the profile and in
// an enciphered local file), driven through verification, credit and consumption, and cleared when done.
//
// A record's credit and its Applied status are saved, and the save accepted, before its consume is sent: a
// crash in between leaves an Applied record that the next run consumes without crediting again.

#include "data/profile/IAPTransactionData.h"
#include "data/profile/StoreBundleData.h"
#include "engine/reflect/Reflect.h"
#include "profile/operations/AUpdateProfileOperation.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VT::Requests {

using DataContainers::IAPTransactionStatus;

// The pending-purchase file and the store's activity preference.
class PendingPurchaseFile {
public:
    static constexpr const char* FileName = "8z87pxkv9.jdt";
    static constexpr const char* HasActivePurchase = "HasActivePurchase";

    static std::string Path();
};

// Records the transaction in the profile and in the pending-purchase file; fails, writing nothing, for a
// transaction id already recorded.
class PlayerOfferDataAdd : public AUpdateProfileOperation {
public:
    std::string TransactionId;
    std::string Receipt;
    std::string VendorResponse;
    std::int32_t Status = 0;
    std::string InternalData;
    std::optional<DataContainers::IAPPurchaseAnalyticsData> AnalyticsData;

    // Writes the record enciphered to the file, replacing it; errors are logged and swallowed.
    static void Write(const DataContainers::IAPTransactionData& record);

    std::optional<std::vector<std::string>> Fields() const override { return {{"InAppPurchaseTransactionDatas"}}; }
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
};

// Fails when no record has the transaction id.
class PlayerOfferDataChangeStatus : public AUpdateProfileOperation {
public:
    std::string TransactionId;
    std::int32_t Status = 0;

    std::optional<std::vector<std::string>> Fields() const override { return {{"InAppPurchaseTransactionDatas"}}; }
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
};

// Drops the records of the status; always succeeds.
class PlayerOfferDataClear : public AUpdateProfileOperation {
public:
    explicit PlayerOfferDataClear(IAPTransactionStatus status) : _status(status) {}

    std::optional<std::vector<std::string>> Fields() const override { return {{"InAppPurchaseTransactionDatas"}}; }
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;

private:
    IAPTransactionStatus _status;
};

// Drives one record from its status: verify (retried with a growing pause, at most MaxVerifyAttempts
// times), credit the store bundle, and, in a later run once the credit is saved, consume. A record whose
// bundle cannot be identified stays verified and uncredited for the next run.
class PlayerOfferDataProceed : public AUpdateProfileOperation {
    VT_REFLECTABLE(PlayerOfferDataProceed);

public:
    enum class Response : std::int32_t { Unknown = 0, Valid = 1, Fulfilled = 2 };
    VT_NESTED_ENUM(Response, Unknown, Valid, Fulfilled);

    // The nested operation that credits a store bundle: (bundle, local price type, completion (success,
    // amount still needed)). Installed by the store purchase side; without one nothing can be credited.
    using StoreItemRequestFactory = std::function<std::shared_ptr<AUpdateProfileOperation>(
        std::shared_ptr<DataContainers::IStoreBundleData> bundle, const std::string& priceTypeLocal,
        std::function<void(bool success, std::int32_t needed)> onCompleted)>;

    static constexpr int MaxVerifyAttempts = 6;
    static constexpr double FirstVerifyPause = 1;
    static constexpr double LongestVerifyPause = 16;

    DataContainers::IAPTransactionData Data;
    std::function<void(const std::string&)> OnStart;
    std::function<void(const std::string&)> OnComplete;

    // Set by the run: the record was credited and waits for the save before its consume.
    bool ConsumeAfterSave = false;
    // Set by the run: verification got no answer within the bound; the record keeps VerifyStarted.
    bool VerifyGaveUp = false;
    // Set by the run: the credit was refused; the record is saved at VerifyCompleted, its edits undone.
    bool CreditRefused = false;
    // Sends the consume of a record whose consume was refused (the consume checker's retry).
    bool RetryFailedConsume = false;

    static void SetStoreItemRequestFactory(StoreItemRequestFactory factory);
    static bool IsValidVerification(const std::string& response);
    static bool IsFullfilledVerification(const std::string& response);
    static Response StringToResponse(const std::string& response);

    std::shared_ptr<PlayerOfferDataChangeStatus> GetStatusRequest(IAPTransactionStatus status) const;

    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
    void OnOperationComplete(bool success) override;

private:
    Engine::Task<> Run(DataContainers::ProfileData& rod, UpdateComplete onComplete);
    Engine::Task<> ChangeStatus(DataContainers::ProfileData& rod, IAPTransactionStatus status, bool& changed);
    void Step(const std::string& text) const;

    static StoreItemRequestFactory _storeItemRequestFactory;
};

// Takes up every unfinished record, a record only the file still knows included (it starts at
// VerifyStarted, so nothing is credited without the backend's verify).
class PlayerOfferDatasProceed : public AUpdateProfileOperation {
public:
    std::function<void(const std::string&)> OnStart;
    std::function<void(const std::string&)> OnComplete;

    // The file's record; none when absent or unreadable (logged, swallowed).
    static std::optional<DataContainers::IAPTransactionData> Read();
    static void RemoveFile();

    // The transactions this run credited.
    const std::vector<std::string>& CreditedTransactions() const { return _credited; }

    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
    void OnOperationComplete(bool success) override;
    void OnOperationPersisted() override;

private:
    Engine::Task<> Run(DataContainers::ProfileData& rod, UpdateComplete onComplete);

    std::vector<std::string> _completed;
    std::vector<std::string> _credited;
    bool _consumePending = false;
};

} // namespace VT::Requests
