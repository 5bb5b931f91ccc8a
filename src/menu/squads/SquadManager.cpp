/*
 * Follows the player's squad for the menu in two layers. The model turns squad state and service
 * answers into events, and sends the squad requests. The presenter listens to the model, passes
 * its events on to the windows, and keeps the play mode in step with squad membership. A squad
 * change travels from the squad state through the model to the presenter, which then asks the
 * model for profiles and, once they arrive, for statuses. The presenter must subscribe before the
 * model is initialized, because initialization raises the first change. Answers arrive later, so
 * each layer holds a shared alive flag that its callbacks test before touching the object.
 */
#include "menu/squads/SquadManager.h"

#include "app/Application.h"
#include "backend/client/ServiceManager.h"
#include "core/commands/YieldUtils.h"
#include "engine/tasks/WaitUntil.h"
#include "menu/league/play/PlayInterfaces.h"
#include "menu/services/SquadService.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/model/ShortProfileModel.h"
#include "profile/model/SquadPlayerProfileModel.h"
#include "profile/service/PlayerService.h"
#include "profile/service/ProfileService.h"

#include <algorithm>
#include <utility>

namespace VT::MainMenu::Squad::Model {

namespace {

// Sent with the create and readiness requests; 0 when the application or its matchmaking data is
// absent.
std::int32_t CurrentBalanceVersion() {
    const ApplicationSingleton* application = ApplicationSingleton::Instance();
    const VT::Matchmaking* matchmaking = application ? application->Matchmaking() : nullptr;
    return matchmaking ? matchmaking->BalanceVersion : 0;
}

std::string OwnUserId() {
    const std::shared_ptr<ProfileModel> profile = VT::Profile::Current();
    return profile ? profile->UserId : std::string();
}

// Does nothing on success or when no callback was given, so callers may pass nullptr.
void RunIfFailed(std::function<void()> onFailed, bool success) {
    if (!success && onFailed) {
        onFailed();
    }
}

} // namespace

void SquadManagerModel::Initialize() {
    _squad = VT::Squad::Instance();
    if (VT::Squad* squad = _squad.Get()) {
        squad->AddOnCurrentSquadChanged({this, &SquadManagerModel::SquadChanged});
    }
    // _squad has to be set by now, since GetCurrentSquad reads it. This is raised without a squad
    // too, as null to null, and lets listeners pick up a squad that existed before they
    // subscribed.
    _onCurrentSquadChanged.Invoke(nullptr, GetCurrentSquad());
    if (VT::PlayerService* players = ServiceManager::GetService<VT::PlayerService>().Get()) {
        // The registry is kept along with the raw service pointer so that OnDestroy can tell
        // whether the pointer may still be used.
        _statusRegistry = ServiceManager::Instance();
        _statusPushes = players;
        players->AddOnPlayerStatusReceived({this, &SquadManagerModel::StatusReceived});
    }
}

void SquadManagerModel::OnDestroy() {
    *_alive = false;
    if (VT::Squad* squad = _squad.Get()) {
        squad->RemoveOnCurrentSquadChanged({this, &SquadManagerModel::SquadChanged});
    }
    if (_statusRegistry.Get() && _statusPushes) {
        _statusPushes->RemoveOnPlayerStatusReceived({this, &SquadManagerModel::StatusReceived});
    }
    _statusPushes = nullptr;
}

void SquadManagerModel::SquadChanged(const SquadModel* oldSquad, const SquadModel* newSquad) {
    _onCurrentSquadChanged.Invoke(oldSquad, newSquad);
}

void SquadManagerModel::StatusReceived(PlayerStatus status, const std::string& playerId) {
    _onPlayerStatusReceived.Invoke(status, playerId);
}

const SquadModel* SquadManagerModel::GetCurrentSquad() const {
    const VT::Squad* squad = _squad.Get();
    return squad ? squad->CurrentSquad() : nullptr;
}

bool SquadManagerModel::IsCanPlayInTeamBattle() const {
    const std::shared_ptr<ProfileModel> profile = VT::Profile::Current();
    return profile && profile->TeamBattleUnlocked().Value();
}

bool SquadManagerModel::CurrentPlayerIsReady() const {
    const SquadModel* squad = GetCurrentSquad();
    return squad &&
           std::find(squad->ReadyPlayers.begin(), squad->ReadyPlayers.end(), OwnUserId()) != squad->ReadyPlayers.end();
}

// A pending invitation counts as company: one player with one invited gives false, and so does
// having no squad.
bool SquadManagerModel::CurrentPlayerIsAlone() const {
    const SquadModel* squad = GetCurrentSquad();
    return squad && squad->Players.size() == 1 && squad->InvitedPlayers.empty();
}

// Empty without a squad or with a single member. With players A, B and C, where B is the own id,
// it gives A and C in squad order; if the own id is not listed, the whole list comes back.
std::vector<std::string> SquadManagerModel::OtherPlayers() const {
    const SquadModel* squad = GetCurrentSquad();
    if (!squad || squad->Players.size() <= 1) {
        return {};
    }
    std::vector<std::string> ids = squad->Players;
    if (const auto own = std::find(ids.begin(), ids.end(), OwnUserId()); own != ids.end()) {
        ids.erase(own);
    }
    return ids;
}

void SquadManagerModel::GetPlayersShortProfile(std::function<void(const ShortProfiles&)> callback) {
    const std::shared_ptr<ProfileModel> own = VT::Profile::Current();
    // Holds the profile by shared pointer and converts it only when called, so the short profile
    // shows its values at the time of the answer. Without a profile a default one stands in.
    const auto ownShort = [own] {
        return own ? std::make_shared<ShortProfileModel>(ShortProfileModel::FromProfileModel(*own))
                   : std::make_shared<ShortProfileModel>();
    };
    const SquadModel* squad = GetCurrentSquad();
    ProfileService* profiles = ServiceManager::GetService<ProfileService>().Get();
    if (!squad || squad->Players.size() <= 1 || !profiles) {
        // This path calls back before the method returns, while the request below answers later;
        // callers must cope with both.
        callback(ShortProfiles{ownShort()});
        return;
    }
    profiles->GetShortProfiles(OtherPlayers(), [alive = _alive, ownShort, callback = std::move(callback)](
                                                   bool success, const IProfileService::ShortProfileList& received) {
        // A failed request ends silently: the callback is not called at all.
        if (!*alive || !success) {
            return;
        }
        ShortProfiles list = received ? *received : ShortProfiles{};
        list.push_back(ownShort());
        callback(list);
    });
}

Engine::Task<> SquadManagerModel::GetPlayersProfile(std::function<void(const SquadProfiles&)> callback) {
    for (;;) {
        // The members are read afresh each round, so joins and departures are picked up without
        // restarting the loop. A round with nobody else or no service just waits for the next one.
        const std::vector<std::string> ids = OtherPlayers();
        ProfileService* profiles = ServiceManager::GetService<ProfileService>().Get();
        if (!ids.empty() && profiles) {
            // Shared with the request's callback, which sets it before the code after the await
            // reads it.
            auto succeeded = std::make_shared<bool>(false);
            auto request = profiles->GetSquadPlayerProfiles(
                ids, [succeeded](bool success, const ProfileService::SquadProfileList&) { *succeeded = success; });
            co_await *request;
            const ProfileService::SquadProfileList& received = request->Data();
            if (*succeeded) {
                // Cleared only after a success, so a failed round keeps the previous list and
                // calls nobody. The callback gets a reference to this reused list, so a listener
                // that needs it beyond the next round must copy it.
                _polled.clear();
                _polled.insert(_polled.end(), received.begin(), received.end());
                if (auto own = SquadPlayerProfileModel::FromProfileModel(VT::Profile::Current())) {
                    _polled.push_back(std::move(own));
                }
                callback(_polled);
            }
        }
        co_await YieldUtils::WaitForSeconds(ProfilesPollSeconds);
    }
}

void SquadManagerModel::CreateSquad(std::function<void()> onFailed) {
    if (Transport::SquadService* service = Transport::SquadService::Live()) {
        service->CreateSquad(CurrentBalanceVersion(),
                             [onFailed = std::move(onFailed)](bool success) { RunIfFailed(onFailed, success); });
    } else {
        // Without a live service the failure is reported at once, inside this call.
        RunIfFailed(std::move(onFailed), false);
    }
}

void SquadManagerModel::LeaveSquad(std::function<void()> onFailed) {
    if (Transport::SquadService* service = Transport::SquadService::Live()) {
        service->LeaveSquad([onFailed = std::move(onFailed)](bool success) { RunIfFailed(onFailed, success); });
    } else {
        RunIfFailed(std::move(onFailed), false);
    }
}

// Without a live service the change is dropped, and with one its result is not reported back.
void SquadManagerModel::ChangeReadiness(bool ready) {
    if (Transport::SquadService* service = Transport::SquadService::Live()) {
        service->ChangeReadiness(ready, CurrentBalanceVersion(), nullptr);
    }
}

void SquadManagerModel::GetPlayersStatuses(const std::vector<std::string>& playerIds) {
    VT::PlayerService* players = ServiceManager::GetService<VT::PlayerService>().Get();
    if (!players) {
        return;
    }
    players->GetPlayerStatuses(playerIds,
                               [alive = _alive, self = this](bool success, const IPlayerService::StatusMap& statuses) {
                                   if (!success || !*alive) {
                                       return;
                                   }
                                   // Requested statuses go out one by one through the same event
                                   // as pushed ones, so listeners need a single handler. The map
                                   // is keyed by player id, while the event takes the status
                                   // first.
                                   for (const auto& [id, status] : statuses) {
                                       self->_onPlayerStatusReceived.Invoke(status, id);
                                   }
                               });
}

} // namespace VT::MainMenu::Squad::Model

namespace VT::MainMenu::Squad::Presenter {

void SquadManagerPresenter::Construct(Model::ISquadManagerModel& model, IGameModePopupPresenter& gameModePopup) {
    _model = &model;
    // The interfaces carry no lifetime, so the object behind each is also held as a Ref and tested
    // before the raw pointer is used. A model that is not a MonoBehaviour yields a null owner, and
    // StartUp would then not initialize it.
    _modelOwner = dynamic_cast<Engine::MonoBehaviour*>(&model);
    _gameModePopupPresenter = &gameModePopup;
    _popupOwner = dynamic_cast<Engine::MonoBehaviour*>(&gameModePopup);
}

void SquadManagerPresenter::Start() {
    StartCoroutine(StartUp());
}

Engine::Task<> SquadManagerPresenter::StartUp() {
    // Subscribing comes before the waits, so that the change raised by Initialize finds its
    // handlers in place.
    Run();
    Engine::WaitUntil profileReady([] { return VT::Profile::Instance() && VT::Profile::Instance()->CurrentProfile(); });
    co_await profileReady;
    Engine::WaitUntil squadReady([] { return VT::Squad::Instance() != nullptr; });
    co_await squadReady;
    // The waits can last many frames, so the model's object is tested again here.
    if (_model && _modelOwner.Get()) {
        _model->Initialize();
    }
}

// Repeated calls subscribe only once. A call before Construct leaves _running false, so a later
// one can still succeed.
void SquadManagerPresenter::Run() {
    if (_running || !_model) {
        return;
    }
    _running = true;
    _model->OnCurrentSquadChanged().Subscribe({this, &SquadManagerPresenter::SquadChanged});
    _model->OnPlayerStatusReceived().Subscribe({this, &SquadManagerPresenter::StatusReceived});
    if (_gameModePopupPresenter) {
        _gameModePopupPresenter->OnGameModeChanged().Subscribe({this, &SquadManagerPresenter::GameModeChanged});
        _gameModePopupPresenter->OnForceExitFromSquad().Subscribe({this, &SquadManagerPresenter::ForceExitFromSquad});
    }
}

void SquadManagerPresenter::OnDestroy() {
    *_alive = false;
    // Comes before the early return, so polling ends whether or not Run subscribed anything.
    StopPolling();
    if (!_running) {
        return;
    }
    if (_model && _modelOwner.Get()) {
        _model->OnCurrentSquadChanged().Unsubscribe({this, &SquadManagerPresenter::SquadChanged});
        _model->OnPlayerStatusReceived().Unsubscribe({this, &SquadManagerPresenter::StatusReceived});
    }
    if (_gameModePopupPresenter && _popupOwner.Get()) {
        _gameModePopupPresenter->OnGameModeChanged().Unsubscribe({this, &SquadManagerPresenter::GameModeChanged});
        _gameModePopupPresenter->OnForceExitFromSquad().Unsubscribe({this, &SquadManagerPresenter::ForceExitFromSquad});
    }
}

// Listeners hear of the change first, because for a lone player the profile request below answers
// within this same call. Polling starts when a squad appears and restarts when it grows, say from
// 2 to 3 members, instead of leaving the newcomer to wait up to 30 s. A shrinking squad changes
// nothing here; the next round reads the new list.
void SquadManagerPresenter::SquadChanged(const SquadModel* oldSquad, const SquadModel* newSquad) {
    _onCurrentSquadChanged.Invoke(oldSquad, newSquad);
    if (!oldSquad && newSquad) {
        RequestShortProfiles();
        if (!_pollingRuns) {
            StartPolling();
        }
    } else if (oldSquad && newSquad && newSquad->Players.size() > oldSquad->Players.size()) {
        // The newcomer's squad profile is fetched at once.
        RequestShortProfiles();
        StopPolling();
        StartPolling();
    }
    if (!newSquad) {
        StopPolling();
        // The forced exit is over once the squad is gone, so the next squad switches the mode
        // again.
        _forceExitFromSquad = false;
    } else if (_gameModePopupPresenter && _gameModePopupPresenter->CurrentGameMode() != TeamMode &&
               !_forceExitFromSquad) {
        // Held back during a forced exit; otherwise a squad update arriving before the squad is
        // gone would push the mode back to team battles.
        _gameModePopupPresenter->ChangeGameModeToTeam();
    }
}

void SquadManagerPresenter::RequestShortProfiles() {
    // The presenter's own flag is needed besides the model's, as the two objects can be destroyed
    // at different times.
    _model->GetPlayersShortProfile([alive = _alive, self = this](const Model::ShortProfiles& profiles) {
        if (*alive) {
            self->ShortProfilesReceived(profiles);
        }
    });
}

// Statuses are requested after the profiles are handed out, for the own id as well; null entries
// are skipped.
void SquadManagerPresenter::ShortProfilesReceived(const Model::ShortProfiles& profiles) {
    _onPlayersShortProfileReceived.Invoke(profiles);
    std::vector<std::string> ids;
    ids.reserve(profiles.size());
    for (const auto& profile : profiles) {
        if (profile) {
            ids.push_back(profile->UserId);
        }
    }
    _model->GetPlayersStatuses(ids);
}

void SquadManagerPresenter::ProfilesPolled(const Model::SquadProfiles& profiles) {
    _onPlayersProfileReceived.Invoke(profiles);
}

// Any running loop must be stopped first, since a second start overwrites the only handle to it.
void SquadManagerPresenter::StartPolling() {
    _polling = StartCoroutine(_model->GetPlayersProfile([alive = _alive, self = this](const Model::SquadProfiles& p) {
        if (*alive) {
            self->ProfilesPolled(p);
        }
    }));
    _pollingRuns = true;
}

// The loop has no exit of its own, so this is what ends it. The flag makes repeated calls
// harmless.
void SquadManagerPresenter::StopPolling() {
    if (_pollingRuns) {
        StopCoroutine(_polling);
        _pollingRuns = false;
    }
}

void SquadManagerPresenter::StatusReceived(Model::PlayerStatus status, const std::string& playerId) {
    _onPlayersStatusReceived.Invoke(status, playerId);
}

// A switch to TeamMode is ignored, so the one made by SquadChanged does not leave the squad. Any
// other mode does, if there is a squad, and a failed request goes unreported.
void SquadManagerPresenter::GameModeChanged(std::int32_t mode) {
    if (mode != TeamMode && _model->GetCurrentSquad()) {
        _model->LeaveSquad(nullptr);
    }
}

// Only sets the flag and tells the listeners; no leave request is sent from here.
void SquadManagerPresenter::ForceExitFromSquad() {
    _forceExitFromSquad = true;
    _onIntentionallyLeftFromSquad.Invoke();
}

} // namespace VT::MainMenu::Squad::Presenter
