// A team-battle spirit's countdown back to life, sped up by the allies standing near it.
#include "match/session/damage/RecoverSpiritBehaviour.h"
#include "match/session/damage/test/DamageTestSupport.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkConnection.h"
#include "engine/net/NetworkIdentity.h"
#include "match/session/Team.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace VT::MatchTest {
namespace {

using namespace Gameplay::Model;

// u1, u2 and u3 are one team, u4 the enemy; all stand together.
struct RecoverSpiritTest : DamageMatch {
    std::vector<std::vector<std::uint32_t>> reports;
    int prepared = 0;

    void SetUp() override {
        Begin(1, false, 4);
        OnServer([&] {
            Team* own = nullptr;
            for (const auto& team : Team::Teams()) {
                if (team->Contains(Id(players[0]))) {
                    own = team.Get();
                }
            }
            for (Player* ally : {players[1], players[2]}) {
                for (const auto& team : Team::Teams()) {
                    if (team->Contains(Id(ally))) {
                        team->RemovePlayer(Id(ally));
                    }
                }
                own->AddPlayer(Id(ally));
            }
            AgentOf(first)->OnResurrectReport.Subscribe(
                [&](std::vector<std::uint32_t> allies) { reports.push_back(std::move(allies)); });
            SpiritOf(first)->OnResurrectPrepare.Subscribe([&] { ++prepared; });
        });
        harness->Step(3);
    }
    static RecoverSpiritBehaviour* SpiritOf(Player* player) { return player->GetComponent<RecoverSpiritBehaviour>(); }
    void Away(Player* player) {
        OnServer([&] { player->transform().setPosition({100, 0, 0}); });
    }
    // Frames from the first's becoming a spirit to its resurrection.
    int FramesToResurrect() {
        Attack(players[3], first, 5000);
        EXPECT_TRUE(OnServer([&] { return AgentOf(first)->IsSpirit.Get(); }));
        int frames = 0;
        while (OnServer([&] { return AgentOf(first)->IsSpirit.Get(); }) && frames < 400) {
            harness->Step(1);
            ++frames;
        }
        return frames;
    }
};

TEST_F(RecoverSpiritTest, TwoAlliesNearWithScalingResurrectFourTimesAsFast) {
    const int frames = FramesToResurrect();
    EXPECT_GE(frames, 25);
    EXPECT_LE(frames, 27) << "10 s at four times the speed";
    ASSERT_EQ(reports.size(), 1U);
    EXPECT_EQ(reports[0], (std::vector<std::uint32_t>{Id(players[1]), Id(players[2])}));
    EXPECT_EQ(prepared, 1);
    OnServer([&] {
        EXPECT_TRUE(AgentOf(first)->HasResurrected.Get());
        EXPECT_EQ(SpiritOf(first)->ResurrectTime(), 10.0F) << "the timer starts over";
        for (const auto& visual : RecoverSpiritBehaviour::Visuals()) {
            EXPECT_FALSE(visual->IsActive()) << "links are gone";
        }
    });
}

TEST_F(RecoverSpiritTest, AloneTheSpiritTakesTheWholeTimeAndReportsAllyZero) {
    Away(players[1]);
    Away(players[2]);
    const int frames = FramesToResurrect();
    EXPECT_GE(frames, 100);
    EXPECT_LE(frames, 102);
    ASSERT_EQ(reports.size(), 1U);
    EXPECT_EQ(reports[0], std::vector<std::uint32_t>{0});
}

TEST_F(RecoverSpiritTest, AnAllyThatWalksAwayStopsCountingAndLosesItsLink) {
    Attack(players[3], first, 5000);
    harness->Step(2);
    auto activeLinks = [&] {
        return OnServer([&] {
            return std::count_if(RecoverSpiritBehaviour::Visuals().begin(), RecoverSpiritBehaviour::Visuals().end(),
                                 [](const auto& visual) { return visual && visual->IsActive(); });
        });
    };
    EXPECT_EQ(activeLinks(), 2);
    EXPECT_EQ(OnServer([&] { return SpiritOf(first)->ResurrectMultiplier(); }), 4.0F);
    Away(players[2]);
    harness->Step(1);
    EXPECT_EQ(activeLinks(), 1);
    EXPECT_EQ(OnServer([&] { return SpiritOf(first)->ResurrectMultiplier(); }), 2.0F);
}

// A client's copy hears of the spirit from the server and counts on its own: its allies' links and the faster
// count show there, and go with the resurrection.
TEST_F(RecoverSpiritTest, OnAClientTheSpiritsCopyLinksItsAlliesUntilItResurrects) {
    Engine::Testing::Peer& client = ClientOf(1);
    const auto onClient = [&] {
        return client.Run([&] {
            auto* copy = client.FindNetObject<Player>(Id(first))->GetComponent<RecoverSpiritBehaviour>();
            const auto links =
                std::count_if(RecoverSpiritBehaviour::Visuals().begin(), RecoverSpiritBehaviour::Visuals().end(),
                              [](const auto& visual) { return visual && visual->IsActive(); });
            return std::pair{copy->IsSpirit(), links};
        });
    };
    EXPECT_EQ(onClient(), (std::pair{false, std::ptrdiff_t{0}}));
    Attack(players[3], first, 5000);
    harness->Step(3);
    EXPECT_EQ(onClient(), (std::pair{true, std::ptrdiff_t{2}}));
    EXPECT_EQ(client.Run([&] {
        return client.FindNetObject<Player>(Id(first))->GetComponent<RecoverSpiritBehaviour>()->ResurrectMultiplier();
    }),
              4.0F);
    harness->Step(40);
    EXPECT_FALSE(OnServer([&] { return AgentOf(first)->IsSpirit.Get(); }));
    EXPECT_EQ(onClient(), (std::pair{false, std::ptrdiff_t{0}}));
}

// A win asked for an avatar the server never declared a winner is forged: a fault of its owner. One declared a
// winner asks once it heard the win (on its owning client); while the win check does not hold it is ignored.
TEST_F(RecoverSpiritTest, OnlyADeclaredWinnerMayFinishItsCountdownAndAWinNeverDeclaredIsAFault) {
    Away(players[1]);
    Away(players[2]);
    Attack(players[3], first, 5000);
    harness->Step(2);
    const auto faults = [&] {
        return OnServer([&] {
            const auto owner = first->netIdentity()->clientAuthorityOwner();
            return owner ? owner->Faults(Engine::NetworkFault::Refused) : 99U;
        });
    };
    OnServer([&] { SpiritOf(first)->CmdPlayerWin(); });
    EXPECT_GT(OnServer([&] { return SpiritOf(first)->ResurrectTime(); }), 9.0F) << "nobody has won";
    EXPECT_EQ(faults(), 1U);
    OnServer([&] { first->Win(); });
    harness->Step(5); // the owner hears the win and asks
    OnServer([&] { SpiritOf(first)->CmdPlayerWin(); });
    EXPECT_GT(OnServer([&] { return SpiritOf(first)->ResurrectTime(); }), 8.0F) << "the win check does not hold";
    EXPECT_EQ(faults(), 1U);
}

} // namespace
} // namespace VT::MatchTest
