#include "engine/physics/test/PhysicsFixture.h"

#include "engine/core/Ref.h"
#include "engine/log/Log.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/testing/allocations/AllocationProbe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Engine::Testing {
namespace {

struct ContactTest : PhysicsFixture {
    Recorder& Record(Component& component, const std::string& label, bool stays = true) {
        Recorder* recorder = component.gameObject().AddComponent<Recorder>(trace, label);
        recorder->recordStays = stays;
        return *recorder;
    }
    // A kinematic sphere that the test moves.
    SphereCollider& Mover(const Vector3& position, float radius = 0.25F, bool trigger = false) {
        SphereCollider& mover = Sphere("Mover", position, radius);
        mover.setIsTrigger(trigger);
        Body(mover, true);
        return mover;
    }
    void MoveAndStep(Collider& collider, const Vector3& position) {
        collider.attachedRigidbody()->MovePosition(position);
        Steps(1);
    }
    // Two still steps, `moved` set into touch for three, then back out for two; the trace with "|" between.
    std::string VisitAndLeave(Transform& moved, const Vector3& into, const Vector3& back) {
        Steps(2);
        trace.push_back("|");
        moved.setPosition(into);
        Steps(3);
        trace.push_back("|");
        moved.setPosition(back);
        Steps(2);
        return Join(trace);
    }
};

TEST_F(ContactTest, TriggersEnterStayAndExitInOrderAsABodyMovesThrough) {
    BoxCollider& zone = Box("Zone", {0, 1, 0}, {2, 2, 2});
    zone.setIsTrigger(true);
    SphereCollider& mover = Mover({-2, 1, 0});
    Record(zone, "zone");
    Record(mover, "mover");

    Steps(1);
    EXPECT_EQ(Join(trace), "");
    for (float x : {-1.0F, 0.0F, 1.0F, 2.0F, 3.0F}) {
        MoveAndStep(mover, {x, 1, 0});
        trace.push_back("|");
    }
    EXPECT_EQ(Join(trace), "zone.OnTriggerEnter:Mover mover.OnTriggerEnter:Zone | "
                           "zone.OnTriggerStay:Mover mover.OnTriggerStay:Zone | "
                           "zone.OnTriggerStay:Mover mover.OnTriggerStay:Zone | "
                           "zone.OnTriggerExit:Mover mover.OnTriggerExit:Zone | |");
}

// A capsule's core (its segment) inside a box's core takes another way through the trigger pass than one whose
// surface only reaches the box: both touch, and leaving either ends the touch at the step it leaves.
TEST_F(ContactTest, ATriggerTouchesABodyDeepInsideItAsOneAtItsFace) {
    BoxCollider& zone = Box("Zone", {0, 1, 0}, {2, 2, 2});
    zone.setIsTrigger(true);
    CapsuleCollider* capsule = Object("Capsule", {3, 1, 0}).AddComponent<CapsuleCollider>();
    capsule->setRadius(0.25F);
    capsule->setHeight(1.0F);
    Body(*capsule, true);
    Record(zone, "zone");
    Steps(1);
    struct Case {
        float x;             // the capsule's axis; the zone's face is at 1, the capsule's surface 0.25 further
        const char* reports; // the zone's, in the step the capsule gets there
    };
    for (const Case c : {Case{0.0F, "zone.OnTriggerEnter:Capsule"}, Case{0.5F, "zone.OnTriggerStay:Capsule"},
                         Case{1.2F, "zone.OnTriggerStay:Capsule"}, Case{1.3F, "zone.OnTriggerExit:Capsule"},
                         Case{0.9F, "zone.OnTriggerEnter:Capsule"}, Case{1.26F, "zone.OnTriggerExit:Capsule"},
                         Case{1.24F, "zone.OnTriggerEnter:Capsule"}, Case{-3.0F, "zone.OnTriggerExit:Capsule"}}) {
        SCOPED_TRACE(c.x);
        trace.clear();
        MoveAndStep(*capsule, {c.x, 1, 0});
        EXPECT_EQ(Join(trace), c.reports);
    }
}

TEST_F(ContactTest, TriggersMeetTriggersButStaticPairsNeverMeet) {
    BoxCollider& zone = Box("Zone", {0, 1, 0}, {2, 2, 2});
    zone.setIsTrigger(true);
    BoxCollider& rock = Box("Rock", {0.5F, 1, 0}, {1, 1, 1}); // static, inside the zone
    BoxCollider& other = Box("Other", {-0.5F, 1, 0}, {1, 1, 1});
    other.setIsTrigger(true);                              // static trigger against static trigger
    SphereCollider& probe = Mover({0, 1, 0}, 0.25F, true); // a trigger riding a kinematic body
    Record(zone, "zone", false);
    Record(rock, "rock", false);
    Record(probe, "probe", false);
    Steps(2);
    // Pair by pair in joining order (zone, rock, other, probe), each pair's first collider first.
    EXPECT_EQ(Join(trace), "zone.OnTriggerEnter:Mover probe.OnTriggerEnter:Zone rock.OnTriggerEnter:Mover "
                           "probe.OnTriggerEnter:Rock probe.OnTriggerEnter:Other");
}

TEST_F(ContactTest, SwitchingOffEndsOverlapsSilentlyAndSwitchingOnReportsThemAfresh) {
    SphereCollider& zone = Sphere("Zone", {0, 1, 0}, 1);
    zone.setIsTrigger(true);
    SphereCollider& mover = Mover({0, 1, 0});
    Record(zone, "zone", false);
    Steps(1);
    zone.setEnabled(false);
    Steps(1);
    trace.push_back("|");
    zone.setEnabled(true);
    Steps(1);
    trace.push_back("|");
    mover.gameObject().SetActive(false);
    Steps(1);
    mover.gameObject().SetActive(true);
    Steps(1);
    trace.push_back("|");
    Object::Destroy(&mover.gameObject());
    Steps(2);
    EXPECT_EQ(Join(trace), "zone.OnTriggerEnter:Mover | zone.OnTriggerEnter:Mover | zone.OnTriggerEnter:Mover |");
    EXPECT_TRUE(
        physics.OverlapSphere({0, 1, 0}, 0.1F, PhysicsWorld::AllLayers, QueryTriggerInteraction::Ignore).empty());
}

// A collider that joins after another left takes over what the world kept of the one that left: it must report to
// its own object's handlers and be found by its own shape and place.
TEST_F(ContactTest, AColliderJoiningAfterAnotherLeftReportsAndIsFoundAsItself) {
    Mover({0, 1, 0});
    SphereCollider& first = Sphere("First", {0, 1, 0}, 1);
    first.setIsTrigger(true);
    Record(first, "first", false);
    Steps(1);
    Object::DestroyImmediate(&first.gameObject());
    Steps(1);
    trace.push_back("|");
    BoxCollider& second = Box("Second", {0, 1, 3}, {4, 2, 8});
    second.setIsTrigger(true);
    Record(second, "second", false);
    Steps(1);
    EXPECT_EQ(Join(trace), "first.OnTriggerEnter:Mover | second.OnTriggerEnter:Mover");
    // The box reaches z 7, where the sphere that left never did.
    RaycastHit hit;
    ASSERT_TRUE(
        physics.Raycast({0, 1, 10}, {0, 0, -1}, hit, 20, PhysicsWorld::AllLayers, QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.collider(), &second);
    EXPECT_NEAR(hit.point.z, 7.0F, 1e-3F);
}

// Records of colliders that left are handed out again, those with grown lists first: whichever a collider
// gets, it reports to its own object's handlers only.
TEST_F(ContactTest, CollidersJoiningAgainReportToTheirOwnHandlers) {
    Mover({0, 1, 0});
    SphereCollider& first = Sphere("First", {0, 1, 0}, 1);
    first.setIsTrigger(true);
    Record(first, "first", false);
    SphereCollider& idle = Sphere("Idle", {0, 1, 20}, 1);
    idle.setIsTrigger(true);
    Record(idle, "idle", false);
    Steps(1);
    first.setEnabled(false); // touched: its record has grown lists
    idle.setEnabled(false);  // never touched
    Steps(1);
    trace.push_back("|");
    idle.transform().setPosition({0, 1, 0});
    idle.setEnabled(true);
    SphereCollider& third = Sphere("Third", {0, 1, 0}, 1);
    third.setIsTrigger(true);
    Record(third, "third", false);
    Steps(1);
    trace.push_back("|");
    first.setEnabled(true);
    Steps(1);
    EXPECT_EQ(Join(trace), "first.OnTriggerEnter:Mover | idle.OnTriggerEnter:Mover third.OnTriggerEnter:Mover | "
                           "first.OnTriggerEnter:Mover");
}

// Centre to centre of two half-metre balls: their surfaces meet at 1, a touch at no depth.
TEST_F(ContactTest, ATriggerTouchesWhatReachesItsSurfaceExactly) {
    struct Case {
        float apart;
        const char* expected;
    };
    const Case cases[] = {
        {1 - 1.0F / 64, "zone.OnTriggerEnter:Mover"},
        {1, "zone.OnTriggerEnter:Mover"},
        {1 + 1.0F / 64, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.apart);
        trace.clear();
        SphereCollider& zone = Sphere("Zone", {0, 1, 0}, 0.5F);
        zone.setIsTrigger(true);
        Record(zone, "zone", false);
        SphereCollider& mover = Mover({c.apart, 1, 0}, 0.5F);
        Steps(1);
        EXPECT_EQ(Join(trace), c.expected);
        Object::DestroyImmediate(&zone.gameObject());
        Object::DestroyImmediate(&mover.gameObject());
    }
}

TEST_F(ContactTest, ATriggerWhoseObjectGainsABodyMeetsWhatStandsInIt) {
    Box("Crate", {0, 1, 0}, {1, 1, 1});
    SphereCollider& zone = Sphere("Zone", {0, 1, 0}, 1);
    zone.setIsTrigger(true);
    Record(zone, "zone", false);
    Steps(1);
    trace.push_back("|");
    Body(zone, true);
    Steps(1);
    EXPECT_EQ(Join(trace), "| zone.OnTriggerEnter:Crate");
}

TEST_F(ContactTest, TriggersGrownOrMovedOntoABodyEnterIt) {
    SphereCollider& zone = Sphere("Zone", {0, 1, 5}, 0.5F);
    zone.setIsTrigger(true);
    Mover({0, 1, 0});
    Record(zone, "zone", false);
    Steps(1);
    zone.setRadius(6);
    Steps(1);
    trace.push_back("|");
    zone.setRadius(0.5F);
    Steps(1);
    trace.push_back("|");
    zone.transform().setPosition({0, 1, 0.5F});
    Steps(1);
    EXPECT_EQ(Join(trace), "zone.OnTriggerEnter:Mover | zone.OnTriggerExit:Mover | zone.OnTriggerEnter:Mover");
}

// A pair whose objects both stood still since the last step is not tested again: each way one side can move while
// the other's object stands (a body's part moving in its frame, a trigger riding a body that stands) must still
// be seen, and a pair standing in touch keeps staying.
TEST_F(ContactTest, TriggersReportWhatMovesAgainstWhatStandsStill) {
    struct Case {
        const char* name;
        bool partIsTrigger; // the moving part: a trigger riding the body, or a solid part of the body
    };
    for (const Case& c : {Case{"solid part", false}, Case{"riding trigger", true}}) {
        SCOPED_TRACE(c.name);
        trace.clear();
        BoxCollider& zone = Box("Zone", {0, 1, 0}, {1, 1, 1});
        zone.setIsTrigger(!c.partIsTrigger);
        BoxCollider& anchor = Box("Holder", {0, 1, 6}, {0.2F, 0.2F, 0.2F});
        Body(anchor, true);
        SphereCollider& part = Sphere("Part", {0, 1, 4}, 0.25F);
        part.setIsTrigger(c.partIsTrigger);
        part.transform().SetParent(&anchor.transform());
        Record(zone, "zone");
        // The body stands: only its part moves.
        EXPECT_EQ(VisitAndLeave(part.transform(), {0, 1, 0.5F}, {0, 1, 4}),
                  "| zone.OnTriggerEnter:Part zone.OnTriggerStay:Part zone.OnTriggerStay:Part | "
                  "zone.OnTriggerExit:Part");
        Object::DestroyImmediate(&zone.gameObject());
        Object::DestroyImmediate(&anchor.gameObject());
    }

    // A still trigger moved onto a still body and away again.
    trace.clear();
    SphereCollider& zone = Sphere("Zone", {0, 1, 5}, 0.5F);
    zone.setIsTrigger(true);
    Mover({0, 1, 0});
    Record(zone, "zone");
    EXPECT_EQ(VisitAndLeave(zone.transform(), {0, 1, 0.5F}, {0, 1, 5}),
              "| zone.OnTriggerEnter:Mover zone.OnTriggerStay:Mover zone.OnTriggerStay:Mover | "
              "zone.OnTriggerExit:Mover");
}

// The reports of one step go pair by pair in joining order, whichever of enter, stay and exit each is; an exit is
// reported in its step only.
TEST_F(ContactTest, OneStepsReportsOfEveryPhaseGoInPairOrder) {
    BoxCollider& near = Box("Near", {0, 1, 0}, {2, 2, 2});
    near.setIsTrigger(true);
    BoxCollider& far = Box("Far", {10, 1, 0}, {2, 2, 2});
    far.setIsTrigger(true);
    // The resident joins before the visitor, yet (far, resident) goes after (near, visitor): a pair sorts by its
    // first collider.
    SphereCollider& resident = Sphere("Resident", {10, 1, 0}, 0.25F);
    Body(resident, true);
    SphereCollider& visitor = Sphere("Visitor", {-5, 1, 0}, 0.25F);
    Body(visitor, true);
    Record(near, "near");
    Record(far, "far");
    Steps(1);
    ASSERT_EQ(Join(trace), "far.OnTriggerEnter:Resident");
    struct Case {
        float x; // the visitor's
        const char* reports;
    };
    for (const Case c :
         {Case{0, "near.OnTriggerEnter:Visitor far.OnTriggerStay:Resident"},
          Case{0, "near.OnTriggerStay:Visitor far.OnTriggerStay:Resident"},
          Case{-5, "near.OnTriggerExit:Visitor far.OnTriggerStay:Resident"}, Case{-5, "far.OnTriggerStay:Resident"}}) {
        SCOPED_TRACE(c.reports);
        trace.clear();
        MoveAndStep(visitor, {c.x, 1, 0});
        EXPECT_EQ(Join(trace), c.reports);
    }
}

// A pair whose body sleeps stays in touch without stay reports, whichever of its colliders joined first, and
// reports again once the body wakes.
TEST_F(ContactTest, ASleepingBodyStaysInTouchWithoutStayReports) {
    for (const bool floorFirst : {true, false}) {
        SCOPED_TRACE(floorFirst ? "floor first" : "ball first");
        trace.clear();
        BoxCollider* floor = floorFirst ? &Box("Floor", {0, -0.5F, 0}, {20, 1, 20}) : nullptr;
        SphereCollider& ball = Sphere("Ball", {0, 0.5F, 0}, 0.5F);
        Rigidbody& body = Body(ball, false);
        if (!floor) {
            floor = &Box("Floor", {0, -0.5F, 0}, {20, 1, 20});
        }
        Record(*floor, "floor");
        Steps(2);
        trace.clear();
        Steps(1);
        EXPECT_EQ(Join(trace), "floor.OnCollisionStay:Ball");

        body.Sleep();
        trace.clear();
        Steps(2);
        EXPECT_EQ(Join(trace), "");
        body.WakeUp();
        Steps(1);
        EXPECT_EQ(Join(trace), "floor.OnCollisionStay:Ball");
        Object::DestroyImmediate(&floor->gameObject());
        Object::DestroyImmediate(&ball.gameObject());
    }
}

// A body and the floor both standing still keep their touch step after step; the step either side moves or the
// body's shape shrinks, the touch ends.
TEST_F(ContactTest, ABodyStandingStillOnTheFloorStaysInTouchUntilEitherSideChanges) {
    struct Case {
        const char* change;
        void (*apply)(BoxCollider& floor, SphereCollider& ball);
        const char* reports; // of the two steps after the change
    };
    const auto sink = [](BoxCollider& floor, SphereCollider&) { floor.transform().setPosition({0, -3, 0}); };
    const auto push = [](BoxCollider&, SphereCollider& ball) { ball.attachedRigidbody()->setVelocity({0, 1, 0}); };
    const auto shrink = [](BoxCollider&, SphereCollider& ball) { ball.setRadius(0.47F); };
    // A push moves the ball in the step's solve, after the step found the touch: the touch ends a step later.
    for (const Case& c : {Case{"the floor moves away", sink, "floor.OnCollisionExit:Ball"},
                          Case{"the ball is pushed up", push, "floor.OnCollisionStay:Ball floor.OnCollisionExit:Ball"},
                          Case{"the ball shrinks", shrink, "floor.OnCollisionExit:Ball"}}) {
        SCOPED_TRACE(c.change);
        trace.clear();
        BoxCollider& floor = Box("Floor", {0, -0.5F, 0}, {20, 1, 20});
        SphereCollider& ball = Sphere("Ball", {0, 0.5F, 0}, 0.5F);
        Body(ball, false, false);
        Record(floor, "floor");
        Steps(2);
        const Vector3 resting = ball.transform().position();
        trace.clear();
        Steps(3);
        ASSERT_EQ(ball.transform().position(), resting); // standing still, bit for bit
        EXPECT_EQ(Join(trace), "floor.OnCollisionStay:Ball floor.OnCollisionStay:Ball floor.OnCollisionStay:Ball");
        trace.clear();
        c.apply(floor, ball);
        Steps(2);
        EXPECT_EQ(Join(trace), c.reports);
        Object::DestroyImmediate(&floor.gameObject());
        Object::DestroyImmediate(&ball.gameObject());
    }
}

// A crate standing still on a box floor, static or a body, keeps the four points of its face step after step
// (boxes meet in several points, tested afresh at every step), and where it is pushed to, it stands on the four
// corners of its new place.
TEST_F(ContactTest, ACrateStandingStillOnABoxFloorKeepsTheCornersOfWhereItStands) {
    for (const bool floorIsBody : {false, true}) {
        SCOPED_TRACE(floorIsBody ? "a kinematic floor" : "a static floor");
        BoxCollider& floor = Box("Floor", {0, -0.5F, 0}, {20, 1, 20});
        if (floorIsBody) {
            Body(floor, true);
        }
        BoxCollider& crate = Box("Crate", {0, 0.499F, 0}, {1, 1, 1}); // a millimetre deep, within the slop
        Rigidbody& body = Body(crate, false, false);
        Recorder& recorder = Record(floor, "floor");
        const auto expectCorners = [&](const char* when) {
            SCOPED_TRACE(when);
            ASSERT_EQ(recorder.collisions.size(), 1U);
            const Collision& touch = recorder.collisions.front();
            ASSERT_EQ(touch.contactCount(), 4);
            const Vector3 at = crate.transform().position();
            std::set<std::pair<bool, bool>> corners; // which side of the centre, along x and along z
            for (const ContactPoint& point : touch.contacts) {
                EXPECT_NEAR(std::abs(point.point.x - at.x), 0.5F, 1e-4F);
                EXPECT_NEAR(std::abs(point.point.z - at.z), 0.5F, 1e-4F);
                EXPECT_NEAR(point.separation, -0.001F, 1e-4F);
                corners.insert({point.point.x > at.x, point.point.z > at.z});
            }
            EXPECT_EQ(corners.size(), 4U) << "four different corners";
            recorder.collisions.clear();
        };
        Steps(1);
        recorder.collisions.clear();
        for (int step = 0; step < 3; ++step) {
            Steps(1);
            expectCorners("standing");
        }
        body.setVelocity({2.5F, 0, 1.5F}); // a step's move, several breaking distances along the floor
        Steps(1);
        body.setVelocity(Vector3::zero);
        recorder.collisions.clear();
        for (int step = 0; step < 3; ++step) {
            Steps(1);
            ASSERT_EQ(crate.transform().position(), Vector3(0.05F, 0.499F, 0.03F));
            expectCorners("pushed");
        }
        Object::DestroyImmediate(&floor.gameObject());
        Object::DestroyImmediate(&crate.gameObject());
    }
}

TEST_F(ContactTest, IgnoredPairsAndLayersDoNotMeet) {
    BoxCollider& zone = Box("Zone", {0, 1, 0}, {2, 2, 2}, 9);
    zone.setIsTrigger(true);
    SphereCollider& mover = Mover({0, 1, 0});
    Record(zone, "zone", false);
    physics.IgnoreCollision(zone, mover);
    EXPECT_TRUE(physics.GetIgnoreCollision(mover, zone));
    Steps(2);
    trace.push_back("|");
    physics.IgnoreCollision(mover, zone, false);
    Steps(1);
    trace.push_back("|");
    physics.IgnoreLayerCollision(9, 0);
    EXPECT_TRUE(physics.GetIgnoreLayerCollision(0, 9));
    Steps(1);
    trace.push_back("|");
    physics.IgnoreLayerCollision(9, 0, false);
    Steps(1);
    EXPECT_EQ(Join(trace), "| zone.OnTriggerEnter:Mover | zone.OnTriggerExit:Mover | zone.OnTriggerEnter:Mover");

    // A layer change takes effect at the next step.
    physics.IgnoreLayerCollision(9, 10);
    trace.clear();
    mover.gameObject().setLayer(10);
    Steps(1);
    EXPECT_EQ(Join(trace), "zone.OnTriggerExit:Mover");
}

// A collider's excluded layers leave out its trigger pairs with them, from either side and for a body's solids;
// setting them ends a touch with its exit, clearing them reports it afresh.
TEST_F(ContactTest, ATriggerHasNoReportsWithTheLayersItExcludes) {
    Box("Ground", {0, 1, 0}, {2, 2, 2}, 9);
    BoxCollider& zone = Box("Zone", {0, 1, 0}, {2, 2, 2});
    zone.setIsTrigger(true);
    zone.setExcludeLayers(1 << 10);
    SphereCollider& mover = Mover({0, 1, 0}, 0.25F, true);
    mover.setExcludeLayers(1 << 9);
    SphereCollider& solid = Sphere("Solid", {0, 1, 0}, 0.25F, 10);
    Body(solid, true);
    Record(mover, "mover", false);
    Record(zone, "zone", false);
    Steps(2);
    trace.push_back("|");
    mover.setExcludeLayers(0);
    Steps(2);
    trace.push_back("|");
    mover.setExcludeLayers((1 << 9) | (1 << 3));
    zone.setExcludeLayers(0);
    Steps(2);
    EXPECT_EQ(Join(trace), "zone.OnTriggerEnter:Mover mover.OnTriggerEnter:Zone mover.OnTriggerEnter:Solid | "
                           "mover.OnTriggerEnter:Ground | "
                           "mover.OnTriggerExit:Ground zone.OnTriggerEnter:Solid");
    EXPECT_EQ(mover.excludeLayers(), (1 << 9) | (1 << 3));
}

// Sunk so deep that the shapes' cores overlap (a capsule 0.8 into the floor, its segment 0.3), a body is pushed
// out by the whole depth of the overlap: most of it at the first step, the rest soon after.
TEST_F(ContactTest, ABodySunkDeepIntoTheFloorIsPushedOutOfIt) {
    Box("Floor", {0, -0.5F, 0}, {20, 1, 20});
    CapsuleCollider& capsule = *Object("Post", {0, 0.2F, 0}).AddComponent<CapsuleCollider>();
    capsule.setRadius(0.5F);
    capsule.setHeight(2);
    Rigidbody& body = Body(capsule, false, false);
    Steps(1);
    EXPECT_GT(body.position().y - 0.2F, 0.6F * 0.8F);
    Steps(49);
    EXPECT_NEAR(body.position().y, 1.0F, 0.02F);
}

TEST_F(ContactTest, ADynamicBodyFallsAndRestsOnTheFloor) {
    BoxCollider& floor = Box("Floor", {0, -0.5F, 0}, {20, 1, 20});
    SphereCollider& ball = Sphere("Ball", {0, 3, 0}, 0.5F);
    Rigidbody& body = Body(ball, false);
    Recorder& ballEvents = Record(ball, "ball", false);
    Recorder& floorEvents = Record(floor, "floor", false);
    Steps(150);
    EXPECT_NEAR(ball.transform().position().y, 0.5F, 0.02F);
    EXPECT_NEAR(body.velocity().magnitude(), 0.0F, 0.05F);
    EXPECT_EQ(Join(trace), "floor.OnCollisionEnter:Ball ball.OnCollisionEnter:Floor");
    ASSERT_FALSE(ballEvents.collisions.empty());
    const Collision& hit = ballEvents.collisions.front();
    EXPECT_EQ(hit.gameObject, &floor.gameObject());
    EXPECT_EQ(hit.rigidbody, nullptr);
    ASSERT_GT(hit.contactCount(), 0);
    EXPECT_NEAR((hit.GetContact(0).normal - Vector3::up).magnitude(), 0.0F, 1e-3F); // away from the floor
    EXPECT_EQ(hit.GetContact(0).thisCollider, &ball);
    ASSERT_FALSE(floorEvents.collisions.empty());
    EXPECT_NEAR((floorEvents.collisions.front().GetContact(0).normal - Vector3::down).magnitude(), 0.0F, 1e-3F);
    EXPECT_EQ(floorEvents.collisions.front().rigidbody, &body);

    // Ignoring the pair lets it fall through.
    physics.IgnoreCollision(ball, floor);
    Steps(30);
    EXPECT_LT(ball.transform().position().y, -0.5F);
}

TEST_F(ContactTest, AKinematicBodyPushesDynamicBodiesOnly) {
    BoxCollider& pusher = Box("Pusher", {-2, 0.5F, 0}, {0.5F, 1, 6});
    Rigidbody& pusherBody = Body(pusher, true);
    BoxCollider& post = Box("Post", {0, 0.5F, -1.5F}, {0.5F, 1, 0.5F});
    BoxCollider& statue = Box("Statue", {0, 0.5F, 0}, {0.5F, 1, 0.5F});
    Body(statue, true);
    BoxCollider& crate = Box("Crate", {0, 0.5F, 1.5F}, {0.5F, 1, 0.5F});
    Body(crate, false, false);
    Record(pusher, "pusher", false);
    for (int i = 1; i <= 40; ++i) {
        pusherBody.MovePosition({-2 + 0.1F * static_cast<float>(i), 0.5F, 0});
        Steps(1);
    }
    Steps(2);
    EXPECT_NEAR(pusher.transform().position().x, 2.0F, 1e-4F); // nothing stops a kinematic body
    EXPECT_TRUE(post.transform().position().Equals({0, 0.5F, -1.5F}));
    EXPECT_TRUE(statue.transform().position().Equals({0, 0.5F, 0}));
    EXPECT_GT(crate.transform().position().x, 2.4F); // pushed ahead of the pusher's face
    // The crate, pushed off at the pusher's speed, leaves it when it stops; the post and statue never meet it.
    EXPECT_EQ(Join(trace), "pusher.OnCollisionEnter:Crate pusher.OnCollisionExit:Crate");
}

TEST_F(ContactTest, AnAvatarSteeredIntoAWallSlidesAlongIt) {
    BoxCollider& wall = Box("Wall", {2.5F, 1.5F, 0}, {1, 3, 40}, WallLayer);
    CapsuleCollider& capsule = *Object("Avatar", {0, 0, 0}).AddComponent<CapsuleCollider>();
    capsule.setCenter({0, 1, 0});
    Rigidbody& body = Body(capsule, false, false);
    body.setConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotationX |
                        RigidbodyConstraints::FreezeRotationZ);
    EXPECT_EQ(static_cast<int>(body.constraints()), 84);
    Recorder& events = Record(capsule, "avatar", false);
    for (int i = 0; i < 60; ++i) {
        body.MovePosition(body.position() + Vector3{0.1F, 0, 0.1F});
        Steps(1);
    }
    const Vector3 p = capsule.transform().position();
    EXPECT_NEAR(p.x, 1.5F, 0.1F);  // held at the wall's face, a radius away
    EXPECT_NEAR(p.z, 6.0F, 0.15F); // still moving along it
    EXPECT_NEAR(p.y, 0.0F, 1e-4F);
    EXPECT_EQ(Join(trace), "avatar.OnCollisionEnter:Wall");
    ASSERT_FALSE(events.collisions.empty());
    EXPECT_EQ(events.collisions.front().gameObject->layer(), WallLayer);
    EXPECT_NEAR((events.collisions.front().GetContact(0).normal - Vector3::left).magnitude(), 0.0F, 1e-2F);
    EXPECT_EQ(events.collisions.front().collider, &wall);
}

TEST_F(ContactTest, ReportsFollowJoiningOrderAndAThrowingHandlerStopsNoOne) {
    class Thrower : public MonoBehaviour, public ITriggerCallbacks {
    public:
        void OnTriggerEnter(Collider&) override { throw std::runtime_error("boom"); }
    };
    SphereCollider& first = Sphere("First", {0, 1, 0}, 1);
    SphereCollider& second = Sphere("Second", {0, 1, 0}, 1);
    first.setIsTrigger(true);
    second.setIsTrigger(true);
    first.gameObject().AddComponent<Thrower>();
    Record(first, "first");
    Record(second, "second");
    LogCapture log;
    Mover({0, 1, 0});
    Steps(1);
    EXPECT_EQ(Join(trace), "first.OnTriggerEnter:Mover second.OnTriggerEnter:Mover");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "OnTriggerEnter threw: boom"));
}

TEST_F(ContactTest, AHandlerMayDestroyWhatTheStepStillReports) {
    class Destroyer : public MonoBehaviour, public ITriggerCallbacks {
    public:
        bool self = false;
        void OnTriggerEnter(Collider& other) override {
            Object::DestroyImmediate(self ? &gameObject() : &other.gameObject());
        }
    };
    // Its own object, with a handler still to come: that one is skipped; the others' reports still come.
    SphereCollider& first = Sphere("First", {0, 1, 0}, 1);
    first.setIsTrigger(true);
    first.gameObject().AddComponent<Destroyer>()->self = true;
    Record(first, "first");
    SphereCollider& second = Sphere("Second", {0, 1, 0}, 1);
    second.setIsTrigger(true);
    Record(second, "second");
    SphereCollider& mover = Mover({0, 1, 0});
    Steps(1);
    EXPECT_EQ(Join(trace), "second.OnTriggerEnter:Mover");

    // The other collider: the reports it was still due are dropped.
    trace.clear();
    second.gameObject().AddComponent<Destroyer>();
    mover.gameObject().SetActive(false);
    mover.gameObject().SetActive(true);
    SphereCollider& third = Sphere("Third", {0, 1, 0}, 1);
    third.setIsTrigger(true);
    Record(third, "third");
    Steps(2);
    // The second's recorder comes before its destroyer; the third's report was due after the mover died.
    EXPECT_EQ(Join(trace), "second.OnTriggerEnter:Mover");
}

TEST_F(ContactTest, AHandlerMayDestroyTheOtherColliderAloneAndItsObjectHearsNoMore) {
    class TakesTheCollider : public MonoBehaviour, public ITriggerCallbacks {
    public:
        void OnTriggerEnter(Collider& other) override { Object::DestroyImmediate(&other); }
    };
    SphereCollider& zone = Sphere("Zone", {0, 1, 0}, 1);
    zone.setIsTrigger(true);
    zone.gameObject().AddComponent<TakesTheCollider>();
    SphereCollider& mover = Mover({0, 1, 0});
    Record(mover, "mover");
    Ref<GameObject> moverObject(mover.gameObject());
    Steps(2);
    EXPECT_TRUE(moverObject);
    EXPECT_EQ(Join(trace), "");
}

// A report still due to a collider that an earlier handler of the step switched off reaches its object's handlers
// all the same, and finds room for them in place, however many components the object has: a pooled projectile
// put away by what it hit takes its report at every hit of the fight.
TEST_F(ContactTest, AReportToAColliderSwitchedOffByTheOneBeforeAllocatesNothing) {
    class PutAway : public MonoBehaviour, public ITriggerCallbacks {
    public:
        void OnTriggerEnter(Collider& other) override { other.setEnabled(false); }
    };
    class Counter : public MonoBehaviour, public ITriggerCallbacks {
    public:
        int entered = 0;
        void OnTriggerEnter(Collider&) override { ++entered; }
    };
    SphereCollider& zone = Sphere("Zone", {0, 1, 0}, 1);
    zone.setIsTrigger(true);
    zone.gameObject().AddComponent<PutAway>();
    // Bolts of more components than the world keeps room for in advance; a small one first makes the step's
    // own room.
    const auto bolt = [&](int counters) -> std::vector<Counter*> {
        SphereCollider& sphere = Mover({0, 5, 0}, 0.25F, true);
        std::vector<Counter*> all;
        for (int i = 0; i < counters; ++i) {
            all.push_back(sphere.gameObject().AddComponent<Counter>());
        }
        Steps(1);
        sphere.transform().setPosition({0, 1, 0});
        return all;
    };
    const auto entered = [](const std::vector<Counter*>& counters) {
        int total = 0;
        for (const Counter* counter : counters) {
            total += counter->entered;
        }
        return total;
    };
    const std::vector<Counter*> small = bolt(1);
    Steps(2);
    ASSERT_EQ(entered(small), 1);
    ASSERT_FALSE(small.front()->gameObject().GetComponent<SphereCollider>()->enabled());
    const std::vector<Counter*> large = bolt(12);
    std::uint64_t allocations = 0;
    {
        AllocationProbe probe;
        Steps(1);
        allocations = probe.Count();
    }
    EXPECT_EQ(entered(large), 12);
    EXPECT_EQ(allocations, 0U);
}

// A collider switched on again takes the record another left, and finds the room for its object's handlers in
// it, however few components the other had: a pool's objects come and go all match long.
TEST_F(ContactTest, AColliderSwitchedOnAgainAllocatesNothingForItsHandlers) {
    class Handler : public MonoBehaviour, public ITriggerCallbacks {};
    SphereCollider& small = Sphere("Small", {0, 1, 0}, 1);
    SphereCollider& large = Sphere("Large", {5, 1, 0}, 1);
    for (int i = 0; i < 12; ++i) {
        large.gameObject().AddComponent<Handler>();
    }
    Steps(1);
    large.setEnabled(false);
    small.setEnabled(false);
    std::uint64_t allocations = 0;
    {
        AllocationProbe probe;
        large.setEnabled(true);
        allocations = probe.Count();
    }
    EXPECT_EQ(allocations, 0U);
    EXPECT_EQ(physics.OverlapSphere({5, 1, 0}, 0.1F).size(), 1U);
}

TEST_F(ContactTest, HandlersAddedOrDestroyedBetweenStepsGetTheNextReports) {
    BoxCollider& zone = Box("Zone", {0, 1, 0}, {2, 2, 2});
    zone.setIsTrigger(true);
    Recorder& early = Record(zone, "early");
    Mover({0, 1, 0});
    Steps(1);
    EXPECT_EQ(Join(trace), "early.OnTriggerEnter:Mover");

    // The zone's handlers were found for the first report; each change of its components finds them afresh.
    trace.clear();
    Record(zone, "late");
    Steps(1);
    EXPECT_EQ(Join(trace), "early.OnTriggerStay:Mover late.OnTriggerStay:Mover");
    trace.clear();
    Object::DestroyImmediate(&early);
    Steps(1);
    EXPECT_EQ(Join(trace), "late.OnTriggerStay:Mover");
    trace.clear();
    Steps(1);
    EXPECT_EQ(Join(trace), "late.OnTriggerStay:Mover");
}

TEST_F(ContactTest, TasksWaitingForTheFixedStepSeeItsResult) {
    class Watcher : public MonoBehaviour {
    public:
        std::vector<float> heights;
        Task<> Watch(Rigidbody& body) {
            heights.push_back(body.position().y);
            co_await WaitForFixedUpdate();
            heights.push_back(body.position().y);
        }
    };
    SphereCollider& ball = Sphere("Ball", {0, 10, 0}, 0.5F);
    Rigidbody& body = Body(ball, false);
    Watcher& watcher = *ball.gameObject().AddComponent<Watcher>();
    watcher.StartCoroutine(watcher.Watch(body));
    Steps(1);
    ASSERT_EQ(watcher.heights.size(), 2U);
    EXPECT_EQ(watcher.heights[0], 10.0F);
    EXPECT_LT(watcher.heights[1], 10.0F); // after the step that moved it
}

} // namespace
} // namespace Engine::Testing
