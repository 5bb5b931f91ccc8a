/*
 * Tests the component's timing, its error reports and its change of graphs on a runtime with a
 * manual clock. A creature is one game object carrying a context provider and the component under
 * test; the tests add clients, run a fixed number of frames and compare the frames in which the
 * provider was asked with the actions that ran. Because frames advance by a fixed step, each due
 * time can be worked out by hand. The last test swaps fixed ranges for drawn ones and compares
 * whole runs by seed.
 */
#include "engine/ai/test/AITestTypes.h"

#include "engine/ai/AIContext.h"
#include "engine/ai/AIGraph.h"
#include "engine/ai/AITypeRegistry.h"
#include "engine/ai/UtilityAIComponent.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "engine/resources/Resources.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine::Testing {

// Being a component as well as a provider, it lets UtilityAIComponent track it as an engine object
// and notice when it is destroyed.
class ForagerProvider final : public MonoBehaviour, public IContextProvider {
public:
    ForagerContext context;
    std::vector<std::int64_t> frames; // the frames in which a context was asked for
    std::vector<std::string> graphs;  // and for which graph
    bool ready = true;

    IAIContext* GetContext(const Uuid& graphId) override {
        frames.push_back(Time::frameCount());
        graphs.push_back(graphId.ToString());
        // The request is noted before this choice, so a provider that is not ready still records
        // when it was asked.
        return ready ? &context : nullptr;
    }
};

namespace {

const Uuid Forager = *ParseGraphId("6f1c2a3b-4d5e-4f60-8a7b-9c0d1e2f3a4b");
const Uuid Sleeper = *ParseGraphId("00000000-0000-4000-8000-00000000beef");
constexpr double Dt = 0.25; // exact in binary, so due times fall on known frames

// The registry ends with this function while the library lives on: loaded graphs keep their
// prototypes and clone functions and do not go back to the registry.
std::shared_ptr<AIGraphLibrary> LoadGraphs() {
    AITypeRegistry types;
    RegisterTestTypes(types);
    Resources::SetRoot(std::string(VT_SOURCE_DIR) + "/src/engine/ai/test/fixtures");
    auto library = std::make_shared<AIGraphLibrary>();
    library->LoadFolder(types, "AI/Creatures");
    Resources::SetRoot("");
    return library;
}

struct Creature {
    ForagerProvider* provider;
    UtilityAIComponent* ai;
};

// The graphs may be null, which leaves a component that can take clients but finds no graph for
// them.
Creature MakeCreature(const std::shared_ptr<AIGraphLibrary>& graphs, const char* name = "Creature") {
    GameObject& object = GameObject::Create(name);
    Creature creature{object.AddComponent<ForagerProvider>(), object.AddComponent<UtilityAIComponent>()};
    creature.ai->SetGraphs(graphs);
    return creature;
}

std::string DoneInOrder(const ForagerContext& context) {
    std::string done;
    for (const std::string& action : context.done) {
        done += (done.empty() ? "" : " ") + action;
    }
    return done;
}

// The clock is declared before the runtime because members are initialised in that order and the
// runtime is built from it.
struct UtilityAITest : ::testing::Test {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    Runtime runtime{clock};
    std::shared_ptr<AIGraphLibrary> graphs = LoadGraphs();

    void Frames(int count) { runtime.RunFrames(count, Dt); }
};

TEST_F(UtilityAITest, AClientEvaluatesOnItsScheduleWhileActiveAndItsChoiceFollowsTheContext) {
    Creature creature = MakeCreature(graphs);
    ASSERT_EQ(creature.ai->AddClient({Forager, creature.provider, {1.0F, 1.0F}, {0.5F, 0.5F}}), 0);

    // Frame n runs at n * 0.25 s, so the start in frame 1 plus the delay of 0.5 gives 0.75, which
    // is frame 3.
    Frames(2); // started at 0.25, first due at 0.75
    EXPECT_EQ(DoneInOrder(creature.provider->context), "");
    Frames(1);
    EXPECT_EQ(DoneInOrder(creature.provider->context), "idle");

    creature.provider->context.hunger = 0.6F;
    Frames(4); // due again at 1.75
    EXPECT_EQ(DoneInOrder(creature.provider->context), "idle eat");
    creature.provider->context.danger = 3.0F;
    Frames(4);
    EXPECT_EQ(DoneInOrder(creature.provider->context), "idle eat flee look back");
    // With an interval of 1 s, which is four frames, the evaluations at 0.75, 1.75 and 2.75 s fall
    // in frames 3, 7 and 11.
    EXPECT_EQ(creature.provider->frames, (std::vector<std::int64_t>{3, 7, 11}));
    EXPECT_EQ(creature.provider->graphs, std::vector<std::string>(3, Forager.ToString()));

    // Inactive, it does not think; what fell due meanwhile happens in its first active frame.
    creature.ai->gameObject().SetActive(false);
    // Eight frames pass the due time of 3.75 s and go on to frame 19, still without an evaluation.
    Frames(8);
    EXPECT_EQ(creature.provider->frames.size(), 3U);
    creature.ai->gameObject().SetActive(true);
    Frames(1);
    Frames(4);
    // Frame 20 makes up for the pause with a single evaluation, and the next is counted from
    // there: 5.0 + 1.0 s is frame 24.
    EXPECT_EQ(creature.provider->frames, (std::vector<std::int64_t>{3, 7, 11, 20, 24}));
}

TEST_F(UtilityAITest, ClientsAddedLaterStartFromTheirAdding) {
    Creature creature = MakeCreature(graphs);
    Frames(1); // started: t = 0.25
    ASSERT_EQ(creature.ai->AddClient({Sleeper, creature.provider, {0.25F, 0.25F}, {0.5F, 0.5F}}), 0);
    // With no delay this client is due at 0.25 s, but that frame is over, so it is evaluated in
    // the next one. It therefore acts before the sleeper although it was added second.
    ASSERT_EQ(creature.ai->AddClient({Forager, creature.provider, {1.0F, 1.0F}, {0.0F, 0.0F}}), 1);
    EXPECT_EQ(creature.ai->ClientCount(), 2U);
    Frames(2);
    EXPECT_EQ(DoneInOrder(creature.provider->context), "idle sleep"); // the sleeper due at 0.75, the forager at 0.5
    // At 1.0 s only the sleeper is due again; the forager waits until 1.5 s.
    Frames(1);
    EXPECT_EQ(DoneInOrder(creature.provider->context), "idle sleep sleep");
}

TEST_F(UtilityAITest, ABadClientIsRefusedAndOneThatCannotThinkSaysSoOnce) {
    Creature creature = MakeCreature(graphs);
    LogCapture capture;
    // The three refusals cover a missing provider, an interval whose minimum exceeds its maximum
    // and a negative start delay. None of them takes up an index.
    EXPECT_EQ(creature.ai->AddClient({Forager, nullptr, {1.0F, 1.0F}, {0.0F, 0.0F}}), -1);
    EXPECT_EQ(creature.ai->AddClient({Forager, creature.provider, {2.0F, 1.0F}, {0.0F, 0.0F}}), -1);
    EXPECT_EQ(creature.ai->AddClient({Forager, creature.provider, {1.0F, 1.0F}, {-1.0F, 0.0F}}), -1);
    EXPECT_EQ(capture.Count(LogLevel::Error), 3U);
    EXPECT_TRUE(capture.Contains("is refused: it has no context provider"));
    EXPECT_TRUE(capture.Contains("is refused: its interval and start delay need 0 <= min <= max"));
    EXPECT_EQ(creature.ai->ClientCount(), 0U);

    const Uuid unknown = *ParseGraphId("99999999-0000-4000-8000-000000000000");
    // From here on four creatures each get a client that is accepted but cannot evaluate, every
    // one for a different reason: an unknown graph, no context, a destroyed provider and no graphs
    // at all.
    creature.ai->AddClient({unknown, creature.provider, {0.25F, 0.25F}, {0.0F, 0.0F}});
    Creature sleepy = MakeCreature(graphs, "Sleepy");
    sleepy.provider->ready = false;
    sleepy.ai->AddClient({Sleeper, sleepy.provider, {0.25F, 0.25F}, {0.0F, 0.0F}});
    Creature orphan = MakeCreature(graphs, "Orphan");
    GameObject& elsewhere = GameObject::Create("Elsewhere");
    orphan.ai->AddClient({Sleeper, elsewhere.AddComponent<ForagerProvider>(), {0.25F, 0.25F}, {0.0F, 0.0F}});
    // Done before the first frame, so the provider is already gone when its client first falls
    // due.
    Object::DestroyImmediate(&elsewhere);
    Creature bare = MakeCreature(nullptr, "Bare");
    bare.ai->AddClient({Sleeper, bare.provider, {0.25F, 0.25F}, {0.0F, 0.0F}});

    Frames(6);
    // Three refusals and four reports make 7, although an interval of one frame makes every client
    // fall due in each of the six frames.
    EXPECT_EQ(capture.Count(LogLevel::Error), 7U); // one each, however often they fall due
    EXPECT_TRUE(capture.Contains("[AI] The client 0 of 'Creature' (graph 99999999-0000-4000-8000-000000000000) does "
                                 "not think: no such graph is loaded"));
    EXPECT_TRUE(capture.Contains("of 'Sleepy' (graph 00000000-0000-4000-8000-00000000beef) does not think: its context "
                                 "provider has no context"));
    EXPECT_TRUE(capture.Contains("of 'Orphan' (graph 00000000-0000-4000-8000-00000000beef) does not think: its context "
                                 "provider was destroyed"));
    EXPECT_TRUE(capture.Contains("of 'Bare' (graph 00000000-0000-4000-8000-00000000beef) does not think: no graphs "
                                 "are set on the component"));

    // Given graphs, the bare one thinks.
    bare.ai->SetGraphs(graphs);
    // One frame is enough, because a client that fails is still rescheduled and this one is due in
    // every frame.
    Frames(1);
    EXPECT_EQ(DoneInOrder(bare.provider->context), "sleep");
}

// A client given another graph thinks with it from its next due evaluation, keeping its schedule; a graph that
// could not think before gets its say again.
TEST_F(UtilityAITest, AClientGivenAnotherGraphThinksWithItFromItsNextEvaluation) {
    Creature creature = MakeCreature(graphs);
    LogCapture capture;
    const Uuid unknown = *ParseGraphId("99999999-0000-4000-8000-000000000000");
    ASSERT_EQ(creature.ai->AddClient({unknown, creature.provider, {0.5F, 0.5F}, {0.0F, 0.0F}}), 0);
    // The failed evaluation at 0.25 s still sets the next due time, 0.75 s, which is frame 3; the
    // change of graph below does not move it.
    Frames(1);
    EXPECT_EQ(capture.Count(LogLevel::Error), 1U);
    EXPECT_TRUE(creature.ai->SetClientGraph(0, Sleeper));
    // The component has one client, so index 1 is just past the end.
    EXPECT_FALSE(creature.ai->SetClientGraph(1, Sleeper));
    EXPECT_EQ(creature.ai->GetClient(0).GraphId, Sleeper);
    Frames(1);
    EXPECT_EQ(DoneInOrder(creature.provider->context), "") << "not due yet";
    Frames(1);
    EXPECT_EQ(DoneInOrder(creature.provider->context), "sleep");
    EXPECT_TRUE(creature.ai->SetClientGraph(0, Forager));
    // After the evaluation at 0.75 s the next is due at 1.25 s, two frames on.
    Frames(2);
    EXPECT_EQ(DoneInOrder(creature.provider->context), "sleep idle");
    EXPECT_EQ(creature.provider->graphs.back(), Forager.ToString());
    creature.ai->SetClientGraph(0, unknown);
    Frames(2);
    // The unknown graph was reported at the start already; changing the graph cleared the mark, so
    // the same problem is logged a second time.
    EXPECT_EQ(capture.Count(LogLevel::Error), 2U) << "the graph it cannot find is told once more";
}

// Two clients with drawn delays and intervals, in a runtime of their own; the frames they thought in.
std::vector<std::int64_t> DrawnSchedule(int seed) {
    auto clock = std::make_shared<ManualClock>();
    Runtime runtime(clock);
    const std::shared_ptr<AIGraphLibrary> graphs = LoadGraphs();
    // The generator is static, so each run has to seed it before the component starts and draws
    // the first delays.
    Random::InitState(seed);
    Creature creature = MakeCreature(graphs);
    creature.ai->AddClient({Forager, creature.provider, {0.1F, 1.5F}, {0.0F, 2.0F}});
    // Both clients share one provider, so the returned list interleaves their evaluations and
    // names a frame twice when both are due in it.
    creature.ai->AddClient({Sleeper, creature.provider, {0.2F, 0.4F}, {0.5F, 1.0F}});
    runtime.RunFrames(120, 0.05);
    return creature.provider->frames;
}

TEST(UtilityAISchedule, AFixedSeedGivesTheSameEvaluations) {
    const std::vector<std::int64_t> first = DrawnSchedule(5);
    // Guards the comparison below, which two empty or very short schedules could pass without
    // showing anything.
    EXPECT_GT(first.size(), 20U);
    EXPECT_EQ(DrawnSchedule(5), first);
    // A different seed must change the frames; otherwise the equality above would also hold if the
    // ranges were never drawn from.
    EXPECT_NE(DrawnSchedule(6), first);
}

} // namespace
} // namespace Engine::Testing
