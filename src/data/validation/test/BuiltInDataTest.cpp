/*
 * Tests the data rules in two ways: over the real resources, where any problem is a failure, and
 * over small trees of hand-written JSON, where a rule must report known faults. DataFixture writes
 * the files to a temporary directory, and its Run points the shared resources root there, loads
 * the data and applies one rule. IsProblem then matches the results by file, record and part of
 * the rule text. Faults that one expected problem describes are rows of a table run by RuleCases;
 * those that need several matchers or extra input have tests of their own.
 */
#include "data/validation/BuiltInData.h"
#include "data/validation/Rules.h"

#include "engine/resources/Resources.h"
#include "testing/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace VT::DataValidation {

// Failures print problems as the report does.
void PrintTo(const Problem& problem, std::ostream* os) {
    *os << ToString(problem);
}

namespace {

using ::testing::AllOf;
using ::testing::Contains;
using ::testing::Field;
using ::testing::HasSubstr;

// Two trees take part: the records and language files come from the resources root, while the
// source folder is handed over for the scan of the keys the code reads. VT_SOURCE_DIR has to be
// defined by the build and lead to the folder that holds both.
TEST(BuiltInData, RealResourcesKeepEveryRule) {
    const std::filesystem::path source(VT_SOURCE_DIR);
    // The root must be set before LoadBuiltInData runs, since the loader gets no path of its own
    // and reads from this shared setting.
    Engine::Resources::SetRoot((source / "resources").string());
    const std::vector<Problem> problems = CheckAll(LoadBuiltInData(), source / "src");
    Engine::Resources::SetRoot({});
    // ADD_FAILURE does not end the test, so one run lists all the problems and not just the first.
    // By now the root has been reset, whatever the outcome.
    for (const Problem& problem : problems) {
        ADD_FAILURE() << ToString(problem);
    }
}

// A resources tree of a few files, the current root while the fixture lives.
class DataFixture : public ::testing::Test {
protected:
    // This body runs before the member _dir is destroyed, so the shared root no longer names the
    // temporary directory by the time that object goes away.
    ~DataFixture() override { Engine::Resources::SetRoot({}); }

    // `path` without extension, under the resources root ("DataContainers/Server/Cards/A").
    void Write(const std::string& path, const std::string& json) { _dir.Write(path + ".json", json); }

    // Files have to be written before this call, because the data is loaded here, afresh each
    // time. Taking a std::function lets a test pass a plain rule such as &CheckMemberNames, or a
    // lambda that captures more input, as the localization test does.
    std::vector<Problem> Run(const std::function<std::vector<Problem>(const LoadedData&)>& rule) {
        Engine::Resources::SetRoot(_dir.Path().string());
        return rule(LoadBuiltInData());
    }

private:
    // googletest builds a new fixture object for each test and for each row of a parameterized
    // one, so the files of one case are not seen by another.
    Engine::Testing::TempDir _dir;
};

// File and record must be equal to the given texts, while the rule need only contain rulePart. A
// test can thus pin the telling words and leave the rest of the message free to change. An empty
// rulePart would match any rule text.
auto IsProblem(const std::string& file, const std::string& record, const std::string& rulePart) {
    return AllOf(Field(&Problem::File, file), Field(&Problem::Record, record),
                 Field(&Problem::Rule, HasSubstr(rulePart)));
}

// "$type" of a record class.
std::string Type(const std::string& name) {
    // Gives a bare JSON member, without braces or a comma, so the caller adds those.
    // Type("AI.BotRatingData") yields "$type": "VT.DataContainers.AI.BotRatingData,
    // VT.DataContainer"; a nested namespace is simply written as part of the name.
    return "\"$type\": \"VT.DataContainers." + name + ", VT.DataContainer\"";
}

// These three are plain character pointers, so the text before them has to be a std::string, as in
// std::string("{") + Card. A literal "{" + Card would add two pointers and not compile. Type
// returns a std::string and has no such limit.
constexpr const char* Card = "\"$type\": \"VT.DataContainers.CardServerData, VT.DataContainer\"";
constexpr const char* Modifier = "\"$type\": \"VT.DataContainers.ModifierServerData, VT.DataContainer\"";
constexpr const char* Stun = "\"$type\": \"VT.DataContainers.StunBuffData, VT.DataContainer\"";

// The lambda hands back data.Problems, so only what the loader itself noted is looked at and no
// rule runs. The file has an Id but no "$type"; as no record comes out of it, the problem carries
// "-" in place of a record name.
TEST_F(DataFixture, AFileThatDoesNotLoadIsNamed) {
    Write("DataContainers/Broken", "{\"Id\": \"x\"}");
    EXPECT_THAT(Run([](const LoadedData& data) { return data.Problems; }),
                Contains(IsProblem("DataContainers/Broken", "-", "does not load")));
}

// Three files hold one unknown name each, at different places: directly in a record, inside a
// buff, and as a "$ref" in a buff entry. For the nested ones the message must also give the path,
// so a maintainer can find the entry in a long list.
TEST_F(DataFixture, UnknownMemberNamesAreNamedWhereTheyStand) {
    // "nameid" differs from NameId only in case and is accepted, while "NameIdd" matches no
    // member. If case mattered, the count at the end of the test would be 4 and not 3.
    Write("DataContainers/Cards/A",
          std::string("{") + Card + ", \"Id\": \"a\", \"nameid\": \"N\", \"NameIdd\": \"M\"}");
    Write("DataContainers/Modifiers/M", std::string("{") + Modifier + ", \"Id\": \"m\", \"IsPositive\": true, " +
                                            "\"Buffs\": [{" + Stun + ", \"GUID\": \"g\", \"Duraton\": 1}]}");
    // Here "$ref" stands beside another member and is expected as an unknown name. In the row
    // StageOfALeagueInAFileOfItsOwn further down it stands alone and leads to the league's own
    // file.
    Write("DataContainers/Modifiers/R",
          std::string("{") + Modifier +
              ", \"Id\": \"r\", \"Buffs\": [{\"$ref\": \"DataContainers/B\", \"Id\": \"b\"}]}");
    const std::vector<Problem> problems = Run(&CheckMemberNames);
    EXPECT_THAT(problems, Contains(IsProblem("DataContainers/Cards/A", "a", "\"NameIdd\"")));
    EXPECT_THAT(problems, Contains(IsProblem("DataContainers/Modifiers/M", "m", "\"Duraton\" (at Buffs[0])")));
    EXPECT_THAT(problems, Contains(IsProblem("DataContainers/Modifiers/R", "r", "\"$ref\" (at Buffs[0])")));
    // Names read ignoring case, "$type" and the members themselves are fine.
    EXPECT_EQ(problems.size(), 3U) << ::testing::PrintToString(problems);
}

// The matcher asks for exactly three problems in any order: one for the two cards, one for the
// GUID "g1" that occurs twice in a modifier's buffs, and one for the chest Id. The GUID "g2" and
// the modifier's Id "same" must bring none.
TEST_F(DataFixture, SharedIdsOfOneKindAndRepeatedGuidsAreNamed) {
    Write("DataContainers/Cards/A", std::string("{") + Card + ", \"Id\": \"same\"}");
    // Of two records that share an Id, only this second one is reported; the text names the other
    // file, so both can be found from the one problem.
    Write("DataContainers/Cards/B", std::string("{") + Card + ", \"Id\": \"same\"}");
    // Another kind may use the same Id.
    Write("DataContainers/Modifiers/M", std::string("{") + Modifier + ", \"Id\": \"same\", \"Buffs\": [{" + Stun +
                                            ", \"GUID\": \"g1\"}, {" + Stun + ", \"GUID\": \"g1\"}, {" + Stun +
                                            ", \"GUID\": \"g2\"}]}");
    // Offer items are found among all keyed records, then told apart by being a chest: a chest Id is unique.
    Write("DataContainers/Chests/C", "{" + Type("ChestServerData") + ", \"Id\": \"400001\"}");
    // The clash is expected on the currency, although the chest is what makes the Id special. It
    // is one problem, not one for each of the two records.
    Write("DataContainers/Currencies/G", "{" + Type("CurrencyServerData") + ", \"Id\": \"400001\"}");
    EXPECT_THAT(Run(&CheckUniqueIds),
                ::testing::UnorderedElementsAre(IsProblem("DataContainers/Cards/B", "same", "DataContainers/Cards/A"),
                                                IsProblem("DataContainers/Modifiers/M", "same", "\"g1\""),
                                                IsProblem("DataContainers/Currencies/G", "400001", "chest Id")));
}

// The tree holds a single card, so a long list of missing records comes back and Contains picks
// out samples of different kinds. Their file is the bare folder "DataContainers", because a record
// that does not exist has no file to name, and the Id takes the place of the record.
TEST_F(DataFixture, MissingIdConstantRecordsAreNamed) {
    Write("DataContainers/Cards/Fireball", std::string("{") + Card + ", \"Id\": \"200002\"}");
    const std::vector<Problem> problems = Run(&CheckIdConstants);
    EXPECT_THAT(problems, Contains(IsProblem("DataContainers", "200003", "no card record")));
    EXPECT_THAT(problems, Contains(IsProblem("DataContainers", "300034", "no modifier record")));
    EXPECT_THAT(problems, Contains(IsProblem("DataContainers", "400001", "no chest record")));
    EXPECT_THAT(problems, Contains(IsProblem("DataContainers", "100001", "no currency record")));
    EXPECT_THAT(problems, Contains(IsProblem("DataContainers", "200001", "the damage zone")));
    EXPECT_THAT(problems, Contains(IsProblem("DataContainers", "skin_01_01_01", "no skin record")));
    // The other half of the test: 200002 is the one record that was written, so its Id must not
    // appear. A rule that reported its constants without looking them up would pass the checks
    // above and fail here.
    EXPECT_THAT(problems, ::testing::Not(Contains(Field(&Problem::Record, "200002"))));
}

// Ten levels (0..9) for every rarity.
constexpr const char* UpgradeTable = "{\"$type\": \"VT.DataContainers.CardUpgradeServerData, VT.DataContainer\", "
                                     "\"CommonCount\": [1, 2, 3, 4, 5, 6, 7, 8, 9, 10], "
                                     "\"RareCount\": [1, 2, 3, 4, 5, 6, 7, 8, 9, 10], "
                                     "\"EpicCount\": [1, 2, 3, 4, 5, 6, 7, 8, 9, 10], "
                                     "\"LegendaryCount\": [1, 2, 3, 4, 5, 6, 7, 8, 9, 10]}";

// A trophy road of standard leagues, each given as its Number and stages.
struct LeagueSpec {
    // Given apart from the place in the list, so that a row can make the two differ:
    // LeagueNumberOffItsPlace puts a league numbered 2 in second place, where 1 is expected.
    int Number;
    // First and last rating of a stage, both included, written as X1 and X2. The next stage starts
    // at the last rating plus 1, also across leagues: after a stage that ends at 199, a start at
    // 201 leaves 200 uncovered and is reported as having to start at 200.
    std::vector<std::pair<int, int>> Stages;
};
// GUIDs come from the place in the list, not from Number, so a league can still be told apart when
// its Number is wrong: the second league with Number 2 is named "league 2 (l1)" in a problem.
// Nothing is checked here, which lets a row describe gaps, reversed stages or wrong numbers.
std::string Road(const std::vector<LeagueSpec>& leagues) {
    // For one league {0, {{0, 99}}} the list becomes [{"GUID": "l0", "Number": 0, "Stages":
    // [{"X1": 0, "X2": 99}]}]. The member name is spelt as the record class reads it; another
    // spelling would leave the leagues unread.
    std::string json = "{" + Type("TrophyRoad.TrophyRoadServerData") + ", \"StandartLeagues\": [";
    for (std::size_t i = 0; i < leagues.size(); ++i) {
        // The separator goes before all entries but the first, as JSON allows no trailing comma.
        // The conditional gives a character pointer, so the next piece is wrapped in std::string
        // to make the + join text.
        json += (i ? ", " : "") + std::string("{\"GUID\": \"l") + std::to_string(i) +
                "\", \"Number\": " + std::to_string(leagues[i].Number) + ", \"Stages\": [";
        // A league without stages skips this loop and gets an empty list, "Stages": [], which is
        // still valid JSON.
        for (std::size_t j = 0; j < leagues[i].Stages.size(); ++j) {
            json += (j ? ", " : "") + std::string("{\"X1\": ") + std::to_string(leagues[i].Stages[j].first) +
                    ", \"X2\": " + std::to_string(leagues[i].Stages[j].second) + "}";
        }
        json += "]}";
    }
    return json + "]}";
}

// A ring record with its fall times, fall durations and zone heights.
std::string Rings(const std::string& falls, const std::string& durations, const std::string& heights) {
    // The arguments are JSON text put in as they are, so a row can pass lists of any length. The
    // falls set the number of rings: a good record has one duration for each and one height more,
    // so even no rings need one height. Eight rings with nine heights pass; nine rings with nine
    // durations and ten heights break only the limit on rings, which keeps that row down to one
    // problem.
    return "{" + Type("RingHexSystemData") + ", \"GroundFallTime\": " + falls + ", \"TimesChangeState\": " + durations +
           ", \"StageProgress\": " + heights + "}";
}

// `more` holds further JSON members without a leading comma, and the comma is added only when
// there are some. CardFile("h", "\"Hide\": true") gives the type, then "Id": "h", "Hide": true,
// while CardFile("a") ends after the Id.
std::string CardFile(const std::string& id, const std::string& more = "") {
    return "{" + Type("CardServerData") + ", \"Id\": \"" + id + "\"" + (more.empty() ? "" : ", " + more) + "}";
}

// Each case: the files of a small tree, the rule, and the one problem it must report (a good record beside
// the bad one shows the rule does not report too much).
struct RuleCase {
    // Becomes the last part of the test's name, so it must be unique within the table and hold
    // only letters, digits and underscores, as googletest requires.
    const char* Name;
    // Pairs of a path and its JSON text, passed on to Write, which adds the extension; the path
    // must therefore come without one.
    std::vector<std::pair<std::string, std::string>> Files;
    // A plain function pointer, so only rules that take the loaded data alone fit the table.
    // CheckLocalization also needs the code's keys and has a test of its own.
    std::vector<Problem> (*Rule)(const LoadedData&);
    // This and the next two members are what IsProblem compares: the file and the record in full,
    // the last one as a piece of the rule text.
    std::string File;
    std::string Record;
    std::string RulePart;
};

// Joins the temporary tree with a row of the table, so that the test body can use both Write and
// GetParam.
class RuleCases : public DataFixture, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(RuleCases, NameTheFileTheRecordAndTheRule) {
    const RuleCase& c = GetParam();
    for (const auto& [path, json] : c.Files) {
        Write(path, json);
    }
    // ElementsAre with one matcher demands a list of exactly one problem. An empty list means the
    // rule missed the bad record; a second entry means it also blamed a good one or reported the
    // same fault twice.
    EXPECT_THAT(Run(c.Rule), ::testing::ElementsAre(IsProblem(c.File, c.Record, c.RulePart)));
}

// Serves both as the file to write and as the file expected in the problem, so the two cannot
// drift apart in the league rows.
const std::string Stages = "DataContainers/Server/TrophyRoad/TrophyRoadServerData";

// Rows are built to break one rule once. In TooFewCardsForALeague the cards 1, 2, 3, 4 and 7 count
// for league 0, as 5 is coming soon, 6 is hidden and 8 opens in league 1; that is 5 of the six
// needed, while league 1 reaches 6 and passes. In StageEndingBeforeItStarts the stage after
// 100..50 starts at 51, so it follows on and adds no second problem. UpgradeTable gives ten
// levels, so lists of 1 or 10 values pass and one of 3 does not. The closing lambda turns a row's
// Name into the test name.
INSTANTIATE_TEST_SUITE_P(
    BadFixtures, RuleCases,
    ::testing::Values(
        RuleCase{"ShortPerLevelListOfACard",
                 {{"DataContainers/Server/UpgradeCardBalance", UpgradeTable},
                  {"DataContainers/Cards/Good", "{" + Type("WeaponCardServerData") +
                                                    ", \"Id\": \"good\", \"_rangeList\": [1.0], "
                                                    "\"_durationList\": [1, 2, 3, 4, 5, 6, 7, 8, 9, 10]}"},
                  {"DataContainers/Cards/Bad",
                   "{" + Type("WeaponCardServerData") + ", \"Id\": \"bad\", \"_durationList\": [1.0, 2.0, 3.0]}"}},
                 &CheckLevelLists,
                 "DataContainers/Cards/Bad",
                 "bad",
                 "_durationList has 3 values"},
        RuleCase{"ShortPerLevelListInABuffOfAModifier",
                 {{"DataContainers/Server/UpgradeCardBalance", UpgradeTable},
                  {"DataContainers/Modifiers/M", "{" + Type("ModifierServerData") +
                                                     ", \"Id\": \"m\", \"DurationList\": [2.0], \"Buffs\": [{" +
                                                     Type("DamageBuffData") + ", \"DamageMultiplier\": [1.0, 1.1]}]}"}},
                 &CheckLevelLists,
                 "DataContainers/Modifiers/M",
                 "m",
                 "Buffs[0].DamageMultiplier has 2 values"},
        RuleCase{"TooFewCardsForALeague",
                 {{Stages, Road({{0, {{0, 99}}}, {1, {{100, 199}}}})},
                  {"DataContainers/Cards/1", CardFile("1", "\"UnlockedInLeague\": 0")},
                  {"DataContainers/Cards/2", CardFile("2", "\"UnlockedInLeague\": 0")},
                  {"DataContainers/Cards/3", CardFile("3", "\"UnlockedInLeague\": 0")},
                  {"DataContainers/Cards/4", CardFile("4", "\"UnlockedInLeague\": 0")},
                  {"DataContainers/Cards/5", CardFile("5", "\"UnlockedInLeague\": 0, \"IsComingSoon\": true")},
                  {"DataContainers/Cards/6", CardFile("6", "\"UnlockedInLeague\": 0, \"Hide\": true")},
                  {"DataContainers/Cards/7", CardFile("7", "\"UnlockedInLeague\": 0")},
                  {"DataContainers/Cards/8", CardFile("8", "\"UnlockedInLeague\": 1")}},
                 &CheckCardsPerLeague,
                 Stages,
                 "league 0 (l0)",
                 "only 5 cards"},
        RuleCase{"ChestControllerListWithoutFourRarities",
                 {{"DataContainers/Server/ChestControllerData",
                   "{" + Type("ChestControllerData") +
                       ", \"Omega\": [1, 1, 1, 1], \"FakeCardCount\": [1, 1, 1, 1], \"FakeNotFoundCardCount\": [1, 1, "
                       "1, 1], \"Omega_P\": [1, 1, 1, 1], \"FakeCardCount_P\": [1, 1, 1], "
                       "\"FakeNotFoundCardCount_P\": [1, 1, 1, 1]}"}},
                 &CheckChestTuningLists,
                 "DataContainers/Server/ChestControllerData",
                 "ChestControllerData",
                 "FakeCardCount_P has 3 values"},
        RuleCase{"ChestRarityDistributionWithoutFourRarities",
                 {{"DataContainers/Chests/C", "{" + Type("ChestServerData") +
                                                  ", \"Id\": \"c\", \"CardsAquiringParametersPerLevel\": [{\"Count\": "
                                                  "2, \"PackedRarityProbabilityDistibution\": [1, 1, 0, 0]}, "
                                                  "{\"Count\": 2, \"PackedRarityProbabilityDistibution\": [1, 1]}]}"}},
                 &CheckChestTuningLists,
                 "DataContainers/Chests/C",
                 "c",
                 "CardsAquiringParametersPerLevel[1].PackedRarityProbabilityDistibution has 2 values"},
        RuleCase{"SpellCardWithoutBotSpellScorer",
                 {{"DataContainers/Cards/S", "{" + Type("WeaponCardServerData") + ", \"Id\": \"s\"}"},
                  {"DataContainers/Cards/H", "{" + Type("WeaponCardServerData") + ", \"Id\": \"h\", \"Hide\": true}"}},
                 &CheckBotSpellScorers,
                 "DataContainers/Cards/S",
                 "s",
                 "no BotSpellScorer"},
        RuleCase{"AggressionParamListedTwice",
                 {{"DataContainers/Server/AI/BotAggressionData",
                   "{\"$type\": \"VT.DataContainers.AI.BotAggressionData, VT.DataContainer\", \"AgressionParams\": "
                   "[{\"Param\": \"haste\", \"Value\": 0.25}, {\"Param\": \"haste\", \"Value\": 0.5}]}"}},
                 &CheckAggressionParams,
                 "DataContainers/Server/AI/BotAggressionData",
                 "BotAggressionData",
                 "\"haste\" more than once"},
        RuleCase{"BuffWithoutId",
                 {{"DataContainers/Modifiers/M", "{" + Type("ModifierServerData") + ", \"Id\": \"m\", \"Buffs\": [{" +
                                                     Type("TickableBuffData") + ", \"Id\": \"m.0\", \"BuffData\": {" +
                                                     Type("StunBuffData") + "}}]}"}},
                 &CheckBuffIds,
                 "DataContainers/Modifiers/M",
                 "m",
                 "a StunBuffData has no Id"},
        RuleCase{"BuffIdTwice",
                 {{"DataContainers/Modifiers/M", "{" + Type("ModifierServerData") + ", \"Id\": \"m\", \"Buffs\": [{" +
                                                     Type("StunBuffData") + ", \"Id\": \"m.0\"}]}"},
                  {"DataContainers/Modifiers/N", "{" + Type("ModifierServerData") + ", \"Id\": \"n\", \"Buffs\": [{" +
                                                     Type("RootBuffData") + ", \"Id\": \"m.0\"}]}"}},
                 &CheckBuffIds,
                 "DataContainers/Modifiers/N",
                 "n",
                 "the buff Id \"m.0\" is also a buff's in DataContainers/Modifiers/M"},
        RuleCase{"EmptyAttackReceiverBuff",
                 {{"DataContainers/Modifiers/M", "{" + Type("ModifierServerData") + ", \"Id\": \"m\", \"Buffs\": [{" +
                                                     Type("AttackRecieverBuffData") + ", \"BuffList\": [{" +
                                                     Type("StunBuffData") + "}]}, {" + Type("AttackRecieverBuffData") +
                                                     ", \"BuffList\": []}]}"}},
                 &CheckAttackReceiverBuffs,
                 "DataContainers/Modifiers/M",
                 "m",
                 "Buffs[1] is an attack-receiver buff with an empty BuffList"},
        RuleCase{"BarrierBuffWithoutBuffClass",
                 {{"DataContainers/Modifiers/M", "{" + Type("ModifierServerData") + ", \"Id\": \"m\", \"Buffs\": [{" +
                                                     Type("StunBuffData") + "}, {" + Type("BarrierBuffData") + "}]}"}},
                 &CheckBuffsWithEffect,
                 "DataContainers/Modifiers/M",
                 "m",
                 "Buffs[1] is a BarrierBuffData"},
        RuleCase{"WrappedWrappingBuff",
                 {{"DataContainers/Modifiers/M", "{" + Type("ModifierServerData") + ", \"Id\": \"m\", \"Buffs\": [{" +
                                                     Type("TickableBuffData") + ", \"BuffData\": {" +
                                                     Type("TickableBuffData") + ", \"BuffData\": {" +
                                                     Type("StunBuffData") + "}}}]}"}},
                 &CheckBuffsWithEffect,
                 "DataContainers/Modifiers/M",
                 "m",
                 "Buffs[0] wraps another wrapping buff record"},
        RuleCase{"FirstStageAboveZero",
                 {{Stages, Road({{0, {{5, 99}, {100, 199}}}})}},
                 &CheckLeagueStages,
                 Stages,
                 "league 0 (l0)",
                 "stage 0 (5..99) is the first stage and must start at rating 0"},
        RuleCase{"StageOfALeagueInAFileOfItsOwn",
                 {{Stages, "{" + Type("TrophyRoad.TrophyRoadServerData") +
                               ", \"StandartLeagues\": [{\"$ref\": \"DataContainers/Leagues/L0\"}]}"},
                  {"DataContainers/Leagues/L0", "{" + Type("TrophyRoad.NewLeagueServerData") +
                                                    ", \"GUID\": \"wood\", \"Stages\": [{\"X1\": 3, \"X2\": 9}]}"}},
                 &CheckLeagueStages,
                 "DataContainers/Leagues/L0",
                 "league 0 (wood)",
                 "must start at rating 0"},
        RuleCase{"GapBetweenLeagues",
                 {{Stages, Road({{0, {{0, 99}, {100, 199}}}, {1, {{201, 300}}}})}},
                 &CheckLeagueStages,
                 Stages,
                 "league 1 (l1)",
                 "stage 0 (201..300) must start at 200"},
        RuleCase{"StageEndingBeforeItStarts",
                 {{Stages, Road({{0, {{0, 99}, {100, 50}, {51, 199}}}})}},
                 &CheckLeagueStages,
                 Stages,
                 "league 0 (l0)",
                 "stage 1 (100..50) ends before it starts"},
        RuleCase{"LeagueNumberOffItsPlace",
                 {{Stages, Road({{0, {{0, 99}}}, {2, {{100, 199}}}})}},
                 &CheckLeagueStages,
                 Stages,
                 "league 2 (l1)",
                 "its Number should be 1"},
        RuleCase{"ManaRegenTableWithoutSteps",
                 {{"DataContainers/Server/ManaRegenTime", "{" + Type("ManaRegenTime") + ", \"ManaRegenTimes\": []}"}},
                 &CheckManaRegenTimes,
                 "DataContainers/Server/ManaRegenTime",
                 "ManaRegenTime",
                 "ManaRegenTimes is empty"},
        RuleCase{"ManaRegenTableWithoutItsList",
                 {{"DataContainers/Server/ManaRegenTime", "{" + Type("ManaRegenTime") + "}"}},
                 &CheckManaRegenTimes,
                 "DataContainers/Server/ManaRegenTime",
                 "ManaRegenTime",
                 "ManaRegenTimes is empty"},
        RuleCase{"PingCoefficientOfZero",
                 {{"DataContainers/Server/StartMatchData",
                   "{" + Type("StartMatchData") + ", \"PingMinMeanCoefficient\": 0.0}"}},
                 &CheckPingCoefficient,
                 "DataContainers/Server/StartMatchData",
                 "StartMatchData",
                 "PingMinMeanCoefficient is not above 0"},
        RuleCase{"StunArcCardStandingStill",
                 {{"DataContainers/Cards/Arc",
                   "{" + Type("WeaponCardServerData") +
                       ", \"Id\": \"arc\", \"AbilityBehaviourPrefabPath\": \"Templates/Abilities/StunArcProjectile\", "
                       "\"_optionalModules\": 128, \"_physicsModule\": {\"_acceleration\": 0.0}}"}},
                 &CheckSpellTimings,
                 "DataContainers/Cards/Arc",
                 "arc",
                 "Acceleration (the shell's speed) is above 0"},
        RuleCase{
            "StunArcCardWithoutPhysics",
            {{"DataContainers/Cards/Arc",
              "{" + Type("WeaponCardServerData") +
                  ", \"Id\": \"arc\", \"AbilityBehaviourPrefabPath\": \"Templates/Abilities/StunArcProjectile\"}"}},
            &CheckSpellTimings,
            "DataContainers/Cards/Arc",
            "arc",
            "a stun arc needs a physics module"},
        RuleCase{
            "SunRayTickingWithoutStep",
            {{"DataContainers/Server/SunRayData", "{" + Type("SunRayData") + ", \"Duration\": 3.0, \"Step\": -0.3}"}},
            &CheckSpellTimings,
            "DataContainers/Server/SunRayData",
            "SunRayData",
            "Step must be above 0"},
        RuleCase{"MatchModeWithoutConfig",
                 {{"DataContainers/Server/GameModeServerData",
                   "{" + Type("GameModeServerData") +
                       ", \"Configs\": [{\"Mode\": 0}, {\"Mode\": 2}, {\"Mode\": 3}, {\"Mode\": "
                       "4}, {\"Mode\": 5}, {\"Mode\": 6}, {\"Mode\": 7}, {\"Mode\": 8}, {\"Mode\": 9}, "
                       "{\"Mode\": 10}]}"}},
                 &CheckModeConfigs,
                 "DataContainers/Server/GameModeServerData",
                 "GameModeServerData",
                 "no config for the match mode Team (1)"},
        RuleCase{
            "BotDeckNamingAHiddenCard",
            {{"DataContainers/Cards/A", CardFile("a")},
             {"DataContainers/Cards/H", CardFile("h", "\"Hide\": true")},
             {"DataContainers/AI/Bots", "{" + Type("AI.BotRatingData") +
                                            ", \"BotDifficultySettings\": [{\"PredefinedDecks\": [{\"Cards\": [\"a\", "
                                            "\"h\"]}]}]}"}},
            &CheckCardReferences,
            "DataContainers/AI/Bots",
            "BotRatingData",
            "[1] names the card \"h\", which is hidden"},
        RuleCase{"DefaultProfileOwningAMissingCard",
                 {{"DataContainers/Cards/A", CardFile("a")},
                  {"DataContainers/Client/DefaultPlayerClientData",
                   "{" + Type("DefaultPlayerProfile") +
                       ", \"_profile\": {\"ActiveCardsIds\": [\"a\"], \"ActiveCardsSet\": [{\"Cards\": "
                       "[\"a\"]}], \"CardsIds\": [{\"Id\": \"a\"}, {\"Id\": \"b\"}]}}"}},
                 &CheckCardReferences,
                 "DataContainers/Client/DefaultPlayerClientData",
                 "DefaultPlayerProfile",
                 "_profile.CardsIds[1].Id names the card \"b\", which does not exist"},
        RuleCase{
            "FlyingProjectileCardWithoutPhysics",
            {{"DataContainers/Cards/A",
              "{" + Type("WeaponCardServerData") +
                  ", \"Id\": \"a\", \"_optionalModules\": 136, \"_projectileModule\": "
                  "{\"_projectilePrefabPath\": \"Spells/Projectiles/A\"}, \"_physicsModule\": {\"_acceleration\": 9}}"},
             {"DataContainers/Cards/T", "{" + Type("WeaponCardServerData") +
                                            ", \"Id\": \"t\", \"_optionalModules\": 8, \"_projectileModule\": "
                                            "{\"_projectilePrefabPath\": \"Spells/Traps/T\"}}"},
             {"DataContainers/Cards/B", "{" + Type("WeaponCardServerData") +
                                            ", \"Id\": \"b\", \"_optionalModules\": 8, \"_projectileModule\": "
                                            "{\"_projectilePrefabPath\": \"Spells/Projectiles/B\"}}"}},
            &CheckProjectilePhysics,
            "DataContainers/Cards/B",
            "b",
            "without a physics module"},
        RuleCase{"TrophyRoadRewardNamingAMissingCard",
                 {{"DataContainers/Cards/A", CardFile("a")},
                  {Stages, "{" + Type("TrophyRoad.TrophyRoadServerData") +
                               ", \"LeagueRewards\": [{\"Rewards\": [{\"Type\": 2, \"Id\": \"a\"}, {\"Type\": 0, "
                               "\"Id\": \"gold\"}, {\"Type\": 2, \"Id\": \"zz\"}]}]}"}},
                 &CheckCardReferences,
                 Stages,
                 "TrophyRoadServerData",
                 "LeagueRewards[0].Rewards[2].Id names the card \"zz\", which does not exist"},
        // Beside each bad ring record a good one: two rings, two falls, three heights.
        RuleCase{"RingFallWithoutItsDuration",
                 {{"DataContainers/Rings/Good", Rings("[1, 2]", "[1, 1]", "[0, 1, 2]")},
                  {"DataContainers/Rings/Bad", Rings("[1, 2]", "[1]", "[0, 1, 2]")}},
                 &CheckRingData,
                 "DataContainers/Rings/Bad",
                 "RingHexSystemData",
                 "TimesChangeState has 1 entries for 2 rings"},
        RuleCase{"RingsWithoutAHeightAfterTheLastFall",
                 {{"DataContainers/Rings/Good", Rings("[1, 2]", "[1, 1]", "[0, 1, 2]")},
                  {"DataContainers/Rings/Bad", Rings("[1, 2]", "[1, 1]", "[0, 1]")}},
                 &CheckRingData,
                 "DataContainers/Rings/Bad",
                 "RingHexSystemData",
                 "StageProgress has 2 heights for 2 rings"},
        RuleCase{"RingDataWithoutHeights",
                 {{"DataContainers/Rings/Good", Rings("[]", "[]", "[0]")},
                  {"DataContainers/Rings/Bad", Rings("[]", "[]", "[]")}},
                 &CheckRingData,
                 "DataContainers/Rings/Bad",
                 "RingHexSystemData",
                 "StageProgress is empty"},
        RuleCase{"MoreRingsThanTheFlowHasLayers",
                 {{"DataContainers/Rings/Good",
                   Rings("[1, 1, 1, 1, 1, 1, 1, 1]", "[1, 1, 1, 1, 1, 1, 1, 1]", "[0, 1, 2, 3, 4, 5, 6, 7, 8]")},
                  {"DataContainers/Rings/Bad", Rings("[1, 1, 1, 1, 1, 1, 1, 1, 1]", "[1, 1, 1, 1, 1, 1, 1, 1, 1]",
                                                     "[0, 1, 2, 3, 4, 5, 6, 7, 8, 9]")}},
                 &CheckRingData,
                 "DataContainers/Rings/Bad",
                 "RingHexSystemData",
                 "GroundFallTime has 9 rings: the lava's flow has layers for at most 8"}),
    [](const ::testing::TestParamInfo<RuleCase>& param) { return std::string(param.param.Name); });

TEST_F(DataFixture, RegistryAccessorsThatFindNoRecordAreNamed) {
    // The right class at one path, another class at the next one.
    Write("DataContainers/Server/PrisonData", "{" + Type("PrisonData") + "}");
    // A file does exist at this path and loads, but as a PrisonData. The rule must still report
    // it, which shows that it asks for a record of the right class and not merely for a file.
    Write("DataContainers/Server/SunRayData", "{" + Type("PrisonData") + "}");
    const std::vector<Problem> problems = Run(&CheckRegistryPaths);
    // The tree lacks nearly all the records the accessors look for, so the list is long and only
    // samples are picked from it. The file of a problem is the path that was looked up.
    EXPECT_THAT(problems, Contains(IsProblem("DataContainers/Server/SunRayData", "SunRayData", "no record")));
    // No file was written under this folder. For a folder accessor one record would be enough, so
    // the text speaks of the folder and not of a single record.
    EXPECT_THAT(problems, Contains(IsProblem("DataContainers/Server/Cards/Meta", "CardMetaData", "folder")));
    // Guards against a rule that reports accessors without looking: no problem may carry this
    // record name.
    EXPECT_THAT(problems, ::testing::Not(Contains(Field(&Problem::Record, "ProtectivePrisonData"))));
}

TEST_F(DataFixture, LocalizationFilesAgreeAndHoldEveryKeyInUse) {
    // Each language names the league "l" and titles its chests, but none says where its cards unlock.
    const std::string league = R"("UI_LEAGUE_LEAGUE_TXT_L": "L", "UI_BATTLE_TOMES_TXT_L": "L {0}")";
    // "A" stands twice in this file, and ONLY_EN is in neither of the others. This gives three of
    // the expected problems: one for the repeated key here, and one for each language that lacks
    // ONLY_EN.
    Write("Localization/English", R"({"Culture": "en-US", "A": "a", "ONLY_EN": "e", "COUNT": "{0} card; {0} cards",)"
                                  R"( "CARD_N": "n", "A": "again", )" +
                                      league + "}");
    // COUNT has two variants here, as in English. Two are enough for English but not for Russian,
    // which needs three, so the same shape of text is a problem in this file alone.
    Write("Localization/Russian",
          R"({"Culture": "ru-RU", "A": "a", "COUNT": "{0} a; {0} b", "CARD_N": "n", )" + league + "}");
    // This file has no "Culture", which is one problem. Its COUNT has a single variant without any
    // separator, and that is right for Thai, so it adds none.
    Write("Localization/Thai", R"({"A": "a", "COUNT": "{0} x", "CARD_N": "n", )" + league + "}");
    // CARD_N is in all three language files and brings nothing. CARD_D is in none, so this one
    // card gives three problems, one for each language.
    Write("DataContainers/Cards/C", CardFile("c", "\"NameId\": \"CARD_N\", \"Description\": \"CARD_D\""));
    // The record needs several keys that end in L. The shared `league` text holds two of them, so
    // just the locked-card key is missing, once in each language.
    Write("DataContainers/Server/TrophyRoad/Meta/l",
          "{" + Type("TrophyRoad.LeagueMetaData") + R"(, "Id": "LLeague", "NameId": "l"})");
    // The keys are set by hand and not scanned, so the test does not depend on any source files.
    // COUNT is in both sets, in the way the scan lists a key read through GetPlural.
    CodeKeys code;
    // "A" and COUNT are in all three files; NOWHERE is in none and must be reported for each of
    // them.
    code.Texts = {"A", "COUNT", "NOWHERE"};
    code.Plurals = {"COUNT"};
    // The rule takes two arguments while Run passes one, so the lambda supplies the keys by
    // reference; they are used only while Run is active.
    const std::vector<Problem> problems = Run([&](const LoadedData& data) { return CheckLocalization(data, code); });
    // For keys that a language file itself lacks, the problem names that file and puts the key in
    // the record's place.
    const auto missing = [](const std::string& file, const std::string& key) {
        return IsProblem(file, key, "missing here");
    };
    const auto asked = [](const std::string& file) { return IsProblem(file, "NOWHERE", "the code asks"); };
    // Here the fault is traced to the record that produces the key, so the file and record are the
    // card's, and the language file is found only at the end of the text. The helper for the
    // locked-card key works the same way.
    const auto description = [](const std::string& file) {
        return IsProblem("DataContainers/Cards/C", "c", "Description gives the key \"CARD_D\", which " + file);
    };
    const auto locked = [](const std::string& file) {
        return IsProblem("DataContainers/Server/TrophyRoad/Meta/l", "LLeague",
                         "locked-card text gives the key \"UI_POPUP_LOCKED_TXT_L\", which " + file);
    };
    // The list must match in full but in any order, and it has 14 entries: one repeated key, three
    // locked-card keys, one "Culture", two for ONLY_EN, three for NOWHERE, three for CARD_D and
    // one for the Russian plural. A missing or an extra problem fails the test.
    EXPECT_THAT(problems,
                ::testing::UnorderedElementsAre(
                    IsProblem("Localization/English", "A", "given more than once"), locked("Localization/English"),
                    locked("Localization/Russian"), locked("Localization/Thai"),
                    IsProblem("Localization/Thai", "Culture", "no \"Culture\""),
                    missing("Localization/Russian", "ONLY_EN"), missing("Localization/Thai", "ONLY_EN"),
                    asked("Localization/English"), asked("Localization/Russian"), asked("Localization/Thai"),
                    description("Localization/English"), description("Localization/Russian"),
                    description("Localization/Thai"),
                    IsProblem("Localization/Russian", "COUNT", "has 2 variants separated by \"; \": Russian needs 3")));
}

// Works on a directory of its own without DataFixture, because the scan takes its folder as an
// argument and the resources root plays no part.
TEST(CodeKeys, LiteralKeysOutsideTestsAndComments) {
    Engine::Testing::TempDir dir;
    // Seven lines give five keys. The commented call is skipped, and "UI_LEAGUE_" is not taken
    // because it is only the start of a key completed at run time. The "//" inside a string
    // literal must not hide the LABEL that follows it on the same line, and the "; " passed to
    // GetPlural is a separator, not a key.
    dir.Write("menu/Screen.cpp", "// Localization::GetText(\"IN_COMMENT\")\n"
                                 "auto a = Localization::GetText(\"TITLE\");\n"
                                 "auto b = Localization::Text[\"TIME_HOUR\"];\n"
                                 "auto c = Localization::GetPlural(\"CARDS\", n, \"; \");\n"
                                 "auto d = Localization::GetText(\"UI_LEAGUE_\" + name);\n"
                                 "const char* e = \"// not a comment\"; auto f = LocalizedText(\"LABEL\");\n"
                                 "label.AddComponent<LocalizedText>(\"CAPTION\");\n");
    // The call has the same form as those above, so only the folder named test can be the reason
    // for leaving it out.
    dir.Write("menu/test/ScreenTest.cpp", "Localization::GetText(\"ONLY_IN_TEST\");\n");
    const CodeKeys keys = ScanCodeKeys(dir.Path());
    // The keys come from several ways of reading a text: GetText, the Text index, GetPlural, and
    // LocalizedText both as a call and as a component.
    EXPECT_THAT(keys.Texts, ::testing::UnorderedElementsAre("TITLE", "TIME_HOUR", "CARDS", "LABEL", "CAPTION"));
    // CARDS is in both sets: as a text it must exist in the language files, and as a plural its
    // variants are counted too.
    EXPECT_THAT(keys.Plurals, ::testing::UnorderedElementsAre("CARDS"));
}

} // namespace
} // namespace VT::DataValidation
