// The capture point's rules, step by step: who stands inside, how a point drains, changes hands and fills; and the
// ring's colour as a client sees it.
#include "match/session/ScorePoint.h"
#include "match/session/Team.h"
#include "testing/match/MatchTestSupport.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkServer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace VT {
namespace {

constexpr std::int32_t TeamA = 7;
constexpr std::int32_t TeamB = 9;

TEST(ScorePointTest, APlayerCountsInsideOnlyBelowTheRadiusOnTheGroundPlane) {
    ScorePoint::Point point;
    point.Position = {2, 0, 3};
    struct Case {
        Engine::Vector3 at;
        bool inside;
    };
    for (const Case& c : {Case{{2, 0, 3 + 4.99F}, true}, Case{{2, 0, 3 + 5}, false}, Case{{2, 0, 3 + 5.01F}, false},
                          Case{{2, 40, 3 + 4.99F}, true}, Case{{2 - 3, 0, 3 - 4}, false}}) {
        SCOPED_TRACE(testing::Message() << c.at.x << ", " << c.at.y << ", " << c.at.z);
        EXPECT_EQ(point.Inside(c.at), c.inside);
    }
}

TEST(ScorePointTest, ANeutralFullPointIsDrainedThenFilledByOneTeamAndAwardsOneCaptureWhenFull) {
    ScorePoint::Point point;
    ASSERT_EQ(point.CurrentTeam, -1);
    ASSERT_FLOAT_EQ(point.Progress(), 1.0F);
    // Draining to exactly 0 keeps the holder; only dropping below 0 hands the point over, at 0.
    EXPECT_FALSE(point.Capture(TeamA, 10));
    EXPECT_EQ(point.CurrentTeam, -1);
    EXPECT_FLOAT_EQ(point._captureTime, 0.0F);
    EXPECT_FALSE(point.Capture(TeamA, 0.25F));
    EXPECT_EQ(point.CurrentTeam, TeamA);
    EXPECT_FLOAT_EQ(point._captureTime, 0.0F) << "the surplus of the step is dropped";
    // Filling: a step short of the duration is no capture, reaching it is one, and it stops at the duration.
    EXPECT_FALSE(point.Capture(TeamA, 9.75F));
    EXPECT_FLOAT_EQ(point._captureTime, 9.75F);
    EXPECT_TRUE(point.Capture(TeamA, 0.25F));
    EXPECT_FLOAT_EQ(point._captureTime, 10.0F);
    EXPECT_FALSE(point.Capture(TeamA, 0.5F)) << "a full point awards nothing more";
    EXPECT_FLOAT_EQ(point._captureTime, 10.0F);
    // Over the duration in one step is clamped, and a capture.
    point._captureTime = 9.5F;
    EXPECT_TRUE(point.Capture(TeamA, 1.0F));
    EXPECT_FLOAT_EQ(point._captureTime, 10.0F);
}

TEST(ScorePointTest, AnotherTeamDrainsAHeldPointBeforeItTakesItOver) {
    ScorePoint::Point point;
    point.CurrentTeam = TeamA;
    point._captureTime = 4;
    EXPECT_FALSE(point.Capture(TeamB, 3));
    EXPECT_EQ(point.CurrentTeam, TeamA);
    EXPECT_FLOAT_EQ(point._captureTime, 1.0F);
    EXPECT_FALSE(point.Capture(TeamB, 1.5F));
    EXPECT_EQ(point.CurrentTeam, TeamB);
    EXPECT_FLOAT_EQ(point._captureTime, 0.0F);
    // A nearly full point of one's own still fills; only a full one stands.
    point._captureTime = 9.99F;
    EXPECT_TRUE(point.Capture(TeamB, 0.01F));
}

// A host's match with avatars of its own making, to stand them around a point and to name the local one.
struct ScorePointMatchTest : MatchTest::MatchFixture {
    // Names the host's own avatar, as its local start does.
    struct Own : SessionAvatar {
        using SessionAvatar::SetMy;
    };

    Team* MakeTeam(const std::string& teamId) {
        return OnServer([&] {
            Engine::GameObject* object = Engine::Object::Instantiate(MatchTest::TeamTemplate);
            Team* team = object->GetComponent<Team>();
            team->TeamId = teamId;
            server->Server()->Spawn(*object);
            return team;
        });
    }
    MatchTest::TestAvatar* MakeAvatar(const std::string& userId) {
        return OnServer([&] {
            Engine::GameObject* object = Engine::Object::Instantiate(MatchTest::AvatarTemplate);
            auto* avatar = object->GetComponent<MatchTest::TestAvatar>();
            avatar->_userId = userId;
            server->Server()->Spawn(*object);
            return avatar;
        });
    }
};

TEST_F(ScorePointMatchTest, ThePointListsWhoStandsInsideOnceEachInOrderOfEntryAndDropsWhoLeaves) {
    StartMatch({.Host = true});
    const std::vector<MatchTest::TestAvatar*> avatars = {MakeAvatar("a"), MakeAvatar("b"), MakeAvatar("c")};
    harness->Step(2);
    struct Case {
        // Each avatar's distance from the centre, in the session's order a, b, c.
        std::vector<float> distances;
        std::vector<std::string> inside;
    };
    const std::vector<Case> cases = {
        {{9, 5, 4.99F}, {"c"}},              // only below the radius counts
        {{4.99F, 5.01F, 4.99F}, {"c", "a"}}, // a newcomer goes after those inside, whatever its place in the session
        {{4.99F, 5.01F, 4.99F}, {"c", "a"}}, // staying inside lists nobody twice
        {{0, 4.99F, 5}, {"a", "b"}},         // reaching the radius is leaving
        {{0, 4.99F, 0}, {"a", "b", "c"}},    // and coming back is entering again
    };
    OnServer([&] {
        ASSERT_EQ(session->SessionPlayers().AllPlayers().size(), 3U);
        ScorePoint::Point point;
        point.Position = {1, 0, 2};
        for (const Case& c : cases) {
            for (std::size_t i = 0; i < avatars.size(); ++i) {
                avatars[i]->transform().setPosition(point.Position + Engine::Vector3{0, 3, c.distances[i]});
            }
            point.Update(0);
            std::vector<std::string> inside;
            for (const auto& player : point._players) {
                inside.push_back(player->UserId());
            }
            EXPECT_EQ(inside, c.inside) << testing::PrintToString(c.distances);
        }
    });
}

TEST_F(ScorePointMatchTest, TheRingIsWhiteForAWatcherOrWithoutAHolderElseTheLocalSidesColour) {
    StartMatch({.Host = true});
    Team* red = MakeTeam("red");
    Team* blue = MakeTeam("blue");
    MatchTest::TestAvatar* mine = MakeAvatar("mine");
    harness->Step(2);
    const auto redId = static_cast<std::int32_t>(red->AsNetId());
    const auto blueId = static_cast<std::int32_t>(blue->AsNetId());
    enum class Ring { White, Ally, Enemy };
    struct Case {
        bool watcher;
        bool ownAvatar;
        std::int32_t holder;
        Ring ring;
    };
    const std::vector<Case> cases = {
        {false, true, -1, Ring::White},     {false, true, redId, Ring::Ally}, {false, true, blueId, Ring::Enemy},
        {true, true, -1, Ring::White},      {true, true, redId, Ring::White}, {true, true, blueId, Ring::White},
        {false, false, redId, Ring::Enemy}, // without an avatar of its own no side is the client's
    };
    OnServer([&] {
        red->AddPlayer(mine->AsNetId());
        auto* point = Engine::GameObject::Create("Point").AddComponent<ScorePoint>();
        point->_allyColor = Engine::Color::green;
        point->_enemyColor = Engine::Color::red;
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << "watcher " << c.watcher << ", own " << c.ownAvatar << ", holder " << c.holder);
            PlayerController::Spectator(c.watcher);
            Own::SetMy(c.ownAvatar ? mine : nullptr);
            point->TeamId = c.holder;
            const Engine::Color expected = c.ring == Ring::White  ? Engine::Color::white
                                           : c.ring == Ring::Ally ? point->_allyColor
                                                                  : point->_enemyColor;
            EXPECT_EQ(point->FillColor(), expected);
        }
        PlayerController::Spectator(false);
    });
}

} // namespace
} // namespace VT
