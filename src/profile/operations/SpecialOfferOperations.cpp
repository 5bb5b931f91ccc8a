/*
 * Turns special offer definitions into offers held in the player's profile. UpdateFrom loads a
 * definition from balance data, and CreateData makes a fresh record from it, which the two
 * requests append to SpecialOffers while noting the id in UsedSpecialOffers. Those two lists
 * decide whether an offer may be added at all, so both are written together after the check. The
 * requests run as coroutines because an end date counted from now has to wait for the server
 * clock. A refused request returns without calling onComplete.
 */
#include "profile/operations/SpecialOfferOperations.h"

#include "core/util/EnumUtils.h"
#include "core/util/KLogger.h"
#include "core/util/TimeUtils.h"
#include "data/profile/ProfileData.h"
#include "engine/math/Uuid.h"
#include "profile/model/OfferModels.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/operations/InAppStore.h"
#include "profile/operations/LeagueRequestUtils.h"
#include "profile/operations/ServerClock.h"

#include "engine/tasks/YieldInstruction.h"

#include <algorithm>
#include <charconv>

namespace VT {

namespace {

DateTime FromUnixMilliseconds(const std::string& text) {
    std::int64_t milliseconds = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), milliseconds);
    // from_chars stops at the first character it can't use without reporting an error, so "12x"
    // yields 12 and is caught by the end test alone. Empty text fails with an error code.
    if (error != std::errc() || end != text.data() + text.size()) {
        KLogger::LogErrorFormat("[SpecialOfferBalanceModel] \"{0}\" is no date in Unix milliseconds", text);
        // Drops a partly parsed number such as the 12 of "12x", so bad text gives the epoch
        // itself.
        milliseconds = 0;
    }
    return DateTime::UnixEpoch().AddMilliseconds(static_cast<double>(milliseconds));
}

// Gives the model bundle objects of its own. A StoreBundleData is assigned whole; another
// implementation is rebuilt from the getters called below.
std::shared_ptr<DataContainers::IStoreBundleData> CopyOf(const DataContainers::IStoreBundleData& source) {
    auto copy = std::make_shared<DataContainers::StoreBundleData>();
    if (const auto* concrete = dynamic_cast<const DataContainers::StoreBundleData*>(&source)) {
        *copy = *concrete;
        return copy;
    }
    copy->SetId(source.GetId());
    copy->SetName(source.GetName());
    copy->SetPrice(source.GetPrice());
    copy->SetType(source.GetType());
    copy->SetIapId(source.GetIapId());
    copy->SetIapPrice(source.GetIapPrice());
    copy->SetIsIap(source.GetIsIap());
    copy->SetPriceType(source.GetPriceType());
    copy->SetGUID(source.GetGUID());
    return copy;
}

} // namespace

void SpecialOfferBalanceModel::UpdateFrom(const DataContainers::ISpecialOfferBalanceData& data) {
    _id = data.GetId();
    _titleId = data.GetTitleId();
    _descriptionId = data.GetDescriptionId();
    _startDate = FromUnixMilliseconds(data.GetStartDate());
    _endDate = FromUnixMilliseconds(data.GetEndDate());
    _duration = data.GetDuration();
    _destroy = data.GetDestroy();
    // A repeated UpdateFrom replaces the bundles rather than adding to them.
    _bundles.clear();
    for (const DataContainers::IStoreBundleData& bundle : data.GetBundles()) {
        _bundles.push_back(CopyOf(bundle));
    }
    _type = EnumUtils::StringToEnum(data.GetType(), true, SpecialOfferType::Standard);
}

DataContainers::SpecialOfferCellData
SpecialOfferBalanceModel::CreateCellData(const DataContainers::IStoreBundleData& bundle, std::int32_t league) {
    DataContainers::SpecialOfferCellData cell;
    cell.GUID = Engine::Uuid::NewV4().ToString();
    cell.Id = bundle.GetId();
    cell.AppStoreId = bundle.GetIapId();
    cell.League = league;
    cell.PurchasesLeft = 1;
    return cell;
}

// EndDate comes from the definition here; callers whose offer runs from now overwrite it
// afterwards.
DataContainers::SpecialOfferData SpecialOfferBalanceModel::CreateData(std::int32_t league) const {
    DataContainers::SpecialOfferData offer;
    offer.GUID = Engine::Uuid::NewV4().ToString();
    offer.Id = _id;
    offer.IsNew = true;
    offer.EndDate = TimeUtils::UtcToInnerTime(_endDate);
    // The cell list exists even when the definition has no bundles.
    auto& cells = offer.CellData.emplace();
    for (const auto& bundle : _bundles) {
        if (bundle) {
            cells.push_back(CreateCellData(*bundle, league));
        }
    }
    return offer;
}

} // namespace VT

namespace VT::Requests {

namespace {

// Must run before CannotAdd, which dereferences both optionals unchecked.
void PrepareLists(DataContainers::ProfileData& rod) {
    if (!rod.SpecialOffers) {
        rod.SpecialOffers.emplace();
    }
    if (!rod.UsedSpecialOffers) {
        rod.UsedSpecialOffers.emplace();
    }
}

// Given before (unless forced), or held now: an offer is held under its definition's id.
bool CannotAdd(const DataContainers::ProfileData& rod, const std::string& id, bool force) {
    const auto& used = *rod.UsedSpecialOffers;
    if (!force && std::find(used.begin(), used.end(), id) != used.end()) {
        return true;
    }
    // Force doesn't reach this test: an id found only among the used ones can be added again, but
    // one still held is refused either way.
    const auto& offers = *rod.SpecialOffers;
    return std::any_of(offers.begin(), offers.end(), [&](const auto& offer) { return offer.Id == id; });
}

void SendOfferAnalytics(const ISpecialOfferBalanceModel& definition) {
    for (const auto& bundle : definition.Bundles()) {
        if (!bundle) {
            continue;
        }
        TransactionStatusSender::OfServerOfferBundle(*bundle).TransactionStep("0");
    }
}

std::int32_t GlobalStage(const DataContainers::ProfileData& rod) {
    return LeagueRequestUtils::GetGlobalStageId(rod.LeagueData ? &*rod.LeagueData : nullptr);
}

// Reads the server clock, so callers await ServerClock::WaitInitialized first.
std::string EndingFromNow(std::int32_t minutes) {
    return TimeUtils::UtcToInnerTime(ServerClock::Now().AddMinutes(minutes));
}

} // namespace

std::optional<Engine::Task<>> PlayerAddSpecialOffer::UpdateProfile(DataContainers::ProfileData& rod,
                                                                   UpdateComplete onComplete) {
    return Run(rod, std::move(onComplete));
}

Engine::Task<> PlayerAddSpecialOffer::Run(DataContainers::ProfileData& rod, UpdateComplete onComplete) {
    // Clears the offer of an earlier run, so a refused rerun has nothing to report.
    _added.reset();
    // Inside this class the name means the member pointer, which hides the model class of the same
    // name.
    if (!SpecialOfferBalanceModel) {
        KLogger::LogError("[PlayerAddSpecialOffer] no offer definition was given");
        co_return;
    }
    PrepareLists(rod);
    // SpecialOfferId has to equal the definition's Id(), since held offers carry the latter.
    if (CannotAdd(rod, SpecialOfferId, ForceAdd)) {
        co_return;
    }
    DataContainers::SpecialOfferData offer = SpecialOfferBalanceModel->CreateData(GlobalStage(rod));
    if (FromNow) {
        co_await ServerClock::WaitInitialized();
        offer.EndDate = EndingFromNow(SpecialOfferBalanceModel->Duration());
    }
    SendOfferAnalytics(*SpecialOfferBalanceModel);
    // Copied before the move below empties the local; OnOperationComplete needs its GUID.
    _added = offer;
    rod.SpecialOffers->push_back(std::move(offer));
    rod.UsedSpecialOffers->push_back(SpecialOfferId);
    onComplete();
}

void PlayerAddSpecialOffer::OnOperationComplete(bool success) {
    if (!success || !OnSuccessAction || !_added) {
        return;
    }
    // The profile model's own model of the offer just added; one made from the record while none holds it.
    std::shared_ptr<Models::SpecialOfferModel> added;
    Profile* holder = Profile::Instance();
    if (holder && holder->CurrentProfile()) {
        for (const auto& model : holder->CurrentProfile()->SpecialOffers()) {
            // Matches by GUID because the GUID is made anew for each offer, while the id is shared
            // by every offer of one definition.
            if (model && model->GUID == _added->GUID) {
                added = model;
                break;
            }
        }
    }
    if (!added) {
        added = std::make_shared<Models::SpecialOfferModel>();
        added->UpdateFrom(*_added);
    }
    OnSuccessAction(added);
}

std::optional<Engine::Task<>> PlayerAddSpecialOfferList::UpdateProfile(DataContainers::ProfileData& rod,
                                                                       UpdateComplete onComplete) {
    return Run(rod, std::move(onComplete));
}

Engine::Task<> PlayerAddSpecialOfferList::Run(DataContainers::ProfileData& rod, UpdateComplete onComplete) {
    PrepareLists(rod);
    // The loop holds references into SpecialOfferList across suspensions, so the list must not
    // change while this runs.
    for (const auto& definition : SpecialOfferList) {
        if (!definition) {
            continue;
        }
        // An id repeated within the list is refused as well, even when forced, because its first
        // pass has already made it a held offer.
        if (CannotAdd(rod, definition->Id(), ForceAdd)) {
            co_return;
        }
        DataContainers::SpecialOfferData offer = definition->CreateData(GlobalStage(rod));
        co_await ServerClock::WaitInitialized();
        co_await Engine::NextFrame();
        // Read after both waits, so the duration counts from the moment the offer is added.
        offer.EndDate = EndingFromNow(definition->Duration());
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

} // namespace VT::Requests
