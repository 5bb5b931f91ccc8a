/*
 * Tests that ExampleBehavior's handlers follow an object tree: the root, its two nested fields,
 * its list and the list's elements. A test builds a tree with MakeRoot, hands it to a component
 * through Add and counts the handlers on observables looked up by owner and member name. The tree
 * is plain data, so after changing it a test calls Pass before it expects the handlers to have
 * moved.
 */
#include "core/observables/test/PolledFixture.h"

#include "core/observables/ExampleBehavior.h"
#include "core/observables/NextObservableCollection.h"
#include "core/observables/NextObservableField.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace PolledTest {
namespace {

using namespace DesignPatterns::NextObservables;

using Nested = std::shared_ptr<SecondLevel>;

class ExampleBehaviorTest : public PolledFixture {
protected:
    // Each nested object is a separate instance, so the handler counts of different places in the
    // tree do not mix.
    static std::shared_ptr<FirstLevel> MakeRoot(int elements) {
        auto root = std::make_shared<FirstLevel>();
        root->firstField = std::make_shared<SecondLevel>();
        root->secondField = std::make_shared<SecondLevel>();
        for (int i = 0; i < elements; ++i) {
            root->collection.push_back(std::make_shared<SecondLevel>());
        }
        return root;
    }
    // How many handlers follow this object's onlyField, and the root's fields and list.
    static std::size_t OnlyFieldHandlers(const Nested& nested) {
        // The count means something only because Get gives, for the same object and member name,
        // the observable the component subscribed to.
        return ObservableField<SecondLevel, float>::Get(nested, "onlyField")->ChangedListeners().size();
    }
    static std::size_t FieldHandlers(const std::shared_ptr<FirstLevel>& root, const char* member) {
        return ObservableField<FirstLevel, Nested>::Get(root, member)->ChangedListeners().size();
    }
    // Tells only whether the list has handlers, not how many.
    static bool ListFollowed(const std::shared_ptr<FirstLevel>& root) {
        return ObservableCollection<FirstLevel, Nested>::Get(root, "collection")->HasHandlers();
    }

    ExampleBehavior* Add(std::shared_ptr<FirstLevel> root, bool active = true) {
        Engine::GameObject& holder = Engine::GameObject::Create("Example");
        // Inactive while the component is added, so deepObject is already set when enabling runs;
        // otherwise the component would start with no root.
        holder.SetActive(false);
        auto* example = holder.AddComponent<ExampleBehavior>();
        example->deepObject = std::move(root);
        holder.SetActive(active);
        return example;
    }
};

TEST_F(ExampleBehaviorTest, EnablingFollowsTheWholeTree) {
    auto root = MakeRoot(2);
    Add(root);
    EXPECT_EQ(FieldHandlers(root, "firstField"), 1u);
    EXPECT_EQ(FieldHandlers(root, "secondField"), 1u);
    EXPECT_TRUE(ListFollowed(root));
    EXPECT_EQ(OnlyFieldHandlers(root->firstField), 1u);
    EXPECT_EQ(OnlyFieldHandlers(root->secondField), 1u);
    EXPECT_EQ(OnlyFieldHandlers(root->collection[0]), 1u);
    EXPECT_EQ(OnlyFieldHandlers(root->collection[1]), 1u);

    // New and removed elements are followed and let go at the next pass.
    auto added = std::make_shared<SecondLevel>();
    // Held here so that its handlers can still be counted once it has left the list.
    Nested removed = root->collection[0];
    // One element goes, one stays at a new position and one is new.
    root->collection = {root->collection[1], added};
    Pass();
    EXPECT_EQ(OnlyFieldHandlers(added), 1u);
    EXPECT_EQ(OnlyFieldHandlers(removed), 0u);

    // A nested field pointing elsewhere moves its observer.
    Nested first = root->firstField;
    root->firstField = std::make_shared<SecondLevel>();
    Pass();
    EXPECT_EQ(OnlyFieldHandlers(first), 0u);
    EXPECT_EQ(OnlyFieldHandlers(root->firstField), 1u);
}

TEST_F(ExampleBehaviorTest, ReplacingTheRootMovesTheObserversToTheNewRoot) {
    auto oldRoot = MakeRoot(1);
    ExampleBehavior* example = Add(oldRoot);
    auto newRoot = MakeRoot(1);
    // A plain assignment; the move to the new root happens in the next Pass.
    example->deepObject = newRoot;
    Pass();
    EXPECT_EQ(FieldHandlers(oldRoot, "firstField"), 0u);
    EXPECT_EQ(OnlyFieldHandlers(oldRoot->firstField), 0u);
    EXPECT_FALSE(ListFollowed(oldRoot));
    EXPECT_EQ(FieldHandlers(newRoot, "secondField"), 1u);
    EXPECT_EQ(OnlyFieldHandlers(newRoot->secondField), 1u);
    EXPECT_EQ(OnlyFieldHandlers(newRoot->collection[0]), 1u);
    // The old list's elements were not removed from it, so nothing let them go.
    EXPECT_EQ(OnlyFieldHandlers(oldRoot->collection[0]), 1u);
}

TEST_F(ExampleBehaviorTest, DisablingFakesAnAbsentRootAndAnAbsentRootAttachesNothing) {
    auto root = MakeRoot(1);
    ExampleBehavior* example = Add(root);
    // Handlers are let go at once here, with no Pass in between.
    example->setEnabled(false);
    EXPECT_EQ(FieldHandlers(root, "firstField"), 0u);
    EXPECT_EQ(OnlyFieldHandlers(root->secondField), 0u);
    EXPECT_FALSE(ListFollowed(root));
    // As with a replaced root, the element never left its list, so its handler stays.
    EXPECT_EQ(OnlyFieldHandlers(root->collection[0]), 1u);
    // The component also stops following its own deepObject field.
    EXPECT_EQ((ObservableField<ExampleBehavior, std::shared_ptr<FirstLevel>>::Get(example, "deepObject")
                   ->ChangedListeners()
                   .size()),
              0u);

    // With no root there is no tree to follow, yet the component still has one handler on its own
    // deepObject field.
    ExampleBehavior* empty = Add(nullptr);
    EXPECT_EQ((ObservableField<ExampleBehavior, std::shared_ptr<FirstLevel>>::Get(empty, "deepObject")
                   ->ChangedListeners()
                   .size()),
              1u);
}

} // namespace
} // namespace PolledTest
