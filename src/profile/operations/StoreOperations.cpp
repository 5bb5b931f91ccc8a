/*
 * Carries out shop purchases on the profile: a request takes its payment, grants the goods and
 * passes any shortfall to its result callback. PlayerBuyStoreItemRequest builds on the others,
 * turning a bundle into a queue of item purchases, followed by a step that marks the offer as
 * bought, and running them one after another on the same profile. The first priced purchase
 * carries the bundle's whole price. Purchases report back through two channels, the completion
 * flag and the missing amount, and the bundle request checks both. StorePurchaseSteps supplies the
 * skin and offer mark steps through replaceable static makers.
 */
#include "profile/operations/StoreOperations.h"

#include "core/lifetime/ResetUtility.h"
#include "core/util/KLogger.h"
#include "core/util/TextFormat.h"
#include "data/meta/ChestServerData.h"
#include "data/meta/CurrencyServerData.h"
#include "data/meta/SkinServerData.h"
#include "data/meta/StoreBundleDataContainer.h"
#include "data/profile/ProfileData.h"
#include "data/profile/StoreBundleData.h"
#include "data/records/CardServerData.h"
#include "data/registry/RegistryData.h"
#include "engine/reflect/TypeBuilder.h"
#include "profile/operations/CardRequestUtils.h"
#include "profile/operations/ChestOperations.h"
#include "profile/operations/ChestRequestUtils.h"
#include "profile/operations/ChestSlotOperations.h"
#include "profile/operations/CurrencyRequestUtils.h"
#include "profile/operations/InAppStore.h"
#include "profile/operations/OperationSteps.h"
#include "profile/operations/SimpleProfileOperations.h"

#include <cmath>

namespace VT::Requests {

using DataContainers::PriceType;
using DataContainers::ProfileData;

// The makers start out as whatever ResetUtility::Register returns. The string repeats the field's
// name, so a rename has to change it here and in the VT_DESCRIBE block too.
StorePurchaseSteps::OfferMark StorePurchaseSteps::_dailyOfferMark =
    ResetUtility::Register<StorePurchaseSteps, StorePurchaseSteps::OfferMark>("_dailyOfferMark");
StorePurchaseSteps::OfferMark StorePurchaseSteps::_customizationOfferMark =
    ResetUtility::Register<StorePurchaseSteps, StorePurchaseSteps::OfferMark>("_customizationOfferMark");
StorePurchaseSteps::SkinPurchaseMaker StorePurchaseSteps::_skinPurchase =
    ResetUtility::Register<StorePurchaseSteps, StorePurchaseSteps::SkinPurchaseMaker>("_skinPurchase");

VT_DESCRIBE(StorePurchaseSteps) {
    VT_FIELD(_dailyOfferMark).Private();
    VT_FIELD(_customizationOfferMark).Private();
    VT_FIELD(_skinPurchase).Private();
}

namespace {

// Stands in for a purchase step whose feature has not been installed: it fails, logged.
class MissingPurchaseStep : public AUpdateProfileOperation {
public:
    // The text completes the log sentence "nothing can ... yet", so it starts with a bare verb, as
    // in "buy a customization skin".
    explicit MissingPurchaseStep(std::string step) : _step(std::move(step)) {}

    // Neither calls the completion callback nor returns a task, which is how the step counts as
    // not done.
    std::optional<Engine::Task<>> UpdateProfile(ProfileData&, UpdateComplete) override {
        KLogger::LogErrorFormat("[PlayerBuyStoreItemRequest] nothing can {0} yet: the purchase fails", _step);
        return std::nullopt;
    }

private:
    std::string _step;
};

std::string PriceText(float price) {
    return ToDisplayText(price);
}

} // namespace

// Without an installed maker the caller still gets an operation it can queue; the failure shows
// when that step runs, not here.
std::shared_ptr<AUpdateProfileOperation> StorePurchaseSteps::DailyOfferMark(const std::string& offerId) {
    if (_dailyOfferMark) {
        return _dailyOfferMark(offerId);
    }
    return std::make_shared<MissingPurchaseStep>("mark a daily offer bought");
}

std::shared_ptr<AUpdateProfileOperation> StorePurchaseSteps::CustomizationOfferMark(const std::string& offerId) {
    if (_customizationOfferMark) {
        return _customizationOfferMark(offerId);
    }
    return std::make_shared<MissingPurchaseStep>("mark a customization offer bought");
}

// The fallback drops onResult, so a missing skin feature fails the purchase without reporting a
// shortfall.
std::shared_ptr<AUpdateProfileOperation> StorePurchaseSteps::SkinPurchase(const std::string& skinId,
                                                                          PriceType priceType, float price,
                                                                          std::function<void(bool, float)> onResult) {
    if (_skinPurchase) {
        return _skinPurchase(skinId, priceType, price, std::move(onResult));
    }
    return std::make_shared<MissingPurchaseStep>("buy a customization skin");
}

std::optional<Engine::Task<>> PlayerBuyStandardChestRequest::UpdateProfile(ProfileData& rod,
                                                                           UpdateComplete onComplete) {
    return Run(rod, std::move(onComplete));
}

Engine::Task<> PlayerBuyStandardChestRequest::Run(ProfileData& rod, UpdateComplete onComplete) {
    _missing = 0;
    // Looked up before paying, so an unknown chest id costs the player nothing.
    auto type = RegistryData::GetDataById<DataContainers::ChestServerData>(ChestId);
    if (!type) {
        KLogger::LogErrorFormat("[PlayerBuyStandardChestRequest] the chest type \"{0}\" is not in the game data",
                                ChestId);
        co_return;
    }
    const Steps::Payment payment = Steps::Pay(rod, PriceType, Price, ChestId, true);
    if (!payment.Covered) {
        _missing = payment.Missing;
        co_return;
    }
    // PurchaseGUID ties the chest to the offer it was bought from, and the league found there goes
    // into the chest's creation.
    const std::int32_t league = ChestRequestUtils::GetLeagueFromSpecialOfferData(rod, PurchaseGUID);
    DataContainers::ChestData chest = ChestRequestUtils::CreateChestData(rod, *type, ChestSource, league);
    chest.State = DataContainers::ChestState::Unlocked;
    bool added = false;
    co_await Steps::Nested(*this,
                           std::make_shared<PlayerAddChestRequest>(std::move(chest), DataContainers::ChestType::Bought),
                           rod, added);
    // Completion depends on the nested add, not on the payment alone.
    if (added) {
        onComplete();
    }
}

void PlayerBuyStandardChestRequest::OnOperationComplete(bool success) {
    // A failure with 0 missing means something other than the price stopped the purchase, such as
    // an unknown chest id.
    if (OnResultAction) {
        OnResultAction(success, _missing);
    }
}

std::optional<Engine::Task<>> PlayerBuyAndHarvestStandardChestRequest::UpdateProfile(ProfileData& rod,
                                                                                     UpdateComplete onComplete) {
    return Run(rod, std::move(onComplete));
}

Engine::Task<> PlayerBuyAndHarvestStandardChestRequest::Run(ProfileData& rod, UpdateComplete onComplete) {
    _missing = 0;
    // Buys and queues one chest per pass. A Count of 0 or less skips the loop and completes at
    // once.
    for (std::int32_t i = 0; i < Count; ++i) {
        auto buy = std::make_shared<PlayerBuyStandardChestRequest>();
        buy->ChestId = ChestId;
        buy->PriceType = PriceType;
        // With Price 100 and Count 3, ChargeOnce makes the passes cost 100, 0 and 0; without it
        // each costs 100, 300 in all.
        buy->Price = ChargeOnce && i > 0 ? 0.0F : Price;
        buy->ChestSource = ChestSource;
        buy->PurchaseGUID = PurchaseGUID;
        // Hands a failed chest's shortfall up to this request's own callback; a success leaves
        // _missing untouched.
        buy->OnResultAction = [this](bool success, float missing) {
            if (!success) {
                _missing = missing;
            }
        };
        bool bought = false;
        co_await Steps::Nested(*this, buy, rod, bought);
        if (!bought) {
            co_return;
        }
        if (!rod.BoughtChests.empty()) {
            auto opening = std::make_shared<SetOpeningChestId>();
            // The last entry is taken to be the chest just bought, so nothing else may append to
            // BoughtChests between the purchase and this read.
            opening->NewChestGUID = rod.BoughtChests.back().GUID;
            opening->NewChestType = DataContainers::ChestType::Bought;
            bool queued = false;
            co_await Steps::Nested(*this, opening, rod, queued);
            // A chest that can't be set as opening ends the whole run, leaving _missing at 0.
            if (!queued) {
                co_return;
            }
        }
    }
    onComplete();
}

void PlayerBuyAndHarvestStandardChestRequest::OnOperationComplete(bool success) {
    if (OnResultAction) {
        OnResultAction(success, _missing);
    }
}

std::optional<Engine::Task<>> PlayerBuyCardRequest::UpdateProfile(ProfileData& rod, UpdateComplete onComplete) {
    _missing = 0;
    const Steps::Payment payment = Steps::Pay(rod, PriceType, Price, CardId, true, "shop");
    // Unlike the chest and currency requests, a card that can't be paid for still completes. Only
    // _missing tells the two outcomes apart, and OnOperationComplete turns it into a failure for
    // the callback.
    if (!payment.Covered) {
        _missing = payment.Missing;
        onComplete();
        return std::nullopt;
    }
    const std::string label = PriceTypeLocal.value_or(Steps::PriceTypeName(PriceType));
    // Logged before AddCard, so the count sent is the one held before the purchase: with 5 cards
    // held and 10 bought, it sends 10 added to 5.
    CurrencyRequestUtils::SendCurrencyChangeLog(rod, CardId, CurrencyAction::add, Count,
                                                CardRequestUtils::GetCardCount(rod, CardId), ByOffer ? OfferId : Source,
                                                PriceText(Price), label, "shop");
    CardRequestUtils::AddCard(rod, CardId, Count);
    onComplete();
    return std::nullopt;
}

void PlayerBuyCardRequest::OnOperationComplete(bool success) {
    if (OnResultAction) {
        // Completion alone doesn't mean paid here, so the shortfall must be practically zero as
        // well; the tolerance allows for float rounding.
        OnResultAction(success && std::abs(_missing) < 1e-6F, _missing);
    }
}

std::optional<Engine::Task<>> PlayerBuyCurrencyRequest::UpdateProfile(ProfileData& rod, UpdateComplete onComplete) {
    return Run(rod, std::move(onComplete));
}

Engine::Task<> PlayerBuyCurrencyRequest::Run(ProfileData& rod, UpdateComplete onComplete) {
    _needed = 0;
    // Before "::" only a type or namespace name counts, so PriceType::Gold finds the enum although
    // the field has the same name. A gold payment is booked under ItemId when one was given,
    // everything else under CurrencyId.
    const std::string spentValue = PriceType == PriceType::Gold ? ItemId.value_or(CurrencyId) : CurrencyId;
    const Steps::Payment payment = Steps::Pay(rod, PriceType, Price, spentValue, false);
    if (!payment.Covered) {
        _needed = payment.Missing;
        co_return;
    }
    auto currency = RegistryData::GetDataById<DataContainers::CurrencyServerData>(CurrencyId);
    // Runs once the payment is covered but before the balance grows, so a listener can still read
    // the amount from before the grant.
    if (OnPreResultAction) {
        OnPreResultAction();
    }
    // currency->PriceType says what is being bought, the request's own PriceType what it is paid
    // with: gold bought for gems has Gold in the first and Gem in the second. A known currency of
    // another kind changes no balance here.
    if (currency && (currency->PriceType == PriceType::Gold || currency->PriceType == PriceType::Gem)) {
        const bool gold = currency->PriceType == PriceType::Gold;
        std::int32_t& balance = gold ? rod.Monet : rod.Gems;
        // Sent before the addition, because it reports the old balance: with 200 held and 500
        // bought, it logs 200 and the balance then becomes 700.
        CurrencyRequestUtils::SendCurrencyChangeLog(rod, gold ? CurrencyRequestUtils::Gold : CurrencyRequestUtils::Gems,
                                                    CurrencyAction::add, Count, balance, ByOffer ? OfferId : CurrencyId,
                                                    PriceText(Price), PriceTypeLocal.value_or(""),
                                                    gold ? std::nullopt : std::optional<std::string>("shop"));
        balance += Count;
    } else if (!currency) {
        KLogger::LogErrorFormat("[PlayerBuyCurrencyRequest] the currency \"{0}\" is not in the game data: nothing "
                                "is granted",
                                CurrencyId);
    }
    onComplete();
}

void PlayerBuyCurrencyRequest::OnOperationComplete(bool success) {
    if (OnResultAction) {
        OnResultAction(success, _needed);
    }
}

// A plain grant, with no payment and no currency log. A price type other than Gold or Gem changes
// nothing but still completes.
std::optional<Engine::Task<>> PlayerAddCurrencyRequest::UpdateProfile(ProfileData& rod, UpdateComplete onComplete) {
    if (PriceType == PriceType::Gold) {
        rod.Monet += Count;
    } else if (PriceType == PriceType::Gem) {
        rod.Gems += Count;
    }
    onComplete();
    return std::nullopt;
}

std::optional<Engine::Task<>> PlayerSpendMoneyRequest::UpdateProfile(ProfileData& rod, UpdateComplete onComplete) {
    // A negative amount would raise the balance, so it is refused along with zero. Spending
    // exactly what is held is allowed: 50 of 50 leaves 0.
    if (_amount > 0 && rod.Monet >= _amount) {
        rod.Monet -= _amount;
        onComplete();
    }
    return std::nullopt;
}

std::optional<Engine::Task<>> PlayerBuyStoreItemRequest::UpdateProfile(ProfileData& rod, UpdateComplete onComplete) {
    return Run(rod, std::move(onComplete));
}

// Works in two phases: the queue of purchases is built first without touching the profile, then
// run. An early exit while building therefore leaves the profile unchanged.
Engine::Task<> PlayerBuyStoreItemRequest::Run(ProfileData& rod, UpdateComplete onComplete) {
    _needed = 0;
    if (!StoreBundleData) {
        KLogger::LogError("[PlayerBuyStoreItemRequest] no store bundle was given");
        co_return;
    }
    // The reference is used until the end of the coroutine, so StoreBundleData must not be
    // replaced while the purchase runs.
    const DataContainers::IStoreBundleData& bundle = *StoreBundleData;
    auto& container = DataContainers::StoreBundleDataContainer::Instance();
    auto analytics = container.GetBundleAnalyticsData(bundle.GetId());
    auto typeData = container.GetTypeDataBundle(bundle.GetId());
    const float price = bundle.GetIsIap() ? bundle.GetIapPrice() : bundle.GetPrice();
    const std::string label = PriceTypeLocal.value_or(Steps::PriceTypeName(bundle.GetPriceType()));
    // A bundle without type data belongs to no offer, so no mark step is queued for it below.
    const bool byOffer = typeData != nullptr;
    const std::string offerId = typeData ? typeData->GetOfferId() : "";
    std::int32_t amount = 0;
    std::string offerType = "server";
    std::string contentId = "0";

    // Writes only on failure, so a later item that costs nothing and succeeds can't wipe out an
    // earlier shortfall.
    auto onResult = [this](bool success, float needed) {
        if (!success) {
            _needed = needed;
        }
    };
    std::vector<std::shared_ptr<AUpdateProfileOperation>> purchases;
    // The bundle's price is charged once: the first item's purchase pays it, the later ones take nothing.
    bool charged = false;
    // Each call uses up the charge, so it may be called only for a purchase that is really queued.
    // For a bundle at 100 with three items it returns 100, 0 and 0.
    auto nextPrice = [&charged, price] {
        const float itemPrice = charged ? 0.0F : price;
        charged = true;
        return itemPrice;
    };
    // What the purchase of every item carries: its count, the bundle's price (charged once) and its offer.
    auto priced = [&](auto& buy, std::int32_t count) {
        buy.Count = count;
        buy.PriceType = bundle.GetPriceType();
        buy.Price = nextPrice();
        buy.ByOffer = byOffer;
        buy.OfferId = offerId;
        buy.OnResultAction = onResult;
    };
    for (const auto& item : StoreBundleData->GetItemList()) {
        if (!item) {
            continue;
        }
        const std::string& id = item->GetItemId();
        // The item's kind is found by looking its id up in each registry. The tests are
        // independent, so an id present in two would queue two purchases, and one found in none
        // queues nothing.
        if (RegistryData::GetDataById<DataContainers::CardServerData>(id)) {
            offerType = "card";
            auto buy = std::make_shared<PlayerBuyCardRequest>();
            buy->CardId = id;
            buy->PriceTypeLocal = label;
            priced(*buy, item->GetCount());
            purchases.push_back(buy);
        }
        if (RegistryData::GetDataById<DataContainers::ChestServerData>(id)) {
            offerType = "lootbox";
            auto buy = std::make_shared<PlayerBuyAndHarvestStandardChestRequest>();
            buy->ChestId = id;
            // Count here is the number of chests in one item, and the price passed covers them
            // all; without this flag it would be taken again for each chest.
            buy->ChargeOnce = true;
            priced(*buy, item->GetCount());
            buy->ChestSource =
                byOffer ? DataContainers::ChestSource::DailyOffers : DataContainers::ChestSource::Instant;
            // Lets the chest purchase find the league recorded with the special offer.
            buy->PurchaseGUID = bundle.GetGUID();
            purchases.push_back(buy);
        }
        if (auto currency = RegistryData::GetDataById<DataContainers::CurrencyServerData>(id)) {
            if (currency->PriceType == PriceType::Gem) {
                offerType = "ruby";
            } else if (currency->PriceType == PriceType::Gold) {
                offerType = "gold";
            }
            auto buy = std::make_shared<PlayerBuyCurrencyRequest>();
            buy->CurrencyId = id;
            // Without analytics data ItemId stays unset, and the currency purchase books its
            // payment under the currency's id.
            if (analytics) {
                buy->ItemId = analytics->GetReasonItemId();
            }
            buy->PriceTypeLocal = label;
            priced(*buy, item->GetCount());
            purchases.push_back(buy);
        }
        if (RegistryData::GetDataById<DataContainers::Customization::SkinServerData>(id)) {
            offerType = "customization";
            // Skins bypass the shared setup, so the price is drawn here directly; count and offer
            // id are not passed on.
            purchases.push_back(StorePurchaseSteps::SkinPurchase(id, bundle.GetPriceType(), nextPrice(), onResult));
        }
        // Amounts add up over the items, while the content id and the offer type keep the last
        // value set: 10 cards followed by 2 chests report 12, "lootbox" and the chest's id.
        amount += item->GetCount();
        contentId = id;
    }
    // The mark goes in after the items, so an offer is marked only once every item purchase before
    // it has completed.
    if (typeData) {
        switch (typeData->GetType()) {
        case DataContainers::StoreOfferType::DailyOffer:
            purchases.push_back(StorePurchaseSteps::DailyOfferMark(typeData->GetOfferId()));
            break;
        case DataContainers::StoreOfferType::SpecialOffer: {
            // A special offer is reported as one whole, replacing the figures gathered from its
            // items.
            amount = 1;
            offerType = "server";
            contentId = "0";
            auto mark = std::make_shared<PlayerPurchaseSpecialOfferBundle>();
            mark->BundleId = typeData->GetId();
            purchases.push_back(mark);
            break;
        }
        case DataContainers::StoreOfferType::CustomizationOffer:
            purchases.push_back(StorePurchaseSteps::CustomizationOfferMark(typeData->GetOfferId()));
            break;
        default:
            // Nothing has run yet at this point, so an unknown kind ends the purchase with no
            // charge and no transaction step sent.
            KLogger::LogErrorFormat("[PlayerBuyStoreItemRequest] bundle \"{0}\" comes from an unknown offer kind",
                                    bundle.GetId());
            co_return;
        }
    }
    // Captures the gathered figures by reference, so it must be called after the loop and the
    // switch have settled them. Bundles bought in-app send no steps from here.
    auto sendStep = [&](const std::string& step) {
        if (bundle.GetIsIap()) {
            return;
        }
        TransactionStatusSender sender;
        sender.Price = bundle.GetPrice();
        sender.PriceType = Steps::PriceTypeName(bundle.GetPriceType());
        sender.OfferType = offerType;
        sender.OfferId = contentId;
        sender.BundleId = bundle.GetIapId().empty() ? "0" : bundle.GetIapId();
        sender.Amount = amount;
        sender.TransactionStep(step);
    };
    // Sent before the first purchase runs; the matching last step follows only after full success,
    // so a failed purchase leaves this one alone.
    sendStep(_step2);
    // Run strictly in order on the same profile, each purchase seeing the changes of those before
    // it. The first that doesn't complete ends the run.
    for (const auto& purchase : purchases) {
        bool done = false;
        co_await Steps::Nested(*this, purchase, rod, done);
        if (!done) {
            co_return;
        }
    }
    // Catches an unpaid card, which completes and so passes the check in the loop, leaving its
    // shortfall only in _needed.
    if (_needed != 0) {
        co_return;
    }
    // This flag lives in the shared container rather than in the profile record, so it is set only
    // after every purchase has gone through.
    if (auto purchased = container.GetBundlePurchasedData(bundle.GetId())) {
        purchased->SetPurchased(true);
    }
    sendStep(_step3);
    onComplete();
}

void PlayerBuyStoreItemRequest::OnOperationComplete(bool success) {
    if (OnCompleted) {
        // A failure with 0 needed tells the listener that money wasn't the reason, for example
        // when no bundle was given or a step isn't installed.
        OnCompleted(success && _needed == 0, _needed);
    }
}

} // namespace VT::Requests
