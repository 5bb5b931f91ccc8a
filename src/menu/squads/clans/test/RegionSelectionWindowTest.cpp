#include "core/lifetime/ResetUtility.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/time/Clock.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "menu/squads/clans/RegionSelectionWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace VT::MainMenu::Clans {
namespace {

// The window as the menu's canvas holds it, with a host's region, getter and setter.
struct RegionSelectionWindowTest : ::testing::Test {
    // Members are built in the order written, and that order matters: the runtime takes the clock,
    // and the window is added to the canvas. The log capture precedes the window, so it hears
    // messages from its creation.
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime{clock};
    Engine::LogCapture log;
    Engine::GameObject* canvas = &Engine::CreateUIObject("MenuCanvas");
    RegionSelectionWindow* window = &AddRegionSelectionWindow(*canvas);
    std::string hostRegion = "albania";
    std::vector<std::string> confirmed;

    // The list's order gives the indexes used by the clicks: 0 is "international", 1 "albania", 2
    // "united states".
    RegionSelectionWindowTest() {
        window->RegionRawGetter += [this] { return hostRegion; };
        window->RegionRawSetter += [this](const std::string& region) { confirmed.push_back(region); };
        window->SetRegions({"international", "albania", "united states"});
        Frames(1);
    }
    // The body of a destructor runs before the members are destroyed, so the reset happens while
    // runtime and canvas still exist.
    ~RegionSelectionWindowTest() override { ResetUtility::Reset(); }

    void Frames(int count) { runtime.RunFrames(count, 0.02); }
    // The shown names of the marked items.
    std::vector<std::string> Marked() const {
        // An item counts as marked when its text has its own selected colour; there is no separate
        // flag to read.
        std::vector<std::string> marked;
        for (const auto& item : window->Items()) {
            if (item.Get()->_regionNameText.Get()->color() == item.Get()->_selectedFontColor) {
                marked.push_back(item.Get()->_regionNameText.Get()->text());
            }
        }
        return marked;
    }
    void Click(std::size_t item) { window->Items()[item].Get()->_button.Get()->onClick().Invoke(); }
    // Opening and closing switch the window's first child, so the object carrying the component is
    // not the one to ask.
    bool Shown() const { return window->gameObject().transform().GetChild(0)->gameObject().activeSelf(); }
};

TEST(RegionTitleCase, EachWordCapitalisedUnlessAllCapitals) {
    // The rule works word by word: "AND" stays as it is between two words that are capitalised,
    // while "mIxEd", not being all capitals, has its other letters lowered.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"albania", "Albania"},
        {"united states", "United States"},
        {"USA", "USA"},
        {"bosnia AND herzegovina", "Bosnia AND Herzegovina"},
        {"mIxEd", "Mixed"},
        {"", ""},
    };
    for (const auto& [raw, shown] : cases) {
        EXPECT_EQ(RegionSelectionItem::TitleCase(raw), shown) << raw;
    }
}

TEST_F(RegionSelectionWindowTest, OpensOnTheHostsRegionAndHandsBackTheClickedOneOnConfirm) {
    window->Open();
    ASSERT_TRUE(Shown());
    EXPECT_EQ(Marked(), (std::vector<std::string>{"Albania"}));
    Click(2);
    // Two frames of 0.02 make 0.04 seconds, too early for the poll; five more bring it to 0.14, by
    // which time the mark has moved.
    Frames(2);
    EXPECT_EQ(Marked(), (std::vector<std::string>{"Albania"})) << "the marks follow at the next poll";
    Frames(5);
    EXPECT_EQ(Marked(), (std::vector<std::string>{"United States"}));
    EXPECT_TRUE(confirmed.empty()) << "the host's region changes on confirm only";
    window->OnConfirmButtonPressed();
    EXPECT_EQ(confirmed, (std::vector<std::string>{"united states"}));
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(Marked().empty()) << "closing clears the marks";
}

TEST_F(RegionSelectionWindowTest, HidingLeavesTheHostsRegionAlone) {
    window->Open();
    Click(0);
    // Ten frames, 0.2 seconds, are enough for the mark to reach the clicked item, so hiding
    // discards a choice that was already on display.
    Frames(10);
    window->HideWindow();
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(confirmed.empty());
    // Reopened, the window starts again from the host's region.
    window->Open();
    EXPECT_EQ(Marked(), (std::vector<std::string>{"Albania"}));
}

TEST_F(RegionSelectionWindowTest, WithoutGetterNothingIsMarkedAndWithoutSetterConfirmOnlyCloses) {
    // Clearing drops the handlers attached by the fixture, leaving a window with no host at all.
    window->RegionRawGetter.Clear();
    window->RegionRawSetter.Clear();
    window->Open();
    EXPECT_TRUE(Marked().empty());
    Click(1);
    window->OnConfirmButtonPressed();
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(confirmed.empty());
    // A region absent from the list marks nothing either.
    window->RegionRawGetter += [] { return std::string("atlantis"); };
    window->Open();
    EXPECT_TRUE(Marked().empty());
}

TEST_F(RegionSelectionWindowTest, TheLastGetterAnswersAndEverySetterHears) {
    std::vector<std::string> second;
    // This getter joins the fixture's, which still answers "albania"; the one added last wins.
    // Nothing is clicked, so confirming hands the opening region to both setters.
    window->RegionRawGetter += [] { return std::string("international"); };
    window->RegionRawSetter += [&second](const std::string& region) { second.push_back(region); };
    window->Open();
    EXPECT_EQ(Marked(), (std::vector<std::string>{"International"}));
    window->OnConfirmButtonPressed();
    EXPECT_EQ(confirmed, (std::vector<std::string>{"international"}));
    EXPECT_EQ(second, (std::vector<std::string>{"international"}));
}

TEST_F(RegionSelectionWindowTest, AnEmptyListRemovesEveryItem) {
    window->SetRegions({});
    Frames(1);
    EXPECT_TRUE(window->Items().empty());
    // The search includes inactive items, so hiding them instead of removing them would fail here.
    EXPECT_EQ(window->gameObject().GetComponentsInChildren<RegionSelectionItem>(true).size(), 0U);
}

TEST_F(RegionSelectionWindowTest, ASecondWindowStepsAside) {
    // The newcomer must give way: after a frame the instance is still the first window, and a
    // search that includes inactive objects finds only one.
    AddRegionSelectionWindow(*canvas);
    Frames(1);
    EXPECT_TRUE(log.Contains("Duplicate instance of RegionSelectionWindow singleton!"));
    EXPECT_EQ(RegionSelectionWindow::Instance(), window);
    EXPECT_EQ(canvas->GetComponentsInChildren<RegionSelectionWindow>(true).size(), 1U);
}

} // namespace
} // namespace VT::MainMenu::Clans
