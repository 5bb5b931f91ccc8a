/*
 * Checks that a result slot draws nothing until the menu's hook is installed, that it then reuses
 * a single small card for new data, and that pressing the card's button reports the slot itself.
 */
#include "menu/cards/views/ResultCardHook.h"
#include "menu/cards/views/CompactCardViews.h"
#include "menu/cards/views/test/CardViewsTesting.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "match/results/ResultsMenuHooks.h"
#include "match/results/views/ResultDeckViews.h"

#include <gtest/gtest.h>

#include <vector>

namespace VT::CardViewsTesting {
namespace {

TEST_F(CardViewsFixture, AResultSlotIsDrawnAndTappedThroughTheMenusSmallCard) {
    Localize("\"UI_PROFILE_PROFILE_TXT_LVL\": \"Lv {0}\"");
    Engine::GameObject& slot = Engine::CreateUIObject("Card0");
    auto* result = slot.AddComponent<ResultCardView>();
    result->SetData("fire", 1);
    EXPECT_EQ(slot.GetComponent<ProfileCardView>(), nullptr) << "nothing draws without the menu's hook";

    MainMenuClasses::View::CardViewClasses::InstallResultCardHook();
    result->SetData("fire", 1);
    auto* card = slot.GetComponent<ProfileCardView>();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->_manaText->text(), "4");
    // The slot was given 1 and shows 2, so the number is drawn one higher than it is passed.
    EXPECT_EQ(card->_levelText->text(), "Lv<size=26>2");
    result->SetData("ice", 0);
    EXPECT_EQ(slot.GetComponents<ProfileCardView>().size(), 1U) << "one small card per slot";
    EXPECT_EQ(card->_manaText->text(), "2");

    std::vector<ResultCardView*> taps;
    result->OnCardClick += [&](ResultCardView* tapped) { taps.push_back(tapped); };
    Frames(1);
    card->_button->onClick().Invoke();
    EXPECT_EQ(taps, (std::vector<ResultCardView*>{result}));
    // The hook is reached through the shared Current(), so it is cleared here; a test that expects
    // an undrawn slot, as the first check above does, relies on that.
    ResultsMenuHooks::Current().DrawResultCard = nullptr;
}

} // namespace
} // namespace VT::CardViewsTesting
