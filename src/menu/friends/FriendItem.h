/*
 * Declares a friend row as small presenters that hold state and views that touch widgets, joined
 * through interfaces so neither side names the other's class. SetItemData on the row presenter is
 * where a record and its list section come in; the category-aware button presenter and the plain
 * record handlers take the same shared record from there. Presses travel the other way: a view
 * raises an event, and the presenter listening to it decides what happens. Construct has to run
 * before any data is set, because the collaborator pointers start out null. Records and services
 * can outlive a row, so handlers have to be detached both on rebinding and on destruction.
 */
#pragma once

// One row of the friends list: the friend's widgets, the status or last-seen line, the Facebook name, the
// squad invite and recommend buttons, and the action button that gifts the friend or invites them into the
// squad. Rows are recycled, so every part leaves its previous record before it binds the next.

#include "app/Squad.h"
#include "core/observables/ReadOnlyObservable.h"
#include "core/util/DateTime.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/di/Inject.h"
#include "engine/math/Color.h"
#include "engine/reflect/HandlerList.h"
#include "menu/friends/FriendGifts.h"
#include "menu/friends/FriendOnlineService.h"
#include "menu/friends/FriendServices.h"
#include "menu/friends/ProfileItems.h"
#include "menu/league/play/PlayInterfaces.h"
#include "menu/services/SquadService.h"
#include "menu/shell/home/ItemPresenter.h"
#include "menu/shell/home/MenuUnits.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
// Forward declarations are enough here because these types appear only inside Ref, shared_ptr or
// reference parameters. Code that calls their members needs the full headers.
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
} // namespace Engine

namespace VT {
namespace DataContainers {
class FriendItemViewData;
}
namespace Transport {
class ChatService;
} // namespace Transport
} // namespace VT

namespace VT::MainMenu::Friend {

enum class FriendOnlineItemCategory : std::int32_t { Online = 0, AllFriends = 1 };

using FriendData = std::shared_ptr<IFriendItemData>;
using FriendItemHandler = Shell::IItemHandler<FriendData>;
using FriendItemPresenter = Shell::IItemPresenter<FriendData>;

class IFriendOnlineItemPresenter {
public:
    virtual ~IFriendOnlineItemPresenter() = default;
    virtual void SetItemData(FriendOnlineItemCategory category, const FriendData& record) = 0;
};

class IFriendItemButtonPresenter {
public:
    virtual ~IFriendItemButtonPresenter() = default;
    // Takes the record first and the category second, the reverse of SetItemData. The two types do
    // not convert into each other, so a swapped call fails to compile.
    virtual void SetData(const FriendData& record, FriendOnlineItemCategory category) = 0;
};

class IFriendItemStatusView {
public:
    virtual ~IFriendItemStatusView() = default;
    virtual void SetStatus(PlayerStatus status) = 0;
};

class IFriendItemLastSeenView {
public:
    virtual ~IFriendItemLastSeenView() = default;
    // Ends the refreshing without supplying a new time, so a row can stop the age text when its
    // friend no longer has a last-seen time to show.
    virtual void Unsubscribe() = 0;
    // lastSeen: server UTC.
    virtual void SetTime(const DateTime& lastSeen) = 0;
};

class IFriendItemFacebookView {
public:
    virtual ~IFriendItemFacebookView() = default;
    virtual void ShowIcon(bool show) = 0;
    virtual void SetName(const std::string& name) = 0;
    virtual void ShowName(bool show) = 0;
    virtual void MoveItems(bool hasFacebook) = 0;
};

class IFriendItemSquadInviteView {
public:
    virtual ~IFriendItemSquadInviteView() = default;
    virtual Engine::Event<void()>& OnInviteButtonClicked() = 0;
    virtual Engine::Event<void()>& OnRecommendButtonClicked() = 0;
    // Blocking and hiding are separate pairs of calls. A recycled row can arrive with either state
    // left over from the previous friend, so a bind has to settle both instead of assuming a fresh
    // button.
    virtual void BlockInviteButton() = 0;
    virtual void UnblockInviteButton() = 0;
    virtual void ShowInvitedMessage() = 0;
    virtual void HideInviteButton() = 0;
    virtual void ShowInviteButton() = 0;
    virtual void BlockRecommendButton() = 0;
    virtual void UnblockRecommendButton() = 0;
    virtual void HideRecommendButton() = 0;
    virtual void ShowRecommendButton() = 0;
};

class IFriendItemButtonView {
public:
    virtual ~IFriendItemButtonView() = default;
    virtual Engine::Event<void()>& OnAvatarClicked() = 0;
    virtual Engine::Event<void()>& OnButtonClicked() = 0;
    // All three flags are plain bools, so the compiler cannot catch a swapped order. For example
    // (true, false, false) means the friend can be invited, is not in the squad and has not been
    // sent a gift.
    virtual void SetButtonSprite(bool canInviteToSquad, bool inSquad, bool isFriendGiftSent) = 0;
    virtual void ShowInvitationWarning() = 0;
    virtual void ShowCooldownWarning() = 0;
    virtual void ShowGiftSent(std::int32_t goldAmount) = 0;
    virtual void ShowSendGiftButton() = 0;
    virtual void SetButtonInteractable(bool interactable) = 0;
};

// The squad service as the rows read it: whichever is live when asked, refusing invitations while there is
// none, so a row holds no pointer into the registry.
class SquadServiceAccess final : public Transport::ISquadService {
public:
    // This class declares no fields, so it keeps no list of handlers that it could replay on a
    // service that goes live later.
    void AddOnInviteAccepting(InviteAcceptingHandler handler) override;
    void RemoveOnInviteAccepting(const InviteAcceptingHandler& handler) override;
    std::shared_ptr<AsyncOperation<bool>> InvitePlayer(const std::string& playerId,
                                                       SquadParamActionDelegate callback) override;
    bool CanInvitePlayer(const std::string& friendId) const override;
    bool CanRecommendPlayer(const std::string& friendId) const override;
    std::shared_ptr<AsyncOperation<bool>> ChangeReadiness(bool isReady, std::int32_t balanceVersion,
                                                          std::function<void(bool success)> callback) override;
    bool LeaderOfSquad() const override;
    bool CurrentSquadHasSpace() const override;
    bool Is3x3AllowedForPlayer(const std::string& userId) const override;
};

// The row's entry point: binds the record to the row's widgets, status line, button and record handlers.
class FriendOnlineItemPresenter : public Engine::MonoBehaviour,
                                  public IFriendOnlineItemPresenter,
                                  public Engine::IInjectable {
    VT_INJECTABLE(FriendOnlineItemPresenter);

public:
    // The collaborators arrive as references, so none may be null, while the fields that match
    // them are plain pointers that own nothing. Each collaborator therefore has to outlive this
    // presenter's use of it.
    void Construct(Shell::IItemPresenter<ShortProfileModel>& profilePresenter,
                   IProfileItemLeagueView& profileItemLeagueView, IFriendItemLastSeenView& lastSeenView,
                   IFriendItemStatusView& statusView, IFriendItemButtonPresenter& buttonPresenter,
                   FriendItemPresenter& friendItemPresenter);

    // The category is not kept in this class; it matters only for the length of the call. The
    // button presenter stores its own copy for events that come later.
    void SetItemData(FriendOnlineItemCategory category, const FriendData& record) override;
    // Returns a reference to the row's own pointer, null before the first bind. Rebinding changes
    // what that reference shows, so copy the shared_ptr to hold on to one particular record.
    const FriendData& Data() const { return _data; }

protected:
    // The record is shared and may live on after the row, so a handler left on it would call into
    // a destroyed object.
    void OnDestroy() override;

private:
    void StatusChanged(PlayerStatus oldValue, PlayerStatus newValue);
    void TopRankChanged(std::int32_t oldValue, std::int32_t newValue);
    // Has to run while _data still points at the old record: once _data is overwritten, the
    // previous record can no longer be reached from here to detach from it. On the first bind
    // _data is null and there is nothing to leave.
    void Leave();

    Shell::IItemPresenter<ShortProfileModel>* _profilePresenter = nullptr;
    IProfileItemLeagueView* _profileItemLeagueView = nullptr;
    IFriendItemLastSeenView* _lastSeenView = nullptr;
    IFriendItemStatusView* _statusView = nullptr;
    IFriendItemButtonPresenter* _buttonPresenter = nullptr;
    FriendItemPresenter* _friendItemPresenter = nullptr;
    // Shared ownership keeps the record alive while it is bound, even if the list drops it in the
    // meantime.
    FriendData _data;
};

// Follows the bound record's status into the status view.
class FriendItemStatusPresenter : public Engine::MonoBehaviour, public FriendItemHandler, public Engine::IInjectable {
    VT_INJECTABLE(FriendItemStatusPresenter);

public:
    void Construct(IFriendItemStatusView& friendItemStatusView) { _friendItemStatusView = &friendItemStatusView; }
    // Handlers of this kind receive the record alone, so behaviour that depends on the list
    // section cannot live here; that is why the button has an interface of its own.
    void SetData(const FriendData& record) override;

protected:
    void OnDestroy() override;

private:
    void StatusChanged(PlayerStatus oldValue, PlayerStatus newValue);

    IFriendItemStatusView* _friendItemStatusView = nullptr;
    FriendData _data;
};

// A status as text and colour, from the friend view data; Unknown, Offline and anything else show nothing.
struct FriendStatusLook {
    Engine::Color32 Color;
    std::string TextKey;
    // Static, so it can be called without a view or a widget: the status and the view data both
    // come in as arguments.
    static FriendStatusLook Of(PlayerStatus status, const DataContainers::FriendItemViewData& data);
};

class FriendItemStatusView : public Engine::MonoBehaviour, public IFriendItemStatusView {
public:
    Engine::Ref<Engine::Text> _statusText;
    std::shared_ptr<const DataContainers::FriendItemViewData> _friendItemViewData;

    void SetStatus(PlayerStatus status) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // Sends the same status through SetStatus again so the text is rebuilt in the new language.
    // This relies on SetStatus recording its argument in _lastPlayerStatus, and on it not
    // returning early when the status is unchanged. If Online was the last status, this call
    // passes Online a second time and must still redraw.
    void LanguageChanged() { SetStatus(_lastPlayerStatus); }

    // Unknown shows nothing, so a language change before the first SetStatus leaves the line
    // blank.
    PlayerStatus _lastPlayerStatus = PlayerStatus::Unknown;
    // Kept as a field so the same delegate can be used for adding and for removing. It is bound to
    // this object, so it must be off the language event before the view is destroyed.
    Engine::Delegate<void()> _onLanguageChange{this, &FriendItemStatusView::LanguageChanged};
};

// "Offline" and how long ago the friend was seen, refreshed by the server clock's minute tick.
class FriendItemLastSeenView : public Engine::MonoBehaviour, public IFriendItemLastSeenView {
public:
    Engine::Ref<Engine::Text> _timeText;
    std::shared_ptr<const DataContainers::FriendItemViewData> _friendItemViewData;

    void Unsubscribe() override;
    void SetTime(const DateTime& lastSeen) override;
    // The text for a friend seen `elapsed` ago: the offline caption over the lower-cased age; a last-seen time
    // after now counts as no time at all.
    static std::string Text(const std::string& offlineText, TimeSpan elapsed);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // Matches the minute tick's signature, so the tick itself supplies the current time. The age
    // is that time less _lastSeen: seen at 12:02 with a tick at 12:05 gives three minutes.
    void Render(DateTime now);
    // The language event carries no time, so it cannot be bound to Render directly; the current
    // time has to be obtained separately.
    void LanguageChanged();

    DateTime _lastSeen;
    // Tells whether the minute tick is attached. SetTime can run many times on a recycled row, and
    // the flag lets it avoid a second subscription and lets Unsubscribe be called when there is
    // none.
    bool _subscribed = false;
    Engine::Delegate<void(DateTime)> _onMinute{this, &FriendItemLastSeenView::Render};
    Engine::Delegate<void()> _onLanguageChange{this, &FriendItemLastSeenView::LanguageChanged};
};

// The Facebook icon and name of a row, and the row's layout with or without them.
class FriendItemFacebookView : public Engine::MonoBehaviour, public IFriendItemFacebookView {
public:
    struct ItemPosition {
        Engine::Ref<Engine::RectTransform> Item;
        Engine::Vector2 AnchorsMin;
        Engine::Vector2 AnchorsMax;
    };
    Engine::Ref<Engine::GameObject> _icon;
    Engine::Ref<Engine::Text> _nameText;
    // The two lists are alternative layouts, and each entry names its own item, so they need not
    // agree in order. An item that moves has to appear in both, otherwise nothing records where to
    // put it back.
    std::vector<ItemPosition> _normalPositions;
    std::vector<ItemPosition> _facebookPositions;

    void ShowIcon(bool show) override;
    void SetName(const std::string& name) override;
    void ShowName(bool show) override;
    void MoveItems(bool hasFacebook) override;
};

class FriendItemFacebookPresenter : public Engine::MonoBehaviour, public FriendItemHandler, public Engine::IInjectable {
    VT_INJECTABLE(FriendItemFacebookPresenter);

public:
    bool _moveItems = false;

    void Construct(IFriendItemFacebookView& friendItemFacebookView) {
        _friendItemFacebookView = &friendItemFacebookView;
    }
    void SetData(const FriendData& record) override;

protected:
    void OnDestroy() override;

private:
    void FacebookChanged(FacebookIdentity oldValue, FacebookIdentity newValue);

    IFriendItemFacebookView* _friendItemFacebookView = nullptr;
    FriendData _data;
    // Belongs to the bound record, so it has to be worked out again on each bind; a stale true
    // would give the next friend the wrong layout.
    bool _hasFacebook = false;
};

// The invite button for a squad leader (or a player without a squad), the recommend button for a member.
class FriendItemSquadInvitePresenter : public Engine::MonoBehaviour,
                                       public FriendItemHandler,
                                       public Engine::IInjectable {
    VT_INJECTABLE(FriendItemSquadInvitePresenter);

public:
    // The rating from which a friend may be asked into a team battle.
    static constexpr std::int64_t MinRealRating = 300;

    void Construct(IFriendItemSquadInviteView& friendItemSquadInviteView, Transport::ISquadService& squadService,
                   ISquad& squad);
    void SetData(const FriendData& record) override;

protected:
    void OnDestroy() override;

private:
    void StatusChanged(PlayerStatus oldValue, PlayerStatus newValue);
    void InvitePressed();
    void RecommendPressed();
    void Leave();

    IFriendItemSquadInviteView* _friendItemSquadInviteView = nullptr;
    Transport::ISquadService* _squadService = nullptr;
    ISquad* _squad = nullptr;
    FriendData _data;
    // InvitePlayer takes a callback that may run after this presenter is gone. A callback can hold
    // on to this token and consult it before touching the presenter. The initialiser runs once per
    // presenter, not once per record, so being alive does not by itself prove that the row still
    // shows the same friend.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

class FriendItemSquadInviteView : public Engine::MonoBehaviour, public IFriendItemSquadInviteView {
public:
    std::string _inviteLocKey = "UI_BATTLE_INVITE_TXT_SENT";
    std::string _warningSource = "FriendsWindow";
    Engine::Ref<Engine::Button> _inviteButton;
    Engine::Ref<Engine::Button> _recommendButton;

    // Hands out the view's own event, so listeners subscribe to the very object that InviteClicked
    // invokes. The reference is valid only as long as the view.
    Engine::Event<void()>& OnInviteButtonClicked() override { return _onInviteButtonClicked; }
    Engine::Event<void()>& OnRecommendButtonClicked() override { return _onRecommendButtonClicked; }
    void BlockInviteButton() override;
    void UnblockInviteButton() override;
    void ShowInvitedMessage() override;
    void HideInviteButton() override;
    void ShowInviteButton() override;
    void BlockRecommendButton() override;
    void UnblockRecommendButton() override;
    void HideRecommendButton() override;
    void ShowRecommendButton() override;
    // Only forwards the press. Whether an invitation may go out is left to whoever listens to the
    // event.
    void InviteClicked() { _onInviteButtonClicked.Invoke(); }
    void RecommendClicked() { _onRecommendButtonClicked.Invoke(); }

private:
    Engine::Event<void()> _onInviteButtonClicked;
    Engine::Event<void()> _onRecommendButtonClicked;
};

// The row's action: a gift to the friend, or, in the online section in team mode, an invitation into the
// squad the player leads.
class FriendItemButtonPresenter : public Engine::MonoBehaviour,
                                  public IFriendItemButtonPresenter,
                                  public Engine::IInjectable {
    VT_INJECTABLE(FriendItemButtonPresenter);

public:
    void Construct(ISquad& squadInstance, Transport::ISquadService& squadService, IFriendGiftSender& giftService,
                   IFriendItemButtonView& view, Shell::IProfileWindowManager& profileWindowManager,
                   IGameModePopupPresenter& gameModePopupPresenter);

    // The category has to be stored along with the record, because later squad, gift and game mode
    // events do not carry it and the button still depends on it.
    void SetData(const FriendData& record, FriendOnlineItemCategory category) override;
    // Chooses between the row's two actions. A row in the AllFriends section gets false whatever
    // the game mode, so its button stays a gift button.
    bool InviteToSquadMode() const;

protected:
    void OnDestroy() override;

private:
    // Takes no arguments and so works from the stored fields and services. A handler has to store
    // its new value first and call this afterwards, or the button is drawn from the old state.
    void UpdateButton();
    void ButtonPressed();
    void AvatarPressed();
    // The sender is not tied to one row, so receiverId has to be compared with _userId. A gift to
    // friend 42 must leave the row of friend 17 alone.
    void GiftSendingStarted(const std::string& receiverId, std::int32_t size);
    void GiftSendingFailed(const std::string& receiverId, std::int32_t size);
    // Neither cooldown handler is given a receiver, so a row cannot filter these events by friend
    // as it can the sending ones.
    void GiftIsInCooldown();
    void GiftCooldownReseted();
    // Plain pointers allow either side to be null, so check each before reading it. They carry no
    // ownership and should not be kept after the call.
    void SquadChanged(const SquadModel* oldSquad, const SquadModel* newSquad);
    // The mode is one of the inputs to InviteToSquadMode, so a change can turn a gift button into
    // an invite button, or back, with no new record bound.
    void GameModeChanged(std::int32_t mode);

    ISquad* _squadInstance = nullptr;
    Transport::ISquadService* _squadService = nullptr;
    IFriendGiftSender* _giftService = nullptr;
    IFriendItemButtonView* _view = nullptr;
    Shell::IProfileWindowManager* _profileWindowManager = nullptr;
    IGameModePopupPresenter* _gameModePopupPresenter = nullptr;
    PlayerStatus _status = PlayerStatus::Unknown;
    FriendOnlineItemCategory _itemCategory = FriendOnlineItemCategory::Online;
    std::string _userId;
    FriendData _data;
    // Serves the same purpose as the token in FriendItemSquadInvitePresenter: an invitation can
    // finish after this row has been destroyed.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

class FriendItemButtonView : public Engine::MonoBehaviour, public IFriendItemButtonView {
public:
    static constexpr const char* WarningSource = "FriendsWindow";
    // The trailing space is part of the string, so an amount appended directly after it stands
    // clear of the icon.
    static constexpr const char* CoinIconTag = "<sprite=\"atlass_coin\" index=1> ";

    Engine::Ref<Engine::Button> _button;
    Engine::Ref<Engine::GameObject> _inviteGroup;
    Engine::Ref<Engine::GameObject> _giftGroup;
    Engine::Ref<Engine::GameObject> _checkmark;
    Engine::Ref<Engine::Image> _inviteToSquadImage;
    Engine::Ref<Engine::Image> _giftBgImage;
    Engine::Ref<Engine::Image> _giftIconImage;
    Engine::Color32 _disabledColor{255, 255, 255, 255};

    Engine::Event<void()>& OnAvatarClicked() override { return _onAvatarClicked; }
    Engine::Event<void()>& OnButtonClicked() override { return _onButtonClicked; }
    void SetButtonSprite(bool canInviteToSquad, bool inSquad, bool isFriendGiftSent) override;
    void ShowInvitationWarning() override;
    void ShowCooldownWarning() override;
    void ShowGiftSent(std::int32_t goldAmount) override;
    void ShowSendGiftButton() override;
    void SetButtonInteractable(bool interactable) override;
    // The gift-sent toast's text for that much gold.
    static std::string GiftSentText(std::int32_t goldAmount);
    // The avatar has an event separate from the action button's, so pressing it can never send a
    // gift or an invitation through _onButtonClicked.
    void AvatarClicked() { _onAvatarClicked.Invoke(); }
    void ButtonClicked() { _onButtonClicked.Invoke(); }

private:
    Engine::Event<void()> _onAvatarClicked;
    Engine::Event<void()> _onButtonClicked;
};

class IFriendItemPlaceView {
public:
    virtual ~IFriendItemPlaceView() = default;
    // value: zero-based.
    virtual void SetPlace(std::int32_t value) = 0;
};

// A place badge: the icon for the winning places, the place number always.
class FriendOnlinePlaceView : public Engine::MonoBehaviour, public IFriendItemPlaceView {
public:
    Engine::Ref<Engine::Text> _placeText;
    Engine::Ref<Engine::Image> _placeIcon;
    std::shared_ptr<const DataContainers::FriendItemViewData> _friendItemDataView;
    // Compared with a zero-based place, so the default of 3 covers values 0, 1 and 2; value 3 is
    // the first without an icon.
    std::int32_t _winningPlacesAmount = 3;

    // Has to switch the icon off as well as on: a badge reused for value 7 after value 1 would
    // otherwise keep the winner's icon.
    void SetPlace(std::int32_t value) override;
};

} // namespace VT::MainMenu::Friend
