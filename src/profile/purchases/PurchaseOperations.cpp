/*
 * Takes a store purchase from its first record to its credit and consume, with the progress kept
 * as a status in the profile. Adding a purchase writes an enciphered copy on the device and a
 * record in the profile. PlayerOfferDataProceed advances one record status by status, and
 * PlayerOfferDatasProceed runs it for each unfinished record, including one found only in the
 * device file. Crediting and consuming happen in separate runs, because the credit has to be saved
 * before the consume is sent; OnOperationPersisted starts the second run.
 */
#include "profile/purchases/PurchaseOperations.h"

#include "core/lifetime/ResetUtility.h"
#include "core/util/KLogger.h"
#include "core/util/RijndaelStringEncrypt.h"
#include "data/json/JsonSerializationExtension.h"
#include "data/meta/StoreBundleDataContainer.h"
#include "data/profile/ProfileData.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/resources/AtomicFile.h"
#include "engine/resources/KeepAside.h"
#include "engine/resources/Paths.h"
#include "engine/resources/PlayerPrefs.h"
#include "engine/tasks/YieldInstruction.h"
#include "profile/operations/InAppStore.h"
#include "profile/purchases/InAppRequestUtils.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace VT::Requests {

using DataContainers::IAPTransactionData;
using DataContainers::ProfileData;

// Static, so one factory serves all instances; the VerifyCompleted step checks that it is set
// before crediting.
PlayerOfferDataProceed::StoreItemRequestFactory PlayerOfferDataProceed::_storeItemRequestFactory =
    ResetUtility::Register<PlayerOfferDataProceed, PlayerOfferDataProceed::StoreItemRequestFactory>(
        "_storeItemRequestFactory");

VT_DESCRIBE(PlayerOfferDataProceed) {
    VT_FIELD(_storeItemRequestFactory).Private();
}

namespace {

// Creates an empty list when the profile has none, so even a lookup through Find can change the
// profile.
std::vector<IAPTransactionData>& Records(ProfileData& rod) {
    return rod.InAppPurchaseTransactionDatas ? *rod.InAppPurchaseTransactionDatas
                                             : rod.InAppPurchaseTransactionDatas.emplace();
}

// Returns the first match or null. The pointer goes into the profile's vector and is dead once
// records are added or erased or the profile is assigned.
IAPTransactionData* Find(ProfileData& rod, const std::string& transactionId) {
    for (IAPTransactionData& record : Records(rod)) {
        if (record.TransactionId == transactionId) {
            return &record;
        }
    }
    return nullptr;
}

// Records hold their status as a plain integer, so the enum is converted for storing and
// comparing.
std::int32_t Number(IAPTransactionStatus status) {
    return static_cast<std::int32_t>(status);
}

// The member "type" of the record's own data; empty when it has none or is not JSON.
std::string InternalType(const std::string& internalData) {
    // With exceptions turned off, bad JSON gives a discarded value, which is not an object and so
    // ends in the empty result.
    const nlohmann::json data = nlohmann::json::parse(internalData, nullptr, false);
    if (!data.is_object() || !data.contains("type") || !data["type"].is_string()) {
        return {};
    }
    return data["type"].get<std::string>();
}

// The member "Count" of the record's own data: the amount of the bundle's first item at the buy.
std::optional<std::int32_t> InternalCount(const std::string& internalData) {
    const nlohmann::json data = nlohmann::json::parse(internalData, nullptr, false);
    // Only a JSON integer counts: 80 is accepted, while "80" and 80.5 give no amount.
    if (!data.is_object() || !data.contains("Count") || !data["Count"].is_number_integer()) {
        return std::nullopt;
    }
    return data["Count"].get<std::int32_t>();
}

std::optional<std::int32_t> FirstItemCount(DataContainers::IStoreBundleData& bundle) {
    const DataContainers::ItemViewList& items = bundle.GetItemList();
    if (items.empty() || !items.front()) {
        return std::nullopt;
    }
    return items.front()->GetCount();
}

// The product the store's purchase data names: the part of the receipt the backend verified.
std::string PurchasedProduct(const std::string& vendorResponse) {
    // An empty result makes FindBundle refuse the record, so purchase data without a readable
    // product is never credited.
    const nlohmann::json data = nlohmann::json::parse(vendorResponse, nullptr, false);
    if (!data.is_object() || !data.contains("productId") || !data["productId"].is_string()) {
        return {};
    }
    return data["productId"].get<std::string>();
}

// Only a bundle sold under the purchased product is credited, whatever the record's analytics name: they
// come from the buy the purchase was handed to, which may have been for another product. Of several gem
// bundles sold under one product, the one bought is the one whose amount the record holds; a record without
// a matching amount gets the first of them.
std::shared_ptr<DataContainers::IStoreBundleData> FindBundle(const IAPTransactionData& record) {
    // Example: a "ruby" record with Count 80 and two bundles under its product, first 50 gems,
    // then 80. The 50 is remembered as the first, then the 80 matches and is returned. With Count
    // 70 neither matches and the 50 is returned.
    const std::string product = PurchasedProduct(record.VendorResponse);
    // The analytics data is required here because the offer id is read below, and because the
    // credit step uses its price type without checking again once a bundle is found.
    if (!record.AnalyticsData || product.empty()) {
        return nullptr;
    }
    const std::string type = InternalType(record.InternalData);
    const std::optional<std::int32_t> count = type == "ruby" ? InternalCount(record.InternalData) : std::nullopt;
    std::shared_ptr<DataContainers::IStoreBundleData> firstOfProduct;
    for (const auto& bundle : DataContainers::StoreBundleDataContainer::Instance().GetAllItemData()) {
        if (!bundle || bundle->GetIapId() != product) {
            continue;
        }
        // A special offer must match by id as well as by product; there is no fallback to another
        // bundle of that product.
        if (type == "special_offer" && bundle->GetId() == record.AnalyticsData->OfferId) {
            return bundle;
        }
        if (type != "ruby") {
            continue;
        }
        // The test of count comes first because two empty optionals compare equal: a record
        // without an amount would otherwise match a bundle without items.
        if (count && FirstItemCount(*bundle) == count) {
            return bundle;
        }
        if (!firstOfProduct) {
            firstOfProduct = bundle;
        }
    }
    // Still null for a special offer whose id was not found and for types other than "ruby".
    return firstOfProduct;
}

} // namespace

std::string PendingPurchaseFile::Path() {
    return (std::filesystem::path(Engine::Paths::PersistentDataPath()) / FileName).string();
}

// Failures are logged and not returned, so the caller still adds the record to the profile. There
// is one file, and a successful write replaces the purchase it held before.
void PlayerOfferDataAdd::Write(const IAPTransactionData& record) {
    auto json = JsonSerializationExtension::Serialize(record);
    if (!json) {
        KLogger::LogError("[PlayerOfferDataAdd] the purchase record cannot be written as JSON; the file is kept");
        return;
    }
    std::optional<std::string> enciphered = RijndaelStringEncrypt::EncryptString(*json);
    if (!enciphered) {
        KLogger::LogError("[PlayerOfferDataAdd] the purchase record cannot be enciphered; the file is kept");
        return;
    }
    const std::filesystem::path path = PendingPurchaseFile::Path();
    if (const auto failure = Engine::WriteAtomically(path.string(), *enciphered)) {
        KLogger::LogErrorFormat("[PlayerOfferDataAdd] the pending purchase file cannot be written: {0}", *failure);
    }
}

std::optional<Engine::Task<>> PlayerOfferDataAdd::UpdateProfile(ProfileData& rod, UpdateComplete onComplete) {
    // A transaction already recorded ends without onComplete and leaves the device file alone, so
    // its saved status is not set back.
    if (Find(rod, TransactionId)) {
        return std::nullopt;
    }
    IAPTransactionData record;
    record.GUID = TransactionId;
    record.TransactionId = TransactionId;
    record.Status = Status;
    record.AnalyticsData = AnalyticsData;
    record.InternalData = InternalData;
    record.Receipt = Receipt;
    record.VendorResponse = VendorResponse;
    // Comes before the push_back, which moves the record away, and before onComplete, so the
    // device copy is written ahead of the operation's completion.
    Write(record);
    Records(rod).push_back(std::move(record));
    onComplete();
    return std::nullopt;
}

std::optional<Engine::Task<>> PlayerOfferDataChangeStatus::UpdateProfile(ProfileData& rod, UpdateComplete onComplete) {
    // Checked first because Find would create an empty list in a profile that has none.
    if (!rod.InAppPurchaseTransactionDatas) {
        return std::nullopt;
    }
    IAPTransactionData* record = Find(rod, TransactionId);
    // An unknown transaction ends without onComplete, so a status change that touched nothing is
    // not signalled as done.
    if (!record) {
        return std::nullopt;
    }
    record->Status = Status;
    onComplete();
    return std::nullopt;
}

// Having nothing to erase still counts as completed. Only records with exactly the given status
// go; the others stay.
std::optional<Engine::Task<>> PlayerOfferDataClear::UpdateProfile(ProfileData& rod, UpdateComplete onComplete) {
    if (rod.InAppPurchaseTransactionDatas) {
        std::erase_if(*rod.InAppPurchaseTransactionDatas,
                      [this](const IAPTransactionData& record) { return record.Status == Number(_status); });
    }
    onComplete();
    return std::nullopt;
}

void PlayerOfferDataProceed::SetStoreItemRequestFactory(StoreItemRequestFactory factory) {
    _storeItemRequestFactory = std::move(factory);
}

// Whole texts are compared, quoted or bare, so "invalid" is not taken for "valid".
bool PlayerOfferDataProceed::IsValidVerification(const std::string& response) {
    return response == "\"paid\"" || response == "paid" || response == "\"valid\"" || response == "valid";
}

// Kept apart from the valid answers: Run ends such a purchase as FailedVerifyingFulfilled and does
// not credit it.
bool PlayerOfferDataProceed::IsFullfilledVerification(const std::string& response) {
    return response == "\"fulfilled\"" || response == "fulfilled";
}

PlayerOfferDataProceed::Response PlayerOfferDataProceed::StringToResponse(const std::string& response) {
    if (response.find("valid") != std::string::npos || response.find("paid") != std::string::npos) {
        return Response::Valid;
    }
    if (response.find("fulfilled") != std::string::npos) {
        return Response::Fulfilled;
    }
    return Response::Unknown;
}

std::shared_ptr<PlayerOfferDataChangeStatus>
PlayerOfferDataProceed::GetStatusRequest(IAPTransactionStatus status) const {
    auto change = std::make_shared<PlayerOfferDataChangeStatus>();
    change->TransactionId = Data.TransactionId;
    change->Status = Number(status);
    return change;
}

// A record without analytics data reports nothing; the purchase itself goes on regardless.
void PlayerOfferDataProceed::Step(const std::string& text) const {
    if (!Data.AnalyticsData) {
        return;
    }
    TransactionStatusSender sender;
    sender.Price = Data.AnalyticsData->Price;
    sender.PriceType = Data.AnalyticsData->PriceType;
    sender.OfferType = Data.AnalyticsData->OfferType;
    sender.OfferId = Data.AnalyticsData->OfferId;
    sender.BundleId = Data.AnalyticsData->BundleId;
    sender.Amount = Data.AnalyticsData->Amount;
    sender.TransactionStep(text);
}

// The profile's record is changed first, and the copy in Data follows only on success, so the loop
// in Run cannot get ahead of the profile. The result is written through a reference, so the
// caller's variable must outlive the wait.
Engine::Task<> PlayerOfferDataProceed::ChangeStatus(ProfileData& rod, IAPTransactionStatus status, bool& changed) {
    changed = false;
    co_await ExecuteOther(GetStatusRequest(status), rod, [&changed](bool success) { changed = success; });
    if (changed) {
        Data.Status = Number(status);
    }
}

std::optional<Engine::Task<>> PlayerOfferDataProceed::UpdateProfile(ProfileData& rod, UpdateComplete onComplete) {
    return Run(rod, std::move(onComplete));
}

// A state machine: each pass handles the current status, ChangeStatus moves it, and the next pass
// picks the new one up. A new purchase goes Started, VerifyStarted, VerifyCompleted, Applied and
// stops there; a later run goes from Applied through ConsumeStarted to ConsumeCompleted or
// FailedConsuming. Returning without onComplete means the run did not complete. The profile is
// held by reference and must outlive the task.
Engine::Task<> PlayerOfferDataProceed::Run(ProfileData& rod, UpdateComplete onComplete) {
    // These three report on the current run only; the batch reads two of them after it, so
    // leftovers from an earlier run must go.
    ConsumeAfterSave = false;
    VerifyGaveUp = false;
    CreditRefused = false;
    // The profile's record wins over what the caller passed in, so a repeated run resumes at the
    // saved status.
    if (const IAPTransactionData* saved = Find(rod, Data.TransactionId)) {
        Data = *saved;
    }
    std::optional<InAppRequestUtils::LocalPrice> localPrice;
    if (Data.AnalyticsData) {
        localPrice = InAppRequestUtils::LocalPrice{Data.AnalyticsData->LocalPrice, Data.AnalyticsData->PriceType};
    }
    const std::string receipt =
        InAppRequestUtils::BuildReceipt(Data.TransactionId, Data.Receipt, Data.VendorResponse, localPrice);
    // The consume body carries no local price.
    const std::string consumeReceipt =
        InAppRequestUtils::BuildReceipt(Data.TransactionId, Data.Receipt, Data.VendorResponse);
    Sdk::IReceiptService* service = InAppStore::ReceiptService();
    bool changed = false;
    // A valid answer is reported once its credit has been tried, after "Request applied".
    bool verifiedNow = false;
    const auto verifyEnded = [this](bool valid) {
        Step(std::string("Verify: ") + (valid ? "success" : "failed"));
        // The backend has the receipt now: no store purchase waits on this device any more.
        Engine::PlayerPrefs::SetInt(PendingPurchaseFile::HasActivePurchase, 0);
        Step("Set HasActivePurchase to false");
    };
    // Reports a verification at most once, and only if it happened in this run; a run that starts
    // at VerifyCompleted has nothing to report.
    const auto creditEnded = [&verifiedNow, &verifyEnded] {
        if (verifiedNow) {
            verifiedNow = false;
            verifyEnded(true);
        }
    };
    while (true) {
        switch (static_cast<IAPTransactionStatus>(Data.Status)) {
        case IAPTransactionStatus::Started: {
            Step("Transaction state: Complete");
            Step("Transaction product id: " + (Data.AnalyticsData ? Data.AnalyticsData->BundleId : std::string()));
            Step(std::string("Transaction has receipt: ") + (Data.Receipt.empty() ? "False" : "True"));
            Step("Transaction success state: Complete");
            // The status moves before the receipt is sent, so an interrupted verification resumes
            // at VerifyStarted.
            co_await ChangeStatus(rod, IAPTransactionStatus::VerifyStarted, changed);
            if (!changed) {
                co_return;
            }
            break;
        }
        case IAPTransactionStatus::VerifyStarted: {
            Step("Verify: started");
            if (!service) {
                KLogger::LogError("[PlayerOfferDataProceed] there is no receipt service: the purchase waits");
                co_return;
            }
            std::optional<std::string> status;
            double pause = FirstVerifyPause;
            // Only a missing answer is retried; any text, even a refusal, ends the loop. The pause
            // doubles after each failed attempt up to LongestVerifyPause, and there is none after
            // the last.
            for (int attempt = 1; attempt <= MaxVerifyAttempts && !status; ++attempt) {
                // The outer optional tells whether the callback has come, the inner one whether it
                // brought a text. Shared ownership keeps the slot alive for a callback that comes
                // after this coroutine is gone.
                auto answer = std::make_shared<std::optional<std::optional<std::string>>>();
                service->VerifyReceipt(receipt, [answer](bool success, std::optional<std::string> text) {
                    answer->emplace(success ? std::move(text) : std::optional<std::string>());
                });
                while (!answer->has_value()) {
                    co_await Engine::NextFrame();
                }
                status = **answer;
                if (!status && attempt < MaxVerifyAttempts) {
                    co_await Engine::WaitForSeconds(pause);
                    pause = std::min(pause * 2, LongestVerifyPause);
                }
            }
            if (!status) {
                KLogger::LogErrorFormat("[PlayerOfferDataProceed] transaction \"{0}\" was not verified after {1} "
                                        "attempts; it waits for the next run",
                                        Data.TransactionId, MaxVerifyAttempts);
                // The run completes with the status still at VerifyStarted; the flag tells the
                // batch to stop there.
                VerifyGaveUp = true;
                onComplete();
                co_return;
            }
            const bool valid = IsValidVerification(*status);
            // For example, "paid" leads to VerifyCompleted, "fulfilled" to
            // FailedVerifyingFulfilled, and "invalid" to FailedVerifying. The two failures have no
            // case of their own and end in the default branch on the next pass.
            const IAPTransactionStatus next = valid ? IAPTransactionStatus::VerifyCompleted
                                              : IsFullfilledVerification(*status)
                                                  ? IAPTransactionStatus::FailedVerifyingFulfilled
                                                  : IAPTransactionStatus::FailedVerifying;
            co_await ChangeStatus(rod, next, changed);
            if (!changed) {
                co_return;
            }
            if (valid) {
                verifiedNow = true;
            } else {
                verifyEnded(false);
            }
            break;
        }
        case IAPTransactionStatus::VerifyCompleted: {
            auto bundle = FindBundle(Data);
            if (!bundle) {
                Step("Something went wrong - itemId is null");
                KLogger::LogErrorFormat("[PlayerOfferDataProceed] transaction \"{0}\" names no known store bundle: "
                                        "it stays verified, uncredited and unconsumed",
                                        Data.TransactionId);
                creditEnded();
                onComplete();
                co_return;
            }
            // Unlike an unknown bundle, this ends without onComplete; the record stays at
            // VerifyCompleted and the credit can be tried again.
            if (!_storeItemRequestFactory) {
                KLogger::LogError("[PlayerOfferDataProceed] nothing can credit a store bundle yet: the purchase waits");
                creditEnded();
                co_return;
            }
            if (OnStart) {
                OnStart(bundle->GetId());
            }
            // Copied into the callback by value, because the callback may run after this scope has
            // ended.
            const std::string bundleId = bundle->GetId();
            auto credit = _storeItemRequestFactory(bundle, Data.AnalyticsData->PriceType,
                                                   [this, bundleId](bool success, std::int32_t) {
                                                       if (success && OnComplete) {
                                                           OnComplete(bundleId);
                                                       }
                                                   });
            // A refused credit may have edited part of the record: those edits go, the verified status stays.
            const ProfileData beforeCredit = rod;
            bool credited = false;
            // A factory that returns no request is treated like a refused credit.
            if (credit) {
                co_await ExecuteOther(credit, rod, [&credited](bool success) { credited = success; });
            }
            if (!credited) {
                // Replaces the whole profile, so pointers and references into its records taken
                // before this line must not be used after it.
                rod = beforeCredit;
                KLogger::LogErrorFormat("[PlayerOfferDataProceed] the credit of transaction \"{0}\" was refused: it "
                                        "stays verified and uncredited for the next run",
                                        Data.TransactionId);
                // The run still completes, so the batch moves on to its next transaction.
                CreditRefused = true;
                creditEnded();
                onComplete();
                co_return;
            }
            // The status changes in the same profile as the credit. Once both are saved, a later
            // run finds Applied and goes on to the consume instead of crediting a second time.
            co_await ChangeStatus(rod, IAPTransactionStatus::Applied, changed);
            if (!changed) {
                creditEnded();
                co_return;
            }
            Step("Request applied");
            creditEnded();
            // The consume goes out only once this credit is saved.
            ConsumeAfterSave = true;
            onComplete();
            co_return;
        }
        // Reached only at the start of a run, since the step that sets Applied returns at once.
        case IAPTransactionStatus::Applied: {
            co_await ChangeStatus(rod, IAPTransactionStatus::ConsumeStarted, changed);
            if (!changed) {
                co_return;
            }
            break;
        }
        case IAPTransactionStatus::ConsumeStarted: {
            if (!service) {
                KLogger::LogError("[PlayerOfferDataProceed] there is no receipt service: the consume waits");
                co_return;
            }
            // Done is separate from Success so that a failed call with an empty text also ends the
            // wait.
            struct Answer {
                bool Done = false;
                bool Success = false;
                std::string Text;
            };
            auto answer = std::make_shared<Answer>();
            service->ConsumePurchase(consumeReceipt, [answer](bool success, std::string text) {
                *answer = {true, success, std::move(text)};
            });
            while (!answer->Done) {
                co_await Engine::NextFrame();
            }
            // Both the call and its text must be good: a successful call answering "invalid" still
            // becomes FailedConsuming.
            const bool consumed = answer->Success && InAppRequestUtils::IsConsumeResponseValid(answer->Text);
            // A refused consume waits for the consume checker's retry.
            co_await ChangeStatus(
                rod, consumed ? IAPTransactionStatus::ConsumeCompleted : IAPTransactionStatus::FailedConsuming,
                changed);
            if (!changed) {
                co_return;
            }
            // Tells whether the call got through; the step sent after it tells whether the
            // purchase was consumed.
            Step(std::string("Consume: ") + (answer->Success ? "success" : "failed"));
            if (consumed && Data.AnalyticsData) {
                Step("3");
                const std::string& bundleId = Data.AnalyticsData->BundleId;
                // Raised after the record has become ConsumeCompleted, so listeners do not hear of
                // a purchase whose status change failed.
                InAppStore::OnPurchaseCompleted().Invoke(bundleId, 1, InAppStore::GetItemPriceInUSD(bundleId),
                                                         Data.VendorResponse, Data.Receipt);
            } else {
                Step("failed");
            }
            onComplete();
            co_return;
        }
        case IAPTransactionStatus::FailedConsuming: {
            // Without the flag the record stays as it is and the run completes. With it the
            // consume is sent once more; a second refusal ends the run, so this cannot loop.
            if (!RetryFailedConsume) {
                onComplete();
                co_return;
            }
            co_await ChangeStatus(rod, IAPTransactionStatus::ConsumeStarted, changed);
            if (!changed) {
                co_return;
            }
            break;
        }
        // Statuses with nothing left to do, such as ConsumeCompleted and both verification
        // failures, complete without a change.
        default:
            onComplete();
            co_return;
        }
    }
}

// The credit callback passes a bundle id to OnComplete; the operation's own success is passed as
// an empty text.
void PlayerOfferDataProceed::OnOperationComplete(bool success) {
    if (success && OnComplete) {
        OnComplete("");
    }
}

namespace {

// A damaged pending-purchase file goes aside, so the next purchase's record neither writes over it nor is
// mistaken for it.
void KeepDamagedPendingFile(const std::string& path, const std::string& problem) {
    // Whether or not the move works, Read goes on to return no record; only the log line differs.
    const Engine::KeptAside aside = Engine::KeepAside(path);
    if (aside.Kept) {
        KLogger::LogError("[PlayerOfferDatasProceed] the pending purchase file \"" + path + "\" " + problem +
                          "; kept as \"" + aside.Path + "\"");
    } else {
        KLogger::LogError("[PlayerOfferDatasProceed] the pending purchase file \"" + path + "\" " + problem +
                          ", and it cannot be kept aside (" + aside.Failure + ")");
    }
}

} // namespace

std::optional<IAPTransactionData> PlayerOfferDatasProceed::Read() {
    const std::string path = PendingPurchaseFile::Path();
    std::error_code error;
    // The error_code overload does not throw; if the check itself fails, the file counts as
    // absent.
    if (!std::filesystem::exists(path, error)) {
        return std::nullopt;
    }
    // What cannot be read (a directory in its place too) reads as nothing, which deciphers to no record.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::optional<std::string> json = RijndaelStringEncrypt::DecryptString(text.str());
    if (!json) {
        KeepDamagedPendingFile(path, "cannot be deciphered");
        return std::nullopt;
    }
    auto record = JsonSerializationExtension::Deserialize<IAPTransactionData>(*json);
    if (!record) {
        KeepDamagedPendingFile(path, "holds no purchase record");
        return std::nullopt;
    }
    return std::move(*record);
}

void PlayerOfferDatasProceed::RemoveFile() {
    std::error_code error;
    // Removing a file that does not exist is not an error for std::filesystem, so callers need not
    // check first.
    std::filesystem::remove(PendingPurchaseFile::Path(), error);
    if (error) {
        KLogger::LogErrorFormat("[PlayerOfferDatasProceed] the pending purchase file cannot be removed: {0}",
                                error.message());
    }
}

std::optional<Engine::Task<>> PlayerOfferDatasProceed::UpdateProfile(ProfileData& rod, UpdateComplete onComplete) {
    return Run(rod, std::move(onComplete));
}

// Collects the unfinished transactions, then runs them one after another, since each works on the
// same profile.
Engine::Task<> PlayerOfferDatasProceed::Run(ProfileData& rod, UpdateComplete onComplete) {
    _completed.clear();
    _credited.clear();
    _consumePending = false;
    std::vector<IAPTransactionData>& records = Records(rod);
    // The file's record is taken in only when the profile lacks that transaction; otherwise the
    // profile's own status counts.
    if (std::optional<IAPTransactionData> pending = Read(); pending && !Find(rod, pending->TransactionId)) {
        // Only the device vouches for it: the backend verifies it before anything is credited.
        pending->Status = Number(IAPTransactionStatus::VerifyStarted);
        records.push_back(std::move(*pending));
    }
    // Ids are collected instead of pointers because a refused credit assigns the whole profile,
    // which can invalidate pointers to records.
    std::vector<std::string> unfinished;
    for (const IAPTransactionData& record : records) {
        // Depends on the numeric order of IAPTransactionStatus: a value placed below
        // ConsumeStarted is picked up here, one at or above it is not.
        if (record.Status < Number(IAPTransactionStatus::ConsumeStarted)) {
            unfinished.push_back(record.TransactionId);
        }
    }
    // With nothing to do, the flag and the file are cleared at once and the run ends without
    // onComplete.
    if (unfinished.empty()) {
        Engine::PlayerPrefs::SetInt(PendingPurchaseFile::HasActivePurchase, 0);
        RemoveFile();
        co_return;
    }
    for (const std::string& transactionId : unfinished) {
        const IAPTransactionData* record = Find(rod, transactionId);
        if (!record) {
            continue;
        }
        auto proceed = std::make_shared<PlayerOfferDataProceed>();
        proceed->Data = *record;
        proceed->OnStart = OnStart;
        // Texts are held back until the whole batch has succeeded, while OnStart is passed through
        // and heard immediately.
        proceed->OnComplete = [this](const std::string& text) { _completed.push_back(text); };
        bool succeeded = false;
        co_await ExecuteOther(proceed, rod, [&succeeded](bool success) { succeeded = success; });
        // One transaction that does not succeed ends the batch without onComplete, and the rest
        // are not tried.
        if (!succeeded) {
            co_return;
        }
        _consumePending = _consumePending || proceed->ConsumeAfterSave;
        if (proceed->ConsumeAfterSave) {
            _credited.push_back(transactionId);
        }
        // The service did not answer, so further transactions would face the same waits. The loop
        // stops, but onComplete below still covers those already handled.
        if (proceed->VerifyGaveUp) {
            break;
        }
    }
    onComplete();
}

// Passes on the held texts in the order they arrived; after a failure none are sent.
void PlayerOfferDatasProceed::OnOperationComplete(bool success) {
    if (!success || !OnComplete) {
        return;
    }
    for (const std::string& text : _completed) {
        OnComplete(text);
    }
}

// Runs in two rounds for a new purchase. The first leaves it Applied with _consumePending set, so
// a new batch is started here. That batch finds Applied, sends the consume and leaves
// _consumePending unset, so its own call falls through to the cleanup.
void PlayerOfferDatasProceed::OnOperationPersisted() {
    if (_consumePending) {
        // The credits are saved: now their consumes go out, in a run of their own.
        auto consume = std::make_shared<PlayerOfferDatasProceed>();
        consume->OnStart = OnStart;
        consume->OnComplete = OnComplete;
        consume->Execute();
        return;
    }
    // Only consumed records are erased; a refused consume stays in the profile. The device file
    // can go because the profile with its records has been saved by now.
    std::make_shared<PlayerOfferDataClear>(IAPTransactionStatus::ConsumeCompleted)->Execute();
    Engine::PlayerPrefs::SetInt(PendingPurchaseFile::HasActivePurchase, 0);
    RemoveFile();
}

} // namespace VT::Requests
