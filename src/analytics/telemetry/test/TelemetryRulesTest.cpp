/*
 * Checks the rules that turn match events into telemetry: sampling, report keys and their order,
 * rounding, filters, assist and leave status, and what a reset or a clean-up lets go. Most tests
 * call static functions with a table of cases, each row an input with its expected result, and
 * many rows sit right at a limit. The tests that refill a list compare it with a freshly made one.
 * Those on components, resources and game data first set up a ManualRuntime, and some a resource
 * source as well.
 */
#include "analytics/telemetry/AnalyticsPlayerReportSender.h"
#include "analytics/telemetry/GameplayActionLogger.h"
#include "analytics/telemetry/GameplayStats.h"
#include "analytics/telemetry/MatchInfoLogger.h"
#include "analytics/telemetry/MatchInfoReport.h"
#include "core/lifetime/ResetUtility.h"
#include "data/records/CardServerData.h"
#include "data/registry/RegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"
#include "testing/ManualRuntime.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace VT::Gameplay::Model {
namespace {

using Sender = AnalyticsPlayerReportSender;

// Collects the keys in the list's own order, duplicates included, so tests can check where a key
// stands and not just that it exists.
std::vector<std::string> Keys(const AnalyticsProperties& properties) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : properties) {
        keys.push_back(key);
    }
    return keys;
}

// The limit is inclusive: at 0.5 a draw of 50 still enables and 51 doesn't. For the same reason a
// chance of zero still lets a draw of 0 through.
TEST(TelemetryRulesTest, TheSamplingDrawEnablesTheActionsUpToTheChanceTimesAHundred) {
    struct Case {
        float Chance;
        std::int32_t Draw;
        bool Enabled;
    };
    for (const Case c : {Case{1.0F, 99, true}, Case{0.5F, 49, true}, Case{0.5F, 50, true}, Case{0.5F, 51, false},
                         Case{0.0F, 0, true}, Case{0.0F, 1, false}, Case{0.2F, 20, true}, Case{0.2F, 21, false}}) {
        EXPECT_EQ(Sender::RandomEnable(c.Chance, c.Draw), c.Enabled) << c.Chance << " against " << c.Draw;
    }
}

// Cards follow 35 fixed keys and are numbered from one, so the first card is spell_1 at index 35.
// A new fixed key shifts them all, and the number 35 here must follow it.
TEST(TelemetryRulesTest, ThePlayersReportCarriesTheRatingChangeTheManaAndOneKeyPerCard) {
    struct Case {
        const char* Name;
        std::int32_t Delta;
        float ManaCost;
        std::vector<std::int32_t> Cards;
        const char* Change;
        const char* Value;
        const char* ManaSpent;
    };
    // Stands for an average that could not be computed. The report must turn it into "0", because
    // NaN has no whole-number value to convert to.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The sign of the change goes into one key and its size into another: -12 gives "decr" and
    // "12", while zero gives "state" and "0". Mana is cut, not rounded, so 17.9 becomes "17".
    const std::vector<Case> cases = {
        {"a loss", -12, 17.9F, {20001101, 20004503}, "decr", "12", "17"},
        {"no change, a player gone", 0, 0.0F, {}, "state", "0", "0"},
        {"a win", 1, 30.0F, {1, 2, 3, 4, 5}, "incr", "1", "30"},
        {"no cards: no average", 0, nan, {}, "state", "0", "0"},
    };
    for (const Case& c : cases) {
        GameplayStats::Report report;
        report.ManaCost = c.ManaCost;
        report.Cards = c.Cards;
        report.PlayerId = "p";
        const AnalyticsProperties properties = Sender::PlayerReportProperties(report, c.Delta, {});
        EXPECT_EQ(properties.Text("mmr_change"), c.Change) << c.Name;
        EXPECT_EQ(properties.Text("mmr_value"), c.Value) << c.Name;
        EXPECT_EQ(properties.Text("mana_spent"), c.ManaSpent) << c.Name;
        const std::vector<std::string> keys = Keys(properties);
        // A fatal check, because the loop below indexes from 35 and would read past the end of a
        // shorter list.
        ASSERT_EQ(keys.size(), 35 + c.Cards.size()) << c.Name;
        for (std::size_t i = 0; i < c.Cards.size(); ++i) {
            EXPECT_EQ(keys[35 + i], "spell_" + std::to_string(i + 1)) << c.Name;
            EXPECT_EQ(properties.Text(keys[35 + i]), std::to_string(c.Cards[i])) << c.Name;
        }
    }
}

// Match data wins over the report's own value: kills is 3 in the report and 9 in the match data,
// and 9 is what goes out. The key is not appended a second time; it stays at index 6, while the
// unknown region lands at the end.
TEST(TelemetryRulesTest, TheMatchDataReplacesTheReportsOwnKeysInPlaceAndAddsTheRest) {
    GameplayStats::Report report;
    report.Kills = 3;
    const AnalyticsProperties properties = Sender::PlayerReportProperties(
        report, 0, AnalyticsProperties{{"kills", std::int32_t{9}}, {"region", std::string("eu")}});
    EXPECT_EQ(properties.Text("kills"), "9");
    const std::vector<std::string> keys = Keys(properties);
    EXPECT_EQ(keys[6], "kills") << "a replaced key keeps its place";
    EXPECT_EQ(keys.back(), "region");
}

// The points report refills the list its first made; any other list is replaced by the report's own.
TEST(TelemetryRulesTest, APointsReportFilledIntoAnEarlierReportsListIsItsOwnList) {
    using Report = GameplayActionLogger::GameplayPointsReport;
    // The earlier report gets longer texts and other numbers than the next one, so anything left
    // over from it after the refill shows up in the comparison.
    Report first;
    first.MatchId = "a-match-id-longer-than-a-short-text-0001";
    first.MapId = "hex_castle_ready";
    first.HP.fill(900);
    Report next;
    next.MatchId = "m2";
    next.Version = "1.2.3";
    next.BalanceVersion = "b-balance-version-of-some-length";
    next.Timestamp = 1'900'000'123'456;
    next.MatchType = "ffa";
    next.MapId = "arena";
    next.MatchTimer = 15000;
    // Each array gets its own base and each slot its own offset, so slot 2 holds 102, 202, -302
    // and 402. A value written to a wrong slot or array can't match by chance.
    for (std::size_t n = 0; n < next.HP.size(); ++n) {
        const auto value = static_cast<std::int32_t>(n);
        next.HP[n] = 100 + value;
        next.MP[n] = 200 + value;
        next.X[n] = -300 - value;
        next.Z[n] = 400 + value;
    }
    // The freshly built list is the reference for the three refills below.
    const AnalyticsProperties wanted = next.GetData();
    const auto texts = [](const AnalyticsProperties& properties) { return properties.Texts(); };
    AnalyticsProperties reused = first.GetData();
    next.FillData(reused);
    EXPECT_EQ(texts(reused), texts(wanted));
    // Has a key of the right name but too few entries, so writing by position into it would run
    // past its end.
    AnalyticsProperties shortList{{"match_id", std::string("x")}};
    next.FillData(shortList);
    EXPECT_EQ(texts(shortList), texts(wanted));
    AnalyticsProperties retyped = first.GetData();
    // Length and keys still match here and just the type of one value differs, so a check of the
    // size alone would not catch it.
    retyped[4].second = std::int32_t{7};
    next.FillData(retyped);
    EXPECT_EQ(texts(retyped), texts(wanted)) << "a list whose texts are not texts is made again";
}

// Same rule as for the points report, with a list that mixes texts and many numbers.
TEST(TelemetryRulesTest, AnActionReportFilledIntoAnEarlierReportsListIsItsOwnList) {
    using Report = GameplayActionLogger::GameplayActionReport;
    Report first;
    first.MatchId = "a-match-id-longer-than-a-short-text-0001";
    first.ActionType = "modifier_off";
    // Long on purpose: the next report has an empty text in this place, which must overwrite this
    // one and not be skipped as nothing to write.
    first.ActiveModifiers_1 = "300030.300017.300050.";
    first.HP_1 = 900;
    Report next;
    next.MatchId = "m2";
    next.Timestamp = 1'900'000'123;
    next.LocalTimestamp = 1'900'000'123'456;
    next.StartTimestamp = 1'900'000'000'001;
    next.ActionType = "damage";
    next.User_1 = "player-with-a-long-user-id";
    next.User_2 = "superspell_box";
    // Pointers to the number fields let one loop give them the values 100 to 114, so two fields
    // swapped in the refill would differ from the reference. A number field added to the report
    // belongs in this array too, with its size raised.
    const std::array<std::int32_t*, 15> numbers = {&next.Spell,   &next.ValueFull,  &next.HP_1,    &next.HP_2,
                                                   &next.MP_1,    &next.MP_2,       &next.X_1,     &next.Z_1,
                                                   &next.X_2,     &next.Z_2,        &next.Spell_1, &next.Spell_2,
                                                   &next.Spell_3, &next.Spell_Next, &next.Value};
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        *numbers[i] = 100 + static_cast<std::int32_t>(i); // each field a value of its own
    }
    next.ActiveModifiers_1 = "";
    next.ActiveModifiers_2 = "0";
    next.Version = "1.2.3";
    const AnalyticsProperties wanted = next.GetData();
    const auto texts = [](const AnalyticsProperties& properties) { return properties.Texts(); };
    AnalyticsProperties reused = first.GetData();
    next.FillData(reused);
    EXPECT_EQ(texts(reused), texts(wanted));
    // A list from the other report type, with entries laid out for other data, must not be taken
    // for a reusable one.
    AnalyticsProperties points = GameplayActionLogger::GameplayPointsReport().GetData();
    next.FillData(points);
    EXPECT_EQ(texts(points), texts(wanted)) << "another report's list is made again";
    AnalyticsProperties retyped = first.GetData();
    retyped[24].second = std::int32_t{7};
    next.FillData(retyped);
    EXPECT_EQ(texts(retyped), texts(wanted)) << "a list whose texts are not texts is made again";
}

// A fifth is enough: 20 of 100 counts and 19 does not, and 200 of 1000 counts where 199 does not.
// A full health of zero gives no assist, although 5 is more than a fifth of nothing.
TEST(TelemetryRulesTest, AnAssistNeedsAFifthOfTheVictimsFullHealth) {
    struct Case {
        std::int32_t Damage;
        float FullHealth;
        bool Assist;
    };
    for (const Case c : {Case{20, 100.0F, true}, Case{19, 100.0F, false}, Case{21, 100.0F, true},
                         Case{199, 1000.0F, false}, Case{200, 1000.0F, true}, Case{5, 0.0F, false}}) {
        EXPECT_EQ(GameplayStats::IsAssist(c.Damage, c.FullHealth), c.Assist) << c.Damage << " of " << c.FullHealth;
    }
}

// The first check that applies decides, so the order of the checks is part of the rule. The first
// row is abandoned, disconnected and at place 0 with the last one dead, yet gives 1.
TEST(TelemetryRulesTest, HowAPlayerLeftFollowsTheChecksInTheirOrder) {
    struct Case {
        bool Abandoned, Connected;
        std::int32_t Place;
        bool Controller, LastDied;
        std::int32_t Status;
    };
    // Later rows take away one reason at a time. The third is connected but at place 0 and gives
    // 3; the fourth has a place, no controller and a death, and gives 4; without the death it
    // gives 5, and with a controller 6.
    for (const Case c : {Case{true, false, 0, false, true, 1}, Case{false, false, 2, true, true, 2},
                         Case{false, true, 0, true, true, 3}, Case{false, true, 1, false, true, 4},
                         Case{false, true, 1, false, false, 5}, Case{false, true, 1, true, false, 6}}) {
        EXPECT_EQ(GameplayStats::LeftStatusOf(c.Abandoned, c.Connected, c.Place, c.Controller, c.LastDied), c.Status);
    }
}

// A false first argument gives 0 whatever the count. Otherwise the result is at least 1 in these
// cases, so counts of 0 and 1 both give one life, and a used last chance takes 2 down to 1.
TEST(TelemetryRulesTest, RemainingLivesAndTheHandsAverageCost) {
    EXPECT_EQ(GameplayStats::RemainingLivesOf(false, 3, false), 0);
    EXPECT_EQ(GameplayStats::RemainingLivesOf(true, 0, false), 1) << "deathmatch";
    EXPECT_EQ(GameplayStats::RemainingLivesOf(true, 1, false), 1) << "team";
    EXPECT_EQ(GameplayStats::RemainingLivesOf(true, 2, false), 2);
    EXPECT_EQ(GameplayStats::RemainingLivesOf(true, 2, true), 1) << "the last chance used";
    // The average is scaled by ten: 9 over 3 cards is 3, reported as 30. With no cards the result
    // is 0 and not the NaN of a division by zero.
    EXPECT_FLOAT_EQ(GameplayStats::ManaCostOf(9.0F, 3), 30.0F);
    EXPECT_FLOAT_EQ(GameplayStats::ManaCostOf(0.0F, 0), 0.0F);
}

TEST(TelemetryRulesTest, QuickChatKeysAndModifierNumbersOutsideTheirRangeAreEmptyAndZero) {
    // 0 and 28 are the two ends of the known range; 29 and -1 below are the first ids outside it.
    EXPECT_EQ(Reports::QuoteKey(0), "Hello");
    EXPECT_EQ(Reports::QuoteKey(28), "HitTheHoofstomp");
    for (const std::int64_t id : {29, 40, -1}) {
        EXPECT_EQ(Reports::QuoteKey(id), "") << id;
    }
    EXPECT_EQ(Reports::ModifierIdNumber("300017"), 300017);
    // The whole text must be a number. A parser that stops at the first bad character would return
    // 30 for the first of these and 300017 for the last.
    for (const char* id : {"30a017", "", "300017x"}) {
        EXPECT_EQ(Reports::ModifierIdNumber(id), 0) << id;
    }
    // Left untouched to show that the report sends its full set of keys even with nothing filled
    // in, as empty texts and zeros.
    const Reports::MatchInfoReport unset;
    const AnalyticsProperties properties = Reports::MatchInfoProperties(unset);
    EXPECT_EQ(properties.Text("match_id"), "") << "a member never set goes with its first value";
    EXPECT_EQ(properties.Text("players_count"), "0");
    EXPECT_EQ(properties.size(), 12U);
    EXPECT_EQ(MatchInfoLogger::ServerEndpoint(), "") << "no application serves a match here";
}

// A soft reset starts the process over: the live match loggers it held are forgotten.
template <class Logger> void ExpectClearedBySoftReset() {
    // Declared first so that it is destroyed last, after everything the test makes in it.
    Testing::ManualRuntime world;
    auto* logger = Engine::GameObject::Create("Logger").AddComponent<Logger>();
    // Adding the component must already have made it the live instance; otherwise the null check
    // at the end would pass without the reset doing anything. A failure here leaves just this
    // function, so the caller still goes on to the next logger.
    ASSERT_EQ(Logger::Instance(), logger);
    // The list is searched by type and member name, so the test fails if a logger is no longer
    // registered for the reset or its member goes by another name.
    const auto registrations = ResetUtility::Registrations();
    EXPECT_TRUE(std::any_of(registrations.begin(), registrations.end(), [](const auto* r) {
        return &r->Type() == &Engine::TypeOf<Logger>() && r->Member() == "Instance";
    }));
    ResetUtility::Reset();
    EXPECT_EQ(Logger::Instance(), nullptr);
}

TEST(TelemetryRulesTest, ASoftResetClearsTheLiveMatchLoggers) {
    ExpectClearedBySoftReset<MatchInfoLogger>();
    ExpectClearedBySoftReset<GameplayActionLogger>();
}

// The clean-up companion frees what nothing holds when its object is made and again when it goes.
TEST(TelemetryRulesTest, TheCleanUpCompanionUnloadsLooseResourcesOnWakeAndDestroy) {
    Testing::ManualRuntime world;
    Engine::Testing::TempDir root;
    root.Write("Held.txt", "held");
    root.Write("Loose.txt", "loose");
    Engine::Resources::SetRoot(root.Path().string());
    std::shared_ptr<Engine::TextAsset> held = Engine::Resources::Load<Engine::TextAsset>("Held");
    // A weak pointer watches the text without keeping it alive, so the test can tell when the last
    // owner lets go.
    const std::weak_ptr<Engine::TextAsset> heldLater = held;
    // The returned shared pointer is dropped at the end of this statement, which leaves the cache
    // as the only owner.
    const std::weak_ptr<Engine::TextAsset> loose = Engine::Resources::Load<Engine::TextAsset>("Loose");
    ASSERT_FALSE(loose.expired()) << "the cache keeps what it loaded";
    Engine::GameObject& object = Engine::GameObject::Create("Telemetry");
    object.AddComponent<Collector>();
    EXPECT_TRUE(loose.expired());
    EXPECT_FALSE(heldLater.expired()) << "a held resource stays";
    // Giving up the last outside owner frees nothing by itself: the cache still holds the text
    // until the next unload, as the check below confirms.
    held.reset();
    ASSERT_FALSE(heldLater.expired());
    // Destroys the object within this call, so the effect can be checked on the next line without
    // running a frame.
    Engine::Object::DestroyImmediate(&object);
    EXPECT_TRUE(heldLater.expired()) << "the ending companion let the now loose text go";
    // The root is shared by the whole process, so it is cleared before the temporary folder goes
    // away and later tests don't look there.
    Engine::Resources::SetRoot({});
}

// A half goes to the even neighbour, so 2.5 gives 2 but 3.5 gives 4. Rounding halves up would give
// 3 for the first.
TEST(TelemetryRulesTest, TimesAndPositionsRoundHalvesToEven) {
    EXPECT_EQ(MatchInfoLogger::GetMatchTimer(2.5F), 2);
    EXPECT_EQ(MatchInfoLogger::GetMatchTimer(3.5F), 4);
    EXPECT_EQ(MatchInfoLogger::GetMatchTimer(3.49F), 3);
    // The second argument is subtracted before scaling to thousandths: 12.3456 - 2 is 10.3456, or
    // 10345.6. Below, -1 - 0.5 gives -1500, so the sign is kept.
    EXPECT_EQ(GameplayActionLogger::PositionValue(12.3456F, 2.0F), 10346) << "10345.6 rounded";
    EXPECT_EQ(GameplayActionLogger::PositionValue(-1.0F, 0.5F), -1500);
    // A modifier's time in milliseconds of its tenths: 2.349 s, with the 0.01 the end adds, is 2.4 s.
    EXPECT_EQ(GameplayActionLogger::TenthsMilliseconds(2.349 + 0.01), 2400);
    // 0.25 s is 2.5 tenths; the even neighbour is 2, hence 200 ms and not 300.
    EXPECT_EQ(GameplayActionLogger::TenthsMilliseconds(0.25), 200) << "a half tenth goes to the even one";
    EXPECT_EQ(GameplayActionLogger::TenthsMilliseconds(1.0), 1000);
}

// Ids outside the list pass, and so does an empty one. The two filters keep separate lists: 300037
// passes the ability filter but is dropped by the modifier filter.
TEST(TelemetryRulesTest, TheActionFiltersDropTheirListedIdsOnly) {
    for (const char* id : {"200006", "200017", "200019", "200033", "200040", "200043", "300017"}) {
        EXPECT_FALSE(GameplayActionLogger::CheckAbilityFilter(id)) << id;
    }
    for (const char* id : {"200045", "200064", "300037", ""}) {
        EXPECT_TRUE(GameplayActionLogger::CheckAbilityFilter(id)) << id;
    }
    EXPECT_FALSE(GameplayActionLogger::CheckModifierFilter("300037"));
    EXPECT_TRUE(GameplayActionLogger::CheckModifierFilter("300016"));
    // Modes 8 to 10 count; 7 and 11 check that the range ends on both sides.
    for (const std::int32_t mode : {7, 8, 9, 10, 11}) {
        EXPECT_EQ(MatchInfoLogger::IsPVE(mode), mode >= 8 && mode <= 10) << mode;
    }
}

// The barrier's absorb from the game's own data, clamped at both ends of its list; a card without the buffs fails
// with the step that found nothing.
TEST(TelemetryRulesTest, AShieldsNominalValueIsItsAbsorbAtTheSpellsLevel) {
    Testing::SourceResources resources;
    Testing::ManualRuntime world;
    const auto barrier = RegistryData::GetDataById<DataContainers::WeaponCardServerData>("200012");
    ASSERT_NE(barrier, nullptr);
    struct Case {
        std::int32_t level;
        std::int32_t absorb;
    };
    // Levels -1 and 0 both give 220, and 9 and 10 both give 404, so a level outside the list takes
    // the nearest end instead of reading past it.
    for (const Case c : {Case{-1, 220}, Case{0, 220}, Case{1, 235}, Case{8, 378}, Case{9, 404}, Case{10, 404}}) {
        // A new text for each row, so the check that success leaves it empty can't be upset by an
        // earlier row.
        std::string failure;
        EXPECT_EQ(GameplayActionLogger::ShieldAbsorb(barrier.get(), c.level, failure), c.absorb) << c.level;
        EXPECT_EQ(failure, "");
    }
    const auto fireburst = RegistryData::GetDataById<DataContainers::WeaponCardServerData>("200026");
    std::string failure;
    // A card without the needed data gives no value at all, which keeps it apart from a shield
    // that absorbs 0. A null card, tried last, ends the same way.
    EXPECT_EQ(GameplayActionLogger::ShieldAbsorb(fireburst.get(), 0, failure), std::nullopt);
    EXPECT_FALSE(failure.empty());
    EXPECT_EQ(GameplayActionLogger::ShieldAbsorb(nullptr, 0, failure), std::nullopt);
}

} // namespace
} // namespace VT::Gameplay::Model
