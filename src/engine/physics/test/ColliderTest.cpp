#include "engine/physics/test/PhysicsFixture.h"

#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace Engine::Testing {
namespace {

using ColliderTest = PhysicsFixture;

// A unit cube around the origin, faces wound outwards.
std::shared_ptr<PhysicsMesh> Cube() {
    auto mesh = std::make_shared<PhysicsMesh>();
    mesh->vertices = {{-0.5F, -0.5F, -0.5F}, {0.5F, -0.5F, -0.5F}, {0.5F, 0.5F, -0.5F}, {-0.5F, 0.5F, -0.5F},
                      {-0.5F, -0.5F, 0.5F},  {0.5F, -0.5F, 0.5F},  {0.5F, 0.5F, 0.5F},  {-0.5F, 0.5F, 0.5F}};
    mesh->triangles = {0, 3, 2, 0, 2, 1, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4,
                       3, 7, 6, 3, 6, 2, 0, 4, 7, 0, 7, 3, 1, 2, 6, 1, 6, 5};
    return mesh;
}

void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR((actual - expected).magnitude(), 0.0F, 1e-4F)
        << actual.x << "," << actual.y << "," << actual.z << " vs " << expected.x << "," << expected.y << ","
        << expected.z;
}

TEST_F(ColliderTest, BoundsAndClosestPointsFollowTheTransform) {
    SphereCollider& sphere = Sphere("Sphere", {0, 0, 0}, 0.5F);
    sphere.transform().setLocalScale({2, 1, 1}); // the radius takes the largest axis
    sphere.setCenter({1, 0, 0});                 // scaled with the object: 2 m
    ExpectNear(sphere.bounds().center, {2, 0, 0});
    ExpectNear(sphere.bounds().extents, {1, 1, 1});
    ExpectNear(sphere.ClosestPoint({10, 0, 0}), {3, 0, 0});
    ExpectNear(sphere.ClosestPoint({2.5F, 0.2F, 0}), {2.5F, 0.2F, 0}); // inside

    BoxCollider& box = Box("Box", {0, 0, 10}, {2, 2, 2});
    box.transform().setRotation(Quaternion::Euler(0, 45, 0));
    const float half = std::sqrt(2.0F);
    ExpectNear(box.bounds().extents, {half, 1, half});
    ExpectNear(box.ClosestPoint({0, 0, 15}), {0, 0, 10 + half}); // the corner
    ExpectNear(box.ClosestPointOnBounds({0, 5, 15}), {0, 1, 10 + half});

    CapsuleCollider& capsule = *Object("Capsule", {0, 0, 20}).AddComponent<CapsuleCollider>();
    capsule.setDirection(0);
    capsule.setHeight(4);
    capsule.setRadius(0.5F);
    ExpectNear(capsule.bounds().extents, {2, 0.5F, 0.5F});
    ExpectNear(capsule.ClosestPoint({5, 0, 20}), {2, 0, 20});
    ExpectNear(capsule.ClosestPoint({0, 3, 20}), {0, 0.5F, 20});
    capsule.setHeight(0.5F); // shorter than its width: a sphere
    ExpectNear(capsule.bounds().extents, {0.5F, 0.5F, 0.5F});

    MeshCollider& mesh = *Object("Mesh", {0, 0, 30}).AddComponent<MeshCollider>();
    mesh.setSharedMesh(Cube());
    mesh.transform().setLocalScale({2, 2, 2});
    ExpectNear(mesh.bounds().extents, {1, 1, 1});
    ExpectNear(mesh.ClosestPoint({0, 0, 35}), {0, 0, 31});
    ExpectNear(mesh.ClosestPoint({0.2F, 0, 30}), {1, 0, 30}); // a surface has no inside
    mesh.setConvex(true);
    ExpectNear(mesh.ClosestPoint({0.2F, 0, 30}), {0.2F, 0, 30});
}

TEST_F(ColliderTest, ShapesChangedAtRunTimeTakeEffectAtTheNextQuery) {
    BoxCollider& box = Box("Beam", {0, 1, 0}, {1, 1, 1});
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast({0, 1, -5}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 4.5F, 1e-4F);
    box.setCenter({0, 0, -0.5F});
    ASSERT_TRUE(physics.Raycast({0, 1, -5}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 4.0F, 1e-4F);
    box.setSize({1, 1, 3});
    ASSERT_TRUE(physics.Raycast({0, 1, -5}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 3.0F, 1e-4F);
    box.transform().setLocalScale({1, 1, 2});
    ASSERT_TRUE(physics.Raycast({0, 1, -5}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 1.0F, 1e-4F);

    // A concave mesh keeps its triangles between changes: a mesh put in its place must be the one hit.
    MeshCollider& mesh = *Object("Mesh", {0, 1, 10}).AddComponent<MeshCollider>();
    mesh.setSharedMesh(Cube());
    const Vector3 from{0, 1, 5};
    ASSERT_TRUE(physics.Raycast(from, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 4.5F, 1e-3F);
    auto wider = std::make_shared<PhysicsMesh>(*Cube());
    for (Vector3& vertex : wider->vertices) {
        vertex = vertex * 4.0F;
    }
    mesh.setSharedMesh(wider);
    ASSERT_TRUE(physics.Raycast(from, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 3.0F, 1e-3F);
    mesh.transform().setLocalScale({1, 1, 0.5F}); // the same triangles, scaled
    ASSERT_TRUE(physics.Raycast(from, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 4.0F, 1e-3F);
}

// A pose that is not finite is refused once, with an error, and the collider stays where it was until its pose
// is finite again. A mesh's place is its object's position alone, so each part of the pose is refused by itself.
TEST_F(ColliderTest, APoseThatIsNotFiniteLeavesTheColliderWhereItWas) {
    for (const NonFinitePose& c : NonFinitePoses({0, 1, 10})) {
        SCOPED_TRACE(c.part);
        MeshCollider& mesh = *Object("Mesh", {0, 1, 10}).AddComponent<MeshCollider>();
        mesh.setSharedMesh(Cube());
        RaycastHit hit;
        const Vector3 from{0, 1, 5};
        ASSERT_TRUE(physics.Raycast(from, {0, 0, 1}, hit));
        LogCapture log;
        mesh.transform().setPosition(c.position);
        mesh.transform().setRotation(c.rotation);
        ASSERT_TRUE(physics.Raycast(from, {0, 0, 1}, hit));
        EXPECT_NEAR(hit.distance, 4.5F, 1e-3F);
        Steps(2);
        EXPECT_EQ(log.Messages(LogLevel::Error),
                  std::vector<std::string>{"Physics: the collider of 'Mesh' has a pose that is not finite; it is not moved"});

        mesh.transform().setPosition({0, 1, 12});
        mesh.transform().setRotation(Quaternion::identity);
        ASSERT_TRUE(physics.Raycast(from, {0, 0, 1}, hit));
        EXPECT_NEAR(hit.distance, 6.5F, 1e-3F);
        Object::DestroyImmediate(&mesh.gameObject());
    }
}

TEST_F(ColliderTest, BadShapesAreRefusedAndKeepTheOldOne) {
    SphereCollider& sphere = Sphere("Sphere", {0, 0, 0}, 1);
    CapsuleCollider& capsule = *Object("Capsule", {0, 0, 0}).AddComponent<CapsuleCollider>();
    MeshCollider& mesh = *Object("Mesh", {0, 0, 0}).AddComponent<MeshCollider>();
    mesh.setSharedMesh(Cube());
    LogCapture log;
    sphere.setRadius(-1);
    sphere.setRadius(std::numeric_limits<float>::infinity());
    capsule.setDirection(3);
    auto partial = std::make_shared<PhysicsMesh>(*Cube());
    partial->triangles.pop_back();
    mesh.setSharedMesh(partial);
    auto outOfRange = std::make_shared<PhysicsMesh>(*Cube());
    outOfRange->triangles[0] = 8;
    mesh.setSharedMesh(outOfRange);
    EXPECT_EQ(log.Count(LogLevel::Error), 5U);
    EXPECT_EQ(sphere.radius(), 1.0F);
    EXPECT_EQ(capsule.direction(), 1);
    EXPECT_EQ(mesh.sharedMesh()->triangles.size(), 36U);

    mesh.setSharedMesh(std::make_shared<PhysicsMesh>()); // empty: collides with nothing
    EXPECT_FALSE(physics.Raycast({5, 0.2F, 0.1F}, {-1, 0, 0}, 4.0F, ~0, QueryTriggerInteraction::Ignore));
}

TEST_F(ColliderTest, ABodyIsMadeOfTheSolidCollidersBelowIt) {
    Box("Floor", {0, -0.5F, 0}, {20, 1, 20});
    GameObject& root = Object("Cart", {0, 3, 0});
    root.AddComponent<BoxCollider>();
    SphereCollider& wheel = *Object("Wheel", {1, 3, 0}, 8).AddComponent<SphereCollider>();
    wheel.transform().SetParent(&root.transform());
    SphereCollider& sensor = *Object("Sensor", {0, 3, 0}).AddComponent<SphereCollider>();
    sensor.setIsTrigger(true);
    sensor.setRadius(2);
    sensor.transform().SetParent(&root.transform());
    Rigidbody& body = *root.AddComponent<Rigidbody>();
    EXPECT_EQ(wheel.attachedRigidbody(), &body);
    Recorder& events = *root.AddComponent<Recorder>(trace, "cart");
    events.recordStays = false;

    // The sensor rides the body and reports to the body's object; its own body's colliders do not count.
    Sphere("Post", {-1.5F, 0.5F, 0}, 0.25F).setIsTrigger(true);
    Steps(60);
    EXPECT_NEAR(root.transform().position().y, 0.5F, 0.05F); // the wheel and the box rest on the floor
    EXPECT_NEAR(wheel.transform().position().y, 0.5F, 0.1F);
    // The sensor meets the post and then the floor while falling; then the box and the wheel land.
    EXPECT_EQ(Join(trace), "cart.OnTriggerEnter:Post cart.OnTriggerEnter:Floor cart.OnCollisionEnter:Floor "
                           "cart.OnCollisionEnter:Floor");

    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast({1, 5, 0}, {0, -1, 0}, hit, 10, 1 << 8));
    EXPECT_EQ(hit.collider(), &wheel);
    EXPECT_EQ(hit.rigidbody(), &body);

    // Without the body the colliders stay where they are, static.
    Object::DestroyImmediate(&body);
    EXPECT_EQ(wheel.attachedRigidbody(), nullptr);
    const Vector3 resting = root.transform().position();
    Steps(10);
    EXPECT_TRUE(root.transform().position().Equals(resting));
    ASSERT_TRUE(physics.Raycast({1, 5, 0}, {0, -1, 0}, hit, 10, 1 << 8));
    EXPECT_EQ(hit.rigidbody(), nullptr);
}

TEST_F(ColliderTest, OnlyConvexMeshesCanBePartOfABody) {
    Box("Floor", {0, -0.5F, 0}, {20, 1, 20});
    MeshCollider& rock = *Object("Rock", {0, 3, 0}).AddComponent<MeshCollider>();
    rock.setSharedMesh(Cube());
    LogCapture log;
    Rigidbody& body = *rock.gameObject().AddComponent<Rigidbody>();
    Steps(60);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "non-convex mesh collider of 'Rock'"));
    EXPECT_LT(body.position().y, -1.0F); // a body with nothing solid falls through the floor

    rock.setConvex(true);
    body.setPosition({0, 3, 0});
    body.setVelocity(Vector3::zero);
    Steps(60);
    EXPECT_NEAR(body.position().y, 0.5F, 0.05F);
}

} // namespace
} // namespace Engine::Testing
