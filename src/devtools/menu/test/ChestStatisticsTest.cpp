// The chest overlay of a developer menu against a signed-in profile's seed and counters, on the manual clock.

#include "devtools/menu/ChestStatistics.h"

#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/operations/AUpdateProfileOperation.h"
#include "profile/operations/ProfileFlagOperations.h"
#include "testing/ManualRuntime.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace VT::View {
namespace {

// Keeps each operation without running it and calls neither callback, so a request stays pending
// and can be inspected.
struct Recorder final : Requests::IProfileOperationQueue {
    std::vector<std::shared_ptr<Requests::AUpdateProfileOperation>> operations;
    void QueueForProcessing(std::shared_ptr<Requests::AUpdateProfileOperation> operation,
                            Requests::ProfileUpdatedCallback, Requests::PersistedCallback) override {
        operations.push_back(std::move(operation));
    }
};

// Before the runtime, so it outlives the objects whose teardown still reports to it.
struct Seen {
    std::shared_ptr<ProfileModel> profile = std::make_shared<ProfileModel>();
    Recorder queue;
};

struct ChestStatisticsTest : ::testing::Test, Seen, Testing::ManualRuntime {
    ChestStatistics* overlay = nullptr;

    // The queue is installed and the seed set before the overlay exists, so its first frame
    // already finds both.
    ChestStatisticsTest() {
        Requests::ProfileOperationQueue::Install(queue);
        profile->RandomSeed = 424242;
        Engine::GameObject::Create("Profile").AddComponent<Profile>()->CurrentProfile(profile);
        Engine::GameObject& object = Engine::GameObject::Create("ChestStatistics");
        overlay = object.AddComponent<ChestStatistics>();
        overlay->Overlay = object.AddComponent<Engine::Text>();
        Engine::GameObject& input = Engine::GameObject::Create("Input");
        overlay->Input = input.AddComponent<Engine::InputField>();
    }
    // The destructor's body runs before the bases are destroyed, so the queue still exists while
    // it is being uninstalled.
    ~ChestStatisticsTest() override { Requests::ProfileOperationQueue::Uninstall(queue); }

    // The chest roll's calls as the overlay must repeat them: seeding, a first draw below the cycle, then one
    // more per whole cycle of the counter.
    static int Start(int counter, int cycle) {
        // Only the last draw is returned, but every draw advances the shared generator. With a
        // cycle of 500, a counter of 499 takes one draw, 500 takes two and 1001 takes three.
        int start = Engine::Random::Range(0, cycle);
        for (int block = 0; block < counter / cycle; ++block) {
            start = Engine::Random::Range(0, cycle);
        }
        return start;
    }
    // Builds the overlay's text from an independent replay of the draws. The generator is global,
    // so the order of seeding and drawing is part of the result: moving or dropping one call
    // changes the numbers that follow it.
    static std::string Expected(int seed, int common, int rare, int legendary) {
        Engine::Random::InitState(seed);
        const int cycleSeed = Start(legendary, 500);
        // The legendary cycle's start becomes a seed itself, and the first draw from it gives the
        // position within the 500.
        Engine::Random::InitState(cycleSeed);
        const int legendaryAt = Engine::Random::Range(0, 500);
        // Going back to the profile's seed makes the rare roll independent of how many draws the
        // legendary one took; the one discarded value then moves it to a different place in the
        // sequence.
        Engine::Random::InitState(seed);
        (void)Engine::Random::value();
        const int rareStart = Start(rare, 500);
        Engine::Random::InitState(rareStart);
        // Both positions come from the same seeding, mystical first and epic second, although the
        // text prints epic first.
        const int mystical = Engine::Random::Range(0, 500);
        const int epic = Engine::Random::Range(0, 500);
        Engine::Random::InitState(seed);
        (void)Engine::Random::value();
        (void)Engine::Random::value();
        // The common roll starts after two discarded values and uses a cycle of 240, not 500.
        const int commonStart = Start(common, 240);
        using std::to_string;
        return "c" + to_string(commonStart) + "+" + to_string(common) + ",r" + to_string(rareStart) + "+" +
               to_string(rare) + ",l" + to_string(cycleSeed) + "+" + to_string(legendary) + ",e" + to_string(epic) +
               ",L" + to_string(legendaryAt) + ",s" + to_string(mystical);
    }
};

TEST_F(ChestStatisticsTest, TheOverlayReplaysTheChestRollsDrawsForEachCounterAtTheCycleEdges) {
    Until(0.2);
    EXPECT_EQ(overlay->Overlay->text(), Expected(424242, 0, 0, 0)) << "shown once the profile is there";
    struct Case {
        int common, rare, legendary;
    };
    // The counters sit on both sides of a cycle's end. For the common one, 239 / 240 is 0 extra
    // draws, 240 and 479 give 1, and 480 gives 2. The last case mixes them: 241 and 501 are one
    // cycle in, while 1001 is two.
    for (const Case& counters :
         std::vector<Case>{{239, 499, 499}, {240, 500, 500}, {479, 999, 999}, {480, 1000, 1000}, {241, 501, 1001}}) {
        SCOPED_TRACE(std::to_string(counters.common) + "/" + std::to_string(counters.rare) + "/" +
                     std::to_string(counters.legendary));
        profile->RandomChestOffset = counters.common;
        profile->RandomRankedChestOffset = counters.rare;
        profile->RandomLegendaryChestOffset = counters.legendary;
        Until(now + 0.05);
        EXPECT_EQ(overlay->Overlay->text(), Expected(424242, counters.common, counters.rare, counters.legendary))
            << "recomputed in the next frame";
    }
}

TEST_F(ChestStatisticsTest, SettingTheCountersSendsTheOffsetAndAnythingButAnIntegerSendsNothing) {
    Until(0.2);
    // "7.5" must be refused as a whole and not cut down to 7, and empty text must not be taken as
    // zero.
    for (const auto& [typed, sent] :
         std::vector<std::pair<std::string, bool>>{{"750", true}, {"7.5", false}, {"", false}, {"x1", false}}) {
        // Clearing first makes the count below belong to this input alone.
        queue.operations.clear();
        overlay->Input->setText(typed);
        overlay->SetData();
        ASSERT_EQ(queue.operations.size(), sent ? 1U : 0U) << "\"" << typed << "\"";
        if (sent) {
            // The recorder never runs the operation, so the test checks the type of the request
            // and the offset it carries, not a change in the profile.
            auto* offset = dynamic_cast<Requests::SetRandomOffsetRequest*>(queue.operations[0].get());
            ASSERT_NE(offset, nullptr);
            EXPECT_EQ(offset->Offset, 750);
        }
    }
}

} // namespace
} // namespace VT::View
