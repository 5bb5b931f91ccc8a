/*
 * Lays out a scroll list of ten rows and checks that the visibility trigger on the list tells a
 * row when it enters or leaves the viewport, and stays silent otherwise. The fixture builds the
 * list and runs three frames, so the first messages are already logged when the test body starts.
 * The test then moves the content and reads the same logs again, earlier entries included.
 */
#include "menu/shell/widgets/ScrollRectChildrenVisibilityTrigger.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "menu/shell/widgets/test/WidgetsFixture.h"

#include <string>
#include <vector>

namespace VT::Testing {

class VisibilityReceiver : public Engine::MonoBehaviour {
    VT_REFLECTABLE(VisibilityReceiver);

public:
    std::vector<std::string> messages;
    void OnBecameVisible() { messages.push_back("visible"); }
    void OnBecameInvisible() { messages.push_back("invisible"); }
};

// The test calls neither handler itself; describing them here lets them be reached through
// reflection.
VT_DESCRIBE(VisibilityReceiver) {
    VT_METHOD(OnBecameVisible);
    VT_METHOD(OnBecameInvisible);
}

namespace {

// Ten rows 100 high in a viewport 300 high, the first row at the top.
struct VisibilityTriggerTest : WidgetsFixture {
    Engine::RectTransform* content = nullptr;
    std::vector<VisibilityReceiver*> rows;

    VisibilityTriggerTest() {
        Engine::GameObject& go = Element("List", {400.0F, 300.0F});
        auto* list = go.AddComponent<Engine::ScrollRect>();
        content =
            &static_cast<Engine::RectTransform&>(Element("Content", {400.0F, 1000.0F}, &go.transform()).transform());
        // Anchors and pivot at the top centre make y the distance scrolled down: 0 shows the start
        // of the content.
        content->setAnchorMin({0.5F, 1.0F});
        content->setAnchorMax({0.5F, 1.0F});
        content->setPivot({0.5F, 1.0F});
        for (int i = 0; i < 10; ++i) {
            auto& row = static_cast<Engine::RectTransform&>(
                Element("Row" + std::to_string(i), {400.0F, 100.0F}, content).transform());
            row.setAnchorMin({0.5F, 1.0F});
            row.setAnchorMax({0.5F, 1.0F});
            row.setPivot({0.5F, 1.0F});
            row.setAnchoredPosition({0.0F, -100.0F * static_cast<float>(i)});
            rows.push_back(row.gameObject().AddComponent<VisibilityReceiver>());
        }
        list->setContent(content);
        go.AddComponent<ScrollRectChildrenVisibilityTrigger>()->_scrollRect = list;
        driver.Frames(3);
    }
};

TEST_F(VisibilityTriggerTest, EachRowHearsOncePerChange) {
    for (int i = 0; i < 10; ++i) {
        // Rows 0 to 2 fill the 300 units. Row 3 starts exactly at the bottom edge, and a row that
        // starts out of view is not told it is invisible.
        EXPECT_EQ(rows[static_cast<std::size_t>(i)]->messages,
                  i < 3 ? std::vector<std::string>{"visible"} : std::vector<std::string>{})
            << i;
    }
    // The viewport now covers 450 to 750 down the content, so row 4 (400 to 500) and row 7 (700 to
    // 800) show in part.
    content->setAnchoredPosition({0.0F, 450.0F}); // rows 4 to 7 now overlap the viewport
    driver.Frames(2);
    EXPECT_EQ(rows[0]->messages, (std::vector<std::string>{"visible", "invisible"}));
    EXPECT_EQ(rows[2]->messages, (std::vector<std::string>{"visible", "invisible"}));
    EXPECT_TRUE(rows[3]->messages.empty()); // touching the bottom edge is not overlapping
    EXPECT_EQ(rows[4]->messages, std::vector<std::string>{"visible"});
    EXPECT_EQ(rows[7]->messages, std::vector<std::string>{"visible"});
    EXPECT_TRUE(rows[8]->messages.empty());
}

} // namespace
} // namespace VT::Testing
