#pragma once

// What the start-up checks and the backend report about the environment, copied from the backend's
// records: the build manifest and its entries, the services status and the address of a match server.

#include "data/messages/BanData.h"
#include "data/messages/MatchmakingTicketData.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "profile/model/IModel.h"
#include "profile/model/ProfileSubModels.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Text;
}

namespace VT {

// One build entry of the build manifest.
class BuildVersionModel final : public IModel<DataContainers::IBuildVersionData> {
public:
    std::string Type;
    std::string Version;
    std::string Environment;
    bool SandboxAnalytics = false;

    void UpdateFrom(const DataContainers::IBuildVersionData& data) override;
};

// The build manifest: the consent text version in force and the build entries in manifest order.
class BuildsStatusModel final : public IModel<DataContainers::IBuildsStatusData> {
public:
    std::int32_t ActualPptosTextVersion = 0;

    // Never absent: a manifest without a version list gives an empty one.
    const std::vector<std::shared_ptr<BuildVersionModel>>& Versions() const { return _versions; }

    void UpdateFrom(const DataContainers::IBuildsStatusData& data) override;

private:
    std::vector<std::shared_ptr<BuildVersionModel>> _versions;
};

// The backend's services status; StartTime is Unix seconds, Duration seconds.
class ServiceStatusModel final : public IModel<DataContainers::IServiceStatusData> {
public:
    std::string Status;
    std::string Reason;
    std::int64_t StartTime = 0;
    std::int64_t Duration = 0;

    void UpdateFrom(const DataContainers::IServiceStatusData& data) override;
};

// The match server matchmaking handed out. The session list is made once and only resized and refilled,
// so whoever holds a session model keeps a live one.
class ConnectionInfoModel final : public IModel<DataContainers::IConnectionInfoData> {
public:
    std::string IpAddress;
    std::int32_t Port = 0;

    const std::vector<std::shared_ptr<PlayerSessionModel>>& MatchedPlayerSessions() const { return _sessions; }

    void UpdateFrom(const DataContainers::IConnectionInfoData& data) override;

private:
    std::vector<std::shared_ptr<PlayerSessionModel>> _sessions;
};

// Shows the client's build number in its label, when it has one.
class BuildVersion : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::Text> VersionLabel;

protected:
    void Start() override;
};

} // namespace VT
