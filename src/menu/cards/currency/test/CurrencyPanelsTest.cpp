/*
 * Drives the currency counters step by step: a test shows a counter, raises a landing on the
 * flight or runs frames of a manual clock, then reads the label, the icon's tween and the
 * visibility. The fixture supplies the menu's flight, its two counters and a player with 1000 gold
 * and 50 gems. Landings are mostly raised by hand with no coin in the air; the test of two flights
 * on one counter lets real ones run. The mirror panel, the quest point counter and the battle's
 * counter are built inside the tests that need them.
 */
#include "menu/cards/currency/test/CurrencyTesting.h"

#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"

#include <utility>

namespace VT::MainMenu::Testing {
namespace {

using DataContainers::PriceType;

struct CurrencyPanelsTest : CurrencyFixture {
    static std::string Shown(const FakeCurrencyPanelView& counter) { return counter.Text()->text(); }
    static bool Punching(const FakeCurrencyPanelView& counter) {
        // True while a tween targets the icon's transform, which is how the tests notice the punch
        // without measuring its scale.
        return Engine::Tweens::IsTweening(counter._iconTransform.Get());
    }
};

TEST_F(CurrencyPanelsTest, TheCounterShowsTheOldValueAndTicksOnlyUpwardPunchingItsIconAtEveryLanding) {
    FakeCoinsPanelView& coins = Coins();
    EXPECT_FALSE(coins.IsShowing()) << "hidden until shown";
    coins.Show(900);
    EXPECT_TRUE(coins.IsShowing());
    EXPECT_EQ(Shown(coins), "900");
    // Show forgets the ticks before it: a landing is written when above the last one since the show (none: 0).
    for (const auto& [landing, shown] : {std::pair{-1, "900"}, std::pair{0, "900"}, std::pair{1, "1"}}) {
        // The first argument is the value the coin brings, not a number of coins. -1 and 0 are not
        // above the starting 0, so "900" stays; 1 is above it and replaces 900 although it is
        // lower.
        Flight().OnCoinFlyEnded(landing, 1);
        EXPECT_EQ(Shown(coins), shown) << landing;
    }
    Flight().OnCoinFlyEnded(950, 1);
    EXPECT_EQ(Shown(coins), "950");
    EXPECT_TRUE(Punching(coins));
    // The punch must have run out here, or the check after the next landing would pass on this
    // one's tween.
    Seconds(0.3);
    EXPECT_FALSE(Punching(coins));
    EXPECT_EQ(coins._iconTransform->localScale(), Engine::Vector3(1, 1, 1)) << "the icon's scale is restored";
    // 940 is compared with the 950 of the landing before it, not with the 900 the counter was
    // shown with.
    Flight().OnCoinFlyEnded(940, 2);
    EXPECT_EQ(Shown(coins), "950") << "a value not above the last shown is not written";
    EXPECT_TRUE(Punching(coins)) << "but the icon still punches";

    // A second flight while showing continues from the value shown.
    coins.Show(900);
    EXPECT_EQ(Shown(coins), "950");
    // While the counter is visible even the show without a value keeps 950 and does not jump to
    // the balance of 1000.
    coins.Show();
    EXPECT_EQ(Shown(coins), "950");
    // With true the counter counts as hidden at once, without a frame in between.
    coins.Hide(true);
    EXPECT_FALSE(coins.IsShowing());
    Flight().OnCoinFlyEnded(990, 3);
    EXPECT_EQ(Shown(coins), "950") << "a landing on the hidden counter changes nothing";
    coins.Show();
    EXPECT_EQ(Shown(coins), "1000") << "the argument-less show starts from the balance";
    Gems().Show();
    EXPECT_EQ(Shown(Gems()), "50");
}

TEST_F(CurrencyPanelsTest, TheCounterHidesOnTheFirstFrameMoreThanASecondAfterTheLastMessage) {
    // Quarter-second frames land exactly on the edge.
    for (const auto& [frames, showing] : {std::pair{3, true}, std::pair{4, true}, std::pair{5, false}}) {
        // Four frames make exactly 1.0 s, which is not yet more than a second, so the counter
        // still shows; the fifth makes 1.25 s and hides it.
        Coins().Show(10);
        Frames(frames, 0.25);
        EXPECT_EQ(Coins().IsShowing(), showing) << frames * 0.25 << " s after the show";
        Coins().Hide(true);

        // The landing comes 0.5 s after the show and restarts the delay: with four more frames the
        // counter is 1.5 s past its show and still visible.
        Coins().Show(10);
        Frames(2, 0.25);
        Flight().OnCoinFlyEnded(20, 1);
        Frames(frames, 0.25);
        EXPECT_EQ(Coins().IsShowing(), showing) << frames * 0.25 << " s after a landing";
        Coins().Hide(true);
    }
}

TEST_F(CurrencyPanelsTest, ForceWaitHoldsTheCounterAndItsReleaseGivesOneMoreFullDelay) {
    Coins().Show(10);
    Coins().ForceWait();
    // Five seconds, far past the one-second delay, so only the forced wait can be keeping the
    // counter up.
    Frames(20, 0.25);
    EXPECT_TRUE(Coins().IsShowing());
    Coins().ForceWaitOff();
    // The time spent waiting does not count: the release starts a whole second, which the fourth
    // frame reaches and the fifth exceeds.
    Frames(4, 0.25);
    EXPECT_TRUE(Coins().IsShowing());
    Frames(1, 0.25);
    EXPECT_FALSE(Coins().IsShowing());

    Coins().Show(10);
    Coins().Hide(false);
    // Clicks pass through from the moment of the hide, while the alpha is still on its way down.
    EXPECT_FALSE(Coins().Group()->blocksRaycasts());
    Frames(2, 0.25);
    EXPECT_GT(Coins().Group()->alpha(), 0.0F) << "fading over a second";
    EXPECT_LT(Coins().Group()->alpha(), 1.0F);
}

// The first flight runs from 1000 to 1030 in ten coins, the second brings 5 more in a single coin.
// Once that coin has written 1035, the first flight's remaining landings, at most 1030, are not
// above it and leave the label alone.
TEST_F(CurrencyPanelsTest, TwoFlightsOfOneCurrencyShareTheCounterWhichEndsOnTheHighestValue) {
    Coins().Show(1000);
    Flight().Animate(Flight().CreateAnimation({0, 0}, Currency(PriceType::Gold, 10), 1000, 30), false);
    Seconds(0.3);
    // One coin that lands before most of the first flight's.
    Flight().Animate(Flight().CreateAnimation({0, 0}, Currency(PriceType::Gold, 1), 1030, 5), false);
    Seconds(2);
    EXPECT_EQ(Shown(Coins()), "1035");
}

TEST_F(CurrencyPanelsTest, TheQuestPointCounterStopsAtItsTargetAndItsBarAtFull) {
    auto& object = Engine::CreateUIObject("Tokens");
    auto* tokens = object.AddComponent<FakeTokensPanelView>();
    // The component is created in code here, so the references it works on are filled in by hand.
    tokens->_text = Engine::CreateUIChild(object, "Text").AddComponent<Engine::Text>();
    tokens->_progressFillImage = Engine::CreateUIChild(object, "Bar").AddComponent<Engine::Image>();
    tokens->_normalFillSprite = Engine::Sprite::Create("Normal", {10, 10});
    tokens->_fullFillSprite = Engine::Sprite::Create("Full", {10, 10});
    tokens->TargetAmount = 10;
    Frames(1);
    // 4 of a target of 10 fills the bar to 0.4, which keeps the normal sprite.
    tokens->Show(4);
    EXPECT_EQ(tokens->Text()->text(), "4");
    EXPECT_FLOAT_EQ(tokens->_progressFillImage->fillAmount(), 0.4F);
    EXPECT_EQ(tokens->_progressFillImage->sprite(), tokens->_normalFillSprite);
    // 12 is beyond the target, so the label stops at 10. The label is right at once, whereas the
    // bar and its sprite are checked only after time has passed.
    Flight().QuestPointFlyEnded.Invoke(12, 1);
    EXPECT_EQ(tokens->Text()->text(), "10");
    Seconds(1.1);
    EXPECT_FLOAT_EQ(tokens->_progressFillImage->fillAmount(), 1.0F);
    EXPECT_EQ(tokens->_progressFillImage->sprite(), tokens->_fullFillSprite);
}

TEST_F(CurrencyPanelsTest, TheMirrorFollowsTheBalancesIntoItsLabelsAndPushesZeroWhenDestroyed) {
    auto& object = Engine::CreateUIObject("CoinsPanel");
    auto* mirror = object.AddComponent<CoinsPanel>();
    auto* view = object.AddComponent<CoinsPanelView>();
    view->_monetText = Engine::CreateUIChild(object, "Gold").AddComponent<Engine::Text>();
    view->_gemsText = Engine::CreateUIChild(object, "Gems").AddComponent<Engine::Text>();
    Frames(2);
    EXPECT_EQ(view->_monetText->text(), "1000");
    EXPECT_EQ(view->_gemsText->text(), "50");
    int sets = 0;
    // Subscribed after the first balance has arrived, so only the change to 1200 is counted.
    mirror->OnMonetCountChanged += [&sets](int) { ++sets; };
    Balance(1200, 50);
    EXPECT_EQ(view->_monetText->text(), "1200");
    EXPECT_EQ(sets, 1);

    Engine::GameObject::Create("Second").AddComponent<CoinsPanel>();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Duplicate instance of CoinsPanel singleton!"));
    EXPECT_EQ(CoinsPanel::Instance(), mirror);
    // Only the mirror component is destroyed. The view and its labels sit on objects that remain,
    // so they can still be read afterwards.
    Engine::Object::DestroyImmediate(mirror);
    EXPECT_EQ(view->_monetText->text(), "0");
    EXPECT_EQ(view->_gemsText->text(), "0");
}

TEST_F(CurrencyPanelsTest, ASecondCounterOfAKindIsLoggedAndTheBattlesOwnGoesAway) {
    Engine::GameObject::Create("Extra").AddComponent<FakeCoinsPanelView>();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Singleton duplication! Extra"));
    // The first counter stays the instance; the newcomer does not take its place.
    EXPECT_NE(FakeCoinsPanelView::Instance()->gameObject().name(), "Extra");

    AddBattleCurrencyFlight();
    FakeEndBattleCoinsPanelView* battle = FakeEndBattleCoinsPanelView::Instance();
    ASSERT_NE(battle, nullptr);
    // A Ref is held because the object is expected to go away: it then reads as null, where a
    // plain pointer would dangle.
    Engine::Ref<Engine::GameObject> extra = &Engine::GameObject::Create("BattleExtra");
    extra->AddComponent<FakeEndBattleCoinsPanelView>();
    Frames(1);
    EXPECT_FALSE(extra.Get()) << "a second battle counter destroys its object";
    EXPECT_EQ(FakeEndBattleCoinsPanelView::Instance(), battle);

    // The battle's counter counts its own gold, fed by the battle's flight.
    battle->Monet = 70;
    // The start value is the battle's own 70, not the player's balance of 1000.
    battle->Show();
    EXPECT_EQ(battle->Text()->text(), "70");
    BuyCurrencyAnimation::BattleInstance()->OnCoinFlyEnded(80, 1);
    EXPECT_EQ(battle->Text()->text(), "80");
    EXPECT_EQ(Shown(Coins()), "") << "the menu's counter is not fed by the battle";
}

// The lookup goes by currency and answers null where there is no counter, so a caller has to check
// the result before using it.
TEST_F(CurrencyPanelsTest, EachCurrencyFindsItsOwnCounterAndOnlyGoldAndGemsHaveOne) {
    const std::pair<PriceType, FakeCurrencyPanelView*> cases[] = {
        {PriceType::Gem, &Gems()},   {PriceType::Gold, &Coins()},      {PriceType::USD, nullptr},
        {PriceType::FREE, nullptr}, {PriceType::QuestPoint, nullptr},
    };
    for (const auto& [currency, counter] : cases) {
        EXPECT_EQ(FakeCurrencyPanelView::For(currency), counter) << static_cast<int>(currency);
    }
    FakeCurrencyPanelView::For(PriceType::Gold)->ShowFrom(900);
    EXPECT_EQ(Shown(Coins()), "900");
    EXPECT_FALSE(Gems().IsShowing()) << "the other currency's counter stays hidden";

    // Gems() dereferences its instance unchecked, so from here on the gem counter is asked for
    // only through For, which can answer null.
    Engine::Object::DestroyImmediate(&Gems().gameObject());
    EXPECT_EQ(FakeCurrencyPanelView::For(PriceType::Gem), nullptr) << "a destroyed counter is not found";
    EXPECT_EQ(FakeCurrencyPanelView::For(PriceType::Gold), &Coins());
}

} // namespace
} // namespace VT::MainMenu::Testing
