/*
 * Applies modifiers in each stack mode to one avatar and checks when their buffs start and end and
 * how much time is left. A test fills records, then calls Begin, then alternates Apply, which adds
 * a modifier, with Run, which steps the simulation. Both end in Collect, which moves entries from
 * the shared BuffLog into timeline and stamps them with the frames counted so far. The last test
 * feeds auras to the wrapper made by MakeOwnable and reads the log directly.
 */
#include "testing/match/CombatFixture.h"

#include "engine/log/Log.h"
#include "match/combat/Modifier.h"

#include <gtest/gtest.h>

#include <cmath>

namespace VT::CombatTest {
namespace {

// One avatar on a dedicated server, stepped in frames of 0.1 s; the probe log records when each buff starts
// and ends.
struct StackModesTest : CombatFixture {
    // Set by Begin and used unchecked by the helpers below, so Begin has to come first.
    ModifiersBehaviour* mods = nullptr;
    // "<entry>@<seconds since Begin, rounded to 0.1>"
    std::vector<std::string> timeline;
    // Raised by Run alone, so several Apply calls in a row share one stamp.
    int frames = 0;

    void Begin() {
        StartCombat();
        Client("u1");
        mods = ModifiersOn(*server, ServerPlayer("u1")->AsNetId());
        // Drops what was logged while combat started, so the timeline opens with the test's own
        // first Apply.
        OnServer([] { BuffLog().clear(); });
    }
    void Apply(const std::string& id, std::int32_t level = 0, std::uint32_t owner = 0) {
        OnServer([&] { mods->AddModifierOnServer(id, level, owner, "card"); });
        Collect();
    }
    void Run(double seconds) {
        // Rounds rather than truncates: a product that lands just under a whole number would
        // otherwise cost a frame.
        for (int i = 0, n = static_cast<int>(std::lround(seconds * 10)); i < n; ++i) {
            harness->Step(1);
            ++frames;
            Collect();
        }
    }
    void Collect() {
        OnServer([&] {
            for (const auto& entry : BuffLog()) {
                // Whole-number arithmetic keeps the stamps exact for comparison as text: frame 52
                // gives "5.2".
                timeline.push_back(entry + "@" + std::to_string(frames / 10) + "." + std::to_string(frames % 10));
            }
            // Without this the next Collect would add the same entries again under a later stamp.
            BuffLog().clear();
        });
    }
    float Left(const std::string& id) {
        // The modifier has to be one GetById can find, since the result is dereferenced at once.
        return OnServer([&] { return mods->GetById(id)->DurationTimer(); });
    }
    bool IsActive(const std::string& id) {
        return OnServer([&] { return mods->IsModifierActive(id); });
    }
};

TEST_F(StackModesTest, RestartEndsTheRunningOneWithItsStatisticsAndStartsAgainAtTheNewLevelsFullDuration) {
    records = {ModifierRecord("m", DC::StackMode::RESTART, {4, 6}, {Probe("a")})};
    Begin();
    std::vector<std::string> events;
    OnServer([&] {
        mods->OnModifierActivate.Subscribe(
            [&](Exp::ModifierActivateArgs args) { events.push_back("on " + std::to_string(args.Duration)); });
        mods->OnModifierDeactivate.Subscribe(
            [&](std::uint32_t, std::uint32_t, std::string, std::string, bool, std::map<std::string, float> stats) {
                // The running time is scaled to tenths, so one second gives 10, while
                // balance_duration stays in seconds and gives the 4 of level 0. Together they make
                // "off 10 4".
                events.push_back("off " + std::to_string(std::lround(stats["duration"] * 10)) + " " +
                                 std::to_string(std::lround(stats["balance_duration"])));
            });
    });
    Apply("m");
    Run(1);
    Apply("m", 1);
    EXPECT_EQ(events, (std::vector<std::string>{"on 4.000000", "off 10 4", "on 6.000000"}));
    EXPECT_NEAR(Left("m"), 6, 1e-4);
    EXPECT_EQ(timeline, (std::vector<std::string>{"+a t0@0.0", "-a@1.0", "+a t0@1.0"}));
}

TEST_F(StackModesTest, StrongestIgnoresALowerLevelRestartsOnAnEqualOneAndAcceptsAnyAfterItsRemoval) {
    records = {ModifierRecord("m", DC::StackMode::STRONGEST, {2, 3, 5}, {Probe("a")})};
    Begin();
    Apply("m", 2);
    Run(2);
    Apply("m", 1);
    // Level 2 lasts 5 s and 2 s have run, which leaves 3. A restart at level 1 would also show 3
    // s, but it would add entries to the timeline checked at the end.
    EXPECT_NEAR(Left("m"), 3, 0.05) << "the level-2 run kept its time";
    Apply("m", 2);
    EXPECT_NEAR(Left("m"), 5, 1e-4);
    OnServer([&] { mods->RemoveModifierOnServer("m"); });
    Apply("m", 0);
    EXPECT_NEAR(Left("m"), 2, 1e-4);
    // The second pair comes from the equal level's restart, the last end from the explicit
    // removal. That removal isn't collected by itself; the following Apply picks it up, still at
    // 2.0.
    EXPECT_EQ(timeline, (std::vector<std::string>{"+a t0@0.0", "-a@2.0", "+a t0@2.0", "-a@2.0", "+a t0@2.0"}));
}

TEST_F(StackModesTest, SeparateCopiesEndByThemselvesAndTheNewestEndsTheModifier) {
    records = {ModifierRecord("m", DC::StackMode::SEPARATE, {5}, {Probe("a")})};
    Begin();
    Apply("m");
    Run(1);
    Apply("m");
    Run(1);
    Apply("m");
    EXPECT_NEAR(Left("m"), 5, 1e-4) << "the timer follows the newest copy";
    // Brings the total to 7.3 s, past the end of all three copies, which were started at 0, 1 and
    // 2 s. The first two end two frames after their 5 s, the newest one frame after, together with
    // the modifier.
    Run(5.3);
    EXPECT_FALSE(IsActive("m"));
    // Stops the test here on a wrong size, as the lines below index up to 5.
    ASSERT_EQ(timeline.size(), 6u);
    EXPECT_EQ(timeline[3], "-a@5.2");
    EXPECT_EQ(timeline[4], "-a@6.2");
    EXPECT_EQ(timeline[5], "-a@7.1") << "the newest copy's end removes the whole modifier";
}

TEST_F(StackModesTest, SeparateSourceKeepsOneCopyPerApplierAndRenewsItsTime) {
    records = {ModifierRecord("m", DC::StackMode::SeparateSource, {5}, {Probe("a")})};
    Begin();
    Apply("m", 0, 7);
    Run(1);
    Apply("m", 0, 7);
    EXPECT_EQ(timeline, (std::vector<std::string>{"+a t0@0.0", "-a@1.0", "+a t0@1.0"}));
    Apply("m", 0, 8);
    EXPECT_EQ(timeline.size(), 4u) << "a second applier adds a copy";
    // Reaches 5.5 s: late enough for a copy still timed from 0 to have ended, too early for the
    // one renewed at 1 s, which is due after 6 s.
    Run(4.5);
    EXPECT_EQ(timeline.size(), 4u) << "the first applier's copy runs its full time again from its renewal";
    OnServer([&] { mods->RemoveModifierOnServer("m"); });
    Collect();
    EXPECT_EQ(timeline.size(), 6u) << "removal ends both copies";
}

TEST_F(StackModesTest, StackActivatesAgainAndItsEndDeactivatesEveryActivation) {
    records = {ModifierRecord("m", DC::StackMode::STACK, {3}, {Probe("a")})};
    Begin();
    Apply("m");
    Run(1);
    Apply("m");
    EXPECT_NEAR(Left("m"), 3, 1e-4);
    Run(3.1);
    // The second activation sets the shared timer back to 3 s, so both ends fall at 4.1 rather
    // than the first at about 3.1.
    EXPECT_EQ(timeline, (std::vector<std::string>{"+a t0@0.0", "+a t0@1.0", "-a@4.1", "-a@4.1"}));
}

TEST_F(StackModesTest, DurationsByLevelProgressAndAnEmptyList) {
    records = {ModifierRecord("m", DC::StackMode::RESTART, {4, 6}, {Probe("a")}),
               ModifierRecord("none", DC::StackMode::RESTART, {}, {Probe("n")})};
    Begin();
    struct Case {
        std::int32_t Level;
        float Progress;
        float Left;
    };
    // Progress takes its share off the duration: 4 s at 0.75 leaves 1. Levels outside the list use
    // its nearest end, so 5 gets the last entry, 6, and -3 the first, 4. RESTART gives each case a
    // fresh timer.
    for (const Case& c : {Case{0, 0.75f, 1}, Case{5, 0, 6}, Case{-3, 0, 4}}) {
        OnServer([&] { mods->AddModifier("m", c.Level, 0, "x", c.Progress); });
        EXPECT_NEAR(Left("m"), c.Left, 1e-4) << "level " << c.Level << " progress " << c.Progress;
    }
    Apply("none");
    EXPECT_TRUE(IsActive("none"));
    Run(0.1);
    EXPECT_FALSE(IsActive("none")) << "no duration: gone in the first frame";

    Engine::LogCapture capture;
    OnServer([&] { mods->AddModifierOnServer("nope", 0, 0, "x"); });
    EXPECT_TRUE(capture.Contains("Modifier: nope is null"));
}

} // namespace
} // namespace VT::CombatTest

namespace VT::CombatTest {
namespace {

struct TestAura final : Exp::IModifierAura {
    TestAura(std::int32_t level, std::uint32_t owner, std::string ability)
        : _level(level), _owner(owner), _ability(std::move(ability)) {}
    std::int32_t Level() const override { return _level; }
    std::uint32_t Owner() const override { return _owner; }
    const std::string& AbilityId() const override { return _ability; }
    std::int32_t _level;
    std::uint32_t _owner;
    std::string _ability;
};

TEST_F(StackModesTest, WhenOneOfTwoAurasLeavesTheModifierIsRemovedAndAppliedOnceForTheOther) {
    records = {ModifierRecord("m", DC::StackMode::RESTART, {100}, {Probe("a")})};
    Begin();
    TestAura first(0, 7, "card7");
    TestAura second(1, 8, "card8");
    OnServer([&] {
        Exp::OwnableBehaviour& ownable = mods->GetById("m")->MakeOwnable();
        EXPECT_EQ(&mods->GetById("m")->MakeOwnable(), &ownable) << "wrapped once";
        ownable.Add(first);
        // Adding the same aura twice must still let the single Remove below hand the modifier over
        // to the second aura, whose owner 8 is the sender expected afterwards.
        ownable.Add(first);
        ownable.Add(second);
        // Leaves only what Remove causes in the log: one end and one start.
        BuffLog().clear();
        ownable.Remove(first);
    });
    EXPECT_EQ(OnServer([] { return BuffLog(); }), (std::vector<std::string>{"-a", "+a t0"}));
    EXPECT_EQ(OnServer([] { return LastMessage()["a"].SenderId; }), 8u);
    EXPECT_TRUE(IsActive("m"));
}

} // namespace
} // namespace VT::CombatTest
