#include "engine/physics/test/PhysicsFixture.h"

#include "engine/log/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Physics.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace Engine::Testing {
namespace {

constexpr int PropLayer = 8;
constexpr float Inf = Mathf::Infinity;

// Floor (top at y 0), and along +x from (0, 1, 0): a prop sphere at 1.5, a trigger at 3, a wall at 4.5 and a
// sphere on "Ignore Raycast" at 6.5. A capsule pillar stands at z 5, a body with a child box at z -3, and a
// one-sided mesh faces -x at x 10.
struct QueryTest : PhysicsFixture {
    BoxCollider& floor = Box("Floor", {0, -0.5F, 0}, {40, 1, 40});
    BoxCollider& wall = Box("Wall", {5, 1, 0}, {1, 2, 10}, WallLayer);
    SphereCollider& prop = Sphere("Prop", {2, 1, 0}, 0.5F, PropLayer);
    BoxCollider& trigger = Box("Trigger", {3.5F, 1, 0}, {1, 2, 2});
    SphereCollider& hidden = Sphere("Hidden", {7, 1, 0}, 0.5F, 2);
    CapsuleCollider& pillar = *Object("Pillar", {0, 1, 5}).AddComponent<CapsuleCollider>();
    MeshCollider& panel = *Object("Panel", {10, 0, 0}).AddComponent<MeshCollider>();
    GameObject& crate = Object("Crate", {0, 1, -3});
    BoxCollider& crateBox = *Object("CrateBox", {0, 1, -3}, PropLayer).AddComponent<BoxCollider>();
    Rigidbody& crateBody = *crate.AddComponent<Rigidbody>();

    QueryTest() {
        trigger.setIsTrigger(true);
        prop.gameObject().setTag("Prop");
        auto mesh = std::make_shared<PhysicsMesh>();
        mesh->vertices = {{0, 0, -1}, {0, 2, -1}, {0, 2, 1}, {0, 0, 1}};
        mesh->triangles = {0, 2, 1, 0, 3, 2}; // front faces -x
        panel.setSharedMesh(mesh);
        crateBox.transform().SetParent(&crate.transform());
        crateBody.setUseGravity(false);
    }
};

struct RayCase {
    const char* name;
    Vector3 origin;
    Vector3 direction;
    float maxDistance;
    int mask;
    QueryTriggerInteraction triggers;
    const char* expected; // nullptr: no hit
    float distance;
    Vector3 normal;
};

TEST_F(QueryTest, RaycastFindsTheNearestColliderTheMaskAndTriggerRuleLetThrough) {
    using Q = QueryTriggerInteraction;
    const int all = PhysicsWorld::AllLayers;
    const int noProps = ~(1 << PropLayer);
    const RayCase cases[] = {
        {"nearest",
         {0, 1, 0},
         {1, 0, 0},
         Inf,
         PhysicsWorld::DefaultRaycastLayers,
         Q::UseGlobal,
         "Prop",
         1.5F,
         {-1, 0, 0}},
        {"mask skips the prop", {0, 1, 0}, {1, 0, 0}, Inf, noProps, Q::UseGlobal, "Trigger", 3, {-1, 0, 0}},
        {"triggers ignored", {0, 1, 0}, {1, 0, 0}, Inf, noProps, Q::Ignore, "Wall", 4.5F, {-1, 0, 0}},
        {"too short", {0, 1, 0}, {1, 0, 0}, 1.4F, all, Q::UseGlobal, nullptr, 0, {}},
        {"unnormalised direction", {0, 1, 0}, {7, 0, 0}, 1.6F, all, Q::UseGlobal, "Prop", 1.5F, {-1, 0, 0}},
        {"starts inside the prop", {2, 1, 0}, {1, 0, 0}, Inf, all, Q::UseGlobal, "Trigger", 1, {-1, 0, 0}},
        {"Ignore Raycast is not in the default mask",
         {6, 1, 0},
         {1, 0, 0},
         3,
         PhysicsWorld::DefaultRaycastLayers,
         Q::UseGlobal,
         nullptr,
         0,
         {}},
        {"all layers", {6, 1, 0}, {1, 0, 0}, 3, all, Q::UseGlobal, "Hidden", 0.5F, {-1, 0, 0}},
        {"down onto the floor", {0, 5, 0}, {0, -1, 0}, Inf, all, Q::UseGlobal, "Floor", 5, {0, 1, 0}},
        {"capsule side", {0, 1, 0}, {0, 0, 1}, Inf, all, Q::UseGlobal, "Pillar", 4.5F, {0, 0, -1}},
        {"capsule cap", {0, 1.9F, 0}, {0, 0, 1}, Inf, all, Q::UseGlobal, "Pillar", 4.7F, {0, 0.8F, -0.6F}},
        {"a body's child collider", {0, 1, 0}, {0, 0, -1}, Inf, all, Q::UseGlobal, "CrateBox", 2.5F, {0, 0, 1}},
        {"the child's own layer is masked", {0, 1, 0}, {0, 0, -1}, Inf, noProps, Q::UseGlobal, nullptr, 0, {}},
        {"mesh front face", {8, 1, 0}, {1, 0, 0}, Inf, all, Q::UseGlobal, "Panel", 2, {-1, 0, 0}},
        {"mesh back face", {12, 1, 0}, {-1, 0, 0}, 1.9F, all, Q::UseGlobal, nullptr, 0, {}},
        {"zero direction", {0, 1, 0}, {0, 0, 0}, Inf, all, Q::UseGlobal, nullptr, 0, {}},
        {"not finite",
         {std::numeric_limits<float>::quiet_NaN(), 1, 0},
         {1, 0, 0},
         Inf,
         all,
         Q::UseGlobal,
         nullptr,
         0,
         {}},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        const bool found = physics.Raycast(c.origin, c.direction, hit, c.maxDistance, c.mask, c.triggers);
        EXPECT_EQ(physics.Raycast(c.origin, c.direction, c.maxDistance, c.mask, c.triggers), found);
        ASSERT_EQ(found, c.expected != nullptr);
        if (!found) {
            continue;
        }
        ASSERT_NE(hit.collider(), nullptr);
        EXPECT_EQ(hit.collider()->name(), c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3F);
        EXPECT_NEAR((hit.normal - c.normal).magnitude(), 0.0F, 1e-3F);
        const Vector3 onRay = c.origin + c.direction.normalized() * hit.distance;
        EXPECT_NEAR((hit.point - onRay).magnitude(), 0.0F, 1e-3F);
    }
}

TEST_F(QueryTest, HitsCarryTheirColliderObjectTagAndBody) {
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast({0, 1, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.collider(), &prop);
    EXPECT_EQ(hit.gameObject(), &prop.gameObject());
    EXPECT_EQ(hit.transform(), &prop.transform());
    EXPECT_TRUE(hit.CompareTag("Prop"));
    EXPECT_EQ(hit.rigidbody(), nullptr);

    ASSERT_TRUE(physics.Raycast({0, 1, 0}, {0, 0, -1}, hit));
    EXPECT_EQ(hit.rigidbody(), &crateBody);

    // A stored hit does not outlive its collider.
    ASSERT_TRUE(physics.Raycast({0, 1, 0}, {1, 0, 0}, hit));
    Object::DestroyImmediate(&prop.gameObject());
    EXPECT_EQ(hit.collider(), nullptr);
    EXPECT_EQ(hit.gameObject(), nullptr);
    EXPECT_FALSE(hit.CompareTag("Prop"));
}

TEST_F(QueryTest, RaycastAllReportsEveryHitNearestFirst) {
    const std::vector<RaycastHit> hits = physics.RaycastAll({0, 1, 0}, {1, 0, 0}, 10, PhysicsWorld::AllLayers);
    std::vector<std::string> names;
    for (const RaycastHit& hit : hits) {
        names.push_back(hit.collider()->name() + "@" +
                        std::to_string(static_cast<int>(std::lround(hit.distance * 10))));
    }
    EXPECT_EQ(Join(names), "Prop@15 Trigger@30 Wall@45 Hidden@65");

    physics.setQueriesHitTriggers(false);
    EXPECT_EQ(physics.RaycastAll({0, 1, 0}, {1, 0, 0}, 10, PhysicsWorld::AllLayers).size(), 3U);
    EXPECT_EQ(
        physics.RaycastAll({0, 1, 0}, {1, 0, 0}, 10, PhysicsWorld::AllLayers, QueryTriggerInteraction::Collide).size(),
        4U);
}

TEST_F(QueryTest, RaycastAllIntoAKeptListReplacesItsLastHits) {
    std::vector<RaycastHit> kept;
    EXPECT_EQ(physics.RaycastAll({0, 1, 0}, {1, 0, 0}, kept, 10, PhysicsWorld::AllLayers), 4);
    const std::vector<RaycastHit> returned = physics.RaycastAll({0, 1, 0}, {1, 0, 0}, 10, PhysicsWorld::AllLayers);
    ASSERT_EQ(kept.size(), returned.size());
    for (std::size_t i = 0; i < kept.size(); ++i) {
        EXPECT_EQ(kept[i].collider(), returned[i].collider());
        EXPECT_FLOAT_EQ(kept[i].distance, returned[i].distance);
    }
    // A shorter ray: only its own hit is left, none of the last query's.
    EXPECT_EQ(physics.RaycastAll({0, 1, 0}, {1, 0, 0}, kept, 2, PhysicsWorld::AllLayers), 1);
    ASSERT_EQ(kept.size(), 1U);
    EXPECT_EQ(kept.front().collider()->name(), "Prop");
    EXPECT_EQ(physics.RaycastAll({0, 1, 0}, {-1, 0, 0}, kept, 10, PhysicsWorld::AllLayers), 0);
    EXPECT_TRUE(kept.empty());
}

TEST_F(QueryTest, SphereCastsSkipOrReportWhatTheyStartIn) {
    RaycastHit hit;
    ASSERT_TRUE(physics.SphereCast({0, 1, 0}, 0.25F, {1, 0, 0}, hit, Inf, 1 << WallLayer));
    EXPECT_EQ(hit.collider(), &wall);
    EXPECT_NEAR(hit.distance, 4.25F, 1e-3F);
    EXPECT_NEAR((hit.normal - Vector3{-1, 0, 0}).magnitude(), 0.0F, 1e-3F);
    EXPECT_NEAR((hit.point - Vector3{4.5F, 1, 0}).magnitude(), 0.0F, 1e-2F);

    // From inside the prop: the single cast looks past it; the all-hits cast reports it at distance 0.
    ASSERT_TRUE(physics.SphereCast({2, 1, 0}, 0.25F, {1, 0, 0}, hit, Inf, PhysicsWorld::AllLayers));
    EXPECT_EQ(hit.collider(), &trigger);
    EXPECT_NEAR(hit.distance, 0.75F, 1e-3F);

    const auto all = physics.SphereCastAll({2, 1, 0}, 0.25F, {1, 0, 0}, 7, PhysicsWorld::AllLayers);
    ASSERT_EQ(all.size(), 4U);
    EXPECT_EQ(all[0].collider(), &prop);
    EXPECT_EQ(all[0].distance, 0.0F);
    EXPECT_TRUE(all[0].point.Equals(Vector3::zero));
    EXPECT_TRUE(all[0].normal.Equals({-1, 0, 0}));
    EXPECT_EQ(all[1].collider(), &trigger);
    EXPECT_EQ(all[2].collider(), &wall);
    EXPECT_NEAR(all[2].distance, 2.25F, 1e-3F);
    EXPECT_EQ(all[3].collider(), &hidden);

    std::array<RaycastHit, 2> capped;
    EXPECT_EQ(physics.SphereCastNonAlloc({2, 1, 0}, 0.25F, {1, 0, 0}, capped, 10, PhysicsWorld::AllLayers), 2);
    EXPECT_EQ(capped[0].collider(), &prop);
    EXPECT_EQ(capped[1].collider(), &trigger);

    // Into a kept list: the same hits, none of what the list held before.
    std::vector<RaycastHit> kept(3);
    EXPECT_EQ(physics.SphereCastAll({2, 1, 0}, 0.25F, {1, 0, 0}, kept, 7, PhysicsWorld::AllLayers), 4);
    ASSERT_EQ(kept.size(), all.size());
    for (std::size_t i = 0; i < kept.size(); ++i) {
        EXPECT_EQ(kept[i].collider(), all[i].collider());
        EXPECT_FLOAT_EQ(kept[i].distance, all[i].distance);
    }

    // Bad shapes find nothing.
    EXPECT_TRUE(physics.SphereCastAll({0, 1, 0}, -1, {1, 0, 0}).empty());
    EXPECT_EQ(physics.SphereCastAll({0, 1, 0}, -1, {1, 0, 0}, kept), 0);
    EXPECT_TRUE(kept.empty());
    EXPECT_FALSE(physics.SphereCast({0, 1, 0}, 0.25F, {0, 0, 0}, hit));
}

TEST_F(QueryTest, BoxCastsSweepFlatTurnedAndTriggerSeeingBoxes) {
    RaycastHit hit;
    // A flat box (no depth along the sweep), as a beam uses.
    ASSERT_TRUE(physics.BoxCast({0, 1, 0}, {0.5F, 0.5F, 0}, {0, 0, 1}, hit, Quaternion::identity, Inf,
                                PhysicsWorld::AllLayers));
    EXPECT_EQ(hit.collider(), &pillar);
    EXPECT_NEAR(hit.distance, 4.5F, 1e-2F);

    const int noProps = ~(1 << PropLayer);
    ASSERT_TRUE(physics.BoxCast({0, 1, 0}, {0.1F, 0.1F, 0.1F}, {1, 0, 0}, hit, Quaternion::identity, Inf, noProps,
                                QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.collider(), &trigger);
    EXPECT_NEAR(hit.distance, 2.9F, 1e-2F);
    ASSERT_TRUE(physics.BoxCast({0, 1, 0}, {0.1F, 0.1F, 0.1F}, {1, 0, 0}, hit, Quaternion::identity, Inf, noProps,
                                QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider(), &wall);
    EXPECT_NEAR(hit.distance, 4.4F, 1e-2F);

    // A long box reaches the prop with its end; turned a quarter it meets it with its side.
    ASSERT_TRUE(physics.BoxCast({0, 1, 0}, {1, 0.1F, 0.1F}, {1, 0, 0}, hit));
    EXPECT_NEAR(hit.distance, 0.5F, 1e-2F);
    ASSERT_TRUE(physics.BoxCast({0, 1, 0}, {1, 0.1F, 0.1F}, {1, 0, 0}, hit, Quaternion::Euler(0, 90, 0)));
    EXPECT_NEAR(hit.distance, 1.4F, 1e-2F);

    const auto all =
        physics.BoxCastAll({0, 1, 0}, {0.1F, 0.1F, 0.1F}, {1, 0, 0}, Quaternion::identity, 9, PhysicsWorld::AllLayers);
    EXPECT_EQ(all.size(), 4U);
}

TEST_F(QueryTest, CapsuleCastMeetsTheWall) {
    RaycastHit hit;
    ASSERT_TRUE(physics.CapsuleCast({0, 0.6F, 0}, {0, 1.4F, 0}, 0.3F, {1, 0, 0}, hit, Inf, 1 << WallLayer));
    EXPECT_EQ(hit.collider(), &wall);
    EXPECT_NEAR(hit.distance, 4.2F, 1e-2F);
    EXPECT_EQ(physics.CapsuleCastAll({0, 0.6F, 0}, {0, 1.4F, 0}, 0.3F, {1, 0, 0}, 9, PhysicsWorld::AllLayers).size(),
              4U);
}

TEST_F(QueryTest, OverlapsAndChecksFilterByMaskAndTriggers) {
    auto names = [](const std::vector<Collider*>& colliders) {
        std::vector<std::string> result;
        for (Collider* c : colliders) {
            result.push_back(c->name());
        }
        return Join(result);
    };
    using Q = QueryTriggerInteraction;
    EXPECT_EQ(names(physics.OverlapSphere({3.5F, 1, 0}, 0.2F)), "Trigger");
    EXPECT_EQ(names(physics.OverlapSphere({3.5F, 1, 0}, 0.2F, PhysicsWorld::AllLayers, Q::Ignore)), "");
    EXPECT_EQ(names(physics.OverlapSphere({4, 1, 0}, 0.6F)), "Wall Trigger"); // by instance id
    EXPECT_EQ(names(physics.OverlapSphere({4, 1, 0}, 0.6F, 1 << WallLayer)), "Wall");
    EXPECT_EQ(names(physics.OverlapBox({0, 0.05F, 0}, {0.1F, 0.1F, 0.1F})), "Floor");
    EXPECT_EQ(names(physics.OverlapBox({2, 1, 0}, {5, 0.1F, 0.1F}, Quaternion::Euler(0, 90, 0))), "Prop");
    EXPECT_EQ(names(physics.OverlapCapsule({0, 0.5F, 5}, {0, 1.5F, 5}, 0.1F)), "Pillar");
    EXPECT_EQ(names(physics.OverlapSphere({0, 1, -3}, 0.1F)), "CrateBox");

    EXPECT_FALSE(physics.CheckSphere({0, 3, 0}, 0.5F));
    EXPECT_TRUE(physics.CheckSphere({2, 1, 0.4F}, 0.2F));
    EXPECT_FALSE(physics.CheckSphere({2, 1, 0.4F}, 0.2F, ~(1 << PropLayer)));
    EXPECT_TRUE(physics.CheckBox({5, 1, 4.9F}, {0.2F, 0.2F, 0.2F}));
    EXPECT_FALSE(physics.CheckBox({5, 1, 5.3F}, {0.2F, 0.2F, 0.2F}));
    EXPECT_TRUE(physics.CheckCapsule({-1, 1, 5}, {1, 1, 5}, 0.1F));
    EXPECT_FALSE(physics.CheckSphere({0, 1, 0}, -1));
}

// A caller's kept list holds only the latest answer, whatever it held before.
TEST_F(QueryTest, AnOverlapIntoAKeptListReplacesWhatItHeld) {
    std::vector<Collider*> kept;
    EXPECT_EQ(physics.OverlapSphere({4, 1, 0}, 0.6F, kept), 2U);
    EXPECT_EQ(kept, physics.OverlapSphere({4, 1, 0}, 0.6F));
    EXPECT_EQ(Physics::OverlapSphere({3.5F, 1, 0}, 0.2F, kept), 1U);
    EXPECT_EQ(kept, std::vector<Collider*>{&trigger});
    EXPECT_EQ(
        Physics::OverlapSphere({3.5F, 1, 0}, 0.2F, kept, PhysicsWorld::AllLayers, QueryTriggerInteraction::Ignore), 0U);
    EXPECT_TRUE(kept.empty());
    kept = {&wall};
    EXPECT_EQ(physics.OverlapSphere({0, 1, 0}, -1, kept), 0U);
    EXPECT_TRUE(kept.empty());
}

TEST_F(QueryTest, QueriesSeeTransformsAsTheyAreAndCollidersThatLeft) {
    prop.transform().setPosition({2, 6, 0});
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast({0, 1, 0}, {1, 0, 0}, hit, Inf, PhysicsWorld::AllLayers));
    EXPECT_EQ(hit.collider(), &trigger);

    prop.setRadius(5.2F); // now reaches down to y 0.8
    ASSERT_TRUE(physics.Raycast({0, 1, 0}, {1, 0, 0}, hit, Inf, PhysicsWorld::AllLayers));
    EXPECT_EQ(hit.collider(), &prop);

    const int noProps = ~(1 << PropLayer);
    trigger.setEnabled(false);
    wall.gameObject().SetActive(false);
    EXPECT_TRUE(physics.RaycastAll({0, 1, 0}, {1, 0, 0}, 6, noProps).empty());
    trigger.setEnabled(true);
    wall.gameObject().SetActive(true);
    EXPECT_EQ(physics.RaycastAll({0, 1, 0}, {1, 0, 0}, 6, noProps).size(), 2U);

    Object::Destroy(&trigger.gameObject());
    EXPECT_EQ(physics.OverlapSphere({3.5F, 1, 0}, 0.2F, noProps).size(), 1U); // there until the end of the frame
    Steps(1);
    EXPECT_TRUE(physics.OverlapSphere({3.5F, 1, 0}, 0.2F, noProps).empty());
}

// A collider under more parents than its record holds in place follows each of them, near or far.
TEST_F(QueryTest, ADeepColliderFollowsEveryAncestor) {
    std::vector<GameObject*> links{&Object("Root", {0, 10, 0})};
    for (int i = 1; i < 12; ++i) {
        GameObject& link = Object("Link", {0, 10, 0});
        link.transform().SetParent(&links.back()->transform());
        links.push_back(&link);
    }
    SphereCollider& leaf = *links.back()->AddComponent<SphereCollider>();
    leaf.setRadius(0.5F);
    const auto leafAt = [&](const Vector3& point) {
        return physics.OverlapSphere(point, 0.1F) == std::vector<Collider*>{&leaf};
    };
    EXPECT_TRUE(leafAt({0, 10, 0}));
    links[0]->transform().setPosition({3, 10, 0}); // the root, eleven up
    EXPECT_TRUE(leafAt({3, 10, 0}));
    EXPECT_FALSE(leafAt({0, 10, 0}));
    links[10]->transform().setLocalPosition({0, 0, 2}); // the leaf's parent
    EXPECT_TRUE(leafAt({3, 10, 2}));
    links[2]->transform().setLocalPosition({0, 2, 0}); // nine up
    EXPECT_TRUE(leafAt({3, 12, 2}));
    EXPECT_FALSE(leafAt({3, 10, 2}));
}

// A collider taken from under a parent that is then destroyed follows its new parent, the old one gone from
// memory before the next query looks.
TEST_F(QueryTest, AColliderTakenFromADestroyedParentFollowsItsNewOne) {
    GameObject& oldParent = Object("Old", {0, 20, 0});
    GameObject& newParent = Object("New", {5, 20, 0});
    SphereCollider& ball = Sphere("Ball", {0, 20, 0}, 0.5F);
    ball.transform().SetParent(&oldParent.transform());
    const auto ballAt = [&](const Vector3& point) {
        return physics.OverlapSphere(point, 0.1F) == std::vector<Collider*>{&ball};
    };
    EXPECT_TRUE(ballAt({0, 20, 0}));
    ball.transform().SetParent(&newParent.transform(), false); // the local placement kept: now at x 5
    Object::DestroyImmediate(&oldParent);
    physics.setAutoSimulation(false);
    Steps(1); // frees the old parent, with no step to sync before the query
    EXPECT_TRUE(ballAt({5, 20, 0}));
    EXPECT_FALSE(ballAt({0, 20, 0}));
    newParent.transform().setPosition({5, 22, 0});
    EXPECT_TRUE(ballAt({5, 22, 0}));
}

// A collider that joins after another left may take the record the other left behind: it follows its own
// transform, not the one the record saw before, which still stands where it stood.
TEST_F(QueryTest, AColliderOnALeftCollidersRecordFollowsItsOwnTransform) {
    const auto nearest = [&](const Vector3& point) { return physics.OverlapSphere(point, 0.1F, 1 << PropLayer); };
    EXPECT_EQ(nearest({2, 1, 0}), std::vector<Collider*>{&prop});
    prop.setEnabled(false); // its object stays, unmoved
    EXPECT_TRUE(nearest({2, 1, 0}).empty());
    // Set up before it joins: a change of its size would forget what the record saw.
    GameObject& holder = Object("Ball", {0, 1, 8}, PropLayer);
    holder.SetActive(false);
    SphereCollider& ball = *holder.AddComponent<SphereCollider>();
    ball.setRadius(0.5F);
    holder.SetActive(true);
    EXPECT_EQ(nearest({0, 1, 8}), std::vector<Collider*>{&ball});
    holder.transform().setPosition({-3, 1, 8});
    EXPECT_EQ(nearest({-3, 1, 8}), std::vector<Collider*>{&ball});
    EXPECT_TRUE(nearest({0, 1, 8}).empty());
    Steps(1);
    holder.transform().setPosition({-6, 1, 8});
    EXPECT_EQ(nearest({-6, 1, 8}), std::vector<Collider*>{&ball});
}

// A specialised transform added to an object takes the place of its plain one, which is freed: the collider and
// the body there follow the new one.
TEST_F(QueryTest, ACollidersReplacedTransformIsFollowed) {
    struct Placed : Transform {};
    const auto nearest = [&](const Vector3& point) { return physics.OverlapSphere(point, 0.1F, 1 << PropLayer); };
    Steps(1);
    prop.gameObject().AddComponent<Placed>();
    crate.AddComponent<Placed>();
    crateBody.setIsKinematic(true);
    Steps(1);
    prop.transform().setPosition({2, 1, 7});
    crate.transform().setPosition({-4, 1, -3});
    EXPECT_EQ(nearest({2, 1, 7}), std::vector<Collider*>{&prop});
    EXPECT_TRUE(nearest({2, 1, 0}).empty());
    EXPECT_EQ(nearest({-4, 1, -3}), std::vector<Collider*>{&crateBox});
    Steps(1);
    prop.transform().setPosition({2, 1, 9});
    EXPECT_EQ(nearest({2, 1, 9}), std::vector<Collider*>{&prop});
}

// The queries of a frame sync once while nothing changes; each kind of change on its own must still reach
// the next query.
TEST_F(QueryTest, EachChangeAloneReachesTheNextQuery) {
    const auto nearest = [&](const Vector3& origin, const Vector3& direction) -> Collider* {
        RaycastHit hit;
        return physics.Raycast(origin, direction, hit) ? hit.collider() : nullptr;
    };
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast({0, 1, 0}, {0, 0, -1}, hit));
    EXPECT_EQ(hit.collider(), &crateBox);
    EXPECT_NEAR(hit.distance, 2.5F, 1e-3F);
    crate.transform().setLocalPosition({0, 1, -6}); // the body's object, the box's parent
    ASSERT_TRUE(physics.Raycast({0, 1, 0}, {0, 0, -1}, hit));
    EXPECT_NEAR(hit.distance, 5.5F, 1e-3F);

    EXPECT_EQ(nearest({0, 1.4F, 0}, {1, 0, 0}), &prop);
    prop.transform().setLocalScale({0.5F, 0.5F, 0.5F}); // the radius falls to 0.25
    EXPECT_EQ(nearest({0, 1.4F, 0}, {1, 0, 0}), &trigger);
    prop.transform().setLocalScale({1, 1, 1});
    EXPECT_EQ(nearest({0, 1.4F, 0}, {1, 0, 0}), &prop);

    prop.gameObject().setLayer(2); // "Ignore Raycast"
    EXPECT_EQ(nearest({0, 1, 0}, {1, 0, 0}), &trigger);
    prop.gameObject().setLayer(PropLayer);
    EXPECT_EQ(nearest({0, 1, 0}, {1, 0, 0}), &prop);

    GameObject& holder = Object("Holder", {0, 5, 0});
    EXPECT_EQ(nearest({0, 1, 0}, {1, 0, 0}), &prop);
    prop.transform().SetParent(&holder.transform(), false); // the local placement kept: now at y 6
    EXPECT_EQ(nearest({0, 1, 0}, {1, 0, 0}), &trigger);
    EXPECT_EQ(nearest({0, 6, 0}, {1, 0, 0}), &prop);
}

// A step writes the bodies it moved back to their transforms: the queries after it see them there, solid
// children included, and a move of the transform after the step still reaches them.
TEST_F(QueryTest, QueriesSeeBodiesWhereTheStepLeftThemAndWhereTheyAreMovedThen) {
    crateBody.setVelocity({0, 0, -10}); // 0.2 further per step
    Steps(5);
    const float moved = crate.transform().position().z + 3.0F;
    ASSERT_LT(moved, -0.5F);
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast({0, 1, 0}, {0, 0, -1}, hit));
    EXPECT_EQ(hit.collider(), &crateBox);
    EXPECT_NEAR(hit.distance, 2.5F - moved, 1e-3F);

    crate.transform().setPosition({0, 1, -10});
    ASSERT_TRUE(physics.Raycast({0, 1, 0}, {0, 0, -1}, hit));
    EXPECT_NEAR(hit.distance, 9.5F, 1e-3F);
    crateBox.transform().setLocalPosition({0, 0, 2});
    ASSERT_TRUE(physics.Raycast({0, 1, 0}, {0, 0, -1}, hit));
    EXPECT_NEAR(hit.distance, 7.5F, 1e-3F);
}

// The broadphase keeps what rests and what moves in two trees: a query walks both, every branch of each, before
// the first step (all in one tree) and after a few (the resting colliders in the other).
TEST_F(QueryTest, OverlapsFindRestingAndMovingCollidersAlike) {
    crateBody.setVelocity({0, 0, -1}); // keeps moving: stays in the moving tree
    const auto found = [&](const Vector3& at) {
        std::vector<std::string> names;
        for (Collider* c : physics.OverlapSphere(at, 0.2F, PhysicsWorld::AllLayers, QueryTriggerInteraction::Collide)) {
            names.push_back(c->name());
        }
        return Join(names);
    };
    for (int steps : {0, 3}) {
        SCOPED_TRACE(steps);
        Steps(steps);
        EXPECT_EQ(found({10, -0.5F, 10}), "Floor");
        EXPECT_EQ(found({5, 1, 0}), "Wall");
        EXPECT_EQ(found({2, 1, 0}), "Prop");
        EXPECT_EQ(found({3.5F, 1, 0}), "Trigger");
        EXPECT_EQ(found({7, 1, 0}), "Hidden");
        EXPECT_EQ(found({0, 1, 5}), "Pillar");
        EXPECT_EQ(found({10, 1, 0}), "Panel");
        EXPECT_EQ(found(crateBox.transform().position()), "CrateBox");
        EXPECT_EQ(found({-10, 5, -10}), "");
    }
}

// A stamp of the wall's layer moves with each change a query there could see, and with nothing else; the prop
// layer, where the body's box lies, gives a new stamp at every ask.
TEST_F(QueryTest, AQueryStampMovesWithEachChangeOfWhatTheMasksLayersHold) {
    constexpr int walls = 1 << WallLayer;
    struct Change {
        const char* name;
        std::function<void()> make;
        bool moves;
    };
    const Change changes[] = {
        {"nothing", [] {}, false},
        {"a collider on another layer moves",
         [&] {
             prop.transform().setPosition({2, 1.2F, 0});
         },
         false},
        {"a body steps",
         [&] {
             crateBody.setVelocity({0, 0, -10}), Steps(1);
         },
         false},
        {"a tag changes", [&] { wall.gameObject().setTag("Other"); }, false},
        {"the wall moves",
         [&] {
             wall.transform().setPosition({5, 1.5F, 0});
         },
         true},
        {"the wall grows",
         [&] {
             wall.setSize({1, 3, 10});
         },
         true},
        {"the wall becomes a trigger", [&] { wall.setIsTrigger(true); }, true},
        {"the wall is disabled", [&] { wall.setEnabled(false); }, true},
        {"the wall is enabled", [&] { wall.setEnabled(true); }, true},
        {"a collider joins the layer",
         [&] {
             Box("Second", {8, 1, 0}, {1, 1, 1}, WallLayer);
         },
         true},
        {"a collider takes the layer", [&] { hidden.gameObject().setLayer(WallLayer); }, true},
        {"a collider leaves the layer", [&] { hidden.gameObject().setLayer(2); }, true},
        {"a collider turns trigger and takes the layer at once",
         [&] {
             hidden.setIsTrigger(true);
             hidden.gameObject().setLayer(WallLayer);
         },
         true},
        {"the queries' trigger rule changes", [&] { physics.setQueriesHitTriggers(false); }, true},
    };
    for (const Change& change : changes) {
        const std::uint64_t before = physics.QueryStamp(walls);
        EXPECT_EQ(physics.QueryStamp(walls), before) << change.name << ": asked twice";
        change.make();
        EXPECT_EQ(physics.QueryStamp(walls) != before, change.moves) << change.name;
    }
    const std::uint64_t withBody = physics.QueryStamp(1 << PropLayer);
    EXPECT_NE(physics.QueryStamp(1 << PropLayer), withBody) << "a body's collider lies on the layer";
    crateBox.gameObject().setLayer(0);
    const std::uint64_t withoutBody = physics.QueryStamp(1 << PropLayer);
    EXPECT_EQ(physics.QueryStamp(1 << PropLayer), withoutBody) << "the body's collider left the layer";

    BoxCollider& rider = Box("Rider", {0, 1, 8}, {1, 1, 1}, WallLayer);
    Rigidbody& riderBody = *rider.gameObject().AddComponent<Rigidbody>();
    riderBody.setUseGravity(false);
    const std::uint64_t ridden = physics.QueryStamp(walls);
    EXPECT_NE(physics.QueryStamp(walls), ridden) << "a body with a collider on the layer joined";
    rider.setEnabled(false);
    const std::uint64_t left = physics.QueryStamp(walls);
    EXPECT_EQ(physics.QueryStamp(walls), left) << "the body's collider left the world";
}

TEST_F(QueryTest, TheStaticFacadeAsksTheCurrentWorld) {
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast({0, 1, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.collider(), &prop);
    EXPECT_EQ(Physics::OverlapSphere({3.5F, 1, 0}, 0.2F).size(), 1U);
}

TEST(PhysicsWithoutAWorld, QueriesAndCollidersSayWhatIsMissing) {
    LogCapture log;
    EXPECT_FALSE(Physics::CheckSphere({0, 0, 0}, 1));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no PhysicsWorld"));
    std::vector<Collider*> kept{nullptr};
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1, kept), 0U);
    EXPECT_TRUE(kept.empty());
}

} // namespace
} // namespace Engine::Testing
