/*
 * Runs the small operations that write single profile members, count wins, apply backend commands
 * or save the whole profile, and checks both the record and the member names that Fields reports.
 * Operations run through the engine on a record, and their completion or persisted step is then
 * called by hand where the test depends on it. Command tests install a fake source that answers a
 * frame later on the running engine's scheduler. The SaveProfile flag and the analytic collector
 * are shared beyond one object, and their tests end with both cleared.
 */
#include "profile/operations/ProfileFlagOperations.h"
#include "profile/model/test/ProfileFixture.h"
#include "profile/operations/ProfileCommands.h"
#include "profile/operations/RequestAnalyticCollector.h"
#include "profile/operations/test/OperationTesting.h"

#include "core/lifetime/ResetUtility.h"
#include "core/util/TimeUtils.h"
#include "data/profile/ProfileData.h"
#include "engine/log/Log.h"
#include "engine/tasks/YieldInstruction.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace VT::ProfileTest {
namespace {

using namespace Requests;
using DataContainers::ProfileData;

struct FlagOperationTest : ProfileFixture {
    Requests::Testing::OperationRuntime engine;
    ProfileData record;
};

TEST_F(FlagOperationTest, SingleValueOperationsWriteTheirMembersAndNameThem) {
    PlayerSetLastDateTimeInApp lastTime;
    lastTime.dateTime = DateTime(2024, 7, 8, 9, 10, 11, 120, DateTimeKind::Utc);
    EXPECT_TRUE(engine.Run(lastTime, record));
    // The fraction loses its trailing zero: 120 ms is written as .12, not .120.
    EXPECT_EQ(record.LastDateTimeInApp, "2024-07-08T09:10:11.12Z");

    PlayerSetPreferredTeam team;
    team.PreferredTeam = "blue";
    EXPECT_TRUE(engine.Run(team, record));
    EXPECT_EQ(record.PreferredTeam, "blue");

    SetRandomOffsetRequest offset;
    offset.Offset = 17;
    EXPECT_TRUE(engine.Run(offset, record));
    // One Offset goes to three members, and the vectors let a single expectation cover them.
    EXPECT_EQ(
        (std::vector<int>{record.RandomChestOffset, record.RandomRankedChestOffset, record.RandomLegendaryChestOffset}),
        (std::vector<int>{17, 17, 17}));

    UpdateLastClientVersion version;
    version.Version = "1.2.3";
    EXPECT_TRUE(engine.Run(version, record));
    EXPECT_EQ(record.AnalyticsData.LastClientVersion, "1.2.3");

    // Fields returns an optional, so comparing it with a vector also fails when it has no value,
    // which would mean a save of the whole profile.
    EXPECT_EQ(lastTime.Fields(), std::vector<std::string>{"LastDateTimeInApp"});
    EXPECT_EQ(team.Fields(), std::vector<std::string>{"PreferredTeam"});
    EXPECT_EQ(offset.Fields(),
              (std::vector<std::string>{"RandomChestOffset", "RandomRankedChestOffset", "RandomLegendaryChestOffset"}));
    // Names the top-level member AnalyticsData, although LastClientVersion inside it is what
    // changed.
    EXPECT_EQ(version.Fields(), std::vector<std::string>{"AnalyticsData"});
    EXPECT_FALSE(version.SenderType().has_value());
}

TEST_F(FlagOperationTest, PrivacyInviteAndFirstTimeFlagsWriteTheirMembers) {
    PlayerChangeAllowsSendInviteRequest invite;
    invite.AllowSendInvite = true;
    EXPECT_TRUE(engine.Run(invite, record));
    EXPECT_TRUE(record.AllowsSendInvite);
    EXPECT_EQ(invite.Fields(), std::vector<std::string>{"AllowsSendInvite"});

    int completions = 0;
    // The three flags are, in order, adding through the profile, being found in search, and
    // friends seeing activity.
    PlayerChangePrivacySettingsRequest privacy(true, false, true, [&] { ++completions; });
    // Starts as true, so the false passed above is seen to overwrite it.
    record.AllowsFindProfileInSearch = true;
    EXPECT_TRUE(engine.Run(privacy, record));
    EXPECT_EQ((std::vector<bool>{record.AllowsAddThroughProfile, record.AllowsFindProfileInSearch,
                                 record.AllowsFriendsSeeActivity}),
              (std::vector<bool>{true, false, true}));
    EXPECT_EQ(privacy.Fields(), (std::vector<std::string>{"AllowsAddThroughProfile", "AllowsFindProfileInSearch",
                                                          "AllowsFriendsSeeActivity"}));
    // The settings screen refreshes its toggles only once the change has gone through.
    privacy.OnOperationComplete(false);
    EXPECT_EQ(completions, 0);
    privacy.OnOperationComplete(true);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(privacy.SenderType().has_value());

    FirstInApp first;
    EXPECT_TRUE(engine.Run(first, record));
    EXPECT_TRUE(record.FirstInApp);
    EXPECT_EQ(first.Fields(), std::vector<std::string>{"FirstInApp"});
    PlayerFirstBankOpenRequest bank;
    EXPECT_TRUE(engine.Run(bank, record));
    EXPECT_TRUE(record.AnalyticsData.BankOpened);
    EXPECT_FALSE(bank.Fields().has_value()) << "the whole profile is saved";
}

TEST_F(FlagOperationTest, RateWindowWinsCountOnlyVictoriesUpToTheWindowsCount) {
    // Sets the window's count to 3, the limit the cases below are built around.
    GameReviews(3);
    struct Case {
        int winCount;
        bool victory;
        bool success;
        int after;
    };
    // A win at 2 is the last one counted, giving 3. At 3 the operation fails and leaves the count
    // alone, and a 5, already past the limit, is not pulled back to it. A loss fails at 0 as well
    // as at 3 and changes neither.
    for (const Case& c : {Case{0, true, true, 1}, Case{2, true, true, 3}, Case{3, true, false, 3},
                          Case{5, true, false, 5}, Case{0, false, false, 0}, Case{3, false, false, 3}}) {
        PlayerSetWinCountForRateWindow operation;
        operation.IsVictory = c.victory;
        // The record is shared by the cases, so each sets its own starting count.
        record.WinCount = c.winCount;
        EXPECT_EQ(engine.Run(operation, record), c.success) << c.winCount << (c.victory ? " won" : " lost");
        EXPECT_EQ(record.WinCount, c.after);
    }
}

TEST_F(FlagOperationTest, AnalyticsDataTakesOnlyTheGivenValues) {
    record.AnalyticsData.Country = "DE";
    record.AnalyticsData.MatchNum = 4;
    record.AnalyticsData.SpentBank = 1.5F;
    // Members left unset are skipped. Country alone is given here, so MatchNum stays 4 and
    // SpentBank stays 1.5.
    UpdateAnalyticsDataRequest only;
    only.Country = "";
    EXPECT_TRUE(engine.Run(only, record));
    EXPECT_EQ(record.AnalyticsData.Country, "") << "an empty text is a value";
    EXPECT_EQ(record.AnalyticsData.MatchNum, 4);
    EXPECT_EQ(record.AnalyticsData.SpentBank, 1.5F);

    UpdateAnalyticsDataRequest several;
    several.MatchNum = 9;
    // Zero is a given value, not an absent one, so it replaces the 1.5.
    several.SpentBank = 0.0F;
    several.IdleChestTimeUnix = 1700000000;
    EXPECT_TRUE(engine.Run(several, record));
    EXPECT_EQ(record.AnalyticsData.MatchNum, 9);
    EXPECT_EQ(record.AnalyticsData.SpentBank, 0.0F);
    EXPECT_EQ(record.AnalyticsData.IdleChestTimeUnix, 1700000000);
    // Not given to the second operation, so the empty text written by the first remains.
    EXPECT_EQ(record.AnalyticsData.Country, "");
}

// Answers the command request after a frame.
class FakeCommandSource : public IProfileCommandSource {
public:
    // Read when the answer is produced, not when it is requested, so a change in between counts.
    bool succeed = true;
    ProfileCommandList commands;

    // Installs this very object and the destructor clears it again, so the source has to live
    // until the operation has its answer.
    FakeCommandSource() { ProfileCommands::Install(this); }
    ~FakeCommandSource() override { ProfileCommands::Install(nullptr); }

    std::shared_ptr<AsyncOperation<bool>>
    DescribeCommands(std::function<void(bool, std::optional<ProfileCommandList>)> callback) override {
        auto result = std::make_shared<AsyncOperation<bool>>();
        // Needs a current runtime, which the fixture's engine provides. The result goes back
        // incomplete and is filled by the task a frame later.
        Engine::Runtime::Current()->Tasks().Start(Answer(result, std::move(callback)));
        return result;
    }

private:
    // The result and the callback are taken by value, so the coroutine owns them across the frame
    // it waits.
    Engine::Task<> Answer(std::shared_ptr<AsyncOperation<bool>> result,
                          std::function<void(bool, std::optional<ProfileCommandList>)> callback) {
        co_await Engine::NextFrame();
        // A failed answer carries no list at all, as opposed to a successful one with an empty
        // list.
        callback(succeed, succeed ? std::optional(commands) : std::nullopt);
        // Completes after the callback, so whoever waits on the result finds the commands already
        // delivered.
        result->CompleteWithData(succeed);
    }
};

// Takes JSON text, so a string value needs its own quotes inside the literal, while a bare 7 is a
// number. The parse result is unwrapped without a check, so the literal has to be valid JSON.
Engine::JsonValue Json(const char* text) {
    return Engine::JsonValue::Parse(text).Value();
}

TEST_F(FlagOperationTest, PendingCommandsAreAppliedInTheBackendsOrder) {
    FakeCommandSource source;
    // Mixes two profile members with a name that is not known and with forceUpdate, a command that
    // has no entry of its own in Fields below.
    source.commands = {{"Nickname", Json("\"Renamed\"")},
                       {"Unknown", Json("1")},
                       {"forceUpdate", Json("true")},
                       {"RealRating", Json("1500")}};
    auto operation = std::make_shared<UpdateFromCommandRequest>();
    std::vector<std::pair<bool, std::vector<std::string>>> reports;
    operation->OnRequestComplete +=
        [&](bool success, const std::vector<std::string>& handled) { reports.emplace_back(success, handled); };

    // The answer takes one frame, well inside the ten that Run allows by default.
    const bool success = engine.Run(*operation, record);
    operation->OnOperationComplete(success);
    EXPECT_TRUE(success);
    EXPECT_EQ(record.Nickname, "Renamed");
    EXPECT_EQ(record.RealRating, 1500);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(reports[0].first);
    // The handled names follow the order of the commands and leave out Unknown, while forceUpdate
    // counts as handled.
    EXPECT_EQ(reports[0].second, (std::vector<std::string>{"Nickname", "forceUpdate", "RealRating"}));
    // Fields has its own order, with RealRating ahead of Nickname although the commands came the
    // other way round.
    EXPECT_EQ(operation->Fields(), (std::vector<std::string>{"RealRating", "Nickname"}));
}

TEST_F(FlagOperationTest, ACommandWithAValueOfTheWrongKindIsLoggedAndLeftPending) {
    FakeCommandSource source;
    // A text where a number belongs, a number where a text belongs, and a third command that is
    // accepted with an empty list.
    source.commands = {{"RealRating", Json("\"high\"")}, {"Nickname", Json("7")}, {"forceUpdateFields", Json("[]")}};
    record.RealRating = 900;
    record.Nickname = "Kept";
    auto operation = std::make_shared<UpdateFromCommandRequest>();
    std::vector<std::string> handled;
    operation->OnRequestComplete += [&](bool, const std::vector<std::string>& names) { handled = names; };
    // Opened before the run, so that the errors logged during it are captured.
    Engine::LogCapture log;

    const bool success = engine.Run(*operation, record);
    operation->OnOperationComplete(success);
    EXPECT_TRUE(success);
    EXPECT_EQ(record.RealRating, 900);
    EXPECT_EQ(record.Nickname, "Kept");
    // Commands with a value of the wrong kind are left out of the handled names, yet they neither
    // fail the operation nor stop the command after them.
    EXPECT_EQ(handled, std::vector<std::string>{"forceUpdateFields"});
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "the command RealRating carries \"high\", not a whole number"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "the command Nickname carries 7, not a text"));
}

TEST_F(FlagOperationTest, AFailedCommandRequestIsReportedWhileTheOperationSucceeds) {
    FakeCommandSource source;
    source.succeed = false;
    record.Nickname = "Kept";
    auto operation = std::make_shared<UpdateFromCommandRequest>();
    std::vector<std::pair<bool, std::size_t>> reports;
    operation->OnRequestComplete +=
        [&](bool success, const std::vector<std::string>& handled) { reports.emplace_back(success, handled.size()); };

    const bool success = engine.Run(*operation, record);
    operation->OnOperationComplete(success);
    EXPECT_TRUE(success) << "the unchanged values are saved anyway";
    EXPECT_EQ(record.Nickname, "Kept");
    // Exactly one report, false and with no names handled, though the operation itself returned
    // true.
    EXPECT_EQ(reports, (std::vector<std::pair<bool, std::size_t>>{{false, 0}}));
}

TEST_F(FlagOperationTest, SaveProfileIsOneAtATimeUntilItsSaveIsAccepted) {
    // Separate objects, so the refusal of the second shows that the guard is shared between
    // instances and not kept in each.
    auto first = std::make_shared<SaveProfile>();
    auto second = std::make_shared<SaveProfile>();
    EXPECT_FALSE(first->Fields().has_value()) << "a whole-profile save";

    EXPECT_TRUE(engine.Run(*first, record));
    EXPECT_FALSE(engine.Run(*second, record));
    // The persisted step releases the guard. The end of UpdateProfile alone does not, as the
    // refused second run shows.
    first->OnOperationPersisted();
    auto third = std::make_shared<SaveProfile>();
    EXPECT_TRUE(engine.Run(*third, record));
    // Also leaves the static flag cleared for tests that run later in the same process.
    third->OnOperationPersisted();
    EXPECT_FALSE(SaveProfile::AlreadySaving);
}

TEST(RequestAnalyticCollector, RelaysRecordsToItsSubscribersOnly) {
    RequestAnalyticCollector& collector = RequestAnalyticCollector::Instance();
    EXPECT_EQ(&collector, &RequestAnalyticCollector::Instance());
    // Sent before anyone has subscribed: it has no effect and is not kept for later, as place 1 is
    // missing from received.
    collector.SendMatchReport({{"place", Engine::Any(1)}});

    std::vector<std::string> received;
    collector.StreamCurrencyChangeTrigger +=
        [&](const std::string& name, const RequestAnalyticCollector::Properties& p) {
            received.push_back(name + " " + Engine::ToText(p.at("amount")));
        };
    collector.FinishMatchTrigger += [&](const std::string& name, const RequestAnalyticCollector::Properties& p) {
        received.push_back(name + " " + Engine::ToText(p.at("place")));
    };
    collector.SendCurrencyChangeLog({{"amount", Engine::Any(std::string("25"))}});
    // One value goes in as a text and the other as a number, and ToText renders both. Each trigger
    // passes on its own kind of record, so received holds one line from each.
    collector.SendMatchReport({{"place", Engine::Any(2)}});
    EXPECT_EQ(received, (std::vector<std::string>{"stream_currency 25", "finish_match 2"}));

    // The handlers refer to the local received, so dropping them here also keeps them from being
    // called once the test has returned.
    ResetUtility::Reset();
    // Fetched again, since the reference taken at the top belongs to the collector that the reset
    // dropped.
    RequestAnalyticCollector& fresh = RequestAnalyticCollector::Instance();
    EXPECT_TRUE(fresh.FinishMatchTrigger.Empty()) << "a soft reset drops the collector with its subscribers";
}

} // namespace
} // namespace VT::ProfileTest
