#pragma once

#include "app/Squad.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "engine/ui/UIEvent.h"
#include "menu/shell/RegisteringPanelController.h"
#include "menu/squads/SquadEntries.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Button;
class Image;
class Text;
class Transform;
} // namespace Engine

namespace VT::Transport {
enum class SquadInviteError : std::int32_t;
}

namespace VT::MainMenuClasses::SquadsWindow {

using InvitePtr = VT::Squad::InvitePtr;

// -1 when the invitation arrives, 0 at its expiry (after it, positive).
float CalculateInviteRemaining(const SquadInviteStateModel& state, const DateTime& now);

// The received invitations as the squad state lists them, and the requests that answer them.
class SquadInviteMessageModel : public Engine::MonoBehaviour {
public:
    Engine::Event<void(const InvitePtr& invite)> OnSquadInviteAddedEvent;
    Engine::Event<void(const InvitePtr& invite)> OnSquadInviteRemovedEvent;
    Engine::Event<void()> OnSquadInvitesClearedEvent;
    Engine::Event<void()> OnSquadIsFullEvent;
    Engine::Event<void()> OnSquadNotFoundEvent;

    void AcceptInvite(const std::string& squadId);
    void DeclineInvite(const std::string& squadId);
    // Ends when the leave request has its answer, whatever it is.
    Engine::Task<> LeaveSquad();
    bool CurrentPlayerInSquad() const;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    Engine::Task<> StartUp();
    void InviteAdded(const InvitePtr& invite);
    void InviteRemoved(const InvitePtr& invite);
    void InvitesCleared();
    void AcceptFailed(Transport::SquadInviteError error, const std::string& squadId);
    // The accept failures are followed on the live registry's service.
    void FollowService();

    Engine::Ref<VT::Squad> _squad;
    Transport::SquadService* _service = nullptr;
    Engine::Ref<Engine::MonoBehaviour> _serviceRegistry;
};

// One invitation's pop-up: the inviting squad's members, a countdown, Accept and Decline.
class SquadInviteMessagePopupPresenter : public Engine::MonoBehaviour, public Shell::IRegisteringWindow {
public:
    Engine::Event<void(const std::string& squadId)> OnAcceptPressed;
    Engine::Event<void(const std::string& squadId)> OnDeclinePressed;
    std::vector<Engine::Ref<SquadPlayerPresenter>> _squadPlayers;
    Engine::Ref<Engine::Button> _acceptButton;
    Engine::Ref<Engine::Button> _declineButton;
    std::vector<Engine::Ref<Engine::Image>> _timersImage;
    // The device clock the countdown compares with.
    std::function<DateTime()> UtcNow = [] { return DateTime::UtcNow(); };

    // A profile answer that comes after the pop-up is gone finds it gone.
    ~SquadInviteMessagePopupPresenter() override { *_alive = false; }

    void Init(InvitePtr invite);
    void Open();
    void Close();
    bool IsOpen() const { return _open; }
    const InvitePtr& GetData() const { return _data; }
    std::string SquadId() const { return _data ? _data->Squad.Id : std::string(); }
    bool CanBeHided() const override { return true; }
    // The back button declines.
    void HideWindow() override { DeclinePressed(); }

protected:
    void Start() override;
    void Update() override;

private:
    void ProfilesReceived(const std::vector<ShortProfilePtr>* profiles);
    void AcceptPressed();
    void DeclinePressed();

    InvitePtr _data;
    bool _open = false;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

// A pop-up that answers the invitation it is given straight through the squad service: no leaving first, no
// toasts, and it stays until whoever showed it hides it. Its bars follow the countdown unclamped.
class SquadInviteMessagePopup : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::Button> _acceptButton;
    Engine::Ref<Engine::Button> _declineButton;
    std::vector<Engine::Ref<Engine::Image>> _timersImage;
    Engine::Ref<Engine::Text> _inviteMessageText;
    Engine::UIEvent<> _onEnableEvent;
    Engine::UIEvent<> _onDisableEvent;
    // Set before the pop-up is enabled.
    InvitePtr Invite;
    // The device clock the countdown compares with.
    std::function<DateTime()> UtcNow = [] { return DateTime::UtcNow(); };

    void SetInviteMessage(const std::string& text);
    void DisableInput();
    float CalculateInviteRemaining(const SquadInviteStateModel& state) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Accept();
    void Decline();
};

// The queue of invitation pop-ups: one per inviting squad, the oldest opened.
class SquadInviteMessagePresenter : public Engine::MonoBehaviour {
public:
    // Makes a pop-up under the holder, hidden until opened.
    std::function<SquadInviteMessagePopupPresenter*(Engine::Transform& holder)> _popupTemplate;
    Engine::Ref<Engine::Transform> _popupHolder;

    const std::vector<Engine::Ref<SquadInviteMessagePopupPresenter>>& CurrentPopups() const { return _currentPopups; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void InviteAdded(const InvitePtr& invite);
    void InviteRemoved(const InvitePtr& invite);
    void ClearInvites();
    void TryOpenPopup();
    void Dispose(SquadInviteMessagePopupPresenter& popup);
    void AcceptPressed(const std::string& squadId);
    void DeclinePressed(const std::string& squadId);
    Engine::Task<> Accept(std::string squadId);
    void SquadIsFull();
    void SquadNotFound();

    Engine::Ref<SquadInviteMessageModel> _model;
    std::vector<Engine::Ref<SquadInviteMessagePopupPresenter>> _currentPopups;
};

} // namespace VT::MainMenuClasses::SquadsWindow
