#include "engine/core/test/CoreFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/test/MathExpect.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace Engine::Testing {
namespace {

// A child under a parent that is moved, turned a quarter about y and scaled; the child has its own
// placement, so every world/local conversion has two levels to get right.
struct TransformTest : CoreFixture {
    GameObject& parentObject = GameObject::Create("Parent");
    GameObject& childObject = GameObject::Create("Child");
    Transform& parent = parentObject.transform();
    Transform& child = childObject.transform();

    TransformTest() {
        parent.setLocalPosition({10, 0, 0});
        parent.setLocalRotation(Quaternion::Euler(0, 90, 0));
        parent.setLocalScale({2, 2, 2});
        child.SetParent(&parent, false);
        child.setLocalPosition({0, 1, 1});
        child.setLocalRotation(Quaternion::Euler(0, 0, 30));
    }
};

TEST_F(TransformTest, EulerAnglesAreTheWorldRotationAndLocalEulerAnglesTheParents) {
    ExpectAbout(child.localEulerAngles(), {0, 0, 30});
    ExpectAbout(child.eulerAngles(), {0, 90, 30});

    child.setEulerAngles({0, 180, 0});
    ExpectAbout(child.localEulerAngles(), {0, 90, 0});
    ExpectAbout(child.forward(), Vector3::back);

    child.setLocalEulerAngles({10, 20, 0});
    ExpectAbout(child.eulerAngles(), {10, 110, 0});
    EXPECT_TRUE(child.rotation() == parent.rotation() * Quaternion::Euler(10, 20, 0));
}

TEST_F(TransformTest, RotateTurnsAboutTheObjectsOwnAxesOrTheWorlds) {
    struct Case {
        const char* name;
        Vector3 start; // local Euler angles of the child
        Vector3 eulers;
        Space space;
        Vector3 forward; // expected world forward afterwards
        Vector3 up;
    };
    const Case cases[] = {
        // The parent's quarter turn makes local forward point to world right.
        {"yaw self", Vector3::zero, {0, 90, 0}, Space::Self, Vector3::back, Vector3::up},
        {"yaw world", Vector3::zero, {0, 90, 0}, Space::World, Vector3::back, Vector3::up},
        // Pitched down first, a world yaw turns about world up; a self yaw about the pitched up.
        {"pitch then yaw world", {90, 0, 0}, {0, 90, 0}, Space::World, Vector3::down, Vector3::back},
        {"pitch then yaw self", {90, 0, 0}, {0, 90, 0}, Space::Self, Vector3::back, Vector3::right},
        // A world pitch is about world right, which the parent's turn makes the child's back axis.
        {"pitch world", Vector3::zero, {90, 0, 0}, Space::World, Vector3::right, Vector3::forward},
        {"pitch self", Vector3::zero, {90, 0, 0}, Space::Self, Vector3::down, Vector3::right},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        child.setLocalEulerAngles(c.start);
        child.Rotate(c.eulers, c.space);
        ExpectAbout(child.forward(), c.forward);
        ExpectAbout(child.up(), c.up);
    }

    // The axis-angle form matches the Euler form about the same axis.
    child.setLocalEulerAngles({90, 0, 0});
    child.Rotate(Vector3::up, 90, Space::World);
    ExpectAbout(child.forward(), Vector3::down);
    ExpectAbout(child.up(), Vector3::back);
    child.setLocalEulerAngles({90, 0, 0});
    child.Rotate(Vector3::up, 90, Space::Self);
    ExpectAbout(child.forward(), Vector3::back);
    child.Rotate(0, 0, 0);
    ExpectAbout(child.forward(), Vector3::back);
}

TEST_F(TransformTest, LookAtPointsForwardAtTheTargetWithUpTowardsWorldUp) {
    GameObject& target = GameObject::Create("Target");
    struct Case {
        Vector3 target;
        Vector3 worldUp;
        Vector3 up; // expected up
    };
    const Vector3 from = child.position();
    const Case cases[] = {
        {from + Vector3{0, 0, 5}, Vector3::up, Vector3::up},
        {from + Vector3{-3, 0, 0}, Vector3::up, Vector3::up},
        {from + Vector3{3, 4, 0}, Vector3::up, Vector3{-4, 3, 0}.normalized()},
        {from + Vector3{0, 0, 5}, Vector3::right, Vector3::right},
        // Looking straight along worldUp: the shortest turn of forward.
        {from + Vector3{0, 7, 0}, Vector3::up, Vector3::back},
    };
    for (const Case& c : cases) {
        target.transform().setPosition(c.target);
        child.LookAt(target.transform(), c.worldUp);
        ExpectAbout(child.forward(), (c.target - from).normalized());
        ExpectAbout(child.up(), c.up);
        ExpectAbout(child.position(), from); // only turned
    }

    const Quaternion before = child.rotation();
    child.LookAt(from);
    EXPECT_TRUE(child.rotation().Equals(before));
}

TEST_F(TransformTest, DirectionsTurnWithTheHierarchyButKeepTheirLength) {
    child.setLocalScale({3, 1, 5});
    const Vector3 directions[] = {Vector3::forward, {1, 2, 3}, {-0.5F, 0, 4}};
    for (const Vector3& d : directions) {
        const Vector3 world = child.TransformDirection(d);
        ExpectAbout(world, child.rotation() * d);
        EXPECT_NEAR(world.magnitude(), d.magnitude(), 1e-4F);
        ExpectAbout(child.InverseTransformDirection(world), d);
        // Unlike points, the positions and scales play no part.
        ExpectAbout(child.TransformPoint(d) - child.TransformPoint(Vector3::zero),
                    child.rotation() * Vector3::Scale(Vector3::Scale(parent.localScale(), child.localScale()), d));
    }
    ExpectAbout(child.TransformDirection(Vector3::forward), child.forward());
}

TEST_F(TransformTest, LocalToWorldMatrixPlacesPointsAsTransformPointDoes) {
    child.setLocalScale({1, 3, 0.5F});
    GameObject& grandchild = GameObject::Create("Grandchild");
    grandchild.transform().SetParent(&child, false);
    grandchild.transform().setLocalPosition({1, 2, 3});
    grandchild.transform().setLocalEulerAngles({15, 0, 40});
    const Vector3 points[] = {Vector3::zero, {1, 0, 0}, {-2, 5, 0.25F}};
    for (const Transform* t : {&parent, &child, &grandchild.transform()}) {
        const Matrix4x4 m = t->localToWorldMatrix();
        for (const Vector3& p : points) {
            ExpectAbout(m.MultiplyPoint3x4(p), t->TransformPoint(p));
            ExpectAbout(m.inverse().MultiplyPoint3x4(t->TransformPoint(p)), p);
        }
        ExpectAbout(m.MultiplyPoint3x4(Vector3::zero), t->position());
    }
}

// The world pose a child keeps between reads must follow every change up its chain, and equal to the last bit
// what a walk up the parents gives (the rotation as the product from the root down, the position as each
// parent placing the point in its own parent in turn).
TEST_F(TransformTest, AChildsWorldPoseFollowsEveryChangeUpItsChain) {
    GameObject& grandchildObject = GameObject::Create("Grandchild");
    GameObject& otherObject = GameObject::Create("Other");
    Transform& grandchild = grandchildObject.transform();
    Transform& other = otherObject.transform();
    other.setLocalPosition({-3, 4, 0.5F});
    other.setLocalEulerAngles({0, 0, 70});
    grandchild.SetParent(&child, false);
    grandchild.setLocalPosition({1, 2, 3});
    grandchild.setLocalEulerAngles({15, 25, 40});
    auto expectWalked = [&](const Transform& t) {
        std::vector<const Transform*> chain; // the root first
        for (const Transform* node = &t; node; node = node->parent()) {
            chain.insert(chain.begin(), node);
        }
        Quaternion rotation = chain.front()->localRotation();
        Vector3 position = t.localPosition();
        for (std::size_t i = 1; i < chain.size(); ++i) {
            rotation = rotation * chain[i]->localRotation();
        }
        for (const Transform* up = t.parent(); up; up = up->parent()) {
            position = up->localRotation() * Vector3::Scale(up->localScale(), position) + up->localPosition();
        }
        const Vector3 p = t.position();
        const Quaternion r = t.rotation();
        EXPECT_EQ(p.x, position.x);
        EXPECT_EQ(p.y, position.y);
        EXPECT_EQ(p.z, position.z);
        EXPECT_EQ(r.x, rotation.x);
        EXPECT_EQ(r.y, rotation.y);
        EXPECT_EQ(r.z, rotation.z);
        EXPECT_EQ(r.w, rotation.w);
    };
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"nothing", [] {}},
        {"root moved",
         [&] {
             parent.setLocalPosition({1, 2, 3});
         }},
        {"root turned", [&] { parent.Rotate(10, 20, 30); }},
        {"root scaled",
         [&] {
             parent.setLocalScale({1, 3, 0.5F});
         }},
        {"middle moved in the world",
         [&] {
             child.setPosition({5, -1, 2});
         }},
        {"middle turned in the world", [&] { child.setRotation(Quaternion::Euler(30, 0, 60)); }},
        {"middle moved under another", [&] { child.SetParent(&other, false); }},
        {"that one moved",
         [&] {
             other.setLocalPosition({7, 7, 7});
         }},
        {"middle back under the root, kept in place", [&] { child.SetParent(&parent, true); }},
        {"grandchild made a root", [&] { grandchild.SetParent(nullptr, false); }},
        {"grandchild under the middle again", [&] { grandchild.SetParent(&child, false); }},
        // Its memory stays for the frame, and code still running in it may read its placement.
        {"middle destroyed, its subtree cut off", [&] { Object::DestroyImmediate(&childObject); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        expectWalked(grandchild); // read first, so that the next read after the change could be a stale one
        expectWalked(child);
        change();
        expectWalked(grandchild);
        expectWalked(child);
    }
}

TEST_F(TransformTest, FindLooksAmongTheChildrenAndFollowsPaths) {
    GameObject& second = GameObject::Create("Child"); // the same name, later in sibling order
    second.transform().SetParent(&parent, false);
    GameObject& leaf = GameObject::Create("Leaf");
    leaf.transform().SetParent(&child, false);
    leaf.SetActive(false);

    struct Case {
        const char* path;
        const Transform* found;
    };
    const Case cases[] = {
        {"Child", &child},    {"Child/Leaf", &leaf.transform()}, // inactive objects are found
        {"Leaf", nullptr},                                       // not a direct child
        {"Missing", nullptr}, {"Child/Missing", nullptr},        {"Child/Leaf/Deeper", nullptr}, {"", nullptr},
        {"Child/", nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parent.Find(c.path), c.found) << c.path;
    }
    EXPECT_EQ(child.Find("Leaf"), &leaf.transform());
}

} // namespace
} // namespace Engine::Testing
