#pragma once

// The menu's one way into the player's profile: reads go to the current profile model at the moment of the
// call (observables are handed out, so callers can subscribe), writes are profile operations.

#include "core/observables/ReadOnlyObservable.h"
#include "core/util/DateTime.h"
#include "data/profile/ChestData.h"
#include "engine/reflect/Reflect.h"
#include "engine/tasks/Task.h"
#include "profile/model/ProfileModel.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace VT::Requests {
// Forward declarations are enough here because the header uses these types only through pointers
// and references. Code that calls a member, such as Execute on a returned operation, must include
// the full definition.
class AUpdateProfileOperation;
class PlayerHarvestChestRequest;
} // namespace VT::Requests

namespace VT::Models {
class ISpecialOfferBalanceModel;
} // namespace VT::Models

namespace VT::DataContainers {
class FriendGiftBalanceData;
class IStoreBundleData;
namespace Customization {
class ISkinServerData;
}
} // namespace VT::DataContainers

namespace VT {

// Abstract, so that a test or tool can stand in for the real profile. A member added here has to
// be implemented by every such replacement as well.
class IPlayerClientDataAdapter {
public:
    // These aliases are the model's own collection types, so the getters can hand out its members
    // without converting them.
    template <class M> using ModelList = ProfileModel::ModelList<M>;
    // The observable kinds, ModelCollection and ModelValue, are handed out by non-const reference
    // or pointer.
    template <class M> using ModelCollection = ProfileModel::ModelCollection<M>;
    template <class M> using ModelValue = ProfileModel::ModelValue<M>;
    using ChestAction = std::function<void(std::shared_ptr<Models::ChestModel>)>;

    virtual ~IPlayerClientDataAdapter() = default;

    // The string is returned by reference: copy it if it must outlast the model.
    virtual const std::string& UserId() = 0;
    // A subscription made through a returned observable is tied to that one model. When another
    // model becomes current, the caller has to ask again and subscribe anew.
    virtual ReadOnlyObservable<bool>& TeamBattleUnlocked() = 0;
    virtual ReadOnlyObservable<std::int32_t>& AvatarId() = 0;
    virtual ReadOnlyObservable<std::string>& Nickname() = 0;
    virtual ReadOnlyObservable<std::int32_t>& Level() = 0;
    virtual ReadOnlyObservable<std::int32_t>& Experience() = 0;
    // A plain value, not an observable: callers see a change only by reading it again.
    virtual DateTime LastNewsPublicationDateTime() = 0;
    virtual DateTime LastCriticalNewsPublicationDateTime() = 0;
    // Has no completion callback, so the caller isn't told when or whether the date was stored.
    virtual void SetLastPublicationDateTime(const DateTime& date) = 0;
    virtual void SetLastCriticalNewsPublicationDateTime(const DateTime& date) = 0;
    // The league to show, which can differ from the one League returns when the rating has fallen
    // far enough.
    virtual std::int32_t GetLeagueNumber() = 0;
    virtual bool HardTutorialIsActive() = 0;
    virtual bool TutorialIsActive() = 0;
    virtual std::shared_ptr<Models::CardModel> GetCard(std::string_view cardId) = 0;
    // Empty as long as the model holds no finishing date, so check it before use.
    virtual std::optional<DateTime> TutorialFinishingDate() = 0;
    virtual ReadOnlyObservable<std::int32_t>& TutorialBigState() = 0;
    virtual const std::string& UITutorialStep() = 0;
    // None when the model's offers are not special offer models.
    virtual const ModelList<Models::SpecialOfferModel>* SpecialOffers() = 0;
    virtual const DataContainers::NullableList<std::string>& UsedSpecialOffers() = 0;
    // Buys the store bundle; onCompleted hears (success and nothing missing, the amount missing).
    virtual void BuyStoreItem(std::shared_ptr<DataContainers::IStoreBundleData> bundle,
                              std::function<void(bool success, float needed)> onCompleted) = 0;
    virtual const ModelList<Models::DailyOfferModel>& DailyOfferPrevList() = 0;
    virtual const std::string& DailyOfferReceivedDateTime() = 0;
    virtual const ModelList<Models::DailyOfferModel>& DailyOfferCurrentList() = 0;
    // The current value of the model's league observable.
    virtual std::shared_ptr<LeagueModel> League() = 0;
    // Taken as stored; the rating margin that affects GetLeagueNumber plays no part here.
    virtual std::int32_t MaxAchievedLeagueId() = 0;
    virtual ReadOnlyObservable<std::int32_t>& Gems() = 0;
    virtual ReadOnlyObservable<std::int32_t>& Gold() = 0;
    virtual const EquipmentModel& Equipment() = 0;
    virtual const DataContainers::NullableList<std::string>& SkinList() = 0;
    // Removes the offers, then calls onComplete (also when nothing was removed).
    virtual void RemoveSpecialOfferList(std::vector<std::string> offerIds, std::function<void()> onComplete) = 0;
    // Gives the player the offer of the definition unless it was given before; onSuccess gets the offer.
    virtual void AddNewSpecialOffer(std::shared_ptr<Models::ISpecialOfferBalanceModel> offer,
                                    std::function<void(std::shared_ptr<Models::SpecialOfferModel>)> onSuccess) = 0;
    // Unlike the single form, onSuccess gets no offer, so callers have to find the new ones in
    // SpecialOffers.
    virtual void AddNewSpecialOfferList(std::vector<std::shared_ptr<Models::ISpecialOfferBalanceModel>> offers,
                                        std::function<void()> onSuccess) = 0;
    // The same also for an offer given before.
    virtual void ForceAddNewSpecialOffer(std::shared_ptr<Models::ISpecialOfferBalanceModel> offer,
                                         std::function<void(std::shared_ptr<Models::SpecialOfferModel>)> onSuccess) = 0;
    // Marks the offers as seen.
    virtual void ChangeSpecialOfferStatus(std::vector<std::string> offerIds) = 0;
    // None while there is no profile.
    virtual ModelValue<Models::ChestModel>* QuestChest() = 0;
    // Also null without a profile, as are the two collections that follow.
    virtual ReadOnlyObservable<std::int32_t>* Tokens() = 0;
    virtual ModelCollection<Models::DailyQuestGiftModel>* DailyGifts() = 0;
    virtual ModelCollection<Models::DailyQuestModel>* DailyQuests() = 0;
    // From here on, getters return references again, so a caller can't tell from the result that
    // there is no profile.
    virtual ModelValue<Models::ProfileCustomizationModel>& Customization() = 0;
    virtual ModelCollection<Models::ProfileInventoryItemModel>& Inventory() = 0;
    virtual const std::map<std::string, std::string>& CustomizationChosenRecolors() = 0;
    // Count and level are plain numbers taken at the moment of the call, with nothing to subscribe
    // to.
    virtual std::int32_t GetCardCount(std::string_view cardId) = 0;
    virtual std::int32_t GetCardLevel(std::string_view cardId) = 0;
    // Wears the skin in its slot.
    virtual void EquipSkin(const DataContainers::Customization::ISkinServerData& skin) = 0;
    // The entry at the slot; empty for a slot the profile lacks.
    virtual std::string GetCustomizationOfferReceivedTime(std::size_t slot) = 0;
    virtual const ModelList<Models::DailyOfferModel>& CustomizationOffers() = 0;
    virtual ModelCollection<Models::ChestModel>& Chests() = 0;
    virtual ReadOnlyObservable<std::int32_t>& CurrentChestKeys() = 0;
    // onComplete gets a bool, so being called doesn't by itself mean that the index was set.
    virtual void SetChestIndex(std::string chestGuid, std::int32_t index, std::function<void(bool)> onComplete) = 0;
    // tutorialStep is not passed on.
    virtual void UnlockChest(std::string chestGuid, std::function<void(std::int32_t)> onNotEnoughGems,
                             ChestAction onSuccess, bool saveOpeningChest, bool tutorialStep) = 0;
    // 64 bits wide, unlike the other numeric observables here.
    virtual ReadOnlyObservable<std::int64_t>& RealRating() = 0;
    // onKeysAdded (may be absent) gets the keys added per slot.
    virtual void PlayerSpendKeys(std::function<void(const std::vector<std::int32_t>&)> onKeysAdded) = 0;
    // Takes a signed change, not a target value, and gives no feedback.
    virtual void CheatChangeRating(std::int32_t delta) = 0;
    // Bounds of the stored league's current stage, 0 and 0 when there is no league. They stay
    // those of the stored league even while GetLeagueNumber shows a lower one.
    virtual std::pair<std::int32_t, std::int32_t> GetLeagueRange() = 0;
    // The stage that belongs to GetLeagueNumber. Each of the two works out the shown league for
    // itself, so a rating change between the calls can give a mismatched pair.
    virtual std::int32_t GetLeagueStage() = 0;
    // Id of the stored league's name, empty when there is no league.
    virtual std::string GetLeagueName() = 0;
    // Starts the same operation as WaitPlayerAddAmuletChest, without a way to wait for it.
    virtual void AddAmuletLootbox() = 0;
    // Adds a kill chest and ends once its operation has been applied or has failed.
    virtual Engine::Task<> WaitPlayerAddAmuletChest() = 0;
    // The number is handed to the operation as it is, and nothing is reported back.
    virtual void ChangeAllKills(std::int32_t change) = 0;
    virtual ReadOnlyObservable<std::int32_t>& AmuletCount() = 0;
    virtual ModelCollection<Models::ChestModel>& AmuletLootboxList() = 0;
    virtual ModelValue<SeasonModel>& CurrentSeason() = 0;
    // Grants a friend's gift (or, for AcceptGifts, each sender's gift of currencies); onSuccess runs only when
    // the grant succeeded, onFailure only when it did not.
    virtual void AcceptGift(const DataContainers::FriendGiftBalanceData& gift, const std::string& senderId,
                            std::function<void()> onSuccess, std::function<void()> onFailure = {}) = 0;
    // Takes no onFailure, so a caller that must react to a failed grant has no signal here.
    virtual void AcceptGifts(const DataContainers::FriendGiftBalanceData& gift,
                             const std::vector<std::string>& senderIds, std::function<void()> onSuccess) = 0;
    // Returns a shared pointer, so the card object stays alive for the caller even if the model
    // lets go of it.
    virtual std::shared_ptr<Models::CardModel> GetFirstUpgradableCard() = 0;
    virtual std::optional<std::int32_t> AcquiredLoginRewardDay() = 0;
    virtual std::int32_t UnlockedLoginRewardDay() = 0;
    virtual std::optional<DateTime> LastLrWindowShowDate() = 0;
    virtual const std::vector<std::string>& OwnedAvatarsId() = 0;
    virtual ReadOnlyObservable<std::int32_t>& TrophyRoadRating() = 0;
    // Creates the harvest request and runs it at once; use CreateLootboxHarvestRequest to run it
    // later.
    virtual void LootboxHarvest(std::string chestGuid, DataContainers::ChestType type, ChestAction onSuccess) = 0;
    // The Create methods return an operation that hasn't started: nothing changes in the profile
    // until the caller executes it. The operation is returned as its base type, so its fields
    // can't be altered through it.
    virtual std::shared_ptr<Requests::AUpdateProfileOperation>
    CreateLootboxHarvestRequest(std::string chestGuid, DataContainers::ChestType type, ChestAction onSuccess) = 0;
    // tutorialStep is accepted to match UnlockChest and has no effect on the request.
    virtual std::shared_ptr<Requests::AUpdateProfileOperation>
    CreateLootboxUnlockRequest(std::string chestGuid, std::function<void(std::int32_t)> onNotEnoughGems,
                               ChestAction onSuccess, bool saveOpeningChest, bool tutorialStep) = 0;
    // Sets only the GUID and the success callback, so a caller gets no separate signal for
    // failure.
    virtual std::shared_ptr<Requests::AUpdateProfileOperation> CreateLootboxAcquireRequest(std::string chestGuid,
                                                                                           ChestAction onSuccess) = 0;
    // The immediate form of CreateLootboxAcquireRequest.
    virtual void AcquireLootbox(std::string chestGuid, ChestAction onSuccess) = 0;
    virtual bool TeamBattleButtonAnimated() = 0;
};

// The facade over Profile::Instance's current model. Soft-reset state: the instance.
class PlayerClientDataAdapter : public IPlayerClientDataAdapter {
    // Opens the class to the reflection description in the source file, which names the private
    // _instance.
    VT_REFLECTABLE(PlayerClientDataAdapter);

public:
    // Made on first read.
    static IPlayerClientDataAdapter& Instance();
    // The same, shared: for views that must outlive a reset of the instance.
    static std::shared_ptr<IPlayerClientDataAdapter> Shared() {
        Instance();
        return _instance;
    }
    // Another implementation in its place (tests, tools).
    static void SetInstance(std::shared_ptr<IPlayerClientDataAdapter> instance) { _instance = std::move(instance); }
    // The next read makes a new one.
    static void Dispose() { _instance.reset(); }

    // A rating this far below the stored stage's X1 shows the rating's own league.
    static constexpr std::int64_t DisplayedLeagueMargin = 50;

    // This getter and the inline ones below pass straight through to Model, so each call without a
    // profile logs an error and returns a default value.
    const std::string& UserId() override { return Model().UserId; }
    ReadOnlyObservable<bool>& TeamBattleUnlocked() override { return Model().TeamBattleUnlocked(); }
    ReadOnlyObservable<std::int32_t>& AvatarId() override { return Model().AvatarId(); }
    ReadOnlyObservable<std::string>& Nickname() override { return Model().Nickname(); }
    ReadOnlyObservable<std::int32_t>& Level() override { return Model().Level(); }
    ReadOnlyObservable<std::int32_t>& Experience() override { return Model().Experience(); }
    DateTime LastNewsPublicationDateTime() override { return Model().LastNewsPublicationDateTime; }
    DateTime LastCriticalNewsPublicationDateTime() override { return Model().LastCriticalNewsPublicationDateTime; }
    void SetLastPublicationDateTime(const DateTime& date) override;
    void SetLastCriticalNewsPublicationDateTime(const DateTime& date) override;
    // Takes the first half of DisplayedLeague, the league; GetLeagueStage takes the second.
    std::int32_t GetLeagueNumber() override { return DisplayedLeague().first; }
    bool HardTutorialIsActive() override { return Model().HardTutorialIsActive(); }
    bool TutorialIsActive() override { return Model().TutorialIsActive(); }
    std::shared_ptr<Models::CardModel> GetCard(std::string_view cardId) override { return Model().GetCard(cardId); }
    std::optional<DateTime> TutorialFinishingDate() override { return Model().TutorialFinishingDate; }
    ReadOnlyObservable<std::int32_t>& TutorialBigState() override { return Model().TutorialBigState(); }
    const std::string& UITutorialStep() override { return Model().UITutorialStep; }
    // The address of a member of the model, so this implementation doesn't return null, though the
    // interface allows it. Without a profile it points into the empty model.
    const ModelList<Models::SpecialOfferModel>* SpecialOffers() override { return &Model().SpecialOffers(); }
    const DataContainers::NullableList<std::string>& UsedSpecialOffers() override { return Model().UsedSpecialOffers; }
    void BuyStoreItem(std::shared_ptr<DataContainers::IStoreBundleData> bundle,
                      std::function<void(bool success, float needed)> onCompleted) override;
    const ModelList<Models::DailyOfferModel>& DailyOfferPrevList() override { return Model().DailyOfferPrevList(); }
    const std::string& DailyOfferReceivedDateTime() override { return Model().DailyOfferReceivedDateTime; }
    const ModelList<Models::DailyOfferModel>& DailyOfferCurrentList() override {
        return Model().DailyOfferCurrentList();
    }
    // Reads the observable's current value. It may be null for a model without a league, a case
    // that DisplayedLeague and GetLeagueRange check for.
    std::shared_ptr<LeagueModel> League() override { return Model().League().Value(); }
    std::int32_t MaxAchievedLeagueId() override { return Model().MaxAchievedLeagueId; }
    ReadOnlyObservable<std::int32_t>& Gems() override { return Model().Gems(); }
    // Gold is called Monet in the model and in the profile record.
    ReadOnlyObservable<std::int32_t>& Gold() override { return Model().Monet(); }
    const EquipmentModel& Equipment() override { return Model().Equipment(); }
    const DataContainers::NullableList<std::string>& SkinList() override { return Model().SkinList; }
    void RemoveSpecialOfferList(std::vector<std::string> offerIds, std::function<void()> onComplete) override;
    void AddNewSpecialOffer(std::shared_ptr<Models::ISpecialOfferBalanceModel> offer,
                            std::function<void(std::shared_ptr<Models::SpecialOfferModel>)> onSuccess) override;
    void AddNewSpecialOfferList(std::vector<std::shared_ptr<Models::ISpecialOfferBalanceModel>> offers,
                                std::function<void()> onSuccess) override;
    void ForceAddNewSpecialOffer(std::shared_ptr<Models::ISpecialOfferBalanceModel> offer,
                                 std::function<void(std::shared_ptr<Models::SpecialOfferModel>)> onSuccess) override;
    void ChangeSpecialOfferStatus(std::vector<std::string> offerIds) override;
    // Goes past Model and its empty model, so a null result tells the caller that no profile is
    // there yet.
    ModelValue<Models::ChestModel>* QuestChest() override;
    ReadOnlyObservable<std::int32_t>* Tokens() override;
    ModelCollection<Models::DailyQuestGiftModel>* DailyGifts() override;
    ModelCollection<Models::DailyQuestModel>* DailyQuests() override;
    ModelValue<Models::ProfileCustomizationModel>& Customization() override { return Model().Customization(); }
    ModelCollection<Models::ProfileInventoryItemModel>& Inventory() override { return Model().Inventory(); }
    // Returned by reference from the model: don't hold it across a change of profile.
    const std::map<std::string, std::string>& CustomizationChosenRecolors() override {
        return Model().CustomizationChosenRecolors();
    }
    std::int32_t GetCardCount(std::string_view cardId) override { return Model().GetCardCount(cardId); }
    std::int32_t GetCardLevel(std::string_view cardId) override { return Model().GetCardLevel(cardId); }
    void EquipSkin(const DataContainers::Customization::ISkinServerData& skin) override;
    // Returned by value, unlike DailyOfferReceivedDateTime, because a slot out of range has no
    // string to refer to.
    std::string GetCustomizationOfferReceivedTime(std::size_t slot) override;
    const ModelList<Models::DailyOfferModel>& CustomizationOffers() override { return Model().CustomizationOffers(); }
    ModelCollection<Models::ChestModel>& Chests() override { return Model().Chests(); }
    ReadOnlyObservable<std::int32_t>& CurrentChestKeys() override { return Model().CurrentChestKeys(); }
    void SetChestIndex(std::string chestGuid, std::int32_t index, std::function<void(bool)> onComplete) override;
    void UnlockChest(std::string chestGuid, std::function<void(std::int32_t)> onNotEnoughGems, ChestAction onSuccess,
                     bool saveOpeningChest, bool tutorialStep) override;
    ReadOnlyObservable<std::int64_t>& RealRating() override { return Model().RealRating(); }
    void PlayerSpendKeys(std::function<void(const std::vector<std::int32_t>&)> onKeysAdded) override;
    void CheatChangeRating(std::int32_t delta) override;
    std::pair<std::int32_t, std::int32_t> GetLeagueRange() override;
    std::int32_t GetLeagueStage() override { return DisplayedLeague().second; }
    std::string GetLeagueName() override;
    void AddAmuletLootbox() override;
    Engine::Task<> WaitPlayerAddAmuletChest() override;
    void ChangeAllKills(std::int32_t change) override;
    // What the menu calls amulets are the model's kills counted towards a chest.
    ReadOnlyObservable<std::int32_t>& AmuletCount() override { return Model().KillsForChest(); }
    // The chests earned by those kills, kept apart from the ones that Chests returns.
    ModelCollection<Models::ChestModel>& AmuletLootboxList() override { return Model().ChestsForKills(); }
    ModelValue<SeasonModel>& CurrentSeason() override { return Model().CurrentSeason(); }
    // The default argument is repeated because C++ takes defaults from the static type of the
    // call: without it, a call on the class itself would need all the arguments.
    void AcceptGift(const DataContainers::FriendGiftBalanceData& gift, const std::string& senderId,
                    std::function<void()> onSuccess, std::function<void()> onFailure = {}) override;
    void AcceptGifts(const DataContainers::FriendGiftBalanceData& gift, const std::vector<std::string>& senderIds,
                     std::function<void()> onSuccess) override;
    std::shared_ptr<Models::CardModel> GetFirstUpgradableCard() override { return Model().GetFirstUpgradableCard(); }
    // Empty optionals pass through unchanged here, so callers must handle the absence themselves.
    std::optional<std::int32_t> AcquiredLoginRewardDay() override { return Model().AcquiredLoginRewardDay; }
    std::int32_t UnlockedLoginRewardDay() override { return Model().UnlockedLoginRewardDay; }
    std::optional<DateTime> LastLrWindowShowDate() override { return Model().LastLrWindowShowDate; }
    const std::vector<std::string>& OwnedAvatarsId() override { return Model().OwnedAvatarsId(); }
    ReadOnlyObservable<std::int32_t>& TrophyRoadRating() override { return Model().TrophyRoadRating(); }
    void LootboxHarvest(std::string chestGuid, DataContainers::ChestType type, ChestAction onSuccess) override;
    std::shared_ptr<Requests::AUpdateProfileOperation>
    CreateLootboxHarvestRequest(std::string chestGuid, DataContainers::ChestType type, ChestAction onSuccess) override;
    std::shared_ptr<Requests::AUpdateProfileOperation>
    CreateLootboxUnlockRequest(std::string chestGuid, std::function<void(std::int32_t)> onNotEnoughGems,
                               ChestAction onSuccess, bool saveOpeningChest, bool tutorialStep) override;
    std::shared_ptr<Requests::AUpdateProfileOperation> CreateLootboxAcquireRequest(std::string chestGuid,
                                                                                   ChestAction onSuccess) override;
    void AcquireLootbox(std::string chestGuid, ChestAction onSuccess) override;
    bool TeamBattleButtonAnimated() override { return Model().TeamBattleButtonAnimated; }

    // The gift operations live with the inbox, beyond this library: the client's assembly hands them over.
    // Without them an acceptance fails (logged) and onSuccess does not run.
    using GiftAcceptanceMaker = std::function<std::shared_ptr<Requests::AUpdateProfileOperation>(
        const DataContainers::FriendGiftBalanceData& gift, const std::vector<std::string>& senderIds,
        std::function<void(bool)> onResult)>;
    // Must be called before the first acceptance. Makers return an operation that hasn't been
    // executed, since the facade executes it, and the operation has to call onResult for either
    // callback to run.
    static void SetGiftAcceptance(GiftAcceptanceMaker one, GiftAcceptanceMaker many);

private:
    // The current profile's model; while there is none (logged), an empty model of the facade's own, so a
    // read made too early gets defaults instead of a crash.
    ProfileModel& Model();
    // Static, as it needs only the global profile holder. Model can't be static, because its
    // fallback is a member of the instance.
    static ProfileModel* CurrentModel();
    // The league shown: the stored one unless the rating fell more than the margin below its stage.
    std::pair<std::int32_t, std::int32_t> DisplayedLeague();
    // Carries both offer calls; force becomes the request's ForceAdd. A null offer is logged and
    // dropped.
    static void AddSpecialOffer(std::shared_ptr<Models::ISpecialOfferBalanceModel> offer, bool force,
                                std::function<void(std::shared_ptr<Models::SpecialOfferModel>)> onSuccess);

    // Shared by every read made without a profile, and it lives as long as this facade. An
    // observable taken from it doesn't follow the real profile that is loaded later, so
    // subscribers have to fetch theirs again.
    ProfileModel _noProfile;
    // Held by its interface type, which lets SetInstance store any implementation. Copies given
    // out by Shared keep the old object alive after Dispose.
    static std::shared_ptr<IPlayerClientDataAdapter> _instance;
    // The makers belong to the class and not to an instance, so Dispose and SetInstance leave them
    // in place.
    static GiftAcceptanceMaker _acceptGift;
    // Used by AcceptGifts alone; installing just the single form leaves group acceptance failing.
    static GiftAcceptanceMaker _acceptGifts;
};

} // namespace VT
