/*
 * Plays the card purchase ceremony frame by frame and checks the counter of copies left, the owned
 * count, the sounds and the order of the steps. The fixture builds a window whose tween entries
 * write to an event log: "done:" when a float tween reaches its target, "fire:" when an invoked
 * entry runs. A test turns the count view's binding off, calls Init and then Play, and steps
 * frames until the finish callback raises the finished counter. The audio system and the template
 * registry outlive a single test, so the fixture's destructor cleans up both.
 */
#include "menu/cards/views/CardBuyAnimation.h"
#include "menu/cards/views/CardCountViews.h"
#include "menu/cards/views/test/CardViewsTesting.h"

#include "app/TweenController.h"
#include "app/audio/AudioEvent.h"
#include "app/audio/UISound.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/ObjectTemplates.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace VT::CardViewsTesting {
namespace {

using namespace MainMenuClasses::View::BaseItemClasses;
using TweenControllerClasses::TweenAnimationType;

TEST(CopiesArrivedTest, RoundsToTheNearestCopyHalvesToEven) {
    struct Case {
        float value, perView, copiesPerView;
        int arrived;
    };
    // The expected number is value / perView x copiesPerView, rounded. 0.5 goes down to 0 and 1.5
    // up to 2; 1 x 2.5 goes to 2 and 3 x 2.5 = 7.5 to 8. The cases 0.49 and 0.51 sit on either
    // side of a half.
    for (const Case& c :
         {Case{0.5F, 1.0F, 1.0F, 0}, Case{1.5F, 1.0F, 1.0F, 2}, Case{1.0F, 1.0F, 2.5F, 2}, Case{3.0F, 1.0F, 2.5F, 8},
          Case{0.49F, 1.0F, 1.0F, 0}, Case{0.51F, 1.0F, 1.0F, 1}, Case{2.0F, 1.0F, 2.0F, 4}}) {
        EXPECT_EQ(CopiesArrived(c.value, c.perView, c.copiesPerView), c.arrived)
            << c.value << " / " << c.perView << " x " << c.copiesPerView;
    }
}

struct CardBuyAnimationTest : CardViewsFixture {
    static constexpr const char* SoundPath = "event:/UI/count_cards";
    static constexpr const char* CopyTemplate = "Tests/BuyCopy";

    Engine::GameObject& window = Engine::CreateUIObject("BuyCardWindow");
    TweenController* tweens = window.AddComponent<TweenController>();
    CardBuyAnimation* ceremony = nullptr;
    Engine::RectTransform* card = nullptr;
    Engine::RectTransform* holder = nullptr;
    Engine::RectTransform* after = nullptr;
    Engine::RectTransform* close = nullptr;
    Engine::Text* counter = nullptr;
    // The card's count view, as the shop's card shows it.
    Engine::GameObject& item = Engine::CreateUIObject("Card");
    CardCountView* countView = nullptr;
    Engine::Text* owned = nullptr;

    std::vector<std::string> events;
    std::vector<std::string> counterTexts;
    std::vector<std::string> ownedTexts;
    std::vector<std::string> okSounds;
    int finished = 0;

    CardBuyAnimationTest() {
        // Sounds counts the shots recorded since this reset, so those of an earlier test must not
        // remain.
        Engine::AudioSystem::Reset();
        Engine::AudioSystem::RegisterEvent({.path = SoundPath, .length = 0.1F});
        Engine::GameObject::Create("Sounds").AddComponent<UISound>()->_audioEvents.push_back(
            {CardBuyAnimation::CountSound, AudioEvent(SoundPath)});
        // The smallest copy the tests need: an item view, and the canvas group whose alpha shows
        // whether the copy has landed.
        Engine::ObjectTemplates::Register(CopyTemplate, [](Engine::GameObject& root) {
            root.AddComponent<ItemDataView>();
            root.AddComponent<Engine::CanvasGroup>();
        });
        for (const char* id : {"ArrowMoving", "ScaleGlow1", "ShineGlow1", "ScaleGlow2", "ShineGlow2", "FadeBuyButton",
                               "CheckmarkDownscale", "CheckmarkUpscale", "ItemTitleFade", "PurchasedFade",
                               "PurchasedScale", "FadeCheckmark", "OkButtonDownscale", "OkButtonUpscale"}) {
            auto& entry = tweens->Add(id);
            entry.m_Type = TweenAnimationType::FloatChanging;
            entry.m_FloatTargetValue = 1.0F;
            entry.m_DurationValue = 0.1F;
            // The arrow loops without end and would write its event again on each pass.
            if (std::string(id) != "ArrowMoving") {
                entry.m_FloatEvent.AddListener([this, name = std::string(id)](float value) {
                    // The comparison is exact: an entry is logged when the tween delivers its
                    // target value itself, not one close to it.
                    if (value == 1.0F) {
                        events.push_back("done:" + name);
                    }
                });
            }
        }
        for (const char* id :
             {"HideArrow", "ShowArrow", "EffectGlow", "ShowCheckmark", "HideCheckmark", "ShowBuyButton"}) {
            auto& entry = tweens->Add(id);
            entry.m_Type = TweenAnimationType::Invoke;
            entry.m_BoundEvent.AddListener([this, name = std::string(id)] { events.push_back("fire:" + name); });
        }
        card = &Engine::RectOf(Engine::CreateUIChild(window, "Card"));
        // Away from the origin, so that a reset that brings the card home can be told from one
        // that merely zeroes its position.
        card->setAnchoredPosition({10.0F, 20.0F});
        holder = &Engine::RectOf(Engine::CreateUIChild(window, "Copies"));
        holder->gameObject().AddComponent<Engine::HorizontalLayoutGroup>();
        after = &Engine::RectOf(Engine::CreateUIChild(window, "AfterPurchase"));
        after->setAnchoredPosition({300.0F, 0.0F});
        close = &Engine::RectOf(Engine::CreateUIChild(window, "Close"));
        counter = Engine::CreateUIChild(window, "Counter").AddComponent<Engine::Text>();

        ceremony = window.AddComponent<CardBuyAnimation>();
        ceremony->_maxDuplicateCount = 5;
        ceremony->_itemBuyDuplicateCardViewTemplate = CopyTemplate;
        ceremony->_targetItem = card;
        ceremony->_duplicateTransform = holder;
        ceremony->_afterPurchaseTransform = after;
        ceremony->_closeButton = close;
        ceremony->_countText = counter;
        ceremony->_startInterval = 0.1F;
        ceremony->_moveDuration = 0.2F;
        ceremony->_scalingStartInterval = 0.05F;
        ceremony->_afterPurchaseMoveDuration = 0.2F;
        ceremony->_duplicateMovingDuration = 0.25F;
        ceremony->_scaleTargetDuration = 0.05F;
        ceremony->_onShowOkBtn.AddListener([this](std::string id) { okSounds.push_back(std::move(id)); });
        ceremony->AddOnAnimationFinish([this] { ++finished; });

        // The item view comes first, since CardBinder looks for it in Awake.
        item.AddComponent<ItemDataView>();
        item.AddComponent<CardBinder>();
        countView = item.AddComponent<CardCountView>();
        owned = Engine::CreateUIObject("Owned").AddComponent<Engine::Text>();
        countView->_countText = owned;
        // Three owned copies are the base of the expected owned texts: a purchase of 4 ends at 7.
        Own({{"fire", 3, 0}});
        item.GetComponent<ItemDataView>()->SetData(Card("fire"));
        Frames(1);
    }
    ~CardBuyAnimationTest() override {
        Engine::ObjectTemplates::Unregister(CopyTemplate);
        Engine::AudioSystem::Reset();
    }

    static int Sounds() { return Engine::AudioSystem::Recorder().Count(Engine::AudioRecord::Kind::OneShot, SoundPath); }
    static void Record(std::vector<std::string>& list, const std::string& text) {
        // Repeats in a row are dropped: x4, x4, x3 is kept as x4, x3.
        if (list.empty() || list.back() != text) {
            list.push_back(text);
        }
    }
    // Frames until the ceremony finishes (or the limit), noting each new text of the counters.
    void Run(int limit = 200) {
        // No frame runs unless finished is 0, so a test that plays more than once must clear it in
        // between.
        for (int i = 0; i < limit && finished == 0; ++i) {
            Frames(1);
            Record(counterTexts, counter->text());
            Record(ownedTexts, owned->text());
        }
    }
    void Purchase(int copies) {
        countView->SetBind(false);
        ceremony->Init(copies, Card("fire"), countView);
        // Init has already written the full count; noting it here keeps it even if the first frame
        // changes the text.
        Record(counterTexts, counter->text());
        ceremony->Play();
        Run();
    }
    std::size_t At(const std::string& event) const {
        // The position of the first match. A missing event gives events.size(), so a result below
        // the size means that it happened, and one equal to the size that it did not.
        return static_cast<std::size_t>(std::find(events.begin(), events.end(), event) - events.begin());
    }
    bool ArrowLoops() {
        for (const auto& entry : tweens->m_Animations) {
            if (entry.Id == "ArrowMoving") {
                const auto& tween = entry.Tweener->RunnedTweener();
                // A loop count of -1 means endless. An entry without an active tween gives false.
                return tween && tween->IsActive() && tween->loops() == -1;
            }
        }
        return false;
    }
};

TEST_F(CardBuyAnimationTest, TheCeremonyRunsItsStepsInOrderAndCountsEveryCopy) {
    EXPECT_TRUE(ArrowLoops()) << "the arrow loops from the start";
    countView->SetBind(false);
    // Ten copies over at most five views make two copies per view, hence the five sounds expected
    // below.
    ceremony->Init(10, Card("fire"), countView);
    // Collected up front, so that the alphas can be read in the very frame in which the card
    // leaves home.
    std::vector<Engine::CanvasGroup*> copies;
    for (int i = 0; i < holder->childCount(); ++i) {
        copies.push_back(holder->GetChild(i)->gameObject().GetComponent<Engine::CanvasGroup>());
    }
    Record(counterTexts, counter->text());
    ceremony->Play();
    const Engine::Vector3 home = card->position();
    bool left = false;
    for (int i = 0; i < 200 && finished == 0; ++i) {
        Frames(1);
        Record(counterTexts, counter->text());
        Record(ownedTexts, owned->text());
        // The small distance absorbs rounding, and the flag makes the check run once, at the first
        // frame away from home.
        if (!left && Engine::Vector3::Distance(card->position(), home) > 0.001F) {
            left = true;
            for (Engine::CanvasGroup* copy : copies) {
                EXPECT_FLOAT_EQ(copy->alpha(), 0.0F) << "the card moves aside once every copy has landed";
            }
        }
    }
    EXPECT_TRUE(left);

    ASSERT_EQ(finished, 1);
    EXPECT_EQ(Sounds(), 5) << "one sound per copy view";
    EXPECT_EQ(okSounds, std::vector<std::string>{"shop_buy_common_ok"});
    // The counter drops from all ten to none; the owned count rises from 3 to 13.
    ASSERT_FALSE(counterTexts.empty());
    EXPECT_EQ(counterTexts.front(), "x10");
    EXPECT_EQ(counterTexts.back(), "x0");
    for (std::size_t i = 1; i < counterTexts.size(); ++i) {
        // The fall can be strict because Record has dropped repeats; substr(1) cuts off the
        // leading x.
        EXPECT_LT(std::stoi(counterTexts[i].substr(1)), std::stoi(counterTexts[i - 1].substr(1))) << counterTexts[i];
    }
    EXPECT_EQ(ownedTexts.back(), "13/2");
    EXPECT_FALSE(counter->gameObject().activeSelf());
    EXPECT_LT(Engine::Vector3::Distance(card->position(), after->position()), 0.01F);
    EXPECT_FALSE(holder->gameObject().GetComponent<Engine::HorizontalLayoutGroup>()->enabled());

    // The checkmark, the purchased text and the glows start together; the copies wait for the glows; the OK
    // button comes after the card moved aside.
    EXPECT_LT(At("fire:HideArrow"), At("done:FadeBuyButton"));
    EXPECT_LT(At("fire:EffectGlow"), At("done:ScaleGlow1"));
    EXPECT_LT(At("done:FadeBuyButton"), At("fire:ShowCheckmark"));
    EXPECT_LT(At("fire:ShowCheckmark"), At("done:CheckmarkDownscale"));
    EXPECT_LT(At("done:CheckmarkDownscale"), At("done:CheckmarkUpscale"));
    EXPECT_LT(At("done:ItemTitleFade"), At("done:PurchasedFade"));
    EXPECT_LT(At("done:PurchasedFade"), At("done:PurchasedScale"));
    EXPECT_LT(At("done:ShineGlow1"), At("done:ScaleGlow2"));
    EXPECT_LT(At("done:ShineGlow2"), At("done:FadeCheckmark"));
    EXPECT_LT(At("done:FadeCheckmark"), At("fire:HideCheckmark"));
    EXPECT_LT(At("fire:HideCheckmark"), At("done:OkButtonDownscale"));
    EXPECT_LT(At("done:OkButtonDownscale"), At("done:OkButtonUpscale"));
    // Compared with the size and not with another event: this shows that the last step took place
    // at all.
    EXPECT_LT(At("done:OkButtonUpscale"), events.size());
}

TEST_F(CardBuyAnimationTest, AtMostTheMaximumOfCopiesFlyWhileTheCountersRunOverAll) {
    struct Case {
        int copies;
        std::size_t views;
        std::string first, ownedLast;
    };
    // With 6 copies there are 5 views, yet the counter starts at x6 and the owned count ends at 3
    // + 6 = 9. Both 0 and -2 give no views, x0 and an unchanged 3/2. The base stays at 3 owned
    // copies, so the cases do not add up.
    for (const Case& c : {Case{4, 4, "x4", "7/2"}, Case{5, 5, "x5", "8/2"}, Case{6, 5, "x6", "9/2"},
                          Case{0, 0, "x0", "3/2"}, Case{-2, 0, "x0", "3/2"}}) {
        ceremony->ResetWindow();
        Frames(1);
        countView->SetBind(true);
        counterTexts.clear();
        ownedTexts.clear();
        finished = 0;
        // The recorder runs on through the cases, so their sounds are counted as a difference.
        const int soundsBefore = Sounds();
        countView->SetBind(false);
        ceremony->Init(c.copies, Card("fire"), countView);
        EXPECT_EQ(ceremony->DuplicateViewCount(), c.views) << c.copies;
        EXPECT_EQ(static_cast<std::size_t>(holder->childCount()), c.views) << c.copies;
        EXPECT_EQ(counter->text(), c.first) << "never below 0: " << c.copies;
        Record(counterTexts, counter->text());
        ceremony->Play();
        Run();
        EXPECT_EQ(finished, 1) << "the ceremony ends also without copies: " << c.copies;
        EXPECT_EQ(Sounds() - soundsBefore, static_cast<int>(c.views)) << c.copies;
        EXPECT_EQ(counterTexts.back(), "x0") << c.copies;
        EXPECT_EQ(owned->text(), c.ownedLast) << c.copies;
    }
}

TEST_F(CardBuyAnimationTest, TheCopiesLeftRoundHalvesToEvenOverTheCountTime) {
    // Five copies over two views: the count runs 1 s, 2.5 copies per half second. Frames of 1/8 s read it at
    // 0.625, 1.25, 1.875, 2.5, 3.125, ... copies: the half at 2.5 rounds to 2.
    ceremony->_maxDuplicateCount = 2;
    ceremony->_duplicateMovingDuration = 0.5F;
    countView->SetBind(false);
    ceremony->Init(5, Card("fire"), countView);
    ceremony->Play();
    std::vector<std::string> left;
    std::vector<std::string> had;
    for (int i = 0; i < 400 && finished == 0; ++i) {
        // 1/8 is exact in binary, so the fourth frame can read the half at 2.5 itself; an inexact
        // step could land beside it and round the other way.
        Frames(1, 0.125);
        // Starts at the first text other than x5 and from then on keeps every frame, repeats
        // included, since the timing of the changes is what is tested.
        if (counter->text() != "x5" || !left.empty()) {
            left.push_back(counter->text());
            had.push_back(owned->text());
        }
    }
    ASSERT_EQ(finished, 1);
    // The ranges below read eight entries, so a shorter list must end the test here.
    ASSERT_GE(left.size(), 8U);
    EXPECT_EQ(std::vector<std::string>(left.begin(), left.begin() + 8),
              (std::vector<std::string>{"x4", "x4", "x3", "x3", "x2", "x1", "x1", "x0"}));
    // Both lists follow the same arrivals: 1, 1, 2, 2, 3, 4, 4 and 5 copies, subtracted from the
    // five bought and added to the three owned.
    EXPECT_EQ(std::vector<std::string>(had.begin(), had.begin() + 8),
              (std::vector<std::string>{"4/2", "4/2", "5/2", "5/2", "6/2", "7/2", "7/2", "8/2"}));
    EXPECT_EQ(left.back(), "x0");
    EXPECT_EQ(had.back(), "8/2");
}

TEST_F(CardBuyAnimationTest, WithoutACountTimeEveryCopyArrivesAtOnce) {
    // There is no time to count over, yet the four copies must still arrive in full: x0 left and 3
    // + 4 = 7 owned.
    ceremony->_duplicateMovingDuration = 0.0F;
    Purchase(4);
    ASSERT_EQ(finished, 1);
    EXPECT_EQ(counterTexts.back(), "x0");
    EXPECT_EQ(owned->text(), "7/2");
}

TEST_F(CardBuyAnimationTest, WithoutAProfileTheOwnedCountShowsOnlyTheCopiesArrived) {
    // Without a profile there is no owned count to start from, so the text ends at the 4 bought
    // instead of 7.
    Profile::Instance()->CurrentProfile(nullptr);
    Purchase(4);
    ASSERT_EQ(finished, 1);
    EXPECT_EQ(owned->text(), "4/2");
}

TEST_F(CardBuyAnimationTest, AResetMidWayStopsEveryTweenAndRestoresTheWindow) {
    // Reset while the glows pulse, and while the copies fly.
    for (const int soundsAtReset : {0, 2}) {
        finished = 0;
        okSounds.clear();
        countView->SetBind(false);
        ceremony->Init(4, Card("fire"), countView);
        const int soundsBefore = Sounds();
        ceremony->Play();
        Frames(1);
        // With 0 wanted this loop does not run and the reset comes one frame in; with 2 it stops
        // halfway through the four copies.
        for (int i = 0; i < 200 && Sounds() - soundsBefore < soundsAtReset; ++i) {
            Frames(1);
        }
        ASSERT_EQ(Sounds() - soundsBefore, soundsAtReset);
        // Cleared so that the events found below are those of the reset, not of the run before it.
        events.clear();
        ceremony->ResetWindow();
        Frames(1);
        EXPECT_EQ(holder->childCount(), 0) << soundsAtReset;
        EXPECT_EQ(ceremony->DuplicateViewCount(), 0U);
        EXPECT_TRUE(holder->gameObject().GetComponent<Engine::HorizontalLayoutGroup>()->enabled());
        EXPECT_TRUE(counter->gameObject().activeSelf());
        EXPECT_FALSE(close->gameObject().activeSelf());
        EXPECT_EQ(card->anchoredPosition(), Engine::Vector2(10.0F, 20.0F));
        EXPECT_EQ(card->localScale(), Engine::Vector3(1.0F, 1.0F, 1.0F));
        EXPECT_TRUE(ArrowLoops());
        for (const char* fired : {"fire:ShowArrow", "fire:HideCheckmark", "fire:ShowBuyButton"}) {
            EXPECT_LT(At(fired), events.size()) << fired;
        }
        const std::string ownedAtReset = owned->text();
        const std::string counterAtReset = counter->text();
        // From here on nothing may happen: 100 further frames give a tween or delayed call left
        // running the time to show itself.
        events.clear();
        Frames(100);
        EXPECT_EQ(Sounds() - soundsBefore, soundsAtReset) << "no copy flies after the reset";
        EXPECT_EQ(owned->text(), ownedAtReset);
        EXPECT_EQ(counter->text(), counterAtReset);
        EXPECT_EQ(finished, 0) << soundsAtReset;
        EXPECT_TRUE(okSounds.empty());
        EXPECT_EQ(At("done:FadeCheckmark"), events.size());
        EXPECT_EQ(card->anchoredPosition(), Engine::Vector2(10.0F, 20.0F)) << "the card stays home";
    }

    const int soundsBefore = Sounds();
    // The finished counter is still 0 from the last pass, as Run needs, and the single finish
    // below therefore belongs to this purchase.
    Purchase(2);
    EXPECT_EQ(finished, 1) << "the next purchase plays whole";
    EXPECT_EQ(Sounds() - soundsBefore, 2);
}

} // namespace
} // namespace VT::CardViewsTesting
