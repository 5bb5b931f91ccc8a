#include "match/scene/BackendMatchResults.h"

#include "backend/client/DefaultEndpoint.h"
#include "backend/client/RootCertificatesLoader.h"
#include "core/net/NetworkPeers.h"
#include "core/util/KLogger.h"
#include "engine/core/World.h"
#include "engine/http/HttpClient.h"
#include "engine/json/Json.h"
#include "engine/net/NetworkServer.h"
#include "engine/tls/CertificateStore.h"
#include "match/session/MatchResultsReport.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace VT::MatchScene {

bool BackendMatchResults::Install() {
    const char* host = std::getenv(DefaultEndpoint::HostSetting);
    const char* key = std::getenv(KeySetting);
    Engine::World* world = Engine::World::Current();
    if (!host || !*host || !key || !*key || !world) {
        return false;
    }
    std::shared_ptr<Engine::CertificateStore> roots = DefaultRootStore();
    if (const char* store = std::getenv("VT_ROOT_STORE"); store && *store) {
        auto loaded = std::make_shared<Engine::CertificateStore>();
        if (!loaded->LoadFromPath(store)) {
            KLogger::LogError("[BackendMatchResults] Cannot read the root store: results are not reported");
            return false;
        }
        roots = loaded;
    }
    auto client = std::make_shared<Engine::HttpClient>(world->MainThread(), roots);
    const std::string url = "https://" + std::string(host) + std::string(ResultsPath);
    MatchResultsReport::Current() = [client, url,
                                     secret = std::string(key)](const DataContainers::MatchCompleteData& results) {
        auto text = Engine::Json::Serialize(results);
        if (!text) {
            KLogger::LogError("[BackendMatchResults] Cannot write the match results: " + text.Error());
            return;
        }
        const Engine::NetworkServer* server = NetworkPeers::Server();
        const int port = server ? server->ListenPort() : 0;
        Engine::HttpRequest request;
        request.Method = "POST";
        request.Url = url;
        request.Headers.push_back({"Content-Type", "application/json"});
        request.Headers.push_back({std::string(KeyHeader), secret});
        request.Body = "{\"port\":" + std::to_string(port) + ",\"results\":" + *text + "}";
        client->Send(std::move(request), [](const Engine::HttpResponse& response) {
            if (!response.HasResponse() || response.StatusCode / 100 != 2) {
                KLogger::LogError("[BackendMatchResults] The backend took no match results: " +
                                  (response.HasResponse() ? std::to_string(response.StatusCode) : response.ErrorText));
            }
        });
    };
    return true;
}

} // namespace VT::MatchScene
