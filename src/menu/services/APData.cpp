/*
 * Runs in-app purchases between the platform store, the waiting buy calls and the profile's record
 * of transactions. A buy queues a handler and asks the store; the store's answer comes back
 * through the callbacks near the end, which wake the matching handlers. A paid purchase is first
 * written down by RecordAndProceed and then credited by a ProceedOffers run, which also picks up
 * purchases left over from earlier. A purchase that no buy waits for goes to RecordOutOfFlow,
 * which either records it or leaves it pending with the store. Callbacks are delivered from Update
 * of the single registered instance.
 */
#include "menu/services/APData.h"

#include "app/Telemetry.h"
#include "backend/client/ServiceManager.h"
#include "core/lifetime/ResetUtility.h"
#include "core/util/KLogger.h"
#include "data/meta/MetaRegistryData.h"
#include "data/meta/StoreBundleDataContainer.h"
#include "data/meta/StoreServerData.h"
#include "data/profile/StoreBundleData.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/resources/PlayerPrefs.h"
#include "engine/text/Ascii.h"
#include "menu/services/IAPService.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/operations/InAppStore.h"
#include "profile/operations/ProfileFlagOperations.h"
#include "profile/operations/ServerClock.h"
#include "profile/purchases/PurchaseOperations.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <utility>

namespace VT::Model {

using DataContainers::IAPPurchaseAnalyticsData;
using DataContainers::IAPTransactionStatus;

APData* APData::_instance =
    ResetUtility::Register<APData, APData*>("Instance", [] { return static_cast<APData*>(nullptr); });
std::shared_ptr<APData::VerifyPurchase> APData::_onVerifyPurchaseGP =
    ResetUtility::Register<APData, std::shared_ptr<APData::VerifyPurchase>>("OnVerifyPurchaseGP");

VT_DESCRIBE(APData) {
    VT_FIELD(_instance).Private();
    VT_FIELD(_onVerifyPurchaseGP).Private();
}

namespace {

// The pending-purchase run of the store: it tells when it ended, successful or not, and what it credited.
class StoreOffersRun final : public Requests::PlayerOfferDatasProceed {
public:
    std::function<void(const std::vector<std::string>& credited)> OnEnded;

    void OnOperationComplete(bool success) override {
        // The base class finishes first, so the list of credited transactions is complete when it
        // is read. A failed run reports an empty list, which callers take as nothing credited.
        PlayerOfferDatasProceed::OnOperationComplete(success);
        if (OnEnded) {
            OnEnded(success ? CreditedTransactions() : std::vector<std::string>());
        }
    }
};

nlohmann::json ParseObject(const std::string& text) {
    // Parsing with exceptions turned off yields a discarded value on bad text, and that is not an
    // object. Broken, empty or non-object text thus all becomes an empty object, and the lookups
    // that follow simply find nothing.
    nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    return parsed.is_object() ? parsed : nlohmann::json::object();
}

std::string TextMember(const nlohmann::json& object, const char* name) {
    auto found = object.find(name);
    // A member that is missing and one that is not a string both give empty text, so callers have
    // one case to check.
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// The receipt's "Payload", itself a JSON text.
nlohmann::json Payload(const std::string& receipt) {
    return ParseObject(TextMember(ParseObject(receipt), "Payload"));
}

std::string InternalData(const char* type, std::optional<std::int32_t> count, std::optional<std::string> item,
                         std::optional<std::string> failure, bool withoutInvoke) {
    // The ordered type keeps the members in the order they are added, and absent values are left
    // out instead of written as null. A type of "ruby" with count 50 and withoutInvoke set gives
    // {"type":"ruby","Count":50,"from":"withoutInvoke"}.
    nlohmann::ordered_json data = nlohmann::ordered_json::object();
    data["type"] = type;
    if (count) {
        data["Count"] = *count;
    }
    if (item) {
        data["Item"] = *item;
    }
    if (failure) {
        data["failtureReason"] = *failure;
    }
    if (withoutInvoke) {
        data["from"] = "withoutInvoke";
    }
    return data.dump();
}

bool Contains(const std::vector<std::string>& list, const std::string& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

} // namespace

const char* APData::ToText(State state) {
    switch (state) {
    case State::Complete:
        return "Complete";
    case State::Failed:
        return "Failed";
    case State::Pending:
        return "Pending";
    case State::Deferred:
        // Leaves the switch for the shared return, so a value outside the enum reads as "Deferred"
        // too.
        break;
    }
    return "Deferred";
}

APData::VerifyPurchase& APData::OnVerifyPurchaseGP() {
    // Created at the first request. InternalBuy tests the pointer directly, so a purchase does not
    // create the event when nobody has asked for it.
    if (!_onVerifyPurchaseGP) {
        _onVerifyPurchaseGP = std::make_shared<VerifyPurchase>();
    }
    return *_onVerifyPurchaseGP;
}

// ---- life ----

void APData::Awake() {
    // The first component keeps the place. A later one logs the error and stays, but Update
    // delivers no callbacks for it.
    if (_instance) {
        KLogger::LogError("[IAP] - APData singleton duplication in " + gameObject().name());
        return;
    }
    _instance = this;
}

void APData::OnDestroy() {
    // Detached before anything else, so the store does not call back into a component that is
    // being destroyed.
    _store.Detach(this);
    if (_instance == this) {
        _instance = nullptr;
        // The store is withdrawn only if it is this object's own, since another one may have been
        // installed meanwhile. The receipt service is passed back in and so stays installed.
        if (Requests::InAppStore::Store() == &_store) {
            Requests::InAppStore::Install(nullptr, Requests::InAppStore::ReceiptService());
        }
    }
}

void APData::OnEnable() {
    EnvironmentSingleton::InstanceObservation().Subscribe({this, &APData::OnEnvironmentChanged});
    // Subscribing reports only later changes, so the current environment is fed in by hand.
    // OnDisable does the reverse and passes null to let go of the telemetry.
    OnEnvironmentChanged(nullptr, nullptr, EnvironmentSingleton::InstanceObservation().Value());
}

void APData::OnDisable() {
    EnvironmentSingleton::InstanceObservation().Unsubscribe({this, &APData::OnEnvironmentChanged});
    OnEnvironmentChanged(nullptr, nullptr, nullptr);
}

void APData::Start() {
    InstallStore();
    if (!_storeController) {
        InitializePurchasing();
    }
}

void APData::Update() {
    // The platform delivers its callbacks on the main thread.
    if (_instance == this) {
        // Repeated in each update because the receipt service can become available after Start,
        // once the service manager is ready.
        InstallStore();
        _store.DeliverCallbacks();
    }
}

// Keeps a receipt service that is already installed and asks the service manager only when there
// is none. If the service found is not of the expected type, the cast gives null and the store is
// installed without one. Install is called only when something differs, which keeps the repeated
// calls cheap.
void APData::InstallStore() {
    Sdk::IReceiptService* receipts = Requests::InAppStore::ReceiptService();
    if (!receipts && ServiceManager::IsReady()) {
        receipts = dynamic_cast<Transport::IAPService*>(ServiceManager::GetService<VT::IAPService>().Get());
    }
    if (Requests::InAppStore::Store() != &_store || Requests::InAppStore::ReceiptService() != receipts) {
        Requests::InAppStore::Install(&_store, receipts);
    }
}

void APData::OnEnvironmentChanged(Singleton<EnvironmentSingleton>*, EnvironmentSingleton*,
                                  EnvironmentSingleton* newValue) {
    // The same object and method are used to subscribe and unsubscribe, so the old telemetry can
    // find the handler to remove.
    const ValueChangedDelegate<ConnectionStatus> handler{this, &APData::ServicesConnectionChanged};
    if (VT::Telemetry* old = _telemetry.Get()) {
        old->ServicesConnectionStatus().UnsubscribeOnChanged(handler);
        ServicesConnectionChanged(ConnectionStatus::No, ConnectionStatus::No);
    }
    _telemetry = newValue ? newValue->Telemetry() : nullptr;
    if (VT::Telemetry* telemetry = _telemetry.Get()) {
        telemetry->ServicesConnectionStatus().SubscribeOnChanged(handler);
        // A connection that was already up raises no change, so its present value is passed on
        // here. Otherwise waiting purchases would not be picked up until the next reconnect.
        ServicesConnectionChanged(ConnectionStatus::No, telemetry->ServicesConnectionStatus().Value());
    }
}

void APData::ServicesConnectionChanged(ConnectionStatus, ConnectionStatus newValue) {
    // A connection that comes before the store is ready does nothing here; OnInitialized starts
    // its own run.
    if (newValue == ConnectionStatus::Yes && IsInitialized()) {
        ProceedOffers();
    }
}

// ---- store state ----

std::vector<Sdk::StoreProduct> APData::Products() const {
    return _storeController ? _store.ProductCollection() : std::vector<Sdk::StoreProduct>();
}

bool APData::IsConnected() const {
    // OnInitialized sets the two flags at different moments, _storeController first and
    // _initialized last, so this stays false while the OnInitialize listeners run.
    return _storeController && _initialized;
}

void APData::InitializePurchasing() {
    // Calling again after a successful start does nothing: no event and no second store setup.
    if (IsInitialized()) {
        return;
    }
    if (!OnStartInitializing.Empty()) {
        OnStartInitializing.Invoke();
    }
    // InternalBuy refuses purchases while this is false.
    _isInAppPurchasesEnabled = true;
    _store.Initialize(this, std::vector<std::string>(Consumables.begin(), Consumables.end()));
}

void APData::OnInitialized() {
    // Set before the rest because Products and TryGetProduct answer with nothing until it is true,
    // and listeners of OnInitialize may ask for products.
    _storeController = true;
    InstallStore();
    ProceedOffers();
    if (!OnInitialize.Empty()) {
        OnInitialize.Invoke();
    }
    _initialized = true;
}

void APData::OnInitializeFailed(Sdk::InitializationFailureReason reason) {
    KLogger::LogError(std::string("[IAP] - IAP FAILED - OnInitializeFailed InitializationFailureReason:") +
                      Sdk::ToText(reason));
    // Both words come from the same flag, so controller and provider read alike in the log.
    KLogger::LogError(std::string("[IAP] - controller ") + (_storeController ? "not null" : "is null") + " provider " +
                      (_storeController ? "not null" : "is null"));
    if (!OnInitializationFailed.Empty()) {
        OnInitializationFailed.Invoke();
    }
}

std::optional<Sdk::StoreProduct> APData::TryGetProduct(std::string_view productId) const {
    if (!_storeController) {
        KLogger::Log("[IAP] - Google Play isn't connected");
        return std::nullopt;
    }
    // An empty result has two causes, a store that is not connected yet and an unknown product id;
    // only the log tells them apart.
    std::optional<Sdk::StoreProduct> product = _store.FindProduct(productId);
    if (!product) {
        KLogger::Log("[IAP] - Product " + std::string(productId) + " not found");
    }
    return product;
}

double APData::GetItemPriceInUSD(std::string_view productId) {
    return Requests::InAppStore::GetItemPriceInUSD(productId);
}

std::string APData::GetReceiptData(const Result& result) {
    // Takes the signature out of the receipt's payload, or the whole receipt when there is none.
    // The result is what gets stored as the record's receipt, and RecordOutOfFlow compares against
    // it, so both sides must obtain it through this method.
    const std::string signature = TextMember(Payload(result.receipt), "signature");
    return signature.empty() ? result.receipt : signature;
}

std::string APData::GetVendorResponseData(const std::string& receipt) {
    // This is the store's purchase data as JSON text. CompleteTransactions reads "productId" from
    // it to learn what was paid for, and a receipt without it gives empty text.
    return receipt.empty() ? std::string() : TextMember(Payload(receipt), "json");
}

void APData::InvokeOnItemPurchased(const std::string& itemId) {
    if (!OnItemPurchased.Empty()) {
        OnItemPurchased.Invoke(itemId);
    }
}

// ---- buying ----

void APData::InternalBuy(const std::string& productId, bool isOffer, BuyHandler handler, std::function<void()> onStart,
                         std::function<void(bool)> onComplete, StepAction onStepAction) {
    // Shared path of BuyGem and BuySpecialOffer. It queues a handler, starts the purchase and
    // returns at once; the outcome arrives later through CompleteTransactions. This wrapper lets
    // the steps below report progress without testing for a missing callback.
    const auto step = [onStepAction](const std::string& text) {
        if (onStepAction) {
            onStepAction(text);
        }
    };
    if (!OnStartPurchasing.Empty()) {
        OnStartPurchasing.Invoke(_isInAppPurchasesEnabled, productId);
    }
    step("2");
    if (!_isInAppPurchasesEnabled) {
        // A refusal is handled at once as a purchase cancelled by the user. The caller's handler
        // runs with the text "null" as receipt, nothing is queued, and neither onStart nor
        // onComplete is called.
        Result refused;
        refused.state = State::Failed;
        refused.reason = Sdk::PurchaseFailureReason::UserCancelled;
        refused.receipt = "null";
        handler(refused, refused.receipt, true);
        return;
    }
    step("Transaction: initialize");
    const std::uint64_t id = _nextHandler++;
    // The result can arrive long after this call, when the component may be gone, so the handler
    // keeps a Ref and looks it up again when it runs.
    Engine::Ref<APData> self(this);
    // Queued before the store is asked, so that an answer finds the buy already waiting.
    _onTransactionCompleteAction.push_back(
        {id, productId, [self, isOffer, handler, onComplete, step](const Result& result, bool ownProduct) {
             step(std::string("Transaction state: ") + ToText(result.state));
             step("Transaction product id: " + (result.Product ? result.Product->DefinitionId : std::string()));
             const std::string receipt = result.Product ? GetReceiptData(result) : std::string();
             step(std::string("Transaction has receipt: ") + (receipt.empty() ? "False" : "True"));
             // The caller's handler goes first, so recording and crediting have begun before
             // onComplete and the events are raised.
             handler(result, receipt, ownProduct);
             // Looked up after the handler has run, as the handler could have led to this
             // component being destroyed.
             APData* live = self.Get();
             if (result.state == State::Failed || result.state == State::Deferred) {
                 if (onComplete) {
                     onComplete(false);
                 }
                 if (result.state == State::Failed) {
                     step(std::string("Transaction failture reason: ") + Sdk::ToText(result.reason));
                 }
                 if (live && !live->OnPurchaseFailing.Empty()) {
                     live->OnPurchaseFailing.Invoke(result);
                 }
             } else {
                 step(std::string("Transaction success state: ") + ToText(result.state));
                 if (onComplete) {
                     onComplete(true);
                 }
             }
             // Verification is raised only for a completed purchase that carries a receipt.
             // Members missing from the purchase data are passed as empty strings.
             if (result.Product && result.state == State::Complete && !result.receipt.empty()) {
                 const nlohmann::json data = ParseObject(GetVendorResponseData(result.receipt));
                 if (_onVerifyPurchaseGP && !_onVerifyPurchaseGP->Empty()) {
                     _onVerifyPurchaseGP->Invoke(TextMember(data, "productId"), TextMember(data, "purchaseToken"),
                                                 TextMember(data, "developerPayload"), result, isOffer);
                 }
             }
         }});
    _store.InitiatePurchase(productId);
    if (onStart) {
        onStart();
    }
    // Marks a purchase as under way in the saved preferences; OnPurchaseFailed sets it back to 0.
    Engine::PlayerPrefs::SetInt(HasActivePurchase, 1);
    step("Set HasActivePurchase to True");
}

// Hands a store result to the buys waiting for it and tells whether there were any.
// ProcessPurchase relies on a false answer to know that the purchase must be recorded without a
// buy.
bool APData::CompleteTransactions(const Result& result) {
    // A buy hears only its own product: another product's purchase credits what was paid for, not what the
    // buy would have credited.
    std::vector<WaitingBuy> hearing;
    std::vector<WaitingBuy> still;
    for (WaitingBuy& buy : _onTransactionCompleteAction) {
        // A result that names no product is heard by all waiting buys. Product ids are compared
        // without regard to case.
        const bool ours = !result.Product || Engine::EqualsIgnoreCase(buy.ProductId, result.Product->DefinitionId);
        (ours ? hearing : still).push_back(std::move(buy));
    }
    // The buys that will hear the result leave the queue before their handlers run. A handler can
    // therefore start a new buy without disturbing the loop, and no buy hears a second result.
    _onTransactionCompleteAction = std::move(still);
    // The store names a delivery, but only its signed purchase data says what was paid for: that is what the
    // processing credits, so a buy hears success only when it names the buy's product.
    const std::string paidFor =
        result.state == State::Complete ? TextMember(ParseObject(result.vendorResponse), "productId") : std::string();
    for (WaitingBuy& buy : hearing) {
        // Failed and deferred results carry no purchase data to compare, so they count as the
        // buy's own. If a buy of "gems_1" completes with data naming "gems_2", ownProduct is
        // false: the handler still records the purchase, but the caller is told it was not
        // credited.
        const bool ownProduct = result.state != State::Complete || Engine::EqualsIgnoreCase(paidFor, buy.ProductId);
        if (!ownProduct) {
            KLogger::LogError("[IAP] - the purchase delivered as " + buy.ProductId + " holds " +
                              (paidFor.empty() ? std::string("no purchase data") : "a purchase of " + paidFor) +
                              ": it is credited as what it holds, and " + buy.ProductId + " was not bought");
        }
        buy.Handler(result, ownProduct);
    }
    return !hearing.empty();
}

void APData::BuyGem(const std::string& productId, std::int32_t count, IAPPurchaseAnalyticsData analytics,
                    std::function<void(bool, float)> onResult, std::function<void()> onStart,
                    std::function<void(bool)> onComplete, StepAction onStepAction) {
    // The handler below turns the store's result into a record of gems. onResult gets true only
    // when the processing run lists this transaction as credited and the product was the one asked
    // for; its second argument is 0 in all cases.
    Engine::Ref<APData> self(this);
    auto handler = [self, count, analytics, onResult](const Result& result, const std::string& receipt,
                                                      bool ownProduct) {
        APData* live = self.Get();
        const auto tell = [onResult, ownProduct](bool credited) {
            if (onResult) {
                onResult(credited && ownProduct, 0);
            }
        };
        if (result.state == State::Failed) {
            tell(false);
            // A failure is written to the profile as well, with its reason, but no processing run
            // is started for it.
            auto add = std::make_shared<Requests::PlayerOfferDataAdd>();
            add->Receipt = receipt;
            add->Status = static_cast<std::int32_t>(IAPTransactionStatus::FailedTransaction);
            add->InternalData = InternalData("fail_ruby", count, std::nullopt, Sdk::ToText(result.reason), false);
            add->AnalyticsData = analytics;
            add->Execute();
        } else if (result.state == State::Deferred) {
            // Nothing is recorded yet because payment is still open. The buy has already left the
            // queue, so when the payment arrives RecordOutOfFlow takes it, unless a new buy of the
            // same product is waiting then.
            tell(false);
        } else if (result.state == State::Complete && live && result.Product) {
            // The caller is not told here: tell is passed along and runs when the processing run
            // ends.
            live->RecordAndProceed(static_cast<std::int32_t>(IAPTransactionStatus::Started),
                                   result.Product->TransactionId, receipt, result.vendorResponse,
                                   InternalData("ruby", count, std::nullopt, std::nullopt, false), analytics, tell);
            // The time of the last purchase is saved without waiting for the crediting to finish.
            auto last = std::make_shared<Requests::PlayerSetLastDateTimeInApp>();
            last->dateTime = Requests::ServerClock::LocalNow();
            last->Execute();
        }
    };
    InternalBuy(productId, false, handler, std::move(onStart), std::move(onComplete), std::move(onStepAction));
}

void APData::BuySpecialOffer(const std::string& productId, IAPPurchaseAnalyticsData analytics,
                             std::shared_ptr<DataContainers::IStoreBundleData> bundle,
                             std::function<void(bool)> resultAction, std::function<void()> onStart,
                             std::function<void(bool)> onComplete, StepAction onStepAction) {
    const std::string bundleId = bundle ? bundle->GetId() : std::string();
    // Saved before the purchase starts, so that a payment arriving with no buy waiting, for
    // instance after a restart, can still be matched to its offer by RecordOutOfFlow.
    Engine::PlayerPrefs::SetString(LastOfferId, bundleId);
    // The processing finds the offer's bundle by the offer id.
    if (analytics.OfferId.empty()) {
        analytics.OfferId = bundleId;
    }
    Engine::Ref<APData> self(this);
    auto handler = [self, bundleId, analytics, resultAction,
                    onStepAction](const Result& result, const std::string& receipt, bool ownProduct) {
        APData* live = self.Get();
        const auto tell = [resultAction, ownProduct](bool credited) {
            if (resultAction) {
                resultAction(credited && ownProduct);
            }
        };
        // The saved offer belongs to this buy alone: once it ends, no later purchase of another offer may
        // read it. A deferred payment keeps it, as it still arrives for this offer; so does a duplicate, since
        // the store then hands over the held purchase of this offer's product, which is credited by it.
        const bool duplicate =
            result.state == State::Failed && result.reason == Sdk::PurchaseFailureReason::DuplicateTransaction;
        // A cancelled purchase removes the saved id, a duplicate keeps it, and a completed one
        // removes it because the record made below carries the id itself.
        if ((result.state == State::Failed && !duplicate) || result.state == State::Complete) {
            Engine::PlayerPrefs::DeleteKey(LastOfferId);
        }
        if (result.state == State::Failed) {
            tell(false);
            auto add = std::make_shared<Requests::PlayerOfferDataAdd>();
            add->Receipt = receipt;
            add->Status = static_cast<std::int32_t>(IAPTransactionStatus::FailedTransaction);
            // The offer is named by its bundle id under "Item", where a gem purchase writes a
            // "Count".
            add->InternalData =
                InternalData("fail_special_offer", std::nullopt, bundleId, Sdk::ToText(result.reason), false);
            add->AnalyticsData = analytics;
            add->Execute();
            if (onStepAction) {
                onStepAction(std::string("Transaction failture reason: ") + Sdk::ToText(result.reason));
            }
        } else if (result.state == State::Deferred) {
            tell(false);
        } else if (result.state == State::Complete && live && result.Product) {
            live->RecordAndProceed(static_cast<std::int32_t>(IAPTransactionStatus::Started),
                                   result.Product->TransactionId, receipt, result.vendorResponse,
                                   InternalData("special_offer", std::nullopt, bundleId, std::nullopt, false),
                                   analytics, tell);
        }
    };
    InternalBuy(productId, true, handler, std::move(onStart), std::move(onComplete), std::move(onStepAction));
}

void APData::RecordAndProceed(std::int32_t status, const std::string& transactionId, const std::string& receipt,
                              const std::string& vendorResponse, std::string internalData,
                              IAPPurchaseAnalyticsData analytics, std::function<void(bool)> credited) {
    // The purchase is written down before it is credited, so if the crediting run fails the record
    // remains for a later run to take up.
    auto add = std::make_shared<Requests::PlayerOfferDataAdd>();
    add->TransactionId = transactionId;
    add->Receipt = receipt;
    add->VendorResponse = vendorResponse;
    add->Status = status;
    add->InternalData = std::move(internalData);
    add->AnalyticsData = std::move(analytics);
    add->Execute();
    // The run covers all stored purchases, so success is judged by whether this transaction's id
    // is in the list, not by the run having ended. A failed run gives an empty list and therefore
    // false.
    ProceedOffers([transactionId, credited](const std::vector<std::string>& done) {
        if (credited) {
            credited(Contains(done, transactionId));
        }
    });
}

std::vector<APData::UnheardRestore> APData::HearRestores() {
    // From here on KeepUnheard stores nothing and restores are told through the events alone. The
    // caller receives the backlog once; a second call returns an empty list.
    _restoresHeard = true;
    return std::exchange(_unheardRestores, {});
}

// Keeps restores that happen before anyone listens. An Open outcome adds an entry, and any other
// outcome closes the newest open entry with the same id. Two starts of "A" followed by one
// completion leave the first entry open and the second completed; an end without an open start is
// dropped.
void APData::KeepUnheard(const std::string& id, UnheardRestore::End outcome) {
    if (_restoresHeard) {
        return;
    }
    if (outcome == UnheardRestore::End::Open) {
        _unheardRestores.push_back({id, outcome});
        return;
    }
    // The end belongs to the latest start of that restore still open.
    for (auto kept = _unheardRestores.rbegin(); kept != _unheardRestores.rend(); ++kept) {
        if (kept->Id == id && kept->Outcome == UnheardRestore::End::Open) {
            kept->Outcome = outcome;
            return;
        }
    }
}

void APData::ProceedOffers(std::function<void(const std::vector<std::string>&)> ended) {
    // Makes sure the run works with the current store and receipt service, since this can be
    // called from a callback or a connection change as well as from Update's side.
    InstallStore();
    Engine::Ref<APData> self(this);
    // The restores this run starts; those it leaves open end as failed when it ends, their records kept.
    auto open = std::make_shared<std::vector<std::string>>();
    auto run = std::make_shared<StoreOffersRun>();
    // An id is added to the open list even when the component is gone, because the end of the run
    // works from that list.
    run->OnStart = [self, open](const std::string& id) {
        if (id.empty()) {
            return;
        }
        open->push_back(id);
        if (APData* live = self.Get()) {
            live->KeepUnheard(id, UnheardRestore::End::Open);
            if (!live->OnRestoreStarted.Empty()) {
                live->OnRestoreStarted.Invoke(id);
            }
        }
    };
    run->OnComplete = [self, open](const std::string& id) {
        // Each record's run also reports the empty id: that is not the end of the whole run.
        if (id.empty()) {
            return;
        }
        if (auto found = std::find(open->begin(), open->end(), id); found != open->end()) {
            // Removes one entry only, so an id started twice needs two completions before it stops
            // counting as open.
            open->erase(found);
        }
        if (APData* live = self.Get()) {
            live->KeepUnheard(id, UnheardRestore::End::Completed);
            if (!live->OnRestoreCompleted.Empty()) {
                live->OnRestoreCompleted.Invoke(id);
            }
        }
    };
    run->OnEnded = [self, open, ended](const std::vector<std::string>& credited) {
        APData* live = self.Get();
        // Whatever is still listed was started but not completed, whether the run as a whole
        // succeeded or not.
        for (const std::string& id : *open) {
            KLogger::LogError("[IAP] - the restore of " + id +
                              " did not complete; its purchase waits for the next run");
            if (live) {
                live->KeepUnheard(id, UnheardRestore::End::Failed);
            }
            if (live && !live->OnPurchaseFailing.Empty()) {
                // This failure carries no product and no receipt, so listeners of
                // OnPurchaseFailing must cope with an empty Product.
                Result failed;
                failed.state = State::Failed;
                live->OnPurchaseFailing.Invoke(failed);
            }
        }
        open->clear();
        // Called last, after the open restores have been reported, and even when the component no
        // longer exists.
        if (ended) {
            ended(credited);
        }
    };
    run->Execute();
}

// ---- store callbacks ----

Sdk::PurchaseProcessingResult APData::ProcessPurchase(const Sdk::StorePurchase& purchase) {
    Result result;
    result.state = State::Complete;
    result.receipt = purchase.Receipt;
    result.Product = purchase;
    // Read once here and carried in the result, so that CompleteTransactions and the stored record
    // use the same purchase data.
    result.vendorResponse = GetVendorResponseData(purchase.Receipt);
    if (!OnPurchaseProcessing.Empty()) {
        OnPurchaseProcessing.Invoke(result);
    }
    // Waiting buys come first, as they know the offer and the analytics. Complete tells the store
    // that the purchase has been taken over; Pending makes it deliver the purchase again later.
    if (CompleteTransactions(result)) {
        return Sdk::PurchaseProcessingResult::Complete;
    }
    return RecordOutOfFlow(purchase, result);
}

// Handles a purchase that no buy is waiting for, such as a deferred payment that has come through.
// It first looks for an existing record, then works out the bundle from the product id, and
// answers Pending when it cannot tell what to credit.
Sdk::PurchaseProcessingResult APData::RecordOutOfFlow(const Sdk::StorePurchase& purchase, const Result& result) {
    const std::string receiptData = GetReceiptData(result);
    Profile* holder = Profile::Instance();
    const std::shared_ptr<ProfileModel> profile = holder ? holder->CurrentProfile() : nullptr;
    if (profile) {
        for (const auto& stored : profile->IAPTransactions()) {
            // Either a matching receipt or a matching transaction id marks the purchase as already
            // recorded. This keeps a repeated delivery from adding a second record and being
            // credited twice.
            if (!stored || (stored->Receipt != receiptData && stored->TransactionId != purchase.TransactionId)) {
                continue;
            }
            // A record marked as failed is set back to started and processed again, since the
            // store now reports it as paid. With any other status the existing record is left to
            // run its course.
            if (stored->Status == static_cast<std::int32_t>(IAPTransactionStatus::FailedTransaction)) {
                auto restart = std::make_shared<Requests::PlayerOfferDataChangeStatus>();
                restart->TransactionId = stored->TransactionId;
                restart->Status = static_cast<std::int32_t>(IAPTransactionStatus::Started);
                restart->Execute();
                ProceedOffers();
            }
            return Sdk::PurchaseProcessingResult::Complete;
        }
    }
    IAPPurchaseAnalyticsData analytics;
    analytics.BundleId = purchase.DefinitionId;
    analytics.PriceType = purchase.IsoCurrencyCode;
    analytics.LocalPrice = purchase.LocalizedPrice;
    const auto bundles = DataContainers::StoreBundleDataContainer::Instance().GetAllItemData();
    // Checked ahead of "offer", so an id holding both words, such as "gems_offer", is treated as
    // gems.
    if (purchase.DefinitionId.find("gems") != std::string::npos) {
        std::shared_ptr<DataContainers::IStoreBundleData> bundle;
        for (const auto& candidate : bundles) {
            if (candidate && candidate->GetIapId() == purchase.DefinitionId) {
                bundle = candidate;
                break;
            }
        }
        if (!bundle) {
            // Kept with the store: it comes again once a bundle sells it.
            KLogger::LogError("[IAP] - no store bundle sells " + purchase.DefinitionId +
                              "; the purchase stays pending with the store");
            return Sdk::PurchaseProcessingResult::Pending;
        }
        const auto& items = bundle->GetItemList();
        // The amount is that of the bundle's first item, or 0 if the list is empty or its first
        // entry is null.
        const std::int32_t count = items.empty() || !items.front() ? 0 : items.front()->GetCount();
        analytics.Amount = count;
        analytics.OfferId = bundle->GetId();
        analytics.OfferType = "ruby";
        analytics.Price = bundle->GetIapPrice();
        // No callback is passed because no caller waits for the outcome. The last flag of
        // InternalData marks the record as made outside a buy.
        RecordAndProceed(static_cast<std::int32_t>(IAPTransactionStatus::Started), purchase.TransactionId, receiptData,
                         result.vendorResponse, InternalData("ruby", count, std::nullopt, std::nullopt, true),
                         analytics, nullptr);
        return Sdk::PurchaseProcessingResult::Complete;
    }
    if (purchase.DefinitionId.find("offer") != std::string::npos) {
        // The product id alone does not say which offer was bought, so the id saved by
        // BuySpecialOffer has to supply it.
        const std::string offerId = Engine::PlayerPrefs::GetString(LastOfferId);
        if (offerId.empty()) {
            KLogger::LogError("[IAP] - Something went wrong - itemId is null");
            return Sdk::PurchaseProcessingResult::Pending;
        }
        std::shared_ptr<DataContainers::IStoreBundleData> offer;
        for (const auto& candidate : bundles) {
            if (candidate && candidate->GetId() == offerId) {
                offer = candidate;
                break;
            }
        }
        if (!offer || offer->GetIapId() != purchase.DefinitionId) {
            // The saved offer is not sold under this product: crediting it would give what was not paid for.
            KLogger::LogError("[IAP] - the saved offer " + offerId + " is not sold as " + purchase.DefinitionId +
                              "; the purchase stays pending with the store");
            return Sdk::PurchaseProcessingResult::Pending;
        }
        // Removed only after the offer has been found and its product matches. The Pending answers
        // above leave it in place, so the next delivery can try again.
        Engine::PlayerPrefs::DeleteKey(LastOfferId);
        analytics.Amount = 1;
        analytics.OfferId = offerId;
        analytics.OfferType = "server";
        analytics.Price = offer->GetIapPrice();
        RecordAndProceed(static_cast<std::int32_t>(IAPTransactionStatus::Started), purchase.TransactionId, receiptData,
                         result.vendorResponse,
                         InternalData("special_offer", std::nullopt, offerId, std::nullopt, true), analytics, nullptr);
        return Sdk::PurchaseProcessingResult::Complete;
    }
    return Sdk::PurchaseProcessingResult::Complete;
}

void APData::OnPurchaseFailed(const Sdk::StorePurchase& product, Sdk::PurchaseFailureReason reason) {
    if (_storeController) {
        KLogger::Log("[IAP] - OnPurchaseFailed: LastStoreSpecificPurchaseErrorCode: " +
                     _store.LastStoreSpecificPurchaseErrorCode());
        KLogger::Log("[IAP] - OnPurchaseFailed: LastPurchaseFailureDescription: " +
                     _store.LastPurchaseFailureDescription());
    }
    Result result;
    // The receipt stays empty, so the waiting handlers report the transaction as having none.
    result.Product = product;
    result.state = State::Failed;
    result.reason = reason;
    if (!OnPurchaseFailing.Empty()) {
        OnPurchaseFailing.Invoke(result);
    }
    // Cleared before the waiting buys are told, so a handler that starts a new buy can set the
    // flag again without it being wiped afterwards.
    Engine::PlayerPrefs::SetInt(HasActivePurchase, 0);
    CompleteTransactions(result);
    if (reason == Sdk::PurchaseFailureReason::DuplicateTransaction) {
        // The store still holds a purchase of the product only because it was kept pending uncredited (every
        // recorded purchase is completed at once): confirming it would leave it paid and never granted. It
        // stays with the store, which delivers it again, until it is credited.
        KLogger::Log("[IAP] - OnPurchaseFailed: the pending purchase of " + product.DefinitionId +
                     " is kept until it is credited");
    }
}

void APData::OnDeferred(const Sdk::StorePurchase& product) {
    Result result;
    result.Product = product;
    result.state = State::Deferred;
    // The waiting buys leave the queue with a deferred result. When the payment comes through
    // later, ProcessPurchase normally finds no buy and records it out of flow; for an offer the
    // saved offer id is still there to match it.
    CompleteTransactions(result);
}

void ListStoreDataProducts(Sdk::ScriptedAppStore& store) {
    // Fills the scripted store from the server's gem bundles, but only when it has no products of
    // its own, so a list set up beforehand is never mixed with these.
    if (!store.Products.empty()) {
        return;
    }
    const auto data = MetaRegistryData::GetStoreServerData();
    if (!data) {
        return;
    }
    for (const auto& bundle : data->GetGemsList()) {
        // Passes over bundles that are not sold for money or have no product id, and ids the store
        // already knows, so the first bundle with a given id sets its price.
        if (!bundle || !bundle->GetIsIap() || bundle->GetIapId().empty() || store.FindProduct(bundle->GetIapId())) {
            continue;
        }
        // Whole cents, as a store states a price.
        const double price = std::round(static_cast<double>(bundle->GetIapPrice()) * 100.0) / 100.0;
        // A price of 4.989999771 becomes 499 after multiplying and rounding, and is listed as
        // 4.99. The same figure fills both price fields because the currency is dollars.
        store.Products.push_back({bundle->GetIapId(), "USD", price, price});
    }
}

} // namespace VT::Model
