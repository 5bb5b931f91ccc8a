#include "testing/match/SpellFixture.h"

#include "engine/core/GameObject.h"
#include "match/arena/Maneken.h"
#include "match/session/Player.h"
#include "match/session/damage/DamageAgent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace VT::SpellMatch {
namespace {

constexpr const char* Fireball = "200002";

// The owner's auto-aimed fireball (reach 14) from the origin at (0, 0, 5), with the enemy where a case puts it:
// a shown training dummy is a target when no enemy avatar is in reach. Without a target the cast goes ahead
// along the owner's facing (x 0).
struct AutoAimTest : SpellFixture {
    AutoAimTest() { cardFiles = {"200002_Fireball"}; }

    void Listen() {
        HandTest::ScriptedHand* hand = HandIn(*server, Owner);
        OnServer([&] {
            hand->OnAbilityCast.Subscribe([this](Vector3, Vector3 at, bool, std::uint32_t) {
                aimed = std::to_string(std::lround(at.x)) + "," + std::to_string(std::lround(at.z));
            });
        });
    }
    // Where the server aimed the cast, on the ground.
    std::string AimedAt() {
        aimed = "no cast";
        SetMana(u1, 10);
        EXPECT_TRUE(Cast(Fireball, {0, 0, 5}, true));
        Wait(1.5F);
        return aimed;
    }

    std::string aimed;
};

TEST_F(AutoAimTest, AShownDummyInReachAndSightIsTheTargetWhenNoEnemyIs) {
    StartSpells({Fireball});
    Listen();
    Maneken* dummy = OnServer([&] { return Gameplay::Model::DamageAgent::Find(dummyId)->GetComponent<Maneken>(); });
    struct Case {
        const char* Name;
        Vector3 Enemy;
        Vector3 Dummy;
        bool DummyOn;
        std::string Aimed;
    };
    const std::vector<Case> cases = {
        {"the dummy in reach", {0, 0, 60}, {3, 0, 4}, true, "3,4"},
        {"the dummy beyond the reach", {0, 0, 60}, {0, 0, 20}, true, "ahead"},
        {"the dummy just inside the reach", {0, 0, 60}, {13.9F, 0, 0}, true, "14,0"},
        {"the dummy at the reach", {0, 0, 60}, {14, 0, 0}, true, "ahead"},
        {"the dummy just past the reach", {0, 0, 60}, {14.1F, 0, 0}, true, "ahead"},
        {"an enemy in reach first", {-3, 0, 4}, {3, 0, 4}, true, "-3,4"},
        {"the dummy behind the arena's wall", {0, 0, 60}, {-6, 0, 1}, true, "ahead"},
        {"the dummy switched off", {0, 0, 60}, {3, 0, 4}, false, "ahead"},
    };
    for (const Case& c : cases) {
        PlaceUser(Owner, {0, 0, 0});
        PlaceUser(Enemy, c.Enemy);
        OnServer([&] { dummy->gameObject().SetActive(true); });
        PlaceUnit(dummyId, c.Dummy);
        OnServer([&] { dummy->gameObject().SetActive(c.DummyOn); });
        const std::string aimedAt = AimedAt();
        if (c.Aimed == "ahead") {
            EXPECT_EQ(aimedAt.substr(0, 2), "0,") << c.Name << ": " << aimedAt;
        } else {
            EXPECT_EQ(aimedAt, c.Aimed) << c.Name;
        }
    }
    OnServer([] { EXPECT_FALSE(Maneken::manekenTransforms().empty()) << "the dummy stayed shown"; });
}

} // namespace
} // namespace VT::SpellMatch
