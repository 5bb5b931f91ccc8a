/*
 * Gives the trophy road its rescale inbox and season update, each either an installed object or a
 * built-in default. Both are looked up at each call, so an installation affects later look-ups,
 * while subscriptions stay with the inbox they were made on. The default season update converts
 * the message into the profile's season request and executes it.
 */
#include "profile/services/TrophyRoadSeams.h"

#include "core/util/CommonExtensions.h"
#include "core/util/KLogger.h"
#include "profile/operations/SeasonOperations.h"

#include <charconv>
#include <cstdint>
#include <memory>

namespace VT::Services {

namespace {

class InboxStandIn : public IRescaleInbox {
public:
    // Answers before returning, so a caller waiting on the result finishes at once with a failure.
    void FetchRescaleMessages(std::function<void(bool, std::vector<RescaleMessageModel>)> done) override {
        KLogger::LogError("[TrophyRoadSeams] no inbox is installed: there are no rescale messages to fetch");
        done(false, {});
    }
    void DeleteMessages(const std::vector<std::string>&) override {}
    Engine::Event<void(const RescaleMessageModel&)>& OnDynamicRescaleMessageReceived() override { return _pushed; }

private:
    // Nothing here raises it; it exists so that subscribing works without an installed inbox.
    Engine::Event<void(const RescaleMessageModel&)> _pushed;
};

// The profile's season update operation, fed from the inbox's rescale message.
class SeasonUpdateOperation : public ISeasonUpdate {
public:
    void Run(const RescaleMessageModel& message, std::int64_t rewardRating) override {
        Requests::RescaleMessageModel model;
        const char* first = message.EventId.data();
        const char* last = first + message.EventId.size();
        const auto [end, error] = std::from_chars(first, last, model.EventId);
        // The whole text must be one number that fits: "42" passes, while "42a" stops early and an
        // empty or overflowing id gives an error. Nothing is sent in those cases.
        if (error != std::errc() || end != last) {
            KLogger::LogErrorFormat("[TrophyRoadSeams] the rescale's event id \"{0}\" is no number: no season update",
                                    message.EventId);
            return;
        }
        // The request takes narrower numbers than the message, so large ratings are clamped to the
        // 32-bit range instead of wrapping.
        model.RealRating = CommonExtensions::SaturateToInt32(message.RealRating);
        model.RescaledRating = CommonExtensions::SaturateToInt32(message.RescaledRating);
        model.Rank = message.Rank;
        auto request = std::make_shared<Requests::PlayerUpdateSeasonsRequest>();
        request->RewardRating = CommonExtensions::SaturateToInt32(rewardRating);
        request->RescaleModel = model;
        request->Execute();
    }
};

// Null means nothing is installed. The function-local static is created on first use, so
// installing does not depend on the order in which globals are initialised.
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
    // The reference stays valid while the installed object does, so it is fetched anew for each
    // use rather than kept across an install.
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
