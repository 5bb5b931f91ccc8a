#include "profile/services/TrophyRoadSeams.h"

#include "core/util/KLogger.h"

namespace VT::Services {

namespace {

class InboxStandIn : public IRescaleInbox {
public:
    void FetchRescaleMessages(std::function<void(bool, std::vector<RescaleMessageModel>)> done) override {
        KLogger::LogError("[TrophyRoadSeams] no inbox is installed: there are no rescale messages to fetch");
        done(false, {});
    }
    void DeleteMessages(const std::vector<std::string>&) override {}
    Engine::Event<void(const RescaleMessageModel&)>& OnDynamicRescaleMessageReceived() override { return _pushed; }

private:
    Engine::Event<void(const RescaleMessageModel&)> _pushed;
};

class SeasonUpdateStandIn : public ISeasonUpdate {
public:
    void Run(const RescaleMessageModel& message, std::int64_t) override {
        KLogger::LogErrorFormat("[TrophyRoadSeams] no season update is installed: the rescale of event \"{0}\" "
                                "updates no season",
                                message.EventId);
    }
};

std::shared_ptr<IRescaleInbox>& InstalledInbox() {
    static std::shared_ptr<IRescaleInbox> inbox;
    return inbox;
}

std::shared_ptr<ISeasonUpdate>& InstalledUpdate() {
    static std::shared_ptr<ISeasonUpdate> update;
    return update;
}

} // namespace

IRescaleInbox& TrophyRoadSeams::Inbox() {
    static InboxStandIn standIn;
    return InstalledInbox() ? *InstalledInbox() : standIn;
}

ISeasonUpdate& TrophyRoadSeams::SeasonUpdate() {
    static SeasonUpdateStandIn standIn;
    return InstalledUpdate() ? *InstalledUpdate() : standIn;
}

void TrophyRoadSeams::InstallInbox(std::shared_ptr<IRescaleInbox> inbox) {
    InstalledInbox() = std::move(inbox);
}

void TrophyRoadSeams::InstallSeasonUpdate(std::shared_ptr<ISeasonUpdate> update) {
    InstalledUpdate() = std::move(update);
}

} // namespace VT::Services
