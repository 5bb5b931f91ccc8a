#include "profile/services/TrophyRoadSeams.h"

#include "core/util/KLogger.h"
#include "profile/operations/SeasonOperations.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <memory>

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

std::int32_t Clamped(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// The profile's season update operation, fed from the inbox's rescale message.
class SeasonUpdateOperation : public ISeasonUpdate {
public:
    void Run(const RescaleMessageModel& message, std::int64_t rewardRating) override {
        Requests::RescaleMessageModel model;
        const char* first = message.EventId.data();
        const char* last = first + message.EventId.size();
        const auto [end, error] = std::from_chars(first, last, model.EventId);
        if (error != std::errc() || end != last) {
            KLogger::LogErrorFormat("[TrophyRoadSeams] the rescale's event id \"{0}\" is no number: no season update",
                                    message.EventId);
            return;
        }
        model.RealRating = Clamped(message.RealRating);
        model.RescaledRating = Clamped(message.RescaledRating);
        model.Rank = message.Rank;
        auto request = std::make_shared<Requests::PlayerUpdateSeasonsRequest>();
        request->RewardRating = Clamped(rewardRating);
        request->RescaleModel = model;
        request->Execute();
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
    static SeasonUpdateOperation operation;
    return InstalledUpdate() ? *InstalledUpdate() : operation;
}

void TrophyRoadSeams::InstallInbox(std::shared_ptr<IRescaleInbox> inbox) {
    InstalledInbox() = std::move(inbox);
}

void TrophyRoadSeams::InstallSeasonUpdate(std::shared_ptr<ISeasonUpdate> update) {
    InstalledUpdate() = std::move(update);
}

} // namespace VT::Services
