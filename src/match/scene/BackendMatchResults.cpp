/*
 * Reads the backend's settings from the environment and talks to it over HTTPS in two directions:
 * match results go out, players' profiles come in. Install and MakeProfiles each open their own
 * connection, which the results sender or the profiles object then shares and keeps alive. Both do
 * without a backend when no connection can be made. Requests are answered through callbacks, so
 * state that an answer needs is held by the callback itself, and failures end up in the log.
 */
#include "match/scene/BackendMatchResults.h"

#include "backend/client/DefaultEndpoint.h"
#include "backend/client/RootCertificatesLoader.h"
#include "core/net/NetworkPeers.h"
#include "core/util/KLogger.h"
#include "core/util/ParameterizedUrlBuilder.h"
#include "data/json/JsonSerializationExtension.h"
#include "data/messages/Profile.h"
#include "data/profile/ProfileData.h"
#include "engine/core/World.h"
#include "engine/http/HttpClient.h"
#include "engine/json/Json.h"
#include "engine/net/NetworkServer.h"
#include "engine/tls/CertificateStore.h"
#include "match/scene/OfflineMatchBackend.h"
#include "match/session/MatchResultsReport.h"
#include "profile/model/ProfileModel.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace VT::MatchScene {

struct BackendConnection {
    std::shared_ptr<Engine::HttpClient> Client;
    std::string BaseUrl;
    std::string Key;

    // BaseUrl ends with the host, so the path must begin with a slash. The key header goes on
    // here, which lets callers add only what is special to their request.
    Engine::HttpRequest Request(std::string method, const std::string& path) const {
        Engine::HttpRequest request;
        request.Method = std::move(method);
        request.Url = BaseUrl + path;
        request.Headers.push_back({std::string(BackendMatchResults::KeyHeader), Key});
        return request;
    }
};

namespace {

// Both settings present and the roots readable; none otherwise.
std::shared_ptr<BackendConnection> Connect() {
    const char* host = std::getenv(DefaultEndpoint::HostSetting);
    const char* key = std::getenv(BackendMatchResults::KeySetting);
    Engine::World* world = Engine::World::Current();
    // A variable set to empty text counts as absent. This exit is silent because running without a
    // backend is a normal setup, while unreadable roots below are logged.
    if (!host || !*host || !key || !*key || !world) {
        return nullptr;
    }
    std::shared_ptr<Engine::CertificateStore> roots = ConfiguredRootStore();
    if (!roots) {
        KLogger::LogError("[BackendMatchResults] The backend is not used");
        return nullptr;
    }
    auto connection = std::make_shared<BackendConnection>();
    connection->Client = std::make_shared<Engine::HttpClient>(world->MainThread(), roots);
    connection->BaseUrl = "https://" + std::string(host);
    connection->Key = key;
    return connection;
}

// The player's profile in the backend's answer; none, with why, when it is not there or cannot be read.
std::shared_ptr<ProfileModel> ReadProfile(const Engine::HttpResponse& response, const std::string& userId,
                                          std::string& why) {
    if (!response.HasResponse() || response.StatusCode != 200) {
        why = response.HasResponse() ? "status " + std::to_string(response.StatusCode) : response.ErrorText;
        return nullptr;
    }
    // With the game's converters: a saved profile carries dates.
    auto list = Engine::Json::Deserialize<std::vector<DataContainers::Transport::CompatibleProfile>>(
        response.Body, JsonSerializationExtension::ReaderSettings());
    if (!list) {
        why = "an unreadable answer: " + list.Error();
        return nullptr;
    }
    for (auto& entry : *list) {
        // The answer is a list, so the entry is picked by id; one without progress data is passed
        // over as if it were absent.
        if (entry.profile && entry.profile->progress && entry.profile->_id == userId) {
            // The id sits on the outer profile, so it is copied into the progress before the model
            // is filled from it.
            entry.profile->progress->UserId = entry.profile->_id;
            auto found = std::make_shared<ProfileModel>();
            found->UpdateFrom(*entry.profile->progress);
            return found;
        }
    }
    why = "not in the answer";
    return nullptr;
}

} // namespace

bool BackendMatchResults::Install() {
    std::shared_ptr<BackendConnection> connection = Connect();
    if (!connection) {
        return false;
    }
    // The sender holds the connection by shared pointer, which keeps the client alive after
    // Install returns.
    MatchResultsReport::Current() = [connection](const DataContainers::MatchCompleteData& results) {
        auto text = Engine::Json::Serialize(results);
        if (!text) {
            KLogger::LogError("[BackendMatchResults] Cannot write the match results: " + text.Error());
            return;
        }
        const Engine::NetworkServer* server = NetworkPeers::Server();
        // Read when the results are sent, not when the sender is installed; 0 stands for no
        // server.
        const int port = server ? server->ListenPort() : 0;
        Engine::HttpRequest request = connection->Request("POST", std::string(ResultsPath));
        request.Headers.push_back({"Content-Type", "application/json"});
        // The results are already JSON text and go in unquoted: port 7000 with results {} gives
        // {"port":7000,"results":{}}.
        request.Body = "{\"port\":" + std::to_string(port) + ",\"results\":" + *text + "}";
        connection->Client->Send(std::move(request), [](const Engine::HttpResponse& response) {
            // Integer division accepts the whole 2xx range: 204 / 100 is 2, while 302 / 100 is 3
            // and is logged. Nothing is sent again after a failure.
            if (!response.HasResponse() || response.StatusCode / 100 != 2) {
                KLogger::LogError("[BackendMatchResults] The backend took no match results: " +
                                  (response.HasResponse() ? std::to_string(response.StatusCode) : response.ErrorText));
            }
        });
    };
    return true;
}

std::shared_ptr<IMatchBackend> BackendMatchResults::MakeProfiles() {
    std::shared_ptr<BackendConnection> connection = Connect();
    return connection ? std::make_shared<BackendMatchProfiles>(std::move(connection)) : nullptr;
}

BackendMatchProfiles::BackendMatchProfiles(std::shared_ptr<BackendConnection> connection)
    : _connection(std::move(connection)) {}

void BackendMatchProfiles::GetBattleProfiles(std::vector<std::string> userIds, ProfilesCallback callback) {
    GetProfiles(std::move(userIds), std::move(callback));
}

// Sends one request per id and calls back once, after the last answer. Profiles arrive in the
// order of the answers, not of the ids, and a repeated id is asked for twice. The object must be
// owned by a shared pointer, as MakeProfiles does, for weak_from_this to work.
void BackendMatchProfiles::GetProfiles(std::vector<std::string> userIds, ProfilesCallback callback) {
    struct Gathering {
        std::vector<std::shared_ptr<ProfileModel>> Profiles;
        std::size_t Left = 0;
        bool Success = true;
    };
    auto gathering = std::make_shared<Gathering>();
    // The full count is set before the first send, so an early answer cannot bring it to zero
    // while requests remain.
    gathering->Left = userIds.size();
    // Without ids no answer would ever come to trigger the callback, so it is called here.
    if (userIds.empty()) {
        if (callback) {
            callback(true, {});
        }
        return;
    }
    for (const std::string& userId : userIds) {
        Engine::HttpRequest request =
            _connection->Request("GET", "/profile/v1?ids=" + ParameterizedUrlBuilder::EscapeDataString(userId));
        // The answer may come after the match's backend is gone: it then only completes the gathering.
        std::weak_ptr<BackendMatchProfiles> self = weak_from_this();
        // The id is captured by copy, since the list it comes from ends with this call.
        auto answered = [self, gathering, userId, callback](const Engine::HttpResponse& response) {
            std::string why;
            std::shared_ptr<ProfileModel> found = ReadProfile(response, userId, why);
            if (found) {
                gathering->Profiles.push_back(found);
                if (const auto alive = self.lock()) {
                    alive->OnUserProfileReceived.Invoke(userId, found);
                }
            } else {
                KLogger::LogError("[BackendMatchProfiles] No profile of \"" + userId + "\" from the backend (" + why +
                                  ")");
                gathering->Success = false;
            }
            // Failures count down too. With three ids and one failure, Left goes 3, 2, 1, 0 and
            // the callback gets false along with the two profiles found.
            if (--gathering->Left == 0 && callback) {
                callback(gathering->Success, gathering->Profiles);
            }
        };
        _connection->Client->Send(std::move(request), std::move(answered));
    }
}

void BackendMatchProfiles::GetPlayerStatuses(std::vector<std::string> userIds, StatusesCallback callback) {
    OfflineMatchBackend::AnswerAllOffline(userIds, callback);
}

} // namespace VT::MatchScene
