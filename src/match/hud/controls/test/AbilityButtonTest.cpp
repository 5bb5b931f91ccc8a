// A card button's arrivals on the manual clock: the first card at once, later ones after their queued waits.
#include "match/hud/controls/AbilityButton.h"
#include "match/hud/controls/AbilityImage.h"
#include "match/hud/controls/ComingAbilityMover.h"
#include "match/hud/controls/ControlsHud.h"
#include "match/hud/controls/JoystickGroupView.h"

#include "testing/match/HandFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/time/Clock.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace VT::Hud {
namespace {

// Members initialise from top to bottom, so the order counts: the runtime takes the clock, and the
// scene objects are created once the runtime exists.
struct AbilityButtonTest : ::testing::Test {
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime{clock};
    JoystickGroupView* view = Engine::GameObject::Create("Cards").AddComponent<JoystickGroupView>();
    Engine::GameObject& nextCard = Engine::CreateUIObject("NextCard");
    AbilityButton* button = Engine::CreateUIObject("Card").AddComponent<AbilityButton>();

    AbilityButtonTest() {
        view->CooldownTime = 3;
        button->_groupView = view;
        // The next card flies in as on the HUD.
        button->_comingAbilityMover = &AddCardPicture(button->gameObject(), nextCard.transform());
        // The view and the mover are wired before this frame, so the button's first frame already
        // finds both.
        Frames(1);
    }
    void Frames(int count) { runtime.RunFrames(count, 0.02); }
    static Gameplay::Abilities::AbilityModel& Card(const std::string& id) {
        auto* spell = Engine::GameObject::Create(id).AddComponent<HandTest::TestSpell>();
        spell->DataId = id;
        return *spell;
    }
};

TEST_F(AbilityButtonTest, TheFirstCardShowsAtOnceAndLaterOnesWaitTheirTurn) {
    button->SetAbility(Card("a"), true);
    EXPECT_EQ(button->ShownCardId(), "a");
    EXPECT_FALSE(button->IsMoving);
    // The queue is idle: the next card takes its place at once and flies in.
    button->SetAbility(Card("b"), true);
    EXPECT_EQ(button->ShownCardId(), "b");
    EXPECT_TRUE(button->IsMoving);
    // 13 frames of 0.02 s are 0.26 s, enough for the flight in.
    Frames(13);
    EXPECT_FALSE(button->IsMoving);
    // One card later the wait is most of a reload time: the old card grows and fades first.
    button->SetAbility(Card("c"), true);
    EXPECT_TRUE(button->Fading());
    EXPECT_EQ(button->ShownCardId(), "b");
    // If the second card took its turn 0.26 s ago, about 3 - 0.26 = 2.74 s of its reload time is
    // left to wait.
    EXPECT_GT(button->CooldownTimer(), 2.5F);
    Frames(13);
    EXPECT_LT(button->_abilityImage->CanvasGroup()->alpha(), 0.9F) << "the old card fades";
    EXPECT_GT(button->_abilityImage->CanvasGroup()->alpha(), 0.0F);
    // With these frames 0.52 s have passed since the third card was set, and the pictures have
    // changed over while the wait still runs.
    Frames(13);
    EXPECT_EQ(button->ShownCardId(), "c");
    EXPECT_FLOAT_EQ(button->_abilityImage->CanvasGroup()->alpha(), 1) << "the new card shows whole";
    // The loop stops on the first frame under 1.8, one 0.02 s step below it at most. A timer of
    // 1.79 must read "1.7", so the text cuts the second decimal off and doesn't round it.
    while (button->CooldownTimer() >= 1.8F) {
        Frames(1);
    }
    EXPECT_TRUE(button->CooldownTextShown());
    EXPECT_EQ(button->CooldownText(), "1.7");
    EXPECT_TRUE(button->IsMoving);
    while (button->CooldownTimer() > 0) {
        Frames(1);
    }
    EXPECT_FALSE(button->CooldownTextShown());
    Frames(14);
    EXPECT_FALSE(button->IsMoving);
}

// The limit itself doesn't fade: 0.5 is exact as a float, so that case tells "over" from "at
// least".
TEST_F(AbilityButtonTest, OnlyAWaitOverHalfASecondGrowsAndFadesTheOldCardFirst) {
    for (const auto& [wait, fades] : {std::pair{0.4F, false}, {0.5F, false}, {0.6F, true}}) {
        SCOPED_TRACE(wait);
        // Each case gets its own queue and button, so no wait is carried over from the case
        // before.
        auto* queue = Engine::GameObject::Create("Cards").AddComponent<JoystickGroupView>();
        queue->CooldownTime = wait;
        auto* card = Engine::CreateUIObject("Card").AddComponent<AbilityButton>();
        card->_groupView = queue;
        card->_comingAbilityMover = &AddCardPicture(card->gameObject(), nextCard.transform());
        Frames(1);
        card->SetAbility(Card("a"), true);
        // One card already queued: the next waits one cooldown time.
        queue->GetWaitTime();
        card->SetAbility(Card("b"), true);
        EXPECT_FLOAT_EQ(card->CooldownTimer(), wait);
        EXPECT_EQ(card->Fading(), fades);
        // A fading button still reports the old card, while one that doesn't fade reports the new
        // card within the same SetAbility call.
        EXPECT_EQ(card->ShownCardId(), fades ? "a" : "b");
    }
}

TEST_F(AbilityButtonTest, FillUpdatesWaitForTheComingCard) {
    AbilityImage& icon = *button->_abilityImage;
    const auto lockOverlay = [&icon] { return icon._lockedGroups.front()->alpha(); };
    button->SetAbility(Card("a"), true);
    button->SetFillAmount(0.5F);
    EXPECT_TRUE(button->Locked());
    EXPECT_FLOAT_EQ(icon._fill->fillAmount(), 0.5F);
    EXPECT_FLOAT_EQ(lockOverlay(), 1);
    button->SetAbility(Card("b"), true);
    // A full fill would unlock the icon, but the second card is still flying in, so the lock from
    // the 0.5 fill must stay.
    button->SetFillAmount(1);
    EXPECT_TRUE(button->Locked());
    // 20 frames are 0.4 s, past the 0.26 s a flight is given in the first test, so the same fill
    // now takes effect.
    Frames(20);
    button->SetFillAmount(1);
    EXPECT_FALSE(button->Locked());
    EXPECT_FLOAT_EQ(lockOverlay(), 0);
}

TEST_F(AbilityButtonTest, TheTransparentLockTintsTheIconAndUnlockingClearsIt) {
    AbilityImage& icon = *button->_abilityImage;
    button->SetAbility(Card("a"), true);
    button->SetLockedTransparecy(true);
    EXPECT_EQ(icon._lockedImage->color(), icon._transparentLockedColor);
    // A fill below 1 locks the icon, which carries the tint over to the normal picture too. The
    // full fill below turns it white again although the transparent lock is still on.
    button->SetFillAmount(0.3F);
    EXPECT_EQ(icon._normalImage->color(), icon._transparentLockedColor);
    button->SetFillAmount(1);
    EXPECT_EQ(icon._normalImage->color(), Engine::Color::white);
    button->SetLockedTransparecy(false);
    EXPECT_EQ(icon._lockedImage->color(), icon._normalLockedColor);
}

} // namespace
} // namespace VT::Hud
