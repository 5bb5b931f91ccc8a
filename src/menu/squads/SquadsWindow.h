/*
 * Declares the squad window as three cooperating parts: a friends source, a view, and a presenter
 * that sits between them and the squad manager. Friends flow from the menu's friends controller
 * through a set of handlers into the presenter, which has methods to create, sort and count the
 * entries. Squad, matchmaking, profile and socket changes come in through the presenter's private
 * handlers, and what the player sees goes out through the view interface. Answers to dialogs
 * return as callbacks given to the view. The presenter also hosts the window's chat and exposes
 * that chat's events to listeners, and one presenter is reachable per world through a static
 * accessor.
 */
#pragma once

#include "backend/push/WebSocketConnection.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/HandlerList.h"
#include "menu/services/Friends.h"
#include "menu/shell/ITopSystemAccess.h"
#include "menu/shell/IWindowAnimator.h"
#include "menu/shell/RegisteringPanelController.h"
#include "menu/shell/home/MenuUnits.h"
#include "menu/squads/SquadEntries.h"
#include "menu/squads/SquadManager.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class Text;
class Transform;
class Tweener;
} // namespace Engine

namespace VT {
class DialogWindow;
class WebSocketClient;
namespace MainMenu {
class IGameModePopupPresenter;
class ITopSystemAccess;
} // namespace MainMenu
} // namespace VT

namespace VT::MainMenuClasses {

// The host of a chat panel: the panel on the same object only listens.
class IChatWindow {
public:
    virtual ~IChatWindow() = default;
    // Each accessor hands out a reference to the host's own event, so a listener subscribes on the
    // host directly and must not keep the reference beyond the host's life.
    virtual Engine::Event<void()>& OnCreatedNewChat() = 0;
    virtual Engine::Event<void()>& OnChatInit() = 0;
    virtual Engine::Event<void()>& OnChatDispose() = 0;
    virtual Engine::Event<void()>& OnChatOpened() = 0;
    virtual Engine::Event<void()>& OnChatClosed() = 0;
};

} // namespace VT::MainMenuClasses

namespace VT::MainMenuClasses::SquadsWindow {

// The player's friends as the squad window lists them: the game friends, then the social-network friends who
// play, with the list's changes. The friends controller answers through FriendsControllerSource.
class ISquadFriendsSource {
public:
    // Any of the three may be left empty, and a value-initialised Handlers has all of them empty.
    // Calling an empty std::function throws std::bad_function_call, so an implementation has to
    // test a handler before it calls it.
    struct Handlers {
        std::function<void(const std::vector<ShortProfilePtr>& friends)> ListReceived;
        std::function<void(const ShortProfilePtr& profile)> Added;
        std::function<void(const ShortProfilePtr& profile)> Removed;
    };
    virtual ~ISquadFriendsSource() = default;
    // Returned by value: the caller gets its own vector, which later list changes do not touch.
    // Those changes arrive through the handlers instead.
    virtual std::vector<ShortProfilePtr> FriendsList() const = 0;
    virtual std::vector<ShortProfilePtr> SocialFriends() const = 0;
    // Replaces the handlers followed; none (empty Handlers) stops following.
    virtual void Follow(Handlers handlers) = 0;
};

// The squad window's friends from the menu's friends controller.
class FriendsControllerSource : public Engine::MonoBehaviour, public ISquadFriendsSource {
public:
    std::vector<ShortProfilePtr> FriendsList() const override;
    std::vector<ShortProfilePtr> SocialFriends() const override;
    void Follow(Handlers handlers) override;

protected:
    // Following ends with the object. Passing empty Handlers also drops whatever the old handlers
    // had captured, so no notification can reach a listener through this source afterwards.
    void OnDestroy() override { Follow({}); }

private:
    void ListReceived(const std::vector<ShortProfilePtr>& friends);
    void Added(const ShortProfilePtr& profile);
    // Takes one argument more than Handlers::Removed, which carries the profile alone. Listeners
    // therefore learn that a friend is gone but not which side ended the friendship.
    void Removed(const ShortProfilePtr& profile, WhoBrokeFriendship who);

    Handlers _handlers;
    Engine::Ref<Engine::MonoBehaviour> _followed;
};

// The states exclude one another, since SetViewState takes a single value. SquadsWindowView has
// one BoolEvent field for each of them, so a new state needs a matching event there.
enum class SquadsWindowViewState : std::int32_t {
    StartMatch = 0,
    CancelMatch = 1,
    WaitingForPlayers = 2,
    MatchFound = 3
};

// The presenter holds the screen through this interface only, which keeps engine widgets out of
// its logic. The methods return nothing except CreateFriendView, so a player's choice can come
// back only through the callbacks passed in.
class ISquadsWindowView {
public:
    virtual ~ISquadsWindowView() = default;
    virtual void Show(bool playSound) = 0;
    virtual void Hide() = 0;
    virtual void TryHideLeaveSquadWindow() = 0;
    virtual void SetCurrentPlayerAvatar(std::int32_t avatarId) = 0;
    // The call gives back no answer; the choice is reported by one callback or the other. Whatever
    // the two capture must still be valid when the player finally presses a button.
    virtual void ShowLeaveSquadWindow(std::function<void()> onLeave, std::function<void()> onCancel) = 0;
    virtual void ShowKickPlayerWindow(const ShortProfilePtr& member, std::function<void()> onKick) = 0;
    virtual void ShowKickedFromSquadWindow(const std::string& leaderNickname) = 0;
    virtual void ShowConnectBlockWindow() = 0;
    // The force-start callback receives a bool, unlike the plain confirmations of the leave and
    // kick dialogs, so the handler must accept that value as well.
    virtual void ShowBadConnectionWindow(std::function<void(bool)> onForceStart, std::function<void()> onCancel) = 0;
    virtual void ShowSquadRemovedMessage() = 0;
    virtual void ShowCreateErrorMessage() = 0;
    virtual void ShowLeaveErrorMessage() = 0;
    virtual void ShowInviteSentMessage() = 0;
    virtual void ShowSquadIsFullMessage() = 0;
    virtual void OpenProfileWindow(const ShortProfilePtr& profile) = 0;
    // Gives a raw pointer, while the presenter stores its entries as Engine::Ref. Entries are
    // given back through DestroyFriendView, which takes a reference and so must never be handed a
    // dereferenced null.
    virtual FriendPresenter* CreateFriendView(const ShortProfilePtr& profile) = 0;
    virtual void DestroyFriendView(FriendPresenter& entry) = 0;
    virtual void SetViewState(SquadsWindowViewState state) = 0;
    virtual void SetWaitingText(bool leaderIsReady) = 0;
    virtual void RemoveTeamBattleNotifications() = 0;
    virtual void SetActiveShowDeckBtn(bool value) = 0;
    virtual void SetActiveCardsCategory(bool value) = 0;
    // A pointer rather than a reference, so the signature admits null as well as an empty list. An
    // implementation has to check for null before it reads the ids.
    virtual void UpdateCardsCategoryView(const std::vector<std::string>* cardIds) = 0;
    virtual void UpdateOnlineFriendsCount(std::int32_t count) = 0;
    virtual void SetButtonsPanelInteractable(bool value) = 0;
    virtual void SetCreatingSquadAnination(bool value) = 0;
    virtual void SelectFriends() = 0;
    virtual void SelectChat() = 0;
    virtual void SetReadyText(bool alone) = 0;
    virtual void ClearFriendItems() = 0;
};

// The squad window's screen: shows what the presenter gives it, and every dialog and toast of the window.
class SquadsWindowView : public Engine::MonoBehaviour, public ISquadsWindowView {
public:
    struct SquadsWindowPanel {
        Engine::Ref<Engine::CanvasGroup> PanelCanvasGroup;
        Engine::Ref<Engine::GameObject> SelectedTabObject;
    };

    Engine::Ref<Engine::Button> _leaveButton;
    Engine::Ref<Engine::Text> _creatingSquadText;
    Engine::Ref<Engine::Text> _windowTitle;
    SquadsWindowPanel _friendsPanel;
    SquadsWindowPanel _chatPanel;
    Engine::Ref<Engine::Image> _playerAvatarImage;
    // Makes one friend entry under the holder.
    std::function<FriendPresenter*(Engine::Transform& holder)> _friendTemplate;
    Engine::Ref<Engine::Transform> _friendsHolder;
    // Several labels can show the same online count, so an update has to go through the whole
    // vector and not just its first element.
    std::vector<Engine::Ref<Engine::Text>> _onlineFriendsCountText;
    Engine::Ref<Engine::CanvasGroup> _buttonsHolder;
    Engine::Ref<Engine::GameObject> _notTeamView;
    Engine::Ref<Engine::GameObject> _cardsCategoryView;
    Engine::Ref<Engine::Text> _damageSummText, _controlSummText, _sustainSummText, _mobilitySummText;
    Engine::Ref<Engine::GameObject> _deckView;
    Engine::Ref<Engine::GameObject> _statsView;
    Engine::Ref<Engine::GameObject> _readyText, _startMatchText;
    Engine::Ref<Engine::GameObject> _waitingForPlayersText, _waitingForLeaderText;
    BoolEvent _startMatch, _cancelMatch, _waitingForPlayers, _matchFound;

    void Show(bool playSound) override;
    void Hide() override;
    void TryHideLeaveSquadWindow() override;
    void SetCurrentPlayerAvatar(std::int32_t avatarId) override;
    void ShowLeaveSquadWindow(std::function<void()> onLeave, std::function<void()> onCancel) override;
    void ShowKickPlayerWindow(const ShortProfilePtr& member, std::function<void()> onKick) override;
    void ShowKickedFromSquadWindow(const std::string& leaderNickname) override;
    void ShowConnectBlockWindow() override;
    void ShowBadConnectionWindow(std::function<void(bool)> onForceStart, std::function<void()> onCancel) override;
    void ShowSquadRemovedMessage() override;
    void ShowCreateErrorMessage() override;
    void ShowLeaveErrorMessage() override;
    void ShowInviteSentMessage() override;
    void ShowSquadIsFullMessage() override;
    void OpenProfileWindow(const ShortProfilePtr& profile) override;
    FriendPresenter* CreateFriendView(const ShortProfilePtr& profile) override;
    void DestroyFriendView(FriendPresenter& entry) override;
    void SetViewState(SquadsWindowViewState state) override;
    void SetWaitingText(bool leaderIsReady) override;
    void RemoveTeamBattleNotifications() override;
    void SetActiveShowDeckBtn(bool value) override;
    void SetActiveCardsCategory(bool value) override;
    void UpdateCardsCategoryView(const std::vector<std::string>* cardIds) override;
    void UpdateOnlineFriendsCount(std::int32_t count) override;
    void SetButtonsPanelInteractable(bool value) override;
    void SetCreatingSquadAnination(bool value) override;
    void SelectFriends() override;
    void SelectChat() override;
    void SetReadyText(bool alone) override;
    void ClearFriendItems() override;

protected:
    void Awake() override;

private:
    void StopCreatingAnimation();

    Shell::IWindowAnimator* _animator = nullptr;
    // The leave dialog is the only one with a field here, because TryHideLeaveSquadWindow must be
    // able to reach it after it was shown.
    Engine::Ref<DialogWindow> _leaveSquadDialogWindow;
    std::shared_ptr<Engine::Tweener> _creatingTextTween;
};

// Drives the squad window: opens and closes it, keeps the member slots in step with the squad, lists the
// friends in order with their statuses, turns the ready, not-ready, leave, kick and invite buttons into squad
// requests, follows the team search, and tells the window's chat when the squad's chat begins and ends.
class SquadsWindowPresenter : public Engine::MonoBehaviour,
                              public IChatWindow,
                              public Shell::IRegisteringWindow,
                              public Shell::ISquadsWindowPresenter,
                              public Engine::IInjectable {
    VT_INJECTABLE(SquadsWindowPresenter);

public:
    // Resolves the current world's slot and then its Ref to a raw pointer. Check the result before
    // use and look it up again later instead of storing it, since a raw pointer does not follow
    // the presenter's lifetime.
    static SquadsWindowPresenter* Instance() { return _instance->Get(); }

    // The friends come from the list source beside it.
    void Construct(MainMenu::Squad::Presenter::ISquadManagerPresenter& manager,
                   MainMenu::ITopSystemAccess& topSystemAccess, MainMenu::IGameModePopupPresenter& gameModePopup);
    // The member slots, in place order.
    std::vector<Engine::Ref<SquadPlayerPresenter>> _squadPlayers;

    Engine::Event<void()>& OnCreatedNewChat() override { return _onCreatedNewChat; }
    Engine::Event<void()>& OnChatInit() override { return _onChatInit; }
    Engine::Event<void()>& OnChatDispose() override { return _onChatDispose; }
    Engine::Event<void()>& OnChatOpened() override { return _onChatOpened; }
    Engine::Event<void()>& OnChatClosed() override { return _onChatClosed; }
    // The shell may always hide this window, whatever the squad or the search is doing. HideWindow
    // takes the same path as the close button, so Close must cope with being called in any state.
    bool CanBeHided() const override { return true; }
    void HideWindow() override { Close(); }
    void Open(bool playSound) override;
    Engine::Event<void()>& OnReadyButtonPressed() override { return _onReadyButtonPressed; }

    bool Opened() const { return _opened; }
    // Not the flag that IntentionallyLeftFromSquad() sets: that method writes the private
    // _forceExitFromSquad. This one is public and can be written from outside the class.
    bool IntentionallyLeft = false;
    bool ConnectionError = false;
    // These two concern the window itself and are separate from the chat events returned by
    // OnChatOpened and OnChatClosed.
    Engine::Event<void()> OnOpened;
    Engine::Event<void()> OnClosed;

    void Close();
    void TryShowLeaveSquadWindow(std::function<void()> onCanceled);
    void CloseFromButton() { Close(); }
    void LeaveSquadFromButton();
    void ReadyButtonPressed();
    void NotReadyButtonPressed();
    void ShowDeckButtonPressed();
    void SelectFriends();
    void SelectChat();

    // The friend entries in display order.
    const std::vector<Engine::Ref<FriendPresenter>>& Friends() const { return _friends; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    using ISquadsWindowModel = Model::SquadsWindowClasses::ISquadsWindowModel;

    // Both squads come as pointers, so either side can be null: null then a squad reads as
    // joining, a squad then null as leaving. Test each one before reading it.
    void SquadChanged(const SquadModel* oldSquad, const SquadModel* newSquad);
    // Works on user ids alone; names, avatars and other profile data come through the separate
    // profile handlers below. A slot can thus be assigned before its profile is known.
    void UpdateSlots(const std::vector<std::string>& players, const std::vector<std::string>& ready,
                     const std::string& leaderId);
    void MatchmakingStateChanged(MatchmakingState state);
    void ShortProfilesReceived(const MainMenu::Squad::Model::ShortProfiles& profiles);
    void SquadProfilesReceived(const MainMenu::Squad::Model::SquadProfiles& profiles);
    void OwnCardSet();
    void OwnAvatarChanged(std::int32_t avatarId);
    void OwnNicknameChanged(const std::string& nickname);
    // This and the next two handlers have exactly the signatures of ISquadFriendsSource::Handlers,
    // so they can be bound to it without adapting arguments.
    void FriendsListReceived(const std::vector<ShortProfilePtr>& friends);
    void FriendAdded(const ShortProfilePtr& profile);
    void FriendRemoved(const ShortProfilePtr& profile);
    FriendPresenter* CreateFriend(const ShortProfilePtr& profile);
    // Looks up by user id rather than by profile pointer, so two profile objects for the same
    // friend lead to the same entry.
    void RemoveFriendEntry(const std::string& userId);
    void StatusReceived(PlayerStatus status, const std::string& playerId);
    void SortFriends();
    void UpdateOnlineCount();
    void BecomeReady();
    void Leave();
    void KickPressed(const ShortProfilePtr& member);
    void AvatarPressed(const ShortProfilePtr& member);
    void InvitePressed(const std::string& userId);
    void RecommendPressed(const std::string& nickname, const std::string& userId, std::int64_t rating);
    void IntentionallyLeftFromSquad() { _forceExitFromSquad = true; }
    void SquadMemberInvited();
    void SocketStateChanged(WebSocketClientState oldState, WebSocketClientState newState);

    // An inline static gives one definition however many sources include this header, and PerWorld
    // keeps a separate Ref for each world, so presenters of different worlds do not replace one
    // another.
    static inline Engine::PerWorld<Engine::Ref<SquadsWindowPresenter>> _instance;
    MainMenu::Squad::Presenter::ISquadManagerPresenter* _manager = nullptr;
    // Stands beside the interface pointer above because a raw pointer cannot tell that its object
    // was destroyed, while a Ref to the owning behaviour can be tested.
    Engine::Ref<Engine::MonoBehaviour> _managerOwner;
    MainMenu::ITopSystemAccess* _topSystemAccess = nullptr;
    MainMenu::IGameModePopupPresenter* _gameModePopupPresenter = nullptr;
    ISquadFriendsSource* _friendsSource = nullptr;
    // The push channel whose state the buttons follow, while it lives.
    Engine::Ref<WebSocketClient> _socket;
    ISquadsWindowView* _view = nullptr;
    ISquadsWindowModel* _model = nullptr;
    std::vector<Engine::Ref<FriendPresenter>> _friends;
    bool _searching = false;
    bool _matchFound = false;
    bool _showDeck = false;
    // Ranks a status for ordering. Online and Invited both weigh 6, so inviting an online friend
    // does not change that friend's rank; the two playing statuses tie at 2, and nothing weighs 5.
    // Ties need another rule to settle them. The map is const, so operator[] will not compile: use
    // find, or at, which throws for a status that is not listed.
    const std::map<PlayerStatus, std::int32_t> _statusWeight{
        {PlayerStatus::Online, 6},  {PlayerStatus::Invited, 6},    {PlayerStatus::Searching, 4},
        {PlayerStatus::InSquad, 3}, {PlayerStatus::PlayingFFA, 2}, {PlayerStatus::PlayingTeam, 2},
        {PlayerStatus::Offline, 1}, {PlayerStatus::Unknown, 0}};
    bool _opened = false;
    bool _wired = false;
    Engine::Event<void()> _onCreatedNewChat, _onChatInit, _onChatDispose, _onChatOpened, _onChatClosed;
    Engine::Event<void()> _onReadyButtonPressed;
    bool _forceExitFromSquad = false;
    // A callback that may outlive the presenter can copy this pointer and read the flag without
    // touching the presenter itself. A copy keeps the bool in existence, so the value must be set
    // to false on destruction for such a check to work; a weak_ptr would simply expire.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

} // namespace VT::MainMenuClasses::SquadsWindow
