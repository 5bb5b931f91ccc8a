#pragma once

// Forwards what the backend side records for analytics: the profile operations' currency changes (with the
// menu window they happened in) and finished matches, the player's clan joins, leaves and creations, and the
// downloads of the remote game data. Kept across scene changes.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/tasks/Task.h"
#include "profile/operations/RequestAnalyticCollector.h"

#include <memory>
#include <string>

namespace VT {
class ConfigService;
class DynamicUpdateController;
class ServiceManager;
namespace Models {
class ClanJoinResultModel;
class ClanModel;
} // namespace Models
namespace Transport {
class ClanService;
}
} // namespace VT

namespace VT::AnalyticsClasses {

class HTTPAnalyticObserver : public Engine::MonoBehaviour {
public:
    // The "window" of a currency change: where the player is looking in the menu, "battle" outside it.
    static std::string CurrentWindowName();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> Bind();
    void OnStreamCurrency(const std::string& eventName, const Requests::AnalyticProperties& properties);
    void OnFinishMatch(const std::string& eventName, const Requests::AnalyticProperties& properties);
    void OnClanJoined(std::shared_ptr<Models::ClanJoinResultModel> result);
    void OnClanLeft(std::shared_ptr<Models::ClanModel> clan);
    void OnClanCreated(std::shared_ptr<Models::ClanModel> clan);
    void OnConfigOperation(const std::string& key, const std::string& version, const std::string& operation);

    bool _bound = false;
    // The collector is replaced by a soft reset: the handlers come off the one they went on.
    Requests::RequestAnalyticCollector* _collector = nullptr;
    // The services live while their registry does.
    Engine::Ref<ServiceManager> _services;
    Transport::ClanService* _clanService = nullptr;
    ConfigService* _configService = nullptr;
    Engine::Ref<DynamicUpdateController> _dynamicUpdate;
};

} // namespace VT::AnalyticsClasses
