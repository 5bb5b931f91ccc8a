// The quest tip window as the menu puts it together, filled by the home screen's quest tip presenter: the
// owned spell-tip cards centred when they fit and left-aligned with the right arrow when they do not, the
// arrows following the pages, and the close.
#include "menu/quests/window/QuestTipWindowView.h"

#include "menu/quests/test/QuestTesting.h"

#include "data/adapter/RegistryDataAdapter.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menu/cards/views/ItemDataView.h"
#include "menu/shell/widgets/MagneticScroll.h"
#include "profile/facade/PlayerClientDataAdapter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VT::QuestTest {
namespace {

using MainMenu::DailyQuest::View::QuestTipWindowView;

// Fixture that builds the window and its presenter by hand. Both pointers stay null until a test
// calls Assemble, so that call comes before any use of them.
struct QuestTipWindowViewTest : QuestFixture {
    QuestTipWindowView* view = nullptr;
    Shell::QuestTipWindowPresenter* presenter = nullptr;

    QuestTipWindowViewTest() {
        Localize(R"("NAME_tips": "Cast them")");
        // The tests below use at most seven cards, so spell0 to spell6 cover both the tip lists
        // and the owned cards.
        for (int i = 0; i < 7; ++i) {
            Card("spell" + std::to_string(i), i % 3);
        }
    }
    // Gives the player the first spells, makes one quest that tips those same spells, and opens
    // the window on it. Other records and quests a test wants have to be added before this call,
    // because it goes on to hold the profile.
    void Assemble(int cards) {
        std::string tips;
        auto& owned = record.CardsIds.emplace();
        for (int i = 0; i < cards; ++i) {
            // Three cards give "spell0", "spell1", "spell2": the comma goes in front of each item
            // but the first, so the text stays a valid JSON list, and no cards leave the array
            // empty.
            tips += (i ? ", \"spell" : "\"spell") + std::to_string(i) + "\"";
            auto& card = owned.emplace_back();
            card.Id = "spell" + std::to_string(i);
            card.Count = 1;
        }
        QuestRecord("tips", "CAST", 5, "\"SpellTips\": [" + tips + "]");
        AddQuest("tips", "tips");
        HoldProfile();
        Engine::GameObject& canvas = Engine::CreateUIObject("MenuCanvas", nullptr);
        view = &MainMenu::AddQuestTipWindow(canvas);
        EXPECT_EQ(Shell::IQuestTipWindowView::Current(), view) << "the home screen binds this window";
        Engine::GameObject& tip = Engine::CreateUIObject("QuestTip", nullptr);
        // Kept inactive until the presenter has its model and view and the model has its data
        // sources, then switched on.
        tip.SetActive(false);
        presenter = tip.AddComponent<Shell::QuestTipWindowPresenter>();
        auto* model = tip.AddComponent<Shell::QuestTipWindowModel>();
        model->Construct(PlayerClientDataAdapter::Instance(), *RegistryDataAdapter::Instance());
        presenter->Construct(*model, *view);
        tip.SetActive(true);
        Frames(2);
        Show("tips");
        Frames(1);
    }
    // Looks the quest up by GUID in the profile's current list. A GUID that is not there shows
    // nothing, so a mistyped one surfaces in the later expectations and not here.
    void Show(const std::string& guid) {
        for (const auto& quest : profile->CurrentDailyQuestList().Value()) {
            if (quest->GUID == guid) {
                presenter->Show(quest);
            }
        }
    }
    // The name has to be that of a child of the window, because the result of Find is dereferenced
    // at once. It reads the child's own active flag, not that of its parents.
    bool Shown(const std::string& name) const {
        return view->gameObject().transform().Find(name)->gameObject().activeSelf();
    }
};

TEST_F(QuestTipWindowViewTest, SixCardsFitCentredWithoutArrows) {
    Assemble(6);
    EXPECT_EQ(view->Cards().size(), 6U);
    EXPECT_FLOAT_EQ(view->_itemsHolder->pivot().x, 0.5F);
    EXPECT_FALSE(Shown("LeftArrow"));
    EXPECT_FALSE(Shown("RightArrow"));
    EXPECT_EQ(view->_nameText->text(), "Cast them");
}

TEST_F(QuestTipWindowViewTest, SevenCardsAlignLeftAndTheArrowsFollowThePages) {
    Assemble(7);
    EXPECT_EQ(view->Cards().size(), 7U);
    EXPECT_FLOAT_EQ(view->_itemsHolder->pivot().x, 0.0F);
    EXPECT_FALSE(Shown("LeftArrow"));
    EXPECT_TRUE(Shown("RightArrow"));

    // Page indices run downwards from 0, so with two pages the first is 0 and the last is -1.
    std::vector<std::pair<int, int>> pages;
    view->OnScrollIndexChanged().Subscribe([&pages](int index, int last) { pages.emplace_back(index, last); });
    view->_magneticScroll->setCurrentIndex(-1);
    // One index change has to raise exactly one event; the assert also guards the back() calls
    // below.
    ASSERT_EQ(pages.size(), 1U);
    EXPECT_EQ(pages.back().first, -1);
    EXPECT_EQ(pages.back().second, view->_magneticScroll->GetMaxIndex()) << "with the last page's index";
    EXPECT_EQ(view->_magneticScroll->GetMaxIndex(), -1) << "seven cards make two pages";
    EXPECT_TRUE(Shown("LeftArrow"));
    EXPECT_FALSE(Shown("RightArrow")) << "on the last page";
    view->_magneticScroll->setCurrentIndex(0);
    EXPECT_FALSE(Shown("LeftArrow"));
    EXPECT_TRUE(Shown("RightArrow"));

    view->HandleCloseButton();
    EXPECT_TRUE(view->Cards().empty()) << "the presenter clears the cards on close";
}

TEST_F(QuestTipWindowViewTest, AOnePageTipAfterAPagedOneShowsNoArrow) {
    // Four to six cards fill one page. The game data is read once: every record first.
    const std::vector<int> counts{4, 6};
    // Makes the quests few4 and few6, whose ids serve as GUIDs too. Their tips are spell0 upwards,
    // cards that Assemble(7) makes the player own.
    for (const int cards : counts) {
        std::string tips;
        for (int i = 0; i < cards; ++i) {
            tips += (i ? ", \"spell" : "\"spell") + std::to_string(i) + "\"";
        }
        QuestRecord("few" + std::to_string(cards), "CAST", 5, "\"SpellTips\": [" + tips + "]");
        AddQuest("few" + std::to_string(cards), "few" + std::to_string(cards));
    }
    Assemble(7);
    // Leaves the paged tip on its last page with the left arrow on, the state that must not carry
    // over to the next tip.
    view->_magneticScroll->setCurrentIndex(-1);
    ASSERT_TRUE(Shown("LeftArrow"));
    view->HandleCloseButton();
    Frames(1);
    for (const int cards : counts) {
        SCOPED_TRACE(testing::Message() << cards << " cards");
        // Set again for each count, so that every one-page tip opens over a leftover second-page
        // index.
        view->_magneticScroll->setCurrentIndex(-1);
        Show("few" + std::to_string(cards));
        // The list comes back to its first page as the window shows.
        view->_magneticScroll->setCurrentIndex(0);
        Frames(2);
        EXPECT_EQ(view->Cards().size(), static_cast<std::size_t>(cards));
        EXPECT_FALSE(Shown("LeftArrow"));
        EXPECT_FALSE(Shown("RightArrow"));
        view->HandleCloseButton();
        Frames(1);
    }
}

} // namespace
} // namespace VT::QuestTest
