/*
 * Splits the trophy road window into a model, a view and a presenter, with a friends source
 * feeding the model and an accessor through which other code opens the window. The model passes
 * road queries straight to the trophy road helper, keeps the friend records itself and raises data
 * changes as its own events. The presenter reaches both model and view through their interfaces
 * and hands presses on to the model or to the claim presenter. Collaborators arrive through
 * Construct and are held as plain pointers that are null until then, so the inline methods that
 * use them need Construct to have run.
 */
#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/di/Inject.h"
#include "engine/tasks/TaskScheduler.h"
#include "menu/league/trophyroad/LeagueInfo.h"
#include "menu/league/trophyroad/TrophyRoadInterfaces.h"
#include "menu/services/ServerTimeController.h"
#include "menu/shell/RegisteringPanelController.h"
#include "menu/shell/widgets/TimeViews.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Button;
class GameObject;
class Text;
class Tweener;
} // namespace Engine

namespace VT {
class IPlayerClientDataAdapter;
class IRegistryDataAdapter;
class ShortProfileModel;
} // namespace VT

namespace VT::Shell {
class IWindowAnimator;
} // namespace VT::Shell

namespace VT::MainMenu {

class InfinityTrophyRoadScrollView;

// The friends controller as the road reads it.
class IFriends {
public:
    using Profile = std::shared_ptr<ShortProfileModel>;
    virtual ~IFriends() = default;
    virtual std::vector<Profile> FriendsList() = 0;
    virtual std::vector<Profile> FacebookFriends() = 0;
    virtual Engine::Event<void(const Profile&)>& OnFriendAdded() = 0;
    virtual Engine::Event<void(const Profile&)>& OnFriendRemoved() = 0;
    virtual Engine::Event<void()>& OnFriendListReceived() = 0;
    virtual Engine::Event<void()>& OnFacebookFriendsReceived() = 0;
};

// The menu's friends controller, followed from the moment it exists; without one the road has no friends.
class FriendsAccess final : public IFriends {
public:
    FriendsAccess();
    ~FriendsAccess() override;
    std::vector<Profile> FriendsList() override;
    std::vector<Profile> FacebookFriends() override;
    // The four events belong to this object, not to the menu's controller, so a listener can
    // subscribe before any controller exists.
    Engine::Event<void(const Profile&)>& OnFriendAdded() override { return _added; }
    Engine::Event<void(const Profile&)>& OnFriendRemoved() override { return _removed; }
    Engine::Event<void()>& OnFriendListReceived() override { return _listReceived; }
    Engine::Event<void()>& OnFacebookFriendsReceived() override { return _facebookReceived; }

private:
    // Held by shared pointer, so a copy or weak reference kept elsewhere can still be examined
    // after this object has been destroyed.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    Engine::Event<void(const Profile&)> _added;
    Engine::Event<void(const Profile&)> _removed;
    Engine::Event<void()> _listReceived;
    Engine::Event<void()> _facebookReceived;
};

class TrophyRoadWindowModel : public Engine::MonoBehaviour, public ITrophyRoadWindowModel, public Engine::IInjectable {
    VT_INJECTABLE(TrophyRoadWindowModel);

public:
    void Construct(IRegistryDataAdapter& registryDataAdapter, ITrophyRoadHelper& trophyRoadHelper, IFriends& friends);

    Engine::Event<void()>& OnItemsDataChangedEvent() override { return _onItemsDataChangedEvent; }
    Engine::Event<void()>& OnItemClaimedEvent() override { return _onItemClaimedEvent; }
    Engine::Event<void(const DateTime&)>& OnSeasonEndedTimeChangedEvent() override {
        return _onSeasonEndedTimeChangedEvent;
    }
    // Only the friend records need preparing; the road itself is asked of the helper anew on each
    // call below.
    void Init() override { InitFriendsList(); }
    std::vector<std::shared_ptr<IMapItemData>> GetMapData() override;
    // Nothing is cached in these getters, so two calls in a row may differ if the helper's state
    // changed between them. Keep a result in a local when several steps must agree on it.
    TrophyItems GetItemsData() override { return _trophyRoadHelper->GetTrophies(); }
    TrophyItem GetReadyToAcquireItemData() override { return _trophyRoadHelper->GetReadyToAcquireItemData(); }
    TrophyItem GetPlayerPlacedItemData() override { return _trophyRoadHelper->GetPlayerPlacedItemData(); }
    TrophyItem GetPlayerLeagueItemData() override { return _trophyRoadHelper->GetPlayerLeagueItemData(); }
    std::int32_t GetCurrentRating() override { return _trophyRoadHelper->GetCurrentRating(); }
    std::int32_t GetLastAcquiredRating() override { return _trophyRoadHelper->GetLastAcquiredRating(); }
    std::int32_t GetUnlockedTrophiesCount() override { return _trophyRoadHelper->GetUnlockedTrophiesCount(); }
    // Returns nothing and hands the helper a null second argument, so the caller learns no outcome
    // from this call. OnItemClaimedEvent is the model's own signal for a claim.
    void AcquireTrophy(const TrophyItem& data) override { _trophyRoadHelper->AcquireTrophy(data, nullptr); }
    // Gives a reference into the model rather than a copy: it shows later changes to the records
    // and is valid only while the model lives.
    const FriendRecords& GetFriendsData() override { return _friendsData; }
    // Receives the pressed friend's id from the presenter, or an empty string when the panels are
    // to be reset.
    void SetFriendPanalState(const std::string& activeUserId) override;

protected:
    // Dereferences the helper without a test, so injection must be finished before the engine
    // calls Start.
    void Start() override { _trophyRoadHelper->CheckRatingRescales(); }
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    void InitFriendsList();
    void MergeFacebookFriends();
    void OnFriendAdded(const IFriends::Profile& profile);
    void OnFriendRemoved(const IFriends::Profile& profile);
    // These three handlers only pass the signal on, which lets listeners depend on the model alone
    // and not on where the change came from.
    void OnItemsDataChanged() { _onItemsDataChangedEvent.Invoke(); }
    void OnItemClaimed() { _onItemClaimedEvent.Invoke(); }
    void OnSeasonEndedTimeChanged(const DateTime& time) { _onSeasonEndedTimeChangedEvent.Invoke(time); }

    // The model does not own these three objects. They must outlive it, since the inline getters
    // go through the pointers on each call.
    IRegistryDataAdapter* _registryDataAdapter = nullptr;
    ITrophyRoadHelper* _trophyRoadHelper = nullptr;
    IFriends* _friends = nullptr;
    FriendRecords _friendsData;
    Engine::Event<void()> _onItemsDataChangedEvent;
    Engine::Event<void()> _onItemClaimedEvent;
    Engine::Event<void(const DateTime&)> _onSeasonEndedTimeChangedEvent;
};

// The scene side of the window. Input leaves it as events, and orders to show, hide or scroll come
// in through ITrophyRoadWindowView, so it needs no pointer to the model or the presenter.
class TrophyRoadWindowView : public Engine::MonoBehaviour,
                             public ITrophyRoadWindowView,
                             public Shell::IRegisteringWindow {
public:
    static constexpr float OpenStartPosition = 0.3F;

    // The shown part of the window.
    Engine::Ref<Engine::GameObject> _window;
    Engine::Ref<InfinityTrophyRoadScrollView> _infinityTrophyRoadScrollView;
    Engine::Ref<Engine::Button> _scrollButton;
    Engine::Ref<Engine::Text> _rewardsCount;
    Engine::Ref<Engine::GameObject> _countTextHolder;
    Engine::Ref<Engine::GameObject> _seasonResetTextHolder;

    Engine::Event<void()>& OnScrollButtonClicked() override { return _onScrollButtonClicked; }
    Engine::Event<void()>& OnPointedDownEvent() override { return _onPointedDownEvent; }
    // Returns a task, so the wait can be awaited without blocking the frame.
    Engine::Task<> WaitOtherWindows() override;
    void ShowWindow() override;
    void HideWindow() override;
    void SetUnlockedRewardsCount(std::int32_t count) override;
    void PlayOpenAnimation(std::int32_t from, std::int32_t to) override;
    void ScrollTo(std::int32_t index, float speed, float delay) override;
    void SetActiveSeasonResetTime(bool value) override;
    // True in every state, so neither a scroll nor an opening animation keeps the window from
    // being hidden.
    bool CanBeHided() const override { return true; }

    // A pointer pressed on the window that no control took.
    void PointerDown() { _onPointedDownEvent.Invoke(); }
    bool IsShown() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Task<> GlideTo(std::int32_t from, std::int32_t to);
    void Tween(float to, float duration, float delay);

    Shell::IWindowAnimator* _animator = nullptr;
    // Kept as a member so that a scroll in progress can still be reached after the call that began
    // it has returned.
    std::shared_ptr<Engine::Tweener> _scrollTween;
    Engine::Event<void()> _onScrollButtonClicked;
    Engine::Event<void()> _onPointedDownEvent;
};

class TrophyRoadWindowPresenter : public Engine::MonoBehaviour,
                                  public ITrophyRoadWindowPresenter,
                                  public Engine::IInjectable {
    VT_INJECTABLE(TrophyRoadWindowPresenter);

public:
    // A claim has its own speed value, a quarter of the button's (0.1 against 0.4), and also a
    // delay, for which the button has no constant.
    static constexpr float ScrollButtonSpeed = 0.4F;
    static constexpr float ClaimScrollSpeed = 0.1F;
    static constexpr float ClaimScrollDelay = 1.0F;

    // Where a friend's info click leads beyond the unit: the friend's profile.
    struct Openers {
        // Empty until assigned. Calling an empty std::function throws std::bad_function_call, so
        // it must be set or tested before use.
        std::function<void(const std::string& userId)> ProfileWindow;
    };

    // Takes all ten collaborators by reference, so none can be left out. They are kept as
    // non-owning pointers and have to live as long as the presenter uses them.
    void Construct(ITrophyRoadWindowModel& model, ITrophyRoadWindowView& view,
                   IInfinityTrophyRoadScrollPresenter& trophyRoadScrollPresenter,
                   IInfinityTrophyRoadMapScrollPresenter& trophyRoadMapScrollPresenter,
                   ITrophyClaimPresenter& claimPresenter, IServerTimeController& serverTimeController,
                   ITimerPresenter& timerPresenter, IRemainTimePresenter& remainTimePresenter,
                   IPlayerClientDataAdapter& profileData, ILeagueInfoWindowPresenter& leagueInfoWindow);
    Openers _openers;

    void Open() override;
    void Close() override;
    std::int32_t GetFocusedItemIndex();
    // True only while the task held in _autoOpen is still running; a handle that was never given a
    // task does not count as waiting.
    bool AutoOpenWaiting() const { return _autoOpen.IsRunning(); }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> TryOpen();
    void OnItemsDataChangedHandler();
    void OnItemClaimedHandler();
    void OnSeasonEndedTimeChanged(const DateTime& endTime);
    // Reached by a press that no control took, so touching an empty part of the window resets the
    // friend panels.
    void OnPointerDownHandler() { ResetFriendPanels(); }
    void ScrollToFocusedItem();
    // The empty id names no active user. It goes through the model, the same path as a friend
    // press, so the panel state has a single entry point.
    void ResetFriendPanels() { _model->SetFriendPanalState({}); }
    void OnTimeChanged(TimeSpan remaining);
    // Once the countdown has ended there is no time left to show, so the season reset text is
    // switched off.
    void OnTimerComplete() { _view->SetActiveSeasonResetTime(false); }
    // The item is taken by value and moved on, so the claim presenter receives this shared
    // ownership without another reference count change.
    void OnClaimPressed(std::shared_ptr<ITrophyRoadItemPresenter> item) {
        _claimPresenter->ClaimReward(std::move(item));
    }
    void OnFriendPressed(const std::string& userId) { _model->SetFriendPanalState(userId); }
    void OnFriendInfoPressed(const std::string& userId);
    void OnLeaguePressed(std::int32_t number, bool tutorial);
    // One method serves both directions, so a handler added for attaching needs its counterpart
    // for detaching in the same place.
    void Subscribe(bool on);

    ITrophyRoadWindowModel* _model = nullptr;
    ITrophyRoadWindowView* _view = nullptr;
    IInfinityTrophyRoadScrollPresenter* _trophyRoadScrollPresenter = nullptr;
    IInfinityTrophyRoadMapScrollPresenter* _trophyRoadMapScrollPresenter = nullptr;
    ITrophyClaimPresenter* _claimPresenter = nullptr;
    // The season's countdown runs to its end from this clock's UTC time.
    IServerTimeController* _serverTimeController = nullptr;
    ITimerPresenter* _timerPresenter = nullptr;
    IRemainTimePresenter* _remainTimePresenter = nullptr;
    IPlayerClientDataAdapter* _profileData = nullptr;
    ILeagueInfoWindowPresenter* _leagueInfoWindow = nullptr;
    // Starts false, as a new presenter has no handlers attached yet.
    bool _subscribed = false;
    // Keeps hold of the automatic opening after it was started, which is what AutoOpenWaiting asks
    // about.
    Engine::TaskHandle _autoOpen;
};

// The door through which code outside the unit opens the window.
class TrophyRoadAccessor : public Engine::MonoBehaviour, public Engine::IInjectable {
    VT_INJECTABLE(TrophyRoadAccessor);

public:
    static TrophyRoadAccessor* Instance();
    // Stores only the address, so the window presenter must outlive its use through this accessor.
    void Construct(ITrophyRoadWindowPresenter& window) { _window = &window; }
    void Open();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    // Null until Construct has run, so there is no window to open before injection.
    ITrophyRoadWindowPresenter* _window = nullptr;
};

} // namespace VT::MainMenu
