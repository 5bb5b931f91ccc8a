/*
 * Registers builder functions as object templates and checks the instances made from them. A
 * builder fills in a root, any added steps run after it, the placement is settled, and only then
 * do the components wake, so Awake can rely on a finished tree. The traces show this by what they
 * contain and by staying empty when an instance sleeps or its builder fails.
 */
#include "engine/core/test/CoreFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplateSteps.h"
#include "engine/core/ObjectTemplates.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace Engine::Testing {
namespace {

struct TemplateTest : CoreFixture {
    // Stays -1 until a hero's Awake has run. The search includes the root's own component, so the
    // plain hero gives 2: H and W.
    int childrenSeenInAwake = -1;

    TemplateTest() {
        ObjectTemplates::Register("Prefabs/Hero", [this](GameObject& root) {
            Tracer* hero = root.AddComponent<Tracer>(trace, "H");
            hero->traceFrames = false;
            hero->onAwake = [this](Tracer& self) {
                childrenSeenInAwake = static_cast<int>(self.GetComponentsInChildren<Tracer>().size());
            };
            GameObject& weapon = GameObject::Create("Weapon");
            weapon.transform().SetParent(&root.transform());
            weapon.transform().setLocalPosition({1, 0, 0});
            weapon.AddComponent<Tracer>(trace, "W")->traceFrames = false;
        });
    }
};

TEST_F(TemplateTest, AnInstanceIsBuiltWholeBeforeItWakes) {
    GameObject* hero = Object::Instantiate("Prefabs/Hero");
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->name(), "Hero(Clone)");
    EXPECT_EQ(hero->transform().GetChild(0)->name(), "Weapon");
    // Nothing wakes while the builder adds components; afterwards the root's components wake
    // before the child's. Had H woken as it was added, it would have counted one tracer instead of
    // two.
    EXPECT_EQ(Join(trace), "H.Awake H.OnEnable W.Awake W.OnEnable");
    EXPECT_EQ(childrenSeenInAwake, 2);
}

TEST_F(TemplateTest, AnInstanceGivenAPoseWakesThere) {
    std::vector<Vector3> seen;
    auto note = [&seen](Tracer& self) { seen.push_back(self.transform().position()); };
    ObjectTemplates::Register("Prefabs/Scout", [&](GameObject& root) {
        root.transform().setPosition({9, 9, 9}); // the template's own placement gives way to the pose
        Tracer* scout = root.AddComponent<Tracer>(trace, "S");
        scout->onAwake = note;
        scout->onEnable = note;
    });
    const Quaternion facing = Quaternion::Euler(0, 90, 0);
    GameObject* scout = Object::Instantiate("Prefabs/Scout", Vector3{3, 0, 4}, facing);
    ASSERT_NE(scout, nullptr);
    // Two entries, one from Awake and one from OnEnable, both already at the requested pose.
    EXPECT_EQ(seen, (std::vector<Vector3>{{3, 0, 4}, {3, 0, 4}}));
    EXPECT_NEAR(Quaternion::Angle(scout->transform().rotation(), facing), 0.0F, 1e-3F);

    // Under a parent the pose is still the world's.
    Transform& parent = GameObject::Create("Parent").transform();
    parent.setPosition({5, 0, 0});
    seen.clear();
    GameObject* child = Object::Instantiate(*scout, Vector3{1, 2, 3}, Quaternion::identity, &parent);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->transform().parent(), &parent);
    EXPECT_EQ(seen, (std::vector<Vector3>{{1, 2, 3}, {1, 2, 3}}));
    // The requested world x of 1 under a parent at x 5 leaves a local x of 1 - 5 = -4.
    EXPECT_FLOAT_EQ(child->transform().localPosition().x, -4.0F);
}

TEST_F(TemplateTest, AnInstanceUnderAParentKeepsItsLocalPlacement) {
    Transform& parent = GameObject::Create("Parent").transform();
    parent.setPosition({5, 0, 0});
    parent.gameObject().SetActive(false);
    GameObject* hero = Object::Instantiate("Prefabs/Hero", &parent);
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->transform().parent(), &parent);
    // Without the third argument the template's placement counts as local: parent 5, hero 0 and
    // weapon 1 add up to 6.
    EXPECT_FLOAT_EQ(hero->transform().GetChild(0)->position().x, 6.0F);
    EXPECT_EQ(Join(trace), ""); // asleep under an inactive parent
    parent.gameObject().SetActive(true);
    EXPECT_EQ(Join(trace), "H.Awake H.OnEnable W.Awake W.OnEnable");

    // With true the template's placement is kept in world space: the hero stays at x 0, so its
    // local x is 0 - 5 = -5, and the weapon stays at 1.
    GameObject* placed = Object::Instantiate("Prefabs/Hero", &parent, true);
    ASSERT_NE(placed, nullptr);
    EXPECT_FLOAT_EQ(placed->transform().localPosition().x, -5.0F);
    EXPECT_FLOAT_EQ(placed->transform().GetChild(0)->position().x, 1.0F);
}

TEST_F(TemplateTest, CloningMakesAFreshInstanceOfTheOriginalsTemplate) {
    LogCapture capture;
    GameObject* first = Object::Instantiate("Prefabs/Hero");
    // A change made to the instance, which the clone must not inherit: the template's builder runs
    // again, so the weapon has its first name. The root's name does come from the original, with
    // another (Clone) added.
    first->transform().GetChild(0)->setName("Renamed");
    GameObject* clone = Object::Instantiate(*first);
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone, first);
    EXPECT_EQ(clone->name(), "Hero(Clone)(Clone)");
    EXPECT_EQ(clone->transform().GetChild(0)->name(), "Weapon");

    GameObject& handMade = GameObject::Create("HandMade");
    EXPECT_EQ(Object::Instantiate(handMade), nullptr);
    EXPECT_TRUE(
        capture.Contains(LogLevel::Error, "'HandMade' cannot be cloned: it was not made from an object template"));
}

TEST_F(TemplateTest, UnknownTemplatesAndFailingBuildersGiveNoInstance) {
    LogCapture capture;
    EXPECT_EQ(Object::Instantiate("Prefabs/Nobody"), nullptr);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "no object template is registered at 'Prefabs/Nobody'"));

    ObjectTemplates::Register("Prefabs/Broken", [this](GameObject& root) {
        root.AddComponent<Tracer>(trace, "B");
        throw std::runtime_error("missing part");
    });
    EXPECT_EQ(Object::Instantiate("Prefabs/Broken"), nullptr);
    EXPECT_TRUE(capture.Contains(LogLevel::Exception, "missing part"));
    // B was added before the throw but never woke, so discarding the half-built object logs no
    // OnDisable or OnDestroy either. The search below finds nothing left of it.
    EXPECT_EQ(Join(trace), "");
    EXPECT_TRUE(Object::FindObjectsOfType<GameObject>(true).empty());

    EXPECT_FALSE(ObjectTemplates::Register("", [](GameObject&) {}));
    EXPECT_TRUE(ObjectTemplates::Unregister("Prefabs/Broken"));
    EXPECT_FALSE(ObjectTemplates::Contains("Prefabs/Broken"));
}

TEST_F(TemplateTest, ATemplateSavedInactiveStaysAsleep) {
    ObjectTemplates::Register("Prefabs/Sleeper", [this](GameObject& root) {
        root.AddComponent<Tracer>(trace, "S");
        // The builder switches its own root off, and Instantiate leaves it so: the component does
        // not wake.
        root.SetActive(false);
    });
    GameObject* sleeper = Object::Instantiate("Prefabs/Sleeper");
    ASSERT_NE(sleeper, nullptr);
    EXPECT_FALSE(sleeper->activeSelf());
    EXPECT_EQ(Join(trace), "");
}

TEST_F(TemplateTest, StepsCompleteATemplateAfterItsBuilderBeforeAnythingWakes) {
    ASSERT_TRUE(ExtendObjectTemplate(
        "Prefabs/Hero", [this](GameObject& root) { root.AddComponent<Tracer>(trace, "P1")->traceFrames = false; }));
    ASSERT_TRUE(ExtendObjectTemplate("Prefabs/Hero", [this](GameObject& root) {
        // The builder's parts are there already.
        EXPECT_EQ(root.transform().childCount(), 1);
        root.AddComponent<Tracer>(trace, "P2")->traceFrames = false;
    }));
    ASSERT_NE(Object::Instantiate("Prefabs/Hero"), nullptr);
    // Steps run in the order they were added, so P1 wakes before P2, and both before W on the
    // child. H counts four tracers in its Awake, which shows that the steps were done by then.
    EXPECT_EQ(Join(trace), "H.Awake H.OnEnable P1.Awake P1.OnEnable P2.Awake P2.OnEnable W.Awake W.OnEnable");
    EXPECT_EQ(childrenSeenInAwake, 4);

    LogCapture capture;
    EXPECT_FALSE(ExtendObjectTemplate("Prefabs/Nobody", [](GameObject&) {}));
    EXPECT_FALSE(ExtendObjectTemplate("Prefabs/Hero", nullptr));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "a step extends a registered template ('Prefabs/Nobody')"));

    // A new registration comes without the old one's steps.
    ObjectTemplates::Register("Prefabs/Hero", [this](GameObject& root) { root.AddComponent<Tracer>(trace, "N"); });
    trace.clear();
    ASSERT_NE(Object::Instantiate("Prefabs/Hero"), nullptr);
    // Neither P1 nor P2 appears, since registering the path again dropped the steps with the old
    // builder.
    EXPECT_EQ(Join(trace), "N.Awake N.OnEnable");
}

} // namespace
} // namespace Engine::Testing
