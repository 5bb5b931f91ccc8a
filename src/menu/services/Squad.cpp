/*
 * Keeps the squad state held by the base class in step with the live registry. FollowService runs
 * at the start, in each update and after a reconnect, and moves the event handlers whenever the
 * registry or its squad service has changed. Events from the service then set the current squad or
 * add and remove invitations, while a coroutine started with the component clears the expired
 * ones. The telemetry watched for the connection state is followed in the same way, through the
 * environment singleton.
 */
#include "menu/services/Squad.h"

#include "app/Telemetry.h"
#include "backend/client/ServiceManager.h"
#include "engine/core/GameObject.h"
#include "engine/tasks/YieldInstruction.h"
#include "menu/services/SquadService.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/service/ProfileService.h"

#include <vector>

namespace VT::Model {
namespace {

// An empty id stands for a player whose profile is not loaded yet.
std::string OwnUserId() {
    Profile* profile = Profile::Instance();
    return profile && profile->CurrentProfile() ? profile->CurrentProfile()->UserId : std::string();
}

} // namespace

void Squad::AddComponent(Engine::GameObject& root) {
    root.AddComponent<Squad>();
}

void Squad::Start() {
    StartCoroutine(CleanUpExpiredInvites());
    EnvironmentSingleton::InstanceObservation().Subscribe({this, &Squad::OnEnvironmentChanged});
    // The handler is called by hand with the present environment, so one that already exists is
    // picked up as well as later ones.
    OnEnvironmentChanged(nullptr, nullptr, EnvironmentSingleton::InstanceObservation().Value());
    FollowService();
}

void Squad::Update() {
    FollowService();
}

void Squad::OnDestroy() {
    Detach();
    EnvironmentSingleton::InstanceObservation().Unsubscribe({this, &Squad::OnEnvironmentChanged});
    // Passing null as the new environment runs the unsubscribing half of the handler and leaves no
    // telemetry followed.
    OnEnvironmentChanged(nullptr, nullptr, nullptr);
    VT::Squad::OnDestroy();
}

void Squad::FollowService() {
    Profile* profile = Profile::Instance();
    const bool ready = profile && profile->CurrentProfile() && ServiceManager::IsReady();
    ServiceManager* registry = ready ? ServiceManager::Instance() : nullptr;
    Transport::SquadService* service = nullptr;
    if (registry) {
        service = Transport::SquadService::Live();
    }
    // This runs in every update, so the usual case, where nothing has moved, ends here. Registry
    // and service are both compared, since the service can appear or change while the registry
    // stays the same.
    if (_registry.Get() == registry && _squadService == service) {
        return;
    }
    // Detaching has to come before the registry is overwritten, because Detach reads the old
    // reference to decide whether the old service may still be touched.
    Detach();
    _registry = registry;
    Attach(service);
    // The profile service is looked up without the registry's missing-service log: a registry may have none.
    if (!registry) {
        return;
    }
    for (const auto& candidate : registry->Services()) {
        if (auto* profiles = dynamic_cast<ProfileService*>(candidate.get())) {
            _profileService = profiles;
            profiles->OnProfileProgressReset.Subscribe({this, &Squad::OnProgressReset});
            break;
        }
    }
}

void Squad::Attach(Transport::SquadService* service) {
    _squadService = service;
    if (!service) {
        return;
    }
    service->OnSquadJoined.Subscribe({this, &Squad::OnInviteGone});
    service->OnInviteAccepted.Subscribe({this, &Squad::OnInviteGone});
    service->OnInviteDeclined.Subscribe({this, &Squad::OnInviteGone});
    service->OnSquadCurrentReceived.Subscribe({this, &Squad::CurrentSquadChanged});
    service->OnSquadInviteReceived.Subscribe({this, &Squad::OnSquadInviteReceived});
}

void Squad::Detach() {
    // A destroyed registry took its service and the service's handlers with it.
    if (Transport::SquadService* service = _registry.Get() ? _squadService : nullptr) {
        service->OnSquadJoined.Unsubscribe({this, &Squad::OnInviteGone});
        service->OnInviteAccepted.Unsubscribe({this, &Squad::OnInviteGone});
        service->OnInviteDeclined.Unsubscribe({this, &Squad::OnInviteGone});
        service->OnSquadCurrentReceived.Unsubscribe({this, &Squad::CurrentSquadChanged});
        service->OnSquadInviteReceived.Unsubscribe({this, &Squad::OnSquadInviteReceived});
    }
    if (ProfileService* profiles = _registry.Get() ? _profileService : nullptr) {
        profiles->OnProfileProgressReset.Unsubscribe({this, &Squad::OnProgressReset});
    }
    _profileService = nullptr;
    _squadService = nullptr;
    _registry = nullptr;
}

Engine::Task<> Squad::CleanUpExpiredInvites() {
    for (;;) {
        co_await Engine::WaitForSeconds(0.5);
        const DateTime now = UtcNow();
        // Newest first; a removal may take several entries, so each position is checked again.
        for (std::size_t i = SquadInvites().size(); i > 0; --i) {
            // With five entries, if the removal at i = 5 takes two, three are left: i = 4 is now
            // out of range and skipped, and i = 3 is the next one checked.
            if (i > SquadInvites().size()) {
                continue;
            }
            const InvitePtr invite = SquadInvites()[i - 1];
            // An invitation that expires exactly now stays until a later pass.
            if (invite->State.ExpiryTimestamp < now) {
                if (Transport::SquadService* service = _registry.Get() ? _squadService : nullptr) {
                    service->DeclineInvite(invite->Squad.Id, nullptr);
                }
                // The entry goes at once, without waiting for the server's answer. Otherwise the
                // next pass, half a second later, would find it again and send a second decline.
                RemoveInvite(invite->Squad.Id);
            }
        }
    }
}

void Squad::CurrentSquadChanged(const std::shared_ptr<const SquadModel>& squad) {
    SetCurrentSquad(squad, OwnUserId());
}

void Squad::OnSquadInviteReceived(const InvitePtr& invite) {
    AddInvite(invite);
}

void Squad::OnInviteGone(const std::string& squadId) {
    RemoveInvite(squadId);
}

void Squad::OnProgressReset(bool success, std::shared_ptr<ProfileModel>, DateTime) {
    if (success) {
        ResetSquad();
    }
}

void Squad::OnEnvironmentChanged(Singleton<EnvironmentSingleton>*, EnvironmentSingleton*,
                                 EnvironmentSingleton* newValue) {
    // The same object and method make up the delegate for both calls, so the one built on a later
    // change matches the one subscribed earlier.
    const ValueChangedDelegate<ConnectionStatus> handler{this, &Squad::ServicesConnectionChanged};
    if (VT::Telemetry* old = _telemetry.Get()) {
        old->ServicesConnectionStatus().UnsubscribeOnChanged(handler);
    }
    _telemetry = newValue ? newValue->Telemetry() : nullptr;
    if (VT::Telemetry* telemetry = _telemetry.Get()) {
        telemetry->ServicesConnectionStatus().SubscribeOnChanged(handler);
    }
}

void Squad::ServicesConnectionChanged(ConnectionStatus oldValue, ConnectionStatus newValue) {
    // Only a change into Yes goes on; a repeated Yes or a loss of connection ends here.
    if (oldValue == ConnectionStatus::Yes || newValue != ConnectionStatus::Yes) {
        return;
    }
    // Following first makes the refresh go to the service of the live registry, not to one
    // remembered from before the connection dropped.
    FollowService();
    if (Transport::SquadService* service = _registry.Get() ? _squadService : nullptr) {
        service->RefreshCurrentSquad();
    }
}

} // namespace VT::Model
