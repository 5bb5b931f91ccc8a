// The next card's flight on a manual clock: its timing with the default data, the launch at match start with
// its one arrival sound, and a card parked again in mid-flight.
#include "match/hud/controls/ComingAbilityMover.h"
#include "match/hud/controls/ControlsNotices.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/time/Clock.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace VT::Hud {
namespace {

struct ComingAbilityMoverTest : ::testing::Test {
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime{clock};
    // Built after the runtime, as the order of declaration demands, and shared by the buttons of a
    // test as the place their cards fly from.
    Engine::GameObject& slot = Place("NextCard", {-100, 0, 0});
    std::vector<std::string> sounds;

    ComingAbilityMoverTest() {
        // The handler is shared by the program and holds a pointer to this fixture. The destructor
        // must take it out again, or a later sound would write into a destroyed list.
        ControlsNotices::SetSoundHandler([this](const std::string& id) { sounds.push_back(id); });
    }
    ~ComingAbilityMoverTest() override { ControlsNotices::SetSoundHandler(nullptr); }

    static Engine::GameObject& Place(const std::string& name, Engine::Vector3 at) {
        Engine::GameObject& object = Engine::CreateUIObject(name);
        object.transform().setPosition(at);
        return object;
    }
    // A card button at x with its card picture, cost badge and other elements.
    ComingAbilityMover& Button(float x) {
        // The card and the elements are both children of the button, so hiding the elements leaves
        // the card visible. The badge is a child of the card. The flight leads from the slot to
        // the button's own position.
        Engine::GameObject& button = Place("Button", {x, 0, 0});
        Engine::GameObject& card = Engine::CreateUIObject("Card", &button.transform());
        Engine::GameObject& cost = Engine::CreateUIObject("Cost", &card.transform());
        auto* mover = card.AddComponent<ComingAbilityMover>();
        mover->_manaCostTransform = &static_cast<Engine::RectTransform&>(cost.transform());
        mover->_elementsParent = &Engine::CreateUIObject("Elements", &button.transform());
        mover->_from = &slot.transform();
        mover->_to = &button.transform();
        return *mover;
    }
    // Rounds to whole frames of 10 ms, because a quotient a hair below 13 would lose a frame if it
    // were cut off.
    void Seconds(double seconds) { runtime.RunFrames(static_cast<int>(std::lround(seconds / 0.01)), 0.01); }
    static float Scale(const Engine::Transform& transform) { return transform.localScale().x; }
    static float Badge(ComingAbilityMover& mover) { return Scale(*mover._manaCostTransform.Get()); }
};

TEST_F(ComingAbilityMoverTest, WithTheDefaultDataTheCardFliesAndGrowsInAQuarterAndTheBadgeInTheNext) {
    ComingAbilityMover& mover = Button(100);
    Engine::TweenPtr flight = mover.StartTweening();
    ASSERT_NE(flight, nullptr);
    EXPECT_FALSE(mover._elementsParent->activeSelf()) << "hidden during the flight";
    // 0.13 s is just past half of the quarter second. From -100 to 100 the middle is 0, and the
    // tolerance of 10 allows for the extra half frame.
    Seconds(0.13);
    EXPECT_NEAR(mover.transform().position().x, 0, 10) << "half way from the slot";
    EXPECT_GT(Scale(mover.transform()), ComingAbilityMover::ParkedScale);
    EXPECT_LT(Scale(mover.transform()), 1);
    EXPECT_FLOAT_EQ(Badge(mover), 0);
    // At 0.27 s the card has landed and the badge has been growing for 0.02 s. The last wait takes
    // the time to 0.52 s, past the badge's own quarter.
    Seconds(0.14);
    EXPECT_TRUE(flight->IsComplete());
    EXPECT_FLOAT_EQ(mover.transform().position().x, 100);
    EXPECT_FLOAT_EQ(Scale(mover.transform()), 1);
    EXPECT_TRUE(mover._elementsParent->activeSelf());
    EXPECT_GT(Badge(mover), 0) << "the badge grows after the card's quarter";
    EXPECT_LT(Badge(mover), 1);
    Seconds(0.25);
    EXPECT_FLOAT_EQ(Badge(mover), 1);
    EXPECT_TRUE(sounds.empty()) << "only a launched flight sounds its arrival";
}

TEST_F(ComingAbilityMoverTest, CardsLaunchedTogetherWaitAtTheSlotAndTheArrivalSoundsOnceForTheProgram) {
    std::vector<ComingAbilityMover*> movers{&Button(100), &Button(200), &Button(300)};
    // The flag lives for the program: a match case of this program may have landed a launched card already.
    const bool firstInProgram = ComingAbilityMover::FirstMoveButton();
    // At least three, not exactly three, because the list belongs to the class and not to this
    // test.
    ASSERT_GE(ComingAbilityMover::ComingAbilityMovers().size(), 3U);
    for (ComingAbilityMover* mover : movers) {
        mover->StartTweening(0.5F);
    }
    Seconds(0.2);
    // The slot moves while they wait: they follow it.
    slot.transform().setPosition({-150, 0, 0});
    // 0.3 s of the 0.5 s delay have passed, so the cards are still parked and must have moved with
    // the slot to -150.
    Seconds(0.1);
    for (ComingAbilityMover* mover : movers) {
        EXPECT_TRUE(mover->Prepared());
        EXPECT_FLOAT_EQ(mover->transform().position().x, -150);
        EXPECT_FLOAT_EQ(Scale(mover->transform()), ComingAbilityMover::ParkedScale);
    }
    // At 0.8 s the delay of 0.5 s and the flight of 0.25 s are both over.
    Seconds(0.5);
    for (ComingAbilityMover* mover : movers) {
        EXPECT_FALSE(mover->Prepared());
        EXPECT_FLOAT_EQ(mover->transform().position().x, mover->_to->position().x);
    }
    // Three cards have landed, but there is at most one sound, and none if the flag was already
    // cleared when the test began.
    EXPECT_EQ(sounds, firstInProgram ? std::vector<std::string>{ComingAbilityMover::FirstArrivalSound}
                                     : std::vector<std::string>{});
    EXPECT_FALSE(ComingAbilityMover::FirstMoveButton());
    movers[0]->StartTweening(0.1F);
    // Long enough for the delay of 0.1 s and the flight of 0.25 s, so this card lands too and adds
    // no sound.
    Seconds(0.5);
    EXPECT_EQ(sounds.size(), firstInProgram ? 1U : 0U) << "never again in this run of the program";
}

TEST_F(ComingAbilityMoverTest, ParkingInMidFlightStopsItAndCompleteLandsTheCardAtOnce) {
    ComingAbilityMover& mover = Button(100);
    Engine::TweenPtr flight = mover.StartTweening();
    Seconds(0.1);
    mover.PrepareTween();
    EXPECT_FALSE(flight->IsActive()) << "the running flight is stopped";
    // The flight had 0.15 s left. If it were still running the card would reach 100 in this time
    // instead of staying at -100.
    Seconds(0.3);
    EXPECT_TRUE(mover.Prepared());
    EXPECT_FLOAT_EQ(mover.transform().position().x, -100);
    EXPECT_FLOAT_EQ(Scale(mover.transform()), ComingAbilityMover::ParkedScale);
    EXPECT_FLOAT_EQ(Badge(mover), 0);
    EXPECT_FALSE(mover._elementsParent->activeSelf());
    // No frame runs after this call, so position, scale, badge and elements must be set within it.
    mover.Complete();
    EXPECT_FALSE(mover.Prepared());
    EXPECT_FLOAT_EQ(mover.transform().position().x, 100);
    EXPECT_FLOAT_EQ(Scale(mover.transform()), 1);
    EXPECT_FLOAT_EQ(Badge(mover), 1);
    EXPECT_TRUE(mover._elementsParent->activeSelf());
}

TEST_F(ComingAbilityMoverTest, WithoutASlotTheCardOnlyGrowsInPlaceAndItsElementsStayHidden) {
    ComingAbilityMover& mover = Button(100);
    // Without a start point there is no way to fly, yet a tween is still returned for the growth.
    mover._from = nullptr;
    Engine::TweenPtr growth = mover.StartTweening();
    ASSERT_NE(growth, nullptr);
    Seconds(0.3);
    // A finished tween may report itself complete or no longer active, and either is accepted.
    EXPECT_TRUE(growth->IsComplete() || !growth->IsActive());
    EXPECT_FLOAT_EQ(mover.transform().position().x, 100);
    EXPECT_FALSE(mover._elementsParent->activeSelf());
}

} // namespace
} // namespace VT::Hud
