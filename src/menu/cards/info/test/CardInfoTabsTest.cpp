/*
 * Checks the card window's tabs, its skins by rarity, the staged appearance of a cell and the
 * sharing of drags between a text area and the strip around it. Each fixture builds bare objects
 * by hand and connects only the references its view needs. Time comes from a manual clock, so
 * fades are checked at chosen moments, while skins and drags are checked right after the call.
 * Images are told apart by sprite name.
 */
#include "menu/cards/info/CardInfoTabs.h"

#include "data/records/CardServerData.h"
#include "data/registry/RegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/render/Sprite.h"
#include "engine/time/Clock.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiChild.h"
#include "menu/cards/info/CardInfoWindow.h"
#include "menu/shell/widgets/CustomScrollPositionController.h"
#include "testing/MetaFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace VT::MainMenu {
namespace {

struct CardInfoTabsTest : ::testing::Test {
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime{clock};
    Engine::LogCapture log;
    CardInfoCellTabsController* tabs = nullptr;
    std::vector<Engine::CanvasGroup*> groups;

    // Three tabs with the keys a, b and c, each paired with its own canvas group. The pointers in
    // groups don't own anything; the groups belong to their game objects.
    CardInfoTabsTest() {
        Engine::GameObject& object = Engine::GameObject::Create("Cell");
        tabs = object.AddComponent<CardInfoCellTabsController>();
        for (const char* key : {"a", "b", "c"}) {
            auto* group = Engine::GameObject::Create(key).AddComponent<Engine::CanvasGroup>();
            // Half way, so that a fade in and a fade out both have some distance to cover.
            group->setAlpha(0.5F);
            groups.push_back(group);
            tabs->_tabs.push_back({key, group});
        }
    }
    std::vector<float> Alphas() const {
        std::vector<float> alphas;
        for (const auto* group : groups) {
            alphas.push_back(group->alpha());
        }
        return alphas;
    }
};

TEST_F(CardInfoTabsTest, TheChosenTabFadesInOverFourTenthsAndTheOthersOut) {
    struct Case {
        const char* name;
        std::vector<float> shown;
    };
    // The second case names a key that no tab has: no tab is chosen and all three fade out.
    for (const Case& test : {Case{"b", {0, 1, 0}}, Case{"none", {0, 0, 0}}}) {
        // Without this reset the second case would start from 0, 1, 0, and the first and last tab
        // would already be at their goal when they are expected to be still fading.
        for (auto* group : groups) {
            group->setAlpha(0.5F);
        }
        tabs->SetPanel(test.name);
        // Lets the fades begin without using up any of their time.
        runtime.RunFrames(1, 0.0);
        runtime.RunFrames(1, 0.3);
        for (std::size_t i = 0; i < groups.size(); ++i) {
            EXPECT_NE(groups[i]->alpha(), test.shown[i]) << test.name << " " << i << ": still fading at 0.3 s";
            // Input is switched ahead of the fade: at 0.3 s the alphas are still moving, but only
            // the chosen tab takes clicks.
            EXPECT_EQ(groups[i]->interactable(), test.shown[i] == 1) << test.name << " " << i;
            EXPECT_EQ(groups[i]->blocksRaycasts(), test.shown[i] == 1) << test.name << " " << i;
        }
        // 0.3 s and 0.1 s make up the full 0.4 s, so the alphas must now be exactly at their ends.
        runtime.RunFrames(1, 0.1);
        EXPECT_EQ(Alphas(), test.shown) << test.name;
    }
}

using DataContainers::CardRarity;

std::shared_ptr<Engine::Sprite> Named(const std::string& name) {
    return Engine::Sprite::Create(name, {1, 1});
}

// An image without a sprite gives an empty name, so a comparison fails with a readable message
// instead of reading through null.
std::string SpriteName(const Engine::Image& image) {
    return image.sprite() ? image.sprite()->name() : "";
}

// One card of each rarity, r0 (common) to r3 (legendary).
struct CardInfoSkinsTest : MetaTest::MetaFixture {
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime{clock};
    Engine::LogCapture log;

    CardInfoSkinsTest() {
        for (int rarity = 0; rarity < 4; ++rarity) {
            const std::string id = "r" + std::to_string(rarity);
            // The rarity is stored as its number; card r2, for example, gets "Id": "r2", "Rarity":
            // 2.
            Asset("DataContainers/Server/Cards/" + id, "VT.DataContainers.CardServerData",
                  R"("Id": ")" + id + R"(", "Rarity": )" + std::to_string(rarity));
        }
    }
    static std::shared_ptr<DataContainers::CardServerData> Card(int rarity) {
        return RegistryData::GetDataById<DataContainers::CardServerData>("r" + std::to_string(rarity));
    }
    static Engine::Image* NewImage(const std::string& name) {
        return Engine::GameObject::Create(name).AddComponent<Engine::Image>();
    }
};

TEST_F(CardInfoSkinsTest, OnlyALegendaryCardDressesTheFrameInTheLegendarySet) {
    auto& object = Engine::GameObject::Create("Window");
    auto* skin = object.AddComponent<CardInfoSkinView>();
    skin->_topFrame = NewImage("Top");
    skin->_bottomFrame = NewImage("Bottom");
    skin->_frameBack = NewImage("Back");
    skin->_background = NewImage("Background");
    // The empty entry in the middle stands for a tab that isn't set. SetData must pass over it and
    // still reach the third one.
    skin->_tabs = {NewImage("Tab0"), nullptr, NewImage("Tab2")};
    skin->_topFrameCommon = Named("top-common");
    skin->_bottomFrameCommon = Named("bottom-common");
    skin->_frameBackCommon = Named("back-common");
    skin->_tabButtonCommon = Named("tab-common");
    skin->_topFrameLegendary = Named("top-legendary");
    skin->_bottomFrameLegendary = Named("bottom-legendary");
    skin->_frameBackLegendary = Named("back-legendary");
    skin->_tabButtonLegendary = Named("tab-legendary");
    // Starts and ends with legendary, so the one view is dressed both ways: 3 to 0 must put the
    // common set back, and 2 to 3 must bring the legendary one again.
    for (int rarity : {3, 0, 1, 2, 3}) {
        skin->SetData(Card(rarity));
        const std::string set = rarity == 3 ? "legendary" : "common";
        SCOPED_TRACE("rarity " + std::to_string(rarity));
        EXPECT_EQ(SpriteName(*skin->_topFrame), "top-" + set);
        EXPECT_EQ(SpriteName(*skin->_bottomFrame), "bottom-" + set);
        EXPECT_EQ(SpriteName(*skin->_frameBack), "back-" + set);
        EXPECT_EQ(SpriteName(*skin->_tabs[0]), "tab-" + set);
        EXPECT_EQ(SpriteName(*skin->_tabs[2]), "tab-" + set);
        // The two colors are the view's own defaults, as the test sets sprites only.
        EXPECT_EQ(skin->_background->color(),
                  rarity == 3 ? skin->_backgroundLegendaryColor : skin->_backgroundCommonColor);
    }
}

TEST_F(CardInfoSkinsTest, TheFlagTakesTheFirstSkinOfTheCardsRarityAndKeepsItsSpriteWithoutOne) {
    auto* flag = Engine::GameObject::Create("Cell").AddComponent<CardInfoCellSkinView>();
    flag->_flag = NewImage("Flag");
    // Rare stands in the list twice, and the second entry must never be picked. Legendary is left
    // out on purpose for the last check.
    flag->_flagSkins = {{CardRarity::Rare, Named("rare")},
                        {CardRarity::Common, Named("common")},
                        {CardRarity::Rare, Named("rare-again")}};
    flag->SetData(*Card(1));
    EXPECT_EQ(SpriteName(*flag->_flag), "rare");
    flag->SetData(*Card(0));
    EXPECT_EQ(SpriteName(*flag->_flag), "common");
    // There is no entry for rarity 3, so the flag keeps what the card before it set. The order of
    // these calls matters for that reason.
    flag->SetData(*Card(3));
    EXPECT_EQ(SpriteName(*flag->_flag), "common") << "no legendary entry";
}

// A cell's eight parts, two dividers and a stat row in each stat list.
struct CardInfoAppearanceTest : ::testing::Test {
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime{clock};
    Engine::LogCapture log;
    CardInfoAnimationController* appearance = nullptr;
    std::vector<Engine::CanvasGroup*> parts;
    std::vector<CardInfoStat*> rows;

    // The index in parts is what the tests use to name a part: 0 is the screenshot, 3 and 4 the
    // two stat lists, 5 the price, 6 the upgrade button and 7 the card image.
    CardInfoAppearanceTest() {
        auto& cell = Engine::GameObject::Create("Cell");
        appearance = cell.AddComponent<CardInfoAnimationController>();
        for (int i = 0; i < 8; ++i) {
            auto* group = Engine::GameObject::Create("Part" + std::to_string(i)).AddComponent<Engine::CanvasGroup>();
            group->setAlpha(0.5F);
            parts.push_back(group);
        }
        appearance->_screenShotBackgroundCanvasGroup = parts[0];
        appearance->_cardNameAndLevelCanvasGroup = parts[1];
        appearance->_categoriesTextCanvasGroup = parts[2];
        appearance->_upgradingStatsCanvasGroup = parts[3];
        appearance->_statsCanvasGroup = parts[4];
        appearance->_pricePanelCanvasGroup = parts[5];
        appearance->_upgradeButtonCanvasGroup = parts[6];
        appearance->_cardImageCanvasGroup = parts[7];
        appearance->_dividerImage_0 = Engine::GameObject::Create("Divider0").AddComponent<Engine::Image>();
        appearance->_dividerImage_1 = Engine::GameObject::Create("Divider1").AddComponent<Engine::Image>();
        // Goes over the addresses of the two members, because each one has to be assigned its own
        // new controller. The rows follow the same order: rows[0] belongs to the upgrading stats,
        // rows[1] to the plain ones.
        for (auto* list : {&appearance->_upgradingStats, &appearance->_stats}) {
            auto* controller = Engine::GameObject::Create("Stats").AddComponent<CardStatViewController>();
            rows.push_back(Engine::GameObject::Create("Row").AddComponent<CardInfoStat>());
            controller->Stats.push_back(rows.back());
            *list = controller;
        }
    }
    std::vector<float> Alphas() const {
        std::vector<float> alphas;
        for (const auto* group : parts) {
            alphas.push_back(group->alpha());
        }
        return alphas;
    }
    // True only when the rows of both lists are active.
    bool RowsShown() const { return rows[0]->gameObject().activeSelf() && rows[1]->gameObject().activeSelf(); }
    // To `at` seconds after the start, in steps of 0.01 s.
    double now = 0;
    // Moves forward only, and `at` counts from the start of the test's own steps, not from the
    // last call. Adding 0.01 many times leaves a tiny error; the 1e-9 keeps a sum just below the
    // goal from costing one frame too many.
    void At(double at) {
        while (now < at - 1e-9) {
            runtime.RunFrames(1, 0.01);
            now += 0.01;
        }
    }
};

TEST_F(CardInfoAppearanceTest, ThePartsAppearInTheirOrderWithTheStatsAtOnce) {
    // Hides everything at once, without a frame: the alphas go from 0.5 to 0, and dividers and
    // rows are switched off.
    appearance->Prepare();
    EXPECT_EQ(Alphas(), std::vector<float>(8, 0));
    EXPECT_FALSE(appearance->_dividerImage_0->enabled());
    EXPECT_FALSE(appearance->_dividerImage_1->enabled());
    EXPECT_FALSE(RowsShown());

    appearance->SpawnAnimationStart();
    // Starts the sequence at time zero, so that the times given to At count from its beginning.
    runtime.RunFrames(1, 0.0);
    At(0.05);
    EXPECT_GT(parts[0]->alpha(), 0) << "the screenshot first";
    EXPECT_EQ(parts[1]->alpha(), 0);
    // The first divider is on by now but the stats are not, which places their appearance between
    // 0.3 s and 0.35 s.
    At(0.3);
    EXPECT_TRUE(appearance->_dividerImage_0->enabled());
    EXPECT_EQ(parts[3]->alpha(), 0) << "the stats after the first divider";
    EXPECT_FALSE(RowsShown());
    At(0.35);
    EXPECT_EQ(parts[3]->alpha(), 1) << "both stat lists at once";
    EXPECT_EQ(parts[4]->alpha(), 1);
    EXPECT_TRUE(RowsShown());
    // The stats came after 0.3 s, so a wait of another 0.3 s can't be over yet.
    At(0.6);
    EXPECT_EQ(parts[5]->alpha(), 0) << "the price waits 0.3 s after the stats";
    EXPECT_FALSE(appearance->_dividerImage_1->enabled());
    // The second divider and the button are both under way here, while the card image, last in the
    // order, hasn't begun.
    At(0.75);
    EXPECT_TRUE(appearance->_dividerImage_1->enabled());
    EXPECT_GT(parts[6]->alpha(), 0) << "the button right after the second divider";
    EXPECT_EQ(parts[7]->alpha(), 0);
    // By this time the last fade is done too, and the controller no longer reports that it is
    // playing.
    At(1.1);
    EXPECT_EQ(Alphas(), std::vector<float>(8, 1));
    EXPECT_FALSE(appearance->Playing());
}

TEST_F(CardInfoAppearanceTest, StoppingFreezesEveryPartWhereItIs) {
    appearance->Prepare();
    appearance->SpawnAnimationStart();
    runtime.RunFrames(1, 0.0);
    // Early enough that the screenshot is part way in and later steps haven't been reached.
    At(0.1);
    appearance->SpawnAnimationStop();
    const std::vector<float> frozen = Alphas();
    EXPECT_GT(frozen[0], 0);
    // Well past the 1.1 s in which a whole run ends, so any step still waiting would have shown
    // itself.
    At(1.5);
    EXPECT_EQ(Alphas(), frozen);
    EXPECT_FALSE(appearance->_dividerImage_1->enabled());
}

// The strip's controller as a spy on what reaches it.
struct StripSpy : CustomScrollPositionController {
    std::vector<std::string> calls;
    void OnBeginDrag(Engine::PointerEventData&) override { calls.push_back("begin"); }
    void OnDrag(Engine::PointerEventData&) override { calls.push_back("drag"); }
    void OnEndDrag(Engine::PointerEventData&) override { calls.push_back("end"); }
};

TEST(CardInfoScrollRectTest, ADragAlongTheAxisItDoesNotScrollGoesWholeToTheStrip) {
    auto clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime{clock};
    Engine::LogCapture log;
    auto& strip = Engine::CreateUIObject("Strip");
    auto* spy = strip.AddComponent<StripSpy>();
    // Two levels deep, strip over cell over description, so the area has to look further up than
    // its direct parent to find the strip.
    auto& area = Engine::CreateUIChild(Engine::CreateUIChild(strip, "Cell"), "Description");
    auto* rect = area.AddComponent<CardInfoScrollRect>();
    rect->setHorizontal(false);
    rect->setVertical(true);
    // Distance the pointer must travel before the area's own drag counts; the moves of 9, 10 and
    // 11 below lie around it.
    rect->dragThreashold = 10;
    runtime.RunFrames(1, 0.02);
    ASSERT_EQ(rect->parentScrollRect.Get(), spy) << "found among the parents";

    struct Case {
        Engine::Vector2 start;
        std::vector<Engine::Vector2> moves;
        bool routed;
        std::vector<bool> draggingAfter;
    };
    // Mostly sideways: the strip gets begin, each move and the end. Mostly up: the area scrolls once past 10.
    for (const Case& test : {Case{{5, 1}, {{30, 0}, {60, 0}}, true, {false, false}},
                             Case{{1, 5}, {{0, 9}, {0, 10}, {0, 11}}, false, {false, false, true}}}) {
        spy->calls.clear();
        Engine::PointerEventData data;
        data.position = {0, 0};
        // The delta at the start picks the receiver: {5, 1} is mostly sideways and goes to the
        // strip, {1, 5} is mostly up and stays. Later moves don't change that choice.
        data.delta = test.start;
        rect->OnBeginDrag(data);
        EXPECT_EQ(rect->routeToParent, test.routed);
        // For the upward drag, 9 and 10 from the start point leave `dragging` false and 11 sets
        // it, so the threshold must be passed, not just met. A routed drag never sets it.
        for (std::size_t i = 0; i < test.moves.size(); ++i) {
            data.position = test.moves[i];
            rect->OnDrag(data);
            EXPECT_EQ(rect->dragging, test.draggingAfter[i]) << "move " << i;
        }
        rect->OnEndDrag(data);
        EXPECT_FALSE(rect->dragging);
        // The flag is cleared by the end of the drag, but only after it was used: the strip's
        // record still has to contain "end".
        EXPECT_FALSE(rect->routeToParent);
        // Two moves make two "drag" entries. In the other case the strip must not hear of the drag
        // at all.
        const std::vector<std::string> routed{"begin", "drag", "drag", "end"};
        EXPECT_EQ(spy->calls, test.routed ? routed : std::vector<std::string>{});
    }

    // The choice at the start: a drag goes to the strip only when it is more along the axis the area does not
    // scroll; a drag as much sideways as up stays with the area, whichever axis it scrolls.
    const struct {
        // The axis the area scrolls; the other one is switched off in the loop below. With false,
        // {5, 4} is more sideways than up and is routed, and with true the same start stays.
        bool horizontal;
        Engine::Vector2 start;
        bool routed;
    } starts[] = {
        {false, {5, 4}, true}, {false, {5, 5}, false}, {false, {4, 5}, false},
        {true, {4, 5}, true},  {true, {5, 5}, false},  {true, {5, 4}, false},
    };
    for (const auto& c : starts) {
        rect->setHorizontal(c.horizontal);
        rect->setVertical(!c.horizontal);
        Engine::PointerEventData data;
        data.delta = c.start;
        rect->OnBeginDrag(data);
        EXPECT_EQ(rect->routeToParent, c.routed) << c.horizontal << " " << c.start.x << "," << c.start.y;
        // Ends each drag so that the routing of one case isn't carried into the next.
        rect->OnEndDrag(data);
    }
}

} // namespace
} // namespace VT::MainMenu
