/*
 * Checks how objects are found by name, by path and by tag in a small tree that is built anew for
 * each test. The same names recur at several depths, under an inactive parent and at the root, so
 * a search that ignored parents, activity or order would return a different object. Expected
 * results are compared by address, as the names alone cannot tell the objects apart.
 */
#include "engine/core/test/CoreFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

namespace Engine::Testing {
namespace {

// Arena ─┬─ Hand ── Finger
//        ├─ Hand (inactive) ── Finger
//        └─ Wall (tag "Wall")
// Finger (root, tag "Wall")         Hand (root) ── Finger (tag "Wall")
struct FindTest : CoreFixture {
    // Members are initialised in the order declared, so a parent must stand above its children.
    // The same order makes the roots Arena, Finger, Hand, on which the expected tag results
    // depend.
    GameObject& arena = Make("Arena", nullptr);
    GameObject& hand = Make("Hand", &arena);
    GameObject& finger = Make("Finger", &hand);
    GameObject& hiddenHand = Make("Hand", &arena);
    GameObject& hiddenFinger = Make("Finger", &hiddenHand);
    GameObject& wall = Make("Wall", &arena, "Wall");
    GameObject& rootFinger = Make("Finger", nullptr, "Wall");
    GameObject& rootHand = Make("Hand", nullptr);
    GameObject& rootHandFinger = Make("Finger", &rootHand, "Wall");

    // Runs after the members are built. The finger below is not switched off itself; it is
    // inactive only through this parent.
    FindTest() { hiddenHand.SetActive(false); }

    static GameObject& Make(const char* name, GameObject* parent, const char* tag = nullptr) {
        GameObject& go = GameObject::Create(name);
        if (parent) {
            go.transform().SetParent(&parent->transform());
        }
        if (tag) {
            go.setTag(tag);
        }
        return go;
    }
};

TEST_F(FindTest, FindTakesTheFirstActiveObjectWhoseNameAndParentsMatch) {
    struct Case {
        const char* path;
        GameObject* found;
    };
    // A path without a leading slash may match at any depth, one with it must start at a root. So
    // "Hand/Finger" gives the arena's finger, and "/Hand/Finger" the one under the root hand.
    const Case cases[] = {
        {"Finger", &finger}, // hierarchy order: the arena's comes first
        {"Hand/Finger", &finger},
        {"Arena/Hand/Finger", &finger},
        {"/Arena/Hand/Finger", &finger},
        {"/Hand/Finger", &rootHandFinger}, // anchored at a root
        {"/Finger", &rootFinger},
        {"/Hand", &rootHand},
        {"Arena/Finger", nullptr}, // the parent must be the next name up
        {"/Arena/Finger", nullptr},
        {"Wall/Hand", nullptr},
        {"Missing", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GameObject::Find(c.path), c.found) << c.path;
    }

    // Inactive objects are never found, however they are named.
    hand.SetActive(false);
    // Both hands of the arena are inactive now, so the full path finds nothing, while the shorter
    // one moves on to the root pair.
    EXPECT_EQ(GameObject::Find("Arena/Hand/Finger"), nullptr);
    EXPECT_EQ(GameObject::Find("Hand/Finger"), &rootHandFinger);
}

TEST_F(FindTest, TagsFindTheActiveObjectsThatCarryThemInHierarchyOrder) {
    EXPECT_EQ(GameObject::FindWithTag("Wall"), &wall);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Wall"),
              (std::vector<GameObject*>{&wall, &rootFinger, &rootHandFinger}));
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Untagged"),
              (std::vector<GameObject*>{&arena, &hand, &finger, &rootHand})); // the default tag

    wall.setTag("Prop");
    // Takes the finger under this hand out of the search too, which leaves only the root finger
    // with the tag.
    rootHand.SetActive(false);
    hiddenFinger.setTag("Wall"); // under an inactive parent
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Wall"), (std::vector<GameObject*>{&rootFinger}));
    EXPECT_EQ(GameObject::FindWithTag("Prop"), &wall);
    EXPECT_EQ(GameObject::FindWithTag("Missing"), nullptr);
    EXPECT_TRUE(GameObject::FindGameObjectsWithTag("Missing").empty());

    // Two objects still carry the tag, but both are under inactive parents, so the result is null.
    GameObject::DestroyImmediate(&rootFinger);
    EXPECT_EQ(GameObject::FindWithTag("Wall"), nullptr);
}

} // namespace
} // namespace Engine::Testing
