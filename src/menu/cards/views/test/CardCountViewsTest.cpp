/*
 * Tests how a card's copy count is drawn as text and a fill bar, and how that bar animates when a
 * reward adds copies. Both fixtures build one item whose components share an ItemDataView: Own
 * writes the profile, SetData picks the card, and the views show the two combined. CardCountView
 * is checked as a live view that follows the profile while it is bound. CardFillingAnimation is
 * prepared by Initialize, which settles the start and end counts, and is then run by PlayAnimation
 * plus frames or finished by Skip. Its tween flashes, sounds and events are recorded so that they
 * can be counted.
 */
#include "menu/cards/views/CardCountViews.h"
#include "menu/cards/views/test/CardViewsTesting.h"

#include "app/TweenController.h"
#include "app/audio/AudioEvent.h"
#include "app/audio/UISound.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "profile/model/CardModels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VT::CardViewsTesting {
namespace {

using namespace MainMenuClasses::View::BaseItemClasses;

// 1/8 and 3/8 are exact in binary, so they are true halves at two decimals: 12.5 goes down to 12
// and 37.5 goes up to 38. A count past the need clamps to 1, a negative one to 0, and a need of
// zero gives 0 rather than a division by zero.
TEST(CardCountFillTest, TheFillKeepsTwoDecimalsRoundingHalvesToEven) {
    struct Case {
        int count, needed;
        float fill;
    };
    for (const Case& c : {Case{1, 3, 0.33F}, Case{2, 3, 0.67F}, Case{1, 8, 0.12F}, Case{3, 8, 0.38F}, Case{1, 2, 0.5F},
                          Case{5, 4, 1.0F}, Case{-1, 2, 0.0F}, Case{0, 0, 0.0F}}) {
        EXPECT_FLOAT_EQ(CountFill(c.count, c.needed), c.fill) << c.count << "/" << c.needed;
    }
}

// Members initialise in declaration order, so item has to stay above the components added to it.
// The constructor hands over the references and subscribes the counters before it runs the first
// frame.
struct CardCountViewTest : CardViewsFixture {
    Engine::GameObject& item = Engine::CreateUIObject("Item");
    ItemDataView* view = item.AddComponent<ItemDataView>();
    CardBinder* binder = item.AddComponent<CardBinder>();
    CardCountView* count = item.AddComponent<CardCountView>();
    Engine::Image* fill = Engine::CreateUIObject("Fill").AddComponent<Engine::Image>();
    Engine::Text* text = Engine::CreateUIObject("Count").AddComponent<Engine::Text>();
    int ready = 0;
    int notReady = 0;

    CardCountViewTest() {
        count->_fillImage = fill;
        count->_countText = text;
        count->_resources = resources;
        count->OnReadyForUpgrade() += [this] { ++ready; };
        count->OnNonReadyForUpgrade() += [this] { ++notReady; };
        Frames(1);
    }
    std::string FillName() const { return fill->sprite() ? fill->sprite()->name() : "none"; }
};

TEST_F(CardCountViewTest, CopiesAgainstTheNextLevelAndTheMaximumsLimit) {
    struct Case {
        int copies, level;
        std::string text;
        float fill;
        bool ready;
    };
    // Level 1 needs 2 copies; level 3 is the maximum, where 5 more may be held.
    for (const Case& c :
         {Case{3, 0, "3/2", 1.0F, true}, Case{2, 0, "2/2", 1.0F, true}, Case{1, 0, "1/2", 0.5F, false},
          Case{5, 3, "5/5", 1.0F, false}, Case{6, 3, "6/5", 1.0F, false}, Case{9, 2, "9/10", 0.9F, false}}) {
        Own({{"fire", c.copies, c.level}});
        // The previous case left fire bound, so going through ice first makes every case a real
        // change of card.
        view->SetData(Card("ice"));
        view->SetData(Card("fire"));
        EXPECT_EQ(text->text(), c.text);
        EXPECT_FLOAT_EQ(fill->fillAmount(), c.fill) << c.text;
        EXPECT_EQ(count->IsReadyForUpgrade(), c.ready) << c.text;
        EXPECT_EQ(count->IsMaxLevel(), c.level == 3) << c.text;
        EXPECT_EQ(FillName(), c.ready ? "ready fill" : "common fill") << c.text;
        // The handlers have been counting since the fixture was built, so only the difference from
        // here isolates the two SetBind calls.
        const int readyBefore = ready;
        const int notReadyBefore = notReady;
        // Binding a view that is already bound still redraws it, and each redraw announces the
        // state again; hence 2 announcements of one kind and 0 of the other.
        count->SetBind(true);
        count->SetBind(true);
        EXPECT_EQ(ready - readyBefore, c.ready ? 2 : 0) << "announced on every redraw: " << c.text;
        EXPECT_EQ(notReady - notReadyBefore, c.ready ? 0 : 2) << c.text;
    }
}

TEST_F(CardCountViewTest, ACardNotOwnedCountsNoneAgainstLevelOne) {
    Own({});
    view->SetData(Card("ice"));
    view->SetData(Card("fire"));
    EXPECT_EQ(text->text(), "0/2");
    EXPECT_FALSE(count->IsReadyForUpgrade());
    // SetData is not called again: the view has to notice by itself that the card now exists in
    // the profile.
    Own({{"fire", 4, 0}});
    EXPECT_EQ(text->text(), "4/2") << "the card's arrival is followed";
    EXPECT_TRUE(count->IsReadyForUpgrade());
}

// While unbound, two profile changes pass without touching the text. SetCount still writes, and it
// pairs the given 7 with the need of 4 for the profile's current level 1. Binding again drops that
// written 7 and shows the profile's own 5.
TEST_F(CardCountViewTest, AnUnboundCountKeepsItsTextAndJumpsToTheLatestWhenBoundAgain) {
    Own({{"fire", 1, 0}});
    view->SetData(Card("fire"));
    count->SetBind(false);
    Own({{"fire", 2, 0}});
    Own({{"fire", 5, 1}});
    EXPECT_EQ(text->text(), "1/2");
    count->SetCount(7, "fire");
    EXPECT_EQ(text->text(), "7/4") << "a written count uses the local card's next level";
    count->SetBind(true);
    EXPECT_EQ(text->text(), "5/4");
}

TEST_F(CardCountViewTest, DestroyedItLetsGoOfTheOwnedCard) {
    Own({{"fire", 1, 0}});
    view->SetData(Card("fire"));
    const auto model = profile->GetCard("fire");
    // Without this check the empty handler lists below would also pass for a view that had not
    // subscribed at all.
    ASSERT_FALSE(model->Count().VtHandlers().empty());
    Engine::Object::DestroyImmediate(count);
    EXPECT_TRUE(model->Count().VtHandlers().empty());
    EXPECT_TRUE(model->Level().VtHandlers().empty());
    EXPECT_EQ(view->ItemDataObservation().GetSubsribers()->size(), 1U) << "only the binder is left";
}

// The tween entries and the sound are set up before the filling component is added, and its
// references are assigned before the first frame.
struct CardFillingAnimationTest : CardViewsFixture {
    static constexpr const char* SoundPath = "event:/UI/count_cards";
    Engine::GameObject& item = Engine::CreateUIObject("Reward");
    ItemDataView* view = item.AddComponent<ItemDataView>();
    TweenController* tweens = item.AddComponent<TweenController>();
    CardFillingAnimation* filling = nullptr;
    Engine::Image* fill = Engine::CreateUIObject("Fill").AddComponent<Engine::Image>();
    Engine::Text* label = Engine::CreateUIObject("Label").AddComponent<Engine::Text>();
    Engine::Text* coins = Engine::CreateUIObject("Coins").AddComponent<Engine::Text>();
    std::map<std::string, int> played;
    std::vector<std::string> events;

    CardFillingAnimationTest() {
        // The audio system is static, so records from an earlier test would otherwise be added to
        // Sounds(); the destructor resets it again for the tests that follow.
        Engine::AudioSystem::Reset();
        Engine::AudioSystem::RegisterEvent({.path = SoundPath, .length = 0.1F});
        Engine::GameObject& sounds = Engine::GameObject::Create("Sounds");
        sounds.AddComponent<UISound>()->_audioEvents.push_back(
            {CardFillingAnimation::CountSound, AudioEvent(SoundPath)});
        for (const char* id :
             {CardFillingAnimation::ShowReadyToUpgradeArrow, CardFillingAnimation::PlayFillingImageFlashScale,
              CardFillingAnimation::PlayFillingImageFlashFade}) {
            auto& animation = tweens->Add(id);
            animation.m_Type = TweenControllerClasses::TweenAnimationType::FloatChanging;
            animation.m_FloatTargetValue = 1.0F;
            // Intermediate tween values add 0 and only the target value 1.0 adds 1, so the map
            // counts tweens that reached their end rather than ones that merely started.
            animation.m_FloatEvent.AddListener(
                [this, name = std::string(id)](float value) { played[name] += value == 1.0F ? 1 : 0; });
        }
        filling = item.AddComponent<CardFillingAnimation>();
        filling->_cardCountLabelFormat = "{0}/{1}";
        filling->_coinAmountLabelFormat = "+{0}";
        filling->_countLabel = label;
        filling->_coinLabel = coins;
        filling->_fillImage = fill;
        filling->_rarityResources = resources;
        filling->_onCardReadyToUpgrade += [this] { events.push_back("ready"); };
        filling->_onCardReadyToUpgradeSkipped += [this] { events.push_back("ready skipped"); };
        filling->_onNewCard += [this] { events.push_back("new"); };
        filling->_onNewCardSkipped += [this] { events.push_back("new skipped"); };
        Frames(1);
    }
    ~CardFillingAnimationTest() override { Engine::AudioSystem::Reset(); }
    static int Sounds() { return Engine::AudioSystem::Recorder().Count(Engine::AudioRecord::Kind::OneShot, SoundPath); }
};

// 5 owned copies plus 7 make 12 against a need of 10. The bar is full from step 10 on, yet steps
// 11 and 12 must not flash it again, while the sound plays for all 7 steps.
TEST_F(CardFillingAnimationTest, FillingPastFullFlashesOnceAndCountsEveryStep) {
    Own({{"fire", 5, 2}});
    view->SetData(Card("fire"));
    filling->Initialize(7, false);
    EXPECT_EQ(label->text(), "5/10");
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.5F);
    EXPECT_EQ(played[CardFillingAnimation::ShowReadyToUpgradeArrow], 0);
    // Initialize only starts the arrow tween; its final value arrives with a frame, which is why
    // the count is still 0 just above.
    Frames(1);
    EXPECT_EQ(played[CardFillingAnimation::ShowReadyToUpgradeArrow], 1) << "12 of 10 will be ready: shown at once";

    filling->PlayAnimation();
    Frames(30);
    EXPECT_EQ(label->text(), "12/10");
    EXPECT_FLOAT_EQ(fill->fillAmount(), 1.0F);
    EXPECT_EQ(fill->sprite()->name(), "ready fill");
    EXPECT_EQ(played[CardFillingAnimation::PlayFillingImageFlashScale], 1);
    EXPECT_EQ(played[CardFillingAnimation::PlayFillingImageFlashFade], 1);
    EXPECT_EQ(Sounds(), 7) << "one count sound per step from 6 to 12";
    EXPECT_EQ(events, (std::vector<std::string>{"ready"}));
    EXPECT_EQ(coins->text(), "") << "no surplus";
}

TEST_F(CardFillingAnimationTest, ASurplusOverTheCapIsShownAsCoinsAndTheBarStopsAtTheCap) {
    // At level 2 the card may hold 15 more copies: 3 of 18 are surplus, 10 gold each.
    Own({{"fire", 10, 2}});
    view->SetData(Card("fire"));
    filling->Initialize(8, false);
    EXPECT_EQ(coins->text(), "+30");
    EXPECT_EQ(filling->To(), 15);
    // Skipping without having played lands on the end count and raises the skipped variant of the
    // ready event in place of the normal one.
    filling->Skip();
    EXPECT_EQ(label->text(), "15/10");
    EXPECT_EQ(events, (std::vector<std::string>{"ready skipped"}));
    Frames(1);
    EXPECT_GE(played[CardFillingAnimation::ShowReadyToUpgradeArrow], 1);

    // Cleared by hand so that the earlier +30 cannot be mistaken for a result of the next call,
    // where 10 plus 5 is exactly 15.
    coins->setText("");
    filling->Initialize(5, false);
    EXPECT_EQ(coins->text(), "") << "exactly the cap is no surplus";
    EXPECT_EQ(filling->To(), 15);
}

// The second argument of Initialize tells whether the profile already includes the reward. If it
// does, the reward is taken off first: 2 owned minus 2 leaves 0, so the card is new, while 3 minus
// 2 leaves 1. A card above level 0 is not new even when the subtraction gives 0.
TEST_F(CardFillingAnimationTest, AFirstCardAlreadyInTheProfileCountsAsNew) {
    struct Case {
        int owned, level, reward;
        bool updated, isNew;
    };
    for (const Case& c : {Case{2, 0, 2, true, true}, Case{3, 0, 2, true, false}, Case{2, 1, 2, true, false},
                          Case{2, 0, 2, false, false}}) {
        Own({{"fire", c.owned, c.level}});
        view->SetData(Card("fire"));
        filling->Initialize(c.reward, c.updated);
        EXPECT_EQ(filling->IsNew(), c.isNew) << c.owned << " " << c.level << " " << c.updated;
    }
    Own({});
    filling->Initialize(2, false);
    EXPECT_TRUE(filling->IsNew()) << "not owned at all";
    EXPECT_EQ(filling->From(), 0);
    events.clear();
    // 0 plus 2 copies meets the level 1 need of 2, so a new card can be ready as well; the ready
    // event comes before the new one.
    filling->Skip();
    EXPECT_EQ(events, (std::vector<std::string>{"ready skipped", "new skipped"}));
}

TEST_F(CardFillingAnimationTest, TheFullFlashIsForABarThatStartsAtMostFull) {
    filling->_fullSprite = Sprite("full");
    // 10 of 10 starts full and still flashes; 11 of 10 starts past it and does not.
    for (auto [copies, flashes] : {std::pair{9, 1}, std::pair{10, 1}, std::pair{11, 0}}) {
        Own({{"fire", copies, 2}});
        view->SetData(Card("fire"));
        // The map accumulates over the loop, so it is emptied for each start count; a missing key
        // then reads as 0.
        played.clear();
        filling->Initialize(2, false);
        filling->PlayAnimation();
        Frames(30);
        EXPECT_EQ(played[CardFillingAnimation::PlayFillingImageFlashScale], flashes) << copies;
        EXPECT_EQ(fill->sprite()->name(), "ready fill") << "below the maximum the full sprite is not used";
    }
}

TEST_F(CardFillingAnimationTest, OnTheMaximumLevelAFullBarTakesTheFullSpriteAndIsNeverReady) {
    filling->_fullSprite = Sprite("full");
    // At the top level 5 more copies fit: 2 of the reward are surplus.
    Own({{"fire", 3, 3}});
    view->SetData(Card("fire"));
    filling->Initialize(4, false);
    EXPECT_EQ(coins->text(), "+20");
    // The bar ends at 3 plus the 2 copies that fit, so 5 of 5. Being full here selects the full
    // sprite, and not even the skipped ready event is raised.
    filling->Skip();
    EXPECT_EQ(label->text(), "5/5");
    EXPECT_EQ(fill->sprite()->name(), "full");
    EXPECT_TRUE(events.empty()) << "no ready announcement on the maximum level";
}

} // namespace
} // namespace VT::CardViewsTesting
