#include "app/ClientStartup.h"

#include "app/ApplicationStageController.h"
#include "app/Bootloader.h"
#include "app/ClientAudio.h"
#include "app/ConfigService.h"
#include "app/StageTransitions.h"
#include "app/StartupGates.h"
#include "app/Telemetry.h"
#include "app/TelemetryService.h"
#include "backend/client/BackendSettings.h"
#include "backend/client/DefaultEndpoint.h"
#include "backend/client/RootCertificatesLoader.h"
#include "backend/client/ServiceManager.h"
#include "backend/push/PushServices.h"
#include "backend/push/WebSocketClient.h"
#include "backend/push/WebSocketConnection.h"
#include "backend/push/WebSocketHandler.h"
#include "core/lifetime/DontDestroyOnLoadRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplates.h"
#include "profile/bans/ProfileBanService.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/operations/StoreOperations.h"
#include "profile/persistence/PersistenceManager.h"
#include "profile/purchases/PurchaseOperations.h"
#include "profile/service/ProfileService.h"
#include "profile/services/LoginRewardService.h"
#include "profile/services/SpecialOfferServices.h"
#include "profile/services/TrophyRoadService.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace VT {

namespace {

// A template whose objects live for the whole run.
void RegisterPersistent(std::string_view path, std::function<void(Engine::GameObject&)> build) {
    Engine::ObjectTemplates::Register(std::string(path), [build = std::move(build)](Engine::GameObject& root) {
        if (build) {
            build(root);
        }
        DontDestroyOnLoadRegistry::DontDestroyOnLoad(root);
    });
}

// The backend clients: the push socket and its protocol, the service registry (which finds the push
// handler when it wakes), the backend host holder feeding both, the profile holder and its persistence.
void BuildClients(Engine::GameObject& root) {
    root.AddComponent<WebSocketClient>(MakeWebSocketConnectionFactory(DefaultRootStore()));
    root.AddComponent<WebSocketHandler>();
    BackendSettings settings = BackendSettings::FromEnvironment();
    settings.CurrentUserId = [] {
        Profile* profile = Profile::Instance();
        return profile && profile->CurrentProfile() ? profile->CurrentProfile()->UserId : std::string();
    };
    auto* registry = root.AddComponent<ServiceManager>(std::move(settings));
    registry->SetDefaultEndpoint(DefaultEndpoint::Endpoint());
    auto* endpoint = root.AddComponent<DefaultEndpoint>();
    endpoint->Clients.emplace_back(&root);
    root.AddComponent<Profile>();
    auto* persistence = root.AddComponent<PersistenceManager>();
    persistence->IsInMainMenu = [] {
        ApplicationStageController* stages = ApplicationStageController::Current();
        return stages && stages->Stage() == ApplicationStage::MainMenu;
    };
}

} // namespace

void InstallClientStartup(Application::TransportComponents addTransport) {
    InstallPushServiceFactories();
    InstallProfileServiceFactories();
    InstallTelemetryServiceFactory();
    InstallConfigServiceFactory();
    ProfileBanService::Install();
    Services::InstallSpecialOfferServiceFactories();
    Services::InstallLoginRewardServiceFactory();
    Services::InstallTrophyRoadServiceFactory();
    Services::SpecialOfferService::SetPlatformName("android");
    Requests::PlayerOfferDataProceed::SetStoreItemRequestFactory(
        [](std::shared_ptr<DataContainers::IStoreBundleData> bundle, const std::string& priceTypeLocal,
           std::function<void(bool success, std::int32_t needed)> onCompleted) {
            auto request = std::make_shared<Requests::PlayerBuyStoreItemRequest>();
            request->StoreBundleData = std::move(bundle);
            request->PriceTypeLocal = priceTypeLocal;
            if (onCompleted) {
                // The store reports the amount missing as a float; the offer counts whole units.
                request->OnCompleted = [onCompleted](bool success, float needed) {
                    onCompleted(success, static_cast<std::int32_t>(needed));
                };
            }
            return request;
        });

    RegisterClientAudioGroups();
    ApplicationStageControllerSingleton::Initialize();
    Application::RegisterObjectTemplate(std::move(addTransport));
    for (std::string_view path : InitializationToReady::ObjectsBeforeAll) {
        RegisterPersistent(path, nullptr);
    }
    for (std::string_view path : InitializationToReady::ObjectsBeforeApplication) {
        RegisterPersistent(path, nullptr);
    }
    for (std::string_view path : InitializationToReady::ObjectsAfterApplication) {
        RegisterPersistent(path, nullptr);
    }
    RegisterPersistent("Prefabs/Model/Clients", BuildClients);
    RegisterPersistent("Prefabs/Model/Environment",
                       [](Engine::GameObject& root) { EnvironmentSingleton::Assemble(root); });
}

void CreateClientFirstScene() {
    (void)ApplicationStageControllerSingleton::Instance();
    Engine::GameObject::Create("PPToSPopUpInvoker").AddComponent<PPToSPopUpInvoker>();
    Engine::GameObject::Create("PermissionAsker").AddComponent<PermissionAsker>();
    Engine::GameObject::Create("Bootloader").AddComponent<Bootloader>();
}

} // namespace VT
