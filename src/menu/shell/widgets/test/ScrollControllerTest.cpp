/*
 * Checks how a list presenter turns positions and selections into cells. A recording position
 * controller stands in for the real one: tests fire its events to move the list and read back the
 * scrolls asked of it. The presenter makes cells through CreateCell and places item i at (i -
 * position) * 0.5, showing it while that lies between 0 and 1. After each SetData the first
 * position report only arms it, so tests report twice before they look at cells.
 */
#include "menu/shell/widgets/ScrollController.h"

#include "menu/shell/widgets/CustomScrollPositionController.h"
#include "menu/shell/widgets/test/WidgetsFixture.h"

#include <gmock/gmock.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace VT {
namespace {

using ::testing::ElementsAre;
using ::testing::Pair;

// Records the scrolls asked of it and relays the positions the test reports.
struct RecordingPositionController : IScrollPositionController {
    Engine::Event<void(float)> positions;
    Engine::Event<void(int)> selections;
    std::vector<std::pair<int, float>> scrolls;
    // Starts at a value no list can have, so a count that was never passed on does not look like
    // an empty list.
    int count = -1;
    void AddOnPositionChanged(Engine::Delegate<void(float)> listener) override { positions.Subscribe(listener); }
    void RemoveOnPositionChanged(const Engine::Delegate<void(float)>& listener) override {
        positions.Unsubscribe(listener);
    }
    void AddOnItemSelected(Engine::Delegate<void(int)> listener) override { selections.Subscribe(listener); }
    void RemoveOnItemSelected(const Engine::Delegate<void(int)>& listener) override {
        selections.Unsubscribe(listener);
    }
    void SetItemCount(int itemCount) override { count = itemCount; }
    void ScrollTo(int itemIndex, float duration) override { scrolls.emplace_back(itemIndex, duration); }
};

struct Cell : ICellPresenter<std::string> {
    bool visible = true, first = false, last = false, canChange = false;
    std::string data;
    float place = -1.0F;
    bool IsVisible() const override { return visible; }
    void SetVisible(bool value) override { visible = value; }
    bool IsFirst() const override { return first; }
    void SetFirst(bool value) override { first = value; }
    bool IsLast() const override { return last; }
    void SetLast(bool value) override { last = value; }
    bool CanChangeCell() const override { return canChange; }
    void SetCanChangeCell(bool value) override { canChange = value; }
    const std::string& GetData() const override { return data; }
    void SetData(const std::string& item) override { data = item; }
    void SetParent(Engine::Transform*) override {}
    void UpdatePosition(float position) override { place = position; }
    // Nothing to release: the cells live in the presenter's made vector and have no scene object
    // of their own.
    void Destroy() override {}
};

struct Presenter : ScrollController<std::string> {
    // Owns the cells. Each is allocated separately, so the plain pointers handed out by CreateCell
    // stay valid while the vector grows.
    std::vector<std::unique_ptr<Cell>> made;
    ICellPresenter<std::string>* CreateCell() override { return made.emplace_back(std::make_unique<Cell>()).get(); }
    Engine::Transform* GetCellHolder() override { return &transform(); }
};

struct ScrollControllerTest : Testing::WidgetsFixture {
    // Destroyed with the fixture's members, which happens before the base fixture is torn down;
    // the destructor below therefore removes the list first.
    RecordingPositionController controller;
    Presenter* presenter = Engine::GameObject::Create("List").AddComponent<Presenter>();

    ScrollControllerTest() {
        // Set before any position is reported; at 0.5 the places 0, 0.5 and 1 allow three slots at
        // most.
        presenter->_cellInterval = 0.5F;
        presenter->Construct(controller);
    }
    // The presenter lets go of the controller before the controller goes.
    ~ScrollControllerTest() override { Engine::Object::DestroyImmediate(&presenter->gameObject()); }
    // Item shown -> place, of every visible cell.
    std::map<std::string, float> Shown() const {
        std::map<std::string, float> shown;
        for (const auto& cell : presenter->made) {
            if (cell->visible) {
                shown[cell->data] = cell->place;
            }
        }
        return shown;
    }
};

TEST_F(ScrollControllerTest, CellsBeyondTheEndsHideWithoutLoopAndWrapWithIt) {
    presenter->SetData({"a", "b", "c", "d", "e"});
    EXPECT_EQ(controller.count, 5);
    controller.positions.Invoke(3.0F);
    EXPECT_TRUE(Shown().empty()) << "the first report after the data only arms the presenter";

    struct Case {
        bool loop;
        float position;
        std::map<std::string, float> shown;
    };
    // At 4, item 4 sits at 0 and the slots for 5 and 6 stay empty, or wrap to a and b with the
    // loop on. At -1 the slot at 0 belongs to index -1, which is empty or wraps to e. At 0.25, b
    // sits at (1 - 0.25) * 0.5 = 0.375 and c at 0.875, while a falls before 0.
    for (const Case& c : {Case{false, 4.0F, {{"e", 0.0F}}}, Case{false, -1.0F, {{"a", 0.5F}, {"b", 1.0F}}},
                          Case{true, 4.0F, {{"e", 0.0F}, {"a", 0.5F}, {"b", 1.0F}}},
                          Case{true, -1.0F, {{"e", 0.0F}, {"a", 0.5F}, {"b", 1.0F}}},
                          Case{false, 0.25F, {{"b", 0.375F}, {"c", 0.875F}}}}) {
        presenter->_loop = c.loop;
        controller.positions.Invoke(c.position);
        EXPECT_EQ(Shown(), c.shown) << c.loop << " at " << c.position;
    }
    EXPECT_EQ(presenter->made.size(), 3U) << "the pool grew to the most slots seen";
    controller.positions.Invoke(0.0F);
    auto* firstCell = presenter->made[0].get();
    EXPECT_TRUE(firstCell->first && firstCell->data == "a");
}

TEST_F(ScrollControllerTest, SelectionsAndStepsFollowTheController) {
    presenter->SetData({"a", "b", "c"});
    // With no selection the index is -1, so one step back asks for -2. The presenter passes the
    // number on without limiting it to the list.
    presenter->ScrollToPrevious();
    EXPECT_THAT(controller.scrolls, ElementsAre(Pair(-2, 0.1F))) << "nothing is selected yet";
    // The first report arms the presenter and the second lays out a, b and c, so that the
    // selection below has a cell to hand to its listeners.
    controller.positions.Invoke(0.0F);
    controller.positions.Invoke(0.0F);
    std::vector<std::string> selected;
    presenter->OnItemSelected().Subscribe(
        [&](ICellPresenter<std::string>* cell) { selected.push_back(cell->GetData()); });
    controller.selections.Invoke(1);
    // Selecting the same item again is not reported a second time, so the listener hears of b
    // once.
    controller.selections.Invoke(1);
    EXPECT_THAT(selected, ElementsAre("b"));
    presenter->ScrollToNext();
    presenter->ScrollTo("c", 0.4F);
    // An item that is not in the list is passed on as index -1. The other calls give 1 + 1 = 2 for
    // the next item, 2 for c, and item 0 with no duration for the reset.
    presenter->ScrollTo("z", 0.4F);
    presenter->ResetScroll();
    EXPECT_THAT(controller.scrolls, ElementsAre(Pair(-2, 0.1F), Pair(2, 0.1F), Pair(2, 0.4F), Pair(-1, 0.4F), Pair(0, 0.0F)));
}

TEST_F(ScrollControllerTest, AnEmptyListHidesEveryCell) {
    presenter->SetData({"a", "b", "c"});
    controller.positions.Invoke(0.0F);
    controller.positions.Invoke(0.0F);
    // Makes sure cells were showing, as the final check would otherwise pass without anything
    // having been hidden.
    ASSERT_FALSE(Shown().empty());
    // Looping is the harder case, since with no items there is no index to wrap onto.
    presenter->_loop = true;
    presenter->SetData({});
    controller.positions.Invoke(0.0F);
    controller.positions.Invoke(0.5F);
    EXPECT_TRUE(Shown().empty());
}

using ScrollableWindowInstallerTest = Testing::WidgetsFixture;

// The installer gives a scroll controller the position controller on its own object.
TEST_F(ScrollableWindowInstallerTest, TheInstallerBindsThePositionControllerBesideTheList) {
    Engine::GameObject& unit = Engine::CreateUIObject("Unit", &canvas->transform());
    unit.SetActive(false);
    auto* positions = unit.AddComponent<CustomScrollPositionController>();
    auto* list = unit.AddComponent<Presenter>();
    InjectUnit(unit, *unit.AddComponent<ScrollableWindowInstaller>());
    list->SetData({"a", "b", "c"});
    // The list was never given the controller by hand, so the count of 3 can only arrive through
    // the binding made by the installer.
    EXPECT_EQ(positions->dataCount(), 3);
    Engine::Object::DestroyImmediate(&unit);
}

} // namespace
} // namespace VT
