#pragma once

#include "app/Squad.h"
#include "data/messages/ChatTypeHelper.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/di/Inject.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskScheduler.h"
#include "menu/league/play/PlayInterfaces.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace VT {
class IPlayerService;
class ServiceManager;
class ShortProfileModel;
class SquadPlayerProfileModel;
} // namespace VT

namespace VT::MainMenu::Squad::Model {

using DataContainers::PlayerStatus;
using ShortProfiles = std::vector<std::shared_ptr<ShortProfileModel>>;
using SquadProfiles = std::vector<std::shared_ptr<SquadPlayerProfileModel>>;

class ISquadManagerModel {
public:
    virtual ~ISquadManagerModel() = default;
    virtual Engine::Event<void(const SquadModel* oldSquad, const SquadModel* newSquad)>& OnCurrentSquadChanged() = 0;
    virtual Engine::Event<void(PlayerStatus status, const std::string& playerId)>& OnPlayerStatusReceived() = 0;
    virtual void Initialize() = 0;
    virtual const SquadModel* GetCurrentSquad() const = 0;
    virtual bool IsCanPlayInTeamBattle() const = 0;
    virtual bool CurrentPlayerIsReady() const = 0;
    virtual bool CurrentPlayerIsAlone() const = 0;
    virtual void GetPlayersShortProfile(std::function<void(const ShortProfiles&)> callback) = 0;
    // Runs until stopped: the members' squad profiles, then 30 s, again.
    virtual Engine::Task<> GetPlayersProfile(std::function<void(const SquadProfiles&)> callback) = 0;
    virtual void CreateSquad(std::function<void()> onFailed) = 0;
    virtual void LeaveSquad(std::function<void()> onFailed) = 0;
    virtual void ChangeReadiness(bool ready) = 0;
    virtual void GetPlayersStatuses(const std::vector<std::string>& playerIds) = 0;
};

// The menu's view of the player's squad: the squad state's changes re-raised, the members' profiles and online
// statuses fetched, and the squad requests sent.
class SquadManagerModel : public Engine::MonoBehaviour, public ISquadManagerModel {
public:
    static constexpr float ProfilesPollSeconds = 30.0F;

    Engine::Event<void(const SquadModel*, const SquadModel*)>& OnCurrentSquadChanged() override {
        return _onCurrentSquadChanged;
    }
    Engine::Event<void(PlayerStatus, const std::string&)>& OnPlayerStatusReceived() override {
        return _onPlayerStatusReceived;
    }
    // Follows the squad state (raising one change from none to the present squad) and the status pushes.
    void Initialize() override;
    const SquadModel* GetCurrentSquad() const override;
    bool IsCanPlayInTeamBattle() const override;
    bool CurrentPlayerIsReady() const override;
    bool CurrentPlayerIsAlone() const override;
    // The other members' short profiles, then the player's own; without other members only the own one, at once.
    void GetPlayersShortProfile(std::function<void(const ShortProfiles&)> callback) override;
    Engine::Task<> GetPlayersProfile(std::function<void(const SquadProfiles&)> callback) override;
    void CreateSquad(std::function<void()> onFailed) override;
    void LeaveSquad(std::function<void()> onFailed) override;
    void ChangeReadiness(bool ready) override;
    void GetPlayersStatuses(const std::vector<std::string>& playerIds) override;

protected:
    void OnDestroy() override;

private:
    void SquadChanged(const SquadModel* oldSquad, const SquadModel* newSquad);
    void StatusReceived(PlayerStatus status, const std::string& playerId);
    std::vector<std::string> OtherPlayers() const;

    Engine::Event<void(const SquadModel*, const SquadModel*)> _onCurrentSquadChanged;
    Engine::Event<void(PlayerStatus, const std::string&)> _onPlayerStatusReceived;
    Engine::Ref<VT::Squad> _squad;
    // The status service the push handler went on; it lives as long as its registry.
    IPlayerService* _statusPushes = nullptr;
    Engine::Ref<ServiceManager> _statusRegistry;
    // Reused by every polling cycle.
    SquadProfiles _polled;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

} // namespace VT::MainMenu::Squad::Model

namespace VT::MainMenu::Squad::Presenter {

// The menu's one follower of the squad, to which the squad window and the main-menu squad panel listen.
class ISquadManagerPresenter {
public:
    virtual ~ISquadManagerPresenter() = default;
    virtual Engine::Event<void(const SquadModel* oldSquad, const SquadModel* newSquad)>&
    OnCurrentSquadChangedEvent() = 0;
    virtual Engine::Event<void(const Model::ShortProfiles& profiles)>& OnPlayersShortProfileReceivedEvent() = 0;
    virtual Engine::Event<void(const Model::SquadProfiles& profiles)>& OnPlayersProfileReceivedEvent() = 0;
    virtual Engine::Event<void(Model::PlayerStatus status, const std::string& userId)>&
    OnPlayersStatusReceivedEvent() = 0;
    // The player chose another mode than team battles while in a squad.
    virtual Engine::Event<void()>& OnIntentionallyLeftFromSquad() = 0;
    virtual void Run() = 0;
};

// Ties the play mode to squad membership (a squad switches to team battles, another mode leaves the squad) and
// keeps the members' profiles coming: short profiles when the squad forms or grows, squad profiles every 30 s.
class SquadManagerPresenter : public Engine::MonoBehaviour, public ISquadManagerPresenter, public Engine::IInjectable {
    VT_INJECTABLE(SquadManagerPresenter);

public:
    // The model is the one on the manager's own object.
    void Construct(Model::ISquadManagerModel& model, IGameModePopupPresenter& gameModePopup);

    Engine::Event<void(const SquadModel*, const SquadModel*)>& OnCurrentSquadChangedEvent() override {
        return _onCurrentSquadChanged;
    }
    Engine::Event<void(const Model::ShortProfiles&)>& OnPlayersShortProfileReceivedEvent() override {
        return _onPlayersShortProfileReceived;
    }
    Engine::Event<void(const Model::SquadProfiles&)>& OnPlayersProfileReceivedEvent() override {
        return _onPlayersProfileReceived;
    }
    Engine::Event<void(Model::PlayerStatus, const std::string&)>& OnPlayersStatusReceivedEvent() override {
        return _onPlayersStatusReceived;
    }
    Engine::Event<void()>& OnIntentionallyLeftFromSquad() override { return _onIntentionallyLeftFromSquad; }
    void Run() override;

    static constexpr std::int32_t TeamMode = 1;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> StartUp();
    void SquadChanged(const SquadModel* oldSquad, const SquadModel* newSquad);
    void StatusReceived(Model::PlayerStatus status, const std::string& playerId);
    void ShortProfilesReceived(const Model::ShortProfiles& profiles);
    void ProfilesPolled(const Model::SquadProfiles& profiles);
    void GameModeChanged(std::int32_t mode);
    void ForceExitFromSquad();
    void RequestShortProfiles();
    void StartPolling();
    void StopPolling();

    Model::ISquadManagerModel* _model = nullptr;
    Engine::Ref<Engine::MonoBehaviour> _modelOwner;
    IGameModePopupPresenter* _gameModePopupPresenter = nullptr;
    Engine::Ref<Engine::MonoBehaviour> _popupOwner;
    Engine::TaskHandle _polling;
    bool _pollingRuns = false;
    bool _running = false;
    Engine::Event<void(const SquadModel*, const SquadModel*)> _onCurrentSquadChanged;
    Engine::Event<void(const Model::ShortProfiles&)> _onPlayersShortProfileReceived;
    Engine::Event<void(const Model::SquadProfiles&)> _onPlayersProfileReceived;
    Engine::Event<void(Model::PlayerStatus, const std::string&)> _onPlayersStatusReceived;
    Engine::Event<void()> _onIntentionallyLeftFromSquad;
    bool _forceExitFromSquad = false;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

} // namespace VT::MainMenu::Squad::Presenter
