/*
 * Copies backend records into the client's status models and puts the build number on a label;
 * build entries are replaced on each update, while match sessions are updated in place.
 */
#include "app/StatusModels.h"

#include "backend/client/RequestManager.h"
#include "core/util/CollectionExtensions.h"
#include "engine/ui/Text.h"

#include <string>

namespace VT {

void BuildVersionModel::UpdateFrom(const DataContainers::IBuildVersionData& data) {
    Type = data.GetType();
    Version = data.GetVersion();
    Environment = data.GetEnvironment();
    SandboxAnalytics = data.GetSandboxAnalytics();
}

void BuildsStatusModel::UpdateFrom(const DataContainers::IBuildsStatusData& data) {
    // The new entries are collected aside and swapped in after the loop, so a shared pointer taken
    // earlier keeps the old entry's values.
    std::vector<std::shared_ptr<BuildVersionModel>> versions;
    for (const DataContainers::IBuildVersionData& entry : data.GetVersions()) {
        auto model = std::make_shared<BuildVersionModel>();
        model->UpdateFrom(entry);
        versions.push_back(std::move(model));
    }
    _versions = std::move(versions);
    ActualPptosTextVersion = data.GetActualPptosTextVersion();
}

void ServiceStatusModel::UpdateFrom(const DataContainers::IServiceStatusData& data) {
    Status = data.GetStatus();
    Reason = data.GetReason();
    StartTime = data.GetStartTime();
    Duration = data.GetDuration();
}

void ConnectionInfoModel::UpdateFrom(const DataContainers::IConnectionInfoData& data) {
    IpAddress = data.GetIpAddress();
    Port = data.GetPort();
    const DataContainers::ViewList<DataContainers::IPlayerSessionData> sessions = data.GetMatchedPlayerSessions();
    // A null list empties the sessions, although the new address and port above are already taken.
    if (sessions.IsNull()) {
        _sessions.clear();
        return;
    }
    // The loop dereferences each slot, so Resize must leave a model in every one; going from 2 to
    // 3 sessions refills the first two models.
    ListUtils::Resize(_sessions, static_cast<int>(sessions.Count()));
    for (std::size_t i = 0; i < sessions.Count(); ++i) {
        _sessions[i]->UpdateFrom(sessions[i]);
    }
}

void BuildVersion::Start() {
    if (Engine::Text* label = VersionLabel.Get()) {
        label->setText(std::to_string(RequestManager::BuildNumber));
    }
}

} // namespace VT
