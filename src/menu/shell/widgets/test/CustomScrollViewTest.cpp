/*
 * Checks where a bounded or looping scroll view places its pooled cells. The fixture builds a view
 * over five strings, the tests move it to a position, and Visible() reads back the place given to
 * each active cell. The expected numbers follow one rule: item i sits at 0.5 + (i - position) *
 * interval, with an interval of 0.25 until a test changes it, and it shows while that lies between
 * 0 and 1.
 */
#include "menu/shell/widgets/CustomScrollView.h"
#include "engine/core/ObjectTemplates.h"
#include "menu/shell/widgets/test/WidgetsFixture.h"

#include <map>
#include <string>
#include <vector>

namespace VT {
namespace {

struct TestCell : CustomScrollViewCell<std::string> {
    std::string shown;
    // Outside the 0 to 1 range of real places, so a cell that is shown but was not placed fails
    // the comparison.
    float place = -1.0F;
    void UpdateContent(const std::string& data) override { shown = data; }
    void UpdatePosition(float position) override { place = position; }
};

struct TestScrollView : CustomScrollView<std::string> {
    void SetData(std::vector<std::string> data) { setCellData(std::move(data)); }
};

struct CustomScrollViewTest : Testing::WidgetsFixture {
    TestScrollView* view = nullptr;

    CustomScrollViewTest() {
        Engine::ObjectTemplates::Register("Tests/CarouselCell",
                                          [](Engine::GameObject& root) { root.AddComponent<TestCell>(); });
        Engine::GameObject& cellBase = *Engine::Object::Instantiate("Tests/CarouselCell");
        cellBase.SetActive(false);
        Engine::GameObject& go = Element("Carousel", {1000.0F, 200.0F});
        view = go.AddComponent<TestScrollView>();
        view->cellBase = &cellBase;
        view->cellContainer = &go.transform();
        view->SetData({"a", "b", "c", "d", "e"});
    }
    ~CustomScrollViewTest() override { Engine::ObjectTemplates::Unregister("Tests/CarouselCell"); }

    // Data index -> place of each visible cell, after a second layout gives newly shown cells their place.
    std::map<int, float> Visible() const {
        std::map<int, float> visible;
        for (auto* cell : view->cells()) {
            if (cell->gameObject().activeSelf()) {
                visible[cell->DataIndex] = static_cast<TestCell*>(cell)->place;
            }
        }
        return visible;
    }
    void LayOut(float position) {
        view->UpdatePosition(position);
        view->UpdatePosition(position);
    }
};

// Equal sizes plus every expected index found means the same set of items. The ASSERT lines leave
// only this helper, not the calling test.
void ExpectPlaces(const std::map<int, float>& actual, const std::map<int, float>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (const auto& [index, place] : expected) {
        ASSERT_TRUE(actual.contains(index)) << index;
        EXPECT_NEAR(actual.at(index), place, 1e-5F) << index;
    }
}

TEST_F(CustomScrollViewTest, PlacesTheItemsAroundThePositionAndHidesTheRest) {
    LayOut(2.0F);
    EXPECT_EQ(view->cells().size(), 5U);
    ExpectPlaces(Visible(), {{0, 0.0F}, {1, 0.25F}, {2, 0.5F}, {3, 0.75F}, {4, 1.0F}});

    LayOut(2.1F);
    ExpectPlaces(Visible(), {{1, 0.225F}, {2, 0.475F}, {3, 0.725F}, {4, 0.975F}});
    EXPECT_EQ(static_cast<TestCell*>(view->cells()[4])->shown, "e");
}

TEST_F(CustomScrollViewTest, LoopingWrapsIndicesAndNoLoopLeavesTheEdgesEmpty) {
    LayOut(0.0F);
    ExpectPlaces(Visible(), {{0, 0.5F}, {1, 0.75F}, {2, 1.0F}});
    view->loop = true;
    LayOut(0.0F);
    ExpectPlaces(Visible(), {{3, 0.0F}, {4, 0.25F}, {0, 0.5F}, {1, 0.75F}, {2, 1.0F}});
    // One whole turn of the five items: index 5 wraps to 0, so the places match those of position
    // 0.
    LayOut(5.0F);
    ExpectPlaces(Visible(), {{3, 0.0F}, {4, 0.25F}, {0, 0.5F}, {1, 0.75F}, {2, 1.0F}});
}

TEST_F(CustomScrollViewTest, LoopingOverNoDataHidesEveryCell) {
    LayOut(1.0F);
    view->loop = true;
    view->SetData({});
    LayOut(3.0F);
    EXPECT_FALSE(view->cells().empty());
    EXPECT_TRUE(Visible().empty());
}

TEST_F(CustomScrollViewTest, ASettingsChangeLaysTheViewOutOnTheNextFrame) {
    driver.Frames(); // the first check lays out once
    LayOut(2.0F);
    view->cellInterval = 0.5F;
    // One frame is enough here, as all five cells were already active at the old interval. Item 1
    // moves from 0.25 to 0.5 - 1 * 0.5 = 0.
    driver.Frames();
    ExpectPlaces(Visible(), {{1, 0.0F}, {2, 0.5F}, {3, 1.0F}});
}

TEST_F(CustomScrollViewTest, AZeroIntervalLaysNothingOutInsteadOfWalkingForever) {
    LayOut(2.0F);
    const auto before = Visible();
    // With a step of 0 the place would never get past 1, so the frame must leave both the position
    // and the shown cells alone.
    view->cellInterval = 0.0F;
    driver.Frames();
    EXPECT_EQ(view->currentPosition(), 2.0F);
    EXPECT_EQ(Visible().size(), before.size()) << "the cells stay as they were";
}

} // namespace
} // namespace VT
