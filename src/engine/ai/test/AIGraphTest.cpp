/*
 * Checks graphs from their JSON text to the actions they run. The fixture fills a type registry
 * and points the resources at the test folder; each test then loads graphs into the library,
 * instantiates them and reads the result from what scorers and actions wrote into a
 * ForagerContext. The later tests cover refusals, where the logged message matters as much as the
 * return value. Types have to be registered before a graph that names them is added.
 */
#include "engine/ai/test/AITestTypes.h"

#include "engine/ai/AIGraph.h"
#include "engine/ai/AITypeRegistry.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine::Testing {
namespace {

// Has to equal the id inside the forager fixture, since the library finds graphs by id and not by
// file name.
constexpr const char* ForagerId = "6f1c2a3b-4d5e-4f60-8a7b-9c0d1e2f3a4b";

struct AIGraphTest : ::testing::Test {
    AITypeRegistry types;
    AIGraphLibrary library;

    AIGraphTest() {
        RegisterTestTypes(types);
        Resources::SetRoot(std::string(VT_SOURCE_DIR) + "/src/engine/ai/test/fixtures");
    }
    // The root is static and outlives the fixture, so it is set again here rather than left
    // pointing at the test folder.
    ~AIGraphTest() override { Resources::SetRoot(""); }

    // Meant for one call per test: a second load into the same library would meet ids that are
    // already taken, and the expected count of 2 would fail.
    std::shared_ptr<const AIGraph> Forager() {
        EXPECT_EQ(library.LoadFolder(types, "AI/Creatures"), 2); // Broken.json is refused
        return library.Find(*ParseGraphId(ForagerId));
    }
};

// Follows one instance through five contexts. Danger multiplies its score by the context's danger,
// so a total of 15 at danger 3 means a score of 5, which gives 10 at danger 2 and -5 at danger -1.
TEST_F(AIGraphTest, TheHighestTotalWinsAndTheChoiceFollowsTheContext) {
    std::shared_ptr<const AIGraph> graph = Forager();
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->Name(), "Forager");
    ASSERT_EQ(graph->OptionCount(), 3U);
    EXPECT_EQ(graph->OptionName(2), "Flee");
    std::unique_ptr<AIGraphInstance> instance = graph->Instantiate();

    struct Case {
        float hunger, danger;
        int chosen;
        const char* done;
    };
    // The ties matter as much as the clear wins: with equal totals the lower index has to be
    // chosen, both at 0 against 0 and at 10 against 10.
    const Case cases[] = {
        {0.0F, 0.0F, 0, "idle"},           // every total 0: the first option of equals
        {0.6F, 0.0F, 1, "eat"},            // 10 beats 0; the authored threshold 0.5 replaced the default 0.9
        {0.6F, 3.0F, 2, "flee look back"}, // 15 beats 10; the disabled scorer adds nothing
        {0.6F, 2.0F, 1, "eat"},            // 10 against 10: the earlier option
        {0.0F, -1.0F, 0, "idle"},          // a negative total loses to 0
    };
    // The context is new for each case, so its list of actions starts empty, while the instance is
    // shared: an earlier choice must not influence a later one.
    for (const Case& test : cases) {
        SCOPED_TRACE(test.done);
        ForagerContext context;
        context.hunger = test.hunger;
        context.danger = test.danger;
        EXPECT_EQ(instance->Evaluate(context), test.chosen);
        std::string done;
        for (const std::string& action : context.done) {
            done += (done.empty() ? "" : " ") + action;
        }
        EXPECT_EQ(done, test.done);
    }
}

// Joins with a bar, because the entries of these tests contain spaces themselves.
std::string Done(const ForagerContext& context) {
    std::string done;
    for (const std::string& action : context.done) {
        done += (done.empty() ? "" : " | ") + action;
    }
    return done;
}

// Counter writes its own call number while scoring, so the test needs no actions. The graph also
// has no name, which a graph may leave out.
TEST_F(AIGraphTest, EveryInstanceHasItsOwnScorersAndActions) {
    ASSERT_TRUE(library.AddFromJson(types, R"({"id": "11111111-2222-4333-8444-555555555555", "options": [
        {"scorers": [{"type": "Counter"}]}]})",
                                    "counting"));
    std::shared_ptr<const AIGraph> graph = library.Find(*ParseGraphId("11111111-2222-4333-8444-555555555555"));
    ASSERT_NE(graph, nullptr);
    std::unique_ptr<AIGraphInstance> first = graph->Instantiate();
    std::unique_ptr<AIGraphInstance> second = graph->Instantiate();
    ForagerContext context;
    first->Evaluate(context);
    first->Evaluate(context);
    second->Evaluate(context);
    // Made after the other two have counted, this instance still begins at 1: evaluating an
    // instance leaves the prototype in the graph untouched.
    graph->Instantiate()->Evaluate(context);
    EXPECT_EQ(Done(context), "call 1 | call 2 | call 1 | call 1");
}

// Every scorer of one evaluation is asked in the same pass, each evaluation in a pass of its own, and the actions
// and whatever comes after in none.
TEST_F(AIGraphTest, EachEvaluationScoresInAPassOfItsOwn) {
    // Every PassSeen returns 0, so the two options tie and the first one wins; its PassActed
    // therefore runs in each evaluation.
    ASSERT_TRUE(library.AddFromJson(types, R"({"id": "11111111-2222-4333-8444-555555555556", "options": [
        {"scorers": [{"type": "PassSeen"}, {"type": "PassSeen"}], "actions": [{"type": "PassActed"}]},
        {"scorers": [{"type": "PassSeen"}]}]})",
                                    "passes"));
    std::shared_ptr<const AIGraph> graph = library.Find(*ParseGraphId("11111111-2222-4333-8444-555555555556"));
    ASSERT_NE(graph, nullptr);
    ForagerContext context;
    // Zero stands for no pass in progress; it is checked before, between and, through PassActed,
    // right after scoring.
    EXPECT_EQ(context.scoringPass(), 0U);
    graph->Instantiate()->Evaluate(context);
    EXPECT_EQ(context.scoringPass(), 0U);
    // This is a new instance on the same context, so the differing pass numbers cannot come from a
    // counter kept in an instance.
    graph->Instantiate()->Evaluate(context);
    // Each evaluation adds three scorer entries and one action entry, so two make 8 and the second
    // begins at index 4.
    ASSERT_EQ(context.passes.size(), 8U);
    const std::uint64_t first = context.passes[0];
    const std::uint64_t second = context.passes[4];
    EXPECT_NE(first, 0U);
    EXPECT_NE(second, 0U);
    EXPECT_NE(first, second);
    EXPECT_EQ(context.passes, (std::vector<std::uint64_t>{first, first, first, 0, second, second, second, 0}));
}

TEST_F(AIGraphTest, TuningFieldsOfEveryKindAreReadFromTheGraph) {
    // The values sit at the edges of their types: 255 is the largest uint8, and -9007199254740993
    // is -(2^53 + 1), which a double cannot hold, so a detour through double would change it.
    // Points come in both forms, and a coordinate left out stays 0. The enumerator is given once
    // by name and once as its value 4.
    ASSERT_TRUE(library.AddFromJson(types, R"({"id": "aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee", "options": [{"actions": [
        {"type": "Tuned", "_flag": true, "_small": 255, "_big": -9007199254740993, "_precise": 0.1,
         "_text": "über", "_gait": "Run", "_point": {"x": 1, "z": -2.5}, "_points": [[1, 2, 3], {"y": 4}],
         "_numbers": [3, 1, 2], "_leg": {"Steps": 7, "length": 0.5}},
        {"type": "Tuned", "_gait": 4}]}]})",
                                    "tuned"));
    ForagerContext context;
    library.Find(*ParseGraphId("aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee"))->Instantiate()->Evaluate(context);
    // The second action sets one field, so everything else in its text shows the defaults. The two
    // spaces before Run surround the text field, which is empty there.
    EXPECT_EQ(Done(context), "True 255 -9007199254740993 0.1 über Run 1,0,-2.5 [1,2,3;0,4,0;] [3, 1, 2] 7/0.5 | "
                             "False 0 0 0  Run 0,0,0 [] [] 0/0");
}

// One refused input and a part of the message it must log, long enough to include the place within
// the graph where there is one.
struct BadGraph {
    const char* json;
    const char* reason;
};

TEST_F(AIGraphTest, ABadGraphIsRefusedWithThePlaceOfTheFault) {
    // This graph does two jobs: it occupies the id that the repeated-id case runs into, and it
    // fixes the library's count at 1. It also shows that an empty list of options is accepted.
    ASSERT_TRUE(
        library.AddFromJson(types, R"({"id": "0f8fad5b-d9cb-469f-a165-70867728950e", "options": []})", "first"));
    // Each case is meant to hold a single fault, so that the expected reason is the one reported.
    // The repeated id is written in capitals on purpose: ids are compared as 128-bit values, not
    // as text. Among the numbers, 256 is one past the uint8 field, and 2 lies between the Gait
    // values 0 and 4 without being one of them.
    const BadGraph cases[] = {
        {R"({"id": )", "it is not JSON"},
        {R"([1, 2])", "a graph is a JSON object"},
        {R"({"options": []})", "it has no \"id\""},
        {R"({"id": "0f8fad5b-d9cb-469f-a165-70867728950e"})", "it has no \"options\""},
        {R"({"id": "0f8fad5b-d9cb-469f-a165-70867728950", "options": []})",
         "id: expected the 36-character text of a 128-bit id"},
        {R"({"id": "0f8fad5b_d9cb-469f-a165-70867728950e", "options": []})", "id: expected the 36-character text"},
        {R"({"id": "0F8FAD5B-D9CB-469F-A165-70867728950E", "options": []})",
         "the id 0f8fad5b-d9cb-469f-a165-70867728950e is taken by another graph"},
        {R"({"id": "1f8fad5b-d9cb-469f-a165-70867728950e", "options": [], "extra": 1})",
         "extra: a graph has no key 'extra'"},
        {R"({"id": "1f8fad5b-d9cb-469f-a165-70867728950e", "options": [{"weight": 1}]})",
         "options[0].weight: an option has no key 'weight'"},
        {R"({"id": "1f8fad5b-d9cb-469f-a165-70867728950e", "options": [{"scorers": [{"score": 1}]}]})",
         "options[0].scorers[0]: a scorer needs its \"type\" as text"},
        {R"({"id": "1f8fad5b-d9cb-469f-a165-70867728950e", "options": [{"scorers": [{"type": "Record"}]}]})",
         "options[0].scorers[0]: unknown scorer type 'Record'"},
        {R"({"id": "1f8fad5b-d9cb-469f-a165-70867728950e", "options": [{"actions": [{"type": "Record", "score": 1}]}]})",
         "options[0].actions[0].score: 'Record' has no field 'score' a graph can set"},
        {R"({"id": "1f8fad5b-d9cb-469f-a165-70867728950e", "options": [{"scorers": [
            {"type": "IsHungry", "_threshold": "high"}]}]})",
         "options[0].scorers[0]._threshold: expected a number"},
        {R"({"id": "1f8fad5b-d9cb-469f-a165-70867728950e", "options": [{"scorers": [
            {"type": "IsHungry", "disabled": 1}]}]})",
         "options[0].scorers[0].disabled: expected true or false"},
        {R"({"id": "1f8fad5b-d9cb-469f-a165-70867728950e", "options": [{"actions": [{"type": "Tuned", "_small": 256}]}]})",
         "options[0].actions[0]._small: the number 256 does not fit the field"},
        {R"({"id": "1f8fad5b-d9cb-469f-a165-70867728950e", "options": [{"actions": [{"type": "Tuned", "_small": 1.5}]}]})",
         "options[0].actions[0]._small: expected a whole number"},
        {R"({"id": "1f8fad5b-d9cb-469f-a165-70867728950e", "options": [{"actions": [{"type": "Tuned", "_gait": "Fly"}]}]})",
         "options[0].actions[0]._gait: 'Gait' has no enumerator 'Fly'"},
        {R"({"id": "1f8fad5b-d9cb-469f-a165-70867728950e", "options": [{"actions": [{"type": "Tuned", "_gait": 2}]}]})",
         "options[0].actions[0]._gait: expected an enumerator of 'Gait'"},
        {R"({"id": "1f8fad5b-d9cb-469f-a165-70867728950e", "options": [{"actions": [
            {"type": "Tuned", "_point": {"w": 1}}]}]})",
         "options[0].actions[0]._point: a point has no coordinate 'w'"},
        {R"({"id": "1f8fad5b-d9cb-469f-a165-70867728950e", "options": [{"actions": [
            {"type": "Tuned", "_points": [[1, 2]]}]}]})",
         "options[0].actions[0]._points[0]: expected 3 numbers"},
        {R"({"id": "1f8fad5b-d9cb-469f-a165-70867728950e", "options": [{"actions": [
            {"type": "Tuned", "_leg": {"Steps": 1, "Knees": 2}}]}]})",
         "options[0].actions[0]._leg.Knees: 'Leg' has no field 'Knees' a graph can set"},
    };
    for (const BadGraph& test : cases) {
        SCOPED_TRACE(test.json);
        // A capture per case keeps a message logged for an earlier case from satisfying this one.
        LogCapture capture;
        EXPECT_FALSE(library.AddFromJson(types, test.json, "Bots/Main"));
        EXPECT_TRUE(capture.Contains(LogLevel::Error, "[AI] The graph 'Bots/Main' is not loaded: ")) << test.reason;
        EXPECT_TRUE(capture.Contains(test.reason)) << capture.Entries().at(0).Message;
        // Still just the first graph: a graph refused halfway through its options must leave
        // nothing in the library.
        EXPECT_EQ(library.Count(), 1U);
    }
}

// The fixture has registered IsHungry as a scorer already. Scorers and actions live in separate
// tables, so the same name is still free for an action, and one action type may be registered
// under two names.
TEST_F(AIGraphTest, ATypeNameIsRegisteredOnce) {
    LogCapture capture;
    EXPECT_FALSE(types.RegisterScorer<Danger>("IsHungry"));
    EXPECT_FALSE(types.RegisterAction<Record>(""));
    EXPECT_TRUE(types.RegisterAction<Record>("IsHungry")); // actions have names of their own
    EXPECT_TRUE(capture.Contains("[AI] The scorer type name 'IsHungry' is refused: it is registered already"));
    EXPECT_TRUE(capture.Contains("[AI] The action type name '' is refused: it is empty"));
}

} // namespace
} // namespace Engine::Testing
