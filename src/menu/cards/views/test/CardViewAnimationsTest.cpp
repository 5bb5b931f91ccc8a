/*
 * Tests the views that animate cards: alpha fades, tile flights, the legendary loops, the upgrade
 * arrow, pulsing images and the hint loops. Most tests trigger a view through a handler, an event
 * or SetData, run a few frames, and then read the resulting transform, colour or tween. Time moves
 * only with those frames, so positions and alphas can be worked out in advance. Many cases deal
 * with interruption: a new request, a hidden tile or a destroyed component has to stop the running
 * animation and leave shared state, such as the alignment component, as it should be.
 */
#include "menu/cards/views/CardViewAnimations.h"
#include "menu/cards/views/test/CardViewsTesting.h"

#include "app/TweenController.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiChild.h"
#include "menu/cards/views/Alignment.h"
#include "menu/cards/views/CardCountViews.h"
#include "menu/cards/views/CompactCardViews.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace VT::CardViewsTesting {
namespace {

using namespace MainMenuClasses::View::BaseItemClasses;
using TweenControllerClasses::TweenAnimationType;

// Maps the sine from -1..1 to 0..1, so a sine of 0 gives 0.5. It reads the engine time when
// called, so it must be called after the frame whose result it is compared with and before the
// next one.
float Pulse(float speed) {
    return (std::sin(Engine::Time::time() * speed) + 1.0F) * 0.5F;
}

TEST(CardFadingViewTest, FadesToTheSettingsAndASetAlphaWinsOverARunningFade) {
    // The runtime comes before the objects, which are created inside it, and the manual clock
    // makes the frame steps below the sole source of time.
    Engine::Runtime runtime{std::make_shared<Engine::ManualClock>()};
    Engine::GameObject& tile = Engine::CreateUIObject("Tile");
    auto* group = tile.AddComponent<Engine::CanvasGroup>();
    auto* fading = tile.AddComponent<CardFadingView>();
    auto settings = std::make_shared<DataContainers::CardViewSettings>();
    settings->SelectedAlpha = 1.0F;
    settings->UnselectedAlpha = 0.4F;
    settings->SetAlphaDuration = 0.2F;
    fading->_canvasGroup = group;
    fading->_cardViewSettings = settings;

    fading->FadeHandler();
    // Ten steps of 0.05 make 0.5 seconds, well past the fade of 0.2, so the end value is reached
    // exactly.
    runtime.RunFrames(10, 0.05);
    EXPECT_FLOAT_EQ(group->alpha(), 0.4F);
    EXPECT_FALSE(fading->IsFading()) << "a finished fade is forgotten";

    fading->AppearHandler();
    // A single step covers 0.05 of the 0.2 seconds, which leaves the fade running when the alpha
    // is set by hand. Had it not been stopped, it would reach 1.0 during the later ten frames and
    // overwrite the 0.7.
    runtime.RunFrames(1, 0.05);
    ASSERT_TRUE(fading->IsFading());
    EXPECT_GT(group->alpha(), 0.4F);
    fading->ChangeAlphaHandler(0.7F);
    EXPECT_FLOAT_EQ(group->alpha(), 0.7F);
    runtime.RunFrames(10, 0.05);
    EXPECT_FLOAT_EQ(group->alpha(), 0.7F) << "the stopped fade writes no more";
    EXPECT_FALSE(fading->IsFading());
}

// The tile is a child of a layer moved 100 units along x, so its local and world positions differ
// and a mix-up of the two spaces shows. The target has no such parent.
struct ItemMovingViewTest : ::testing::Test {
    Engine::Runtime runtime{std::make_shared<Engine::ManualClock>()};
    Engine::GameObject& layer = Engine::CreateUIObject("Layer");
    Engine::GameObject& tile = Engine::CreateUIChild(layer, "Tile");
    Engine::GameObject& target = Engine::CreateUIObject("Placeholder");
    AlignmentController* alignment = tile.AddComponent<AlignmentController>();
    ItemMovingView* moving = tile.AddComponent<ItemMovingView>();
    int started = 0;
    int ended = 0;

    ItemMovingViewTest() {
        layer.transform().setPosition({100.0F, 0.0F, 0.0F});
        moving->OnAnimationStarted += [this] { ++started; };
        moving->OnAnimationEnded += [this] { ++ended; };
        runtime.RunFrames(1, 0.05);
    }
};

// The arrival test is strict: an offset of 0.049 ends the move, while exactly 0.05 does not. With
// no offset at all the move still starts and ends once, within one frame.
TEST_F(ItemMovingViewTest, AMoveEndsOnceTheTileIsWithinTheArrivalDistance) {
    // Standing still, the distance alone decides; at the origin the offsets are exact.
    moving->_moveSpeed = 0.0F;
    layer.transform().setPosition({0.0F, 0.0F, 0.0F});
    struct Case {
        float offset;
        bool ends;
    };
    for (const Case& c : {Case{0.049F, true}, Case{0.05F, false}, Case{0.051F, false}, Case{0.0F, true}}) {
        tile.transform().setPosition({0.0F, 0.0F, 0.0F});
        target.transform().setPosition({c.offset, 0.0F, 0.0F});
        started = ended = 0;
        moving->Move(&target.transform(), false);
        runtime.RunFrames(1, 0.05);
        EXPECT_EQ(started, 1) << c.offset;
        EXPECT_EQ(ended, c.ends ? 1 : 0) << c.offset;
        EXPECT_EQ(moving->IsMoving(), !c.ends) << c.offset;
        EXPECT_EQ(alignment->enabled(), c.ends) << "the alignment waits while the tile flies: " << c.offset;
        // An immediate move finishes a flight that is still pending, so the next case begins with
        // an idle tile; the counters it raises are reset at the top of the loop.
        moving->Move(&target.transform(), true);
    }
}

// At speed 1000 a step of 0.05 covers 50 units. The tile starts at local 0, world 100, and the
// target is at world 220: the steps give local 50, then world 200, and the last is cut from 50 to
// the remaining 20 so that the tile does not overshoot.
TEST_F(ItemMovingViewTest, TheTileFliesAtItsSpeedInItsParentsSpaceAndLandsOnTheTarget) {
    moving->_moveSpeed = 1000.0F;
    tile.transform().setPosition({100.0F, 0.0F, 0.0F});
    target.transform().setPosition({220.0F, 0.0F, 0.0F});
    moving->Move(&target.transform(), false);
    EXPECT_FALSE(alignment->enabled());
    runtime.RunFrames(1, 0.05);
    EXPECT_FLOAT_EQ(tile.transform().localPosition().x, 50.0F);
    runtime.RunFrames(1, 0.05);
    EXPECT_FLOAT_EQ(tile.transform().position().x, 200.0F);
    EXPECT_EQ(ended, 0);
    runtime.RunFrames(1, 0.05);
    EXPECT_FLOAT_EQ(tile.transform().position().x, 220.0F);
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(alignment->enabled());
    runtime.RunFrames(3, 0.05);
    EXPECT_EQ(ended, 1) << "one end per move";
}

TEST_F(ItemMovingViewTest, AnImmediateMoveLandsAtOnceAndAHiddenTileDoesNotMove) {
    target.transform().setPosition({400.0F, 5.0F, 0.0F});
    moving->Move(&target.transform(), false);
    // The second move replaces the first. Both count as started, but the flight that was cut short
    // raises no end of its own, so there is one end for two starts.
    moving->Move(&target.transform(), true);
    EXPECT_EQ(tile.transform().position(), Engine::Vector3(400.0F, 5.0F, 0.0F));
    EXPECT_EQ(started, 2);
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(alignment->enabled()) << "the flight it cut short gave the alignment back";
    runtime.RunFrames(2, 0.05);
    EXPECT_EQ(ended, 1);

    // A move requested on an inactive tile is dropped, not postponed: after the tile is shown
    // again it stays at 400 and no further end is raised.
    tile.SetActive(false);
    target.transform().setPosition({0.0F, 0.0F, 0.0F});
    moving->Move(&target.transform(), false);
    EXPECT_FALSE(moving->IsMoving());
    EXPECT_TRUE(alignment->enabled());
    tile.SetActive(true);
    runtime.RunFrames(2, 0.05);
    EXPECT_EQ(tile.transform().position(), Engine::Vector3(400.0F, 5.0F, 0.0F));
    EXPECT_EQ(ended, 1);
}

struct CardLegendaryAnimationTest : CardViewsFixture {
    Engine::GameObject& item = Engine::CreateUIObject("Card");
    ItemDataView* view = item.AddComponent<ItemDataView>();
    Engine::GameObject& light = Engine::CreateUIChild(item, "Light");
    Engine::GameObject& spin = Engine::CreateUIChild(item, "Spin");
    Engine::GameObject& sparkle = Engine::CreateUIChild(item, "Sparkle");
    Engine::Image* lightImage = light.AddComponent<Engine::Image>();
    Engine::Image* sparkleImage = sparkle.AddComponent<Engine::Image>();
    CardLegendaryAnimation* legendary = nullptr;

    CardLegendaryAnimationTest() {
        Weapon("star", 3, 5);
        // The spin has no image: its fade is skipped.
        legendary = item.AddComponent<CardLegendaryAnimation>();
        legendary->_lightTransform = &light.transform();
        legendary->_lightImage = lightImage;
        legendary->_spinTransform = &spin.transform();
        legendary->_sparkleImage = sparkleImage;
        Frames(1);
    }
    // True only when all three parts are active; the opposite state is checked part by part, since
    // a false result here could mean that just one is hidden.
    bool Shown() const { return light.activeSelf() && spin.activeSelf() && sparkle.activeSelf(); }
};

TEST_F(CardLegendaryAnimationTest, OnlyALegendaryCardLoopsAndShowingItAgainStartsOver) {
    view->SetData(Card("star"));
    EXPECT_TRUE(legendary->IsPlaying());
    EXPECT_TRUE(Shown());
    Frames(10);
    const float faded = lightImage->color().a;
    EXPECT_LT(faded, 1.0F) << "the light fades toward half";
    EXPECT_GT(light.transform().localEulerAngles().z, 1.0F) << "and turns";

    // The same card is passed again, this time with the profile. One frame into a restarted loop
    // the light is brighter than it was after ten frames, which a loop that simply went on fading
    // would not show.
    view->SetData(Card("star"), profile);
    Frames(1);
    EXPECT_TRUE(legendary->IsPlaying());
    EXPECT_GT(lightImage->color().a, faded) << "shown again, the loops start from the beginning";

    view->SetData(Card("fire"));
    EXPECT_FALSE(legendary->IsPlaying());
    EXPECT_FALSE(light.activeSelf());
    EXPECT_FALSE(spin.activeSelf());
    EXPECT_FALSE(sparkle.activeSelf());
    EXPECT_TRUE(Engine::Tweens::IsTweening(&light.transform())) << "kept, paused, for the next legendary card";
    const float pausedAlpha = lightImage->color().a;
    // The light object is hidden by now, so the alpha is what tells a paused loop from one still
    // running unseen.
    Frames(5);
    EXPECT_FLOAT_EQ(lightImage->color().a, pausedAlpha);

    // No data is treated like a card that is not legendary: the loops stop, and a later legendary
    // card shows them again.
    view->SetData(nullptr);
    EXPECT_FALSE(legendary->IsPlaying());
    view->SetData(Card("star"));
    EXPECT_TRUE(Shown());
    // The light and its image outlive the component, so tweens left behind would still be found on
    // them; destroying has to end the kept ones, not just pause them.
    Engine::Object::DestroyImmediate(legendary);
    EXPECT_FALSE(Engine::Tweens::IsTweening(&light.transform()));
    EXPECT_FALSE(Engine::Tweens::IsTweening(lightImage));
}

// A count view whose ready state a case announces.
class CountDouble : public ACardCountView {
public:
    bool readyAtStart = false;
    void Ready() { ReadyForUpgrade(); }
    void NotReady() { NonReadyForUpgrade(); }
    // Answers a request for the current state by announcing it, which lets a listener that
    // subscribed late learn that the card is ready. With the flag off it stays silent and does not
    // announce the opposite either.
    void CanReadyForUpgrade() override {
        if (readyAtStart) {
            ReadyForUpgrade();
        }
    }
};

// The animation stays null until a test calls Make, so that the test can first choose the count
// view's starting state and whether an arrow is assigned.
struct CardReadyForUpgradeAnimationTest : CardViewsFixture {
    Engine::GameObject& tile = Engine::CreateUIObject("Tile");
    CountDouble* count = tile.AddComponent<CountDouble>();
    CardSelectedView* selection = tile.AddComponent<CardSelectedView>();
    Engine::GameObject& arrow = Engine::CreateUIChild(tile, "Arrow");
    Engine::Image* glow = Engine::CreateUIChild(tile, "Glow").AddComponent<Engine::Image>();
    CardReadyForUpgradeAnimation* animation = nullptr;

    void Make(bool withArrow = true) {
        // Its references are set before it wakes.
        tile.SetActive(false);
        animation = tile.AddComponent<CardReadyForUpgradeAnimation>();
        if (withArrow) {
            animation->_upgradeArrow = &Engine::RectOf(arrow);
        }
        animation->_fillGlow = glow;
        animation->_upgradeArrowStartY = 10.0F;
        animation->_upgradeArrowOffset = 20.0F;
        // Activating the tile wakes the animation with its references in place; this is also the
        // moment when a count view that is ready at the start gets its state across.
        tile.SetActive(true);
    }
    float ArrowY() { return Engine::RectOf(arrow).anchoredPosition().y; }
    bool ArrowShown() const { return arrow.activeSelf() && glow->gameObject().activeSelf(); }
};

// Arrow and glow share one pulse value s. The glow's alpha is s itself and the arrow's height is
// 10 + 20 * s, so it moves between 10 and 30 and stands at 20 when s is 0.5.
TEST_F(CardReadyForUpgradeAnimationTest, AReadyCardBobsItsArrowAndGlowsInStep) {
    // Has to be set before Make, because the ready state is picked up while the animation is being
    // created.
    count->readyAtStart = true;
    Make();
    EXPECT_TRUE(animation->IsPlaying()) << "the count view announced the ready state at creation";
    for (int i = 0; i < 4; ++i) {
        Frames(1, 0.3);
        const float s = Pulse(2.0F);
        EXPECT_NEAR(glow->color().a, s, 1e-4F);
        EXPECT_NEAR(ArrowY(), 10.0F + s * 20.0F, 1e-3F);
    }
    EXPECT_TRUE(ArrowShown());

    // Selection affects visibility alone, whereas the not ready announcement further down also
    // ends the routine and freezes the arrow where it is.
    selection->OnSelected.Invoke();
    EXPECT_FALSE(ArrowShown());
    EXPECT_TRUE(animation->IsPlaying()) << "selected, the routine goes on hidden";
    selection->OnUnselected.Invoke();
    EXPECT_TRUE(ArrowShown());

    count->NotReady();
    EXPECT_FALSE(animation->IsPlaying());
    EXPECT_FALSE(ArrowShown());
    const float stopped = ArrowY();
    Frames(3, 0.3);
    EXPECT_FLOAT_EQ(ArrowY(), stopped);
    selection->OnUnselected.Invoke();
    EXPECT_FALSE(ArrowShown()) << "unselecting shows nothing while not ready";
}

// Ready announcements that arrive while the tile is inactive are remembered and not played. On
// showing, the latest one decides, so Ready followed by NotReady leaves the arrow hidden.
TEST_F(CardReadyForUpgradeAnimationTest, ACardReadyWhileHiddenBobsWhenItsTileShows) {
    Make();
    EXPECT_FALSE(animation->IsPlaying());
    tile.SetActive(false);
    count->Ready();
    EXPECT_FALSE(animation->IsPlaying());
    tile.SetActive(true);
    EXPECT_TRUE(animation->IsPlaying());
    EXPECT_TRUE(ArrowShown());

    tile.SetActive(false);
    EXPECT_FALSE(animation->IsPlaying()) << "hidden, it stops";
    count->Ready();
    count->NotReady();
    tile.SetActive(true);
    EXPECT_FALSE(animation->IsPlaying()) << "no longer ready when shown again";
    EXPECT_FALSE(ArrowShown());
}

// Without an arrow the ready announcement must end in a logged error and no running routine,
// instead of a null dereference in the bobbing loop.
TEST_F(CardReadyForUpgradeAnimationTest, AMissingArrowIsLoggedAndShowsNothing) {
    Make(false);
    count->Ready();
    EXPECT_FALSE(animation->IsPlaying());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "GAME_LOG: Upgrade arrow reference is null"));
}

TEST(ImageShiningViewTest, EveryImagePulsesWhiteInAlpha) {
    Engine::Runtime runtime{std::make_shared<Engine::ManualClock>()};
    Engine::GameObject& object = Engine::CreateUIObject("Shine");
    auto* shining = object.AddComponent<ImageShiningView>();
    shining->_speed = 3.0F;
    std::vector<Engine::Image*> images;
    for (const char* name : {"A", "B"}) {
        images.push_back(Engine::CreateUIChild(object, name).AddComponent<Engine::Image>());
        // Starting from opaque red shows that the view writes the whole colour: red, green and
        // blue become 1 and the alpha follows the pulse.
        images.back()->setColor(Engine::Color(1.0F, 0.0F, 0.0F, 1.0F));
        shining->_imageArray.emplace_back(images.back());
    }
    for (int i = 0; i < 3; ++i) {
        runtime.RunFrames(1, 0.4);
        for (Engine::Image* image : images) {
            EXPECT_EQ(image->color(), Engine::Color(1.0F, 1.0F, 1.0F, Pulse(3.0F)));
        }
    }
}

struct CardHintingAnimationTest : CardViewsFixture {
    Engine::GameObject& item = Engine::CreateUIObject("Card");
    ItemDataView* view = item.AddComponent<ItemDataView>();
    CardBinder* binder = item.AddComponent<CardBinder>();
    TweenController* tweens = item.AddComponent<TweenController>();
    Engine::Image* mask = Engine::CreateUIChild(item, "Mask").AddComponent<Engine::Image>();
    CardHintingAnimation* hint = nullptr;

    // Each of the three hint ids gets a float tween of 0.5 seconds, entered before the hinting
    // component is added to the item.
    CardHintingAnimationTest() {
        for (const char* id :
             {CardHintingAnimation::MoveHint, CardHintingAnimation::MoveGlow, CardHintingAnimation::GlowAlpha}) {
            auto& entry = tweens->Add(id);
            entry.m_Type = TweenAnimationType::FloatChanging;
            entry.m_FloatTargetValue = 1.0F;
            entry.m_DurationValue = 0.5F;
        }
        hint = item.AddComponent<CardHintingAnimation>();
        hint->_maskImage = mask;
        Frames(1);
    }
    // Returns the first active tween under the id, or null if there is none. An entry that has not
    // run yet has no tween, hence the null check before asking whether it is active.
    std::shared_ptr<Engine::Tween> Running(const std::string& id) {
        for (const auto& entry : tweens->m_Animations) {
            if (entry.Id == id && entry.Tweener->RunnedTweener() && entry.Tweener->RunnedTweener()->IsActive()) {
                return entry.Tweener->RunnedTweener();
            }
        }
        return nullptr;
    }
};

// A card at level 0 needs the 2 copies of level 1, and at level 2 the 10 of level 3. Level 4 lies
// above the maximum and gets the same limit of 5 as level 3, while an unknown id yields -1.
TEST_F(CardHintingAnimationTest, TheCopiesNeededAreTheNextLevelsBelowTheMaximumAndTheLimitAtIt) {
    // Common tops out at level 3, where 5 more copies may be held.
    struct Case {
        std::string id;
        int level, needed;
    };
    for (const Case& c :
         {Case{"fire", 0, 2}, Case{"fire", 2, 10}, Case{"fire", 3, 5}, Case{"fire", 4, 5}, Case{"missing", 0, -1}}) {
        EXPECT_EQ(hint->GetCardUpgradeCount(c.id, c.level), c.needed) << c.id << " " << c.level;
    }
}

TEST_F(CardHintingAnimationTest, ItFollowsTheOwnedCardsCountAndLevel) {
    Own({});
    view->SetData(Card("fire"));
    EXPECT_EQ(hint->TotalCount(), 2) << "a card not owned counts against level 1";
    EXPECT_EQ(hint->Count(), 0);
    // From here on only the profile changes: level 1 brings a need of 4 and level 2 a need of 10,
    // and the hint has to pick up both without another SetData.
    Own({{"fire", 3, 1}});
    EXPECT_EQ(hint->TotalCount(), 4);
    EXPECT_EQ(hint->Count(), 3);
    Own({{"fire", 6, 2}});
    EXPECT_EQ(hint->TotalCount(), 10);
    EXPECT_EQ(hint->Count(), 6);
    EXPECT_FALSE(Running(CardHintingAnimation::MoveHint)) << "no extra count is known: nothing plays";

    // The model is fetched before the hint is destroyed, so its handler lists can be inspected
    // afterwards; both must be empty, as a leftover handler would refer to a destroyed component.
    const auto model = profile->GetCard("fire");
    Engine::Object::DestroyImmediate(hint);
    EXPECT_TRUE(model->Count().VtHandlers().empty());
    EXPECT_TRUE(model->Level().VtHandlers().empty());
}

TEST_F(CardHintingAnimationTest, TheTestHookPlaysTheLoopsUnlessPlayingIsOff) {
    // 0.3 differs from the 1 that playing writes and the 0 that stopping writes, so an untouched
    // mask can be told from both.
    mask->setFillAmount(0.3F);
    hint->CanPlay = false;
    hint->TestPlay();
    EXPECT_FALSE(Running(CardHintingAnimation::MoveHint));
    EXPECT_FLOAT_EQ(mask->fillAmount(), 0.3F);

    hint->CanPlay = true;
    hint->TestPlay();
    EXPECT_FLOAT_EQ(mask->fillAmount(), 1.0F);
    ASSERT_TRUE(Running(CardHintingAnimation::MoveHint));
    // A loop count of -1 means endless, so TestStop is what has to end these tweens.
    EXPECT_EQ(Running(CardHintingAnimation::MoveHint)->loops(), -1);
    EXPECT_EQ(Running(CardHintingAnimation::MoveGlow)->loops(), -1);
    ASSERT_TRUE(Running(CardHintingAnimation::GlowAlpha));
    EXPECT_EQ(Running(CardHintingAnimation::GlowAlpha)->loops(), -1);
    Frames(20);
    EXPECT_TRUE(Running(CardHintingAnimation::MoveHint)) << "forever";

    hint->TestStop();
    EXPECT_FLOAT_EQ(mask->fillAmount(), 0.0F);
    EXPECT_FALSE(Running(CardHintingAnimation::MoveHint));
    EXPECT_FALSE(Running(CardHintingAnimation::GlowAlpha));
}

} // namespace
} // namespace VT::CardViewsTesting
