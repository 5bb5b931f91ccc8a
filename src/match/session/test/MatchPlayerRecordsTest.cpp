// Assists, abandons and how each avatar left, as the match's report carries them.
#include "match/session/MatchPlayerRecords.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace VT {
namespace {

// Damage takes the attacker, the victim and the amount; Credit takes the killer, the victim and
// the victim's full health. A full health of 1000 puts the threshold at 200, so 199 earns nothing
// and exactly 200 does.
TEST(MatchPlayerRecordsTest, AnAssistNeedsAFifthOfTheVictimsFullHealthAndNeverGoesToTheKillerOrTheVictim) {
    struct Case {
        std::int32_t Dealt;
        std::int32_t Assists;
    };
    for (const Case& c : {Case{199, 0}, Case{200, 1}, Case{201, 1}}) {
        MatchPlayerRecords records;
        records.Damage(2, 3, c.Dealt);
        // The killer's 900 and the victim's 500 against itself are both far above 200, so it is
        // who they are, not the amount, that denies them the assist.
        records.Damage(1, 3, 900);
        records.Damage(3, 3, 500);
        records.Credit(1, 3, 1000);
        EXPECT_EQ(records.AssistsOf(2), c.Assists) << c.Dealt;
        EXPECT_EQ(records.AssistsOf(1), 0) << "the killer";
        EXPECT_EQ(records.AssistsOf(3), 0) << "the victim";
    }
    MatchPlayerRecords selfKill;
    selfKill.Damage(2, 3, 500);
    selfKill.Credit(3, 3, 1000);
    EXPECT_EQ(selfKill.AssistsOf(2), 0) << "a self-inflicted death credits no assist";
    // A full health of zero would make a fifth of it zero too, and any damage would reach that. No
    // assist is credited in this case.
    MatchPlayerRecords noHealth;
    noHealth.Damage(2, 3, 500);
    noHealth.Credit(1, 3, 0);
    EXPECT_EQ(noHealth.AssistsOf(2), 0);
}

TEST(MatchPlayerRecordsTest, TheLeaveStatusFollowsAbandonConnectionPlaceAndTheLastDeathInThatOrder) {
    MatchPlayerRecords records;
    // The second argument says whether the player was connected when it died. Avatar 2 is entered
    // last, which makes its death the last one.
    records.Died(5, false, 30);
    records.Died(4, true, 40);
    records.Died(2, true, 50);
    struct Case {
        std::uint32_t NetId;
        std::int32_t Place;
        bool MarkedAbandoned;
        bool ControllerStays;
        std::int32_t Status;
    };
    // The cases overlap so that the order shows. Avatar 1 has no place, yet being marked abandoned
    // wins; avatar 2 died last, yet with its controller gone it counts as placed and gone. Avatar
    // 4 died earlier, so with its controller still there it is placed and stayed.
    for (const Case& c : {
             Case{1, 0, true, true, MatchPlayerRecords::Abandoned},
             Case{5, 3, false, true, MatchPlayerRecords::DisconnectedOnDying},
             Case{1, 0, false, true, MatchPlayerRecords::NoPlace},
             Case{2, 1, false, true, MatchPlayerRecords::LastDied},
             Case{2, 1, false, false, MatchPlayerRecords::PlacedAndGone},
             Case{4, 2, false, false, MatchPlayerRecords::PlacedAndGone},
             Case{4, 2, false, true, MatchPlayerRecords::PlacedAndStayed},
         }) {
        EXPECT_EQ(records.LeftStatusOf(c.NetId, c.Place, c.MarkedAbandoned, c.ControllerStays), c.Status)
            << c.NetId << " at " << c.Place;
    }
}

TEST(MatchPlayerRecordsTest, APlayerGoneWhenItDiedAbandonedOnceItLivedMoreThanASecond) {
    MatchPlayerRecords records;
    records.Died(1, false, 0.5F);
    // Exactly one second is not yet more than a second, so this death does not count as an
    // abandon; 1.5 s does.
    records.Died(2, false, 1.0F);
    records.Died(3, false, 1.5F);
    records.Died(4, true, 90.0F);
    EXPECT_FALSE(records.AbandonedOf(1));
    EXPECT_FALSE(records.AbandonedOf(2));
    EXPECT_TRUE(records.AbandonedOf(3));
    EXPECT_FALSE(records.AbandonedOf(4)) << "connected when it died";
    EXPECT_FALSE(records.AbandonedOf(9)) << "alive to the end";
    // Disconnects are counted one by one, apart from deaths: avatar 1 was not connected when it
    // died, yet its count stays 0.
    records.Disconnected(4);
    records.Disconnected(4);
    EXPECT_EQ(records.DisconnectsOf(4), 2);
    EXPECT_EQ(records.DisconnectsOf(1), 0);
}

} // namespace
} // namespace VT
