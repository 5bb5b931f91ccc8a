/*
 * Runs a two-player match on a simulated server and clients, and checks when u1's spirit haste may
 * fire. A press starts on u1's client, which asks the server, and the server adds the haste
 * modifier; the tests count those additions in `added`. The cooldown is measured in harness steps
 * of a tenth of a second, so the order and number of steps between presses decide what each check
 * proves. SetUp must finish before any helper is used, because the helpers look avatars up through
 * u1 and u2.
 */
#include "match/combat/hand/SpiritHasteBehaviourModel.h"

#include "core/util/IdHelper.h"
#include "engine/resources/Resources.h"
#include "testing/match/CombatFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VT::CombatTest {
namespace {

using Gameplay::Model::SpiritHasteBehaviourModel;

const std::string Haste(IdHelper::Modifier::SPIRIT_HASTE);

// A running team match of u1 and u2 (each its own team, so a fatal hit makes a spirit); every avatar has its
// spirit haste, whose built-in cooldown is 4 s.
struct SpiritHasteTest : CombatFixture {
    Engine::Testing::Peer* c1 = nullptr;
    Player* u1 = nullptr;
    Player* u2 = nullptr;
    // The haste modifiers the server added to u1: "level owner source".
    std::vector<std::string> added;

    void SetUp() override {
        Engine::Resources::SetRoot(std::string(VT_SOURCE_DIR) + "/resources");
        // The haste, and the two modifiers the avatar carries in spirit form.
        records = {ModifierRecord(Haste, DC::StackMode::RESTART, {2}, {Probe("haste")}),
                   ModifierRecord("300043", DC::StackMode::RESTART, {100}, {Probe("spirit")}),
                   ModifierRecord("300049", DC::StackMode::RESTART, {100}, {Probe("spirit speed")})};
        modes = {.Created = 100, .PreStart = 1, .Game = 1000, .MaximumPlayers = 2};
        modeType = 1;
        StartCombat();
        c1 = &Client("u1");
        Client("u2");
        // A failure here ends SetUp with u1 and u2 still null. GoogleTest then skips the test body
        // but still runs TearDown.
        ASSERT_TRUE(harness->StepUntil(
            [&] { return OnServer([&] { return session->State.Get(); }) == GameSessionState::InProgress; }, 200));
        u1 = ServerPlayer("u1");
        u2 = ServerPlayer("u2");
        OnServer([&] {
            AgentOf(u1)->FullHealth = 1000;
            AgentOf(u1)->RemainHealth = 1000;
            auto* modifiers = ModifiersOn(*server, u1->AsNetId());
            // Listens on the server's copy only, so a client's mirror of the same haste is not
            // counted twice. The id filter keeps out the two modifiers of the spirit form, which
            // are activated on this avatar too.
            modifiers->OnModifierActivate.Subscribe([this](Exp::ModifierActivateArgs args) {
                if (args.Id == Haste) {
                    added.push_back(std::to_string(args.Level) + " " + std::to_string(args.SenderId) + " " +
                                    args.SourceId);
                }
            });
        });
        // 50 steps are 5 s, which covers the 4 s cooldown. Without them a first press could be
        // refused for the wrong reason.
        harness->Step(50); // past the first cooldown of every peer's clock
    }
    void TearDown() override {
        // Both settings live outside the fixture object, so a value left here would carry over
        // into the next test.
        MatchTest::ExtraAvatarParts() = nullptr;
        Engine::Resources::SetRoot({});
    }

    // Finds the given peer's own copy of u1's haste; the avatar has the same net id on each peer.
    // Use the result inside that peer's Run, as Press does.
    SpiritHasteBehaviourModel* HasteOn(Engine::Testing::Peer& peer) {
        return peer.Run([&] {
            auto* modifiers = ModifiersOn(peer, u1->AsNetId());
            return modifiers->GetComponent<SpiritHasteBehaviourModel>();
        });
    }
    // Presses on the client, then gives the request and the server's answer two steps to travel.
    void Press() {
        SpiritHasteBehaviourModel* haste = HasteOn(*c1);
        c1->Run([&] { haste->ActivateSpiritHaste(); });
        harness->Step(2);
    }
    void Kill() {
        OnServer([&] {
            // 5000 damage against the 1000 health given in SetUp is fatal in one hit.
            AgentOf(u2)->AttackOther(u1->AsNetId(), 5000, "100001", DamageReason::Weapon, "Card", {}, 0, {}, false,
                                     false);
        });
        harness->Step(3);
    }
};

TEST_F(SpiritHasteTest, ASpiritHastesOncePerCooldownAndNeitherTheLivingNorTheResurrectedCan) {
    Press();
    EXPECT_TRUE(added.empty()) << "a living avatar";
    EXPECT_FALSE(OnServer([&] { return HasteOn(*server)->IsHasteEnabled(); }));

    bool enabledOnClient = false;
    SpiritHasteBehaviourModel* clientHaste = HasteOn(*c1);
    c1->Run([&] { clientHaste->HasteEnabled.Subscribe([&](bool value) { enabledOnClient = value; }); });
    Kill();
    ASSERT_TRUE(OnServer([&] { return AgentOf(u1)->IsSpirit.Get(); }));
    EXPECT_TRUE(enabledOnClient);

    // Press steps twice, so the second press comes about 0.2 s after the first, well within the 4
    // s. The expected entry reads level 0, u1 itself as the sender, and source 200044.
    Press();
    Press();
    ASSERT_EQ(added, std::vector<std::string>{"0 " + std::to_string(u1->AsNetId()) + " 200044"})
        << "two presses within the cooldown make one haste";
    EXPECT_TRUE(c1->Run([&] { return clientHaste->IsCoolingDown(); }));
    // 41 steps are 4.1 s, just past the cooldown.
    harness->Step(41);
    Press();
    EXPECT_EQ(added.size(), 2U) << "the cooldown is over";

    // The second haste's cooldown is waited out before the resurrection, so the refusals below can
    // only come from u1 no longer being a spirit.
    harness->Step(41);
    OnServer([&] { AgentOf(u1)->TryResurrect({}); });
    harness->Step(2);
    EXPECT_FALSE(enabledOnClient);
    Press();
    // Calls the server's method directly, so the server's refusal is tested even if the client
    // already stopped the press.
    OnServer([&] { HasteOn(*server)->DoActivateSpiritHaste(); });
    EXPECT_EQ(added.size(), 2U) << "resurrected";
}

// A client that believes its avatar is a spirit asks; the server's own state refuses.
TEST_F(SpiritHasteTest, TheServerRefusesARequestItsOwnStateDoesNotAllow) {
    SpiritHasteBehaviourModel* clientHaste = HasteOn(*c1);
    Player* mine = c1->Run([] { return Player::My(); });
    // Raises the event on the client's agent alone; the server still holds a living avatar.
    c1->Run([&] { mine->DamageAgent->OnBecameSpirit.Invoke({}); });
    // The client must believe the haste is enabled. Otherwise the press would end on the client
    // and an empty `added` would say nothing about the server.
    ASSERT_TRUE(c1->Run([&] { return clientHaste->IsHasteEnabled(); }));
    Press();
    EXPECT_TRUE(added.empty());
}

} // namespace
} // namespace VT::CombatTest
