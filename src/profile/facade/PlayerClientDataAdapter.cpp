/*
 * Reads the current profile model for the menu and turns each change into a profile operation. A
 * write method creates a request, moves its arguments into the request's fields and calls Execute;
 * the Create methods stop before Execute and leave that to the caller. Reads go through Model,
 * which falls back to an empty model, or through CurrentModel, which gives null when there is no
 * profile. Accepting gifts differs: the operation comes from makers that must be installed with
 * SetGiftAcceptance beforehand.
 */
#include "profile/facade/PlayerClientDataAdapter.h"

#include "core/lifetime/ResetUtility.h"
#include "core/util/KLogger.h"
#include "data/meta/FriendGiftBalanceData.h"
#include "data/meta/MetaRegistryData.h"
#include "data/meta/TrophyRoadServerData.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tasks/YieldInstruction.h"
#include "profile/model/LeagueModel.h"
#include "profile/model/Profile.h"
#include "profile/model/SpecialOfferBalanceModel.h"
#include "profile/operations/ChestOperations.h"
#include "profile/operations/ChestSlotOperations.h"
#include "profile/operations/CustomizationOperations.h"
#include "profile/operations/OfferOperations.h"
#include "profile/operations/ProgressionOperations.h"
#include "profile/operations/SimpleProfileOperations.h"
#include "profile/operations/StoreOperations.h"

namespace VT {

// The initializer also registers the field with the reset utility. The string repeats the field's
// name, as the description below does, so a rename has to reach all of them.
std::shared_ptr<IPlayerClientDataAdapter> PlayerClientDataAdapter::_instance =
    ResetUtility::Register<PlayerClientDataAdapter, std::shared_ptr<IPlayerClientDataAdapter>>("_instance");

VT_DESCRIBE(PlayerClientDataAdapter) {
    VT_FIELD(_instance).Private();
}

// Installed once by the client's assembly, so kept across soft resets.
PlayerClientDataAdapter::GiftAcceptanceMaker PlayerClientDataAdapter::_acceptGift;
PlayerClientDataAdapter::GiftAcceptanceMaker PlayerClientDataAdapter::_acceptGifts;

// Replaces both makers together. An empty function counts as not installed, and acceptances
// through it then fail.
void PlayerClientDataAdapter::SetGiftAcceptance(GiftAcceptanceMaker one, GiftAcceptanceMaker many) {
    _acceptGift = std::move(one);
    _acceptGifts = std::move(many);
}

namespace {

// Shared path of both accept calls: the operation's single bool result is split into the two
// callbacks, and the operation made by the given maker is executed. With no operation to run, the
// failure is logged and reported at once.
void AcceptThrough(const PlayerClientDataAdapter::GiftAcceptanceMaker& make,
                   const DataContainers::FriendGiftBalanceData& gift, const std::vector<std::string>& senderIds,
                   std::function<void()> onSuccess, std::function<void()> onFailure = {}) {
    // onSuccess is moved in because only the result needs it. onFailure is copied, since the
    // branch without an operation still calls it below.
    auto onResult = [onSuccess = std::move(onSuccess), onFailure](bool success) {
        // Either callback may be empty; calling an empty std::function would throw, hence the
        // check.
        const std::function<void()>& outcome = success ? onSuccess : onFailure;
        if (outcome) {
            outcome();
        }
    };
    // An empty maker must not be called, so it yields null here. A maker that returns null ends in
    // the same failure branch.
    std::shared_ptr<Requests::AUpdateProfileOperation> operation = make ? make(gift, senderIds, onResult) : nullptr;
    if (!operation) {
        KLogger::LogError("[PlayerClientDataAdapter] no gift acceptance is installed: the gift is not granted");
        // Here onFailure runs before AcceptGift returns, so a caller must be ready for it during
        // its own call.
        if (onFailure) {
            onFailure();
        }
        return;
    }
    operation->Execute();
}

} // namespace

// Wraps the one sender in a list, so that both makers can share a signature.
void PlayerClientDataAdapter::AcceptGift(const DataContainers::FriendGiftBalanceData& gift, const std::string& senderId,
                                         std::function<void()> onSuccess, std::function<void()> onFailure) {
    AcceptThrough(_acceptGift, gift, {senderId}, std::move(onSuccess), std::move(onFailure));
}

// Has no failure callback: when the operation reports failure, the caller hears nothing.
void PlayerClientDataAdapter::AcceptGifts(const DataContainers::FriendGiftBalanceData& gift,
                                          const std::vector<std::string>& senderIds, std::function<void()> onSuccess) {
    AcceptThrough(_acceptGifts, gift, senderIds, std::move(onSuccess));
}

// The reference is good only while _instance owns the object. After Dispose or SetInstance it has
// to be fetched again, or held through Shared.
IPlayerClientDataAdapter& PlayerClientDataAdapter::Instance() {
    if (!_instance) {
        _instance = std::make_shared<PlayerClientDataAdapter>();
    }
    return *_instance;
}

// Null both when there is no profile holder and when the holder has no current profile. Nothing is
// logged, so callers may use it to ask whether a profile exists. The raw pointer doesn't keep the
// model alive.
ProfileModel* PlayerClientDataAdapter::CurrentModel() {
    Profile* holder = Profile::Instance();
    return holder ? holder->CurrentProfile().get() : nullptr;
}

// Every call without a profile writes an error line, then returns the facade's own empty model.
ProfileModel& PlayerClientDataAdapter::Model() {
    if (ProfileModel* model = CurrentModel()) {
        return *model;
    }
    KLogger::LogError("[PlayerClientDataAdapter] there is no current profile: defaults are read");
    return _noProfile;
}

// Returns league and stage. Example: with a stage that starts at 1000 and a margin of 50, a rating
// of 950 still shows the stored league, while 949 shows the league the trophy road gives for 949.
// A rating above the stage doesn't change what is shown.
std::pair<std::int32_t, std::int32_t> PlayerClientDataAdapter::DisplayedLeague() {
    ProfileModel& model = Model();
    std::shared_ptr<LeagueModel> league = model.League().Value();
    // A model without a league counts as league 0, stage 0.
    const std::pair<std::int32_t, std::int32_t> stored =
        league ? std::make_pair(league->Number().Value(), league->StageId().Value()) : std::make_pair(0, 0);
    auto road = MetaRegistryData::TrophyRoadServerData();
    // Without the trophy road data a rating can't be mapped to a league, so the stored one stands.
    if (!road) {
        return stored;
    }
    const std::int64_t rating = model.RealRating().Value();
    // The comparison is done in 64 bits and is strict, so a rating exactly at the margin keeps the
    // stored league.
    if (rating < static_cast<std::int64_t>(GetLeagueRange().first) - DisplayedLeagueMargin) {
        // The cast can't overflow upwards: the rating is below a 32-bit bound at this point.
        const auto shown = road->GetLeague(static_cast<std::int32_t>(rating));
        return {shown.Id, shown.StageId};
    }
    return stored;
}

// Without a league the range is 0 to 0, which puts the threshold in DisplayedLeague at -50.
std::pair<std::int32_t, std::int32_t> PlayerClientDataAdapter::GetLeagueRange() {
    std::shared_ptr<LeagueModel> league = Model().League().Value();
    return league ? league->GetStageRange() : std::make_pair(0, 0);
}

// Names the stored league, even when DisplayedLeague shows another one.
std::string PlayerClientDataAdapter::GetLeagueName() {
    std::shared_ptr<LeagueModel> league = Model().League().Value();
    return league ? league->GetLeagueNameId() : std::string();
}

// Returns the address of the model's own observable, so it is usable only as long as that model
// lives. Null is not logged, unlike the fallback in Model.
IPlayerClientDataAdapter::ModelValue<Models::ChestModel>* PlayerClientDataAdapter::QuestChest() {
    ProfileModel* model = CurrentModel();
    return model ? &model->QuestChest() : nullptr;
}

// The tokens are the model's quest points.
ReadOnlyObservable<std::int32_t>* PlayerClientDataAdapter::Tokens() {
    ProfileModel* model = CurrentModel();
    return model ? &model->QuestPoints() : nullptr;
}

IPlayerClientDataAdapter::ModelCollection<Models::DailyQuestGiftModel>* PlayerClientDataAdapter::DailyGifts() {
    ProfileModel* model = CurrentModel();
    return model ? &model->CurrentDailyGiftList() : nullptr;
}

IPlayerClientDataAdapter::ModelCollection<Models::DailyQuestModel>* PlayerClientDataAdapter::DailyQuests() {
    ProfileModel* model = CurrentModel();
    return model ? &model->CurrentDailyQuestList() : nullptr;
}

std::string PlayerClientDataAdapter::GetCustomizationOfferReceivedTime(std::size_t slot) {
    const auto& times = Model().CustomizationOfferReceivedDateTime();
    // The slot is unsigned, so a negative index converted by a caller becomes a huge value and
    // ends here too.
    if (slot >= times.size()) {
        KLogger::LogErrorFormat("[PlayerClientDataAdapter] there is no customization offer slot {0}", slot);
        return {};
    }
    return times[slot];
}

// The date in the model isn't touched here; the change is left to the operation.
void PlayerClientDataAdapter::SetLastPublicationDateTime(const DateTime& date) {
    auto request = std::make_shared<Requests::SetLastNewsPublicationDateRequest>();
    request->LastNewsPublicationDateTime = date;
    request->Execute();
}

void PlayerClientDataAdapter::SetLastCriticalNewsPublicationDateTime(const DateTime& date) {
    auto request = std::make_shared<Requests::SetLastCriticalNewsPublicationDateRequest>();
    request->LastCriticalNewsPublicationDateTime = date;
    request->Execute();
}

// Both arguments are taken by value and moved on, so the caller's own copies stay as they are.
void PlayerClientDataAdapter::RemoveSpecialOfferList(std::vector<std::string> offerIds,
                                                     std::function<void()> onComplete) {
    auto request = std::make_shared<Requests::PlayerRemoveSpecialOfferList>();
    request->OfferIds = std::move(offerIds);
    request->OnResultAction = std::move(onComplete);
    request->Execute();
}

void PlayerClientDataAdapter::BuyStoreItem(std::shared_ptr<DataContainers::IStoreBundleData> bundle,
                                           std::function<void(bool, float)> onCompleted) {
    auto request = std::make_shared<Requests::PlayerBuyStoreItemRequest>();
    request->StoreBundleData = std::move(bundle);
    request->OnCompleted = std::move(onCompleted);
    request->Execute();
}

// Only the skin's id and slot are read, during the call; the facade keeps no reference to the
// skin.
void PlayerClientDataAdapter::EquipSkin(const DataContainers::Customization::ISkinServerData& skin) {
    std::make_shared<Requests::PlayerSetCustomizationRequest>(skin.GetId(), skin.GetSlot())->Execute();
}

void PlayerClientDataAdapter::ChangeSpecialOfferStatus(std::vector<std::string> offerIds) {
    auto request = std::make_shared<Requests::PlayerChangeSpecialOfferStatusRequest>();
    // A false IsNew is what marks the offers as seen.
    request->IsNew = false;
    request->NewOffers = std::move(offerIds);
    request->Execute();
}

// The common body of the plain and the forced form, which differ in the force flag alone.
void PlayerClientDataAdapter::AddSpecialOffer(
    std::shared_ptr<Models::ISpecialOfferBalanceModel> offer, bool force,
    std::function<void(std::shared_ptr<Models::SpecialOfferModel>)> onSuccess) {
    // The id is read through the pointer below, so a null offer ends here, with onSuccess not
    // called.
    if (!offer) {
        KLogger::LogError("[PlayerClientDataAdapter] no special offer definition to add");
        return;
    }
    auto request = std::make_shared<Requests::PlayerAddSpecialOffer>();
    // The id must be read before the next line moves the offer away and leaves the pointer empty.
    request->SpecialOfferId = offer->Id();
    request->SpecialOfferBalanceModel = std::move(offer);
    // Personal offers run for their duration from the moment they are given, as the list form does.
    request->FromNow = true;
    request->ForceAdd = force;
    request->OnSuccessAction = std::move(onSuccess);
    request->Execute();
}

void PlayerClientDataAdapter::AddNewSpecialOffer(
    std::shared_ptr<Models::ISpecialOfferBalanceModel> offer,
    std::function<void(std::shared_ptr<Models::SpecialOfferModel>)> onSuccess) {
    AddSpecialOffer(std::move(offer), false, std::move(onSuccess));
}

void PlayerClientDataAdapter::ForceAddNewSpecialOffer(
    std::shared_ptr<Models::ISpecialOfferBalanceModel> offer,
    std::function<void(std::shared_ptr<Models::SpecialOfferModel>)> onSuccess) {
    AddSpecialOffer(std::move(offer), true, std::move(onSuccess));
}

// One request carries the whole list, so there is a single onSuccess, and it gets no offer.
void PlayerClientDataAdapter::AddNewSpecialOfferList(
    std::vector<std::shared_ptr<Models::ISpecialOfferBalanceModel>> offers, std::function<void()> onSuccess) {
    auto request = std::make_shared<Requests::PlayerAddSpecialOfferList>();
    request->SpecialOfferList = std::move(offers);
    request->OnSuccessAction = std::move(onSuccess);
    request->Execute();
}

// delta is a change to the rating, not the new rating.
void PlayerClientDataAdapter::CheatChangeRating(std::int32_t delta) {
    auto request = std::make_shared<Requests::PlayerChangeRatingRequest>();
    request->Delta = delta;
    request->Execute();
}

void PlayerClientDataAdapter::SetChestIndex(std::string chestGuid, std::int32_t index,
                                            std::function<void(bool)> onComplete) {
    auto request = std::make_shared<Requests::SetChestIndexRequest>();
    request->ChestGUID = std::move(chestGuid);
    request->ChestIndex = index;
    // Despite the field's name, the callback takes a bool, so the caller should look at its value.
    request->OnSuccess = std::move(onComplete);
    request->Execute();
}

// Builds the request through the same method that callers use to run it themselves, so both ways
// set the same fields.
void PlayerClientDataAdapter::UnlockChest(std::string chestGuid, std::function<void(std::int32_t)> onNotEnoughGems,
                                          ChestAction onSuccess, bool saveOpeningChest, bool tutorialStep) {
    CreateLootboxUnlockRequest(std::move(chestGuid), std::move(onNotEnoughGems), std::move(onSuccess), saveOpeningChest,
                               tutorialStep)
        ->Execute();
}

// Returns the request without executing it. tutorialStep has no name here because nothing reads
// it.
std::shared_ptr<Requests::AUpdateProfileOperation> PlayerClientDataAdapter::CreateLootboxUnlockRequest(
    std::string chestGuid, std::function<void(std::int32_t)> onNotEnoughGems, ChestAction onSuccess,
    bool saveOpeningChest, bool /*tutorialStep*/) {
    auto request = std::make_shared<Requests::PlayerUnlockChestRequest>();
    request->ChestGUID = std::move(chestGuid);
    request->OnNotEnoughGems = std::move(onNotEnoughGems);
    request->OnSuccess = std::move(onSuccess);
    request->SaveOpeningChest = saveOpeningChest;
    return request;
}

// As with unlocking, the caller has to execute what it gets.
std::shared_ptr<Requests::AUpdateProfileOperation>
PlayerClientDataAdapter::CreateLootboxAcquireRequest(std::string chestGuid, ChestAction onSuccess) {
    auto request = std::make_shared<Requests::PlayerAcquireChestRequest>();
    request->ChestGUID = std::move(chestGuid);
    request->OnSuccess = std::move(onSuccess);
    return request;
}

void PlayerClientDataAdapter::AcquireLootbox(std::string chestGuid, ChestAction onSuccess) {
    CreateLootboxAcquireRequest(std::move(chestGuid), std::move(onSuccess))->Execute();
}

void PlayerClientDataAdapter::PlayerSpendKeys(std::function<void(const std::vector<std::int32_t>&)> onKeysAdded) {
    auto request = std::make_shared<Requests::PlayerSpendKeysRequest>();
    // The operation reports a fixed array of four slots and the menu takes a vector, so the values
    // are copied in order. The wrapper is installed even without a callback, which is why the
    // check sits inside it.
    request->OnKeysAdded = [onKeysAdded = std::move(onKeysAdded)](std::array<std::int32_t, 4> added) {
        if (onKeysAdded) {
            onKeysAdded(std::vector<std::int32_t>(added.begin(), added.end()));
        }
    };
    request->Execute();
}

// Drops the handle that Execute returns; use WaitPlayerAddAmuletChest to learn when the operation
// has ended.
void PlayerClientDataAdapter::AddAmuletLootbox() {
    std::make_shared<Requests::PlayerAddKillChestRequest>()->Execute();
}

// Looks at the operation once per frame and holds its handle meanwhile. The bool result isn't
// read, so a caller can't tell success from failure. An operation already complete is not waited
// for at all.
Engine::Task<> PlayerClientDataAdapter::WaitPlayerAddAmuletChest() {
    std::shared_ptr<AsyncOperation<bool>> result = std::make_shared<Requests::PlayerAddKillChestRequest>()->Execute();
    while (!result->IsComplete()) {
        co_await Engine::NextFrame();
    }
}

void PlayerClientDataAdapter::ChangeAllKills(std::int32_t change) {
    auto request = std::make_shared<Requests::PlayerChangeAllKills>();
    // The value goes into AllKills unchanged, with no range check at this level.
    request->AllKills = change;
    request->Execute();
}

void PlayerClientDataAdapter::LootboxHarvest(std::string chestGuid, DataContainers::ChestType type,
                                             ChestAction onSuccess) {
    CreateLootboxHarvestRequest(std::move(chestGuid), type, std::move(onSuccess))->Execute();
}

// Beside the GUID, harvesting needs the chest's type from the caller; the facade doesn't look it
// up.
std::shared_ptr<Requests::AUpdateProfileOperation>
PlayerClientDataAdapter::CreateLootboxHarvestRequest(std::string chestGuid, DataContainers::ChestType type,
                                                     ChestAction onSuccess) {
    auto request = std::make_shared<Requests::PlayerHarvestChestRequest>();
    request->ChestGUID = std::move(chestGuid);
    request->ChestType = type;
    request->OnSuccess = std::move(onSuccess);
    return request;
}

} // namespace VT
