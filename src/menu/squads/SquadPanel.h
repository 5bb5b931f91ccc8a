/*
 * Splits the panel into models that hold data, views that hold widgets, and presenters that join
 * the two. Presses travel upward: a slot's view raises an event without arguments, the slot's
 * presenter raises one that carries a string, and the panel's presenter has a handler taking a
 * user id. Profiles travel downward from the squad manager through the panel's presenter to a
 * slot, in two separate deliveries that a slot has to hold until it has both. The parts meet
 * through injected interfaces, with the three slot presenters told apart by string ids, so
 * Construct has to run before a presenter has anything to work with.
 */
#pragma once

// The main menu's squad panel: the player's hero alone on the squad stage, or every member's hero side by side
// with the member's name, level, leader mark and readiness or presence, following the menu's squad manager.

#include "app/Squad.h"
#include "data/messages/ChatTypeHelper.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/di/Inject.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskScheduler.h"
#include "engine/ui/UIEvent.h"
#include "menu/customization/podium/PodiumViewers.h"
#include "menu/squads/SquadManager.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Button;
class CanvasGroup;
class Sprite;
class Text;
} // namespace Engine

namespace VT {
class IPlayerClientDataAdapter;
class ProfileModel;
enum class MatchmakingState : std::int32_t;
namespace Models {
class ProfileCustomizationModel;
}
namespace MainMenu {
class IGameModePopupPresenter;
class IMatchmakingSystem;
} // namespace MainMenu
namespace Shell {
class ICustomizationWindowPresenter;
}
namespace MainMenu::Podium::Presenter {
class IPodiumPresenter;
}
} // namespace VT

namespace VT::MainMenu::Squad {

// What the panel shows for a random choice.
inline constexpr std::string_view RandomSkinShown = "skin_01_03_01";
inline constexpr std::string_view RandomWeaponShown = "weapon_035";

} // namespace VT::MainMenu::Squad

namespace VT::MainMenu::Squad::Model {

// What the panel needs to know about the local player. The events are returned by reference, so a
// listener attaches to the model's own event and must not outlive it with a kept reference.
class ISquadPanelModel {
public:
    virtual ~ISquadPanelModel() = default;
    virtual Engine::Event<void(const std::string&)>& OnSkinIdChanged() = 0;
    virtual Engine::Event<void(const std::string&)>& OnWeaponIdChanged() = 0;
    virtual Engine::Event<void(std::int32_t)>& OnAvatarChanged() = 0;
    virtual Engine::Event<void(const std::string&)>& OnNicknameChanged() = 0;
    // The getters return the value at the time of the call, which serves a caller that needs the
    // skin before a change has been raised. The string is a copy, so it stays valid if the player
    // changes skin afterwards.
    virtual std::string GetPlayerSkinId() = 0;
    virtual std::string GetPlayerWeaponId() = 0;
    virtual bool IsCurrentPlayer(const std::string& userId) = 0;
};

// The player's own hero and name, re-raised as they change.
class SquadPanelModel : public Engine::MonoBehaviour, public ISquadPanelModel, public Engine::IInjectable {
    VT_INJECTABLE(SquadPanelModel);

public:
    void Construct(IPlayerClientDataAdapter& playerClientDataAdapter);

    Engine::Event<void(const std::string&)>& OnSkinIdChanged() override { return _onSkinIdChanged; }
    Engine::Event<void(const std::string&)>& OnWeaponIdChanged() override { return _onWeaponIdChanged; }
    Engine::Event<void(std::int32_t)>& OnAvatarChanged() override { return _onAvatarChanged; }
    Engine::Event<void(const std::string&)>& OnNicknameChanged() override { return _onNicknameChanged; }
    std::string GetPlayerSkinId() override;
    std::string GetPlayerWeaponId() override;
    bool IsCurrentPlayer(const std::string& userId) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    // A task, so the work may finish after Start has already returned. Code that runs in between,
    // OnDestroy included, has to allow for handlers that are not attached yet.
    Engine::Task<> Subscribe();
    void Follow(const std::shared_ptr<Models::ProfileCustomizationModel>& customization);
    // Receives both objects because the whole customization can be swapped, not just a value
    // inside it. Handlers attached to the old object would otherwise go on reporting a hero the
    // player no longer has.
    void CustomizationReplaced(std::shared_ptr<Models::ProfileCustomizationModel> oldValue,
                               std::shared_ptr<Models::ProfileCustomizationModel> newValue);
    // The profile side reports an old and a new value, while the public event passes a single
    // string. The same narrowing applies to the weapon, avatar and nickname handlers below.
    void SkinIdChanged(std::string oldValue, std::string newValue);
    void WeaponIdChanged(std::string oldValue, std::string newValue);
    void AvatarIdChanged(std::int32_t oldValue, std::int32_t newValue);
    void NicknameChanged(std::string oldValue, std::string newValue);

    // Null until injection and not owned here, so the adapter has to outlive this component.
    IPlayerClientDataAdapter* _playerClientDataAdapter = nullptr;
    std::shared_ptr<ProfileModel> _profile;
    bool _subscribed = false;
    // A share in the customization being followed. It keeps that object alive even after the
    // profile lets go of it, so handlers can still be taken off it.
    std::shared_ptr<Models::ProfileCustomizationModel> _customization;
    Engine::Event<void(const std::string&)> _onSkinIdChanged;
    Engine::Event<void(const std::string&)> _onWeaponIdChanged;
    Engine::Event<void(std::int32_t)> _onAvatarChanged;
    Engine::Event<void(const std::string&)> _onNicknameChanged;
};

// The two SetData overloads differ by pointer type alone. A bare nullptr fits both and does not
// compile, so an empty profile has to be passed as a typed empty shared_ptr.
class ISquadCharacterModel {
public:
    virtual ~ISquadCharacterModel() = default;
    virtual void SetData(std::shared_ptr<ShortProfileModel> data) = 0;
    virtual void SetData(std::shared_ptr<SquadPlayerProfileModel> data) = 0;
    // Returns a reference to the slot's own pointer, which may be empty and which changes with the
    // next SetData. Copy the shared_ptr to keep the profile beyond that.
    virtual const std::shared_ptr<ShortProfileModel>& GetShortData() const = 0;
    virtual const std::shared_ptr<SquadPlayerProfileModel>& GetSquadPlayerData() const = 0;
    virtual std::string GetNickname() const = 0;
    virtual std::int32_t GetLevel() const = 0;
    virtual std::shared_ptr<Engine::Sprite> GetAvatar() const = 0;
    virtual std::int64_t GetRating() const = 0;
    virtual std::int32_t GetLeagueNumber() const = 0;
    virtual std::int32_t GetLeagueStageId() const = 0;
    // Optional, unlike the nickname or the level, because a slot can lack a skin to show. Test it
    // before use; an absent skin is a different answer from an empty id.
    virtual std::optional<std::string> GetSkinId() const = 0;
    virtual std::optional<std::string> GetWeaponId() const = 0;
    // The id of the member the slot is meant for, held apart from the profiles, so a slot can be
    // assigned before data about its member has arrived.
    virtual void SetAwaitingProfileId(std::string userId) = 0;
    virtual const std::string& GetAwaitingProfileId() const = 0;
    virtual void SetIndex(int index) = 0;
    virtual int GetIndex() const = 0;
    virtual void Clear() = 0;
    virtual bool HasData() const = 0;
};

// One member's slot: the member it waits for, the podium figure it shows them on, and their profiles.
class SquadCharacterModel : public Engine::MonoBehaviour, public ISquadCharacterModel {
public:
    // Replaces this half and leaves the other alone. When a slot passes to another member, the two
    // halves can therefore belong to different people until both are replaced or dropped.
    void SetData(std::shared_ptr<ShortProfileModel> data) override { _shortData = std::move(data); }
    void SetData(std::shared_ptr<SquadPlayerProfileModel> data) override { _squadPlayerdata = std::move(data); }
    const std::shared_ptr<ShortProfileModel>& GetShortData() const override { return _shortData; }
    const std::shared_ptr<SquadPlayerProfileModel>& GetSquadPlayerData() const override { return _squadPlayerdata; }
    std::string GetNickname() const override;
    std::int32_t GetLevel() const override;
    std::shared_ptr<Engine::Sprite> GetAvatar() const override;
    std::int64_t GetRating() const override;
    std::int32_t GetLeagueNumber() const override;
    std::int32_t GetLeagueStageId() const override;
    std::optional<std::string> GetSkinId() const override;
    std::optional<std::string> GetWeaponId() const override;
    void SetAwaitingProfileId(std::string userId) override { _awaitingProfileId = std::move(userId); }
    // Returns a reference to the slot's own string, empty when no member is awaited. A later
    // SetAwaitingProfileId changes what the reference shows, so copy the id if it must survive
    // that.
    const std::string& GetAwaitingProfileId() const override { return _awaitingProfileId; }
    void SetIndex(int index) override { _index = index; }
    int GetIndex() const override { return _index; }
    void Clear() override;
    // One profile is enough for true: with the short profile set and the squad profile still null,
    // this returns true. Code that needs both has to test the two getters instead.
    bool HasData() const override { return _shortData || _squadPlayerdata; }

private:
    std::shared_ptr<ShortProfileModel> _shortData;
    std::shared_ptr<SquadPlayerProfileModel> _squadPlayerdata;
    std::string _awaitingProfileId;
    // Starts at -1, which is no valid position, so a slot that has not been placed can be told
    // from the one on figure 0.
    int _index = -1;
};

} // namespace VT::MainMenu::Squad::Model

namespace VT::MainMenu::Squad::View {

class ISquadCharacterView {
public:
    virtual ~ISquadCharacterView() = default;
    // Carries no id because the view holds texts and widgets, not the member. The slot's presenter
    // listens to it and raises its own event with a string.
    virtual Engine::Event<void()>& OnCharacterPressedEvent() = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void SetButtonInteractable(bool interactable) = 0;
    // Separate from Show and Hide, because the status line has its own canvas group inside the
    // view and can fade while the name plate stays.
    virtual void SetStatusAlpha(float alpha) = 0;
    virtual void SetNickname(const std::string& nickname) = 0;
    virtual void SetLevel(std::int32_t level) = 0;
    virtual void SetLeader(bool leader) = 0;
    virtual void SetStatusText(const std::string& text) = 0;
};

// A member's name plate and status line under their hero, and the tap area over the hero.
class SquadCharacterView : public Engine::MonoBehaviour, public ISquadCharacterView {
public:
    // The widgets are public because the code that builds the panel fills them in after adding the
    // component. A Ref can be empty, so read it through Get() where the widget may be missing or
    // gone.
    Engine::Ref<Engine::Button> _button;
    Engine::Ref<Engine::CanvasGroup> _content;
    Engine::Ref<Engine::CanvasGroup> _statusContent;
    Engine::Ref<Engine::Text> _playerNameText;
    Engine::Ref<Engine::Text> _playerLevelText;
    Engine::Ref<Engine::Text> _statusText;
    // Raised with the leader flag rather than tied to one object, so the leader mark is whatever
    // listens. With no listener, SetLeader has no visible effect.
    Engine::UIEvent<bool> _leaderContent;

    Engine::Event<void()>& OnCharacterPressedEvent() override { return _onCharacterPressed; }
    void Show() override;
    void Hide() override;
    void SetButtonInteractable(bool interactable) override;
    void SetStatusAlpha(float alpha) override;
    void SetNickname(const std::string& nickname) override;
    void SetLevel(std::int32_t level) override;
    void SetLeader(bool leader) override;
    void SetStatusText(const std::string& text) override;

protected:
    // The tap area is set after the view is added.
    void Start() override;

private:
    void SetShown(bool shown);

    Engine::Event<void()> _onCharacterPressed;
};

class ISquadPanelView {
public:
    virtual ~ISquadPanelView() = default;
    virtual Engine::Event<void()>& OnCharacterButtonPressedEvent() = 0;
    virtual void OpenProfileWindow(const std::string& userId) = 0;
    virtual void SetActiveCharacterButton(bool active) = 0;
};

class SquadPanelView : public Engine::MonoBehaviour, public ISquadPanelView {
public:
    Engine::Ref<Engine::Button> _characterButton;
    Engine::UIEvent<bool> _onChangeSetActive;
    // Opens a user's profile window; set where the profile windows are added.
    std::function<void(const std::string& userId)> OpenProfile;

    Engine::Event<void()>& OnCharacterButtonPressedEvent() override { return _onCharacterButtonPressed; }
    // OpenProfile starts out empty, and calling an empty std::function throws
    // std::bad_function_call. The hook has to be set, or tested, before it is called.
    void OpenProfileWindow(const std::string& userId) override;
    // Passes the flag on and touches no widget itself. The listeners attached at assembly do the
    // showing and hiding.
    void SetActiveCharacterButton(bool active) override { _onChangeSetActive.Invoke(active); }

protected:
    void Start() override;

private:
    Engine::Event<void()> _onCharacterButtonPressed;
};

} // namespace VT::MainMenu::Squad::View

namespace VT::MainMenu::Squad::Presenter {

using Podium::LiveFace;

// Kept apart from the member's PlayerStatus: a slot holds one value of each at the same time,
// since a member can be online and still not ready.
enum class SquadCharacterState : std::int32_t { Empty = 0, NotReady = 1, Ready = 2 };

// One slot as the panel sees it. The panel hands over data and flags through this interface and
// does not reach the slot's view or model itself.
class ISquadCharacterPresenter {
public:
    virtual ~ISquadCharacterPresenter() = default;
    virtual Engine::Event<void(const std::string&)>& OnCharacterPressedEvent() = 0;
    // The two profiles arrive separately and in no promised order, so neither overload may assume
    // that the other has been called.
    virtual void SetData(std::shared_ptr<ShortProfileModel> data) = 0;
    virtual void SetData(std::shared_ptr<SquadPlayerProfileModel> data) = 0;
    virtual void PlayAnimation() = 0;
    virtual void SetSkin(const std::string& skinId) = 0;
    virtual void SetNickname(const std::string& nickname) = 0;
    virtual void SetLeader(bool leader) = 0;
    virtual void Clear() = 0;
    virtual void SetAwaitingProfileId(std::string userId) = 0;
    virtual const std::string& GetAwaitingProfileId() const = 0;
    virtual void SetIndex(int index) = 0;
    virtual void SetState(SquadCharacterState state) = 0;
    virtual void SetPlayerStatus(Model::PlayerStatus status) = 0;
};

// Puts one member on their podium figure once both of their profiles have come, and keeps the status line.
class SquadCharacterPresenter : public Engine::MonoBehaviour,
                                public ISquadCharacterPresenter,
                                public Engine::IInjectable {
    VT_INJECTABLE(SquadCharacterPresenter);

public:
    // Starts hidden and listening to the view's tap.
    void Construct(View::ISquadCharacterView& view, Model::ISquadCharacterModel& model,
                   Engine::Named<Podium::Presenter::IPodiumPresenter, "Squad"> podium);

    Engine::Event<void(const std::string&)>& OnCharacterPressedEvent() override { return _onCharacterPressed; }
    void SetData(std::shared_ptr<ShortProfileModel> data) override;
    void SetData(std::shared_ptr<SquadPlayerProfileModel> data) override;
    void PlayAnimation() override;
    void SetSkin(const std::string& skinId) override;
    void SetNickname(const std::string& nickname) override;
    void SetLeader(bool leader) override;
    void Clear() override;
    void SetAwaitingProfileId(std::string userId) override;
    const std::string& GetAwaitingProfileId() const override;
    void SetIndex(int index) override;
    void SetState(SquadCharacterState state) override;
    void SetPlayerStatus(Model::PlayerStatus status) override;

protected:
    void OnDestroy() override;

private:
    // Takes no arguments and works from what the model holds, so it can be tried after either
    // delivery. If the short profile comes first, that attempt finds the squad profile missing and
    // the slot stays as it is; the second delivery completes the pair.
    void TryShow();
    // Works from the stored state and status together. Both setters lead to the same line of text,
    // so a change in one must not lose what the other last said.
    void RefreshStatus();
    void Pressed();

    LiveFace<View::ISquadCharacterView> _view;
    LiveFace<Model::ISquadCharacterModel> _model;
    LiveFace<Podium::Presenter::IPodiumPresenter> _podium;
    // Until something is reported, the slot counts as online and not ready. The starting state is
    // NotReady and not Empty, although Empty is the zero value.
    Model::PlayerStatus _currentStatus = Model::PlayerStatus::Online;
    SquadCharacterState _currentState = SquadCharacterState::NotReady;
    Engine::Event<void(const std::string&)> _onCharacterPressed;
};

// Has no operations because the panel is driven by the events it listens to. The interface exists
// so that a container can bind the panel.
class ISquadPanelPresenter {
public:
    virtual ~ISquadPanelPresenter() = default;
};

// Follows the squad onto the podium: the solo hero, or each member on the figure of their place in the squad.
class SquadPanelPresenter : public Engine::MonoBehaviour, public ISquadPanelPresenter, public Engine::IInjectable {
    VT_INJECTABLE(SquadPanelPresenter);

public:
    // The three slots share one interface, so the id in the Named type is what tells them apart.
    // These strings must match the ids used in SquadUnitInstaller::InstallBindings; a change on
    // one side leaves that slot unresolved. The podium is likewise asked for by its "Squad" id.
    void Construct(Model::ISquadPanelModel& model, View::ISquadPanelView& view,
                   Engine::Named<ISquadCharacterPresenter, "SquadCharacterPresenter_0"> squadCharacter_0,
                   Engine::Named<ISquadCharacterPresenter, "SquadCharacterPresenter_1"> squadCharacter_1,
                   Engine::Named<ISquadCharacterPresenter, "SquadCharacterPresenter_2"> squadCharacter_2,
                   ISquadManagerPresenter& manager, Engine::Named<Podium::Presenter::IPodiumPresenter, "Squad"> podium,
                   IGameModePopupPresenter& gameModePresenter,
                   VT::Shell::ICustomizationWindowPresenter& customizationWindowPresenter);
    // The play area's matchmaking, which no container binds yet: set at assembly, before the panel is injected.
    void SetMatchmakingSystem(IMatchmakingSystem& matchmakingSystem) { _pendingMatchmaking = &matchmakingSystem; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    // One method attaches and detaches, chosen by the flag, which keeps the two lists of handlers
    // together. A handler added for true needs its counterpart for false.
    void Listen(bool on);
    Engine::Task<> StartUp();
    Engine::Task<> PlayMatchSearchStartedOnSquad();
    void SoloMode();
    void SquadMode();
    // The squads come as plain pointers, so either side can be null, and they carry no ownership.
    // Do not keep them after the call.
    void SquadChanged(const SquadModel* oldSquad, const SquadModel* newSquad);
    void ShortProfilesReceived(const Model::ShortProfiles& profiles);
    void ProfilesReceived(const Model::SquadProfiles& profiles);
    // Names a user and not a place, so the slot has to be found by comparing the id with the one
    // each slot awaits.
    void StatusReceived(Model::PlayerStatus status, const std::string& userId);
    void OwnSkinChanged(const std::string& skinId);
    void OwnNicknameChanged(const std::string& nickname);
    void CharacterPressed(const std::string& userId);
    void OpenCustomizationWindow();
    void MatchmakingStateChanged(MatchmakingState oldState, MatchmakingState newState);
    bool InTeamMode();
    // Returns a pointer because there may be no slot for the local player, for instance outside a
    // squad. Check it before use.
    ISquadCharacterPresenter* PlayerSlot();

    LiveFace<Model::ISquadPanelModel> _model;
    LiveFace<View::ISquadPanelView> _view;
    LiveFace<ISquadCharacterPresenter> _squadCharacter_0;
    LiveFace<ISquadCharacterPresenter> _squadCharacter_1;
    LiveFace<ISquadCharacterPresenter> _squadCharacter_2;
    LiveFace<ISquadManagerPresenter> _manager;
    LiveFace<Podium::Presenter::IPodiumPresenter> _podium;
    LiveFace<IGameModePopupPresenter> _gameModePresenter;
    LiveFace<VT::Shell::ICustomizationWindowPresenter> _customizationWindowPresenter;
    LiveFace<IMatchmakingSystem> _matchmakingSystem;
    // The slots as a list, so that code can go by place in the squad instead of naming the three
    // fields. The order matters: entry 1 stands for the slot bound as SquadCharacterPresenter_1.
    std::vector<LiveFace<ISquadCharacterPresenter>> _squadCharacters;
    // Filled by SetMatchmakingSystem and null if assembly does not call it. Setting it stores the
    // pointer and attaches no handler, which is why it has to be there before injection.
    IMatchmakingSystem* _pendingMatchmaking = nullptr;
    bool _isSquad = false;
    // Start and OnDestroy are called by the engine and can reach a component that was not
    // injected. This flag lets them tell the two cases apart.
    bool _constructed = false;
};

} // namespace VT::MainMenu::Squad::Presenter

namespace VT::MainMenu {

// Adds the panel's parts to the home screen's hero, after the squad unit, the podiums and the customization
// window it opens; without the squad manager or the squad stage nothing is added.
void AddSquadPanel(Engine::GameObject& menuCanvas);

} // namespace VT::MainMenu
