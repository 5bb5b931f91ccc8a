/*
 * Flies a steerable projectile built by replacing the boulder card's templates, and checks what
 * its flight does to the cast, the caster's movement and the camera. The caster's client steers
 * from its virtual axes and reports poses to the server, which applies or refuses them. The tests
 * mostly wait until a copy is in flight on the peer they need, then act on that copy through the
 * peer's own world. A last case leaves the projectile template unsteerable and expects the cast to
 * end without a shot.
 */
#include "ProjectileTestSupport.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkConnection.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/perworld/PerWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Input.h"
#include "match/arena/LevelConfigurator.h"
#include "match/arena/MovementStateModel.h"
#include "match/session/AuthorityOverUserId.h"
#include "match/spells/projectiles/GlobalProjectile.h"

#include <gtest/gtest.h>

#include <memory>

namespace VT::ProjectileTest {
namespace {

// Kept per world, so the camera of one peer does not write into the record of another.
Engine::PerWorld<std::vector<std::string>> s_followed;

// The scene's camera: writes what it follows ("projectile", "u1").
class TestCamera : public Ab::AMatchCamera {
public:
    void Follow(Engine::Transform* target) override {
        // The projectile is tested for first; a null target, or one that is neither projectile nor
        // player, is recorded as "other".
        const bool projectile = target && target->gameObject().GetComponent<Gameplay::Model::GlobalProjectileModel>();
        auto* player = target ? target->gameObject().GetComponent<Player>() : nullptr;
        s_followed->push_back(projectile ? "projectile" : player ? player->UserId() : "other");
    }
};

// The boulder card's templates, made steerable (no built-in card fires a steerable projectile); with
// `wrongProjectile` only the spell is, and the projectile stays an exploding bolt.
struct GlobalProjectileTest : ProjectileFixture {
    explicit GlobalProjectileTest(bool wrongProjectile = false) : ProjectileFixture({"200032_Boulder"}) {
        movingAvatars = true;
        // The fixture's own set-up is kept and run first, so the registrations below come after it
        // under the boulder's template paths.
        auto base = peerSetUp;
        peerSetUp = [base, wrongProjectile](Peer& peer) {
            base(peer);
            Engine::RegisterNetworkTemplate(
                "Spells/Boulder", [](Engine::GameObject& root) { root.AddComponent<Ab::GlobalProjectileAbility>(); });
            // Skipping this registration leaves the projectile template without the
            // GlobalProjectileModel the spell needs, which is the case WrongGlobalTemplateTest
            // checks.
            if (!wrongProjectile) {
                Engine::RegisterNetworkTemplate("Spells/Projectiles/Boulder", [](Engine::GameObject& root) {
                    root.setTag(Ab::ProjectileModel::ProjectileTag);
                    root.AddComponent<Engine::Rigidbody>()->setUseGravity(false);
                    auto* box = root.AddComponent<Engine::BoxCollider>();
                    box->setIsTrigger(true);
                    box->setSize({0.6F, 1, 0.6F});
                    root.AddComponent<AuthorityOverUserId>();
                    root.AddComponent<Gameplay::Model::GlobalProjectileModel>();
                });
            }
            Engine::GameObject::Create("Camera").AddComponent<TestCamera>();
        };
    }
    Gameplay::Model::GlobalProjectileModel* Flying(Peer& peer) {
        return peer.Run([]() -> Gameplay::Model::GlobalProjectileModel* {
            for (auto* projectile : Engine::Object::FindObjectsOfType<Gameplay::Model::GlobalProjectileModel>()) {
                // Copies that are not in flight can exist too, so the enabled flag picks the
                // flying one; null means that nothing is flying on this peer.
                if (projectile->enabled()) {
                    return projectile;
                }
            }
            return nullptr;
        });
    }
    bool CastingOnC1() {
        HandTest::ScriptedHand* hand = HandIn(*c1, "u1");
        return c1->Run([&] { return hand->IsCasting.Get(); });
    }
    bool BlockedOn(Peer& peer) {
        Player* avatar = AvatarIn(peer, "u1");
        return peer.Run([&] { return avatar->GetComponent<MovementStateModel>()->IsBlockedByHomingProjectile.Get(); });
    }
    std::vector<std::string> FollowedOn(Peer& peer) {
        return peer.Run([] { return *s_followed; });
    }
};

TEST_F(GlobalProjectileTest, TheCastLastsTheWholeFlightPastTheRangeUntilTheLifetimeEndsIt) {
    StartWith("200032");
    // Moves u2 out of the line of fire, so that the flight is ended by its lifetime and not by a
    // hit.
    Place("u2", {10, 0, 0});
    CastAt({0, 0, 5});
    ASSERT_TRUE(harness->StepUntil([&] { return Flying(*server) != nullptr; }, 10));
    EXPECT_TRUE(BlockedOn(*c1)) << "the caster's joystick steers the projectile";
    EXPECT_TRUE(BlockedOn(*c2)) << "every client holds the caster still";
    harness->Step(10);
    EXPECT_TRUE(CastingOnC1());
    // Only the caster's own camera changes its target; the record on c2 stays empty.
    EXPECT_EQ(FollowedOn(*c1), std::vector<std::string>{"projectile"});
    EXPECT_TRUE(FollowedOn(*c2).empty());
    ASSERT_TRUE(harness->StepUntil([&] { return Flying(*server) == nullptr; }, 20));
    const std::vector<std::string> events = EventsOn(*server);
    // Guards the reads of the first, second and last entries below, which need the list to be long
    // enough.
    ASSERT_GE(events.size(), 3U);
    EXPECT_EQ(events.front(), "shoot");
    EXPECT_EQ(events[1], "max distance") << "the range does not end it";
    EXPECT_EQ(events.back(), "destroy explode");
    // The server's copy has ended; these steps let the end of the cast reach the clients before
    // their state is read.
    harness->Step(5);
    EXPECT_FALSE(CastingOnC1());
    EXPECT_FALSE(BlockedOn(*c1));
    EXPECT_EQ(FollowedOn(*c1), (std::vector<std::string>{"projectile", "u1"}));
}

TEST_F(GlobalProjectileTest, TheCastersJoystickTurnsItAndTheServerTakesOnlyReachableReportsFromTheCaster) {
    StartWith("200032");
    Place("u2", {10, 0, 0});
    // The axes live in c1's world and must exist before the flight, since that is where the
    // steering input is read and updated.
    c1->Run([] {
        for (const char* name : {"Horizontal", "Vertical"}) {
            Engine::VirtualAxes::Register(std::make_shared<Engine::VirtualAxis>(name));
        }
    });
    CastAt({0, 0, 5});
    ASSERT_TRUE(harness->StepUntil([&] { return Flying(*c1) != nullptr; }, 10));
    // The axis keeps this value through the next six steps, long enough for the turn to show on
    // the server as x above 0.5.
    c1->Run([] { Engine::VirtualAxes::Get("Horizontal")->Update(1.0F); });
    harness->Step(6);
    Gameplay::Model::GlobalProjectileModel* onServer = Flying(*server);
    ASSERT_NE(onServer, nullptr);
    EXPECT_GT(OnServer([&] { return onServer->transform().position().x; }), 0.5F) << "steered towards +x";
    EXPECT_EQ(OnServer([&] { return onServer->RefusedReports(); }), 0);

    // A report the projectile could not have reached is dropped.
    Gameplay::Model::GlobalProjectileModel* mine = Flying(*c1);
    // A position of z = 60 is far from the flying copy, so the server must count the report as
    // refused and keep its own position.
    c1->Run([&] { mine->SendState({0, 1, 60}, Engine::Quaternion::identity, {0, 0, 14}, Engine::Vector3::zero); });
    // Read before the next step, while the server has not yet handled the report. The 2 units
    // allowed below cover one step of normal flight, whereas an accepted report would have moved
    // the projectile to z = 60.
    const Vector3 before = OnServer([&] { return onServer->transform().position(); });
    harness->Step(1);
    EXPECT_EQ(OnServer([&] { return onServer->RefusedReports(); }), 1);
    EXPECT_LT(OnServer([&] { return onServer->transform().position().z; }), before.z + 2.0F);
}

// Nobody steers before the start delay or a mirror-image copy at all: a report then is a fault of its
// sender, and an impossible pose is one whenever it comes.
TEST_F(GlobalProjectileTest, ReportsBeforeTheSteeringDelayForAMirrorImageCopyOrOfAnImpossiblePoseAreFaults) {
    StartWith("200032");
    // The server's arena: a circle of 26 round the origin.
    OnServer([] { Engine::GameObject::Create("Level").AddComponent<LevelConfigurator>(); });
    CastAt({0, 0, 5}, 0);
    // Both copies are needed at once: c1's sends the reports and the server's judges them.
    ASSERT_TRUE(harness->StepUntil([&] { return Flying(*c1) != nullptr && Flying(*server) != nullptr; }, 10));
    Gameplay::Model::GlobalProjectileModel* onServer = Flying(*server);
    Gameplay::Model::GlobalProjectileModel* mine = Flying(*c1);
    // Reads the refused faults from the connection that owns the projectile. The checks compare
    // against a starting count, so faults from before do not matter.
    const auto refused = [&] {
        return OnServer(
            [&] { return onServer->netIdentity()->clientAuthorityOwner()->Faults(Engine::NetworkFault::Refused); });
    };
    // The offset is added to the server's present position, so a report with no offset is within
    // reach and can be refused only for the reason its case sets up. The step delivers it before
    // the count is read.
    const auto report = [&](Vector3 position, Engine::Quaternion rotation) {
        const Vector3 at = OnServer([&] { return onServer->transform().position(); });
        c1->Run([&] { mine->SendState(at + position, rotation, {0, 0, 1}, Engine::Vector3::zero); });
        harness->Step(1);
    };
    const std::uint32_t before = refused();
    report({}, Engine::Quaternion::identity);
    EXPECT_EQ(refused(), before + 1) << "before the steering delay";

    // Five steps carry the flight past the steering delay; the same report that was just refused
    // must now add no fault.
    harness->Step(5);
    report({}, Engine::Quaternion::identity);
    EXPECT_EQ(refused(), before + 1) << "after it";
    report({}, Engine::Quaternion(0, 0, 0, 3));
    EXPECT_EQ(refused(), before + 2) << "a quaternion three long";
    report({0, 0, 500}, Engine::Quaternion::identity);
    EXPECT_EQ(refused(), before + 3) << "far outside the arena";

    // Set on the server's copy alone, because the server is the one that decides; the pose sent
    // next is the one accepted earlier.
    OnServer([&] { onServer->_castedByMirrorImage = true; });
    report({}, Engine::Quaternion::identity);
    EXPECT_EQ(refused(), before + 4) << "a mirror-image copy";
}

TEST_F(GlobalProjectileTest, TheCastersKnockDownExplodesItAtOnce) {
    StartWith("200032");
    Place("u2", {10, 0, 0});
    CastAt({0, 0, 5});
    ASSERT_TRUE(harness->StepUntil([&] { return Flying(*server) != nullptr; }, 10));
    OnServer([&] { AgentOf(u1)->OnKnockDown.Invoke({}); });
    // No step lies between the knock-down and this check, so the projectile must end inside the
    // event call itself, without waiting for the next frame.
    EXPECT_EQ(Flying(*server), nullptr);
    EXPECT_EQ(EventsOn(*server), (std::vector<std::string>{"shoot", "destroy explode"}));
}

// Runs the same set-up with the projectile template left as it was, so that the spell and its
// projectile do not match.
struct WrongGlobalTemplateTest : GlobalProjectileTest {
    WrongGlobalTemplateTest() : GlobalProjectileTest(true) {}
};

TEST_F(WrongGlobalTemplateTest, ASpellWhoseTemplateIsNotSteerableFiresNothingAndEndsItsCastAtOnce) {
    StartWith("200032");
    CastAt({0, 0, 5}, 6);
    EXPECT_FALSE(CastingOnC1()) << "the hand moves on and the caster is released";
    EXPECT_EQ(Shots(), 0);
}

} // namespace
} // namespace VT::ProjectileTest
