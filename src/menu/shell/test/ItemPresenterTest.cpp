/*
 * Checks how an item presenter passes its data to the handlers on its own GameObject, and how an
 * avatar record reports a change of selection. The handlers log what they receive, so the tests
 * can compare content, order and repeats.
 */
#include "menu/shell/home/ItemPresenter.h"
#include "menu/shell/test/ShellFixture.h"

#include "engine/core/GameObject.h"

#include <string>
#include <vector>

namespace VT::Shell {
namespace {

struct NameLabel : Engine::MonoBehaviour, IItemHandler<std::string> {
    std::vector<std::string> Received;
    void SetData(const std::string& item) override { Received.push_back(item); }
};
// Derives from NameLabel, so a search for NameLabel can match both components, while a search for
// NameBadge matches just this one.
struct NameBadge : NameLabel {};

struct ItemPresenterTest : Testing::ShellFixture {};

TEST_F(ItemPresenterTest, DataGivenBeforeWakingReachesEveryHandlerWhenTheObjectWakes) {
    Engine::GameObject& row = Engine::GameObject::Create("Row");
    // Switched off before the components are added, so that the presenter cannot wake until
    // Construct has given it "ann".
    row.SetActive(false);
    auto* label = row.AddComponent<NameLabel>();
    auto* badge = row.AddComponent<NameBadge>();
    auto* presenter = row.AddComponent<ItemPresenter<std::string>>();
    presenter->Construct("ann");
    EXPECT_TRUE(label->Received.empty()) << "handed out only when the object wakes";
    row.SetActive(true);
    EXPECT_EQ(label->Received, (std::vector<std::string>{"ann"}));
    EXPECT_EQ(badge->Received, (std::vector<std::string>{"ann"}));
    presenter->SetData("bob");
    EXPECT_EQ(badge->Received, (std::vector<std::string>{"ann", "bob"}));
    EXPECT_EQ(presenter->GetData(), "bob");
    EXPECT_EQ(presenter->GetItemHandler<NameLabel>(), label) << "the first handler of the kind";
    EXPECT_EQ(presenter->GetItemHandler<NameBadge>(), badge);
    presenter->SetActive(false);
    EXPECT_FALSE(row.activeSelf());

    Engine::GameObject& empty = Engine::GameObject::Create("Empty");
    auto* idle = empty.AddComponent<NameLabel>();
    empty.AddComponent<ItemPresenter<std::string>>();
    EXPECT_TRUE(idle->Received.empty()) << "no data, nothing applied";
}

TEST_F(ItemPresenterTest, SelectingOrLeavingAnAvatarMarksItSeenAndTellsTheList) {
    AvatarData avatar;
    avatar.SetIsNew(true);
    avatar.SetIsSelected(true);
    int changes = 0;
    avatar.OnDataChanged() += [&] { ++changes; };
    EXPECT_EQ(changes, 0) << "plain setters tell nobody";
    // Deselecting clears both flags yet raises a single change: changes goes from 0 to 1, not 2.
    avatar.SetSelected(false);
    EXPECT_FALSE(avatar.IsSelected());
    EXPECT_FALSE(avatar.IsNew());
    EXPECT_EQ(changes, 1);
}

} // namespace
} // namespace VT::Shell
