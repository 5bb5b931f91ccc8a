#pragma once

#include "app/Squad.h"
#include "app/TelemetryInterfaces.h"
#include "core/lifetime/Singleton.h"
#include "core/util/DateTime.h"
#include "engine/core/Ref.h"
#include "engine/tasks/Task.h"

#include <functional>
#include <memory>
#include <string>

namespace Engine {
class GameObject;
}

namespace VT {
class EnvironmentSingleton;
class ProfileModel;
class ProfileService;
class ServiceManager;
class Telemetry;
namespace Transport {
class SquadService;
}
} // namespace VT

namespace VT::Model {

// The client's squad controller on the application object: once the player's profile and the service registry
// exist it follows the live registry's squad service (pushes and refreshes replace the squad, invitation pushes
// add invitations, joins, accepts and declines remove them), reads the squad again after every return of the
// services connection, declines invitations whose life has run out, every half second, and drops the invitations
// when the player's progress is reset.
class Squad : public VT::Squad {
public:
    // Adds the controller to the application object; the client's start-up passes it to the object's template.
    static void AddComponent(Engine::GameObject& root);

    // The device clock the expiry sweep compares with.
    std::function<DateTime()> UtcNow = [] { return DateTime::UtcNow(); };

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // Moves the handlers to the live registry's service, once the profile exists.
    void FollowService();
    void Attach(Transport::SquadService* service);
    void Detach();
    Engine::Task<> CleanUpExpiredInvites();

    void CurrentSquadChanged(const std::shared_ptr<const SquadModel>& squad);
    void OnSquadInviteReceived(const InvitePtr& invite);
    void OnInviteGone(const std::string& squadId);
    void OnProgressReset(bool success, std::shared_ptr<ProfileModel> model, DateTime createdAt);

    void OnEnvironmentChanged(Singleton<EnvironmentSingleton>* sender, EnvironmentSingleton* oldValue,
                              EnvironmentSingleton* newValue);
    void ServicesConnectionChanged(ConnectionStatus oldValue, ConnectionStatus newValue);

    Engine::Ref<ServiceManager> _registry;
    Transport::SquadService* _squadService = nullptr;
    ProfileService* _profileService = nullptr;
    Engine::Ref<VT::Telemetry> _telemetry;
};

} // namespace VT::Model
