/*
 * Splits the trophy road into abstract classes and a few shared records, with data going down and
 * player input coming back up. Season events and reward lists enter through ITrophyRoadService,
 * ITrophyRoadHelper holds the ordered item list, and ITrophyRoadWindowModel offers it together
 * with map and friend data. The scroll presenter takes items and friends and hands the scroll view
 * a list of item presenters, which may or may not have a live cell. Presses return as callbacks
 * and events, and a claim ends in AcquireTrophy. Items and friend records are shared pointers, so
 * a change to one is seen by its other holders.
 */
#pragma once

// The seams of the trophy road unit: the road's model, the window, the road scroll and its cells, the
// friends standing on the road, the main-screen button and the claim flow. Presenters talk to views and
// to each other only through these interfaces; the unit's installer binds them.

#include "core/util/DateTime.h"
#include "data/adapter/IRegistryDataAdapter.h"
#include "data/meta/TrophyRoadServerData.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "profile/facade/PlayerClientDataAdapter.h"
#include "profile/model/ServerEventModel.h"
#include "profile/services/TrophyRoadSeams.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
// Used below just as pointers, references and shared_ptr arguments, so declarations are enough; a
// file that calls into these types has to include their own headers.
class GameObject;
class Image;
class Sprite;
} // namespace Engine

namespace VT::MainMenu {

using DataContainers::TrophyRoad::IMapItemData;
using DataContainers::TrophyRoad::ITrophyRoadItemData;
using DataContainers::TrophyRoad::ITrophyRoadRewardData;
using DataContainers::TrophyRoad::TrophyRoadRewardData;
using DataContainers::TrophyRoad::TrophyRoadRewardState;
using DataContainers::TrophyRoad::TrophyRoadRewardType;
using Services::RescaleMessageModel;

using TrophyItem = std::shared_ptr<ITrophyRoadItemData>;
using TrophyItems = std::vector<TrophyItem>;

// What the road needs of the trophy road service.
class ITrophyRoadService {
public:
    virtual ~ITrophyRoadService() = default;
    // Returned by reference so a listener subscribes to the service's own event. In
    // TrophyRoadServiceAccess it is a member, so the reference is good for as long as that object
    // lives.
    virtual Engine::Event<void(const RescaleMessageModel&)>& SeasonEnded() = 0;
    // Carries nothing, so a listener has to read the new season's data itself; TrophyRoadHelper's
    // handler rebuilds its league data.
    virtual Engine::Event<void()>& SeasonStarted() = 0;
    // The current season's rewards over every league but the tutorial league.
    virtual std::vector<TrophyRoadRewardData> GetAcquiredTrophies() = 0;
    // Returned by value: the caller owns a snapshot and must call again to see later claims.
    virtual std::vector<TrophyRoadRewardData> GetUnlockedTrophies() = 0;
    // The outcome arrives through success, as the call itself returns nothing. The callback is
    // passed by value and can be kept after the call returns, so whatever it captures must live
    // that long or be guarded.
    virtual void AcquireTrophy(const TrophyRoadRewardData& reward, std::int32_t rewardRating,
                               std::function<void(bool)> success) = 0;
    // (true, the season event running at the date) or (false, null).
    virtual void GetEvent(const DateTime& date,
                          std::function<void(bool, std::shared_ptr<ServerEventModel>)> callback) = 0;
    // Gives no result to the caller; of the two events here, SeasonEnded is the one that carries a
    // RescaleMessageModel.
    virtual void CheckRatingRescales() = 0;
};

// State is pulled through the getters, while the events say when to read it again.
class ITrophyRoadHelper {
public:
    using RewardChange = Engine::Event<void(TrophyItem oldTrophy, TrophyItem newReward)>;
    virtual ~ITrophyRoadHelper() = default;
    // Hands over the item before and the item after, so a listener need not remember the former.
    // Both are shared pointers, a type that allows null, so test them before use.
    virtual RewardChange& OnCurrentRewardChange() = 0;
    virtual Engine::Event<void()>& OnItemsDataChangedEvent() = 0;
    virtual Engine::Event<void()>& OnItemClaimedEvent() = 0;
    // TrophyRoadHelper obtains the time in a task that takes a delay, so a listener should not
    // count on having it as soon as the items are there.
    virtual Engine::Event<void(const DateTime&)>& OnSeasonEndedTimeChangedEvent() = 0;
    virtual Engine::Event<void(const RescaleMessageModel&)>& OnSeasonEndedEvent() = 0;
    // In TrophyRoadHelper this is a reference to the live list, the same one GetTrophies returns.
    // Replacing the list invalidates iterators and element references taken from it, so copy the
    // vector to keep a stable set.
    virtual const TrophyItems& Data() const = 0;
    // Replaces the whole list. TrophyRoadHelper moves the argument in and raises no event here, so
    // listeners do not learn of the new list from this call.
    virtual void Data(TrophyItems items) = 0;
    // The look-ups give null when nothing matches.
    virtual TrophyItem GetItemDataByIndex(std::int32_t index) = 0;
    virtual TrophyItem GetFirstLockedItemData() = 0;
    virtual TrophyItem GetReadyToAcquireItemData() = 0;
    virtual TrophyItem GetPlayerPlacedItemData() = 0;
    virtual TrophyItem GetPlayerLeagueItemData() = 0;
    virtual const TrophyItems& GetTrophies() const = 0;
    virtual std::int32_t GetCurrentRating() = 0;
    virtual std::int32_t GetLastAcquiredRating() = 0;
    virtual std::int32_t GetUnlockedTrophiesCount() = 0;
    // TrophyRoadHelper also runs this when the last claimed reward rating changes, so it has to
    // stand being called repeatedly on the same list.
    virtual void UpdateItemsData() = 0;
    // Takes the whole item, where the service wants the reward and its rating as separate
    // arguments.
    virtual void AcquireTrophy(const TrophyItem& data, std::function<void(bool)> resultAction) = 0;
    virtual void CheckRatingRescales() = 0;
};

// One friend standing on the road; the records are shared by the window model, the scroll and the avatars.
struct TrophyRoadFriendData {
    // The key by which friend presses are reported and by which SetFriendPanalState picks a panel.
    std::string UserId;
    std::string Nickname;
    std::int32_t Rating = 0;
    std::int32_t AvatarId = 0;
    // X1 and X2 both start at zero, an empty span; code that divides by X2 - X1 must allow for
    // that.
    std::int32_t X1 = 0;
    std::int32_t X2 = 0;
    // Lives in the shared record, not in an avatar, so the model can change it without holding the
    // avatar's presenter.
    bool InfoPanelState = false;
    bool Active = true;
};
using FriendRecord = std::shared_ptr<TrophyRoadFriendData>;
using FriendRecords = std::vector<FriendRecord>;
// No list at all, as against an empty one.
using OptionalFriends = std::optional<FriendRecords>;

// Narrows the road's model to what the window needs and adds the map and the friends.
class ITrophyRoadWindowModel {
public:
    virtual ~ITrophyRoadWindowModel() = default;
    virtual Engine::Event<void()>& OnItemsDataChangedEvent() = 0;
    virtual Engine::Event<void()>& OnItemClaimedEvent() = 0;
    virtual Engine::Event<void(const DateTime&)>& OnSeasonEndedTimeChangedEvent() = 0;
    virtual void Init() = 0;
    virtual std::vector<std::shared_ptr<IMapItemData>> GetMapData() = 0;
    // Copies the vector but not the items: the caller may reorder its list freely, yet a write to
    // an item reaches the model's other readers.
    virtual TrophyItems GetItemsData() = 0;
    virtual TrophyItem GetReadyToAcquireItemData() = 0;
    virtual TrophyItem GetPlayerPlacedItemData() = 0;
    virtual TrophyItem GetPlayerLeagueItemData() = 0;
    virtual std::int32_t GetCurrentRating() = 0;
    virtual std::int32_t GetLastAcquiredRating() = 0;
    virtual std::int32_t GetUnlockedTrophiesCount() = 0;
    // Has no result callback, unlike the helper's call; OnItemClaimedEvent is the signal to wait
    // for.
    virtual void AcquireTrophy(const TrophyItem& data) = 0;
    // The const covers the list, not the records behind its pointers, whose fields stay writable.
    virtual const FriendRecords& GetFriendsData() = 0;
    // An empty id resets every panel.
    virtual void SetFriendPanalState(const std::string& activeUserId) = 0;
};

class ITrophyRoadWindowPresenter {
public:
    virtual ~ITrophyRoadWindowPresenter() = default;
    virtual void Open() = 0;
    virtual void Close() = 0;
};

class ITrophyRoadWindowView {
public:
    virtual ~ITrophyRoadWindowView() = default;
    virtual Engine::Event<void()>& OnScrollButtonClicked() = 0;
    virtual Engine::Event<void()>& OnPointedDownEvent() = 0;
    // The wait holds back just the coroutine that awaits the task; calling this and then
    // ShowWindow without awaiting does not order the two.
    virtual Engine::Task<> WaitOtherWindows() = 0;
    virtual void ShowWindow() = 0;
    virtual void HideWindow() = 0;
    virtual void SetUnlockedRewardsCount(std::int32_t count) = 0;
    virtual void PlayOpenAnimation(std::int32_t from, std::int32_t to) = 0;
    // speed and delay are neighbouring floats, so swapped arguments still compile.
    virtual void ScrollTo(std::int32_t index, float speed, float delay) = 0;
    virtual void SetActiveSeasonResetTime(bool value) = 0;
};

// The callback aliases and the item presenter name these types before their definitions.
class ITrophyRoadItemView;
class ITrophyRoadItemPresenter;

using ClaimRewardClicked = std::function<void(ITrophyRoadItemPresenter& item)>;
using UserIdAction = std::function<void(const std::string& userId)>;
using LeagueIconClickDelegate = std::function<void(std::int32_t leagueNumber, bool isTutorialLeague)>;

// Stands for one road item whether or not a cell shows it, so code must test View() before using
// it. On the upper bound: with an item ending at 125, a rating of 125 belongs to it if the next
// item starts at 126, but to the next item if that one starts at 125.
class ITrophyRoadItemPresenter {
public:
    virtual ~ITrophyRoadItemPresenter() = default;
    virtual void SetData(const TrophyItem& item, std::int32_t spacing) = 0;
    // An empty optional and an optional holding an empty list are different inputs; check which
    // one came before reading the list.
    virtual void SetFriendsData(const OptionalFriends& friends) = 0;
    virtual TrophyItem GetData() = 0;
    virtual void SetCurrentRating(std::int32_t rating) = 0;
    // The action receives a plain reference, which keeps nothing alive; the scroll presenter's
    // claim event passes a shared pointer instead.
    virtual void SetClaimRewardPressedAction(ClaimRewardClicked action) = 0;
    virtual void SetFriendButtonPressedAction(UserIdAction action) = 0;
    virtual void SetFriendInfoButtonPressedAction(UserIdAction action) = 0;
    // The flag travels with the league number so the receiver can tell the tutorial league without
    // looking the item up.
    virtual void SetLeagueButtonPressedAction(LeagueIconClickDelegate action) = 0;
    virtual void SetBlocked(bool blocked) = 0;
    // The rating at X2 belongs to this item (its successor starts above X2, or it is the last item).
    virtual void SetHoldsUpperBound(bool holds) = 0;
    // The cell's view, or null while the item has no live cell.
    virtual ITrophyRoadItemView* View() = 0;
};

class ITrophyRoadItemView {
public:
    virtual ~ITrophyRoadItemView() = default;
    // World position; the claim flow starts its currency flight there.
    virtual Engine::Vector3 Position() = 0;
    // A raw pointer that gives the caller no ownership; do not keep it beyond the view's life.
    virtual Engine::Image* RatingProgressBar() = 0;
    // Four neighbouring bools: the compiler cannot catch a wrong order, so check calls against
    // this list.
    virtual void SetActiveContent(bool isRewardItem, bool isGameModeItem, bool isLeagueItem, bool isTutorialItem) = 0;
    virtual void SetItemSize(float size) = 0;
    virtual void SetItemPosition(std::int32_t value) = 0;
    // A full bar.
    virtual void SetCurrentRating(std::int32_t value) = 0;
    // holdsX2: a rating at X2 stands on this item, so its marker shows at the bar's end.
    virtual void SetCurrentRating(std::int32_t value, std::int32_t x1, std::int32_t x2, bool isLastItem,
                                  bool holdsX2) = 0;
    virtual void SetPlaceBackground(std::int32_t id) = 0;
    virtual void SetProgressBarSize(bool isFirstItem, bool isLastItem, bool isTutorialItem) = 0;
    virtual void SetActiveFirstItemContent(bool isFirstItem, bool tutorialItemIsFull) = 0;
};

// Joins the item presenters' separate callbacks into events for the whole road, so listeners need
// not follow single cells.
class IInfinityTrophyRoadScrollPresenter {
public:
    virtual ~IInfinityTrophyRoadScrollPresenter() = default;
    // The claimed item's proxy, kept alive by whoever holds it through the claim.
    virtual Engine::Event<void(std::shared_ptr<ITrophyRoadItemPresenter>)>& OnClaimRewardPressed() = 0;
    virtual Engine::Event<void(const std::string&)>& OnFriendButtonPressed() = 0;
    virtual Engine::Event<void(const std::string&)>& OnFriendInfoButtonPressed() = 0;
    virtual Engine::Event<void(std::int32_t, bool)>& OnLeagueButtonPressed() = 0;
    // Plain pointers that describe the moment of the call; ask again after scrolling rather than
    // storing them.
    virtual std::vector<Engine::GameObject*> GetVisibleItems() = 0;
    virtual void Init() = 0;
    virtual void SetData(const TrophyItems& data, const FriendRecords& friendsData) = 0;
    // Separate from SetData, so the rating can move without handing over the lists again.
    virtual void SetRating(std::int32_t currentRating) = 0;
    virtual void SetCurrentRewardsIndex(std::int32_t index) = 0;
};

class IInfinityTrophyRoadScrollView {
public:
    virtual ~IInfinityTrophyRoadScrollView() = default;
    virtual std::vector<Engine::GameObject*> GetVisibleItems() = 0;
    virtual void Init() = 0;
    // Shares ownership of the presenters, so they outlive the caller's own list while the view
    // holds them.
    virtual void Setup(std::vector<std::shared_ptr<ITrophyRoadItemPresenter>> items) = 0;
    virtual void Reload() = 0;
    virtual void AddSpace(std::int32_t index, float spacing) = 0;
    // Drops the spaces together; there is no call to remove a single one set by AddSpace.
    virtual void ClearSpaces() = 0;
    virtual void SetCurrentItemIndex(std::int32_t index) = 0;
};

class IMapItemPresenter {
public:
    virtual ~IMapItemPresenter() = default;
    virtual void SetData(const std::shared_ptr<IMapItemData>& data) = 0;
};

class IInfinityTrophyRoadMapScrollPresenter {
public:
    virtual ~IInfinityTrophyRoadMapScrollPresenter() = default;
    virtual void Init() = 0;
    virtual void SetData(const std::vector<std::shared_ptr<IMapItemData>>& data) = 0;
};

// Unlike the road scroll view, this one is given a count and no items, and gets its content
// through OnItemReloaded.
class IInfinityTrophyRoadMapScrollView {
public:
    virtual ~IInfinityTrophyRoadMapScrollView() = default;
    // The handler fills the given presenter with the data at the index. Subscribe before Setup or
    // Reload, or a cell reloaded meanwhile stays unfilled.
    virtual Engine::Event<void(IMapItemPresenter&, std::int32_t)>& OnItemReloaded() = 0;
    virtual void Init() = 0;
    // The count must match the list the handler reads from, or an index can run past its end.
    virtual void Setup(std::int32_t count) = 0;
    virtual void Reload() = 0;
};

// The reward shown on a reward cell or a league cell.
class IRewardItemPresenter {
public:
    virtual ~IRewardItemPresenter() = default;
    virtual Engine::Event<void()>& OnClaimRewardPressedEvent() = 0;
    // The claim state comes beside the reward rather than inside it, and GetData returns the two
    // as a pair.
    virtual void SetData(const std::shared_ptr<ITrophyRoadRewardData>& reward, TrophyRoadRewardState state) = 0;
    virtual std::pair<std::shared_ptr<ITrophyRoadRewardData>, TrophyRoadRewardState> GetData() = 0;
    virtual void SetBlocked(bool blocked) = 0;
};

class IGameModeItemPresenter {
public:
    virtual ~IGameModeItemPresenter() = default;
    virtual void SetData(const std::shared_ptr<DataContainers::IGameModeInfoData>& data) = 0;
};

class ILeagueItemPresenter {
public:
    virtual ~ILeagueItemPresenter() = default;
    // Carries the number alone; whoever passes it on as a LeagueIconClickDelegate call must add
    // the tutorial flag.
    virtual Engine::Event<void(std::int32_t)>& OnLeagueClicked() = 0;
    virtual Engine::Event<void()>& OnClaimRewardPressedEvent() = 0;
    virtual void SetData(const TrophyItem& item) = 0;
    // The league's own reward item, when it carries one.
    virtual void SetBlocked(bool blocked) = 0;
};

class ITrophyRoadFriendPresenter;

class ITrophyRoadItemFriendsPresenter {
public:
    virtual ~ITrophyRoadItemFriendsPresenter() = default;
    // The presenter comes by reference; the listener finds the user id in its Data() record.
    virtual Engine::Event<void(ITrophyRoadFriendPresenter&)>& OnFriendButtonClicked() = 0;
    virtual Engine::Event<void(ITrophyRoadFriendPresenter&)>& OnFriendInfoButtonClicked() = 0;
    virtual void SetData(const OptionalFriends& friends, std::int32_t x1, std::int32_t x2) = 0;
    virtual void SetClearOnDisable(bool value) = 0;
};

class ITrophyRoadFriendPresenter {
public:
    virtual ~ITrophyRoadFriendPresenter() = default;
    virtual Engine::Event<void(ITrophyRoadFriendPresenter&)>& OnClick() = 0;
    virtual Engine::Event<void(ITrophyRoadFriendPresenter&)>& OnClickInfo() = 0;
    // A reference to the presenter's own pointer; copy the shared pointer to keep the record
    // longer than the presenter.
    virtual const FriendRecord& Data() const = 0;
    virtual Engine::GameObject& Object() = 0;
};

class ITrophyRoadButtonView {
public:
    virtual ~ITrophyRoadButtonView() = default;
    // Replaced by SetNoTrophy when there is no item to show, so callers need not invent an icon or
    // progress.
    virtual void SetTrophy(const std::shared_ptr<Engine::Sprite>& icon, bool claimed, float progress) = 0;
    virtual void SetNoTrophy() = 0;
    virtual Engine::Event<void()>& OnClick() = 0;
};

class ITrophyRoadIconManager {
public:
    virtual ~ITrophyRoadIconManager() = default;
    virtual std::shared_ptr<Engine::Sprite> Get(const TrophyItem& trophy) = 0;
};

// A window that asks the player about a reward.
class IDialogPresenter {
public:
    virtual ~IDialogPresenter() = default;
    // Separate from OnClosed, so a listener can tell an answer, yes or no, from the window
    // closing.
    virtual Engine::Event<void(bool answer)>& OnAnswered() = 0;
    virtual Engine::Event<void()>& OnClosed() = 0;
    virtual void Show() = 0;
};

class ITrophyClaimWindowPresenter : public IDialogPresenter {
public:
    // Lets a window be used for another reward without handlers of the earlier claim answering
    // too; clear first, then subscribe.
    virtual void ClearEvents() = 0;
    // Show takes no argument, so the reward has to be set before it.
    virtual void SetTrophyData(const std::shared_ptr<ITrophyRoadRewardData>& reward) = 0;
};

// These three add no members; they are distinct types so that each window can be asked for and
// bound by its type.
class ICardTrophyClaimWindowPresenter : public ITrophyClaimWindowPresenter {};
class ISkinTrophyClaimWindowPresenter : public ITrophyClaimWindowPresenter {};
class IAvatarTrophyClaimWindowPresenter : public ITrophyClaimWindowPresenter {};

class ITrophyClaimRewardDialog {
public:
    virtual ~ITrophyClaimRewardDialog() = default;
    // Null for a reward without a window.
    virtual IDialogPresenter* CreateDialogFor(const TrophyItem& reward) = 0;
};

class ITrophyClaimPresenter {
public:
    virtual ~ITrophyClaimPresenter() = default;
    // Takes the shared pointer by value, so the item stays alive while a claim that holds it waits
    // for an answer or the service.
    virtual void ClaimReward(std::shared_ptr<ITrophyRoadItemPresenter> item) = 0;
};

class ITrophyClaimView {
public:
    virtual ~ITrophyClaimView() = default;
    virtual void ClaimEffect() = 0;
    virtual void UnlockButton(ITrophyRoadItemPresenter& item) = 0;
    // The flight starts at the position of the item's view, and View() can be null if the cell has
    // gone by then.
    virtual void PlayCurrency(ITrophyRoadItemPresenter& item) = 0;
    virtual void PlayTomeHarvest() = 0;
};

} // namespace VT::MainMenu
