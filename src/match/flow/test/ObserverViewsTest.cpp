// The observer's player views on their own: the average-cost pattern and the card cells of the deck, and the
// status strip's pool of effect icons with rune stacks, single-icon modifiers, draining rings and the extra
// spell's icon.
#include "match/flow/spectator/ObserverEconomy.h"
#include "match/flow/spectator/ObserverEffects.h"
#include "match/flow/spectator/ObserverPanels.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/time/Clock.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "match/combat/Modifier.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace VT {
namespace {

// Drives the observer's deck and effect strip straight through their controllers and reads the
// outcome from the UI components they write to. The average is a pure formatting call, while the
// other cases build their views on a fixture whose runtime is constructed before them. The strip
// cases feed modifier starts and ends into one pool of icons. Pool order, stack counts and ids
// carry over from step to step, so the steps inside a test depend on their order.
TEST(ObserverDeckAverage, ShowsAtMostOneDecimalWithoutATrailingZeroOrALeadingOne) {
    struct Case {
        float Value;
        const char* Text;
    };
    // The value is rounded to one decimal before zeros are dropped: 2.96 becomes 3.0 and then "3",
    // and 3.04 ends the same way. 3.25 is exact in binary, so "3.3" pins a tie rounding up, where
    // rounding to even would give 3.2.
    for (const Case& c : std::vector<Case>{{28.0F / 8.0F, "3.5"},
                                           {4.0F, "4"},
                                           {0.5F, ".5"},
                                           {3.25F, "3.3"},
                                           {3.04F, "3"},
                                           {10.0F / 3.0F, "3.3"},
                                           {2.96F, "3"}}) {
        EXPECT_EQ(SpectatorDeckController::FormatAverage(c.Value), c.Text) << c.Value;
    }
}

// The clock is declared before the runtime because members are initialised in declaration order
// and the runtime takes the clock in its initialiser.
struct ObserverViewsTest : ::testing::Test {
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime{clock};
};

TEST_F(ObserverViewsTest, ACardCellKeepsALabelItOnceSwitchedOffAndHidesTheCostOfMinusOne) {
    SpectatorDeckController& deck = BuildSpectatorDeck(Engine::CreateUIObject("Panel").transform());
    ASSERT_EQ(deck._fullDeck.size(), static_cast<std::size_t>(SpectatorDeckViews));
    ASSERT_EQ(deck._handCards.size(), 3U);
    SpectatorCardView& cell = *deck._fullDeck[0];
    // An empty label switches the text component off, while a cost of 0 counts as a real cost and
    // keeps its icon.
    cell.Init("200001", nullptr, "", 0);
    EXPECT_EQ(cell.AbilityID, "200001");
    EXPECT_FALSE(cell._spellText->enabled());
    EXPECT_EQ(cell._manaText->text(), "0") << "a cost of 0 is shown";
    EXPECT_TRUE(cell._manaIcon->activeSelf());
    // The second Init on the same cell writes the new label but does not switch the component back
    // on, so text and visibility have to be checked separately.
    cell.Init("200002", nullptr, "Spell", -1);
    EXPECT_FALSE(cell._spellText->enabled()) << "once switched off it stays off";
    EXPECT_EQ(cell._spellText->text(), "Spell");
    EXPECT_FALSE(cell._manaText->enabled());
    EXPECT_FALSE(cell._manaIcon->activeSelf());
}

// Derived members are built after the base fixture, so the row is created with the runtime already
// up. The strip stays null until the constructor body has built the icons.
struct EffectStripTest : ObserverViewsTest {
    Engine::GameObject& row = Engine::CreateUIObject("Row");
    SpectatorPlayerStatus& status = *row.AddComponent<SpectatorPlayerStatus>();
    SpectatorEffectController* strip = nullptr;

    EffectStripTest() {
        BuildSpectatorEffectIcons(status);
        strip = status.EffectHolder();
        strip->Init(nullptr);
        runtime.RunFrames(1, 0.1);
    }
    void Activate(const std::string& id, float duration = 5) {
        Gameplay::Model::Modifiers::Experimental::ModifierActivateArgs args;
        args.Id = id;
        args.Duration = duration;
        strip->OnModifierActivate(args);
    }
    void Deactivate(const std::string& id) { strip->OnModifierDeactivate(0, 0, id, "", false, {}); }
    // Lists the visible icons in pool order. An index here matches the one in _effectList only
    // while no earlier icon is hidden: once slot 0 is switched off, Shown()[0] is a later slot.
    std::vector<SpectatorEffect*> Shown() const {
        std::vector<SpectatorEffect*> shown;
        for (const auto& icon : strip->_effectList) {
            if (icon->gameObject().activeSelf()) {
                shown.push_back(icon.Get());
            }
        }
        return shown;
    }
};

TEST_F(EffectStripTest, ATeamRuneStacksOnOneIconAndOnlyTheSingleIconModifierIsNotShownTwice) {
    for (int i = 0; i < 3; ++i) {
        Activate("300050");
    }
    ASSERT_EQ(Shown().size(), 1U);
    EXPECT_EQ(Shown()[0]->RuneCount(), 3);
    EXPECT_TRUE(Shown()[0]->_runeCountText->enabled());
    EXPECT_EQ(Shown()[0]->_runeCountText->text(), "3");

    Activate("300022");
    Activate("300022");
    // One rune icon plus one for 300022 makes 2, although 300022 was activated twice. The two
    // activations of 300031 below then bring it to 4.
    EXPECT_EQ(Shown().size(), 2U) << "the single-icon modifier shows once while shown";
    Activate("300031");
    Activate("300031");
    EXPECT_EQ(Shown().size(), 4U) << "a second activation of another modifier takes another icon";
    Activate("399999");
    EXPECT_EQ(Shown().size(), 4U) << "a modifier without a picture is not shown";

    // Outside the team mode a rune's icon goes with its modifier; the pool then hands it out first, with the
    // stack count it had.
    Deactivate("300050");
    ASSERT_EQ(Shown().size(), 3U);
    EXPECT_FALSE(strip->_effectList[0]->gameObject().activeSelf());
    // Slot 0 is the only hidden icon now, so this activation must land there. The pool staying at
    // 4 below shows that nothing new was created.
    Activate("300031");
    EXPECT_TRUE(strip->_effectList[0]->gameObject().activeSelf());
    EXPECT_EQ(strip->_effectList[0]->EffectID, "300031");
    EXPECT_TRUE(strip->_effectList[0]->_runeCountText->enabled()) << "a reused icon can show an old count";
    EXPECT_EQ(strip->_effectList.size(), 4U);

    // A switch of the shown player hides every icon but keeps the shown ids.
    strip->Init(nullptr);
    EXPECT_TRUE(Shown().empty());
    EXPECT_FALSE(strip->ActiveModifiers().empty());
}

TEST_F(EffectStripTest, RingsDrainOverShortDurationsOnlyAndTheExtraSpellKeepsItsColour) {
    // The three durations cover a ring that drains, one too long to drain, and 0, which leaves the
    // ring full instead of empty.
    Activate("300031", 2);
    Activate("300032", 120);
    Activate("300033", 0);
    const std::vector<SpectatorEffect*> icons = Shown();
    ASSERT_EQ(icons.size(), 3U);
    EXPECT_EQ(icons[0]->_durationImage->color(), icons[0]->_allyColor);
    runtime.RunFrames(10, 0.1);
    // Ten frames of 0.1 s use up 1 s of 2, so half the ring is left. The tolerance of 0.1 equals
    // 0.2 s, or two frames.
    EXPECT_NEAR(icons[0]->_durationImage->fillAmount(), 0.5F, 0.1F);
    EXPECT_EQ(icons[1]->_durationImage->fillAmount(), 1.0F) << "100 s or more never drains";
    EXPECT_EQ(icons[2]->_durationImage->fillAmount(), 1.0F);
    // This makes 2.5 s in total, past the 2 s duration, so the fill has to stop at 0 and not go
    // below it.
    runtime.RunFrames(15, 0.1);
    EXPECT_EQ(icons[0]->_durationImage->fillAmount(), 0.0F);
    EXPECT_TRUE(icons[0]->gameObject().activeSelf()) << "only the modifier's end hides it";

    SpectatorEffect& extra = *status._extraAbilityController->_extraAbility;
    const Engine::Color scene{0.3F, 0.6F, 0.9F, 1};
    // The colour is set before the icon is shown, so any recolouring by ShowExtraAbility would be
    // caught below.
    extra._durationImage->setColor(scene);
    status._extraAbilityController->ShowExtraAbility(7, "200033");
    EXPECT_TRUE(extra.gameObject().activeSelf());
    EXPECT_EQ(extra.EffectID, "200033");
    runtime.RunFrames(15, 0.1);
    // 1.5 s have passed on a ring of 30 s, which leaves 28.5 of 30.
    EXPECT_NEAR(extra._durationImage->fillAmount(), 28.5F / 30.0F, 0.01F);
    EXPECT_EQ(extra._durationImage->color(), scene);
    status._extraAbilityController->HideExtraAbility();
    EXPECT_FALSE(extra.gameObject().activeSelf());
}

} // namespace
} // namespace VT
