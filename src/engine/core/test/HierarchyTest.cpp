/*
 * Checks the object tree and the component look-ups on it: searches up, down and across the scene,
 * answers kept between asks, sibling order, reparenting and the replacement of a transform.
 * Objects carry a marker component whose label is compared as text, so one string shows both what
 * was found and in which order. Several tests ask once before they change anything, so that an
 * answer kept from the first ask would show if it went stale. Allocation probes check that visits
 * and repeated look-ups take no memory.
 */
#include "engine/core/test/CoreFixture.h"

#include "engine/core/ComponentVisit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/math/test/MathExpect.h"
#include "engine/testing/allocations/AllocationProbe.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Engine::Testing {
namespace {

// Not a component type itself. Asking for it makes a look-up match components by an unrelated
// second base.
struct IMarker {
    virtual ~IMarker() = default;
    virtual std::string Label() const = 0;
};

class Marked : public MonoBehaviour, public IMarker {
public:
    explicit Marked(std::string label) : _label(std::move(label)) {}
    std::string Label() const override { return _label; }

private:
    std::string _label;
};

// A null entry is written as "null", so a wrong result shows in the comparison instead of crashing
// the test.
template <class T> std::string Labels(const std::vector<T*>& items) {
    std::vector<std::string> labels;
    for (T* item : items) {
        labels.push_back(item ? item->Label() : "null");
    }
    return Join(labels);
}

std::string Label(const IMarker* marker) {
    return marker ? marker->Label() : "null";
}

// Root ─┬─ A ── A1 (inactive)
//       └─ B (inactive) ── B1
struct HierarchyTest : CoreFixture {
    // Declaration order is creation order, so each parent must come before its children. It also
    // fixes the sibling order, A before B, that the expected strings rely on.
    GameObject& root = Make("Root", nullptr, true);
    GameObject& a = Make("A", &root, true);
    GameObject& a1 = Make("A1", &a, false);
    GameObject& b = Make("B", &root, false);
    GameObject& b1 = Make("B1", &b, true);

    static GameObject& Make(const char* name, GameObject* parent, bool active) {
        GameObject& go = GameObject::Create(name);
        if (parent) {
            go.transform().SetParent(&parent->transform());
        }
        // Sets only the object's own state. B1 is made active, yet counts as inactive in searches
        // because its parent B is.
        go.SetActive(active);
        std::string label = name;
        for (char& ch : label) {
            // The label is the name in lower case, "A1" giving "a1". The cast to unsigned char is
            // needed because tolower is undefined for negative values other than EOF.
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        }
        go.AddComponent<Marked>(label);
        return go;
    }
};

TEST_F(HierarchyTest, GetComponentFamilyWalksTheHierarchyAndSkipsInactiveObjectsUnlessAsked) {
    struct Case {
        const char* what;
        std::string actual;
        const char* expected;
    };
    // The searches run while the table is built, before the first comparison. Without the flag an
    // object counts only if its parents are active as well: from B1 the upward search passes B1
    // and B and ends at the root, and the downward one finds nothing.
    const Case cases[] = {
        {"children, active", Labels(root.GetComponentsInChildren<IMarker>()), "root a"},
        {"children, all", Labels(root.GetComponentsInChildren<IMarker>(true)), "root a a1 b b1"},
        {"first in children", Label(root.GetComponentInChildren<IMarker>()), "root"},
        {"from an inactive object", Label(b1.GetComponentInChildren<IMarker>()), "null"},
        {"from an inactive object, all", Label(b1.GetComponentInChildren<IMarker>(true)), "b1"},
        {"parent of an inactive object", Label(a1.GetComponentInParent<IMarker>()), "a"},
        {"parent, all", Label(a1.GetComponentInParent<IMarker>(true)), "a1"},
        {"parent past an inactive parent", Label(b1.GetComponentInParent<IMarker>()), "root"},
        {"own, through a component", Label(a.GetComponent<Marked>()->GetComponent<IMarker>()), "a"},
        {"find, active", Labels(Object::FindObjectsOfType<Marked>()), "root a"},
        {"find, all", Labels(Object::FindObjectsOfType<Marked>(true)), "root a a1 b b1"},
        {"find first", Label(Object::FindObjectOfType<IMarker>()), "root"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.actual, c.expected) << c.what;
    }
    EXPECT_EQ(a.GetComponent<Tracer>(), nullptr);
    EXPECT_EQ(&root.GetComponent<Transform>()->gameObject(), &root);
    EXPECT_EQ(a.GetComponents<Component>().size(), 2u); // the Transform and the marker
    // Root and A. The other three are inactive themselves or through their parent.
    EXPECT_EQ(Object::FindObjectsOfType<GameObject>().size(), 2u);
}

TEST_F(HierarchyTest, ObjectsBeingDestroyedAreNotFound) {
    std::string seenInOnDestroy;
    a.AddComponent<Tracer>(trace, "T")->onDestroy = [&](Tracer&) {
        // Asks for inactive objects as well, so A and its child A1 are missing because they are
        // being destroyed, not because of their active state.
        seenInOnDestroy = Labels(Object::FindObjectsOfType<Marked>(true));
    };
    Object::DestroyImmediate(&a);
    EXPECT_EQ(seenInOnDestroy, "root b b1");
    EXPECT_EQ(Labels(root.GetComponentsInChildren<Marked>(true)), "root b b1");
}

// An answer asked for before is kept between asks: each change of the object's components must show.
TEST_F(HierarchyTest, GetComponentSeesEveryChangeOfTheComponentsSinceTheLastAsk) {
    // This ask may leave a kept answer of "none", which the first AddComponent below must replace.
    EXPECT_EQ(a.GetComponent<Tracer>(), nullptr);
    Tracer* first = a.AddComponent<Tracer>(trace, "first");
    EXPECT_EQ(a.GetComponent<Tracer>(), first);
    Tracer* second = a.AddComponent<Tracer>(trace, "second");
    EXPECT_EQ(a.GetComponent<Tracer>(), first) << "the first in order";
    Object::Destroy(first);
    EXPECT_EQ(a.GetComponent<Tracer>(), first) << "until the end of the frame";
    Frames();
    EXPECT_EQ(a.GetComponent<Tracer>(), second);
    Object::DestroyImmediate(second);
    EXPECT_EQ(a.GetComponent<Tracer>(), nullptr);
    // Adding and removing tracers must not disturb the answer for another type.
    EXPECT_EQ(Label(a.GetComponent<IMarker>()), "a");

    // An object made in the slot of one just destroyed shares none of its answers.
    EXPECT_EQ(Label(b1.GetComponent<IMarker>()), "b1");
    Object::DestroyImmediate(&b1);
    EXPECT_EQ(b1.GetComponent<IMarker>(), nullptr) << "its components are gone with it";
    // The test cannot know which new object takes the freed slot, so it makes several. The marker
    // found on the destroyed object just before would show up here if its answer were still kept.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(GameObject::Create("Plain").GetComponent<IMarker>(), nullptr);
    }
}

// Each number makes a distinct component type, so a test can ask for dozens of types by expanding
// an integer sequence.
template <int N> class Kind : public MonoBehaviour {};

// The frame's searches visit an object's components in place: in order, the destroyed left out, stopping where a
// visit says so, a component a visit adds seen too, and nothing allocated.
TEST_F(HierarchyTest, ForEachComponentVisitsInOrderStopsWhenToldAndAllocatesNothing) {
    a.AddComponent<Marked>("second");
    Marked* gone = a.AddComponent<Marked>("gone");
    a.AddComponent<Marked>("last");
    Object::DestroyImmediate(gone);
    std::vector<std::string> seen;
    // The two visits add five labels, so with this room push_back never allocates under the probe.
    // The labels must also stay short enough for a string's own buffer, since Label() returns a
    // copy.
    seen.reserve(8);
    AllocationProbe probe;
    // The result is true when the visit ran to the end and false when the callback stopped it,
    // hence the negation in the second call.
    const bool wentOn = ForEachComponent<IMarker>(a, [&seen](IMarker& marker) {
        seen.push_back(marker.Label());
        return true;
    });
    const bool stopped = !ForEachComponent<IMarker>(a, [&seen](IMarker& marker) {
        seen.push_back(marker.Label());
        // The label is recorded before the stop, so the second pass ends with "second" and never
        // reaches "last".
        return marker.Label() != "second";
    });
    // Read before the vector and the joined text below are made, as those allocate.
    EXPECT_EQ(probe.Count(), 0u);
    EXPECT_TRUE(wentOn);
    EXPECT_TRUE(stopped);
    EXPECT_EQ(Join(seen), "a second last a second");
    std::vector<Component*> every;
    ForEachComponent<Component>(a, [&every](Component& component) {
        every.push_back(&component);
        return true;
    });
    EXPECT_EQ(every, a.GetComponents<Component>()) << "every live component, in order, the destroyed left out";

    int visits = 0;
    ForEachComponent<Marked>(a, [&](Marked& marker) {
        ++visits;
        if (marker.Label() == "last") {
            // Only "last" adds a component, and the new one has another label, so the visit ends:
            // a, second, last and added make 4.
            a.AddComponent<Marked>("added");
        }
        return true;
    });
    EXPECT_EQ(visits, 4) << "the one added while visiting too";
    // The callback would stop at once, but with nothing to visit it is not called and the result
    // is true.
    EXPECT_TRUE(ForEachComponent<Kind<0>>(a, [](Kind<0>&) { return false; })) << "none to visit";
}

// More types asked of one object than its look-ups hold in place: each keeps its own answer, and every one,
// the overflow's too, sees the components change.
TEST_F(HierarchyTest, GetComponentKeepsTheAnswersOfManyTypesApart) {
    // A braced list is evaluated from left to right, so the types are asked in rising order and
    // result N belongs to Kind<N>.
    auto answers = [this]<int... N>(std::integer_sequence<int, N...>) {
        return std::vector<Component*>{a.GetComponent<Kind<N>>()...};
    };
    constexpr auto kinds = std::make_integer_sequence<int, 20>{};
    // Fills the look-ups with "none" for each of the 20 types. The two components added next must
    // replace such an answer both for a type asked early and for one asked late.
    EXPECT_EQ(answers(kinds), std::vector<Component*>(20, nullptr));
    Kind<2>* early = a.AddComponent<Kind<2>>();
    Kind<18>* late = a.AddComponent<Kind<18>>();
    for (int ask = 0; ask < 2; ++ask) { // found, then kept
        std::vector<Component*> expected(20, nullptr);
        expected[2] = early;
        expected[18] = late;
        EXPECT_EQ(answers(kinds), expected) << "ask " << ask;
    }
    EXPECT_EQ(Label(a.GetComponent<IMarker>()), "a");
    // Removes one of the two. The other must still be found, so dropping an answer must not mix up
    // the types.
    Object::DestroyImmediate(late);
    EXPECT_EQ(a.GetComponent<Kind<18>>(), nullptr);
    EXPECT_EQ(a.GetComponent<Kind<2>>(), early);
}

// A fighter is asked a few dozen types, some of them first late in a fight (at a bush, at a trigger): what is
// asked past the answers held in place gets its room at once, and an object asked still more sets the room of
// every object that spills after it.
TEST_F(HierarchyTest, AnObjectAskedManyTypesAllocatesOnlyAsItFirstSpillsPastTheHeldAnswers) {
    constexpr int MostKinds = 70;
    // The number of types is known only at run time, but the expansion is fixed at compile time.
    // So it always spans 70 types, and those from the given number on become an empty expression.
    // The probe starts after the object exists, so making the object is not counted.
    const auto ask = [&]<int... N>(GameObject & object, int kinds, std::integer_sequence<int, N...>) {
        AllocationProbe probe;
        ((N < kinds ? static_cast<void>(object.GetComponent<Kind<N>>()) : void()), ...);
        return probe.Count();
    };
    // In order, each a new object of the same world.
    const struct {
        const char* object;
        int kinds;
        // The 17th type takes one allocation, whose room lasts up to the 64th; the 65th needs a
        // second. That raises the room for later objects, so the last one reaches 70 types with a
        // single allocation.
        std::uint64_t allocations;
    } cases[] = {
        {"held in place", 16, 0},
        {"one past them", 17, 1},
        {"a fighter", 64, 1},
        {"past the room of a spill", 65, 2},
        {"after one spilled past it", MostKinds, 1},
    };
    // The order of the cases matters, since the last relies on the one before it having outgrown
    // its room in the same world.
    for (const auto& each : cases) {
        GameObject& object = GameObject::Create(each.object);
        EXPECT_EQ(ask(object, each.kinds, std::make_integer_sequence<int, MostKinds>{}), each.allocations)
            << each.object;
        // "None" is kept as an answer too. None of these objects has such a component, yet asking
        // again allocates nothing.
        EXPECT_EQ(ask(object, each.kinds, std::make_integer_sequence<int, MostKinds>{}), 0U)
            << each.object << ", asked again";
    }
}

// A world set to make no room for its objects' look-ups (a client's menu of many UI objects): an object's first
// answer takes its room, and the answers stay apart and follow the components as with room made.
TEST_F(HierarchyTest, AWorldThatMakesNoLookupRoomGivesTheAnswersRoomAsTheyCome) {
    GameObject* roomy = &GameObject::Create("made with room");
    // Applies to objects made from here on. The one made just before keeps its room, which the
    // first probe confirms.
    runtime.SetComponentLookupRoom(0);
    GameObject* bare = &GameObject::Create("made without");
    {
        AllocationProbe probe;
        EXPECT_EQ(roomy->GetComponent<Kind<0>>(), nullptr);
        EXPECT_EQ(probe.Count(), 0U) << "an object made with room";
    }
    {
        AllocationProbe probe;
        EXPECT_EQ(bare->GetComponent<Kind<0>>(), nullptr);
        EXPECT_EQ(probe.Count(), 1U) << "the first answer's room";
        EXPECT_EQ(bare->GetComponent<Kind<0>>(), nullptr);
        // The count is still that of the first ask, so the second one added no allocation.
        EXPECT_EQ(probe.Count(), 1U) << "kept";
    }
    auto answers = [object = bare]<int... N>(std::integer_sequence<int, N...>) {
        return std::vector<Component*>{object->GetComponent<Kind<N>>()...};
    };
    constexpr auto kinds = std::make_integer_sequence<int, 20>{};
    EXPECT_EQ(answers(kinds), std::vector<Component*>(20, nullptr));
    Kind<3>* early = bare->AddComponent<Kind<3>>();
    // One type from the front and one from the back of the 20, so that answers stored early and
    // late are both tested after the room has grown.
    Kind<19>* late = bare->AddComponent<Kind<19>>();
    std::vector<Component*> expected(20, nullptr);
    expected[3] = early;
    expected[19] = late;
    EXPECT_EQ(answers(kinds), expected);
    EXPECT_EQ(answers(kinds), expected) << "kept";
    Object::DestroyImmediate(early);
    // The answer for the destroyed component must be dropped while the other one stays.
    EXPECT_EQ(bare->GetComponent<Kind<3>>(), nullptr);
    EXPECT_EQ(bare->GetComponent<Kind<19>>(), late);
}

TEST_F(HierarchyTest, ChildrenKeepTheirOrderAndSiblingIndicesMoveThem) {
    LogCapture capture;
    GameObject& c = GameObject::Create("C");
    c.transform().SetParent(&root.transform());
    Transform& t = root.transform();
    // The checks below index into the list, so the test ends here if A, B and C are not its only
    // children.
    ASSERT_EQ(t.childCount(), 3);
    c.transform().SetAsFirstSibling();
    EXPECT_EQ(&t.GetChild(0)->gameObject(), &c);
    // The order is now C, A, B. Once A goes last it is C, B, A.
    EXPECT_EQ(a.transform().GetSiblingIndex(), 1);
    a.transform().SetAsLastSibling();
    EXPECT_EQ(t.GetChild(2)->name(), "A");
    // With three children, index 3 is one past the end: it gives null and logs an error.
    EXPECT_EQ(t.GetChild(3), nullptr);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "out of range"));
    EXPECT_EQ(&b1.transform().root(), &t);

    // Roots are ordered within their scene.
    GameObject& other = GameObject::Create("Other");
    // Root was created earlier and stands before this object, so only the move can bring it to the
    // front.
    other.transform().SetAsFirstSibling();
    EXPECT_EQ(SceneManager::GetActiveScene().GetRootGameObjects().front(), &other);
}

// Children taken out from the front, the back and the middle leave the rest in order, by position and by
// sibling index, also once the list closes up its gaps and after a move.
TEST_F(HierarchyTest, ManyChildrenDestroyedInAnyOrderLeaveTheRestInOrder) {
    GameObject& list = GameObject::Create("List");
    std::vector<GameObject*> items;
    for (int i = 0; i < 100; ++i) {
        GameObject& item = GameObject::Create(std::to_string(i));
        item.transform().SetParent(&list.transform());
        items.push_back(&item);
    }
    // Walks the children by position and checks at each step that the child reports that same
    // position. Removals must therefore keep both directions in agreement.
    const auto names = [&] {
        std::string text;
        for (int i = 0; i < list.transform().childCount(); ++i) {
            Transform* child = list.transform().GetChild(i);
            EXPECT_EQ(child->GetSiblingIndex(), i);
            text += child->name() + " ";
        }
        return text;
    };
    for (int i = 0; i < 30; ++i) {
        Object::DestroyImmediate(items[static_cast<std::size_t>(i)]); // first to last
    }
    for (int i = 99; i >= 80; --i) {
        Object::DestroyImmediate(items[static_cast<std::size_t>(i)]); // last to first
    }
    EXPECT_EQ(list.transform().GetChild(0)->name(), "30");
    // Removes 31, 33 and so on up to 77. What remains is the even numbers from 30 to 78, and 79,
    // which makes 26 children.
    for (int i = 31; i < 79; i += 2) {
        Object::DestroyImmediate(items[static_cast<std::size_t>(i)]); // every other one in the middle
    }
    std::string expected;
    for (int i = 30; i < 80; ++i) {
        if (i < 31 || i >= 79 || i % 2 == 0) {
            expected += std::to_string(i) + " ";
        }
    }
    EXPECT_EQ(names(), expected);
    // The last child moves to the front, which pushes 30 from index 0 to 1.
    items[79]->transform().SetAsFirstSibling();
    EXPECT_EQ(list.transform().GetChild(0)->name(), "79");
    EXPECT_EQ(items[30]->transform().GetSiblingIndex(), 1);
    GameObject& late = GameObject::Create("late");
    late.transform().SetParent(&list.transform());
    // A new child goes to the end even though many were removed before it: index 26 of 27
    // children.
    EXPECT_EQ(late.transform().GetSiblingIndex(), list.transform().childCount() - 1);
}

// Children moved out of the middle and others moved in, as effects come and go on a player: the list closes
// up its gaps to take the newcomers, and every child keeps its place and its sibling index.
TEST_F(HierarchyTest, ChildrenMovedOutAndInKeepTheirOrder) {
    GameObject& holder = GameObject::Create("Holder");
    std::vector<GameObject*> items;
    for (const char* name : {"c0", "c1", "c2", "c3", "n0", "n1", "n2", "n3", "n4"}) {
        items.push_back(&GameObject::Create(name));
    }
    const auto order = [&] {
        std::string text;
        for (int i = 0; i < holder.transform().childCount(); ++i) {
            Transform* child = holder.transform().GetChild(i);
            EXPECT_EQ(child->GetSiblingIndex(), i) << child->name();
            text += child->name() + " ";
        }
        return text;
    };
    // Only the first four start as children; the five named with n wait as roots.
    for (std::size_t i = 0; i < 4; ++i) {
        items[i]->transform().SetParent(&holder.transform());
    }
    // The numbers index the items, not the children. In the first step item 1 (c1) leaves and item
    // 4 (n0) joins at the end, so "c0 c2 c3" becomes "c0 c2 c3 n0".
    const struct {
        std::size_t out;
        std::size_t in;
        const char* expected;
    } steps[] = {
        {1, 4, "c0 c2 c3 n0 "}, {3, 5, "c0 c2 n0 n1 "}, {0, 6, "c2 n0 n1 n2 "},
        {6, 7, "c2 n0 n1 n3 "}, {5, 8, "c2 n0 n3 n4 "},
    };
    for (const auto& step : steps) {
        // One leaves before another joins, so the holder has four children after each step and
        // three in between.
        items[step.out]->transform().SetParent(nullptr);
        items[step.in]->transform().SetParent(&holder.transform());
        EXPECT_EQ(order(), step.expected);
        EXPECT_EQ(items[step.in]->transform().parent(), &holder.transform());
    }
}

TEST_F(HierarchyTest, ACycleOrADyingParentIsRefused) {
    LogCapture capture;
    // A1 is a grandchild of the root, so this would close a loop. The call is refused and the root
    // stays without a parent.
    root.transform().SetParent(&a1.transform());
    EXPECT_EQ(root.transform().parent(), nullptr);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "cannot become a child of itself or of its descendants"));

    GameObject& orphan = GameObject::Create("Orphan");
    a.AddComponent<Tracer>(trace, "T")->onDestroy = [&](Tracer& self) {
        // Runs while A is being destroyed. If it were allowed, the orphan would hang from a
        // transform that is about to go.
        orphan.transform().SetParent(&self.transform());
    };
    Object::DestroyImmediate(&a);
    EXPECT_EQ(orphan.transform().parent(), nullptr);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "is being destroyed"));
}

TEST_F(HierarchyTest, ReparentingKeepsWorldOrLocalPlacement) {
    Transform& parent = GameObject::Create("Parent").transform();
    parent.setPosition({10, 0, 0});
    parent.setRotation(Quaternion::Euler(0, 90, 0));
    parent.setLocalScale({2, 2, 2});

    for (bool stays : {true, false}) {
        SCOPED_TRACE(stays ? "world position stays" : "local position stays");
        Transform& child = GameObject::Create("Child").transform();
        // Still without a parent here, so world and local placement are the same and either may be
        // kept by the move below.
        child.setPosition({0, 0, 5});
        child.setRotation(Quaternion::Euler(0, 30, 0));
        child.SetParent(&parent, stays);
        if (stays) {
            ExpectAbout(child.position(), {0, 0, 5});
            EXPECT_TRUE(child.rotation() == Quaternion::Euler(0, 30, 0));
            // Under a parent of scale 2, the child's world scale stays 1 only if its local scale
            // becomes one half.
            ExpectAbout(child.lossyScale(), {1, 1, 1});
        } else {
            ExpectAbout(child.localPosition(), {0, 0, 5});
            // Forward of a parent turned 90 degrees about up is +x; scaled by 2.
            ExpectAbout(child.position(), {20, 0, 0});
            // Both turns are about the up axis, so they add: the parent's 90 and the child's own
            // 30 degrees.
            EXPECT_TRUE(child.rotation() == Quaternion::Euler(0, 120, 0));
        }
        // The round trip must undo scale, turn and offset in the opposite order, or the point
        // would not come back.
        ExpectAbout(parent.InverseTransformPoint(parent.TransformPoint({1, 2, 3})), {1, 2, 3});
    }
}

class Rectangle : public Transform {
public:
    float width = 100;
};
class Marker : public Component {};

TEST_F(HierarchyTest, ASpecialisedTransformReplacesThePlainOne) {
    LogCapture capture;
    a.transform().setLocalPosition({1, 2, 3});
    // Turns false once the plain transform is gone, which shows that it was destroyed and not just
    // put aside.
    Ref<Transform> old(a.transform());
    // Asked before the change, so that the same question below must not return the old transform.
    EXPECT_EQ(a.GetComponent<Transform>(), old.Get());
    const Marker* before = a.AddComponent<Marker>();
    Rectangle* rectangle = a.AddComponent<Rectangle>();
    ASSERT_NE(rectangle, nullptr);
    EXPECT_FALSE(old);
    EXPECT_EQ(&a.transform(), rectangle);
    // Every component of the object, of before and after, and the new transform itself, has the new one.
    EXPECT_EQ(&before->transform(), rectangle);
    EXPECT_EQ(&a.AddComponent<Marker>()->transform(), rectangle);
    EXPECT_EQ(&rectangle->transform(), rectangle);
    EXPECT_EQ(a.GetComponent<Transform>(), rectangle);
    // The new transform takes the first place among the components instead of being added at the
    // end.
    EXPECT_EQ(a.GetComponents<Component>().front(), rectangle);
    ExpectAbout(rectangle->localPosition(), {1, 2, 3});
    EXPECT_EQ(rectangle->parent(), &root.transform());
    EXPECT_EQ(rectangle->childCount(), 1);
    // The link from child to parent must change too, or A1 would still point to the destroyed
    // transform.
    EXPECT_EQ(rectangle->GetChild(0)->parent(), rectangle);
    // An object has one transform. A second specialised one and a plain one are both refused with
    // null, and each logs an error.
    EXPECT_EQ(a.AddComponent<Rectangle>(), nullptr);
    EXPECT_EQ(b.AddComponent<Transform>(), nullptr);
    EXPECT_EQ(capture.Count(LogLevel::Error), 2u);
}

TEST_F(HierarchyTest, LayersOutOfRangeAreRefused) {
    LogCapture capture;
    a.setLayer(5);
    a.setLayer(32);
    a.setLayer(-1);
    // Layers 32 and -1 each log an error and leave the earlier value of 5 in place.
    EXPECT_EQ(a.layer(), 5);
    EXPECT_EQ(capture.Count(LogLevel::Error), 2u);
    EXPECT_TRUE(a.CompareTag("Untagged"));
}

} // namespace
} // namespace Engine::Testing
