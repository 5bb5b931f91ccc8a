/*
 * Casts a life-drain card in a simulated match of one server and several clients and checks the
 * tether from its start to its end. A test adds its records first, calls StartSpells, then uses
 * Drain, which selects the target, casts and waits until the tether should be up. Tethered reads
 * the state in one given peer's world, so server and client views are compared rather than assumed
 * equal. Damage, healing, reported totals, break conditions and the drawn line are observed after
 * simulated waits, so the wait lengths are part of what is tested.
 */
#include "testing/match/SpellFixture.h"

#include "data/records/WeaponCardTestFactory.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"
#include "match/arena/LevelConfigurator.h"
#include "match/arena/Movement.h"
#include "match/combat/BuffElements.h"
#include "match/session/damage/DamageAgent.h"
#include "match/spells/AbilitySelector.h"
#include "match/spells/area/LifeDrainAbility.h"
#include "match/spells/area/LifeDrainAbilityView.h"
#include "match/spells/area/LifeDrainInterrupts.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace VT::SpellMatch {
namespace {

namespace Exp = Gameplay::Model::Modifiers::Experimental;
using Ab::LifeDrainAbility;

constexpr const char* DrainCard = "200006";

// Copies the loaded record before changing it, so the shared resource keeps its own duration. The
// new id lets the copy sit in one deck beside the original.
std::shared_ptr<DataContainers::WeaponCardServerData> DrainLasting(const std::string& id, float seconds) {
    auto card = std::make_shared<DataContainers::WeaponCardServerData>(
        *Engine::Resources::Load<DataContainers::WeaponCardServerData>("DataContainers/Server/Cards/200006_Lifedrain"));
    DataContainers::WeaponCardTestFactory::PopulateObject(
        Engine::ObjectRef::Of(*card),
        {{"_durationList", DataContainers::NullableList<float>(std::vector<float>{seconds})}});
    card->Id = id;
    return card;
}

struct LifeDrainAbilityTest : SpellFixture {
    LifeDrainAbilityTest() {
        Engine::LayerMask::SetLayerName(LevelConfigurator::WALL_LAYER, "Wall");
        // The records are added in the constructor because they have to be in place before a test
        // calls StartSpells. Each carries one probe of an interface, so Apply can give an avatar
        // that state without a real card.
        records.push_back(CombatTest::ModifierRecord("astral", CombatTest::DC::StackMode::RESTART, {100},
                                                     {CombatTest::ProbeOf<Exp::IAstral>("astral")}));
        records.push_back(CombatTest::ModifierRecord("immortal", CombatTest::DC::StackMode::RESTART, {100},
                                                     {CombatTest::ProbeOf<Exp::IImmortalityBuff>("immortal")}));
    }
    LifeDrainAbility* DrainOn(Peer& peer, const std::string& card = DrainCard) {
        return SpellOf<LifeDrainAbility>(peer, Owner, card);
    }
    // The ability pointer belongs to the given peer, so IsActive is read inside that peer's Run.
    bool Tethered(Peer& peer, const std::string& card = DrainCard) {
        LifeDrainAbility* drain = DrainOn(peer, card);
        return peer.Run([&] { return drain->IsActive(); });
    }
    // Refills the mana first, so that repeated drains in one test do not run out of it. The 0.4 s
    // wait covers the cast and still leaves a 1 s tether running. ASSERT_TRUE returns from this
    // helper alone, so a caller that depends on the tether has to check Tethered itself.
    void Drain(std::uint32_t target, const std::string& card = DrainCard) {
        SetMana(u1, 10);
        Select(target);
        ASSERT_TRUE(Cast(card, PositionOn(*server, target)));
        Wait(0.4F);
    }
    // Server: moves the avatar without a teleport.
    void Shift(Player* player, Vector3 to) {
        OnServer([&] { player->GetComponent<Movement>()->ForceTeleportOnServer(to, player->transform().rotation()); });
    }
    // The action log of the server's world.
    std::vector<std::string> log;
    // Call it after StartSpells, when there is a server world to run in. The handler captures the
    // fixture and turns a report into one string, for example "damage 7 by 3 240/240 200006":
    // target, caster, full and applied amount, reason.
    void RecordActions() {
        OnServer([&] {
            Gameplay::Model::DamageServices::Current().ReportAction =
                [this](const std::string& action, std::uint32_t target, std::uint32_t caster, std::int32_t full,
                       std::int32_t applied, const std::string& reason) {
                    log.push_back(action + " " + std::to_string(target) + " by " + std::to_string(caster) + " " +
                                  std::to_string(full) + "/" + std::to_string(applied) + " " + reason);
                };
        });
    }
};

TEST_F(LifeDrainAbilityTest, TheTetherDrainsEveryFifthOfASecondAndHealsTheCasterByTheDamageAttempted) {
    otherRecords.push_back(DrainLasting("900001", 1.0F));
    otherRecords.push_back(DrainLasting("900002", 2.0F));
    StartSpells({DrainCard, "900001", "900002"});
    RecordActions();
    const std::uint32_t enemy = IdOf(Enemy);
    const std::uint32_t owner = IdOf(Owner);
    // 240 over the duration, 16, 24 and 48 a tick; 15, 6 and 10 ticks as the single-precision timer counts.
    struct Case {
        const char* card;
        int perTick;
        int ticks;
    };
    // With a tick every 0.2 s, a duration of 1 s makes five shares of 48, but six ticks land, so
    // that card drains 48 * 6 = 288. The other two drain 16 * 15 and 24 * 10, both 240.
    for (const Case& c : std::vector<Case>{{DrainCard, 16, 15}, {"900001", 48, 6}, {"900002", 24, 10}}) {
        SetHealth(enemy, 1000);
        // Half health leaves room for the healing: the largest result is 500 + 288 = 788, so no
        // heal is cut off at full health.
        SetHealth(owner, 500);
        log.clear();
        Drain(enemy, c.card);
        EXPECT_TRUE(Tethered(*server, c.card)) << c.card;
        EXPECT_TRUE(Tethered(*c2, c.card)) << c.card << ": every client shows it";
        // Together with the 0.4 s inside Drain this makes 4 s, past the end of the longest tether
        // here, 15 ticks of 0.2 s or 3 s.
        Wait(3.6F);
        EXPECT_FALSE(Tethered(*server, c.card)) << c.card;
        EXPECT_FALSE(Tethered(*c1, c.card)) << c.card;
        const int drained = c.perTick * c.ticks;
        EXPECT_EQ(Health(Enemy), 1000 - drained) << c.card;
        EXPECT_EQ(HealthOn(*c1, owner), 500 + drained) << c.card << ": healed by what it drained";
        // Comparing the whole log also shows that ticks are not reported one by one: a tether
        // leaves one damage line and one heal line, in that order, each holding the sum.
        EXPECT_EQ(
            log, (std::vector<std::string>{"damage " + std::to_string(enemy) + " by " + std::to_string(owner) + " " +
                                               std::to_string(drained) + "/" + std::to_string(drained) + " " + c.card,
                                           "heal " + std::to_string(owner) + " by " + std::to_string(owner) + " " +
                                               std::to_string(drained) + "/" + std::to_string(drained) + " " + c.card}))
            << c.card;
    }
}

TEST_F(LifeDrainAbilityTest, TheTetherBreaksOnDistanceAWallATeleportAnInterruptImmortalityOrAnAstralForm) {
    StartSpells({DrainCard});
    Player* enemy = PlayerOf(Enemy);
    auto* hand = HandIn(*server, Owner);
    struct Case {
        const char* name;
        std::function<void()> breakIt;
    };
    // Each entry changes one condition, so a break can be put down to it. The wall spot is about 7
    // m from the origin and the teleport goes to 6 m, both well inside the 10.6 m of the first
    // entry. Distance and wall use Shift, since PlaceUser counts as a teleport and would break the
    // tether by itself.
    const std::vector<Case> cases = {
        {"beyond the radius and half a metre",
         [&] {
             Shift(enemy, {0, 0, 10.6F});
         }},
        {"a wall in the way",
         [&] {
             Shift(enemy, {-7, 0, 0.5F});
         }},
        {"a teleport of the target",
         [&] {
             PlaceUser(Enemy, {0, 0, 6});
         }},
        {"the target turns invisible or blinks",
         [&] { OnServer([&] { Ab::LifeDrainInterrupts::InterruptAllFor(*hand, *enemy); }); }},
        {"every cast of the caster breaks", [&] { OnServer([&] { hand->BreakAllCasts(); }); }},
        {"the target turns immortal", [&] { Apply(u2, "immortal"); }},
        {"the caster turns immortal", [&] { Apply(u1, "immortal"); }},
        {"the target turns astral", [&] { Apply(u2, "astral"); }},
    };
    for (const Case& c : cases) {
        // Brings the enemy back into reach after the cases that moved it. This teleport comes
        // before the cast, so it cannot end the new tether.
        PlaceUser(Enemy, {0, 0, 5});
        Drain(IdOf(Enemy));
        ASSERT_TRUE(Tethered(*server)) << c.name;
        c.breakIt();
        Wait(0.4F);
        EXPECT_FALSE(Tethered(*server)) << c.name;
        EXPECT_FALSE(Tethered(*c1)) << c.name;
        // The health is compared with itself 0.6 s later, time for three more ticks, because
        // damage from earlier cases adds up. By then about 1.4 s have passed since the cast, so a
        // 3 s tether has not simply run out.
        const std::int32_t health = Health(Enemy);
        Wait(0.6F);
        EXPECT_EQ(Health(Enemy), health) << c.name << ": no more ticks";
        // A modifier left on would carry over into the next case's tether. The removals run after
        // each case, whether or not that case applied the modifier.
        Remove(u1, "immortal");
        Remove(u2, "immortal");
        Remove(u2, "astral");
    }
}

TEST_F(LifeDrainAbilityTest, OnlyAnEnemyWithinReachIsTetheredAndARecastEndsTheOldTetherFirst) {
    StartSpells({DrainCard});
    RecordActions();
    auto* selector = OnServer([&] { return PlayerOf(Owner)->GetComponent<Gameplay::Model::AbilitySelector>(); });
    int shown = 0;
    // Counts activations on the caster's client, so a tether that flashed up and vanished between
    // two checks would still be noticed.
    LifeDrainAbility* mine = DrainOn(*c1);
    c1->Run([&] { mine->OnActivate.Subscribe([&shown](bool active) { shown += active ? 1 : 0; }); });
    // What a modified client's cast could leave in the selector: a team-mate, an enemy out of reach.
    PlaceUser(Enemy, {0, 0, 20});
    // The cast starts normally, and one step later the target is overwritten directly in the
    // server's selector. This goes round the client's own selection, so the refusal of both
    // targets has to come from the server.
    for (std::uint32_t target : {IdOf(Mate), IdOf(Enemy)}) {
        SetMana(u1, 10);
        ASSERT_TRUE(Cast(DrainCard, {0, 0, 3}));
        harness->Step(1);
        OnServer([&] { selector->Target = Gameplay::Model::DamageAgent::Find(target); });
        Wait(0.5F);
        EXPECT_FALSE(Tethered(*server));
    }
    EXPECT_EQ(Health(Mate), 1000);
    EXPECT_EQ(Health(Enemy), 1000);
    EXPECT_EQ(shown, 0) << "nothing shown for either";

    PlaceUser(Enemy, {0, 0, 5});
    Drain(IdOf(Enemy));
    // Cleared while the first tether is still running. About 0.5 + 0.4 s later the log must hold
    // its damage line, and as the tether is then only some 1.3 s old out of 3 s, the recast must
    // have ended it.
    log.clear();
    Wait(0.5F);
    Drain(IdOf(Enemy));
    ASSERT_FALSE(log.empty()) << "the first tether's statistics went out when the recast began";
    // rfind with start 0 is a prefix test: it can match at index 0 alone and returns npos
    // otherwise.
    EXPECT_EQ(log.front().rfind("damage " + std::to_string(IdOf(Enemy)), 0), 0U) << log.front();
    EXPECT_TRUE(Tethered(*server));
}

} // namespace
} // namespace VT::SpellMatch

namespace VT::SpellMatch {
namespace {

TEST_F(LifeDrainAbilityTest, OnALocalHostTheTetherDrainsAndEveryPeerShowsIt) {
    StartSpells({DrainCard}, true);
    int shownOnHost = 0;
    LifeDrainAbility* drain = DrainOn(*server);
    // A local host is server and client at once, so an activation raised for both roles would be
    // counted here as 2.
    OnServer([&] { drain->OnActivate.Subscribe([&shownOnHost](bool active) { shownOnHost += active ? 1 : 0; }); });
    Drain(IdOf(Enemy));
    EXPECT_EQ(shownOnHost, 1);
    // Counts the invisibility blockers on the caster as one peer sees them. Expecting exactly 1
    // and later 0 catches a blocker added twice as well as one that is never taken off.
    auto blocked = [&](Peer& peer) {
        auto* modifiers = ModifiersOn(peer, IdOf(Owner));
        return peer.Run([&] { return modifiers->BuffContainer.Count<Exp::IBlockInvisibility>(); });
    };
    for (Peer* peer : {server, c2, c3}) {
        EXPECT_TRUE(Tethered(*peer)) << peer->Name();
        EXPECT_EQ(blocked(*peer), 1) << peer->Name() << ": the caster cannot turn invisible while it shows";
    }
    Wait(3.6F);
    EXPECT_EQ(Health(Enemy), 1000 - 240);
    EXPECT_FALSE(Tethered(*c2));
    EXPECT_EQ(blocked(*c2), 0);
    EXPECT_EQ(blocked(*server), 0);
}

} // namespace
} // namespace VT::SpellMatch

namespace VT::SpellMatch {
namespace {

TEST_F(LifeDrainAbilityTest, EveryClientDrawsTheTetherBetweenItsEndsWithTheRangeInItsSidesColour) {
    StartSpells({DrainCard});
    auto viewOn = [&](Peer& peer) {
        LifeDrainAbility* drain = DrainOn(peer);
        return peer.Run([&] { return drain->GetComponent<Ab::LifeDrainAbilityView>(); });
    };
    // Takes the first of the view's line renderers, so the view must have at least one. The
    // pointer belongs to that peer and is used again inside its Run.
    auto linkOn = [&](Peer& peer) {
        Ab::LifeDrainAbilityView* view = viewOn(peer);
        return peer.Run([&] { return view->_linksRenderers.front().Get(); });
    };
    Drain(IdOf(Enemy));
    for (Peer* peer : {c1, c2, c3}) {
        Engine::LineRenderer* link = linkOn(*peer);
        EXPECT_TRUE(peer->Run([&] { return link->enabled(); })) << peer->Name();
        const auto ends = peer->Run([&] { return link->positions(); });
        // The next check indexes ends[1], so a wrong size has to stop the test here.
        ASSERT_EQ(ends.size(), 2U) << peer->Name();
        EXPECT_NEAR(ends[1].z, 5.0F, 0.05F) << peer->Name() << ": at the target";
    }
    auto colourOn = [&](Peer& peer) {
        Ab::LifeDrainAbilityView* view = viewOn(peer);
        return peer.Run([&] { return view->_radiusDrawer->color(); });
    };
    // One tether is drawn in different colours on different peers: the side of the watching player
    // decides.
    EXPECT_EQ(colourOn(*c3), Engine::Color::green) << "the caster's team-mate";
    EXPECT_EQ(colourOn(*c2), Engine::Color::red) << "the drained enemy";
    Wait(3.6F);
    for (Peer* peer : {c1, c2}) {
        Engine::LineRenderer* link = linkOn(*peer);
        EXPECT_FALSE(peer->Run([&] { return link->enabled(); })) << peer->Name();
    }
}

} // namespace
} // namespace VT::SpellMatch
