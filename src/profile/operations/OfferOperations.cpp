/*
 * Edits the special and daily offer lists of a profile record and reports the outcome to the
 * caller. Each operation changes the record in UpdateProfile or its coroutine and calls onComplete
 * only when it has done its work; leaving without that call is how it fails. OnOperationComplete
 * then runs the caller's callback on success. New special offers go into both the held list and
 * the used list, which later runs check to avoid adding them twice. The tutorial operation depends
 * on an installed generator and does its work without suspending.
 */
#include "profile/operations/OfferOperations.h"

#include "core/lifetime/ResetUtility.h"
#include "core/util/KLogger.h"
#include "core/util/TimeUtils.h"
#include "data/meta/DailyOfferServerData.h"
#include "data/meta/MetaRegistryData.h"
#include "data/profile/DailyOfferData.h"
#include "data/profile/ProfileData.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tasks/YieldInstruction.h"
#include "profile/model/OfferModels.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/model/SpecialOfferBalanceModel.h"
#include "profile/operations/InAppStore.h"
#include "profile/operations/OperationSteps.h"
#include "profile/operations/ServerClock.h"

#include <algorithm>

namespace VT::Requests {

using DataContainers::ProfileData;
using DataContainers::SpecialOfferData;

namespace {

// Must run before IsUsed and IsHeld, which dereference the nullable lists without checking them.
void EnsureLists(ProfileData& rod) {
    if (!rod.SpecialOffers) {
        rod.SpecialOffers.emplace();
    }
    if (!rod.UsedSpecialOffers) {
        rod.UsedSpecialOffers.emplace();
    }
}

bool IsUsed(const ProfileData& rod, const std::string& id) {
    return std::find(rod.UsedSpecialOffers->begin(), rod.UsedSpecialOffers->end(), id) != rod.UsedSpecialOffers->end();
}

// An offer made from the definition is held already.
bool IsHeld(const ProfileData& rod, const std::string& definitionId) {
    return std::any_of(rod.SpecialOffers->begin(), rod.SpecialOffers->end(),
                       [&definitionId](const SpecialOfferData& offer) { return offer.Id == definitionId; });
}

// One "purchase" funnel record, step "0", per bundle of the definition.
void SendOfferAnalytics(const Models::ISpecialOfferBalanceModel& definition) {
    for (const auto& bundle : definition.Bundles()) {
        TransactionStatusSender sender;
        sender.Price = bundle->GetPrice();
        sender.PriceType = Steps::PriceTypeName(bundle->GetPriceType());
        // The store's currency code replaces the price type's name only when the store knows the
        // product; otherwise the name set above is sent.
        if (auto product = InAppStore::TryGetProduct(bundle->GetIapId())) {
            sender.PriceType = product->IsoCurrencyCode;
        }
        sender.OfferType = "server";
        sender.OfferId = bundle->GetId();
        sender.BundleId = bundle->GetIapId();
        sender.Amount = 1;
        sender.TransactionStep("0");
    }
}

// The duration is in minutes, so 1440 ends the offer a day from now. Callers wait for the server
// clock first, because the end is computed from its current time.
std::string EndFromNow(const Models::ISpecialOfferBalanceModel& definition) {
    return TimeUtils::UtcToInnerTime(ServerClock::Now().AddMinutes(definition.Duration()));
}

} // namespace

std::optional<Engine::Task<>> PlayerAddSpecialOffer::UpdateProfile(ProfileData& rod, UpdateComplete onComplete) {
    return Run(rod, std::move(onComplete));
}

Engine::Task<> PlayerAddSpecialOffer::Run(ProfileData& rod, UpdateComplete onComplete) {
    // Drops the offer of an earlier run, so that OnOperationComplete cannot report it if this run
    // stops early.
    _added.reset();
    EnsureLists(rod);
    if (!SpecialOfferBalanceModel) {
        co_return;
    }
    // ForceAdd lifts only this check, which goes by SpecialOfferId. The held check below goes by
    // the definition's own id and applies to forced adds too.
    if (!ForceAdd && IsUsed(rod, SpecialOfferId)) {
        co_return;
    }
    if (IsHeld(rod, SpecialOfferBalanceModel->Id())) {
        co_return;
    }
    SpecialOfferData offer = SpecialOfferBalanceModel->CreateData(Steps::GlobalStage(rod));
    // Without FromNow the end date that CreateData gave the offer is kept, and there is no wait
    // for the clock.
    if (FromNow) {
        co_await ServerClock::WaitInitialized();
        offer.EndDate = EndFromNow(*SpecialOfferBalanceModel);
    }
    SendOfferAnalytics(*SpecialOfferBalanceModel);
    rod.SpecialOffers->push_back(offer);
    rod.UsedSpecialOffers->push_back(SpecialOfferId);
    // The list already has its own copy, so the local one can be moved. Both carry the same GUID,
    // by which OnOperationComplete finds the profile's model.
    _added = std::move(offer);
    onComplete();
}

void PlayerAddSpecialOffer::OnOperationComplete(bool success) {
    if (!success || !_added || !OnSuccessAction) {
        return;
    }
    Profile* holder = Profile::Instance();
    if (holder && holder->CurrentProfile()) {
        for (const auto& model : holder->CurrentProfile()->SpecialOffers()) {
            // The match is by GUID, which identifies this very offer, while Id names the
            // definition it was made from.
            if (model && model->GUID == _added->GUID) {
                OnSuccessAction(model);
                return;
            }
        }
    }
    // No profile model holds it (run outside the queue): a model of the record just added.
    auto model = std::make_shared<Models::SpecialOfferModel>();
    model->UpdateFrom(*_added);
    OnSuccessAction(model);
}

std::optional<Engine::Task<>> PlayerAddSpecialOfferList::UpdateProfile(ProfileData& rod, UpdateComplete onComplete) {
    return Run(rod, std::move(onComplete));
}

Engine::Task<> PlayerAddSpecialOfferList::Run(ProfileData& rod, UpdateComplete onComplete) {
    EnsureLists(rod);
    // The loop holds a reference into SpecialOfferList across the awaits below, so the list must
    // not change while the operation runs.
    for (const auto& definition : SpecialOfferList) {
        if (!definition) {
            co_return;
        }
        // Leaving here skips onComplete for the whole list, not just for this definition. The
        // check sees offers pushed in earlier turns, so a definition listed twice stops at its
        // second entry unless ForceAdd is set, and then the held check stops it.
        if (!ForceAdd && IsUsed(rod, definition->Id())) {
            co_return;
        }
        if (IsHeld(rod, definition->Id())) {
            co_return;
        }
        SpecialOfferData offer = definition->CreateData(Steps::GlobalStage(rod));
        // Spreads the work over frames: a list of five definitions takes at least five.
        co_await Engine::NextFrame();
        co_await ServerClock::WaitInitialized();
        offer.EndDate = EndFromNow(*definition);
        rod.SpecialOffers->push_back(std::move(offer));
        rod.UsedSpecialOffers->push_back(definition->Id());
        SendOfferAnalytics(*definition);
    }
    onComplete();
}

void PlayerAddSpecialOfferList::OnOperationComplete(bool success) {
    if (success && OnSuccessAction) {
        OnSuccessAction();
    }
}

std::optional<Engine::Task<>> PlayerBuySpecialOffer::UpdateProfile(ProfileData& rod, UpdateComplete onComplete) {
    return Run(rod, std::move(onComplete));
}

Engine::Task<> PlayerBuySpecialOffer::Run(ProfileData& rod, UpdateComplete onComplete) {
    // The purchases run one after another on the same record, and the first null or failed one
    // ends the operation before any cell is touched. An empty list goes straight on to the cell.
    for (const auto& purchase : ItemBuyRequests) {
        if (!purchase) {
            co_return;
        }
        bool bought = false;
        // The flag lives in this coroutine's frame, so the reference stays valid while the nested
        // operation is suspended.
        co_await Steps::Nested(*this, purchase, rod, bought);
        if (!bought) {
            co_return;
        }
    }
    if (!rod.SpecialOffers) {
        co_return;
    }
    for (SpecialOfferData& offer : *rod.SpecialOffers) {
        if (!offer.CellData) {
            continue;
        }
        for (auto& cell : *offer.CellData) {
            // The first match completes the operation and leaves both loops, so a later cell with
            // the same id keeps its count. If no cell matches, the loops run out and onComplete is
            // not called.
            if (cell.Id == SpecialOfferCellId) {
                --cell.PurchasesLeft;
                onComplete();
                co_return;
            }
        }
    }
}

void PlayerBuySpecialOffer::OnOperationComplete(bool success) {
    if (success && OnComplete) {
        OnComplete();
    }
}

// Registered with ResetUtility, so a soft reset puts the pointer back to null and a generator has
// to be set again afterwards.
IDailyOfferGenerator* TutorialDailyOfferGetRequest::_generator =
    ResetUtility::Register<TutorialDailyOfferGetRequest, IDailyOfferGenerator*>(
        "_generator", [] { return static_cast<IDailyOfferGenerator*>(nullptr); });

VT_DESCRIBE(TutorialDailyOfferGetRequest) {
    VT_FIELD(_generator).Private();
}

void TutorialDailyOfferGetRequest::SetGenerator(IDailyOfferGenerator* generator) {
    _generator = generator;
}

// Returns no task in either case, as there is nothing to wait for; only the call of onComplete
// tells success from the missing generator.
std::optional<Engine::Task<>> TutorialDailyOfferGetRequest::UpdateProfile(ProfileData& rod, UpdateComplete onComplete) {
    IDailyOfferGenerator* generator = _generator;
    if (!generator) {
        KLogger::LogError("[TutorialDailyOfferGetRequest] there is no daily offer generator yet");
        return std::nullopt;
    }
    auto data = MetaRegistryData::DailyOfferServerData();
    std::vector<std::pair<std::string, std::int32_t>> items;
    std::shared_ptr<DataContainers::StoreBundleData> desired;
    if (data) {
        for (const auto& bundle : data->GiftsStoreItemDataList) {
            if (!bundle) {
                continue;
            }
            items.emplace_back(bundle->Id, 0);
            // There is no break, so when several bundles have the gift type the last one is taken.
            if (bundle->Type == GIFT_TYPE) {
                desired = bundle;
            }
        }
    }
    // The refresh gets the undefined league values; the offers that end up in the current row
    // receive the record's real ones further down.
    generator->UpgradeDailyOfferItems(rod.DailyOfferGiftList, items, DataContainers::DailyOfferType::Gift,
                                      Models::DailyOfferModel::UndefinedLeagueGlobalStageId,
                                      Models::DailyOfferModel::UndefinedLeagueNumber);
    if (desired && rod.DailyOfferGiftList) {
        for (const auto& gift : *rod.DailyOfferGiftList) {
            if (gift.ItemId == desired->Id) {
                // A day whose draw left the row empty still shows the tutorial its gift, in the first place.
                auto& current =
                    rod.DailyOfferCurrentList ? *rod.DailyOfferCurrentList : rod.DailyOfferCurrentList.emplace();
                if (current.empty()) {
                    current.push_back(gift);
                } else {
                    // The first offer is overwritten rather than pushed back, so a row of six
                    // stays a row of six.
                    current.front() = gift;
                }
                break;
            }
        }
    }
    // Runs after the gift is placed, so the gift counts as present in the row and is not marked as
    // passed over.
    generator->SetDailyOffersUnselectCount(rod.DailyOfferCurrentList, rod.DailyOfferGiftList);
    generator->Sort(rod.DailyOfferCurrentList);
    generator->SetDailyOffersUnselectCount(rod.DailyOfferCurrentList, rod.DailyOfferCardList);
    if (rod.DailyOfferCurrentList) {
        // Offers come into the row with the state they had in their source list. Here they start
        // over as unbought, with no missed draws, at the record's current stage, and this must
        // come before the row is copied to the previous list.
        for (auto& offer : *rod.DailyOfferCurrentList) {
            offer.UnselectCount = 0;
            offer.Purchased = false;
            offer.LeagueGlobalStageId = Steps::GlobalStage(rod);
            offer.LeagueNumber = rod.LeagueData ? rod.LeagueData->Number : 0;
        }
    }
    // Records hold their lists by value: the previous list is a copy, equal until either changes.
    rod.DailyOfferPrevList = rod.DailyOfferCurrentList;
    onComplete();
    return std::nullopt;
}

void TutorialDailyOfferGetRequest::OnOperationComplete(bool success) {
    if (!success || !OnSuccess) {
        return;
    }
    Profile* holder = Profile::Instance();
    // Without a held profile the callback still runs, with an empty list. It is static so that the
    // reference handed out does not point to a temporary.
    static const std::vector<std::shared_ptr<Models::DailyOfferModel>> none;
    OnSuccess(holder && holder->CurrentProfile() ? holder->CurrentProfile()->DailyOfferCurrentList() : none);
}

} // namespace VT::Requests
