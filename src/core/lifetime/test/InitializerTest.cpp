/*
 * Checks that Initializer runs its passes over the components of a spawned object in order, on the
 * server first and then on each client. The participants write to one trace through a static
 * pointer, which the fixture aims at its own vector, so a whole run compares as a list of strings.
 * Time moves only by the frames a test asks for, and each participant takes one per pass. A last
 * test needs no network and covers the limits of the pass count.
 */
#include "core/lifetime/Initializer.h"
#include "core/lifetime/test/NetFixture.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/YieldInstruction.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VT {
namespace {

// A participant that records each pass as "<label><side><pass>" (side S on the server, C on a client)
// and takes a frame for it.
class Step : public InitializableNetworkedComponent {
public:
    explicit Step(std::string label) : _label(std::move(label)) {}
    static inline std::vector<std::string>* trace = nullptr;

    // The entry is written before the wait, so the trace shows the order in which the steps start.
    Engine::Task<> Initialize(std::int32_t pass) override {
        trace->push_back(_label + (isServer() ? "S" : "C") + std::to_string(pass));
        co_await Engine::NextFrame();
    }

private:
    std::string _label;
};

// Without a scene value the order comes from here.
class AskingStep : public Step {
public:
    AskingStep() : Step("zero") {}

protected:
    // The template gives this component no SetOrder, so the 0 must put it ahead of "one" and
    // "five".
    std::int32_t GetInitializationOrder() const override { return 0; }
};

constexpr const char* StagedTemplate = "Test/Staged";

struct InitializerTest : Testing::NetFixture {
    InitializerTest() {
        Step::trace = &trace;
        templates = {StagedTemplate};
        // The components are added as five, zero, one: running them in the order of adding would
        // give a different trace from running them by order value.
        Engine::RegisterNetworkTemplate(StagedTemplate, [](Engine::GameObject& root) {
            root.AddComponent<Initializer>()->SetPassCount(2);
            root.AddComponent<Step>("five")->SetOrder(5);
            root.AddComponent<AskingStep>();
            root.AddComponent<Step>("one")->SetOrder(1);
        });
        StartServer();
    }
    // The static pointer outlives the fixture's vector, so it is taken back while that vector
    // still exists.
    ~InitializerTest() override { Step::trace = nullptr; }
};

TEST_F(InitializerTest, PassesRunTheComponentsInOrderOnTheServerThenOnEachClient) {
    Engine::NetworkClient& early = AddClient();
    Engine::GameObject& object = Spawn(StagedTemplate);
    auto* initializer = object.GetComponent<Initializer>();
    int initialized = 0;
    // Another sender would add 100, so a final count of 1 means one call, with the right sender.
    initializer->OnInitialized() += [&](Initializer* sender) { initialized += sender == initializer ? 1 : 100; };
    Frames(3);
    auto* copy = CopyOf<Initializer>(early, object);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(trace.empty()); // the client waits for the server

    runtime.Tasks().Start(initializer->InitializeOnServer());
    // No frame has passed since Start: the state has to change before the first participant's wait
    // ends.
    EXPECT_EQ(initializer->ServerInitializationState(), Initializer::InitializationState::Initializing);
    // Three components times two passes, a frame each, make 6 frames.
    Frames(6);
    EXPECT_EQ(trace, (std::vector<std::string>{"zeroS0", "oneS0", "fiveS0", "zeroS1", "oneS1", "fiveS1"}));
    EXPECT_EQ(initializer->ServerPass(), 2);
    EXPECT_EQ(initializer->ServerInitializationState(), Initializer::InitializationState::Initialized);
    EXPECT_EQ(initialized, 1);

    // The comparison above found no client entry, so clearing loses none and the next one sees the
    // client's run alone.
    trace.clear();
    Frames(20);
    EXPECT_EQ(trace, (std::vector<std::string>{"zeroC0", "oneC0", "fiveC0", "zeroC1", "oneC1", "fiveC1"}));
    EXPECT_EQ(copy->ServerPass(), 2);
    EXPECT_EQ(copy->ClientPass(), 2);
    EXPECT_EQ(copy->ClientInitializationState(), Initializer::InitializationState::Initialized);
    EXPECT_EQ(initializer->ClientPass(), 0); // the server's own copy has no client side
}

TEST_F(InitializerTest, AClientThatJoinsAfterTheServerFinishedStartsAtOnce) {
    Engine::GameObject& object = Spawn(StagedTemplate);
    runtime.Tasks().Start(object.GetComponent<Initializer>()->InitializeOnServer());
    Frames(8);
    // Drops the server's entries, so that what follows comes from the late client, which still
    // runs both passes from 0.
    trace.clear();

    Engine::NetworkClient& late = AddClient();
    Frames(8);
    EXPECT_EQ(trace, (std::vector<std::string>{"zeroC0", "oneC0", "fiveC0", "zeroC1", "oneC1", "fiveC1"}));
    EXPECT_EQ(CopyOf<Initializer>(late, object)->ClientPass(), 2);
}

TEST_F(InitializerTest, InitializeOnServerCalledOnAClientGivesNoTaskAndOneWarning) {
    Engine::NetworkClient& client = AddClient();
    Engine::GameObject& object = Spawn(StagedTemplate);
    Frames(3);
    Engine::LogCapture capture;
    Engine::Task<> task = CopyOf<Initializer>(client, object)->InitializeOnServer();
    // The refused call gives a task without a coroutine behind it, so there is nothing to start.
    EXPECT_FALSE(Engine::Detail::TaskAccess::Handle(task));
    EXPECT_EQ(capture.Count(Engine::LogLevel::Warning), 1u);
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Warning,
                                 "[Server] function 'System.Collections.IEnumerator Initializer::InitializeOnServer()' "
                                 "called on client"));
}

TEST(InitializerPassCountTest, ThePassCountStaysWithinOneToTwenty) {
    Engine::Runtime runtime(std::make_shared<Engine::ManualClock>());
    auto* initializer = Engine::GameObject::Create("Staged").AddComponent<Initializer>();
    // 21 follows 7 and must give 20, which tells clamping from ignoring a value out of range (that
    // would keep 7).
    for (auto [given, kept] : {std::pair{0, 1}, std::pair{7, 7}, std::pair{21, 20}, std::pair{-3, 1}}) {
        initializer->SetPassCount(given);
        EXPECT_EQ(initializer->PassCount(), kept) << given;
    }
}

} // namespace
} // namespace VT
